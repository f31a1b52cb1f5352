// The gun-file reader against garbled lines.
#include <string>
#include <vector>

#include "records/records.h"
#include "runtime/paths.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

// Reads each input as the gun file of a single glider type. The seed mixes tagged values with an
// untagged line and a last tag cut short.
std::vector<std::string> vant_fuzz_seeds() {
    return {"0.5 [gun1_x]\r\n1.5 [gun1_y]\r\n-2 [gun1_z]\r\n3 [gun1_m]\r\n7 [gun7_m]\r\nnot a gun\r\n0.4 [gun"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vant::testing::TempProgramFolder folder;
    folder.write("Aircrafts/MODEL/Fuzz.gun", std::string(reinterpret_cast<const char*>(data), size));
    vant::reset_records_globals();
    // Lee_Gun is called for type 1, so that entry has to exist first.
    vant::GliderTypes.redim(1);
    vant::NumTipos = 1;
    vant::Lee_Gun(1, vant::program_path("\\Aircrafts\\MODEL\\Fuzz.gun"));
    return 0;
}
