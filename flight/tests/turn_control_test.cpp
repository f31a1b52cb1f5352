#include <algorithm>
#include <cmath>

#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

// Glider 2 flies north at 30 m/s, 1000 m up over flat ground, target speed 30 m/s, controls
// centred. The standard type: Vmin 20, Vx 30, Vc 36, L 42, 450 kg on 10.5 m^2, Vne 75.
class TurnControlTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        GliderTypes[1].VelNuncaExceder = 75;
        one_airfield(0, 0, 0);
        Glider& g = Gliders[2];
        g.Posicion = {200, 1000, 1000};
        g.VelocidadObjetivo = 30;
        g.DistanciaObjetivo = 5000;
    }
    Glider& g() { return Gliders[2]; }
    float speed() {
        int16_t low = 0, brake = 0;
        const AircraftDef& t = GliderTypes[1];
        return Calcula_Velocidad(2, target_altitude, t.VelMinima, t.VelTravesia, t.VelCrucero, t.FinezaMaxima,
                                 t.Masa / t.Superficie, low, brake);
    }
    float target_altitude = 1000;
};

TEST_F(TurnControlTest, SpeedRulesInTheirOrder) {
    struct Case {
        const char* name;
        int16_t state;
        float agl, vy, brakes, distance, lift_m, target_alt;
        int16_t circling, thermals;
        float want;
    };
    // Hand-worked from the rules with Vmin 20, Vx 30, Vc 36, w = lift_m / 0.02 s.
    const Case cases[] = {
        {"roll, high: never faster than cruise", -9, 5, -1, 0, 5000, 0, 1000, 0, 0, 30.0f},
        {"roll, high and sinking fast", -9, 5, -5, 0, 5000, 0, 1000, 0, 0, (-5 + 4) * 10 + 30.0f},
        {"roll, low", -9, 1, -0.5f, 0, 5000, 0, 1000, 0, 0, 20.4f},
        {"airbrakes out, high", 0, 200, -2, 0.5f, 5000, 0, 1000, 0, 0, 40},
        {"airbrakes out, low", 0, 100, -2, 0.5f, 5000, 0, 1000, 0, 0, 42},
        {"final", -7, 100, -1, 0, 5000, 0, 1000, 0, 0, 30.2f},
        {"circling near (wing loading 42.9: k > 0 taken as 0)", 0, 800, 0, 0, 500, 0, 1000, -1, 0, 23},
        {"circling far: blend", 0, 800, 0, 0, 1500, 0, 1000, -1, 0, 30},
        {"near the target", 0, 800, 0, 0, 100, 0, 1000, 0, 0, 23.5f},
        {"thermal countdown, 2 m/s lift", 2, 1000, 0, 0, 5000, 0.04f, 1000, 0, 2, 28},
        {"low on task, 2 m/s lift", 2, 250, 0, 0, 5000, 0.04f, 1000, 0, 0, 28},
        {"low on task, 8 m/s lift", 2, 250, 0, 0, 5000, 0.16f, 1000, 0, 0, 23.5f},
        {"holding circuit entry: 0.85 Vne", -2, 200, 0, 0, 5000, 0, 1000, 0, 0, 63.75f},
        {"other holding state: blend", -3, 200, 0, 0, 5000, 0, 1000, 0, 0, 30},
        {"300 m above the target", 0, 1000, 0, 0, 5000, 0, 700, 0, 0, 30 + 13.2f * 300 / 500},
        {"600 m above the target", 0, 1000, 0, 0, 5000, 0, 400, 0, 0, 43.2f},
        {"below the target, 2 m/s lift", 0, 1000, 0, 0, 5000, 0.04f, 1100, 0, 0, 24},
        {"below the target, 4 m/s lift", 0, 1000, 0, 0, 5000, 0.08f, 1100, 0, 0, 23.5f},
    };
    TieneAerofrenos[1] = 1;
    for (const Case& c : cases) {
        Glider& gl = g();
        gl.PuntoTarea = c.state;
        gl.AlturaSuelo = c.agl;
        gl.Velocidad.y = c.vy;
        gl.Aerofrenos = c.brakes;
        gl.DistanciaObjetivo = c.distance;
        gl.DesplazamientoVertical = c.lift_m;
        gl.EnTermica = c.circling;
        gl.CuentaTermicas = c.thermals;
        target_altitude = c.target_alt;
        EXPECT_NEAR(speed(), c.want, 1e-4) << c.name;
    }
}

