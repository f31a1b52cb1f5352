// The definition reader against garbled files, redirections among them.
#include <string>
#include <vector>

#include "records/records.h"
#include "runtime/paths.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

// Reads each input as a glider definition, once through each of two readers. The seeds are a plain
// definition, one that leads to another file, and one that names itself in different case.
std::vector<std::string> vant_fuzz_seeds() {
    return {"\"Swift.x\",\"no_panel\",\"none\",\"t2.bmp\",\"t3.bmp\"\r\n", "\"Other.def\"\r\n", "\"Fuzz.DEF\",\"x\"\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vant::testing::TempProgramFolder folder;
    static bool prepared = false;
    if (!prepared) {
        // This file points back to Fuzz.def, so the second seed makes a loop of two files.
        folder.write("Aircrafts/Def/Other.def", "\"Fuzz.def\"\r\n");
        folder.write("Aircrafts/Def/ASW28.def", "\"asw28.mod\"\r\n");
        prepared = true;
    }
    folder.write("Aircrafts/Def/Fuzz.def", std::string(reinterpret_cast<const char*>(data), size));
    vant::reset_records_globals();
    vant::GliderTypes.redim(1);
    vant::NumTipos = 1;
    std::string path = vant::program_path("\\Aircrafts\\Def\\Fuzz.def");
    vant::Lee_Def(1, path);
    vant::Lee_Def1(path);
    return 0;
}
