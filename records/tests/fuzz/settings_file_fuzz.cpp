// The settings reader against truncated and garbled files: it must end with a full set of
// values (read or default), never a crash.
#include <string>
#include <vector>

#include "records/records.h"
#include "platform/ui/ui.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

// Reads each input as the settings file, writes the settings out and reads again, so the writer
// also meets whatever values a garbled file left behind. The seed is a long run of flags, numbers,
// strings and lines with several values.
std::vector<std::string> vant_fuzz_seeds() {
    return {"#FALSE#\r\n1024\r\n768\r\n22\r\n28000\r\n350\r\n#TRUE#\r\n#FALSE#\r\n#TRUE#\r\n#TRUE#\r\n"
            "#TRUE#\r\n#FALSE#\r\n\"10.0.0.7\"\r\n\"s\"\r\n#TRUE#\r\n2,0,2,5\r\n1,3,2,4\r\n1.5,0.75,2\r\n"
            "#TRUE#\r\n#FALSE#\r\n3\r\n\"4800,N,8,1\"\r\n#TRUE#\r\n#FALSE#\r\n8\r\n-2.5\r\n3.25\r\n"
            "#FALSE#\r\n#TRUE#\r\n1500\r\n1,1,0,0,1,0\r\n#FALSE#\r\n-1200\r\n2\r\n120\r\n-40\r\n"
            "#TRUE#\r\n512\r\n#FALSE#\r\n#TRUE#\r\n#TRUE#\r\n#FALSE#\r\n1\r\n0.125\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vant::testing::TempProgramFolder folder;
    // The initialiser of a static runs once, on the first input. It answers every message box with
    // Ok, so none can hold up the run.
    static bool quiet = [] {
        vant::set_message_box_hook([](std::string_view, vant::MessageButtons, std::string_view) { return vant::MessageAnswer::Ok; });
        return true;
    }();
    (void)quiet;
    folder.write("Vant.ini", std::string(reinterpret_cast<const char*>(data), size));
    vant::reset_records_globals();
    vant::Lee_Ini();
    vant::Escribe_Ini();
    vant::Lee_Ini();
    return 0;
}
