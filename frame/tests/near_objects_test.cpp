// The shots, gun smoke and high contrails of the frame on the recording device.
#include <cmath>

#include "frame/frame_passes_internal.h"
#include "frame/tests/frame_fixture.h"
#include "platform/random/random.h"

namespace vant::test {
namespace {

constexpr TextureHandle kSmoke = 601, kShot = 602, kTrail = 603;

class NearObjectsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        make_gliders(2);
        GliderTypes.redim(1);
        NumTipos = 1;
        for (int16_t i = 1; i <= 2; ++i) Gliders[i].Tipo = 1, Gliders[i].DistanciaCamara = 5000;
        ViewMode = -1;
        CameraGlider = 1;
        TexSmoke = kSmoke, TexShot = kShot;
        make_recorded_square();
    }
    void TearDown() override {
        HayDisparos = false;
        QuadTextura = 0;
        VBFlash = 0;
        FrameTest::TearDown();
    }
    std::vector<DeviceState> draws_with(TextureHandle t) const {
        std::vector<DeviceState> out;
        for (const DeviceState& s : device.draw_states)
            if (s.textures[0] == t) out.push_back(s);
        return out;
    }
};

// Gun clocks step by the frame time and fall back to 0 once past 1/8 s; the impact timer counts
// down. Nothing of it runs in a session without guns.
TEST_F(NearObjectsTest, ShotsRunWithTheGunClocksOnlyInSessionsWithGuns) {
    DeltaT = 0.03f;
    RelojDisparoPropio = 0.1f, RelojDisparoOtros = 0.05f, TemporizadorImpacto = 0.2f;
    draw_aircraft_and_near_objects();
    EXPECT_FLOAT_EQ(RelojDisparoPropio, 0.1f);
    EXPECT_FLOAT_EQ(TemporizadorImpacto, 0.2f);

    HayDisparos = true;
    GliderTypes[1].TipoCanon[1] = 2;   // the heavy gun: its shots draw tracers
    size_shot_table();
    Disparando[2] = -1;
    Disparos(2, 1) = {{0, 500, 100}, {0, 0, 300}, 2, 0.5f};   // in flight, near the viewer
    Gliders[2].Posicion = {0, 500, 50};
    Gliders[2].DistanciaCamara = 100;
    device.forget_calls();
    draw_aircraft_and_near_objects();
    EXPECT_EQ(RelojDisparoPropio, 0) << "0.13 s is past 1/8 s";
    EXPECT_FLOAT_EQ(RelojDisparoOtros, 0.08f);
    EXPECT_FLOAT_EQ(TemporizadorImpacto, 0.17f);
    EXPECT_GT(Disparos(2, 1).Posicion.z, 100) << "the shot moved on";
    const std::vector<DeviceState> tracers = draws_with(kShot);
    ASSERT_FALSE(tracers.empty()) << "the tracer of a shot 100 m away";
    // Drawn relative to the eye, which sits 500 m below the shot.
    EXPECT_NEAR(tracers[0].world.m[3][1], 502, 1) << "2 m above the shot";
}

// Each live puff ages by the frame time and is drawn faint (alpha 10) with the smoke texture,
// its size growing with the square of its remaining life; a spent entry reads 0 (free) again.
// The block runs while the flag is up, so the frame in which the last puff dies clears it.
TEST_F(NearObjectsTest, GunSmokeAgesFadesAndFreesItsEntries) {
    DeltaT = 0.02f;
    HumoDisparoActivo = -1;
    HumoDisparoVida[1] = 0.5f, HumoDisparoVida[2] = 0.01f, HumoDisparoVida[3] = 0.03f;
    HumoDisparoPos[1] = {10, 20, 30};
    PosOjo = {10, 0, 0};
    OjoCamara = {10, 0, 0}, CamaraMira = {10, 0, 30};
    Calcula_BillBoards();
    draw_aircraft_and_near_objects();
    const std::vector<Square> puffs = batched_squares();
    ASSERT_EQ(puffs.size(), 2u);
    EXPECT_EQ(batched_draws(), 1u) << "every puff in one draw";
    const DeviceState p = draws_with(kSmoke).at(0);
    EXPECT_EQ(p.get(RenderState::TextureFactor), 0x0AFFFFFFu);
    EXPECT_EQ(p.get(RenderState::ZEnable), 0u);
    EXPECT_EQ(p.get(RenderState::Lighting), 0u);
    EXPECT_EQ(p.get(0, TextureStageState::ColorOp), static_cast<uint32_t>(TextureOp::Modulate));
    EXPECT_EQ(puffs[0].alpha, 0u) << "the corners keep the square's own colour";
    EXPECT_NEAR(puffs[0].centre.x, 0, 1e-4f);
    EXPECT_NEAR(puffs[0].centre.y, 20, 1e-4f);
    EXPECT_NEAR(puffs[0].centre.z, 30, 1e-4f);
    // The 500 m smoke square scaled by life^2 / 1500: half of 500 x 0.48^2 / 1500 m across.
    EXPECT_NEAR(puffs[0].half_side, 250 * 0.48f * 0.48f / 1500, 1e-5f);
    EXPECT_EQ(HumoDisparoVida[2], 0) << "spent: free for new smoke";
    EXPECT_FLOAT_EQ(HumoDisparoVida[3], 0.01f);
    EXPECT_NE(HumoDisparoActivo, 0);

    HumoDisparoVida[1] = 0;
    device.forget_calls();
    draw_aircraft_and_near_objects();   // puff 3 dies now
    EXPECT_TRUE(draws_with(kSmoke).empty());
    EXPECT_EQ(HumoDisparoActivo, 0);
    HumoDisparoVida[1] = 1;
    device.forget_calls();
    draw_aircraft_and_near_objects();
    EXPECT_TRUE(draws_with(kSmoke).empty()) << "without the flag the table is not looked at";
    EXPECT_EQ(HumoDisparoVida[1], 1);
}

