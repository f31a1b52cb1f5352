// The contest tables against a garbled results file and a garbled handicap table: the day table
// of every class and the overall table with and without handicaps.
#include <string>
#include <vector>

#include "menu/menu.h"
#include "menu/results.h"
#include "records/records.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

using namespace vant;

std::vector<std::string> vant_fuzz_seeds() {
    std::string header(179 * 4, '\0');
    header[7] = 0x40;   // a date of 2.0
    header[12] = 3;     // three pilots a day
    header[179 + 136] = 'S';
    header[179 + 151 + 7] = 0x3F;   // a start time
    return {header, "ASW 28 = 108\r\nDiscus\r\nLS4 = 1e-30\r\n=\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing::TempProgramFolder folder;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // Up to 31 pilots a day (or a negative count): a larger roster only makes each run longer,
    // the paths are the same.
    if (bytes.size() > 13) {
        bytes[12] = static_cast<char>(bytes[12] & 0x1F);
        if (bytes[13] != '\xFF') bytes[13] = 0;
    }
    reset_records_globals();
    folder.write("Results/Cup.dat", bytes);
    folder.write("handicaps.txt", bytes);
    NombreClub = "Cup";
    TipoVuelo = size % 3 ? 10 : 20;
    NumVueltas = static_cast<int16_t>(size % 2);
    DiaCompeticion = static_cast<int16_t>(size % 13);
    int16_t pilots = 0;
    for (const char* class_name : {"Standard Class", "15 m Class", "Open Class", "Motor"}) {
        const DayTable table = day_table(static_cast<int16_t>(1 + size % 10), static_cast<int16_t>(1 + size % 3), class_name);
        if (table.pilots_per_day >= 0) pilots = table.pilots_per_day;
    }
    overall_table(pilots, "Standard Class", false);
    overall_table(pilots, "Standard Class", true);
    Handicap(bytes.substr(0, 24));
    return 0;
}
