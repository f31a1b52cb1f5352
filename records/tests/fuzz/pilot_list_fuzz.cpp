// The roster reader against truncated and garbled pilot lists.
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "records/records.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

std::vector<std::string> vant_fuzz_seeds() {
    // Empty lines still make pilots: lists at both sides of NumGliders' 16-bit edge.
    return {"1,\"Swift\",\"D-1234\",\"EXPERT\",\"Anna\",\"x\",\"DE\",2,0,\"AB\"\r\n"
            "2,\"Tow\",\"D-EFGH\",\"BEGINNER\",\"Ben\",\"x\",\"FR\",1,255,\"T\"\r\n\r\n",
            repeated_lines("\r\n", 32767), repeated_lines("\n", 32768)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vant::testing::TempProgramFolder folder;
    static vant::RecordedMessages messages;
    messages.install();
    messages.texts.clear();
    folder.write("Pilots/List.txt", std::string(reinterpret_cast<const char*>(data), size));
    vant::reset_records_globals();
    vant::ListaPilotos = "List.txt";
    vant::MiPiloto = 2;
    vant::Lee_Lista_Pilotos();
    if (vant::NumGliders < 0 || vant::NumGliders > vant::Gliders.upper()) __builtin_trap();
    return 0;
}
