#include "frame/frame_order.h"

#include <optional>
#include <gtest/gtest.h>

#include "testing/installed_random.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "flight/flight.h"
#include "flight/trails.h"
#include "frame/frame.h"
#include "platform/gfx/recording_device.h"
#include "records/records.h"
#include "terrain/terrain.h"
#include "world/world.h"
#include "aircraft/aircraft.h"
#include "aircraft/meshes/cockpit_shell.h"

namespace vant {
namespace {

// The real passes on the recording device, with an empty world: two gliders, no terrain, no
// clouds. Passes find what they draw in the tables each test fills.
class FrameOrderTest : public ::testing::Test {
protected:
    RecordingDevice device;
    std::vector<std::string> log;

    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_terrain_globals();
        reset_aircraft_globals();
        reset_world_globals();
        install_terrain_services();
        install_world_services();
        reset_frame_globals();
        gfx_device = &device;
        Gliders.redim(2);
        NumGliders = 2;
        for (int i = 1; i <= 2; ++i) {
            Gliders[i].EjeFrontal = {0, 0, 1}, Gliders[i].EjeVertical = {0, 1, 0}, Gliders[i].EjeLateral = {1, 0, 0};
            Gliders[i].DistanciaCamara = 5000;   // no shadows unless a test moves one close
        }
        ViewMode = 0, CameraGlider = 1, EstadoSalida = 0, VerEtiquetas = 0;
        frame_hooks.view_selectors = [] { return ViewSelectors{}; };
        frame_hooks.Recupera_3DInit1 = [this] { log.push_back("near projection"); };
    }
    void TearDown() override {
        reset_frame_globals();
        reset_world_globals();
        reset_aircraft_globals();
        gfx_device = nullptr;
    }
    size_t count(Call c) const { return device.calls_of(c).size(); }
};

TEST_F(FrameOrderTest, OneFrameIsOneSceneThatIsPresented) {
    Render_Frame();
    EXPECT_EQ(count(Call::BeginScene), 1u);
    EXPECT_EQ(count(Call::EndScene), 1u);
    EXPECT_EQ(count(Call::Present), 1u);
    EXPECT_EQ(count(Call::Clear), 1u);   // no w-buffer: the near world shares the one depth buffer
    EXPECT_TRUE(log.empty());
    // A texture composition of the pass may have left its small viewport: the scene takes the window.
    ASSERT_GE(device.calls.size(), 2u);
    EXPECT_EQ(device.calls[0].call, Call::SetViewport);
    EXPECT_EQ(device.viewport().width, device.back_buffer_width());
    EXPECT_EQ(device.viewport().height, device.back_buffer_height());
    EXPECT_EQ(device.calls[1].call, Call::Clear);
    EXPECT_EQ(device.calls.back().call, Call::Present);
}

bool sets_state(const RecordingDevice& device, RenderState state, uint32_t value) {
    for (const RecordedCall& c : device.calls_of(Call::SetRenderState))
        if (c.a == static_cast<uint32_t>(state) && c.b == value) return true;
    return false;
}

TEST_F(FrameOrderTest, OutsideViewWithWBufferSplitsDepthForTheNearWorld) {
    ViewMode = -1;
    HayWBuffer = true;
    Gliders[2].DistanciaCamara = 100, Gliders[2].AlturaSuelo = 20;
    Render_Frame();
    EXPECT_EQ(log, std::vector<std::string>{"near projection"});
    EXPECT_EQ(count(Call::Clear), 2u);
    EXPECT_EQ(ModoZ, 1u);   // the near passes test against the fresh z-buffer
    EXPECT_EQ(ZBufferMode, 1u);
    // Alpha of a text-model shadow 20 m up: 200 - 20 / 2 = 190.
    EXPECT_TRUE(sets_state(device, RenderState::TextureFactor, 0xBEFFFFFFu));
}

TEST_F(FrameOrderTest, AFailingPassEndsTheSceneWithoutPresentingAndTheNextFrameIsWhole) {
    bool fail = true;
    frame_hooks.hud_values = [&] {
        if (fail) throw FrameError("draw failed");
        return HudValues{};
    };
    Render_Frame();
    EXPECT_EQ(count(Call::EndScene), 1u);
    EXPECT_EQ(count(Call::Present), 0u);
    fail = false;
    Render_Frame();
    EXPECT_EQ(count(Call::BeginScene), 2u);
    EXPECT_EQ(count(Call::EndScene), 2u);
    EXPECT_EQ(count(Call::Present), 1u);
}

// The cloud pass marks each cloud it drew and the structure pass counts the records it met; a
// frame that did not start them afresh would draw each cloud and runway on one frame only.
TEST_F(FrameOrderTest, CloudMarksAndStructureCountsStartAfreshEveryFrame) {
    Nubes.redim(0, 2, 0, 2);
    Nubes(1, 1).state = 1.1f;   // a cloud
    Nubes(0, 0).state = 0;      // no cloud: stays marked so that nothing is drawn there
    GruposEstructuras.redim(2);
    GruposEstructuras[1] = {2, 0};
    for (int frame = 1; frame <= 2; ++frame) {
        Nubes(1, 1).drawn = -1;   // as the cloud pass leaves a cloud it drew
        GruposEstructuras[1].drawn = -1;
        GruposEstructuras[2].drawn = 1;
        Render_Frame();
        EXPECT_EQ(Nubes(1, 1).drawn, 0) << "frame " << frame;
        EXPECT_EQ(Nubes(0, 0).drawn, -1) << "frame " << frame;
        EXPECT_EQ(GruposEstructuras[1].drawn, 0) << "frame " << frame;
        EXPECT_EQ(GruposEstructuras[2].drawn, 0) << "frame " << frame;
    }
}

// Glider 500 m up under a cloud of strength 2 with its base 1000 m over the ground and the sun
// straight overhead: t = 500, the shadow falls on the glider (distance 0), so the strength is 2,
// the ambient factor 1 - 0.6 = 0.4 and the weight 1 / 2.001 - 0.999. 1000 m to the side it is
// beyond the 900 m rim; with the clouds off the test does not run.
TEST_F(FrameOrderTest, CloudShadowOfTheShownGlider) {
    Nubes.redim(0, 2, 0, 2);
    Nubes(1, 1) = Tipo_Nube{};
    Nubes(1, 1).x = 100, Nubes(1, 1).z = 200, Nubes(1, 1).state = 2, Nubes(1, 1).strength = 2;
    SolVector = {0, -1, 0};
    TechoTermica = 1000;
    Gliders[1].Posicion = {100, 500, 200};
    struct Case { bool clouds; float glider_x; bool shadow; };
    const Case cases[] = {{true, 100, true}, {true, 1100, false}, {false, 100, false}};
    for (const Case& c : cases) {
        VerNubes = c.clouds;
        Gliders[1].Posicion.x = c.glider_x;
        EnSombraNube = !c.shadow;
        // As the ground pass found it; seen from outside the cloud, so no veil.
        NubeCercana = {1, 1};
        CosenoNubeCercana = 1e21f;
        draw_inside_cloud_and_test_shadow();
        EXPECT_EQ(EnSombraNube, c.shadow) << c.glider_x;
    }
    VerNubes = true, Gliders[1].Posicion.x = 100;
    draw_inside_cloud_and_test_shadow();
    EXPECT_FLOAT_EQ(FuerzaSombra, 2);
    EXPECT_FLOAT_EQ(FactorSombra, 0.4f);
    EXPECT_NEAR(PesoSombra, 1 / 2.001f - 0.999f, 1e-6f);
}

void expect_matrix(const Matrix& m, const float (&want)[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.m[r][c], want[r][c], 1e-4f) << "row " << r << " column " << c;
}

// Hand-worked left-handed look-at: eye 1 m above the glider's point, looking along +z with the
// glider level, is the identity turned into the eye's frame by a -1 m shift in y.
// With a w-buffer: trails belong to the far world (before the second depth clear), explosions
// to the near one; the attachments pass stops a crashed glider's engine; the in-flight map is
// drawn over the panel only while it is shown.
TEST_F(FrameOrderTest, TrailsExplosionsAttachmentsAndMapRunInTheirPlaces) {
    HayWBuffer = true;
    ViewMode = -1;
    CameraGlider = 1;
    TexSteam = 501, TexBlast1 = 502;
    FuentesEstela[1].IndiceGlider = -1;
    Estelas(1, 1).Edad = 1;
    const VerticeLuz quad[4]{};   // the trail squares are made from the shared square's corners
    QuadTextura = device.create_vertex_buffer(4 * TamVertice, 0, fvf::Lit, Pool::Managed);
    device.set_vertex_buffer_data(QuadTextura, 0, quad, 4 * TamVertice);
    Explosiones[1].Intensidad = 1;
    Explosiones[1].Escala = 0.1f;
    DeltaT = 0.02f;
    GliderTypes.redim(1);
    Gliders[2].Tipo = 1, Gliders[2].DistanciaCamara = 1000, Gliders[2].Estrellado = -1, Gliders[2].EstadoMotor = 2;
    Render_Frame();
    const auto& calls = device.calls;
    size_t second_clear = 0, clears = 0, trail = 0, explosion = 0;
    size_t draws = 0;
    for (size_t k = 0; k < calls.size(); ++k) {
        if (calls[k].call == Call::Clear && ++clears == 2) second_clear = k;
        if (calls[k].call != Call::DrawPrimitive && calls[k].call != Call::DrawPrimitiveUp) continue;
        const TextureHandle t = device.draw_states[draws++].textures[0];
        if (t == 501 && trail == 0) trail = k;
        if (t == 502 && explosion == 0) explosion = k;
    }
    ASSERT_GT(second_clear, 0u);
    ASSERT_GT(trail, 0u);
    ASSERT_GT(explosion, 0u);
    EXPECT_LT(trail, second_clear);
    EXPECT_GT(explosion, second_clear);
    EXPECT_FLOAT_EQ(Explosiones[1].Edad, 0.02f);
    EXPECT_EQ(Gliders[2].EstadoMotor, 0);

    BufMapaTerreno = 99, NumTirasMapa = 1, NumVertTerreno = 4;
    const auto map_draws = [this] {
        int n = 0;
        for (const RecordedCall& c : device.calls_of(Call::DrawPrimitive)) n += c.d == 99;
        return n;
    };
    ViewMode = 0;
    MapaVisible = 0;
    device.forget_calls();
    Render_Frame();
    EXPECT_EQ(map_draws(), 0);
    MapaVisible = -1;
    device.forget_calls();
    Render_Frame();
    EXPECT_EQ(map_draws(), 1);
}

TEST_F(FrameOrderTest, CockpitViewLooksAlongTheViewDirectionFromTheEye) {
    OjoCamara = {0, 1, 0}, DireccionVista = {0, 0, 1};
    Render_Frame();
    const float want[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 1}};
    expect_matrix(device.state().matrix(TransformState::View), want);
    EXPECT_NEAR(PuntoMira.z, 1, 1e-6f);
    EXPECT_NEAR(DirBillboard.z, -1, 1e-6f);
}

