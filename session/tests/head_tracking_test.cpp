/*
 * Each test sets the view globals by hand, feeds mouse counts, wheel notches, buttons or a head
 * offset, runs view_direction_step() and checks the resulting angles, timers or direction. Mouse
 * input reaches the step through the scripted input, while head offsets go through a shared memory
 * block that the session reads by pointer. One call covers 0.02 s, the DeltaT of the base fixture,
 * and the expected lags and timer values are built on that. The angles and timers carry over
 * between calls, so table-driven cases set the fixture up anew for each row.
 */
#include <cmath>

#include "session/tests/input_fixture.h"

namespace vant::session_testing {
namespace {

class HeadTracking : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        ASSERT_TRUE(block.create(block_name("head_tracking")));
        VistaMemoria = &block;
        // Zero damping leaves the factor 1 - 0 / 10 = 1, so head offsets count in full unless a
        // case changes it.
        ZonaMuerta = 0;
        // Keep the drift back to the front out of the way.
        MapaVisible = -1;
    }
    // Every field is rewritten on each call, so a button or notch from an earlier call does not
    // linger. The pump has to follow the filling and come before the view step.
    void mouse(int32_t dx, int32_t dy, int notches = 0, uint8_t left = 0, uint8_t right = 0) {
        ScriptedInput::Step& s = input.step(0);
        s.mouse_dx = dx;
        s.mouse_dy = dy;
        s.wheel_notches = notches;
        s.mouse_buttons = {{0, left}, {1, right}};
        input.pump();
    }
    // Head offsets are written by the menu program; 30 units of X are one unit of offset.
    void head(float x) { block.write_single(0, x); }
    SharedBlock block;
};

TEST_F(HeadTracking, AMouseJerkIsLimitedAndSuspendsTracking) {
    Candado = CandadoBase = true;
    mouse(200, 0);
    view_direction_step();
    EXPECT_FLOAT_EQ(TiempoRaton, 3 - 0.02f);
    EXPECT_FALSE(Candado);
    EXPECT_FALSE(CandadoBase);
    // The 200 counts turned the view by 50 / 500.
    EXPECT_FLOAT_EQ(GiroVista, 0.1f);
    // The timer still holds 2.98 here. The smaller jerk sets it to 1 instead of keeping the larger
    // rest, and the same step then takes off 0.02.
    mouse(0, -80);
    view_direction_step();
    EXPECT_FLOAT_EQ(TiempoRaton, 1 - 0.02f);
}