// A glider coming toward the viewer from below glints: at most five a frame, the lowest first,
// each square turned full face to the eye even when the eye looks steeply down on it.
TEST_F(NearObjectsTest, CanopyFlashesFaceTheEyeAndStopAtFive) {
    make_gliders(7);
    for (int16_t i = 1; i <= 7; ++i) {
        Gliders[i].Tipo = 1;
        Gliders[i].Posicion = {0, 500, -200};
        Gliders[i].DistanciaCamara = i == 1 ? 7000 : 1000.0f + static_cast<float>(i);
    }
    VBFlash = 73;
    AzarPaso = 0.5f;
    PosCamara = {0, 1000, 0};
    OjoCamara = {0, 1000, 0};
    CamaraMira = {0, 500, -200};
    Calcula_BillBoards();
    draw_aircraft_and_near_objects();
    std::vector<DeviceState> flashes;
    for (const DeviceState& d : device.draw_states)
        if (d.stream_vb == 73) flashes.push_back(d);
    ASSERT_EQ(flashes.size(), 5u);
    const Vec3 look = vec3_normalize({0, -500, -200});
    for (int r = 1; r <= 2; ++r) {
        const Vec3 edge{flashes[0].world.m[r][0], flashes[0].world.m[r][1], flashes[0].world.m[r][2]};
        EXPECT_GT(vec3_length(edge), 0);
        EXPECT_NEAR(vec3_dot(edge, look) / vec3_length(edge), 0, 1e-4f) << "row " << r << " lies across the view";
    }
    // (4 a / |v| + d / 16) x 0.5 with a = -200, |v| = 538.5, d = 1002.
    EXPECT_NEAR(std::hypot(flashes[0].world.m[1][0], flashes[0].world.m[1][1], flashes[0].world.m[1][2]),
                (4 * -200 / std::sqrt(290000.0f) + 1002.0f / 16) * 0.5f, 1e-3f);
}

class HighContrailsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        make_gliders(1);
        Gliders[1].Posicion = {0, 500, 1000};
        ViewMode = -1;
        CameraGlider = 1;
        TexTrail = kTrail;
        TrailBuffer = 72;
        NumEstelaAlta = 2;
        PosEstelaAlta.redim(2);
        random_source = &random;
        install_picture_random(&random);
    }
    void TearDown() override {
        random_source = nullptr;
        reset_picture_random();
        TrailBuffer = 0;
        FrameTest::TearDown();
    }
    std::vector<DeviceState> contrails() const {
        std::vector<DeviceState> out;
        for (const DeviceState& s : device.draw_states)
            if (s.textures[0] == kTrail) out.push_back(s);
        return out;
    }
    ScriptedRandom random{0.5f};
};