// Glider at (100, 50, 200), camera 10 m west of it at the eye, aim 1 m above the glider:
// z = (10, 1, 0)/sqrt(101) = (0.995037, 0.0995037, 0), x = up x z = (0, 0, -1),
// y = z x x = (-0.0995037, 0.995037, 0); the eye is the origin of the relative frame.
TEST_F(FrameOrderTest, OutsideViewAimsAboveTheGliderFromTheRelativeCamera) {
    ViewMode = -1;
    Gliders[1].Posicion = {100, 50, 200};
    Gliders[1].Tipo = 1;
    AltMira.redim(1), PosMotor.redim(1);
    AltMira[1] = 1;
    OjoCamara = CameraEye = {90, 50, 200};
    Render_Frame();
    const float want[4][4] = {{0, -0.0995037f, 0.995037f, 0},
                              {0, 0.995037f, 0.0995037f, 0},
                              {-1, 0, 0, 0},
                              {0, 0, 0, 1}};
    expect_matrix(device.state().matrix(TransformState::View), want);
    EXPECT_NEAR(DirBillboard.x, -1, 1e-6f);
    EXPECT_FLOAT_EQ(PuntoMira.x, 100);
}

// Looking 45 degrees down straight ahead in padlock: yaw 0 gives a limit of 0.6 rad, so the view
// becomes the nose pitched down 0.6 rad, (0, -sin 0.6, cos 0.6). Straight down (no horizontal
// part) is left alone.
TEST_F(FrameOrderTest, PadlockInTheCockpitLimitsTheLookDown) {
    frame_hooks.view_selectors = [] {
        ViewSelectors s;
        s.padlock = true;
        return s;
    };
    EtiquetasAlternas = -1;   // the cockpit labels, on from the start
    DireccionVista = {0, -std::sqrt(0.5f), std::sqrt(0.5f)};
    Render_Frame();
    EXPECT_NEAR(DirVista.x, 0, 1e-5f);
    EXPECT_NEAR(DirVista.y, -0.5646425f, 1e-5f);
    EXPECT_NEAR(DirVista.z, 0.8253356f, 1e-5f);
    EXPECT_NE(EtiquetaForzada, 0);

    DireccionVista = {0, -1, 0};
    Render_Frame();
    EXPECT_FLOAT_EQ(DirVista.y, -1);
    EXPECT_EQ(EtiquetaForzada, 0);
}

