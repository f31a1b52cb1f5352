// A club's and a competition's files against garbled bytes: the definition (roster, scenery and
// description), the first line of the competition's task file, the header of its results file
// and the header of the scenery's terrain file that the list screens read for their preview.
#include <string>
#include <vector>

#include "menu/menu.h"
#include "records/records.h"
#include "runtime/binary_record.h"
#include "runtime/paths.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

using namespace vant;

std::vector<std::string> vant_fuzz_seeds() {
    BinaryWriter terrain;
    terrain.put(int32_t{1234});
    for (int16_t n : {int16_t{64}, int16_t{64}, int16_t{8}}) terrain.put(n);
    for (float f : {500.0f, 500.0f, 500.0f, 500.0f, 0.79f, 120.0f, -1.5f}) terrain.put(f);
    terrain.put(int16_t{1});
    terrain.put(-5.0f);
    terrain.put(38.0f);
    std::string results(179 * 2, '\0');
    results[4] = 2;   // a day done
    return {"\"VantiaClub\",\"VantiaClub.txt\",\"Vantia.ter\",0,\"N38*10.00' W4*50.00'\",\"N38*05.00' W4*40.00'\","
            "\"Thermals are best over the ridge.\"\r\nVantia Field lies in the green south-west,\r\n"
            "with a long grass runway.\r\n",
            terrain.bytes(), results, "2\r\nDay 1\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing::TempProgramFolder folder;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    reset_records_globals();
    folder.write("Clubs/Fuzz", bytes);
    folder.write("Competitions/Fuzz", bytes);
    folder.write("Competitions/Fuzz.task", bytes);
    folder.write("Results/Fuzz.dat", bytes);
    folder.write("Terrain/Vantia/Vantia.ter", bytes);
    NombreClub = "Fuzz";
    MiPiloto = 0;
    for (const char* branch : {"Clubs", "Competitions"}) {
        RamaCarrera = branch;
        ClubDefinition definition;
        read_club_definition(definition);
    }
    Lee_Dia_Competition();
    NombreEscenario = "Vantia.ter";
    CarpetaEscenario = program_folder() + "\\Terrain\\Vantia\\";
    read_scenery_origin();
    return 0;
}