TEST_F(TurnControlTest, SpeedRuleSideEffects) {
    Glider& gl = g();
    TieneAerofrenos[1] = 1;
    gl.PuntoTarea = -9;
    gl.AlturaSuelo = 5;
    gl.VelocidadAire = 35;
    int16_t low = 0, brake = 0;
    Calcula_Velocidad(2, 0, 20, 30, 36, 42, 42.857f, low, brake);
    EXPECT_EQ(low, -1);
    EXPECT_EQ(brake, -1);
    EXPECT_EQ(gl.FrenoRueda, -1);
    EXPECT_EQ(gl.Aerofrenos, 1);

    // Slower than Vx above 1.5 m: no airbrakes.
    gl.Aerofrenos = 0;
    gl.VelocidadAire = 25;
    Calcula_Velocidad(2, 0, 20, 30, 36, 42, 42.857f, low, brake);
    EXPECT_EQ(gl.Aerofrenos, 0);

    // The countdown ends near the thermal ceiling (1700 m) and when the task is over.
    gl.PuntoTarea = 2;
    gl.CuentaTermicas = 2;
    gl.AlturaSuelo = 1600;
    Calcula_Velocidad(2, 0, 20, 30, 36, 42, 42.857f, low, brake);
    EXPECT_EQ(gl.CuentaTermicas, 0);
    gl.CuentaTermicas = 2;
    gl.AlturaSuelo = 1000;
    gl.TareaTerminada = -1;
    Calcula_Velocidad(2, 0, 20, 30, 36, 42, 42.857f, low, brake);
    EXPECT_EQ(gl.CuentaTermicas, 0);
}

TEST_F(TurnControlTest, CirclingSpeedOfALightlyLoadedType) {
    // 315 kg on 10.5 m^2: k = 16 (1 - 33/30) / 3.3 = -0.4848485, V = 23 + 0.4848485.
    GliderTypes[1].Masa = 315;
    g().EnTermica = -1;
    g().DistanciaObjetivo = 500;
    EXPECT_NEAR(speed(), 23.4848485f, 1e-4);
}

TEST_F(TurnControlTest, HeadwindSlowsAndTailwindSpeedsTheCruise) {
    // 300 m above the target gives 37.92; a 5 m/s wind along the nose takes 5 x 36/15 = 12 off.
    target_altitude = 700;
    VientoZ = 5;
    EXPECT_NEAR(speed(), 25.92f, 1e-4);
    VientoZ = -5;
    EXPECT_NEAR(speed(), 49.92f, 1e-4);
    VientoZ = -10;   // 61.92 cut to Vc + 15
    EXPECT_NEAR(speed(), 51, 1e-4);
}

TEST_F(TurnControlTest, BelowOneMetrePerSecondNothingMoves) {
    Glider& gl = g();
    gl.VelocidadAire = 0.5f;
    const Glider before = gl;
    Pilota_Viraje(2, 5000, 1000, 1000);
    EXPECT_EQ(gl, before);
}

// Level flight at 30 m/s, target straight ahead at the same altitude: V = 30, target speed stays
// 30, elevator (0 - (30/840) 0.02)/0.52 = -0.0013736264, commanded (1 + 0.7 x 0.0013736) x 30.
TEST_F(TurnControlTest, StraightAheadTrimsTheElevatorAndLeavesTheAilerons) {
    Glider& gl = g();
    Pilota_Viraje(2, 200, 1000, 6000);
    EXPECT_FLOAT_EQ(gl.DistanciaObjetivo, 5000);
    EXPECT_NEAR(gl.VelocidadObjetivo, 30, 1e-5);
    EXPECT_NEAR(gl.Profundidad, -0.0013736264f, 1e-7);
    EXPECT_NEAR(gl.VelocidadCompensada, 30.028846f, 1e-4);
    EXPECT_FLOAT_EQ(gl.Alerones, 0);
}