// DesvioCabeza = (CabezaX - ref) / 30 x (1 - damping / 10), then a dead band of 0.15.
TEST_F(HeadTracking, HeadOffsetsTurnTheViewPastTheDeadBand) {
    struct Case { const char* what; float head_x; float damping; bool invert; float want_yaw; };
    // Passing 0.15 in full: rate = 0.15 x 0.02 / 0.62, yaw = rate x 0.02 x 20.
    const float rate = 0.15f * 0.02f / 0.62f;
    // The extra 0.0001 keeps float rounding from dropping the offset just under 0.15. With damping
    // 10 the factor is 1 - 10 / 10 = 0, so even a head value of 100 gives nothing.
    const Case cases[] = {
        {"0.14 is inside the dead band", 0.14f * 30, 0, false, 0},
        {"0.15 passes in full", 0.15f * 30 + 0.0001f, 0, false, rate * 0.02f * 20},
        {"inverted", 0.15f * 30 + 0.0001f, 0, true, -rate * 0.02f * 20},
        {"damping 10 removes it all", 100, 10, false, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        UsarWebcam = true;
        TiempoRaton = -1;
        ZonaMuerta = c.damping;
        InvertirWebcam = c.invert;
        head(c.head_x);
        mouse(0, 0);
        view_direction_step();
        EXPECT_NEAR(GiroVista, c.want_yaw, 2e-6) << c.what;
        TearDown();
    }
}

TEST_F(HeadTracking, WithTrackingOnTheMouseTurnsTheCockpitOnlyAfterALargeMove) {
    UsarWebcam = true;
    TiempoRaton = -1;
    mouse(40, 0);
    view_direction_step();
    EXPECT_EQ(GiroVista, 0);
    // While the timer runs the mouse has the view: the same 40 counts, below the limit of 50, now
    // give 40 / 500 = 0.08.
    TiempoRaton = 2;
    mouse(40, 0);
    view_direction_step();
    EXPECT_FLOAT_EQ(GiroVista, 0.08f);
}

// At 10 degrees of angle of attack the canopy allows 0.6 - 0.1745 rad, less 0.5 x |yaw|.
TEST_F(HeadTracking, TheCanopyLimitsTheLookUpwardsOnBuiltInModels) {
    struct Case { int16_t model; float yaw; float want; };
    const float a = 10 * 3.14159265f / 180;
    // 10 degrees are 0.1745 rad, so the limits are 0.4255 straight ahead and 0.2255 at yaw 0.4.
    // The type with an x-file model keeps its 1.0.
    const Case cases[] = {{0, 0, 0.6f - a}, {0, 0.4f, 0.6f - a - 0.2f}, {1, 0, 1.0f}};
    for (const Case& c : cases) {
        SetUp();
        GliderTypes[1].ModeloX = c.model;
        Gliders[1].AnguloAtaqueFiltrado = 10;
        InclinacionVista = 1.0f;
        GiroVista = c.yaw;
        mouse(0, 0);
        view_direction_step();
        EXPECT_NEAR(InclinacionVista, c.want, 1e-6) << c.model << " " << c.yaw;
        TearDown();
    }
    SetUp();
    // At 500 counts per radian the move would reach -2.45 - 0.08 = -2.53, so the lower stop at
    // -2.5 has to hold it.
    InclinacionVista = -2.45f;
    mouse(0, -40);
    view_direction_step();
    EXPECT_FLOAT_EQ(InclinacionVista, -2.5f);
}

TEST_F(HeadTracking, OnTheGroundAtRestTheCockpitLooksAlongTheNose) {
    Gliders[1].EnTierra = -1;
    Gliders[1].VelocidadAire = 0.5f;
    // The velocity lies across the nose, so the z or x component tells which of the two the view
    // follows.
    Gliders[1].Velocidad = Vector3{0.5f, 0, 0};
    mouse(0, 0);
    view_direction_step();
    EXPECT_NEAR(DireccionVista.z, 1, 1e-4);
    Gliders[1].VelocidadAire = 1;
    Gliders[1].Velocidad = Vector3{1, 0, 0};
    view_direction_step();
    EXPECT_NEAR(DireccionVista.x, 1, 1e-4) << "rolling: along the velocity";
}

TEST_F(HeadTracking, APadlockedGliderIsFollowedWithALagByDistance) {
    struct Case { Vector3 target; float tau; };
    // Own glider at (1100, 800, 2000) heading +z; targets 45 degrees to the right, near and far.
    const Case cases[] = {{{1150, 800, 2050}, 6}, {{1300, 800, 2200}, 0.6f}};
    for (const Case& c : cases) {
        SetUp();
        Candado = true;
        PuntoCandado = c.target;
        float yaw = 0, pitch = 0;
        // The full angle to the target comes from the program's own routine, after SetUp has
        // placed the glider. One step covers 0.02 / 6.02 of it for the near target and 0.02 / 0.62
        // for the far one, so a close target is followed more slowly.
        Rota_Vector(yaw, pitch, c.target);
        mouse(0, 0);
        view_direction_step();
        EXPECT_NEAR(GiroVista, yaw * 0.02f / (c.tau + 0.02f), 1e-6) << c.tau;
        EXPECT_EQ(RetornoVista, 1000);
        TearDown();
    }
}

TEST_F(HeadTracking, OutsideTheViewNeverFlipsOverTheVertical) {
    ViewMode = -1;
    Gliders[1].EnTierra = -1;   // no sway
    // A nearly unit vector about 0.03 rad from straight up, so a small move is enough to cross the
    // vertical.
    DireccionVista = Vector3{0, 0.9995f, 0.0316f};
    mouse(0, -30);
    view_direction_step();
    EXPECT_NEAR(DireccionVista.y, 0.9995f, 1e-5) << "a move towards the other side of the vertical turns nothing";
    mouse(0, 30);
    view_direction_step();
    EXPECT_LT(DireccionVista.y, 0.9995f);
}

// The outside camera's sway reads the pass time: at NowMs 0, sin(0) = 0 turns nothing sideways,
// whatever the live clock says.
TEST_F(HeadTracking, TheOutsideSwayFollowsThePassTime) {
    ViewMode = -1;
    // Airborne, because the sway is absent on the ground and the check would then prove nothing.
    Gliders[1].EnTierra = 0;
    DistanciaVista = 1;
    DireccionVista = Vector3{0, 0, 1};
    NowMs = 0;
    clock.ms = 1234567;
    mouse(0, 0);
    view_direction_step();
    EXPECT_NEAR(DireccionVista.x, 0, 1e-7);
}

TEST_F(HeadTracking, TheWheelWorksTheThrottle) {
    RuedaGas = true;
    Gliders[1].Gases = 0.5f;
    mouse(0, 0, 1);
    view_direction_step();
    // 0.05 x 120 / 100 = 0.06 per notch.
    EXPECT_FLOAT_EQ(Gliders[1].Gases, 0.56f);
    // Unlike the mouse timer, this one is still whole after the step that sets it.
    EXPECT_EQ(TiempoPalanca, 2);
}

TEST_F(HeadTracking, TheRightButtonBringsTheViewBackToTheOwnCockpit) {
    ViewMode = -1;
    CameraGlider = 3;
    VistaTorre = true;
    // Placed after SetUp, whose own ground build would otherwise pass for the one expected from
    // the button.
    mark_ground();
    mouse(0, 0, 0, 0, 1);
    view_direction_step();
    EXPECT_EQ(ViewMode, 0);
    EXPECT_EQ(CameraGlider, 1);
    EXPECT_FALSE(VistaTorre);
    EXPECT_TRUE(ground_rebuilt());
    EXPECT_TRUE(SueloCambiado) << "rebuilt whole at once, not in stages";
}

}  // namespace
}  // namespace vant::session_testing
