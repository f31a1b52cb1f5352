#include <cmath>
#include <vector>

#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

// One airfield at the origin, elevation 0, launching north: d = (0, 1), q = (-1, 0) (west). A
// glider without route points lands at P = (0, 0, -400). The standard type glides 42 (E = 245)
// at Vx 30.
class LandingCircuitTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        one_airfield(0, 0, 0);
        TieneAerofrenos[1] = 1;
        Glider& g = Gliders[2];
        g.VelocidadObjetivo = 30;
    }
    Glider& place(int16_t state, float x, float altitude, float z) {
        Glider& g = Gliders[2];
        g.PuntoTarea = state;
        g.Posicion = {x, altitude, z};
        g.AlturaSuelo = altitude;
        return g;
    }
    void decide() { fly_landing_circuit(2, -1); }

    // The lift slopes of a real glider, for a test that flies the flight model.
    void fly_with_a_glider_polar() {
        GliderTypes[1].PendienteSust = {2.88f, 2.016f, 1.728f, 1.44f, -0.864f};
        GliderTypes[1].ResistenciaBase = (2.88f - 2.6f) / 42;
    }
    // One pass of the flight model and ground contact, the session loop's part done by hand:
    // height above flat ground, the pilot while airborne.
    void fly_pass(Glider& g) {
        g.AlturaSuelo = g.Posicion.y;
        g.NormalSuelo = {0, 1, 0};
        Modelo_Vuelo(2);
        g.AlturaSuelo = g.Posicion.y;
        if (g.AlturaSuelo < 10) Contacto_Suelo(2);
        if (g.EnTierra == 0) Pilota_Glider(2, 0);
    }
};

TEST_F(LandingCircuitTest, HoldingCircuitCornersInTurnAndWrap) {
    struct Case { int16_t state; float x, z; int16_t next; float tx, tz; };
    // Corners: -2 P - 1000 d + 400 q, -3 P - 1000 d, -4 P + 1000 d, -5 P + 1000 d + 400 q.
    const Case cases[] = {
        {-2, -400, -1300, -3, -400, -1400},
        {-3, 0, -1300, -4, 0, -1400},
        {-4, 100, 600, -5, 0, 600},
        {-5, -400, 700, -2, -400, 600},
        {-2, -400, 0, -2, -400, -1400},   // far from its corner: keeps it
    };
    for (const Case& c : cases) {
        Glider& g = place(c.state, c.x, 1000, c.z);
        g.ObjetivoTermica = -1;
        decide();
        EXPECT_EQ(g.PuntoTarea, c.next) << c.state;
        EXPECT_FLOAT_EQ(g.Objetivo.x, c.tx) << c.state;
        EXPECT_FLOAT_EQ(g.Objetivo.z, c.tz) << c.state;
        EXPECT_FLOAT_EQ(g.Objetivo.y, 1000) << c.state;
        EXPECT_EQ(g.ObjetivoTermica, 0);
    }
}

// At 150 m the excess height is below 200: the base leg starts, with E still 0, so its target is
// P - 600 d + 600 q = (-600, -1000), 100 m away: airbrakes out. (With E = 245 it would lie at
// z = -1245, out of the 150 m.) Ballast is dumped only from the next pass.
TEST_F(LandingCircuitTest, HandoverToTheBaseLegUsesNoExtraLength) {
    GliderTypes[1].CapacidadAgua = 100;
    Glider& g = place(-3, -600, 150, -900);
    decide();
    EXPECT_EQ(g.PuntoTarea, -6);
    EXPECT_FLOAT_EQ(g.Objetivo.x, -600);
    EXPECT_FLOAT_EQ(g.Objetivo.z, -1000);
    EXPECT_EQ(g.Aerofrenos, 1);
    EXPECT_EQ(g.VaciaLastre, 0);

    g.Aerofrenos = 0;
    decide();
    EXPECT_FLOAT_EQ(g.Objetivo.z, -1245);
    EXPECT_EQ(g.Aerofrenos, 0);
    EXPECT_EQ(g.VaciaLastre, -1);
}

TEST_F(LandingCircuitTest, HoldingHeightExcessCountsTheGlideToTheEntry) {
    // Entry P - 600 d + 400 q = (-400, -1000); from (-400, 7400) the glide is 8400/42/2 = 100 m:
    // at 300 m the excess is exactly 200 (stays), at 299 m it is 199 (base leg).
    Glider& g = place(-4, -400, 300, 7400);
    decide();
    EXPECT_EQ(g.PuntoTarea, -4);
    place(-4, -400, 299, 7400);
    decide();
    EXPECT_EQ(g.PuntoTarea, -6);
}

