#include "flight/tests/launch_fixture.h"

namespace vant::flight::testing {
namespace {

// The launch fixture's airfield: O = (1000, 200, 1000), launching north, winch at z = 2200, tow
// climb points A (1000, 350, 3375), B (-583, 450, 3375), C (-583, 700, -583). The standard
// glider: Vmin 20, Vx 30, Vc 36, L 42.
class SimplifiedMovementTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        base().launch_queue.items.assign(static_cast<size_t>(NumGliders), 0);
        // The thermal maps, empty: no thermal anywhere until a test sets one.
        PeriodoNubes = 6;
        ActividadNubes.redim(1, 6, 1, 6);
        FuerzaNubes.redim(1, 6, 1, 6);
        CeldaNubeX = CeldaNubeZ = 2000;
        AlcanceActivo = 16000;
    }
};

TEST_F(SimplifiedMovementTest, AWinchLaunchClimbsAlongTheProfile) {
    Glider& g = Gliders[2];
    g.Remolcador = -1;
    g.Posicion = {1000, 200, 1600};
    Mueve_Simplificado(2);
    // By hand: D = 600, H = 0.6 (1000 - 600) = 240; elevation atan(0.4), q = elevation + 40
    // degrees = 1.0786381; the nose (0, 1 / tan q, 1) normalised = (0, 0.4725291, 0.8813151);
    // V = 42 / 6 + 20 = 27; variometer 27 cos q; cable sqrt(600^2 + 240^2).
    EXPECT_FLOAT_EQ(g.AlturaSuelo, 240);
    EXPECT_FLOAT_EQ(g.CotaSuelo, 200);
    EXPECT_NEAR(g.Posicion.y, 440.25517f, 1e-3f);
    EXPECT_NEAR(g.Posicion.z, 1600.4759f, 1e-3f);
    EXPECT_NEAR(g.EjeFrontal.y, 0.4725291f, 1e-5f);
    EXPECT_NEAR(g.Variometro, 12.758285f, 1e-4f);
    EXPECT_NEAR(base().cable_out, 646.21978f, 1e-2f);
    EXPECT_EQ(g.Remolcador, -1);
    EXPECT_EQ(g.VelocidadEnviada, g.Velocidad);
}

TEST_F(SimplifiedMovementTest, TheWinchLetsGoAboveFiftyDegreesOfCable) {
    Glider& g = Gliders[2];
    g.Remolcador = -1;
    g.NumPuntos = 3;
    set_place(base().launch_queue, 1, 2);
    g.Posicion = {1000, 200, 2200 - 340};   // atan(396 / 340) = 49.4 degrees
    Mueve_Simplificado(2);
    EXPECT_EQ(g.Remolcador, -1);
    g.Posicion = {1000, 200, 2200 - 330};   // atan(402 / 330) = 50.6 degrees
    arm_search_mark(2);
    Mueve_Simplificado(2);
    EXPECT_EQ(g.Remolcador, 0);
    EXPECT_NEAR(base().cable_out, 510.09999f, 1e-2f) << "sqrt(330^2 + 402^2) - 10";
    EXPECT_EQ(g.PuntoTarea, 1);
    EXPECT_EQ(queue(1), 0);
    EXPECT_TRUE(searched(2));
}

TEST_F(SimplifiedMovementTest, ATowedGliderLetsGoAt501MetresWhateverThePlanesPhase) {
    make_tow_plane(3);
    Glider& p = Gliders[3];
    Glider& g = Gliders[2];
    p.Posicion = {0, 800, 1000};
    p.EjeFrontal = {0, 0, 1};
    p.Remolcado = 2;
    p.Remolcando = kTrue;
    p.PuntoTarea = -24;
    p.VelocidadObjetivo = 28;
    g.Remolcador = 3;
    g.AlturaSuelo = 500;
    set_place(base().launch_queue, 1, 2);
    Mueve_Simplificado(2);
    EXPECT_EQ(g.Remolcador, 3);
    EXPECT_EQ(queue(1), 0) << "off the queue once towed";
    EXPECT_EQ(g.Posicion, (Vector3{0, 800, 960})) << "40 m behind on the rope";
    g.AlturaSuelo = 501;
    arm_search_mark(2);
    Mueve_Simplificado(2);
    EXPECT_EQ(g.Remolcador, 0);
    EXPECT_EQ(p.Remolcado, 0);
    EXPECT_EQ(p.Remolcando, 0);
    EXPECT_EQ(p.PuntoTarea, -6);
    EXPECT_EQ(g.ObjetivoFijado, kTrue);
    EXPECT_FLOAT_EQ(g.VelocidadObjetivo, 36);
    EXPECT_TRUE(searched(2));
}

