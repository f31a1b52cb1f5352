#include <cmath>

#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

class CablesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Bases.redim(0);
        NumBases = 1;
        Gliders.redim(2);
        NumGliders = 2;
        GliderTypes.redim(1);
        RuedaPrincipal.redim(1);
        PosicionPiloto.redim(1);
        PosicionPiloto[1] = {-1, 0, 0, 0};   // wheel offset = pilot x + 1 = 0
        for (int i = 1; i <= 2; ++i) {
            Gliders[i].Tipo = 1;
            Gliders[i].EjeFrontal = {0, 0, 1};
            Gliders[i].EjeVertical = {0, 1, 0};
        }
        ViewMode = 1;
        ASSERT_TRUE(InitializeTorno());
        ASSERT_TRUE(InitializeCableSegment());
        TexCable = 41, TexParaca = 42;
        device.forget_calls();
    }
    // Segment starts relative to OrigenRender (0), in draw order.
    std::vector<Vector3> segment_starts() const {
        std::vector<Vector3> p;
        for (const DeviceState& s : device.draw_states) {
            const Matrix& w = s.matrix(TransformState::World);
            if (s.stream_vb != VBTorno) p.push_back({w.m[3][0], w.m[3][1], w.m[3][2]});
        }
        return p;
    }
};

// Ends 49 m apart at one height: middle m = -sqrt(2500 - 2401) / 10 = -0.995 below the chord,
// a = 4 x 0.995 / D^2, b = -a D; at 0.4 D: 0.995 x 4 x (0.16 - 0.4) = -0.9552.
TEST_F(CablesTest, ShortWinchCableSagsAndALongOneIsStraight) {
    BaseDef& b = Bases[0];
    b.cable_out = 100;
    b.winch_position = {0, 10, 0};
    b.glider_on_winch = 1;
    Gliders[1].Posicion = {0, 9.9f, 49};   // the hook: 0.1 m above the point
    Render_Cable_Torno(0);
    auto p = segment_starts();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_NEAR(p[2].y, 10 - 0.9552f, 1e-3);
    EXPECT_NEAR(p[2].z, 0.4f * 49, 1e-3);
    Gliders[1].Posicion = {0, 9.9f, 50};
    device.forget_calls();
    Render_Cable_Torno(0);
    p = segment_starts();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_NEAR(p[2].y, 10, 1e-4);
}

TEST_F(CablesTest, FreeCableEndIsHeldAtTheLengthOutAndDriftsWithTheWind) {
    BaseDef& b = Bases[0];
    b.cable_out = 300;
    b.winch_position = {0, 0, 0};
    b.cable_end = {0, 0, 400};
    VientoX = 3, VientoZ = 4;
    DeltaT = 0.02f;
    Render_Cable_Torno(0);
    EXPECT_NEAR(b.cable_end.x, 0.06, 1e-5);
    EXPECT_NEAR(b.cable_end.z, 300.08, 1e-3);
    // Five strips and the parachute, after which the strip and its texture are bound again.
    EXPECT_EQ(draws(), 6u);
    EXPECT_EQ(device.draw_states.back().stream_vb, VBTorno);
    EXPECT_EQ(device.draw_states.back().textures[0], TexParaca);
    // A rope drawn after the parachute in the same frame still has its strip and texture.
    Glider& tow = Gliders[2];
    tow.Posicion = {0, 500, 100};
    tow.VelocidadAire = 30;
    tow.Velocidad = {0, 0, 30};
    device.forget_calls();
    Render_Cable(2);
    ASSERT_EQ(draws(), 5u);
    EXPECT_EQ(device.draw_states.back().stream_vb, VB_Cable);
    EXPECT_EQ(device.draw_states.back().textures[0], TexCable);

    b.cable_end = b.winch_position;
    device.forget_calls();
    Render_Cable_Torno(0);
    EXPECT_EQ(b.cable_out, 0);
    Render_Cable_Torno(0);
    EXPECT_EQ(draws(), 0u);
}