TEST_F(LandingCircuitTest, BaseLegTurnsOntoTheFinalBetween60And140Metres) {
    // Heading east: d.z F.x - d.x F.z = 1 > 0.
    Glider& g = place(-6, -600, 100, -1245);
    g.EjeFrontal = {1, 0, 0};
    g.Aerofrenos = 0.4f;
    decide();
    EXPECT_EQ(g.PuntoTarea, -7);
    EXPECT_EQ(g.Aerofrenos, 0);

    // Heading west: not yet.
    place(-6, -600, 100, -1245);
    g.EjeFrontal = {-1, 0, 0};
    decide();
    EXPECT_EQ(g.PuntoTarea, -6);

    // Above 250 m over the landing point the airbrakes come out whatever the leg.
    place(-6, -600, 400, -5000);
    g.Aerofrenos = 0;
    decide();
    EXPECT_EQ(g.Aerofrenos, 1);
    TieneAerofrenos[1] = 0;
    g.Aerofrenos = 0;
    decide();
    EXPECT_EQ(g.Aerofrenos, 0);
}

// Back over hills 4 km out, 250 m over the field and 100 m over the ground below: the legs go by the
// height over the field. The base leg does not turn onto a final there, and keeps its airbrakes
// shut so near the hills; a final does not begin its touch-down there.
TEST_F(LandingCircuitTest, OverHillsTheLegsGoByTheHeightOverTheField) {
    Glider& g = place(-6, -600, 250, -5000);
    g.AlturaSuelo = 100;
    g.EjeFrontal = {1, 0, 0};
    g.Aerofrenos = 1;
    decide();
    EXPECT_EQ(g.PuntoTarea, -6);
    EXPECT_EQ(g.Aerofrenos, 0);
    place(-7, 0, 250, -5000);
    g.AlturaSuelo = 30;
    g.EjeFrontal = {0, 0, 1};
    decide();
    EXPECT_EQ(g.PuntoTarea, -7);
    // Over the field's own level the same heights over the ground are its circuit's heights.
    place(-6, -600, 100, -1245);
    g.EjeFrontal = {1, 0, 0};
    decide();
    EXPECT_EQ(g.PuntoTarea, -7);
}

// On the final 500 m before P and 100 m left of the centre line: D = 509.9, w = 75.5, the
// offset line crosses at F0 = (-75.5, -900), D2 = 24.5; heading north (c = 1) the target lies
// 1000 m beyond F0; 509.9/30 = 17.0 < 100/3.5: too high, airbrakes out.
TEST_F(LandingCircuitTest, FinalAimsAlongTheOffsetCentreLine) {
    Glider& g = place(-7, -100, 100, -900);
    g.PosicionTren = 0;
    decide();
    EXPECT_EQ(g.PuntoTarea, -7);
    EXPECT_NEAR(g.Objetivo.x, -75.495f, 1e-2);
    EXPECT_NEAR(g.Objetivo.z, 100, 1e-2);
    EXPECT_EQ(g.Aerofrenos, 1);
    EXPECT_EQ(g.MovimientoTren, 1);

    // Far out (z = -5000): D = 4601, not too high, airbrakes in.
    place(-7, -100, 100, -5000);
    decide();
    EXPECT_EQ(g.Aerofrenos, 0);
}

// Heading 27 degrees off the line (c = 0.894) at 200 m: the no-brake mark (h x 20 > 2400) keeps
// the airbrakes in though too high (18.5 < 57.1); the default target P - 845 d + 300 q stands.
TEST_F(LandingCircuitTest, NoBrakeMarkBlocksOnlyOpening) {
    Glider& g = place(-7, -100, 200, -900);
    g.EjeFrontal = {0.4472136f, 0, 0.8944272f};
    g.Aerofrenos = 0;
    decide();
    EXPECT_EQ(g.Aerofrenos, 0);
    EXPECT_FLOAT_EQ(g.Objetivo.x, -300);
    EXPECT_FLOAT_EQ(g.Objetivo.z, -1245);
    // Not too high: they close.
    place(-7, -100, 200, -5000);
    g.Aerofrenos = 0.7f;
    decide();
    EXPECT_EQ(g.Aerofrenos, 0);
}

