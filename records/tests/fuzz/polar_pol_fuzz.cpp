// The .pol reader against garbled polars and definitions.
#include <string>
#include <vector>

#include "records/records.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

// Reads each input as the polar of a one-glider session. The definition beside it never changes
// and is written once, so only the polar varies.
std::vector<std::string> vant_fuzz_seeds() {
    return {"50,-0.1\r\n70,-0.6\r\n90,-0.7\r\n110,-1.0\r\n200,-0.5\r\n", "1,2\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vant::testing::TempProgramFolder folder;
    static bool prepared = false;
    if (!prepared) {
        folder.write("Aircrafts/Def/Fuzz.def", "\"Fuzz.x\"\r\n");
        prepared = true;
    }
    folder.write("Aircrafts/Polars/Fuzz.pol", std::string(reinterpret_cast<const char*>(data), size));
    vant::reset_records_globals();
    vant::NumGliders = 1;
    vant::Gliders.redim(1);
    // Both files carry this name, which ties the glider to them.
    vant::Gliders[1].Planeador = "Fuzz";
    vant::Lee_Def_Polar();
    return 0;
}
