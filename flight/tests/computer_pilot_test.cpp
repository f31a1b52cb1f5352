#include <cmath>

#include "flight/tests/pilot_fixture.h"

namespace vant::flight::testing {
namespace {

// Glider 2 (computer-flown) at (5250, 1000, 5250) flying north at 30 m/s, 1000 m over flat
// ground; the own glider at (100, 1000, 1000). One airfield at the origin. The task route runs
// to (20000, 400, 20000) and lands at (30000, 300, 1000). A thermal lit in cloud cell (3, 3)
// lies at (6000, 6000), 1060.7 m from glider 2, its target height 300 + 200.
class ComputerPilotTest : public PilotTest {
protected:
    void SetUp() override {
        PilotTest::SetUp();
        one_airfield(0, 0, 0);
        Ruta.redim(3);
        Ruta[1] = {20000, 0, 30000};
        Ruta[2] = {20000, 400, 20000};
        Ruta[3] = {30000, 300, 1000};
        Glider& g = Gliders[2];
        g.Posicion = {5250, 1000, 5250};
        g.VelocidadObjetivo = 30;
        g.DistanciaPunto = 36000;
    }
    Glider& g() { return Gliders[2]; }
    Glider& at(float altitude, float agl) {
        Glider& gl = g();
        gl.Posicion.y = altitude;
        gl.AlturaSuelo = agl;
        return gl;
    }
    void route(int n) {
        Glider& gl = g();
        gl.NumPuntos = static_cast<int16_t>(n);
        gl.PuntosRuta[0] = {100, 0, 200};
        gl.PuntosRuta[1] = {5250, 0, 11250};
        gl.PuntosRuta[2] = {5250, 400, 35250};
        gl.PuntosRuta[3] = {30000, 300, 1000};
    }
    // Ground at 300 m up to row 11 (z < 6000), dropping to 0 from row 12: a glider at z = 5250
    // low over the plateau sees the ground 900 m ahead far below, so it is not escaping.
    void plateau() {
        flat_grid(40, 0);
        for (int i = 0; i <= 41; ++i)
            for (int j = 0; j <= 11; ++j) Celdas(i, j).height = 300;
        g().CotaSuelo = 300;
    }
    void pass() { Pilota_Glider(2, 0); }
};

TEST_F(ComputerPilotTest, FlapsAndGearOnly) {
    struct Case {
        const char* name;
        float agl;
        int16_t tow, on_ground, state;
        float want_flaps;
        int16_t want_gear;
    };
    const Case cases[] = {
        {"low and free: flaps down", 10, 0, 0, 0, 1, 0},
        {"low on the ground: flaps as they were", 10, 0, -1, 0, 0.3f, 0},
        {"low on tow: flaps up", 10, 3, 0, 0, 0, 0},
        {"between 15 and 20 m: flaps up", 17, 0, 0, 0, 0, 0},
        {"above 20 m: gear up", 25, 0, 0, 0, 0.3f, -1},
        {"above 20 m in the circuit: gear stays", 25, 0, 0, -3, 0.3f, 0},
    };
    GliderTypes[1].Flaps = 1;
    GliderTypes[1].TrenRetractil = -1;
    for (const Case& c : cases) {
        Glider& gl = at(1000, c.agl);
        gl.VelocidadAire = 0.5f;   // below 1 m/s nothing else happens
        gl.Remolcador = c.tow;
        gl.EnTierra = c.on_ground;
        gl.PuntoTarea = c.state;
        gl.Flaps = 0.3f;
        gl.MovimientoTren = 0;
        Glider want = gl;
        want.Flaps = c.want_flaps;
        want.MovimientoTren = c.want_gear;
        pass();
        EXPECT_EQ(gl, want) << c.name;
    }
}

TEST_F(ComputerPilotTest, EngineWindingDownLeavesEverything) {
    Glider& gl = g();
    gl.ClaseMotor = 1;
    gl.EstadoMotor = -1;
    gl.Proximidad = -1;
    const Glider before = gl;
    pass();
    EXPECT_EQ(gl, before);
}

// The launch comes before the soaring logic, the proximity avoidance included.
TEST_F(ComputerPilotTest, LaunchFlyingComesFirst) {
    // Self-launch at 100 m over the airfield: cruise speed as target, take-off state -30, and at
    // 30 m/s (above 1.25 Vmin) straight on to the climb, -32.
    Glider& gl = at(100, 100);
    gl.ClaseMotor = 1;
    gl.EstadoMotor = 2;
    gl.Proximidad = -1;
    pass();
    EXPECT_EQ(gl.VelocidadObjetivo, 36);
    EXPECT_EQ(gl.PuntoTarea, -32);

    // On the winch the target speed is 27 m/s.
    gl.ClaseMotor = 0;
    gl.EstadoMotor = 0;
    gl.PuntoTarea = 0;
    gl.Remolcador = -1;
    pass();
    EXPECT_EQ(gl.VelocidadObjetivo, 27);

    // On aerotow behind glider 3, released once its release request has stood over 3 s.
    Glider& tow = Gliders[3];
    tow.Remolcado = 2;
    tow.PideSuelta = -1;
    gl.Remolcador = 3;
    gl.TiempoSuelta = 2.99f;
    pass();
    EXPECT_EQ(gl.Remolcador, 0);
    EXPECT_EQ(tow.PuntoTarea, -6);
    EXPECT_TRUE(recorded.played(kSoundFree));
}

// Another glider near: S0 = 20 + 42/6 = 27; target speed (30 + 0.02 x 27)/1.02 = 29.941176,
// flown 29.983193, elevator -0.0013709330, commanded (1 + 0.0006855) x 29.983193.
TEST_F(ComputerPilotTest, ProximityAvoidanceComesFirst) {
    const int16_t states[] = {2, 0, -4, -11};
    for (int16_t state : states) {
        Glider& gl = at(1000, 100);
        gl.PuntoTarea = state;
        gl.Proximidad = -1;
        gl.VelocidadObjetivo = 30;
        gl.Profundidad = 0;
        pass();
        EXPECT_NEAR(gl.VelocidadObjetivo, 29.941176f, 1e-5) << state;
        EXPECT_NEAR(gl.Profundidad, -0.0013709330f, 1e-7) << state;
        EXPECT_FLOAT_EQ(gl.Alerones, -0.2f) << state;
        EXPECT_NEAR(gl.VelocidadCompensada, 30.003746f, 1e-4) << state;
        EXPECT_EQ(gl.PuntoTarea, state);
    }
    // At 50 m the state logic runs instead.
    Glider& gl = at(1000, 50);
    gl.PuntoTarea = -4;
    pass();
    EXPECT_NE(gl.Alerones, -0.2f);
}

TEST_F(ComputerPilotTest, CompanionFollowsTheOwnGlider) {
    Glider& own = Gliders[1];
    own.Posicion = {100, 1000, 1000};
    own.CeldaTermica = {4, 5};
    Glider& gl = at(1010, 1010);
    gl.PuntoTarea = -11;
    pass();
    EXPECT_EQ(gl.ObjetivoFijado, -1);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 100);
    EXPECT_FLOAT_EQ(gl.Objetivo.y, 1000);
    EXPECT_FLOAT_EQ(gl.Objetivo.z, 980);   // 20 m behind it