// Target due east (right wing): s = -1, aileron (0 + 0.02)/0.12 x 30.028846/30.
TEST_F(TurnControlTest, TargetToTheRightRollsRight) {
    Glider& gl = g();
    Pilota_Viraje(2, 5200, 1000, 1000);
    EXPECT_NEAR(gl.Alerones, 0.1668269f, 1e-6);
    // Target to the left: the mirror image.
    gl.Alerones = 0;
    gl.Profundidad = 0;
    gl.VelocidadObjetivo = 30;
    Pilota_Viraje(2, -4800, 1000, 1000);
    EXPECT_NEAR(gl.Alerones, -0.1668269f, 1e-6);
}

// Circling in free flight with the target 900 m east: V = 23, target speed 29.972112, flown
// speed 29.992032, elevator -0.0013723494, commanded 30.020844; aileron 2 x 0.02/0.19 x 30.020844/30.
TEST_F(TurnControlTest, CirclingRollsTwiceAsHard) {
    Glider& gl = g();
    gl.EnTermica = -1;
    Pilota_Viraje(2, 1100, 1000, 1000);
    EXPECT_NEAR(gl.VelocidadObjetivo, 29.972112f, 1e-5);
    EXPECT_NEAR(gl.VelocidadCompensada, 30.020844f, 1e-4);
    EXPECT_NEAR(gl.Alerones, 0.2106726f, 1e-6);
}

TEST_F(TurnControlTest, ElevatorOfALowGlideRatioTypeAndItsLimits) {
    Glider& gl = g();
    GliderTypes[1].FinezaMaxima = 12;
    Pilota_Viraje(2, 200, 1000, 6000);
    // (0 - (30/48) 0.02)/1.02
    EXPECT_NEAR(gl.Profundidad, -0.012254902f, 1e-7);

    GliderTypes[1].FinezaMaxima = 42;
    gl.Profundidad = -0.5f;
    Pilota_Viraje(2, 200, 1000, 6000);
    EXPECT_FLOAT_EQ(gl.Profundidad, -0.2f);
    EXPECT_NEAR(gl.VelocidadCompensada, std::min(1.14f * (0.05f * 30 + 0.02f * gl.VelocidadObjetivo) / 0.07f, 51.0f), 1e-4);

    // Commanded airspeed stays between Vmin and Vc + 15.
    gl.Profundidad = 0;
    gl.VelocidadAire = 70;
    gl.VelocidadObjetivo = 70;
    Pilota_Viraje(2, 200, 1000, 6000);
    EXPECT_FLOAT_EQ(gl.VelocidadCompensada, 51);
    gl.VelocidadAire = 10;
    gl.VelocidadObjetivo = 10;
    Pilota_Viraje(2, 200, 1000, 6000);
    EXPECT_FLOAT_EQ(gl.VelocidadCompensada, 20);
}

// The bank opposes the aileron (bank right, stick left): the demand is cut by 1 - |W.y|.
TEST_F(TurnControlTest, DemandAgainstTheBankIsReduced) {
    Glider& gl = g();
    gl.EjeLateral = {std::sqrt(1 - 0.04f), -0.2f, 0};
    gl.EjeVertical = {0.2f, std::sqrt(1 - 0.04f), 0};
    gl.Alerones = 0.1f;
    Pilota_Viraje(2, 200, 1000, 6000);   // dead ahead: u . W = 0, so s = 0 either way
    const float commanded = gl.VelocidadCompensada;
    EXPECT_NEAR(gl.Alerones, (0.1f * 0.1f) / 0.12f * commanded / 30, 1e-6);

    // Target due east: u . W = 0.9797959, s = -0.9797959 x 0.8.
    gl.Alerones = 0.1f;
    gl.Profundidad = 0;
    gl.VelocidadObjetivo = 30;
    Pilota_Viraje(2, 5200, 1000, 1000);
    const float s = -0.9797959f * 0.8f;
    EXPECT_NEAR(gl.Alerones, (0.01f - s * 0.02f) / 0.12f * gl.VelocidadCompensada / 30, 1e-6);
}

