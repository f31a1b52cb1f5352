// The key-mapping reader against truncated and garbled files.
#include <string>
#include <vector>

#include "records/records.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

// Reads each input as the key file, starting from reset globals. The seed's last line has its
// second and third fields swapped in kind, number before string.
std::vector<std::string> vant_fuzz_seeds() {
    return {"1,\"F9\",120,0,0\r\n2,\"F8\",119,1,1\r\n3,0,\"\",0,0\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vant::testing::TempProgramFolder folder;
    folder.write("Keys.def", std::string(reinterpret_cast<const char*>(data), size));
    vant::reset_records_globals();
    vant::Lee_Keys();
    return 0;
}