TEST_F(LandingCircuitTest, PastTheLandingPointTouchdownBelow80Metres) {
    Glider& g = place(-7, -50, 70, 0);
    decide();
    EXPECT_EQ(g.PuntoTarea, -8);
    // At 90 m it stays in the final; 320 m off the line (D2 > 220) only the too-high test acts,
    // and the no-brake mark keeps the airbrakes in (565.7/30 = 18.9 < 90/3.5).
    place(-7, -400, 90, 0);
    g.Aerofrenos = 0;
    decide();
    EXPECT_EQ(g.PuntoTarea, -7);
    EXPECT_EQ(g.Aerofrenos, 0);
    // Below 40 m always.
    place(-7, -100, 30, -5000);
    decide();
    EXPECT_EQ(g.PuntoTarea, -8);
}

// Beyond the far end of the offset line (t < 0) the glider aims 2000 m before P, offset by half
// its target speed: (-15, -2400); D becomes 15 m, so at 100 m it is too high: airbrakes out.
TEST_F(LandingCircuitTest, BeyondTheLineItAimsFarBeforeTheLandingPoint) {
    Glider& g = place(-7, 0, 100, 9700);
    decide();
    EXPECT_FLOAT_EQ(g.Objetivo.x, -15);
    EXPECT_FLOAT_EQ(g.Objetivo.z, -2400);
    EXPECT_EQ(g.Aerofrenos, 1);
}

// On a runway at 45 degrees the glider finds its foot on the offset centre line square across
// from it, as on any other: swapping the x and z offsets gave a segment parallel to the line
// there, and the glider aimed 2000 m out on the approach. By hand, d = (0.7071, 0.7071),
// P = -400 d, q = (-0.7071, 0.7071); the glider lies 2428.43 m before P along d and 1414.21 m
// right of it: D = 2810.2, w = 190.51, F0 = P - 2428.43 d + w q; heading north (c = 0.707) at
// 100 m it aims 100 m beyond F0.
TEST_F(LandingCircuitTest, TheFinalFindsTheCentreLineOnADiagonalRunway) {
    const float s = std::sqrt(0.5f);
    Bases[0].launch_direction = {s, 0, s};
    Glider& g = place(-7, -1000, 100, -3000);
    decide();
    EXPECT_NEAR(g.Objetivo.x, -2064.02f, 0.1);
    EXPECT_NEAR(g.Objetivo.z, -1794.60f, 0.1);
}

TEST_F(LandingCircuitTest, TouchdownTargetAndRoll) {
    Glider& g = place(-8, -50, 20, -2000);
    g.PosicionTren = 0;
    decide();
    EXPECT_FLOAT_EQ(g.Objetivo.x, -50);
    EXPECT_FLOAT_EQ(g.Objetivo.z, -200);
    EXPECT_FLOAT_EQ(g.Objetivo.y, 0);   // the airfield's elevation
    EXPECT_EQ(g.MovimientoTren, 1);
    EXPECT_EQ(g.PuntoTarea, -8);
    place(-8, -50, 2, -300);
    decide();
    EXPECT_EQ(g.PuntoTarea, -9);

    // The approach training task stops short of the landing point: P - 130 d.
    TipoVuelo = 8;
    place(-8, 0, 20, -2000);
    decide();
    EXPECT_FLOAT_EQ(g.Objetivo.x, 0);
    EXPECT_FLOAT_EQ(g.Objetivo.z, -530);
}

TEST_F(LandingCircuitTest, RouteGlidersLandAtTheirLandingPoint) {
    Glider& g = place(-3, 5000, 1500, 5000);
    g.NumPuntos = 2;
    g.PuntosRuta[3] = {5000, 300, 5000};
    decide();
    EXPECT_FLOAT_EQ(g.Objetivo.x, 5000);   // corner -3: P - 1000 d
    EXPECT_FLOAT_EQ(g.Objetivo.z, 4000);
    // The landing point's 300 m count against the excess: 505 - 300 - 721.1/42/2 = 196.4.
    place(-3, 5000, 505, 5000);
    decide();
    EXPECT_EQ(g.PuntoTarea, -6);
}