// 250 m/s along +z, placed by a pure translation relative to the eye, blended without fog or
// light; one that passes 60 km ahead of the own glider starts over 60 to 120 km behind it.
TEST_F(HighContrailsTest, ContrailsDriftAndStartOverBehindTheOwnGlider) {
    DeltaT = 0.1f;
    CameraEye = OjoCamara = {100, 2000, 0};
    PosEstelaAlta[1] = {300, 0, 5000};
    PosEstelaAlta[2] = {0, 0, 1000 + 59990};
    Render_Frame();
    EXPECT_FLOAT_EQ(PosEstelaAlta[1].z, 5025);
    EXPECT_FLOAT_EQ(PosEstelaAlta[2].z, 1000 - 1.5f * 60000) << "Rnd 0.5";
    const std::vector<DeviceState> drawn = contrails();
    ASSERT_EQ(drawn.size(), 2u);
    const DeviceState& s = drawn[0];
    EXPECT_FLOAT_EQ(s.world.m[3][0], 200);
    EXPECT_FLOAT_EQ(s.world.m[3][1], -2000);
    EXPECT_FLOAT_EQ(s.world.m[3][2], 5025);
    EXPECT_FLOAT_EQ(s.world.m[0][0], 1);
    EXPECT_EQ(s.stream_vb, 72u);
    EXPECT_EQ(s.get(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(s.get(RenderState::FogEnable), 0u);
    EXPECT_EQ(s.get(RenderState::Lighting), 0u);
    EXPECT_EQ(s.get(0, TextureStageState::AddressU), static_cast<uint32_t>(TextureAddress::Wrap));
}

// From 10000 m up the strips are hidden but keep moving.
TEST_F(HighContrailsTest, NoneShowFromTenKilometresUp) {
    DeltaT = 0.1f;
    PosEstelaAlta[1] = {0, 0, 0};
    CameraEye = OjoCamara = {0, 10000, 0};
    Render_Frame();
    EXPECT_TRUE(contrails().empty());
    EXPECT_FLOAT_EQ(PosEstelaAlta[1].z, 25);
    CameraEye = OjoCamara = {0, 9999, 0};
    device.forget_calls();
    Render_Frame();
    EXPECT_EQ(contrails().size(), 2u);
}

}  // namespace
}  // namespace vant::test

namespace vant::test {
namespace {

// The shared square and the flash square as the start-up builds them, so that their corners' order
// meets the culling the pass leaves in force.
class NearObjectPixels : public FrameDrawingTest {
protected:
    void SetUp() override {
        FrameDrawingTest::SetUp();
        if (!gl_) return;
        CeldasPorTesela = 1;
        ASSERT_TRUE(InitializeGroundQuads());
        ASSERT_TRUE(InitializeGroundSquare());
        make_gliders(1);
        Gliders[1].DistanciaCamara = 7000;
    }
    void TearDown() override {
        VBFlash = 0;
        FrameDrawingTest::TearDown();
    }
};

// A puff 40 m ahead shows on the real device, and once its life is spent nothing is drawn.
TEST_F(NearObjectPixels, AGunSmokePuffShowsAheadAndIsGoneAfterItsLife) {
    look({0, 0, 1});
    DeltaT = 0.5f;
    HumoDisparoActivo = -1;
    HumoDisparoVida[1] = 3;   // 6 m across
    HumoDisparoPos[1] = {0, 0, 40};
    begin();
    draw_aircraft_and_near_objects();
    EXPECT_GT(brightness(kSize / 2, kSize / 2), 60) << "the puff straight ahead";
    EXPECT_LT(brightness(2, 2), 30) << "nothing in the corner";
    gl_->end_scene();
    for (int pass = 0; pass < 5; ++pass) {
        begin();
        draw_aircraft_and_near_objects();
        gl_->end_scene();
    }
    EXPECT_EQ(HumoDisparoVida[1], 0);
    begin();
    draw_aircraft_and_near_objects();
    EXPECT_EQ(lit_pixels(), 0);
    gl_->end_scene();
}

// A glider 40 m ahead and 5 m below, coming toward the eye: its glint shows.
TEST_F(NearObjectPixels, ACanopyFlashShowsOnAGliderComingTowardTheEye) {
    Glider& g = Gliders[1];
    g.Posicion = {0, -5, 40};
    g.EjeFrontal = {0, 0, -1}, g.EjeLateral = {-1, 0, 0};
    g.DistanciaCamara = 5000;   // a far glider's glint is large: (4 a / |v| + d / 16) x AzarPaso
    AzarPaso = 0.5f;
    ViewMode = -1;
    look({0, -5, 40});
    PosCamara = {0, 0, 0};
    begin();
    draw_aircraft_and_near_objects();
    EXPECT_GT(brightness(kSize / 2, kSize / 2), 60);
    gl_->end_scene();
}

}  // namespace
}  // namespace vant::test