TEST_F(TurnControlTest, RollDemandByStateAndSearchMode) {
    Glider& gl = g();
    struct Case {
        const char* name;
        int16_t state, search, ahead;
        float target_x, target_z, start_aileron, demand;
    };
    // Target due east gives u . W = 1; s then goes into (0.1 a - s dt)/(0.1 + dt).
    const Case cases[] = {
        {"landing roll: wings level", -9, 0, 0, 5200, 1000, 0.3f, 0},
        {"state -10: wings level", -10, 0, 0, 5200, 1000, 0.3f, 0},
        {"below -10 steers again", -12, 0, 0, 5200, 1000, 0, -1},
        {"base leg near its target", -6, 0, 0, 200, 1100, 0, 0.8f},
        {"search mode, open ground", 0, 1, 0, 5200, 1000, 0, -1.0f / 3},
        {"search mode, ground ahead", 0, -1, -1, 5200, 1000, 0, -1},
    };
    for (const Case& c : cases) {
        gl.PuntoTarea = c.state;
        gl.ModoBusqueda = c.search;
        gl.TerrenoDelante = c.ahead;
        gl.Alerones = c.start_aileron;
        gl.Profundidad = 0;
        gl.VelocidadObjetivo = 30;
        gl.Aerofrenos = 0;
        Pilota_Viraje(2, c.target_x, 1000, c.target_z);
        const float want = (0.1f * c.start_aileron - c.demand * 0.02f) / 0.12f * gl.VelocidadCompensada / 30;
        EXPECT_NEAR(gl.Alerones, want, 1e-6) << c.name;
    }
}

// Near the ground the roll demand is held within the bank the height allows, 3 degrees a metre of
// wheel height over 2 m, and rolls a glider banked past it back: below 2 m toward wings level,
// whatever the target. Target due east, u . W = cos(bank); the gain is 2 per radian too many.
TEST_F(TurnControlTest, NearTheGroundTheBankIsHeldWithinWhatTheHeightAllows) {
    Glider& gl = g();
    GliderTypes[1].AlturaRueda = 0;
    const float deg = 3.14159265f / 180;
    struct Case {
        const char* name;
        float agl, bank_deg, demand;
    };
    const Case cases[] = {
        {"high: the turn as it comes", 1000, 0, -1},
        {"1 m up, level: no turn begun", 1, 0, 0},
        {"1 m up, banked 10 degrees right: rolled level", 1, 10, 2 * 10 * deg},
        {"7 m up, level: 15 degrees at most", 7, 0, -2 * 15 * deg},
        {"7 m up, banked 20 degrees right: rolled back to 15", 7, 20, 2 * 5 * deg},
        // Against the bank the demand is cut by 1 - |W.y| as anywhere, and not held back.
        {"7 m up, banked 20 degrees left: rolled right", 7, -20, -std::cos(20 * deg) * (1 - std::sin(20 * deg))},
    };
    for (const Case& c : cases) {
        gl.PuntoTarea = -8;
        gl.AlturaSuelo = c.agl;
        gl.EjeLateral = {std::cos(c.bank_deg * deg), -std::sin(c.bank_deg * deg), 0};
        gl.EjeVertical = {std::sin(c.bank_deg * deg), std::cos(c.bank_deg * deg), 0};
        gl.Alerones = 0;
        gl.Profundidad = 0;
        gl.VelocidadObjetivo = 30;
        gl.Aerofrenos = 0;
        Pilota_Viraje(2, 5200, 1000, 1000);
        const float want = std::clamp(-c.demand * 0.02f / 0.12f * gl.VelocidadCompensada / 30, -0.8f, 0.8f);
        EXPECT_NEAR(gl.Alerones, want, 1e-5) << c.name;
    }
}

