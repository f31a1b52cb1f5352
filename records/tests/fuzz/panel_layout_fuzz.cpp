// The panel layout reader against truncated and garbled files.
#include <string>
#include <vector>

#include "records/records.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

// Reads each input as the panel layout of the only glider, from reset globals.
std::vector<std::string> vant_fuzz_seeds() { return {"0.1,-0.1,0.25\r\n-0.05\r\n"}; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vant::testing::TempProgramFolder folder;
    folder.write("Aircrafts/Panels/LS8.sit", std::string(reinterpret_cast<const char*>(data), size));
    vant::reset_records_globals();
    vant::Gliders.redim(1);
    // The name has to match the .sit file written above, or the input would not be the layout
    // read.
    vant::Gliders[1].Planeador = "LS8";
    vant::Lee_Panel();
    return 0;
}