// A glider without route points measures its excess height from its airfield's elevation: over
// a field at 300 m the base leg starts at the same height above the field as over one at sea level.
TEST_F(LandingCircuitTest, HomeLandingCountsTheAirfieldsElevation) {
    Bases[0].position.y = 300;
    // Entry (-400, -1000) from (-400, 7400): the glide is 8400/42/2 = 100 m.
    Glider& g = place(-3, -400, 601, 7400);
    decide();
    EXPECT_EQ(g.PuntoTarea, -3);   // 601 - 300 - 100 = 201
    place(-3, -400, 599, 7400);
    decide();
    EXPECT_EQ(g.PuntoTarea, -6);
}

TEST_F(LandingCircuitTest, StepsTowardTheTargetUnlessDecideOnly) {
    Glider& g = place(-2, 0, 1000, 0);
    g.DistanciaObjetivo = 0;
    decide();
    EXPECT_EQ(g.DistanciaObjetivo, 0);
    fly_landing_circuit(2, 0);
    EXPECT_NEAR(g.DistanciaObjetivo, std::hypot(400.0f, 1400.0f), 1e-2);
}

}  // namespace
}  // namespace vant::flight::testing

namespace vant::flight::testing {
namespace {

// The whole circuit flown by the flight model and ground contact, the session loop's part done
// by hand (height above flat ground, the pilot while airborne): from 600 m over the airfield the
// glider holds, turns onto base and final, and touches down near its landing point unhurt.
TEST_F(LandingCircuitTest, FlownCircuitEndsOnTheAirfield) {
    fly_with_a_glider_polar();
    Glider& g = place(-2, 3000, 600, 3000);
    std::vector<int16_t> states{g.PuntoTarea};
    for (int pass = 0; pass < 40000 && g.EnTierra == 0; ++pass) {
        fly_pass(g);
        if (g.PuntoTarea != states.back()) states.push_back(g.PuntoTarea);
    }
    EXPECT_EQ(g.EnTierra, -1);
    EXPECT_EQ(g.Estrellado, 0);
    // Landing point P = (0, -400); the roll aims at (-50, -200).
    EXPECT_LT(std::hypot(g.Posicion.x + 50, g.Posicion.z + 200), 400) << g.Posicion.x << ", " << g.Posicion.z;
    ASSERT_GE(states.size(), 5u);
    const std::vector<int16_t> last_legs(states.end() - 4, states.end());
    EXPECT_EQ(last_legs, (std::vector<int16_t>{-6, -7, -8, -9}));
}

// A final that ends 30 degrees off the axis floats and rolls on along its own line, wings level.
// A glider at rest on that line beyond the touch-down point, but 30 m beside the axis lane, is
// passed with the wings clear (both spans and 5 m between the tips, less a metre): the own
// glider, standing there, was flown into at 85 km/h a metre over the ground.
TEST_F(LandingCircuitTest, AFinalOffTheAxisFloatsAndRollsOutClearOfAGliderAtRest) {
    fly_with_a_glider_polar();
    const V3 aim{-50, 0, -200};   // P + 200 d + 50 q
    const V3 line{std::sin(0.52f), 0, std::cos(0.52f)};
    Glider& at_rest = Gliders[3];
    at_rest.Posicion = {aim.x + 60 * line.x, 0.4f, aim.z + 60 * line.z};
    at_rest.Velocidad = {};
    at_rest.VelocidadAire = 0;
    at_rest.EnTierra = kTrue;
    at_rest.AlturaSuelo = 0;
    Glider& g = place(-8, aim.x - 500 * line.x, 30, aim.z - 500 * line.z);
    store(g.EjeFrontal, line);
    g.EjeLateral = {line.z, 0, -line.x};
    store(g.Velocidad, line * 30);
    float nearest = 1e9f;
    for (int pass = 0; pass < 30000 && (g.EnTierra == 0 || std::hypot(g.Velocidad.x, g.Velocidad.z) > 0.1f); ++pass) {
        fly_pass(g);
        nearest = std::min(nearest, std::hypot(g.Posicion.x - at_rest.Posicion.x, g.Posicion.z - at_rest.Posicion.z));
    }
    EXPECT_EQ(g.EnTierra, -1);
    EXPECT_EQ(g.Estrellado, 0);
    EXPECT_GT(nearest, 2 * 7.5f + 5 - 1) << "at " << g.Posicion.x << ", " << g.Posicion.z;
}

}  // namespace
}  // namespace vant::flight::testing