// The hook sits at the main wheel's height below the glider; seen from the cockpit it moves with
// the built-in panel: 0.5 m back from the reference point for PanelX 1.5.
TEST_F(CablesTest, WinchHookIsAtTheMainWheelAndFollowsThePanelInTheCockpit) {
    BaseDef& b = Bases[0];
    b.cable_out = 300;
    b.winch_position = {0, 0, 0};
    b.glider_on_winch = 1;
    RuedaPrincipal[1] = {0, -0.6f, 0, 0.3f};
    Gliders[1].Posicion = {0, 0.5f, 100};
    Render_Cable_Torno(0);
    ASSERT_EQ(draws(), 5u);
    // Straight cable: the last strip starts 4/5 of the way to the hook at (0, 0, 100).
    Matrix last = device.draw_states.back().matrix(TransformState::World);
    EXPECT_NEAR(last.m[3][1], 0, 1e-3);   // the hook: 0.5 - 0.6 + 0.1
    EXPECT_NEAR(last.m[3][2], 80, 1e-3);
    ViewMode = 0;
    PanelX = 1.5f;
    device.forget_calls();
    Render_Cable_Torno(0);
    last = device.draw_states.back().matrix(TransformState::World);
    EXPECT_NEAR(last.m[3][2], 0.8f * 99.5f, 1e-3);
}

// Drawing decides nothing of the tow: a rope stretched 31 m in height is drawn to the hook and
// left whole (the flight breaks it); once let go it hangs free 32.5 m behind and 22.5 m below.
TEST_F(CablesTest, RopeStretched31MInHeightIsDrawnWholeAndHangsFreeOnceLetGo) {
    Glider& tow = Gliders[2];
    Glider& towed = Gliders[1];
    tow.Posicion = {0, 531, 0};
    tow.VelocidadAire = 30;
    tow.Velocidad = {0, 0, 30};
    tow.Remolcado = 1;
    tow.Remolcando = -1;
    towed.Posicion = {0, 499.9f, -60};   // hook 0.1 m higher: 31 m below the rope's end
    towed.Remolcador = 2;
    towed.DistanciaCamara = 50;          // n = round(110 / 13 + 3) = round(11.46) = 11
    Render_Cable(2);
    EXPECT_EQ(tow.Remolcado, 1);
    EXPECT_EQ(tow.PuntoTarea, 0);
    EXPECT_EQ(tow.Remolcando, -1);
    EXPECT_EQ(towed.Remolcador, 2);
    EXPECT_EQ(draws(), 11u);
    Matrix last = device.draw_states.back().matrix(TransformState::World);
    EXPECT_NEAR(last.m[3][2], -60 * 10.0f / 11, 1e-3);
    // Free: 32.5 m behind and 22.5 m below, in five strips.
    tow.Remolcado = 0;
    device.forget_calls();
    Render_Cable(2);
    EXPECT_EQ(draws(), 5u);
    last = device.draw_states.back().matrix(TransformState::World);
    EXPECT_NEAR(last.m[3][2], -32.5f * 4 / 5, 1e-3);
    EXPECT_NEAR(last.m[3][1], 531 - 22.5f * 4 / 5, 1e-3);
}

TEST_F(CablesTest, RopeToAGliderFarFromTheViewerHasNoStrips) {
    Glider& tow = Gliders[2];
    tow.Posicion = {0, 500, 0};
    tow.VelocidadAire = 30;
    tow.Remolcado = 1;
    Gliders[1].Posicion = {0, 495, -60};
    Gliders[1].DistanciaCamara = 200;   // round(-40 / 13 + 3) = round(-0.08) = 0
    Render_Cable(2);
    EXPECT_EQ(draws(), 0u);
    EXPECT_EQ(tow.Remolcado, 1);
}

}  // namespace
}  // namespace vant::test
