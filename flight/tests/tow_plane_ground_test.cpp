#include "flight/tests/launch_fixture.h"

namespace vant::flight::testing {
namespace {

// Tow plane 6 at the airfield of the launch fixture: lineup point (1000, 1010), tow-line head
// (970, 950), launch direction north; glider 3 waits at the head of the queue.
class TowPlaneGroundTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        make_tow_plane(6);
        Glider& t = Gliders[6];
        t.EstadoMotor = 2;
        t.PuntoTarea = -10;
        t.EnTierra = kTrue;
        t.VelocidadRuedas = 0;
        t.Velocidad = {};
        t.VelocidadAire = 0;
        queued_at(3, 1);
        FechaVuelo = 46000.5;
    }
    void place_tow_plane(float x, float z, V3 heading) {
        Glider& t = Gliders[6];
        t.Posicion = {x, 200, z};
        store(t.EjeFrontal, heading);
        t.EjeVertical = {0, 1, 0};
        store(t.EjeLateral, cross(V3{0, 1, 0}, heading));
    }
};

TEST_F(TowPlaneGroundTest, EngineStartTakesAWholePass) {
    Gliders[6].EstadoMotor = 0;
    base().called_tow_plane = 6;
    place_tow_plane(1000, 900, {0, 0, 1});
    CameraGlider = 6;
    Rueda_Remolcador(6);
    EXPECT_EQ(Gliders[6].EstadoMotor, 1);
    EXPECT_FLOAT_EQ(Gliders[6].Posicion.z, 900);
    EXPECT_TRUE(recorded.played(kSoundStartEngine));
}

TEST_F(TowPlaneGroundTest, CalledPlaneWaitsWhileAMotorGliderLeadsTheQueue) {
    Gliders[3].ClaseMotor = 1;
    base().called_tow_plane = 6;
    place_tow_plane(1000, 900, {0.6f, 0, 0.8f});
    Gliders[6].VelocidadRuedas = 3;
    const Glider before = Gliders[6];
    Rueda_Remolcador(6);
    EXPECT_EQ(Gliders[6], before);
}

// Taxi speed after one pass from rest, dt 0.02: (10 v + target dt) / (10 + dt) with v = 0.
TEST_F(TowPlaneGroundTest, TaxiSpeedsTendToTheirTargets) {
    struct Case { bool called; float z; float speed; };
    const Case cases[] = {
        {true, 900, 5 * 0.02f / 10.02f},      // 110 m from the lineup point
        {true, 1003.5f, 2 * 0.02f / 10.02f},  // 6.5 m from it
        {false, 900, 10 * 0.02f / 10.02f},    // 50 m behind its place at (970, 950)
    };
    for (const Case& c : cases) {
        base().called_tow_plane = c.called ? 6 : 0;
        base().tow_line.items.assign(2, 0);
        place_tow_plane(c.called ? 1000 : 970, c.z, {0, 0, 1});
        Gliders[6].VelocidadRuedas = 0;
        Rueda_Remolcador(6);
        EXPECT_NEAR(Gliders[6].VelocidadRuedas, c.speed, 1e-7) << c.z;
        EXPECT_NEAR(Gliders[6].Posicion.z, c.z + c.speed * 0.02f, 1e-4) << c.z;
        EXPECT_EQ(Gliders[6].PuntoTarea, -10);
    }
}

TEST_F(TowPlaneGroundTest, HookUpAtTheLineupPointOnceAligned) {
    struct Case { float z; V3 heading; bool hooks; };
    const Case cases[] = {
        {1010, {0, 0, 1}, true},
        {1004.1f, {0, 0, 1}, true},   // 5.9 m short
        {1003.9f, {0, 0, 1}, false},  // 6.1 m short: still taxiing
        {1010, {1, 0, 0}, false},     // at the point but facing east
        {1010, {0.25f, 0, 0.97f}, false},   // 14.4 degrees off, 14.2 after this pass's turn
    };
    for (const Case& c : cases) {
        base().called_tow_plane = 6;
        Gliders[6].Remolcado = 0;
        Gliders[6].PuntoTarea = -10;
        Gliders[3].Remolcador = 0;
        place_tow_plane(1000, c.z, normalize(c.heading));
        Rueda_Remolcador(6);
        EXPECT_EQ(Gliders[6].Remolcado, c.hooks ? 3 : 0) << c.z << " " << c.heading.x;
        EXPECT_EQ(Gliders[3].Remolcador, c.hooks ? 6 : 0);
        EXPECT_EQ(Gliders[6].PuntoTarea, c.hooks ? -20 : -10);
        if (c.hooks) {
            EXPECT_EQ(Gliders[6].Remolcando, kTrue);
            EXPECT_DOUBLE_EQ(Gliders[3].HoraLanzamiento, FechaVuelo);
            EXPECT_DOUBLE_EQ(Gliders[3].HoraLlegada, FechaVuelo);
            EXPECT_EQ(queue(1), 3);   // the head keeps it until it is 5 m up
        }
    }
}

