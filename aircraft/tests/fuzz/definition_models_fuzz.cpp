// What the glider-definition reader accepts, handed on to the loaders behind it as the simulator's
// start-up hands it: the text model the first item names, the type's skin, and the cockpit pictures
// of the third to fifth items. The program folder holds a whole model, a skin and the pictures, a
// definition that redirects, and folders under a model's and a picture's name. Every load either
// succeeds or fails with its message: a name left empty, "none" or a folder is no file to read.
#include <cctype>
#include <string>
#include <vector>

#include "aircraft/aircraft.h"
#include "aircraft/tests/picture_files.h"
#include "flight/flight.h"
#include "platform/gfx/recording_device.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

using namespace vant;

namespace {

// An old-header model: performance, hinges, gear points, one part row and its vertices.
std::string small_model() {
    std::string s = "12.5\r\n0,300,0,35,12,1,1,1,0\r\n0\r\n0\r\n0,0,0,0,0,0,0,0\r\n";
    for (int k = 1; k <= 4; ++k) s += "0,0,0,0\r\n0,0,0,1\r\n";
    s += "0\r\n1,0,0,0\r\n2,0,0,0\r\n3,0,0,0\r\n4,0,0,0\r\n";
    s += "1,0,0,2.0,-0.3,0,0.25,4.0,0.1,0.5,0.7,0.3,0.1,0\r\n";
    s += "0,20,2\r\n";
    for (int i = 0; i < 16; ++i)
        s += std::to_string(0.5 * i) + ",0.1," + (i == 5 ? "6" : "0.2") + ",-1,0,0,1,0,0,0\r\n";
    return s;
}

bool names_an_x_model(std::string model) {
    for (char& c : model) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return model.find(".x") != std::string::npos;
}

void prepare(const testing::TempProgramFolder& folder) {
    for (const std::string& f : test::kMiscTextures)
        folder.write("Aircrafts/Misc/" + f, test::solid_bmp(2, 2, 0xC8C8C8));
    for (const char* picture : {"Fuzz.bmp", "Cockpit.bmp", "Glass.bmp", "Face.bmp"})
        folder.write(std::string("Aircrafts/textures/") + picture, test::solid_bmp(2, 2, 0x102030));
    folder.write("Aircrafts/MODEL/Fuzz.mod", small_model());
    folder.write("Aircrafts/MODEL/Folder/Inside.mod", small_model());
    folder.write("Aircrafts/textures/Folder/Inside.bmp", test::solid_bmp(2, 2, 0x102030));
    folder.write("Aircrafts/Def/Other.def", "\"Fuzz.mod\",\"Std.pnl\",\"Cockpit.bmp\",\"Glass.bmp\",\"Face.bmp\"\r\n");
    folder.write("Aircrafts/Def/ASW28.def", "\"Fuzz.mod\"\r\n");
}

}  // namespace

std::vector<std::string> vant_fuzz_seeds() {
    return {"\"Fuzz.mod\",\"Std.pnl\",\"Cockpit.bmp\",\"Glass.bmp\",\"Face.bmp\"\r\n",
            "",
            ",",
            "\"none\",\"Std.pnl\",\"Cockpit.bmp\",\"Glass.bmp\",\"Face.bmp\"\r\n",
            "\"\",\"Std.pnl\",\"none\",\"\",\"Folder\"\r\n",
            "\"Folder\",\"Std.pnl\",\"Folder\",\"Folder\",\"Folder\"\r\n",
            "\"Other.def\"\r\n",
            "\"Folder.def\"\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing::TempProgramFolder folder;
    static const bool prepared = (prepare(folder), true);
    static RecordedMessages messages;
    (void)prepared;
    messages.install();
    messages.texts.clear();
    reset_records_globals();
    reset_flight_globals();
    reset_aircraft_globals();
    // A device of this input's own: what one input leaves on it would look like a leak.
    RecordingDevice device;
    gfx_device = &device;
    folder.write("Aircrafts/Def/Fuzz.def", std::string(reinterpret_cast<const char*>(data), size));
    NumTipos = 1;
    GliderTypes.redim(1);
    size_type_side_tables(1);
    GliderTypes[1].Nombre = "Fuzz";
    MiAvion = 1;
    Gliders.redim(1);
    NumGliders = 1;
    Gliders[1].Tipo = 1;
    std::string path = program_path("\\Aircrafts\\Def\\Fuzz.def");
    Lee_Def(1, path);
    // An .x model is the x-file loaders' (their own targets); a text model is this loader's.
    if (!names_an_x_model(GliderTypes[1].Modelo) && !InitializeGliderModels() &&
        (messages.texts.empty() || messages.texts.back().rfind("Error reading glider definitions ", 0) != 0))
        __builtin_trap();
    InitializePanelTextures();
    reset_aircraft_globals();
    gfx_device = nullptr;
    return 0;
}
