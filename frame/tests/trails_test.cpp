#include "frame/trails.h"

#include <cmath>

#include "flight/trails.h"
#include "frame/tests/frame_fixture.h"

namespace vant::test {
namespace {

uint32_t alpha_of(const DeviceState& s) { return s.get(RenderState::TextureFactor) >> 24; }

class TrailsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        make_gliders(2);
        ViewMode = -1;
        CameraGlider = 1;
        make_recorded_square();
    }
    void TearDown() override {
        QuadTextura = 0;
        FrameTest::TearDown();
    }
    std::vector<Square> squares() const { return batched_squares(); }
    size_t batched_draws() const { return device.calls_of(Call::DrawPrimitiveUp).size(); }
    // Slot 1 of the first table: glider o's trail with one puff of each age, 10 m apart along -z.
    void first_trail(int16_t o, std::initializer_list<float> ages, int16_t smoke = 0) {
        FuentesEstela[1].IndiceGlider = o;
        FuentesEstela[1].Humo = smoke;
        int16_t j = 1;
        for (float t : ages) {
            Tipo_Estela& p = Estelas(1, j);
            p.X = 0, p.Y = 500, p.Z = -10.0f * j, p.Escala = 0.02f, p.Edad = t;
            ++j;
        }
    }
};

// Puffs fade as (1 - t/10)^2 of 255 on the ground and of 170 in the air; at 10 s nothing shows.
TEST_F(TrailsTest, PuffsFadeWithAgeAndTheGroundShowsThemStronger) {
    Gliders[2].ClaseMotor = 2;   // a tow plane: single puffs, no wing-tip pair
    Gliders[2].Estrellado = 0;
    first_trail(2, {5, 10});
    FuentesEstela[1].Humo = -1;   // damaged: puffs only, no ribbon
    Render_Trails(false);
    std::vector<Square> drawn = squares();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(batched_draws(), 1u) << "one draw for the whole trail";
    EXPECT_EQ(drawn[0].alpha, 42u);   // 0.25 x 170 = 42.5, halves to even
    EXPECT_EQ(drawn[1].alpha, 0u);
    const DeviceState& state = device.draw_states[0];
    EXPECT_EQ(state.get(RenderState::ZEnable), 0u);
    EXPECT_EQ(state.get(0, TextureStageState::AlphaArg2), texture_arg::Diffuse) << "the corners carry the fade";
    EXPECT_EQ(device.state().get(0, TextureStageState::AlphaArg2), texture_arg::TFactor) << "put back afterwards";
    device.forget_calls();
    Gliders[2].EnTierra = -1;
    Render_Trails(false);
    EXPECT_EQ(squares()[0].alpha, 64u);   // 0.25 x 255 = 63.75
}

// Each square keeps its place and size (side 250 x size, centred on its point relative to the
// eye); slots of different textures are drawn in their own order, one draw per run of a texture.
TEST_F(TrailsTest, BatchedSquaresKeepTheirPlaceSizeAndOrder) {
    TexSteam = 11, TexSmoke = 12;
    PosOjo = {1, 2, 3};
    OjoCamara = {0, 0, 0}, CamaraMira = {0.3f, 0.2f, 1};
    Calcula_BillBoards();
    const int16_t smoke[] = {0, -1, 0, 0};
    for (int16_t i = 1; i <= 4; ++i) {
        FuentesEstela[i].IndiceGlider = -1;
        FuentesEstela[i].Humo = smoke[i - 1];
        Estelas(i, 1) = Tipo_Estela{10.0f * i, 500, 0, 0, 0, 0, 0.02f * i, 0, 1};
    }
    Render_Trails(false);
    const std::vector<Square> drawn = squares();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(batched_draws(), 3u);
    const TextureHandle want[] = {11, 12, 11, 11};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(drawn[i].texture, want[i]) << i;
        EXPECT_NEAR(drawn[i].centre.x, 10.0f * (i + 1) - 1, 1e-4f) << i;
        EXPECT_NEAR(drawn[i].centre.y, 498, 1e-4f) << i;
        EXPECT_NEAR(drawn[i].centre.z, -3, 1e-4f) << i;
        EXPECT_NEAR(drawn[i].half_side, 125 * 0.02f * (i + 1), 1e-4f) << i;
    }
}