// Overlay colours by hand: (n - 30) * 5 for a black-out (40 g-units -> 50, 81 -> 255 = black),
// -(n + 20) / 20 * 255 for a red-out (-30 -> 127.5, rounds to 128); 30 and -20 show nothing.
TEST_F(FrameOrderTest, LoadOverlayAndGaspFollowTheOwnGlidersLoad) {
    std::vector<uint32_t> overlays;
    std::vector<int32_t> volumes;
    Sprite2D = std::make_unique<Sprite>(device);
    TexRedVision = device.create_texture(32, 32, 1, 0, Format::A8R8G8B8, Pool::Managed);
    // Each overlay drawn is one sprite draw with the overlay picture; its colour is the load's.
    auto overlay_draws = [&] {
        size_t n = 0;
        for (const DeviceState& st : device.draw_states) n += st.textures[0] == TexRedVision;
        return n;
    };
    auto load_overlay_and_gasp = [&] {
        const size_t before = overlay_draws();
        vant::load_overlay_and_gasp();
        if (overlay_draws() > before) overlays.push_back(load_overlay_colour(Gliders[1].CargaVertical));
    };
    frame_hooks.set_gasp_volume = [&](int32_t v) { volumes.push_back(v); };
    DeltaT = 0.5f;
    struct Case { float load; uint32_t overlay; };
    const Case cases[] = {{40, 0x3200FFFF}, {81, 0xFF000000}, {-30, 0x80FFFFFF}};
    for (const Case& c : cases) {
        overlays.clear();
        Gliders[1].CargaVertical = c.load;
        load_overlay_and_gasp();
        ASSERT_EQ(overlays.size(), 1u) << c.load;
        EXPECT_EQ(overlays[0], c.overlay) << c.load;
    }
    // The first black-out (timer 0) raised the gasp once; the second found the timer at 2.
    EXPECT_EQ(volumes, std::vector<int32_t>{0});
    for (float edge : {30.0f, -20.0f}) {
        overlays.clear();
        Gliders[1].CargaVertical = edge;
        load_overlay_and_gasp();
        EXPECT_TRUE(overlays.empty()) << edge;
    }
    EXPECT_FLOAT_EQ(RelojJadeo, 1.0f);   // held at 2 by the black-out, counted down at 30 and at -20
    ViewMode = -1;   // an outside view silences the gasp and counts on
    load_overlay_and_gasp();
    EXPECT_EQ(volumes.back(), -10000);
    EXPECT_FLOAT_EQ(RelojJadeo, 0.5f);
    ViewMode = 0;
    Gliders[1].EnTierra = 1, Gliders[1].CargaVertical = 90;   // on the ground: nothing whatever the load
    overlays.clear();
    load_overlay_and_gasp();
    EXPECT_TRUE(overlays.empty());
}

}  // namespace
}  // namespace vant