    // Below the circling own glider it circles with it.
    own.EnTermica = -1;
    at(990, 990);
    gl.Objetivo = {6000, 0, 6000};
    pass();
    EXPECT_EQ(gl.ObjetivoFijado, 0);
    EXPECT_EQ(gl.CeldaTermica[0], 4);
    EXPECT_EQ(gl.CeldaTermica[1], 5);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 6000);

    // Below 200 m it goes to land, even while the own glider circles.
    at(150, 150);
    pass();
    EXPECT_EQ(gl.PuntoTarea, -2);
}

TEST_F(ComputerPilotTest, GoingHomeAimsAboveTheAirfield) {
    Bases[0].position = {500, 120, -300};
    Glider& gl = g();
    gl.PuntoTarea = -12;
    gl.ObjetivoTermica = -1;
    pass();
    EXPECT_EQ(gl.ObjetivoTermica, 0);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 500);
    EXPECT_FLOAT_EQ(gl.Objetivo.y, 140);
    EXPECT_FLOAT_EQ(gl.Objetivo.z, -300);
    EXPECT_EQ(gl.PuntoTarea, -12);
}

TEST_F(ComputerPilotTest, LandingStatesFlyTheCircuit) {
    Glider& gl = g();
    gl.PuntoTarea = -3;
    pass();
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 0);       // corner -3: P - 1000 d with P = (0, -400)
    EXPECT_FLOAT_EQ(gl.Objetivo.z, -1400);
}