// Only a glider waiting ready at the launch point goes on the rope; the tow plane otherwise waits
// at the lineup point with its rope free.
TEST_F(TowPlaneGroundTest, HooksOnlyAGliderWaitingReadyAtTheLaunchPoint) {
    struct Case { const char* head; void (*set)(Glider&); bool hooks; };
    const Case cases[] = {
        {"waiting", [](Glider&) {}, true},
        {"landed, following the own glider", [](Glider& g) { g.PuntoTarea = -11; }, false},
        {"landed at the end of a circuit", [](Glider& g) { g.PuntoTarea = -9; }, false},
        {"retired to the hangars", [](Glider& g) { g.Terminado = kTrue; }, false},
        {"crashed", [](Glider& g) { g.Estrellado = kTrue; }, false},
        {"airborne", [](Glider& g) { g.EnTierra = 0; }, false},
        {"on the winch cable", [](Glider& g) { g.Remolcador = -1; }, false},
        {"still taxiing up, 5.5 m short", [](Glider& g) { g.Posicion.z -= 5.5f; }, false},
        {"4.5 m short", [](Glider& g) { g.Posicion.z -= 4.5f; }, true},
    };
    for (const Case& c : cases) {
        Gliders[3] = Glider{};
        queued_at(3, 1);
        c.set(Gliders[3]);
        const int16_t cable = Gliders[3].Remolcador;
        Gliders[6].Remolcado = 0;
        Gliders[6].PuntoTarea = -10;
        Engancha_Remolque(6);
        EXPECT_EQ(Gliders[6].Remolcado, c.hooks ? 3 : 0) << c.head;
        EXPECT_EQ(Gliders[3].Remolcador, c.hooks ? 6 : cable) << c.head;
        EXPECT_EQ(Gliders[6].PuntoTarea, c.hooks ? -20 : -10) << c.head;
    }
}

TEST_F(TowPlaneGroundTest, NetworkClientHooksNothing) {
    ModoRed = 2;
    Engancha_Remolque(6);
    EXPECT_EQ(Gliders[6].Remolcado, 0);
    EXPECT_EQ(Gliders[3].Remolcador, 0);
}

// Target behind: the heading turns on the spot, x first, z with the new x (hand-worked).
TEST_F(TowPlaneGroundTest, TargetBehindTurnsOnTheSpot) {
    place_tow_plane(970, 1000, {0, 0, 1});
    Rueda_Remolcador(6);
    EXPECT_NEAR(Gliders[6].EjeFrontal.x, -0.02f, 1e-6);
    EXPECT_NEAR(Gliders[6].EjeFrontal.z, 0.9996f, 1e-6);
    EXPECT_FLOAT_EQ(Gliders[6].Posicion.z, 1000);
    EXPECT_EQ(Gliders[6].SentidoGiro, -1);   // the nose swung west: the target is now left of astern
}

// Facing south, 100 m north of its place: the aim is shifted 25 m to the west of the line, so
// the nose swings west (x falls) as it taxis, and the turn is to the right of a south-facing plane.
TEST_F(TowPlaneGroundTest, PlaneFacingAgainstTheLaunchAimsBesideTheLine) {
    place_tow_plane(970, 1050, {0, 0, -1});
    Gliders[6].VelocidadRuedas = 5;
    Rueda_Remolcador(6);
    EXPECT_LT(Gliders[6].EjeFrontal.x, 0);
    EXPECT_LT(Gliders[6].Posicion.z, 1050);
    EXPECT_EQ(Gliders[6].SentidoGiro, 1);
}