namespace vant {
namespace {

// One frame from the own cockpit with another glider 500 m ahead, the built-in panel, the HUD
// and the labels on: each reaches the device.
class FramePassesTest : public FrameOrderTest {
protected:
    vant::testing::InstalledRandom random_;
    VertexBufferHandle model_buffer = 0;

    void SetUp() override {
        FrameOrderTest::SetUp();
        GliderTypes.redim(1);
        NumTipos = 1, MiAvion = 1;
        size_type_side_tables(1);
        // A wing panel of two sections: vertices 0..15.
        PartesModelo.redim(1, 1, 1, 2);
        PartesModelo(1, 1) = {0, 2, 20};
        NumVerticesModelo.redim(1);
        NumVerticesModelo[1] = 16;
        AleronPrimerVertice.redim(1), AleronUltimoVertice.redim(1);
        VerticesModelo.redim(1);
        VerticesModelo[1].assign(16, ModelVertex{});
        VB_Modelo.redim(1), TexGlider.redim(1);
        VB_Modelo[1] = model_buffer = create_model_buffer(VerticesModelo[1]);
        TexGlider[1] = device.create_texture(8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed);
        for (int i = 1; i <= 2; ++i) {
            Gliders[i].Tipo = 1;
            for (int k = 0; k < 4; ++k) Gliders[i].MatrizMundo.m[k * 5] = 1;
        }
        Gliders[2].Posicion = {0, 0, 500};
        Gliders[2].DistanciaCamara = 500;
        Gliders[2].Piloto = "Anna";
        DireccionVista = {0, 0, 1};
        CampoVision = 0.8f;
        PanelType = 2;
        PanelOutlineCount = 3;
        VB_Panel = create_model_buffer(std::vector<ModelVertex>(6));
        TexPanel = device.create_texture(8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed);
        Sprite2D = std::make_unique<Sprite>(device);
        create_text_font(1, 10, true);
        create_text_font(3, 7, false);
        create_text_font(5, 14, false);
    }
    size_t draws_with(VertexBufferHandle vb, TextureHandle texture) const {
        size_t n = 0;
        for (const DeviceState& st : device.draw_states) n += st.stream_vb == vb && st.textures[0] == texture;
        return n;
    }
};

TEST_F(FramePassesTest, DrawsTheGliderThePanelTheHudAndTheLabels) {
    ASSERT_TRUE(FuenteHUD && FuentePregunta && FuenteEtiquetas);
    Render_Frame();
    EXPECT_GT(draws_with(model_buffer, TexGlider[1]), 0u) << "glider";
    EXPECT_GT(draws_with(VB_Panel, TexPanel), 0u) << "panel";
    const size_t hud_only = count(Call::DrawPrimitiveUp);
    EXPECT_GT(hud_only, 0u) << "HUD text";
    device.forget_calls();
    VerEtiquetas = -1;
    Render_Frame();
    EXPECT_GT(count(Call::DrawPrimitiveUp), hud_only) << "labels";
    EXPECT_EQ(count(Call::Present), 1u);
}

// A cockpit shell that fills the whole view: the scene before the panel is kept to the one row
// above the shell's band, the panel and all after it draw everywhere, and from outside nothing
// is clipped.
TEST_F(FramePassesTest, SceneKeptOutOfTheRowsTheShellPaintsOver) {
    Gliders[1].EjeVertical = {0, 1, 0};
    NumCockpitPoints = 2;
    VB_Cockpit = create_model_buffer(std::vector<ModelVertex>(24));
    for (int band = 0; band < 4; ++band)
        for (const Vector3& p : std::vector<Vector3>{{-2, -2, 0.5f}, {-2, 2, 0.5f}, {0, -2, 0.5f}, {0, 2, 0.5f}, {2, -2, 0.5f}, {2, 2, 0.5f}})
            CockpitShellPoints.push_back(p);
    Render_Frame();
    const std::optional<Rect> top_row = Rect{0, 0, static_cast<int32_t>(device.back_buffer_width()), 1};
    size_t glider = 0, panel = 0;
    for (const DeviceState& st : device.draw_states) {
        if (st.stream_vb == model_buffer && st.textures[0] == TexGlider[1]) {
            EXPECT_EQ(st.scissor, top_row);
            ++glider;
        }
        if (st.stream_vb == VB_Panel) {
            EXPECT_EQ(st.scissor, std::nullopt);
            ++panel;
        }
    }
    EXPECT_GT(glider, 0u);
    EXPECT_GT(panel, 0u);
    EXPECT_EQ(device.scissor(), std::nullopt);
    device.forget_calls();
    ViewMode = -1;
    Render_Frame();
    for (const DeviceState& st : device.draw_states) EXPECT_EQ(st.scissor, std::nullopt);
}

// The own glider is left out in its own cockpit view, and shown from outside.
TEST_F(FramePassesTest, OwnGliderOnlyFromOutside) {
    Gliders[1].Posicion = {0, 0, 50};   // ahead of the outside camera at the origin
    Gliders[1].DistanciaCamara = 50;
    Gliders[2].DistanciaCamara = 5000;
    Render_Frame();
    EXPECT_EQ(draws_with(model_buffer, TexGlider[1]), 0u);
    ViewMode = -1;
    Render_Frame();
    EXPECT_GT(draws_with(model_buffer, TexGlider[1]), 0u);
}

}  // namespace
}  // namespace vant
