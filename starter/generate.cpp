#include "starter/parts.h"

namespace vant::starter {

void generate(const std::filesystem::path& root) {
    Output out;
    out.root = root;
    make_folder(out, "");
    write_aircraft(out);
    write_program_files(out);
    write_scenery(out);
    write_pictures(out);
    read_back(out);
}

}  // namespace vant::starter
