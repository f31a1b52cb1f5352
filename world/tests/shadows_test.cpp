#include <cmath>

#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

class ShadowsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GliderTypes.redim(1);
        GliderTypes[1].SemiEnvergadura = 7.5f;   // span 15 m
        RuedaPrincipal.redim(1);
        RuedaPrincipal[1] = {0.4f, -0.5f, 0, 0};   // no wheel size: the wheel offset is the pilot's x + 1
        PosicionPiloto.redim(1);
        PosicionPiloto[1] = {1.5f, 0, 0, 0};
        Gliders.redim(2);
        NumGliders = 2;
        for (int i = 1; i <= 2; ++i) {
            Glider& g = Gliders[i];
            g.Tipo = 1;
            g.Posicion = {1000, 120, 2000};
            g.CotaSuelo = 100;
            g.AlturaSuelo = 20;
            g.NormalSuelo = {0, -1, 0};
            g.EjeFrontal = {0, 0, 1};
            g.EjeVertical = {0, 1, 0};
            g.EscalaSombra = 1;
        }
        OrigenRender = {990, 100, 1990};
        SolVector = {0, -1, 0};
        ViewMode = 1;
    }
    Matrix drawn_world() {
        EXPECT_EQ(device.draw_states.size(), 1u);
        return device.draw_states.empty() ? Matrix{} : device.draw_states.back().matrix(TransformState::World);
    }
};

// Sun overhead, span 15: W = 2 x 15 x 1.16 = 34.8; the square lies under the glider, moved 0.1 m
// along -F, its local x along -F and local z along -S = -(N x F) = (1, 0, 0).
TEST_F(ShadowsTest, ShadowOfALevelGliderUnderAnOverheadSun) {
    Render_Shadow(2);
    const Matrix w = drawn_world();
    EXPECT_NEAR(w.m[0][2], -34.8, 1e-3);
    EXPECT_NEAR(w.m[2][0], 34.8, 1e-3);
    EXPECT_NEAR(w.m[1][1], -1, 1e-6);
    EXPECT_NEAR(w.m[3][0], 10, 1e-3);
    EXPECT_NEAR(w.m[3][1], 0, 1e-3);
    EXPECT_NEAR(w.m[3][2], 10 - 0.1, 1e-3);
}

TEST_F(ShadowsTest, OwnGliderInTheCockpitMovesByThePilotPointAndSteepGroundHasNone) {
    ViewMode = 0;
    Render_Shadow(1);
    EXPECT_NEAR(drawn_world().m[3][2], 10 - 1.5, 1e-3);
    device.forget_calls();
    // A slope of about 50 degrees (0.65 upward once normalised): a flat shadow laid on ground that
    // steep would stretch far beyond the glider, so none is drawn below 0.8.
    Gliders[2].NormalSuelo = {0.7f, -0.6f, 0};
    Render_Shadow(2);
    EXPECT_EQ(draws(), 0u);
}

// A low sun from the south (light travelling toward +z at 45 degrees) throws the shadow north
// by the height of the point above the ground: K = -(c R1.y + h - c / 2) / L.y.
TEST_F(ShadowsTest, LowSunThrowsTheShadowAwayFromIt) {
    SolVector = {0, -0.7071f, 0.7071f};
    Gliders[2].EscalaSombra = 1.4142f;
    Render_Shadow(2);
    const Matrix w = drawn_world();
    const float c = -0.5f, k = -(c + 20 - c / 2) / -0.7071f;   // 19.75 / 0.7071
    EXPECT_NEAR(w.m[3][2], 10 + 0.7071f * k - 0.1f, 1e-2);
    EXPECT_NEAR(w.m[2][0], 34.8 * 1.4142, 1e-2);
}

TEST_F(ShadowsTest, CrashMarkStaysSquaredToTheMapAtAnyHeading) {
    for (const Vector3 heading : {Vector3{0, 0, 1}, Vector3{0.6f, 0, 0.8f}}) {
        Gliders[2].EjeFrontal = heading;
        device.forget_calls();
        Render_Crash(2);
        const Matrix w = drawn_world();
        EXPECT_NEAR(w.m[0][0], -40, 1e-4);
        EXPECT_NEAR(w.m[0][2], 0, 1e-4);
        EXPECT_NEAR(w.m[2][2], -40, 1e-4);
        // Under the main wheel: 2.5 m (pilot x + 1) back along the heading.
        EXPECT_NEAR(w.m[3][0], 10 - 2.5f * heading.x, 1e-4);
        EXPECT_NEAR(w.m[3][2], 10 - 2.5f * heading.z, 1e-4);
    }
}

}  // namespace
}  // namespace vant::test
