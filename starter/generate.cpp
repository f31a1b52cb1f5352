#include "starter/parts.h"

#include "platform/random/random.h"

namespace vant::starter {

void generate(const std::filesystem::path& root) {
    // Some of the programs' own readers the read-back runs draw random numbers; a fixed seed keeps
    // the generator's output the same from run to run.
    SeededRandom random;
    RandomSource* const previous = random_source;
    if (!random_source) random_source = &random;
    Output out;
    out.root = root;
    make_folder(out, "");
    write_aircraft(out);
    write_program_files(out);
    write_scenery(out);
    write_pictures(out);
    read_back(out);
    random_source = previous;
}

}  // namespace vant::starter
