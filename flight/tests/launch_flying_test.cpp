#include "flight/tests/launch_fixture.h"

namespace vant::flight::testing {
namespace {

// Glider 2 (Vmin 20, Vc 36 m/s, main wheel 0.4 m below its reference point) of the launch
// fixture's airfield (elevation 200 m, winch at (1000, 200, 2200)); tow plane 6.
class LaunchFlyingTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        make_tow_plane(6);
        Glider& g = Gliders[2];
        g.Posicion = {1000, 300, 1000};
        g.CotaSuelo = 200;
        g.AlturaSuelo = 100;
        g.Velocidad = {0, 0, 30};
        g.VelocidadAire = 30;
        g.Profundidad = g.Alerones = 0;
    }
};

TEST_F(LaunchFlyingTest, SelfLaunchRollsClimbsAndStopsTheEngine) {
    Glider& g = Gliders[2];
    g.ClaseMotor = 1;
    g.EstadoMotor = 2;
    g.EmpujeDisponible = 2000;
    g.PuntoTarea = 0;
    g.Posicion.y = 200.4f;
    g.AlturaSuelo = 0.4f;
    g.VelocidadAire = 20;
    fly_self_launch(2);
    // Demand 2000 - (20 - 36) * 600 capped at 2000; lag (0 * 0.1 + 0.02 * 2000) / 0.12.
    EXPECT_NEAR(g.FuerzaMotor, 333.333f, 1e-3);
    EXPECT_EQ(g.PuntoTarea, -30);
    EXPECT_FLOAT_EQ(g.Posicion.y, 200.4f);   // held on its wheel
    EXPECT_FLOAT_EQ(g.Velocidad.y, -0.1f);
    EXPECT_FLOAT_EQ(g.VelocidadObjetivo, 36);

    // The roll ends above 1.25 Vmin = 25 m/s.
    struct Case { float airspeed; int16_t state; };
    const Case cases[] = {{25, -30}, {25.1f, -32}};
    for (const Case& c : cases) {
        g.PuntoTarea = -30;
        g.VelocidadAire = c.airspeed;
        g.EjeFrontal = {0, 0.05f, 0.99875f};
        fly_self_launch(2);
        EXPECT_EQ(g.PuntoTarea, c.state) << c.airspeed;
        EXPECT_FLOAT_EQ(g.Profundidad, c.state == -30 ? -0.05f : 0);
    }

    // Climb: elevator (0.04 - 0.1) * 10 held at -0.2; a climbing turn above 200 m.
    g.PuntoTarea = -32;
    g.EjeFrontal = {0, 0.1f, 0.995f};
    g.AlturaSuelo = 300;
    g.Posicion.y = 500;
    g.VelocidadAire = 30;
    g.Alerones = 0;
    fly_self_launch(2);
    EXPECT_FLOAT_EQ(g.Profundidad, -0.2f);
    EXPECT_FLOAT_EQ(g.VelocidadCompensada, 30.4f);
    EXPECT_NEAR(g.Alerones, -0.2f * 10 * 0.02f / 1.02f, 1e-7);

    g.Posicion.y = 700.1f;
    CameraGlider = 2;
    fly_self_launch(2);
    EXPECT_EQ(g.EstadoMotor, -1);
    EXPECT_FLOAT_EQ(g.FuerzaMotor, 10);
    EXPECT_EQ(g.PuntoTarea, 0);
    EXPECT_TRUE(recorded.played(kSoundStopEngine));
}

// Tow point 40 m ahead at the glider's height + 1: dh = -1. Elevator
// (0 + ((0.02 - 0) * 5 + 0.1) * 0.02) / 2.02 = 0.0019802; behind a tow plane still rolling,
// (0 - (0 - 0.1) * 0.02) / 2.02 = 0.00099010.
TEST_F(LaunchFlyingTest, AerotowElevatorHoldsTheTowPosition) {
    struct Case { int16_t tow_state; float elevator; };
    const Case cases[] = {{-23, 0.0019802f}, {-20, 0.00099010f}};
    Gliders[2].Remolcador = 6;
    for (const Case& c : cases) {
        Gliders[6].PuntoTarea = c.tow_state;
        Gliders[2].Profundidad = 0;
        Pilota_Remolque(2, 1000, 301, 1040);
        EXPECT_NEAR(Gliders[2].Profundidad, c.elevator, 1e-7) << c.tow_state;
        EXPECT_NEAR(Gliders[2].VelocidadCompensada, (1 - c.elevator) * 30, 1e-4);
    }
}

// Tow point 10 m right, 40 m ahead, 1 m up: u = (10, 1, 40) / 41.2432, c.y = -u.x * 30 =
// -7.27393; ailerons (3 * (0 + 7.27393 / 30) + 0.5 * 0) / 1.5 = 0.484929.
TEST_F(LaunchFlyingTest, AerotowAileronsFollowTheTowPlane) {
    Pilota_Remolque(2, 1010, 301, 1040);
    EXPECT_NEAR(Gliders[2].Alerones, 0.484929f, 1e-5);
}

