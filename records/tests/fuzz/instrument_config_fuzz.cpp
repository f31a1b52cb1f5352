// The panel.cfg and instrument.cfg readers against garbled files. The input is split at its
// first form feed: panel.cfg before it, the instruments' instrument.cfg after it.
#include <string>
#include <vector>

#include "records/records.h"
#include "runtime/paths.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

std::vector<std::string> vant_fuzz_seeds() {
    return {"0.5,1.5,-2,0.8,2\r\nspeed_kmh [name]\r\n1.1 [xpos]\r\n0.9 [scale]\r\nalt_m [name]\r\n4 [zpos]\r\n"
            "\f2\r\n0.1,0.2,0.3,1.0,0,300,-150,150\r\n0.4,0.5,0.6,0.5,10,20,30,40\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vant::testing::TempProgramFolder folder;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\f');
    folder.write("xFiles/p/panel.cfg", input.substr(0, split));
    const std::string needles = split == std::string::npos ? std::string() : input.substr(split + 1);
    folder.write("xFiles/Instruments/speed_kmh/instrument.cfg", needles);
    folder.write("xFiles/Instruments/alt_m/instrument.cfg", needles);
    vant::reset_records_globals();
    vant::Lee_InstrumentCfg(vant::program_path("\\xFiles\\p\\panel.cfg"));
    return 0;
}
