#include <cmath>

#include "flight/tests/flight_fixture.h"
#include "testing/temp_program_folder.h"

namespace vant::flight::testing {
namespace {

using CoefficientsTest = FlightTest;

// Lift coefficients worked by hand from the fixture's slopes 0.1, 0.07, 0.06, 0.05, -0.03 per
// degree over the bands 0-3, 3-5, 5-7, 7-10, 10-15 degrees.
struct LiftCase {
    int16_t glider;
    float angle, flaps, airbrakes, agl;
    float want;
};
const LiftCase kLift[] = {
    {2, 15, 0, 0, 1000, 0.56f},                      // all five bands
    {2, 15.01f, 0, 0, 1000, 0.0001f},                // past the stall angle
    {2, 4, 0, 0, 1000, 0.37f},
    {2, 4, 1, 0.5f, 1000, 0.37f * 1.3f * 0.75f},     // flaps and airbrakes
    {2, 4, 0, 0, 4, 0.37f * 1.1f},                   // ground effect below 5 m
    {2, -5, 1, 0, 4, -0.2f},                         // others held at -2 degrees, no factors
    {1, -5, 1, 0, 4, -0.5f},                         // the own glider is not held
    {1, -12, 0, 0, 1000, 0.0001f},                   // -15..-10: stalled
};

TEST_F(CoefficientsTest, LiftCoefficientTable) {
    for (const LiftCase& c : kLift) {
        Glider& g = Gliders[c.glider];
        g.EnPerdida = 0;
        g.AnguloAtaque = c.angle;
        g.Flaps = c.flaps;
        g.Aerofrenos = c.airbrakes;
        g.AlturaSuelo = c.agl;
        EXPECT_NEAR(Comprueba_Perdida(c.glider), c.want, 1e-5) << "glider " << c.glider << " at " << c.angle;
        EXPECT_EQ(g.AnguloAtaque, c.angle) << "the stored angle is never changed";
    }
    EXPECT_EQ(Gliders[1].EnPerdida, -1);
    EXPECT_EQ(Gliders[1].Estrellado, 0);
}

TEST_F(CoefficientsTest, OwnGliderBreaksUpBelowMinus15) {
    Glider& towplane = Gliders[3];
    towplane.Remolcado = 1;
    Glider& g = Gliders[1];
    g.Remolcador = 3;
    g.VelocidadAire = 30;
    g.AnguloAtaque = -15;
    Comprueba_Perdida(1);
    EXPECT_EQ(g.Estrellado, 0) << "exactly -15 only stalls";
    g.AnguloAtaque = -15.1f;
    EXPECT_FLOAT_EQ(Comprueba_Perdida(1), 0.0001f);
    EXPECT_EQ(g.Estrellado, -1);
    EXPECT_EQ(g.Remolcador, 0);
    EXPECT_EQ(towplane.Remolcado, 0);
    EXPECT_EQ(towplane.PuntoTarea, -6);
    EXPECT_EQ(g.PenalizacionEntrenamiento, 1000);
    EXPECT_TRUE(recorded.played(kSoundCrash));
    EXPECT_EQ(recorded.trails, 0) << "no smoke for a glider without an engine";
}

// A glider that has rolled to a halt reads its angle from a flow of rounding noise, which can point
// anywhere: standing still it must not break up, while rolling fast on the ground it still can.
TEST_F(CoefficientsTest, OwnGliderAtRestOnTheGroundDoesNotBreakUp) {
    Glider& g = Gliders[1];
    g.EnTierra = -1;
    g.VelocidadAire = 0;
    g.AnguloAtaque = -88;
    EXPECT_FLOAT_EQ(Comprueba_Perdida(1), 0.0001f) << "still stalled";
    EXPECT_EQ(g.Estrellado, 0);
    EXPECT_EQ(g.PenalizacionEntrenamiento, 0);
    EXPECT_FALSE(recorded.played(kSoundCrash));
    g.VelocidadAire = 30;
    Comprueba_Perdida(1);
    EXPECT_EQ(g.Estrellado, -1);
}

// In the air too, a flow slower than the stall speed (the fixture's 20 m/s) lifts the aircraft by
// less than its weight at any angle: a tail slide at the top of a zoom must not break it up, while
// the same angle at the stall speed still does.
TEST_F(CoefficientsTest, OwnAircraftSlowerThanItsStallSpeedDoesNotBreakUp) {
    Glider& g = Gliders[1];
    g.EnTierra = 0;
    g.AnguloAtaque = -60;
    g.VelocidadAire = 19.9f;
    EXPECT_FLOAT_EQ(Comprueba_Perdida(1), 0.0001f) << "still stalled";
    EXPECT_EQ(g.Estrellado, 0);
    EXPECT_FALSE(recorded.played(kSoundCrash));
    g.VelocidadAire = 20;
    Comprueba_Perdida(1);
    EXPECT_EQ(g.Estrellado, -1);
}

// Formula drag by hand: x^2 / 42 + 2.6 x 0.004, times the control factors.
TEST_F(CoefficientsTest, FormulaDrag) {
    Glider& g = Gliders[2];
    g.AnguloAtaque = 6;
    EXPECT_NEAR(Calcula_Resistencia(2), 36.0 / 42 + 0.0104, 1e-5);
    g.EnPerdida = -1;
    g.AnguloAtaque = 5;
    EXPECT_NEAR(Calcula_Resistencia(2), 225.0 / 42 + 0.0104, 1e-4) << "a stall reads at least 15 degrees";
    g.EnPerdida = 0;
    g.AnguloAtaque = 6;
    g.EnTierra = -1;
    EXPECT_NEAR(Calcula_Resistencia(2), 4.0 / 42 + 0.0104, 1e-5) << "a third of the angle on the ground";
    g.EnTierra = 0;
    g.AnguloDerrape = -20;
    g.Aerofrenos = 0.5f;
    EXPECT_NEAR(Calcula_Resistencia(2), (36.0 / 42 + 0.0104) * 1.5 * 2.5, 1e-4);
    GliderTypes[1].TrenRetractil = -1;
    EXPECT_NEAR(Calcula_Resistencia(2), (36.0 / 42 + 0.0104) * 1.5 * 2.5 * 1.06, 1e-4);
}

// Three points after entry 0, counted as the polar reader counts them (points - 1).
TEST_F(CoefficientsTest, TableDragInterpolatesAndExtrapolates) {
    AircraftDef& t = GliderTypes[1];
    t.NumPuntosPolar = 2;
    t.PolarAngulo = {0, 2, 5, 10};
    t.PolarResistencia = {0.01f, 0.02f, 0.05f, 0.15f};
    struct Case { float angle; bool ground; float want; };
    // Straight lines through the table's neighbouring entries, by hand.
    const Case cases[] = {{3.5f, false, 0.035f}, {3.5f, true, 0.035f}, {1, false, 0.015f},
                          {10, false, 0.15f}, {12, false, 0.19f}, {-3.5f, false, 0.035f}};
    for (const Case& c : cases) {
        Gliders[2].AnguloAtaque = c.angle;
        Gliders[2].EnTierra = c.ground ? -1 : 0;
        EXPECT_NEAR(Interpola_Polar(2), c.want, 1e-5) << c.angle;
    }
}

// A measured polar of two points, 90 km/h at -0.60 m/s and 70 km/h at -0.75 m/s. By hand:
// glide angles atan(0.024) = 1.374834 and atan(0.75 / 19.44444) degrees; slope
// K0 = (1 - 1/42) x 450 x 9.8 / 25^2 / 1.374834; the slower point sits where band 1 carries its
// lift 450 x 9.8 x cos(glide) / 19.44444^2 = 11.65533, at 11.65533 / K0 = 2.326386 degrees, with
// that lift times its glide slope 0.75 / 19.44444 as drag. The drag read at that angle is that
// point's.
TEST_F(CoefficientsTest, TableDragReachesTheLastPolarPoint) {
    vant::testing::TempProgramFolder folder;
    folder.write("Aircrafts/Polars/Standard.pla", "90,-0.60\r\n70,-0.75\r\n");
    Lee_Polar_Pla(1);
    ASSERT_EQ(GliderTypes[1].NumPuntosPolar, 1);
    EXPECT_NEAR(GliderTypes[1].PolarAngulo[2], 2.326386, 1e-4);
    Gliders[2].AnguloAtaque = 2.326386f;
    EXPECT_NEAR(Interpola_Polar(2), 11.65533 * (0.75 / 19.444444), 1e-4);
}

TEST_F(CoefficientsTest, ThrustAroundTheEngineSpeedLimit) {
    AircraftDef& t = GliderTypes[1];
    t.FactorEmpuje = 1000;
    t.VelLimite = 40;
    struct Case { float v, h, want; };
    // k = ((288 - 6.5) / 288)^1.31 = 0.970539 at 1000 m.
    const Case cases[] = {{0, 0, 750}, {40, 0, 1000}, {47.9f, 0, 1000}, {48, 0, 1000},
                          {58, 0, -1300}, {40, 1000, 970.539f}};
    for (const Case& c : cases) EXPECT_NEAR(Calcula_Empuje(2, c.v, c.h), c.want, 0.01) << c.v << " m/s at " << c.h;
    Gliders[2].Danos = 0x02;
    EXPECT_EQ(Calcula_Empuje(2, 40, 0), 0);
}

}  // namespace
}  // namespace vant::flight::testing
