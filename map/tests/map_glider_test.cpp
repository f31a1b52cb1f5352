// The glider of the map's 3D view, loaded from the starter world's aircraft on a recording
// device: one glider and one type afterwards, and a missing part picture or model leaves the
// view without a glider after a message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "map/map.h"
#include "platform/gfx/recording_device.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class MapGliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string cmd = std::string(VANT_STARTER) + " " + folder.root().string() + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        reset_records_globals();
        reset_map_globals();
        random_source = &random;
        messages.install();
        MapDevice = &device;
        ListaPilotos = "VantiaCup.txt";
    }
    void TearDown() override {
        set_message_box_hook(nullptr);
        random_source = nullptr;
        reset_map_globals();
    }
    // The roster's first glider, as the menu leaves the tables before the map opens.
    void roster() {
        Gliders.redim(0);
        NumGliders = 0;
        GliderTypes.redim(0);
        ASSERT_TRUE(Lee_Lista_Pilotos());
    }
    vant::testing::TempProgramFolder folder;
    SeededRandom random{11};
    RecordedMessages messages;
    RecordingDevice device;
};

TEST_F(MapGliderTest, FirstRosterGliderBecomesTheOnlyGliderAndType) {
    roster();
    ASSERT_GT(NumGliders, 1);
    const std::string first = Gliders[1].Planeador;
    Carga_Planeador();
    EXPECT_TRUE(PlaneadorCargado) << (messages.texts.empty() ? "" : messages.texts[0]);
    EXPECT_EQ(NumGliders, 1);
    EXPECT_EQ(NumTipos, 1);
    EXPECT_EQ(Gliders.upper(), 1);
    EXPECT_EQ(GliderTypes.upper(), 1);
    EXPECT_EQ(NombrePlaneador, first);
    EXPECT_EQ(GliderTypes[1].Nombre, first);
    EXPECT_FALSE(EsModeloX);
}

TEST_F(MapGliderTest, MissingPartsLeaveTheViewWithoutAGlider) {
    const struct { const char* remove; const char* message_part; } rows[] = {
        {"Aircrafts/Misc/Prop.bmp", "Prop.bmp doesn't exist"},
        {"Aircrafts/textures/Club15.bmp", "Club15.bmp doesn't exist"},
        {"Aircrafts/MODEL", ""},   // every text model gone
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.remove);
        std::filesystem::remove_all(folder.root() / r.remove);
        roster();
        messages.texts.clear();
        Carga_Planeador();
        EXPECT_FALSE(PlaneadorCargado);
        ASSERT_FALSE(messages.texts.empty());
        EXPECT_NE(messages.texts.back().find(r.message_part), std::string::npos) << messages.texts.back();
        // The view still steps and draws its terrain.
        CaptionM3DView = "2D View";
        Pos3D();
        Render_Planeador();
        EXPECT_FALSE(device.calls_of(Call::EndScene).empty());
        CaptionM3DView = "3D View";
    }
}

}  // namespace
}  // namespace vant
