// "Bases.txt" against truncated and garbled files, completed on the small test scenery.
#include <string>
#include <vector>

#include "records/records.h"
#include "records/tests/tiny_scenery.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

using namespace vant;

// Puts each input in place as the airfield file of the small scenery, reads it, and runs the two
// later steps with a wind set. The globals are reset and the scenery loaded again for every input.
std::vector<std::string> vant_fuzz_seeds() {
    return {"Home Field, 2000, 3000, 90, 0, 800, 200, 100, 15, 0, True\r\n"
            "\"Second\", -9000, 1e9, 0, -1, 600, 10000, 0, 0, 1.5, no\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing::TempProgramFolder folder;
    reset_records_globals();
    // Stops the run, as later steps need the scenery.
    if (!testing::load_tiny_scenery(folder)) __builtin_trap();
    folder.write("Terrain/Tiny/Bases.txt", std::string(reinterpret_cast<const char*>(data), size));
    Lee_Bases();
    VientoX = 3;
    Prepara_Bases();
    Estructuras_Celdas();
    return 0;
}