TEST_F(TurnControlTest, AirbrakeRules) {
    struct Case {
        const char* name;
        int16_t state, brakes_fitted, task_over;
        float bank, agl, start, want;
    };
    // Steps of dt/4 = 0.005. The task being over with h > 200 raises the brake flag.
    const Case cases[] = {
        {"closed stay closed", 0, 1, 0, 0, 1000, 0, 0},
        {"partly open keep opening", 0, 1, 0, 0, 1000, 0.5f, 0.505f},
        {"full moves past 1", 0, 1, 0, 0, 1000, 1, 1.005f},
        {"past 1 closes", 0, 1, 0, 0, 1000, 1.005f, 0},
        {"banked: past 1 closes", 0, 1, 0, 0.5f, 1000, 1.005f, 0},
        {"banked: partly open keep opening", 0, 1, 0, 0.5f, 1000, 0.5f, 0.505f},
        {"banked: closed stay closed", 0, 1, 0, 0.5f, 1000, 0, 0},
        {"banked acts without airbrake parts", 0, 0, 0, 0.5f, 1000, 1.005f, 0},
        {"no airbrake parts: untouched", 0, 0, 0, 0, 1000, 0.5f, 0.5f},
        {"brake flag opens", 0, 1, -1, 0, 1000, 0, 0.005f},
        {"brake flag keeps past 1", 0, 1, -1, 0, 1000, 1.2f, 1.2f},
        {"brake flag in the final: untouched", -7, 1, -1, 0, 300, 0.3f, 0.3f},
        {"final glide closes", -1, 1, 0, 0, 1000, 0.7f, 0},
        {"below -10 closes", -12, 1, 0, 0, 1000, 0.5f, 0},
    };
    Glider& gl = g();
    for (const Case& c : cases) {
        TieneAerofrenos[1] = c.brakes_fitted;
        gl.PuntoTarea = c.state;
        gl.TareaTerminada = c.task_over;
        gl.AlturaSuelo = c.agl;
        gl.EjeLateral = {std::sqrt(1 - c.bank * c.bank), c.bank, 0};
        gl.Aerofrenos = c.start;
        // Far target, so that no landing check fires.
        Pilota_Viraje(2, 200, 1000, 1000000);
        EXPECT_NEAR(gl.Aerofrenos, c.want, 1e-6) << c.name;
    }
}

// A finished glider 300 m above its target 4200 m ahead: 4200/42 = 100 < 300.
TEST_F(TurnControlTest, FinishedGliderWithinReachJoinsTheCircuit) {
    Glider& gl = g();
    gl.TareaTerminada = -1;
    gl.PuntoTarea = -7;
    gl.AlturaSuelo = 300;
    Pilota_Viraje(2, 200, 700, 1000 + 4200);
    EXPECT_EQ(gl.PuntoTarea, -2);
    // Out of reach nothing changes.
    gl.PuntoTarea = -7;
    Pilota_Viraje(2, 200, 700, 1000 + 20000);
    EXPECT_EQ(gl.PuntoTarea, -7);
}

// Low finals (h <= 40, state -8): within a third of the reach the brake flag opens the airbrakes
// (2800/42 x 3 = 200 < 300); at 20 km not.
TEST_F(TurnControlTest, LowFinishedGliderBrakesOnlyWellWithinReach) {
    Glider& gl = g();
    TieneAerofrenos[1] = 1;
    gl.TareaTerminada = -1;
    gl.PuntoTarea = -8;
    gl.AlturaSuelo = 30;
    Pilota_Viraje(2, 200, 700, 1000 + 2800);
    EXPECT_NEAR(gl.Aerofrenos, 0.005f, 1e-7);
    gl.Aerofrenos = 0;
    Pilota_Viraje(2, 200, 700, 1000 + 20000);
    EXPECT_EQ(gl.Aerofrenos, 0);
}

// A target behind brakes only when the glider runs along the launch direction (north here).
TEST_F(TurnControlTest, TargetBehindBrakesWhenRunningAlongTheRunway) {
    Glider& gl = g();
    TieneAerofrenos[1] = 1;
    gl.TareaTerminada = -1;
    gl.PuntoTarea = -8;
    gl.AlturaSuelo = 30;
    Pilota_Viraje(2, 200, 0, 500);
    EXPECT_NEAR(gl.Aerofrenos, 0.005f, 1e-7);

    gl.Aerofrenos = 0;
    gl.EjeFrontal = {0, 0, -1};
    gl.EjeLateral = {-1, 0, 0};
    Pilota_Viraje(2, 200, 0, 1500);
    EXPECT_EQ(gl.Aerofrenos, 0);
}

TEST_F(TurnControlTest, StateChangesNearTheGround) {
    struct Case {
        const char* name;
        int16_t state, search;
        float agl;
        int16_t want;
    };
    const Case cases[] = {
        {"outlanding on a task", 2, 0, 5, -9},
        {"soaring low lands where it is", 0, 0, 5, -9},
        {"on the ground: no change", 2, 0, 0, 2},
        {"holding circuit low goes to final", -3, 0, 30, -7},
        {"final glide low goes to final", -1, 0, 30, -7},
        {"base leg low goes to final", -6, 0, 30, -7},
        {"touchdown stays", -8, 0, 30, -8},
        {"search mode: no change", 2, 1, 5, 2},
        {"at 50 m: no change", -3, 0, 50, -3},
    };
    Glider& gl = g();
    gl.Posicion.y = 300;   // not 500 m above the airfield
    for (const Case& c : cases) {
        gl.PuntoTarea = c.state;
        gl.ModoBusqueda = c.search;
        gl.AlturaSuelo = c.agl;
        Pilota_Viraje(2, 200, 300, 6000);
        EXPECT_EQ(gl.PuntoTarea, c.want) << c.name;
    }
}

