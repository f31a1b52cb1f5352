#include "frame/frame_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flight/flight.h"
#include "frame/frame.h"
#include "platform/gfx/recording_device.h"
#include "records/records.h"

namespace vant {
namespace {

// Every pass hook writes its name to a log, with "scene" in front while the device's scene is
// open, so one list shows both the order of the passes and that they all run inside the scene.
class FrameOrderTest : public ::testing::Test {
protected:
    RecordingDevice device;
    std::vector<std::string> log;

    void SetUp() override {
        reset_frame_globals();
        gfx_device = &device;
        Gliders.redim(2);
        NumGliders = 2;
        for (int i = 1; i <= 2; ++i) {
            Gliders[i].EjeFrontal = {0, 0, 1}, Gliders[i].EjeVertical = {0, 1, 0}, Gliders[i].EjeLateral = {1, 0, 0};
            Gliders[i].DistanciaCamara = 5000;   // no shadows unless a test moves one close
        }
        ViewMode = 0, CameraGlider = 1, EstadoSalida = 0, VerEtiquetas = 0;
        auto rec = [this](std::string name) {
            return [this, name] { note(name); };
        };
        frame_hooks.take_camera = rec("camera");
        frame_hooks.Calcula_BillBoards = rec("billboards");
        frame_hooks.Render_Sky = rec("sky");
        frame_hooks.high_contrails = rec("contrails");
        frame_hooks.Render_Ground = [this](const Matrix&) { note("ground"); };
        frame_hooks.Render_Trails = rec("trails");
        frame_hooks.Render_Stratus = rec("stratus");
        frame_hooks.Recupera_3DInit1 = rec("near projection");
        frame_hooks.Render_Shadow = [this](int16_t i) { note("shadow " + std::to_string(i)); };
        frame_hooks.Render_Crash = [this](int16_t i) { note("crash " + std::to_string(i)); };
        frame_hooks.Render_Explosions = rec("explosions");
        frame_hooks.cockpit_interiors = rec("cockpits");
        frame_hooks.aircraft_pass = rec("aircraft");
        frame_hooks.attachments_pass = rec("attachments");
        frame_hooks.panel_and_map = rec("panel");
        frame_hooks.instruments = rec("instruments");
        frame_hooks.hud_text = rec("hud");
        frame_hooks.message_lines = rec("messages");
        frame_hooks.Pone_Labels = rec("labels");
        frame_hooks.exit_prompt = rec("exit prompt");
        frame_hooks.view_selectors = [] { return ViewSelectors{}; };
    }
    void TearDown() override {
        gfx_device = nullptr;
        reset_frame_globals();
    }
    void note(const std::string& name) {
        const bool open = device.calls_of(Call::BeginScene).size() > device.calls_of(Call::EndScene).size();
        log.push_back(open ? name : "outside scene: " + name);
    }
    size_t count(Call c) const { return device.calls_of(c).size(); }
};

TEST_F(FrameOrderTest, CockpitViewDrawsEveryPassInOrderInsideOneSceneAndPresents) {
    VerEtiquetas = -1;
    Render_Frame();
    const std::vector<std::string> expected = {
        "camera", "billboards", "sky", "contrails", "ground", "trails", "explosions", "cockpits", "aircraft",
        "attachments", "panel", "instruments", "hud", "messages", "labels"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(count(Call::BeginScene), 1u);
    EXPECT_EQ(count(Call::EndScene), 1u);
    EXPECT_EQ(count(Call::Present), 1u);
    EXPECT_EQ(count(Call::Clear), 1u);   // no w-buffer: the near world shares the one depth buffer
    EXPECT_EQ(device.calls.front().call, Call::Clear);
    EXPECT_EQ(device.calls.back().call, Call::Present);
}

TEST_F(FrameOrderTest, OutsideViewWithWBufferSplitsDepthAndDrawsTheExitPromptLast) {
    ViewMode = -1;
    VerEtiquetas = -1;   // labels belong to the cockpit view only
    HayWBuffer = true;
    EstadoSalida = 1;
    PosCamara = {0, 6000, 0};   // above the stratus
    Gliders[2].DistanciaCamara = 100, Gliders[2].AlturaSuelo = 20;
    Render_Frame();
    const std::vector<std::string> expected = {
        "camera", "billboards", "sky", "contrails", "ground", "trails", "stratus", "near projection",
        "shadow 2", "explosions", "cockpits", "aircraft", "attachments", "panel", "instruments", "hud", "messages",
        "exit prompt"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(count(Call::Clear), 2u);
    EXPECT_EQ(ModoZ, 1u);   // the near passes test against the fresh z-buffer
    // Alpha of a text-model shadow 20 m up: 200 - 20 / 2 = 190.
    EXPECT_EQ(device.state().get(RenderState::TextureFactor), 0xBEFFFFFFu);
}

// Edge values: the committing terrain pass skips the sky; exactly 5000 m draws no stratus.
TEST_F(FrameOrderTest, CommittingTerrainPassSkipsTheSkyAndStratusNeedsMoreThan5000m) {
    EtapaSuelo = 0.01f;
    PosCamara = {0, 4000, 0}, DesvioCamara = {0, 1000, 0};
    Render_Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "sky"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "stratus"), 0);
    EXPECT_EQ(count(Call::Present), 1u);
}

TEST_F(FrameOrderTest, AFailingPassEndsTheSceneWithoutPresentingAndTheNextFrameIsWhole) {
    bool fail = true;
    frame_hooks.aircraft_pass = [&] {
        if (fail) throw FrameError("draw failed");
        note("aircraft");
    };
    Render_Frame();
    EXPECT_EQ(log.back(), "cockpits");
    EXPECT_EQ(count(Call::EndScene), 1u);
    EXPECT_EQ(count(Call::Present), 0u);
    fail = false;
    log.clear();
    Render_Frame();
    EXPECT_EQ(log.back(), "messages");
    EXPECT_EQ(count(Call::BeginScene), 2u);
    EXPECT_EQ(count(Call::EndScene), 2u);
    EXPECT_EQ(count(Call::Present), 1u);
}

void expect_matrix(const Matrix& m, const float (&want)[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.m[r][c], want[r][c], 1e-4f) << "row " << r << " column " << c;
}

// Hand-worked left-handed look-at: eye 1 m above the glider's point, looking along +z with the
// glider level, is the identity turned into the eye's frame by a -1 m shift in y.
TEST_F(FrameOrderTest, CockpitViewLooksAlongTheViewDirectionFromTheEye) {
    PosCamara = {0, 1, 0}, DirVista = {0, 0, 1};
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
    PosCamara = PosOjo = {90, 50, 200};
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
        s.padlock = true, s.labels_in_cockpit = true;
        return s;
    };
    DirVista = {0, -std::sqrt(0.5f), std::sqrt(0.5f)};
    Render_Frame();
    EXPECT_NEAR(DirVista.x, 0, 1e-5f);
    EXPECT_NEAR(DirVista.y, -0.5646425f, 1e-5f);
    EXPECT_NEAR(DirVista.z, 0.8253356f, 1e-5f);
    EXPECT_TRUE(MiradaLimitada);

    DirVista = {0, -1, 0};
    Render_Frame();
    EXPECT_FLOAT_EQ(DirVista.y, -1);
    EXPECT_FALSE(MiradaLimitada);
}

// Overlay colours by hand: (n - 30) * 5 for a black-out (40 g-units -> 50, 81 -> 255 = black),
// -(n + 20) / 20 * 255 for a red-out (-30 -> 127.5, rounds to 128); 30 and -20 show nothing.
TEST_F(FrameOrderTest, LoadOverlayAndGaspFollowTheOwnGlidersLoad) {
    std::vector<uint32_t> overlays;
    std::vector<int32_t> volumes;
    frame_hooks.load_overlay = [&](uint32_t c) { overlays.push_back(c); };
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
