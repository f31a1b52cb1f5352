// The built-in panel's layout file against truncated and garbled files, then one cockpit frame
// drawn from whatever was read.
#include <string>
#include <vector>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "platform/gfx/recording_device.h"
#include "platform/random/random.h"
#include "records/records.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

using namespace vant;

std::vector<std::string> vant_fuzz_seeds() {
    return {"-1.14,1,1,0.8,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n"
            "0.3,1.0,0.2,0.1, 0.1,0.01,0.001,0.08, 0.2,0.02,0.002,0.08, 0.3,0.03,0.003,0.08,\r\n"
            "0.4,0.04,0.004,0.08, 0.5,0.05,0.005,0.08, 0.6,0.06,0.006,0.08\r\n"
            "1,0.5,-0.2\r\n3\r\n1,0.1,0.4\r\n1,0.2,0\r\n1,0.1,-0.4\r\n1,0.15,-0.4\r\n"
            "0\r\n0.7,0,0,0.05, 0.8,0,0,0.05, 0.9,0,0,0.05, 1.0,0,0,0.05, 1.1,0,0,0.05, 1.2,0,0,0.05, 1.3,0,0,0.05\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing::TempProgramFolder folder;
    static SeededRandom random;
    // A device of this input's own: what one input leaves on it (textures, buffers) would make
    // every later input look like a leak, and the fuzzer would scan the heap after each.
    RecordingDevice device;
    reset_records_globals();
    reset_flight_globals();
    reset_aircraft_globals();
    gfx_device = &device;
    random_source = &random;
    GliderTypes.redim(1);
    GliderTypes[1].Nombre = "Fuzz";
    MiAvion = 1;
    size_type_side_tables(1);
    Gliders.redim(1);
    NumGliders = 1;
    Gliders[1].Tipo = 1;
    Gliders[1].EjeFrontal = {1, 0, 0};
    Gliders[1].EjeVertical = {0, 1, 0};
    Gliders[1].EjeLateral = {0, 0, 1};
    SolVector = {0.6f, -0.64f, 0.48f};
    SombraPanel = true;
    PanelType = 2;
    folder.write("Aircrafts/Def/Fuzz.def", "\"Fuzz.mod\",\"layout.txt\"\r\n");
    folder.write("Aircrafts/Panels/layout.txt", std::string(reinterpret_cast<const char*>(data), size));
    InitializePanel3D();
    Render_Panel();
    reset_aircraft_globals();
    gfx_device = nullptr;
    return 0;
}
