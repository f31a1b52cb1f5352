#include "flight/tests/launch_fixture.h"

namespace vant::flight::testing {
namespace {

using LaunchServiceTest = LaunchTest;

// Queue places lie 11 m apart behind the head along the launch direction (hand-worked).
TEST_F(LaunchServiceTest, QueuePlacesStepBackElevenMetres) {
    struct Case { float dx, dz; int16_t slot; float x, z; };
    const Case cases[] = {{0, 1, 1, 1000, 950}, {0, 1, 3, 1000, 928}, {0.6f, 0.8f, 3, 986.8f, 932.4f},
                          {-1, 0, 2, 1011, 950}};
    for (const Case& c : cases) {
        base().launch_direction = {c.dx, 0, c.dz};
        Vector3 p;
        Punto_Cola(p, 0, c.slot);
        EXPECT_NEAR(p.x, c.x, 1e-3) << c.slot;
        EXPECT_FLOAT_EQ(p.y, 200);
        EXPECT_NEAR(p.z, c.z, 1e-3) << c.slot;
    }
}

TEST_F(LaunchServiceTest, QueuedGliderRestsUprightInTheFirstFreePlace) {
    set_place(base().launch_queue, 1, 5);
    Glider& g = Gliders[3];
    g.Velocidad = {4, -1, 30};
    g.EstadoMotor = 2;
    g.PuntoTarea = 4;
    Pon_En_Cola(3);
    EXPECT_EQ(queue(2), 3);
    EXPECT_FLOAT_EQ(g.Posicion.x, 1000);
    EXPECT_FLOAT_EQ(g.Posicion.z, 939);
    EXPECT_FLOAT_EQ(g.Posicion.y, 200);
    EXPECT_EQ(g.EnTierra, kTrue);
    EXPECT_EQ(g.PuntoTarea, 0);
    EXPECT_EQ(g.EstadoMotor, 0);
    EXPECT_FLOAT_EQ(g.CuentaArranque, 1);
    EXPECT_FLOAT_EQ(g.Velocidad.x, 0);   // at rest: no sideways drift left over
    EXPECT_FLOAT_EQ(g.Velocidad.z, 0);
    EXPECT_FLOAT_EQ(g.EjeFrontal.z, 1);
    EXPECT_FLOAT_EQ(g.EjeVertical.y, 1);
    EXPECT_FLOAT_EQ(g.EjeLateral.x, 1);   // right wing east when facing north
}

TEST_F(LaunchServiceTest, FullQueueLeavesTheGliderWhereItIs) {
    for (int k = 1; k <= NumGliders; ++k) set_place(base().launch_queue, k, 6);
    Gliders[3].Posicion = {5, 6, 7};
    Pon_En_Cola(3);
    EXPECT_FLOAT_EQ(Gliders[3].Posicion.x, 5);
    EXPECT_EQ(Gliders[3].EnTierra, 0);
}

// One glider per pass moves up, only the nearest behind the gap, at 2.5 m/s (0.05 m in 0.02 s).
TEST_F(LaunchServiceTest, GapIsClosedByTheNearestGliderBehindIt) {
    queued_at(3, 3);
    queued_at(4, 4);
    const float z4 = Gliders[4].Posicion.z;
    Atiende_Base(0);
    EXPECT_NEAR(Gliders[3].Posicion.z, 928.05f, 1e-4);
    EXPECT_FLOAT_EQ(Gliders[3].VelocidadRuedas, 2.5f);
    EXPECT_FLOAT_EQ(Gliders[4].Posicion.z, z4);
    EXPECT_EQ(queue(3), 3);
    EXPECT_EQ(queue(1), 0);
}

TEST_F(LaunchServiceTest, GliderSnapsIntoItsPlaceWithinThirtyCentimetres) {
    struct Case { float gap; bool snaps; };
    const Case cases[] = {{0.3f, true}, {0.31f, false}};
    for (const Case& c : cases) {
        base().launch_queue.items.assign(static_cast<size_t>(NumGliders), 0);
        queued_at(3, 2);
        Gliders[3].Posicion.z = 950 - c.gap;
        Atiende_Base(0);
        EXPECT_EQ(queue(1), c.snaps ? 3 : 0) << c.gap;
        EXPECT_EQ(queue(2), c.snaps ? 0 : 3) << c.gap;
        if (!c.snaps) {
            EXPECT_NEAR(Gliders[3].Posicion.z, 950 - c.gap + 0.05f, 1e-4);
        }
    }
}

TEST_F(LaunchServiceTest, EmptyQueueMovesNothing) {
    const Glider before = Gliders[3];
    Atiende_Base(0);
    EXPECT_EQ(Gliders[3], before);
}

// Cable out falls 10 m per second: 0.2 m in a 0.02 s pass.
TEST_F(LaunchServiceTest, WinchTakesTheHeadOnlyOnceTheCableIsIn) {
    base().winch_flag = kTrue;
    queued_at(3, 1);
    base().cable_out = 0.2f;
    Atiende_Base(0);
    EXPECT_NEAR(base().cable_out, 0, 1e-6);
    EXPECT_EQ(base().glider_on_winch, 0);
    EXPECT_EQ(Gliders[3].Remolcador, 0);
    Atiende_Base(0);
    EXPECT_EQ(base().glider_on_winch, 3);
    EXPECT_EQ(Gliders[3].Remolcador, -1);
    EXPECT_EQ(queue(1), 3);
}

TEST_F(LaunchServiceTest, NetworkClientNeverHooksTheWinch) {
    base().winch_flag = kTrue;
    ModoRed = 2;
    queued_at(3, 1);
    base().cable_out = -1;
    Atiende_Base(0);
    EXPECT_EQ(Gliders[3].Remolcador, 0);
}

TEST_F(LaunchServiceTest, ReleasedWinchGliderLeavesTheHeadAndTheCableWindsIn) {
    base().winch_flag = kTrue;
    queued_at(3, 1);
    base().glider_on_winch = 3;
    base().cable_out = 300;
    Gliders[3].Remolcador = 0;
    Atiende_Base(0);
    EXPECT_EQ(base().glider_on_winch, 0);
    EXPECT_EQ(queue(1), 0);
    EXPECT_FLOAT_EQ(base().cable_out, 300);
    Atiende_Base(0);
    EXPECT_NEAR(base().cable_out, 299.8f, 1e-4);
}

TEST_F(LaunchServiceTest, WinchLeavesMotorGlidersToTheirEngines) {
    base().winch_flag = kTrue;
    queued_at(3, 1);
    Gliders[3].ClaseMotor = 1;
    base().cable_out = -1;
    Atiende_Base(0);
    EXPECT_EQ(base().glider_on_winch, 0);
    EXPECT_EQ(Gliders[3].Remolcador, 0);
    EXPECT_EQ(queue(1), 3);
    Gliders[3].AlturaSuelo = 5.1f;
    Atiende_Base(0);
    EXPECT_EQ(queue(1), 0);
}

// A call holds while the tow plane is at most 5 m up, not crashed and within 500 m of the lineup
// point (1000, 1010).
TEST_F(LaunchServiceTest, CallIsWithdrawnFromATowPlaneThatLeftTheLineup) {
    struct Case { float height, z; int16_t crashed; bool stays; };
    const Case cases[] = {{5, 1010, 0, true}, {6, 1010, 0, false}, {0, 1510, 0, true},
                          {0, 1511, 0, false}, {0, 1010, kTrue, false}};
    make_tow_plane(6);
    for (const Case& c : cases) {
        base().called_tow_plane = 6;
        Gliders[6].AlturaSuelo = c.height;
        Gliders[6].Posicion = {1000, 200, c.z};
        Gliders[6].Estrellado = c.crashed;
        Atiende_Base(0);
        EXPECT_EQ(base().called_tow_plane, c.stays ? 6 : 0) << c.height << " " << c.z;
    }
}

TEST_F(LaunchServiceTest, TowedGliderLeavesTheHeadOnceAirborne) {
    queued_at(3, 1);
    queued_at(4, 2);
    Gliders[3].AlturaSuelo = 5.1f;
    Atiende_Base(0);
    EXPECT_EQ(queue(1), 0);
}

// A glider that will never launch (crashed, or retired to the hangars after a landing) gives its
// place up, at the head and behind a gap alike, and is not pulled along the ground to the launch
// point: held there, it was hooked and the tow plane drove off across the country with it.
TEST_F(LaunchServiceTest, AGliderThatWillNotLaunchGivesItsPlaceUpWhereItStands) {
    struct Case { const char* what; int16_t Glider::*flag; };
    const Case cases[] = {{"crashed", &Glider::Estrellado}, {"retired", &Glider::Terminado}};
    for (const Case& c : cases) {
        for (int place : {1, 3}) {
            base().launch_queue.items.assign(static_cast<size_t>(NumGliders), 0);
            Gliders[3] = Gliders[4] = Glider{};
            queued_at(3, place);
            Gliders[3].*c.flag = kTrue;
            const Vector3 stood = Gliders[3].Posicion;
            Atiende_Base(0);
            EXPECT_EQ(queue(place), 0) << c.what << " in place " << place;
            EXPECT_EQ(Gliders[3].Posicion, stood) << c.what << " in place " << place;
        }
    }
}

TEST_F(LaunchServiceTest, MotorGliderAtTheHeadStartsItsEngine) {
    queued_at(3, 1);
    queued_at(4, 2);
    Gliders[3].ClaseMotor = 1;
    GliderTypes[1].Flaps = 1;
    Gliders[3].Aerofrenos = 1;
    CameraGlider = 3;
    Atiende_Base(0);
    EXPECT_EQ(Gliders[3].EstadoMotor, 1);
    EXPECT_EQ(Gliders[3].PuntoTarea, -30);
    EXPECT_FLOAT_EQ(Gliders[3].Flaps, 1);
    EXPECT_FLOAT_EQ(Gliders[3].Aerofrenos, 0);
    EXPECT_TRUE(recorded.played(kSoundStartEngine));
}

// Tow-line places lie 30 m apart behind the line head (970, 950).
TEST_F(LaunchServiceTest, TowPlanesParkInLinePlaces) {
    make_tow_plane(5);
    make_tow_plane(6);
    Gliders[6].EjeVertical = {0.3f, 0.95f, 0};
    Aparca_Remolcador(5);
    Aparca_Remolcador(6);
    EXPECT_EQ(line(1), 5);
    EXPECT_EQ(line(2), 6);
    EXPECT_FLOAT_EQ(Gliders[6].Posicion.x, 970);
    EXPECT_FLOAT_EQ(Gliders[6].Posicion.z, 920);
    EXPECT_FLOAT_EQ(Gliders[6].EjeVertical.x, 0);
    EXPECT_FLOAT_EQ(Gliders[6].EjeLateral.x, 1);
    Gliders[4].Posicion = {1, 2, 3};
    Aparca_Remolcador(4);   // line full
    EXPECT_FLOAT_EQ(Gliders[4].Posicion.x, 1);
}

TEST_F(LaunchServiceTest, TowLinePlaceClosesGapsAndTakesTheFirstFree) {
    set_place(base().tow_line, 2, 5);
    EXPECT_EQ(Puesto_Remolcador(5), 1);   // the gap in front moved back
    EXPECT_EQ(line(2), 0);
    EXPECT_EQ(Puesto_Remolcador(6), 2);
    EXPECT_EQ(line(2), 6);
    EXPECT_EQ(Puesto_Remolcador(4), 0);   // full
}

// While the session steps its gliders one after another, the look into a taxiing aircraft's lane
// reads the gliders' places packed as the round began. A glider that a step puts somewhere else
// (another's step: back into the launch queue, into the tow line; or its own) is looked for where
// it now stands: aircraft 5 taxis north from 20 m short of where it was put.
TEST_F(LaunchServiceTest, ARoundOfStepsLooksForAGliderWhereAStepPutIt) {
    struct Case { const char* what; int16_t stepping, moved; void (*move)(); float x; };
    const Case cases[] = {
        {"put back in the queue by a tow plane's step", 6, 3, [] { Pon_En_Cola(3); }, 1000},
        {"parked in the tow line", 2, 6, [] { Aparca_Remolcador(6); }, 970},
        {"moved by its own step", 3, 3, [] { Gliders[3].Posicion = {1000, 200, 950}; }, 1000},
    };
    for (const Case& c : cases) {
        for (int16_t i : {3, 6}) {
            Glider& g = Gliders[i];
            g.Posicion = {1500, 200, 1500};
            g.EnTierra = kTrue;
            g.Velocidad = {};
            g.VelocidadAire = 0;
        }
        base().launch_queue.items.assign(base().launch_queue.items.size(), 0);
        base().tow_line.items.assign(2, 0);
        GliderRound round;
        round.stepping(c.stepping);
        c.move();
        const AtRestInLane way = glider_at_rest_in_lane(5, {c.x, 200, 930}, {0, 0, 1}, 40);
        EXPECT_EQ(way.glider, c.moved) << c.what;
        EXPECT_NEAR(way.ahead, 20, 1e-3) << c.what;
    }
}

}  // namespace
}  // namespace vant::flight::testing