// Below 300 m over level ground the terrain escape takes the point 30 s ahead, after asking
// for a thermal (the one in cell (3, 3) lies out of reach above its 300 m floor).
TEST_F(ComputerPilotTest, TerrainEscapeComesBeforeTheTask) {
    light_thermal(3, 3);
    Glider& gl = at(250, 250);
    gl.PuntoTarea = 2;
    gl.TiempoCrucero = 100;
    gl.ObjetivoTermica = -1;
    pass();
    EXPECT_EQ(gl.ObjetivoTermica, 0);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 5250);
    EXPECT_FLOAT_EQ(gl.Objetivo.y, 250);
    EXPECT_FLOAT_EQ(gl.Objetivo.z, 5250 + 900);
    EXPECT_FLOAT_EQ(gl.TiempoCrucero, 100);
}

// The escape point lies straight ahead, so low down it would fly the glider on into rising
// ground: below 200 m an airfield in gliding range takes over; out of range it escapes as before.
TEST_F(ComputerPilotTest, LowDownTheTerrainEscapeGivesWayToAnAirfieldInReach) {
    NumBases = 2;
    Bases.redim_preserve(1);
    Bases[1] = Bases[0];
    Bases[1].position = {5250, 0, 3000};
    Glider& gl = at(150, 150);
    gl.PuntoTarea = 2;
    gl.TiempoCrucero = 100;
    pass();
    EXPECT_EQ(gl.Base, 1);
    EXPECT_EQ(gl.PuntoTarea, -2);   // 2250/42 = 53.6 < 150

    NumBases = 1;
    gl.PuntoTarea = 2;
    pass();
    EXPECT_EQ(gl.Base, 0);
    EXPECT_EQ(gl.PuntoTarea, 2);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 5250);
    EXPECT_FLOAT_EQ(gl.Objetivo.z, 5250 + 900);
}

TEST_F(ComputerPilotTest, SearchModeComesBeforeTheCruise) {
    Glider& gl = g();
    gl.PuntoTarea = 2;
    gl.ModoBusqueda = 1;
    gl.TiempoCrucero = 100;
    gl.Objetivo = {5250, 1000, 9250};
    gl.NormalSuelo = {0, 1, 0};
    pass();
    EXPECT_FLOAT_EQ(gl.Objetivo.y, 1000);   // the cruise would have lowered it to 500
    EXPECT_NEAR(gl.DistanciaObjetivo, 2000, 1e-2);   // the ridge run's aim 2000 m ahead
    // Circling, the search mode waits.
    gl.EnTermica = -1;
    gl.Objetivo = {5250, 1000, 9250};
    pass();
    EXPECT_FLOAT_EQ(gl.TiempoCrucero, 100 - 0.02f);
}

TEST_F(ComputerPilotTest, LowDownTheNearestAirfieldInReachBecomesTheLanding) {
    plateau();
    route(2);
    NumBases = 2;
    Bases.redim_preserve(1);
    Bases[1] = Bases[0];
    Bases[1].position = {5250, 300, 3000};
    Glider& gl = at(450, 150);
    gl.PuntoTarea = 2;
    gl.ObjetivoFijado = -1;
    pass();
    EXPECT_EQ(gl.Base, 1);
    EXPECT_EQ(gl.PuntoTarea, -2);   // 2250/42 = 53.6 < 150

    // Out of reach (the nearer airfield gone, the other 7424.6/42 = 176.8 away) it flies on.
    NumBases = 1;
    gl.PuntoTarea = 2;
    pass();
    EXPECT_EQ(gl.Base, 0);
    EXPECT_EQ(gl.PuntoTarea, 2);
    EXPECT_FLOAT_EQ(gl.Objetivo.z, 35250);
}

TEST_F(ComputerPilotTest, NoAirfieldsGiveHomeZero) {
    plateau();
    NumBases = 0;
    Bases.clear();
    Glider& gl = at(450, 150);
    gl.Base = 3;
    gl.PuntoTarea = 2;
    gl.ObjetivoFijado = -1;
    route(2);
    pass();
    EXPECT_EQ(gl.Base, 0);
    EXPECT_EQ(gl.PuntoTarea, 2);
}