TEST_F(TurnControlTest, LowOverHighGroundLooksForTheLowestField) {
    flat_grid(10, 570);
    Celdas(3, 3).height = 500;
    Glider& gl = g();
    gl.Posicion = {2250, 600, 2250};   // cell (4, 4), 600 m above the airfield at 0
    gl.AlturaSuelo = 30;
    gl.ObjetivoTermica = -1;
    Pilota_Viraje(2, 2250, 600, 9000);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 1500);
    EXPECT_FLOAT_EQ(gl.Objetivo.z, 1500);
    EXPECT_EQ(gl.ObjetivoTermica, 0);
}

// Circle centre (1000, 2000) from (1000, 1000): aim 50 m to the right of it, (1050, 2000).
TEST_F(TurnControlTest, CentringAimsBesideTheCircleCentre) {
    Glider& gl = g();
    gl.Posicion = {1000, 1000, 1000};
    gl.Objetivo = {1000, 0, 2000};
    gl.EnTermica = -1;
    Pilota_Centrado(2);
    EXPECT_NEAR(gl.DistanciaObjetivo, 1001.2492f, 1e-3);

    // With the glider's own centre offset (10, -20): centre (990, 2020), aim (1039.9976, 2020.4902).
    gl.DesvioCentrado = {10, -20};
    Pilota_Centrado(2);
    EXPECT_NEAR(gl.DistanciaObjetivo, 1021.2737f, 1e-3);

    // On the centre itself it aims at the centre.
    gl.DesvioCentrado = {0, 0};
    gl.Objetivo = {1000, 0, 1000};
    Pilota_Centrado(2);
    EXPECT_FLOAT_EQ(gl.DistanciaObjetivo, 0);
}

TEST_F(TurnControlTest, LowestCellSearch) {
    flat_grid(10, 100);
    Glider& gl = g();
    gl.Posicion = {2250, 600, 2250};   // cell (4, 4)
    // Equal lows at spiral places 3 (5, 3) and 7 (3, 5): the first wins.
    Celdas(5, 3).height = 50;
    Celdas(3, 5).height = 50;
    Busca_Celda_Baja(2);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 2500);
    EXPECT_FLOAT_EQ(gl.Objetivo.z, 1500);
    // A lower cell in the outer ring wins.
    Celdas(6, 6).height = 40;
    Busca_Celda_Baja(2);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 3000);
    EXPECT_FLOAT_EQ(gl.Objetivo.z, 3000);
    // All equal: the glider's own cell.
    flat_grid(10, 100);
    Busca_Celda_Baja(2);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 2000);
    EXPECT_FLOAT_EQ(gl.Objetivo.z, 2000);
}