// The camera glider's own smoke and flames are left out of its cockpit view only: burning
// after a crash they would lie round the eye and fill the view. Another glider's flames stay.
TEST_F(TrailsTest, TheCameraGlidersTrailsAreHiddenInItsCockpitViewOnly) {
    first_trail(1, {5}, -1);
    FuentesEstela2[1].IndiceGlider = 1;
    Estelas2(1, 1).Edad = 1.5f;
    ViewMode = 0;
    Render_Trails(false);
    EXPECT_EQ(squares().size(), 0u);
    EXPECT_EQ(draws(), 0u) << "the own flames";
    ViewMode = -1;
    Render_Trails(false);
    EXPECT_EQ(squares().size(), 1u);
    EXPECT_EQ(draws(), 1u);
    device.forget_calls();
    FuentesEstela2[1].IndiceGlider = 2;
    ViewMode = 0;
    Render_Trails(false);
    EXPECT_EQ(draws(), 1u) << "another glider's flames";
}

// A glider (not powered) with a clean trail draws each puff as a pair 3 m to each side of the
// wing axis, plus the ribbons; a trail whose glider is past the table draws nothing.
TEST_F(TrailsTest, WingTipPairsAndOwnersPastTheTable) {
    first_trail(2, {0.5f});
    Render_Trails(false);
    const std::vector<Square> drawn = squares();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0].centre.x, -3, 1e-4f);
    EXPECT_NEAR(drawn[1].centre.x, 3, 1e-4f);
    device.forget_calls();
    FuentesEstela[1].IndiceGlider = 9;
    Render_Trails(false);
    EXPECT_EQ(squares().size(), 0u);
}

// Ribbon alpha f / d^2 with f = v x 575000 / 140 (a single trail): 255 within about 25 m at
// 40 m/s, 66 at 50 m.
TEST_F(TrailsTest, RibbonsFadeWithTheSquareOfTheDistanceToTheGlider) {
    Gliders[2].ClaseMotor = 2;
    Gliders[2].VelocidadAire = 40;
    Gliders[2].Posicion = {0, 500, 0};
    FuentesEstela[1].IndiceGlider = 2;
    FuentesEstela[1].Parada = -1;   // released: no connector
    const float z[] = {-10, -25, -50};
    for (int j = 1; j <= 3; ++j) Estelas(1, j) = Tipo_Estela{0, 500, z[j - 1], 0, 0, 0, 0.02f, 0, 1};
    Render_Trails(false);
    // Puff 1; puff 2, ribbon 2; puff 3, ribbon 3.
    const std::vector<Square> drawn = squares();
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[2].alpha, 255u);
    EXPECT_EQ(drawn[4].alpha, 66u);
}

TEST_F(TrailsTest, FlightsWithoutComputerGlidersDropTheirTrails) {
    Gliders[2].PorOrdenador = -1;
    first_trail(2, {1, 2});
    Render_Trails(true);
    EXPECT_NE(FuentesEstela[1].Parada, 0) << "released";
}

// The flame table: (1 - t/3)^2 of 255, and nothing beyond 300 m of the eye.
TEST_F(TrailsTest, FlamesFadeInThreeSecondsAndStayWithin300m) {
    FuentesEstela2[1].IndiceGlider = -1;
    FuentesEstela2[1].X = 299;
    Estelas2(1, 1).Edad = 1.5f;
    Estelas2(1, 2).Edad = 3;
    Render_Trails(false);
    ASSERT_EQ(draws(), 2u);
    EXPECT_EQ(alpha_of(device.draw_states[0]), 64u);
    EXPECT_EQ(alpha_of(device.draw_states[1]), 0u);
    device.forget_calls();
    FuentesEstela2[1].X = 300;
    Render_Trails(false);
    EXPECT_EQ(draws(), 0u);
}

class ExplosionsTest : public FrameTest {};