TEST_F(ComputerPilotTest, FreeFlightTakesTheThermalUnderIt) {
    light_thermal(3, 3);
    Glider& gl = g();
    pass();
    EXPECT_EQ(gl.ObjetivoTermica, -1);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 6000);
    EXPECT_FLOAT_EQ(gl.Objetivo.y, 500);
    EXPECT_NEAR(gl.DistanciaObjetivo, 1060.66f, 1e-2);
    EXPECT_EQ(gl.PuntoTarea, 0);

    // Already with a thermal target high up it asks for none.
    gl.Objetivo = {9000, 500, 9000};
    pass();
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 9000);
}

TEST_F(ComputerPilotTest, FreeFlightFallsBackOnTheNearestThermal) {
    // Too weak for the reachable-thermal choice (strength state 1), but the nearest one.
    Nubes(4, 2).state = 1;
    Glider& gl = g();
    pass();
    EXPECT_EQ(gl.ObjetivoTermica, -1);
    EXPECT_EQ(gl.CeldaTermica[0], 4);
    EXPECT_EQ(gl.CeldaTermica[1], 2);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 8000);
    EXPECT_FLOAT_EQ(gl.Objetivo.z, 4000);

    // None: the cell reads (0, 0) and the flag stays clear.
    Nubes(4, 2).state = 0;
    gl.ObjetivoTermica = 0;
    pass();
    EXPECT_EQ(gl.ObjetivoTermica, 0);
    EXPECT_EQ(gl.CeldaTermica[0], 0);
}

TEST_F(ComputerPilotTest, FreeFlightWithRoutePointsStartsTheTaskInTheSamePass) {
    light_thermal(3, 3);
    route(2);
    Glider& gl = g();
    pass();
    EXPECT_EQ(gl.PuntoTarea, 1);
    EXPECT_EQ(gl.ObjetivoTermica, -1);
}

// 223.6 m from the own glider and 100 m below it: it joins the own glider.
TEST_F(ComputerPilotTest, FreeFlightJoinsTheOwnGliderFromBelow) {
    Gliders[1].Posicion = {100, 1000, 1000};
    Glider& gl = g();
    gl.Posicion = {300, 900, 1000};
    gl.ObjetivoTermica = -1;
    gl.Objetivo = {9000, 0, 9000};
    pass();
    EXPECT_FLOAT_EQ(gl.DistanciaObjetivo, 200);
    gl.Posicion.y = 1000;   // level with it: its own target
    pass();
    EXPECT_GT(gl.DistanciaObjetivo, 10000);
}

// Before the first turnpoint: the thermal is looked for 500 s of wind upwind, (4250, 5250).
TEST_F(ComputerPilotTest, BeforeTheFirstTurnpointClimbsThenLeaves) {
    light_thermal(3, 3);
    VientoX = 2;
    route(2);
    Glider& gl = g();
    gl.PuntoTarea = 1;
    pass();
    EXPECT_EQ(gl.ObjetivoTermica, -1);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 6000);
    EXPECT_EQ(gl.ObjetivoFijado, 0);
    // 1060.7/30 + 1700 - 500 = 1235.4: at 1300 m it leaves for Ruta(1), 36000/36 s of cruise.
    at(1300, 1300);
    pass();
    EXPECT_EQ(gl.ObjetivoTermica, 0);
    EXPECT_EQ(gl.ObjetivoFijado, -1);
    EXPECT_EQ(gl.NuevoTramo, -1);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 20000);
    EXPECT_FLOAT_EQ(gl.Objetivo.z, 30000);
    EXPECT_FLOAT_EQ(gl.TiempoCrucero, 1000);
}

TEST_F(ComputerPilotTest, BeforeTheFirstTurnpointCirclesAtTheThermal) {
    Glider& gl = g();
    gl.PuntoTarea = 1;
    gl.Posicion = {5900, 1000, 5900};
    gl.ObjetivoTermica = -1;
    gl.Objetivo = {6000, 500, 6000};
    pass();
    EXPECT_EQ(gl.EnTermica, -1);
    EXPECT_FLOAT_EQ(gl.Objetivo.y, 1000);
}

TEST_F(ComputerPilotTest, BeforeTheFirstTurnpointLowWithoutThermalsLands) {
    plateau();
    Glider& gl = at(550, 250);
    gl.PuntoTarea = 1;
    pass();
    EXPECT_EQ(gl.PuntoTarea, -2);
}