// Glider 2 holds off 0.3 m over the field at 25 m/s (its wheel 0.4 m below it), the own glider on
// the ground 40 m ahead. Rolling out ahead of it along its way, slower, the own glider has it put
// down: airbrakes full and the nose lower than the hold-off's. Standing there, or with nobody
// ahead, the hold-off goes on with the airbrakes closing toward its least speed, (25 - 21) / (26 - 21).
TEST_F(TurnControlTest, AGliderFloatingBehindOneRollingOutAheadIsPutDown) {
    struct Case { const char* what; float own_speed; bool ahead, put_down; };
    const Case cases[] = {
        {"rolling out ahead", 6, true, true},
        {"standing ahead", 0, true, false},
        {"nobody ahead", 6, false, false},
    };
    TieneAerofrenos[1] = 1;
    float held_trim = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Glider& gl = g();
        gl.PuntoTarea = -9;
        gl.EnTierra = 0;
        gl.Posicion = {200, 0.7f, 1000};
        gl.AlturaSuelo = 0.7f;
        gl.Velocidad = {0, 0, 25};
        gl.VelocidadAire = gl.VelocidadCompensada = gl.VelocidadObjetivo = 25;
        gl.Aceleracion = {};
        gl.Aerofrenos = 0.5f;
        Glider& own = Gliders[1];
        own.EnTierra = -1;
        own.Posicion = {200, 0.4f, c.ahead ? 1040.0f : 900.0f};
        own.Velocidad = {0, 0, c.own_speed};
        own.VelocidadAire = c.own_speed;
        Pilota_Viraje(2, 200, 0, 3000);
        EXPECT_NEAR(gl.Aerofrenos, c.put_down ? 1 : 0.8f, 1e-4);
        if (!c.put_down) held_trim = gl.VelocidadCompensada;
    }
    Glider& gl = g();
    gl.Aerofrenos = 0.5f;
    gl.Posicion = {200, 0.7f, 1000};
    gl.Velocidad = {0, 0, 25};
    gl.VelocidadAire = gl.VelocidadCompensada = gl.VelocidadObjetivo = 25;
    gl.Aceleracion = {};
    Gliders[1].Posicion = {200, 0.4f, 1040};
    Gliders[1].Velocidad = {0, 0, 6};
    Pilota_Viraje(2, 200, 0, 3000);
    EXPECT_GT(gl.VelocidadCompensada, held_trim) << "the nose not lowered";
}

TEST_F(TurnControlTest, LowestCellSearchStaysInsideTheGrid) {
    flat_grid(10, 100);
    Celdas(2, 1).height = 20;
    Glider& gl = g();
    gl.Posicion = {100, 600, 100};   // cell (0, 0): half its spiral lies outside the grid
    Busca_Celda_Baja(2);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 1000);
    EXPECT_FLOAT_EQ(gl.Objetivo.z, 500);
    gl.Posicion = {-5000, 600, -5000};   // wholly outside: the target is left alone
    Busca_Celda_Baja(2);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 1000);
}

}  // namespace
}  // namespace vant::flight::testing

namespace vant::flight::testing {
namespace {

// The controls set here, flown by the flight model: with the lift slopes a derivation gives the
// standard type (K0 = 2.88 per degree), a glider steered at a point far to its right turns onto
// it and flies on straight, and a glider centring its thermal keeps circling near it.
class SteeredFlightTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        GliderTypes[1].PendienteSust = {2.88f, 2.016f, 1.728f, 1.44f, -0.864f};
        GliderTypes[1].ResistenciaBase = (2.88f - 2.6f) / 42;
        one_airfield(0, 0, 0);
        Gliders[2].VelocidadObjetivo = 30;
        Gliders[2].Posicion = {0, 2000, 0};
        Gliders[2].AlturaSuelo = 2000;
    }
};

TEST_F(SteeredFlightTest, TurnsOntoATargetToTheRight) {
    Glider& g = Gliders[2];
    for (int pass = 0; pass < 3000; ++pass) {
        Modelo_Vuelo(2);
        Pilota_Viraje(2, 20000, g.Posicion.y, 0);
    }
    EXPECT_EQ(g.Estrellado, 0);
    EXPECT_GT(g.EjeFrontal.x, 0.95f) << "heading east after a minute";
    EXPECT_NEAR(g.EjeLateral.y, 0, 0.1f) << "wings level again";
    EXPECT_GT(g.VelocidadAire, 20);
    EXPECT_LT(g.VelocidadAire, 50);
}

TEST_F(SteeredFlightTest, CentringCirclesRoundTheThermal) {
    Glider& g = Gliders[2];
    g.Objetivo = {0, 0, 300};
    g.EnTermica = -1;
    float nearest = 1e9f, farthest = 0;
    for (int pass = 0; pass < 6000; ++pass) {
        Modelo_Vuelo(2);
        Pilota_Centrado(2);
        if (pass < 3000) continue;
        const float r = std::hypot(g.Posicion.x - g.Objetivo.x, g.Posicion.z - g.Objetivo.z);
        nearest = std::min(nearest, r);
        farthest = std::max(farthest, r);
    }
    EXPECT_EQ(g.Estrellado, 0);
    EXPECT_LT(farthest, 500) << "stays within a thermal's reach (its core is 300 m or more across)";
    EXPECT_GT(nearest, 20) << "circles round it rather than through it";
}

}  // namespace
}  // namespace vant::flight::testing
