#include "starter/parts.h"

namespace vant::starter {

namespace {

void write_root_files(Output& out) {
    // Overall results with handicaps look each type up by name; the factor is 100 / index.
    write_text(out, "\\handicaps.txt", "Trainer = 86\r\nClub15 = 100\r\nRacer15 = 106\r\n");
}

void make_program_folders(Output& out) {
    // Nothing in the programs creates these, yet results, books, the slide show and panel
    // state files are written or listed there.
    for (const char* folder : {"\\Results", "\\PilotBooks", "\\Pictures", "\\Aircrafts\\Panels"})
        make_folder(out, folder);
}

}  // namespace

void write_program_files(Output& out) {
    make_program_folders(out);
    write_root_files(out);
}

}  // namespace vant::starter