TEST_F(ComputerPilotTest, RacingFirstSetsItsCruiseTarget) {
    route(2);
    Glider& gl = g();
    gl.PuntoTarea = 2;
    gl.Objetivo = {1, 2, 3};
    arm_search_mark(2);
    pass();
    EXPECT_EQ(gl.ObjetivoFijado, -1);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 1);
    EXPECT_FALSE(searched(2));
}

TEST_F(ComputerPilotTest, RacingLooksForThermalsFromTheTurnpoint) {
    route(2);
    Glider& gl = g();
    gl.PuntoTarea = 2;
    gl.ObjetivoFijado = -1;
    gl.PuntosRuta[2] = {5250, 400, 11250};
    gl.DistanciaPunto = 6000;
    gl.Variometro = -1;
    arm_search_mark(2);
    pass();
    EXPECT_TRUE(searched(2));
    // 6000 x 1/30 = 200 m needed of the 700 to spare: it glides on, no cruise budget.
    EXPECT_FLOAT_EQ(gl.DistanciaObjetivo, 6000);
    EXPECT_FLOAT_EQ(gl.TiempoCrucero, 0);

    // A thermal in reach on the course: the search takes it at once, and the glider flies there
    // without a cruise budget.
    light_thermal(3, 3);
    gl.PuntosRuta[2] = {5250, 400, 35250};
    pass();
    EXPECT_EQ(gl.ObjetivoTermica, -1);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 6000);
    EXPECT_FLOAT_EQ(gl.TiempoCrucero, 0);
}

TEST_F(ComputerPilotTest, RacingDropsAThermalBeyondTheTurnpoint) {
    route(2);
    Glider& gl = g();
    gl.PuntoTarea = 2;
    gl.ObjetivoFijado = -1;
    gl.ObjetivoTermica = -1;
    gl.Objetivo = {5250, 500, 9250};
    gl.DistanciaPunto = 3000;
    pass();
    EXPECT_EQ(gl.ObjetivoTermica, 0);
    EXPECT_FLOAT_EQ(gl.Objetivo.z, 35250);
    EXPECT_FLOAT_EQ(gl.Objetivo.y, 1000);
    EXPECT_FLOAT_EQ(gl.TiempoCrucero, 20);
}

TEST_F(ComputerPilotTest, RacingCirclesAtItsThermal) {
    route(2);
    Glider& gl = g();
    gl.PuntoTarea = 3;
    gl.ObjetivoFijado = -1;
    gl.ObjetivoTermica = -1;
    gl.CuentaTermicas = 2;
    gl.Objetivo = {5250, 500, 5450};
    pass();
    EXPECT_EQ(gl.EnTermica, -1);
    EXPECT_EQ(gl.CuentaTermicas, 1);
    EXPECT_EQ(gl.ObjetivoFijado, 0);
}

TEST_F(ComputerPilotTest, CruiseStep) {
    route(2);
    struct Case {
        const char* name;
        float altitude, target_z, point_distance, vario, random;
        int16_t circling, state;
        float want_x, want_y, want_z, want_budget;
        size_t want_searches;
    };
    // Budget 50 s at the start; the target north of the glider at target_z; take-off (100, 200).
    const Case cases[] = {
        {"circling high counts down", 700, 9250, 36000, 0, 0.5f, -1, 2, 5250, 600, 9250, 50 - 0.02f, 0},
        {"circling low keeps its budget", 500, 9250, 36000, 0, 0.5f, -1, 2, 5250, 600, 9250, 50, 0},
        {"turnpoint nearer than the target", 1000, 9250, 3000, 0, 0.5f, 0, 2, 5250, 1000, 35250, 20, 0},
        {"target reached high in weak lift", 1400, 5350, 36000, 1, 0.5f, 0, 2, 5250, 1400, 35250, 300, 0},
        {"target reached: new search", 1000, 5350, 36000, 1, 0.95f, 0, 2, 5250, 1000, 35250, 20, 1},
        {"target reached: no draw", 1000, 5350, 36000, 1, 0.5f, 0, 2, 5250, 1000, 5350, 50, 0},
        {"on the way: descending cruise", 1000, 9250, 36000, 0, 0.5f, 0, 2, 5250, 500, 9250, 50, 0},
        {"final glide reached keeps its target", 1000, 5350, 36000, 1, 0.95f, 0, -1, 5250, 1000, 5350, 20, 1},
        {"free flight reached: back to the take-off", 1400, 5350, 36000, 1, 0.5f, 0, 0, 100, 1400, 200, 300, 0},
    };
    Glider& gl = g();
    for (const Case& c : cases) {
        at(c.altitude, c.altitude);
        arm_search_mark(2);
        gl.PuntoTarea = c.state;
        gl.TiempoCrucero = 50;
        gl.EnTermica = c.circling;
        gl.ObjetivoTermica = 0;
        gl.Objetivo = {5250, 600, c.target_z};
        gl.DistanciaPunto = c.point_distance;
        gl.Variometro = c.vario;
        AzarPaso = c.random;
        pass();
        EXPECT_FLOAT_EQ(gl.Objetivo.x, c.want_x) << c.name;
        EXPECT_FLOAT_EQ(gl.Objetivo.y, c.want_y) << c.name;
        EXPECT_FLOAT_EQ(gl.Objetivo.z, c.want_z) << c.name;
        EXPECT_FLOAT_EQ(gl.TiempoCrucero, c.want_budget) << c.name;
        EXPECT_EQ(searched(2), c.want_searches == 1) << c.name;
    }
}

