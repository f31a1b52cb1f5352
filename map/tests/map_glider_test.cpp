// The glider of the map's 3D view, loaded from the starter world's aircraft on a recording
// device: one glider and one type afterwards, and a missing part picture or model leaves the
// view without a glider after a message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "aircraft/preview/glider_preview.h"
#include "map/map.h"
#include "platform/gfx/gfx_math.h"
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
        folder.copy_world(VANT_STARTER_WORLD);
        reset_records_globals();
        reset_map_globals();
        random_source = &random;
        messages.install();
        MapDevice = &device;
        ListaPilotos = "VantiaCup.txt";
    }
    void TearDown() override {
        release_map_glider();   // on this test's device, before it goes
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

// An x-file glider is drawn magnified over the map, seen from a thirtieth of the camera's
// distance through a field of pi/2, and lit by the map's own light.
TEST_F(MapGliderTest, XFileGliderIsSeenFromNearAndLit) {
    roster();
    int32_t x_glider = 0;
    for (int32_t i = 1; i <= NumGliders; ++i)
        if (Gliders[i].Planeador == "TugX") x_glider = i;
    ASSERT_GT(x_glider, 0);
    std::swap(Gliders[1], Gliders[x_glider]);
    AnchoVentana3D = AltoVentana3D = 400;
    Pone_Luces_Mapa();
    Carga_Planeador();
    ASSERT_TRUE(PlaneadorCargado) << (messages.texts.empty() ? "" : messages.texts[0]);
    ASSERT_TRUE(EsModeloX);
    CaptionM3DView = "2D View";
    VectorCamara = {3000, 600, 0};
    device.forget_calls();
    Render_Planeador();
    ASSERT_FALSE(device.draw_states.empty());
    const DeviceState& s = device.draw_states.back();
    const Matrix near = matrix_perspective_fov_lh(3.14159265f / 2, 1, 0.1f, 100000.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(s.projection.m[r][c], near.m[r][c], 1e-4) << r << c;
    // The eye, from the view (row vectors: eye x rotation + translation = 0), stands a thirtieth
    // of the map camera's distance from the glider (within the model's few metres of offset).
    const Matrix& v = s.view;
    float eye[3];
    for (int i = 0; i < 3; ++i) eye[i] = -(v.m[3][0] * v.m[i][0] + v.m[3][1] * v.m[i][1] + v.m[3][2] * v.m[i][2]);
    const float distance = std::hypot(eye[0] - CentroVista.x, eye[1] - CentroVista.y, eye[2] - CentroVista.z);
    EXPECT_NEAR(distance, std::hypot(3000.0f, 600.0f) / 30, 10);
    EXPECT_GT(s.lights[0].diffuse.r, 0.1f);
    CaptionM3DView = "3D View";
}

}  // namespace
}  // namespace vant
