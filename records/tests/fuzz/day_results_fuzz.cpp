// The end of a session against a garbled results file and a garbled pilot book: the header
// read back from the results file, and the book rewritten when a training task is passed.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

using namespace vant;

std::vector<std::string> vant_fuzz_seeds() {
    return {std::string(179 + 20, '\x01'),
            "\"Anna\"\r\n1\r\n0\r\n#2026-12-01#\r\n#2026-12-01 10:00:00#,\"ASK21\",\"D\",\"C\",#10:05:00#,#10:30:00#,\"T\"\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing::TempProgramFolder folder;
    static FixedClock clock;
    static SeededRandom random;
    clock_source = &clock;
    random_source = &random;
    set_event_pump_hook([] { clock.ms += 20; });   // the wait before the files measures this clock
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    reset_records_globals();
    folder.write("Results/Anna.dat", "snapshot");
    // The contest day's report is appended to: left to grow from one input to the next, reading and
    // rewriting it came to cost more than all the rest, and the run slowed by half in a minute.
    folder.write("Results/Club.txt", "Earlier day\r\n");
    folder.write("Results/Club.dat", bytes);
    folder.write("PilotBooks/Anna.txt", bytes);
    NombrePiloto = "Anna";
    NombreClub = "Club";
    NumGliders = 1;
    Gliders.redim(1);
    Gliders[1].EnTierra = -1;
    NumTipos = 1;
    GliderTypes.redim(1);
    GliderTypes[1].Clase = "Standard Class";
    Gliders[1].Tipo = 1;
    NumTraza = 1;
    Traza.redim(1);
    Traza[1].y = 1000;
    TipoVuelo = size % 2 ? 10 : 2;   // a contest day, or a passed training task
    DiaCompeticion = static_cast<int16_t>(size % 5);
    Resultados_Dia();
    return 0;
}