TEST_F(SimplifiedMovementTest, TowPlanesClimbTowardBFannedOutByTheirNumber) {
    make_tow_plane(3);
    Glider& p = Gliders[3];
    p.Remolcado = 2;
    p.NumRemolcador = 1;
    p.Posicion = {1000, 400, 1000};
    Mueve_Simplificado(3);
    // By hand: h = (B + 25 d - A) in x, z = (-1583, 25) normalised; s = 104 / 3.6.
    EXPECT_EQ(p.PuntoTarea, -24);
    EXPECT_NEAR(p.Posicion.x, 999.42229f, 1e-3f);
    EXPECT_NEAR(p.Posicion.z, 1000.00912f, 1e-4f);
    EXPECT_NEAR(p.Posicion.y, 400.036f, 1e-4f);
    EXPECT_NEAR(p.EjeFrontal.x, -0.9998753f, 1e-5f);
    // The glider rides 40 m behind along the plane's nose.
    EXPECT_NEAR(Gliders[2].Posicion.x, p.Posicion.x + 40 * 0.9998753f, 1e-2f);
    EXPECT_FLOAT_EQ(Gliders[2].Posicion.y, p.Posicion.y);
    // Below A: straight along d, drifting -n/6 m/s sideways.
    p.Posicion = {1000, 300, 1000};
    p.NumRemolcador = 2;
    Mueve_Simplificado(3);
    EXPECT_EQ(p.PuntoTarea, -23);
    EXPECT_NEAR(p.Posicion.x, 1000 - 2.0f / 6 * 0.02f, 1e-4f);
}

TEST_F(SimplifiedMovementTest, NoThermalAtReleaseHeightRaisesEveryLaterRelease) {
    make_tow_plane(3);
    Glider& p = Gliders[3];
    p.Remolcado = 2;
    p.Remolcando = kTrue;
    Gliders[2].Remolcador = 3;
    p.Posicion = {-583, 700, -583};   // C's altitude, extra 0: released unless ...
    Mueve_Simplificado(3);
    EXPECT_FLOAT_EQ(AlturaExtraSuelta, 100) << "... no thermal: 100 m more for every tow";
    EXPECT_EQ(p.Remolcado, 2);
    p.Posicion.y = 780;   // below C + 100 - 10: the last leg again
    Mueve_Simplificado(3);
    EXPECT_EQ(p.PuntoTarea, -25);

    // A thermal on the maps under the towed glider, which is far from the viewer: lattice node
    // (2000, 2000) of map cell (2, 2), within its glide from (1000, 1000, 1000).
    ActividadNubes(2, 2) = 1;
    FuerzaNubes(2, 2) = 0.5f;
    Gliders[2].Posicion = {1000, 1000, 1000};
    Gliders[2].AlturaSuelo = 1000;
    Gliders[2].DistanciaCamara = 9000;
    p.Posicion.y = 800;
    Mueve_Simplificado(3);
    EXPECT_EQ(p.PuntoTarea, -6);
    EXPECT_EQ(p.Remolcado, 0);
    EXPECT_EQ(Gliders[2].Remolcador, 0);
    EXPECT_FLOAT_EQ(AlturaExtraSuelta, 100);
}

TEST_F(SimplifiedMovementTest, ATowPlaneUpWithoutGliderFliesHomeAt120) {
    make_tow_plane(3);
    Glider& p = Gliders[3];
    p.Posicion = {1000, 400, 2000};
    p.AlturaSuelo = 200;
    Mueve_Simplificado(3);
    // By hand: h = (0, -200, -1000) normalised, 120 / 3.6 m/s for 0.02 s.
    EXPECT_NEAR(p.Posicion.y, 399.86926f, 1e-3f);
    EXPECT_NEAR(p.Posicion.z, 1999.34628f, 1e-3f);
}

TEST_F(SimplifiedMovementTest, TheCalledTowPlaneHooksUpAndTheQueueMovesUp) {
    make_tow_plane(3);
    Glider& p = Gliders[3];
    base().called_tow_plane = 3;
    queued_at(2, 1);
    queued_at(4, 2);
    Mueve_Simplificado(3);
    EXPECT_EQ(p.Remolcado, 2);
    EXPECT_EQ(p.Remolcando, kTrue);
    EXPECT_EQ(Gliders[2].Remolcador, 3);
    EXPECT_EQ(base().called_tow_plane, 0);
    EXPECT_EQ(p.Posicion, base().tow_lineup);
    EXPECT_EQ(queue(1), 4);
    EXPECT_EQ(queue(2), 0);
    EXPECT_EQ(Gliders[4].Posicion, base().queue_head);
    // The tow plane's cruise speed along the launch direction.
    EXPECT_FLOAT_EQ(p.Velocidad.z, 50);

    // Called with nobody at the head, the queue still moves up.
    base().called_tow_plane = 3;
    p.Remolcado = 0;
    set_place(base().launch_queue, 1, 0);
    queued_at(5, 2);
    Mueve_Simplificado(3);
    EXPECT_EQ(queue(1), 5);
    EXPECT_EQ(p.Remolcado, 0);
}