// Alpha 200 - 300 t; the record is freed on the first pass that makes it negative (t > 2/3 s)
// and draws nothing then. A burst of size 1 shows only its smoke column.
TEST_F(ExplosionsTest, ABurstLivesTwoThirdsOfASecondAndIsThenFreed) {
    DeltaT = 0.1f;
    for (int e = 1; e <= kExplosiones; ++e) {
        Tipo_Explosion& x = Explosiones[e];
        x.Intensidad = e == 1 ? 1 : 4;
        x.Posicion = {0, 100, 0};
        for (auto& p : x.Particulas) p = {0, 101, 0};
        for (auto& v : x.Velocidades) v = {1, 5, 1};
    }
    for (int pass = 1; pass <= 6; ++pass) {
        device.forget_calls();
        Render_Explosions();
        EXPECT_GT(draws(), 0u) << pass;
    }
    EXPECT_EQ(Explosiones[1].Intensidad, 1);
    device.forget_calls();
    Render_Explosions();
    EXPECT_EQ(draws(), 0u);
    for (int e = 1; e <= kExplosiones; ++e) EXPECT_EQ(Explosiones[e].Intensidad, 0) << e;
}

TEST_F(ExplosionsTest, PartsByAgeAndSize) {
    DeltaT = 0.05f;
    Tipo_Explosion& x = Explosiones[1];
    x.Intensidad = 1;
    Render_Explosions();
    EXPECT_EQ(draws(), 1u) << "size 1: the smoke column alone";
    EXPECT_EQ(alpha_of(device.draw_states[0]), 185u);
    x = Tipo_Explosion{};
    x.Intensidad = 4;
    x.Posicion = {0, 100, 0};
    for (auto& p : x.Particulas) p = {0, 101, 0};
    for (size_t n = 0; n < x.Velocidades.size(); ++n) x.Velocidades[n] = {1, n < 5 ? -40.0f : 10.0f, 1};
    device.forget_calls();
    Render_Explosions();
    // Flash, column, and the 15 debris puffs still above the centre.
    EXPECT_EQ(draws(), 17u);
    EXPECT_FLOAT_EQ(x.Particulas[0].x, 0) << "fallen debris stops moving sideways";
    EXPECT_FLOAT_EQ(x.Particulas[5].x, 0.05f);
}

class TrailPixels : public FrameDrawingTest {};

// A glider flying away along +z leaves a line of puffs behind it; the eye looks along the trail.
TEST_F(TrailPixels, ATrailShowsBehindAMovingGlider) {
    make_sprite_square();
    make_gliders(2);
    Gliders[2].ClaseMotor = 2;
    Gliders[2].Posicion = {0, 0, 120};
    ViewMode = -1;
    look({0, 0, 1});
    FuentesEstela[1].IndiceGlider = 2;
    FuentesEstela[1].Humo = -1;
    for (int j = 1; j <= 4; ++j) Estelas(1, j) = Tipo_Estela{0, 0, 120.0f - 15 * j, 0, 0, 0, 0.02f, 0, 0.5f};
    begin();
    Render_Trails(false);
    EXPECT_GT(brightness(kSize / 2, kSize / 2), 60) << "puffs straight ahead";
    EXPECT_LT(brightness(2, 2), 30) << "nothing in the corner";
    gl_->end_scene();
}

TEST_F(TrailPixels, AnExplosionIsDrawnAndGoneAfterItsLife) {
    make_sprite_square();
    look({0, 0, 1});
    DeltaT = 0.1f;
    Tipo_Explosion& x = Explosiones[1];
    x.Intensidad = 1;   // the smoke column alone, 125 k above the centre
    x.Posicion = {0, -20, 100};
    x.Escala = 0.1f;
    begin();
    Render_Explosions();
    EXPECT_GT(lit_pixels(), 0);
    gl_->end_scene();
    for (int pass = 0; pass < 6; ++pass) {
        begin();
        Render_Explosions();
        gl_->end_scene();
    }
    EXPECT_EQ(x.Intensidad, 0);
    begin();
    Render_Explosions();
    EXPECT_EQ(lit_pixels(), 0);
    gl_->end_scene();
}

}  // namespace
}  // namespace vant::test
