// The text model files ".mod" against truncated and garbled files: the same bytes as the own
// glider's model (header, gear, bars, part rows, vertices, glass and cockpit) and as a bird's.
#include <string>
#include <vector>

#include "aircraft/aircraft.h"
#include "aircraft/tests/picture_files.h"
#include "flight/flight.h"
#include "platform/gfx/recording_device.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

using namespace vant;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing::TempProgramFolder folder;
    static bool pictures = [] {
        set_message_box_hook([](std::string_view, MessageButtons, std::string_view) { return MessageAnswer::Ok; });
        for (const std::string& f : test::kMiscTextures) folder.write("Aircrafts/Misc/" + f, test::solid_bmp(2, 2, 0xC8C8C8));
        for (const char* skin : {"Fuzz.bmp", "Bird.bmp"}) folder.write(std::string("Aircrafts/textures/") + skin, test::solid_bmp(2, 2, 0x102030));
        return true;
    }();
    (void)pictures;
    reset_records_globals();
    reset_flight_globals();
    reset_aircraft_globals();
    // A device of this input's own: what one input leaves on it (textures, buffers) would make
    // every later input look like a leak, and the fuzzer would scan the heap after each.
    RecordingDevice device;
    gfx_device = &device;
    folder.write("Aircrafts/MODEL/Fuzz.mod", std::string(reinterpret_cast<const char*>(data), size));
    NumTipos = 1;
    GliderTypes.redim(2);
    size_type_side_tables(2);
    GliderTypes[1].Nombre = "Fuzz";
    GliderTypes[1].Modelo = "Fuzz.mod";
    GliderTypes[2].Nombre = "Bird";
    GliderTypes[2].Modelo = "Fuzz.mod";
    MiAvion = 1;
    InitializeGliderModels();
    InitializeBirdModel(2);
    reset_aircraft_globals();
    gfx_device = nullptr;
    return 0;
}