TEST_F(TowPlaneGroundTest, PlaneAtItsPlaceCallsTheFirstOfTheLine) {
    make_tow_plane(5);
    set_place(base().tow_line, 1, 5);
    set_place(base().tow_line, 2, 6);
    place_tow_plane(970, 920, {0, 0, 1});
    Gliders[6].VelocidadRuedas = 1;
    Rueda_Remolcador(6);
    EXPECT_EQ(base().called_tow_plane, 5);
    EXPECT_EQ(line(1), 0);
    EXPECT_NEAR(Gliders[6].VelocidadRuedas, 2 / 2.02f, 1e-6);
    EXPECT_FLOAT_EQ(Gliders[6].Posicion.z, 920);
}

TEST_F(TowPlaneGroundTest, NoCallAtAWinchBaseOrForAMotorGlider) {
    struct Case { int16_t winch; int16_t head_class; };
    const Case cases[] = {{kTrue, 0}, {0, 1}};
    for (const Case& c : cases) {
        base().winch_flag = c.winch;
        base().called_tow_plane = 0;
        Gliders[3].ClaseMotor = c.head_class;
        set_place(base().tow_line, 1, 6);
        place_tow_plane(970, 950, {0, 0, 1});
        Gliders[6].VelocidadRuedas = 1;
        Rueda_Remolcador(6);
        EXPECT_EQ(base().called_tow_plane, 0);
        const float expected = c.winch ? 1 / 1.02f : 2 / 2.02f;
        EXPECT_NEAR(Gliders[6].VelocidadRuedas, expected, 1e-6);
    }
}

// Called from 310 m behind the lineup point with the own glider landed and at rest in its way,
// 100 m ahead: the tow plane taxis round it with its wings clear, then on to the lineup point.
// Driven straight at the point it ran into the glider standing there and was wrecked.
TEST_F(TowPlaneGroundTest, TaxisRoundAGliderAtRestInItsWay) {
    Glider& own = Gliders[1];
    own.EnTierra = kTrue;
    own.VelocidadAire = 0;
    own.Posicion = {1000, 200, 800};
    base().called_tow_plane = 6;
    place_tow_plane(1000, 700, {0, 0, 1});
    float closest = 1e9f, lineup = 1e9f;
    for (int pass = 0; pass < 6000 && Gliders[6].Remolcado == 0; ++pass) {
        Rueda_Remolcador(6);
        const Glider& t = Gliders[6];
        closest = std::min(closest, std::hypot(t.Posicion.x - 1000, t.Posicion.z - 800));
        lineup = std::min(lineup, std::hypot(t.Posicion.x - 1000, t.Posicion.z - 1010));
    }
    const float wings = GliderTypes[1].SemiEnvergadura + GliderTypes[Gliders[6].Tipo].SemiEnvergadura;
    EXPECT_GT(closest, wings + 2) << "wing tips " << wings << " m from the middles";
    EXPECT_LT(lineup, 6) << "never came to the lineup point";
}

}  // namespace
}  // namespace vant::flight::testing

namespace vant::flight::testing {
namespace {

// Pass after pass, as the session loop runs them: the plane parked at place 1 makes the call,
// taxis from (970, 950) to the lineup point (1000, 1010), turns into the launch direction and
// hooks glider 3 up, all within two minutes of simulated time.
TEST_F(TowPlaneGroundTest, ParkedPlaneTaxisToTheLineupAndHooksUp) {
    Aparca_Remolcador(6);
    ASSERT_EQ(line(1), 6);
    int passes = 0;
    while (Gliders[6].PuntoTarea == -10 && passes < 6000) {
        Rueda_Remolcador(6);
        Atiende_Base(0);
        ++passes;
    }
    const Glider& t = Gliders[6];
    ASSERT_EQ(t.PuntoTarea, -20) << "after " << passes << " passes";
    EXPECT_EQ(base().called_tow_plane, 6);
    EXPECT_EQ(line(1), 0);
    EXPECT_LE(std::hypot(t.Posicion.x - 1000, t.Posicion.z - 1010), 6);
    EXPECT_GT(t.EjeFrontal.z / std::hypot(t.EjeFrontal.x, t.EjeFrontal.z), 0.98f);
    EXPECT_EQ(Gliders[3].Remolcador, 6);
    EXPECT_NEAR(length(vec(t.EjeLateral)), 1, 1e-5);
    EXPECT_NEAR(dot(vec(t.EjeLateral), vec(t.EjeFrontal)), 0, 1e-5);
}

}  // namespace
}  // namespace vant::flight::testing