TEST_F(LaunchFlyingTest, GliderReleasesThreeSecondsAfterTheRequest) {
    Glider& g = Gliders[2];
    Glider& t = Gliders[6];
    g.Remolcador = 6;
    t.Remolcado = 2;
    t.PuntoTarea = -6;
    t.VelocidadAire = 31;
    t.Posicion = {1000, 301, 1040};
    CameraGlider = 1;
    g.TiempoSuelta = 2.5f;
    fly_on_cable(2);
    EXPECT_FLOAT_EQ(g.TiempoSuelta, 2.5f);   // counts only while asked
    struct Case { float timer; bool released; };
    const Case cases[] = {{2.97f, false}, {2.99f, true}};
    for (const Case& c : cases) {
        g.Remolcador = 6;
        t.Remolcado = 2;
        t.PideSuelta = kTrue;
        g.TiempoSuelta = c.timer;
        fly_on_cable(2);
        EXPECT_EQ(g.Remolcador, c.released ? 0 : 6) << c.timer;
        EXPECT_EQ(t.Remolcado, c.released ? 0 : 2);
        EXPECT_EQ(t.PideSuelta, c.released ? 0 : kTrue);
        EXPECT_NEAR(g.TiempoSuelta, c.released ? 0 : c.timer + 0.02f, 1e-6);
    }
    EXPECT_EQ(t.PuntoTarea, -6);
    EXPECT_TRUE(recorded.played(kSoundFree));   // whatever the camera shows
}

// On the ground: elevator 0 up to 22 m/s, then 0.1.
TEST_F(LaunchFlyingTest, WinchRollThenClimbAtTheCableAngle) {
    Glider& g = Gliders[2];
    g.Remolcador = -1;
    struct Case { float airspeed, elevator, commanded; };
    const Case cases[] = {{22, 0, 24.2f}, {22.1f, 0.1f, 22.1f}};
    for (const Case& c : cases) {
        g.AlturaSuelo = 1;
        g.VelocidadAire = c.airspeed;
        fly_on_cable(2);
        EXPECT_FLOAT_EQ(g.Profundidad, c.elevator) << c.airspeed;
        EXPECT_NEAR(g.VelocidadCompensada, c.commanded, 1e-5);
        EXPECT_FLOAT_EQ(g.VelocidadObjetivo, 27);
    }
    // 100 m up, 1200 m short of the winch, nose level: cos = 1200 / 1204.16 = 0.996546,
    // e = (0.996546 - 0.64) / 2 = 0.178273, elevator 0.02 e / 1.02 = 0.00349555.
    g.AlturaSuelo = 100;
    g.Profundidad = 0;
    g.VelocidadAire = 27;
    fly_on_cable(2);
    EXPECT_NEAR(g.Profundidad, 0.00349555f, 1e-7);
    EXPECT_NEAR(g.VelocidadCompensada, (1 - 0.00349555f) * 27, 1e-4);
    // At the cable angle the elevator is left where it is.
    const V3 to_winch = normalize(V3{0, -100, 1200});
    const float c = 0.64f, s = std::sqrt(1 - c * c);
    // The nose 50.2 degrees from the line to the winch, in the vertical plane, above it.
    const V3 nose = normalize(to_winch * c + normalize(cross(V3{1, 0, 0}, to_winch)) * s);
    store(g.EjeFrontal, nose);
    g.Profundidad = 0;
    fly_on_cable(2);
    EXPECT_NEAR(g.Profundidad, 0, 1e-6);
}

}  // namespace
}  // namespace vant::flight::testing

namespace vant::flight::testing {
namespace {

// A whole winch launch with the flight model: the cable is in, so the winch takes glider 3 at
// the head of the queue at once; it rolls, climbs at the cable angle and lets go when the
// cable's elevation grows too steep, a few hundred metres short of the winch (1200 m ahead).
TEST_F(LaunchFlyingTest, WholeWinchLaunch) {
    derived_types();
    base().winch_flag = kTrue;
    queued_at(3, 1);
    Glider& g = Gliders[3];
    g.Velocidad = {};
    g.VelocidadAire = g.VelocidadCompensada = 0;
    g.EjeFrontal = {0, 0, 1};
    g.EjeVertical = {0, 1, 0};
    g.EjeLateral = {1, 0, 0};
    g.DistanciaCamara = 5000;
    float highest_on_cable = 0;
    int pass = 0;
    for (; pass < 6000; ++pass) {
        session_pass({3});
        if (pass > 0 && g.Remolcador == 0) break;
        ASSERT_EQ(g.Estrellado, 0);
        highest_on_cable = std::max(highest_on_cable, g.Posicion.y);
    }
    ASSERT_EQ(g.Remolcador, 0) << "still on the cable after " << pass << " passes";
    EXPECT_GT(highest_on_cable - 200, 300);
    EXPECT_LT(highest_on_cable - 200, 600);
    EXPECT_GT(g.Posicion.z, 1500);
    EXPECT_LT(g.Posicion.z, 2200);
    EXPECT_NEAR(g.VelocidadAire, 27, 3);
    session_pass({3});
    EXPECT_EQ(base().glider_on_winch, 0);
    EXPECT_EQ(queue(1), 0);
}

}  // namespace
}  // namespace vant::flight::testing