TEST_F(SimplifiedMovementTest, OnTheGroundATowPlaneAnswersTheCallOrWaitsInLine) {
    make_tow_plane(3);
    make_tow_plane(4);
    Gliders[3].AlturaSuelo = Gliders[4].AlturaSuelo = 0;
    Mueve_Simplificado(3);
    EXPECT_EQ(base().called_tow_plane, 3);
    EXPECT_EQ(Gliders[3].Posicion, base().tow_lineup);
    Mueve_Simplificado(4);
    EXPECT_EQ(line(1), 4);
    EXPECT_EQ(Gliders[4].Posicion, base().tow_line_head);
}

TEST_F(SimplifiedMovementTest, ACirclingGliderClimbsRoundItsThermal) {
    Glider& g = Gliders[2];
    g.EnTermica = kTrue;
    g.ObjetivoTermica = kTrue;
    g.Objetivo = {500, 1200, 700};
    g.Posicion.x = 632, g.Posicion.z = 777;   // on its circle
    Mueve_Simplificado(2);
    // By hand: w = 1.8 (1 + 1000 / 1500 / 2) (1 - 17 x 0.2 / 25) = 2.0736; the phase at clock 0
    // for glider 2 of 6 is 2 pi / 3: 150 m from (502, 702).
    EXPECT_NEAR(g.Variometro, 2.0736f, 1e-5f);
    EXPECT_NEAR(g.Posicion.y, 1000.041472f, 1e-4f);
    EXPECT_NEAR(g.Posicion.x, 502 + 129.90381f, 1e-3f);
    EXPECT_NEAR(g.Posicion.z, 702 + 75.0f, 1e-3f);
    EXPECT_NEAR(g.EjeFrontal.x, -0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(g.VelocidadObjetivo, 30);
}

// A glider whose pilot picked a thermal 3 km off while it circled, in accelerated time (1.2 s
// steps): it glides there at its cruise speed, sinking as in cruise, and no step is longer than
// its never-exceed speed allows; once there it climbs on the circle.
TEST_F(SimplifiedMovementTest, ACirclingGliderGlidesToAFarThermalBeforeItClimbs) {
    Glider& g = Gliders[2];
    g.EnTermica = kTrue;
    g.ObjetivoTermica = kTrue;
    g.Objetivo = {200, 1200, 4000};
    DeltaT = 1.2f;
    Vector3 before = g.Posicion;
    Mueve_Simplificado(2);
    // By hand: 36 m/s for 1.2 s towards the circle point, 3 km north; the sink 30 / 42 m/s.
    EXPECT_NEAR(std::hypot(g.Posicion.x - before.x, g.Posicion.z - before.z), 36 * 1.2f, 1e-2f);
    EXPECT_GT(g.Posicion.z, before.z + 40);
    EXPECT_NEAR(g.Variometro, -30.0f / 42, 1e-5f);
    EXPECT_NEAR(g.Posicion.y, before.y - 1.2f * 30 / 42, 1e-3f);
    int steps = 1;
    for (; steps < 200 && g.Variometro < 0; ++steps) {
        before = g.Posicion;
        Mueve_Simplificado(2);
        EXPECT_LE(std::hypot(g.Posicion.x - before.x, g.Posicion.z - before.z), 75 * 1.2f + 1e-2f) << "step " << steps;
    }
    EXPECT_GT(g.Variometro, 0) << "climbing on the circle";
    EXPECT_NEAR(steps, 3000 / 43.2, 3);
}

// In accelerated time (0.4 s steps, the flight's clock moving on with them) no glider hangs in
// the air: one circling in its thermal, one on a final glide that has reached home (a target
// 5 m off, state -1) and one at a thermal target that gives nothing (no thermal anywhere) each
// cover their speed's worth of ground every step, and the two without lift go round within a
// circle's radius of the point instead of hopping to and fro across it.
TEST_F(SimplifiedMovementTest, InAcceleratedTimeNoGliderHangsInTheAir) {
    struct Case {
        const char* what;
        int16_t state, in_thermal, thermal;
        Vector3 target;
    };
    const Case cases[] = {{"circling in a thermal", 0, kTrue, kTrue, {500, 1200, 700}},
                          {"final glide home reached", -1, 0, 0, {1005, 1200, 1000}},
                          {"thermal target without lift", 0, kTrue, 0, {1000, 1200, 1005}}};
    for (const Case& c : cases) {
        SetUp();
        Glider& g = Gliders[2];
        g.PuntoTarea = c.state;
        g.EnTermica = c.in_thermal;
        g.ObjetivoTermica = c.thermal;
        g.Objetivo = c.target;
        g.Posicion = {1000, 1000, 1000};
        g.AlturaSuelo = 800;
        DeltaT = 0.4f;
        float span = 0;
        const Vector3 start = g.Posicion;
        for (int step = 0; step < 150; ++step) {
            const Vector3 before = g.Posicion;
            FechaVuelo += DeltaT / 86400.0;
            Mueve_Simplificado(2);
            const float moved = std::hypot(g.Posicion.x - before.x, g.Posicion.z - before.z);
            // At least the slowest speed of the type (Vmin 20 m/s), at most its never-exceed speed
            // (75 m/s: a thermal that moves puts its circle that much further at most).
            EXPECT_GE(moved, 20 * DeltaT - 1e-3f) << c.what << ", step " << step;
            EXPECT_LE(moved, 75 * DeltaT + 1e-3f) << c.what << ", step " << step;
            span = std::max(span, std::hypot(g.Posicion.x - start.x, g.Posicion.z - start.z));
            if (c.thermal == 0) {
                const float from_target = std::hypot(g.Posicion.x - g.Objetivo.x, g.Posicion.z - g.Objetivo.z);
                EXPECT_LT(from_target, 150 + 36 * DeltaT) << c.what << ", step " << step;
            }
        }
        EXPECT_GT(span, 150) << c.what << ": it went round";
    }
}

TEST_F(SimplifiedMovementTest, AtTheTopOfTheThermalTheGliderLeavesIt) {
    Glider& g = Gliders[2];
    g.EnTermica = kTrue;
    g.ObjetivoTermica = kTrue;
    g.AlturaSuelo = TechoTermica - 100;
    arm_search_mark(2);
    Mueve_Simplificado(2);
    EXPECT_EQ(g.EnTermica, 0);
    EXPECT_EQ(g.ObjetivoFijado, kTrue);
    EXPECT_TRUE(searched(2));
}

TEST_F(SimplifiedMovementTest, CruiseSinksByTheTypesGlide) {
    Glider& g = Gliders[2];
    g.PuntoTarea = -1;
    g.Objetivo = {200, 1000, 5000};
    Mueve_Simplificado(2);
    const float v = g.VelocidadObjetivo;
    // By hand: sink = 30 / 42 up to Vx, growing by 1 + 3 (V - 30) / (36 + 15 - 30) above it.
    const float sink = v <= 30 ? 30.0f / 42 : (1 + 3 * (v - 30) / 21) * 30 / 42;
    EXPECT_NEAR(g.Variometro, -sink, 1e-5f);
    EXPECT_NEAR(g.DistanciaObjetivo, 4000, 1e-2f);
    EXPECT_NEAR(g.EjeFrontal.z, std::cos(std::atan(sink / v)), 1e-4f);
}

TEST_F(SimplifiedMovementTest, TheOwnGliderFliesStraightOnInAcceleratedTime) {
    Glider& g = Gliders[1];
    g.Objetivo = {300, 1000, 2000};
    const float dx = g.Objetivo.x - g.Posicion.x, dz = g.Objetivo.z - g.Posicion.z;
    Mueve_Simplificado(1);
    EXPECT_GT(g.Posicion.z, 1000);
    EXPECT_NEAR(g.Objetivo.x - g.Posicion.x, dx, 1e-3f);
    EXPECT_NEAR(g.Objetivo.z - g.Posicion.z, dz, 1e-3f);
}

TEST_F(SimplifiedMovementTest, ASelfLaunchStopsItsEngine500MetresAboveItsAirfield) {
    Glider& g = Gliders[2];
    g.PuntoTarea = -30;
    g.EstadoMotor = 2;
    g.Posicion.y = 699.95f;   // 500 m above the airfield at 200 m
    CameraGlider = 2;
    Mueve_Simplificado(2);
    EXPECT_EQ(g.EstadoMotor, 2);
    Mueve_Simplificado(2);
    EXPECT_EQ(g.EstadoMotor, -1);
    EXPECT_EQ(g.PuntoTarea, 0);
    EXPECT_EQ(g.FuerzaMotor, 10);
    EXPECT_TRUE(recorded.played(kSoundStopEngine));
}

TEST_F(SimplifiedMovementTest, AtRestNearTheViewerAGliderSettlesOntoAWingTip) {
    Glider& g = Gliders[2];
    g.EnTierra = kTrue;
    g.DistanciaCamara = 150;
    g.EjeLateral = {1, 0.01f, 0};
    Mueve_Simplificado(2);
    EXPECT_EQ(g.Velocidad, Vector3{});
    EXPECT_EQ(g.VelocidadObjetivo, 0);
    EXPECT_GT(g.EjeLateral.y, 0.0105f);
    EXPECT_NEAR(g.EjeFrontal.y, 0.006f, 1e-4f);
}

}  // namespace
}  // namespace vant::flight::testing
