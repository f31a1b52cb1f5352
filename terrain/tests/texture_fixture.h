#pragma once
// The fixture of the texture tests: the "Tiny" scenery loaded, the recording device installed,
// and every picture file a flight's texture load asks for written as a small BMP by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flight/flight.h"
#include "platform/clock/clock.h"
#include "platform/gfx/recording_device.h"
#include "platform/random/random.h"
#include "platform/tests/gfx_picture_bytes.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "records/tests/tiny_scenery.h"
#include "runtime/paths.h"
#include "terrain/terrain.h"
#include "terrain/terrain_window.h"
#include "testing/temp_program_folder.h"

namespace vant::testing {

// Every pixel has the same colour, so tests tell pictures apart by their side length. Names ending
// in .dds receive these BMP bytes too.
inline std::string picture(int side, uint32_t argb = 0xFF808080) {
    const std::vector<uint8_t> b = test::bmp24(side, side, std::vector<uint32_t>(side * side, argb));
    return std::string(b.begin(), b.end());
}

// Every program-folder picture of the texture table, relative to the program folder.
inline std::vector<std::string> program_pictures() {
    // The coast masks are left out on purpose of the tests that expect them to fall back to the
    // transition masks. A picture the load cannot do without must be listed here, or
    // AWholeSetLoadsWithoutAMessage fails.
    std::vector<std::string> files = {
        "Textures/TreeShadow.dds", "Textures/Trans11.dds", "Textures/Trans21.dds", "Textures/Trans31.dds",
        "Textures/Trans32.dds", "Textures/Map.bmp", "Textures/WindArrow.bmp", "Textures/trail.dds",
        "Textures/Hangar.bmp", "Textures/Building.bmp", "Textures/Base.bmp", "Textures/sky.bmp",
        "Textures/Cloud Horizon.bmp", "Textures/Cloud Horizon1.bmp", "Textures/HorizonMask.dds",
        "Textures/HorizonCloud.dds", "Textures/Sun.dds", "Textures/Moon.dds", "Textures/SunInt.bmp",
        "Textures/Flash.bmp", "Textures/StratusLayer.dds", "Textures/SMOKE.dds", "Textures/steam.dds",
        "Textures/InsideCloud.dds", "Textures/Flame.dds", "Textures/runway0.dds", "Textures/runway1.dds",
        "Textures/runway2.dds", "Textures/runway01.dds", "Textures/Finish Line.bmp", "Textures/Manga.bmp",
        "Textures/RiverCross.bmp", "Textures/Road.dds", "Aircrafts/Misc/Blast.dds", "Aircrafts/Misc/Blast1.dds",
        "Aircrafts/Misc/Shot.dds", "Aircrafts/Misc/GroundShot.dds", "Clouds/Impostor.dds"};
    for (int i = 0; i <= 7; ++i) files.push_back("Textures/cloudshadow" + std::to_string(i) + ".dds");
    for (int i = 1; i <= 16; ++i) files.push_back("Clouds/FSCloud" + std::to_string(i) + ".dds");
    return files;
}

class TextureTest : public ::testing::Test {
protected:
    // The globals are reset before anything is installed or loaded, so nothing carries over from
    // the test before.
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_terrain_globals();
        install_terrain_services();
        clock_source = &clock;
        random_source = &random;
        gfx_device = &device;
        messages.install();
        ASSERT_TRUE(load_tiny_scenery(folder));
        TamTextura = 32;
        DistanciaVision = 20000;
        // Trees and buildings start switched off. A test that wants them sets these two before it
        // calls Lee_Texturas_Foto, which works out their radii and tables.
        DistanciaArboles = 0;
        VerEdificios = false;
    }
    // The installed objects are members of the fixture and die with it, so the global pointers
    // must be cleared here or they would dangle.
    void TearDown() override {
        set_message_box_hook(nullptr);
        gfx_device = nullptr;
        clock_source = nullptr;
        random_source = nullptr;
    }
    void scenery_file(const std::string& name, const std::string& bytes) { folder.write("Terrain/Tiny/" + name, bytes); }
    // Removing a file that does not exist only returns false, and that result is dropped, so a
    // misspelt name passes unnoticed here.
    void remove(const std::string& relative) { std::filesystem::remove(folder.root() / relative); }
    void write_all_pictures() {
        for (const std::string& f : program_pictures()) folder.write(f, picture(2));
        for (int n = 1; n <= 6; ++n) scenery_file("landscape" + std::to_string(n) + ".bmp", picture(32));
        for (const char* f : {"House.bmp", "Church.bmp", "River.dds"}) scenery_file(f, picture(2));
        // This is a cloud definition and not a picture, but without it the load fails with the
        // cloud message.
        folder.write("Clouds/Cloud1.dat", "1\r\n0,10,0,3,100,0\r\n");
    }
    // The program folder path as the loader writes it into its messages.
    std::string program(const std::string& backslash_path) { return program_folder() + backslash_path; }

    TempProgramFolder folder;
    FixedClock clock;
    SeededRandom random;
    RecordedMessages messages;
    RecordingDevice device;
};

}  // namespace vant::testing