TEST_F(ComputerPilotTest, CruiseLowBeforeTheFirstTurnpointStops) {
    plateau();
    light_thermal(3, 3);
    Glider& gl = at(550, 250);
    gl.PuntoTarea = 1;
    gl.TiempoCrucero = 50;
    pass();
    EXPECT_EQ(gl.TiempoCrucero, 0);
    EXPECT_EQ(gl.ObjetivoTermica, -1);
}

TEST_F(ComputerPilotTest, FinalGlideAimsAboveTheLastPoint) {
    route(2);
    Glider& gl = g();
    gl.PuntoTarea = -1;
    gl.EnTermica = -1;
    pass();
    EXPECT_EQ(gl.EnTermica, 0);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 20000);
    EXPECT_FLOAT_EQ(gl.Objetivo.y, 600);
    EXPECT_EQ(gl.PuntoTarea, -1);
    gl.TareaTerminada = -1;
    pass();
    EXPECT_EQ(gl.PuntoTarea, -2);
}

TEST_F(ComputerPilotTest, DecideOnlyChangesTargetsButNotControls) {
    route(2);
    Glider& gl = g();
    gl.PuntoTarea = 2;
    gl.ObjetivoFijado = -1;
    const float aileron = gl.Alerones, elevator = gl.Profundidad, commanded = gl.VelocidadCompensada;
    arm_search_mark(2);
    Pilota_Glider(2, -1);
    EXPECT_FLOAT_EQ(gl.Objetivo.z, 35250);
    EXPECT_TRUE(searched(2));
    EXPECT_EQ(gl.Alerones, aileron);
    EXPECT_EQ(gl.Profundidad, elevator);
    EXPECT_EQ(gl.VelocidadCompensada, commanded);
    EXPECT_EQ(gl.VelocidadObjetivo, 30);
}

// The pilot flown by the flight model with the thermal field installed: a free-flying glider
// 1060 m from an active thermal (strength state 3) takes it, circles up to where thermals end
// for it (TechoTermica - 150 = 1550 m) and leaves with a cruise budget (for its take-off point,
// having no route).
TEST_F(ComputerPilotTest, FlownFreeFlightClimbsInTheThermal) {
    GliderTypes[1].PendienteSust = {2.88f, 2.016f, 1.728f, 1.44f, -0.864f};
    GliderTypes[1].ResistenciaBase = (2.88f - 2.6f) / 42;
    Nubes(3, 3).state = 3;
    Glider& gl = g();
    bool circled = false;
    float highest = 0;
    for (int pass = 0; pass < 15000; ++pass) {
        gl.AlturaSuelo = gl.Posicion.y;
        gl.NormalSuelo = {0, 1, 0};
        Modelo_Vuelo(2);
        Pilota_Glider(2, 0);
        circled = circled || gl.EnTermica != 0;
        highest = std::max(highest, gl.Posicion.y);
    }
    EXPECT_TRUE(circled);
    EXPECT_GT(highest, 1500);
    EXPECT_EQ(gl.EnTermica, 0);
    EXPECT_GT(gl.TiempoCrucero, 0);
    EXPECT_EQ(gl.Estrellado, 0);
}

}  // namespace
}  // namespace vant::flight::testing
