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
    }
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
    ASSERT_EQ(draws(), 2u);
    EXPECT_EQ(alpha_of(device.draw_states[0]), 42u);   // 0.25 x 170 = 42.5, halves to even
    EXPECT_EQ(alpha_of(device.draw_states[1]), 0u);
    EXPECT_EQ(device.draw_states[0].get(RenderState::ZEnable), 0u);
    device.forget_calls();
    Gliders[2].EnTierra = -1;
    Render_Trails(false);
    EXPECT_EQ(alpha_of(device.draw_states[0]), 64u);   // 0.25 x 255 = 63.75
}

// The camera glider's own trail is left out of its cockpit view only.
TEST_F(TrailsTest, TheCameraGlidersTrailIsHiddenInItsCockpitViewOnly) {
    first_trail(1, {5}, -1);
    ViewMode = 0;
    Render_Trails(false);
    EXPECT_EQ(draws(), 0u);
    ViewMode = -1;
    Render_Trails(false);
    EXPECT_EQ(draws(), 1u);
}

// A glider (not powered) with a clean trail draws each puff as a pair 3 m to each side of the
// wing axis, plus the ribbons; a trail whose glider is past the table draws nothing.
TEST_F(TrailsTest, WingTipPairsAndOwnersPastTheTable) {
    first_trail(2, {0.5f});
    Render_Trails(false);
    ASSERT_EQ(draws(), 2u);
    EXPECT_FLOAT_EQ(device.draw_states[0].world.m[3][0], -3);
    EXPECT_FLOAT_EQ(device.draw_states[1].world.m[3][0], 3);
    device.forget_calls();
    FuentesEstela[1].IndiceGlider = 9;
    Render_Trails(false);
    EXPECT_EQ(draws(), 0u);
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
    ASSERT_EQ(draws(), 5u);
    EXPECT_EQ(alpha_of(device.draw_states[2]), 255u);
    EXPECT_EQ(alpha_of(device.draw_states[4]), 66u);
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
