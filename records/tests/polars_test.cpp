#include "records/records.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class Polars : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        NumTipos = 1;
        GliderTypes.redim(1);
        GliderTypes[1].Nombre = "Kite";
        GliderTypes[1].Masa = 300;
        GliderTypes[1].FinezaMaxima = 38;
        MiAvion = 1;
        NumGliders = 1;
        Gliders.redim(1);
        Gliders[1].Planeador = "Kite";
    }
    testing::TempProgramFolder folder;
};

// y = x² − 2x + 3 through (1, 2), (2, 3), (3, 6); y = 0.5 − x through three points on a line.
TEST_F(Polars, ParabolaThroughThreePoints) {
    struct Case { float x1, x2, x3, y1, y2, y3, a, b, c; };
    const Case cases[] = {{1, 2, 3, 2, 3, 6, 1, -2, 3}, {3, 1, 2, 6, 2, 3, 1, -2, 3}, {0, 1, 4, 0.5f, -0.5f, -3.5f, 0, -1, 0.5f}};
    for (const Case& k : cases) {
        float a, b, c;
        Parabola_Tres_Puntos(k.x1, k.x2, k.x3, k.y1, k.y2, k.y3, a, b, c);
        EXPECT_NEAR(a, k.a, 1e-5);
        EXPECT_NEAR(b, k.b, 1e-5);
        EXPECT_NEAR(c, k.c, 1e-5);
    }
}

// The rows of the loading fixture in another order: the same table by angle of attack, while
// the minimum speed is the first usable row's 100 km/h (Vt = 38/3.6 + 27.7778, Vc = 2 × 38/3.6 +
// 27.7778). By hand (double precision): K0 = (1 − 1/38) × 300 × 9.8 / 22.2222² / 2.96241; each
// row's lift 300 × 9.8 × cos γ / v² is met on the bands at the angle below, its drag is that lift
// × −sink / v; entry 0 is the parabola through the three fastest rows.
TEST_F(Polars, RowsInAnyOrderGiveATableSortedByAngle) {
    folder.write("Aircrafts/Polars/Kite.pla",
                 "100,-1.60\r\n60,-1.30\r\n0,0\r\n130,-2.60\r\n70,-1.10\r\n120,0.5\r\n80,-1.15\r\n");
    Lee_Polar_Pla(1);
    const AircraftDef& t = GliderTypes[1];
    EXPECT_NEAR(t.VelMinima, 27.77778, 1e-4);
    EXPECT_NEAR(t.VelTravesia, 38.33333, 1e-4);
    EXPECT_NEAR(t.VelCrucero, 48.88889, 1e-4);
    EXPECT_NEAR(t.Incidencia, 2.96241, 1e-4);
    EXPECT_NEAR(t.VelReferencia, 22.22222, 1e-4);
    ASSERT_EQ(t.NumPuntosPolar, 4);
    // 130, 100, 80, 70 and 60 km/h.
    const float want_angles[] = {0, 1.149207f, 1.943965f, 3.054876f, 4.382153f, 6.654122f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(t.PolarAngulo[i], want_angles[i], 1e-4) << i;
    EXPECT_NEAR(t.PolarResistencia[0], 0.0883095, 1e-5);
    EXPECT_NEAR(t.PolarResistencia[5], 0.823052, 1e-4);
}

// A repeated row counts once: two entries at one angle would leave the flight model's straight
// line beyond the slowest point with no slope to take.
TEST_F(Polars, RepeatedRowGivesOneEntry) {
    folder.write("Aircrafts/Polars/Kite.pla", "60,-1.30\r\n60,-1.30\r\n70,-1.10\r\n80,-1.15\r\n100,-1.60\r\n130,-2.60\r\n");
    Lee_Polar_Pla(1);
    const AircraftDef& t = GliderTypes[1];
    ASSERT_EQ(t.NumPuntosPolar, 4);
    for (int i = 1; i <= 5; ++i) EXPECT_GT(t.PolarAngulo[i], t.PolarAngulo[i - 1]) << i;
    EXPECT_NEAR(t.PolarAngulo[5], 6.654122f, 1e-4);
}

// One row, 90 km/h at −1 m/s: angle atan(1/25) = 2.29061°, no table.
TEST_F(Polars, OneUsableRowResetsTermsButGivesNoTable) {
    folder.write("Aircrafts/Polars/Kite.pla", "90,-1.0\r\n50,0\r\n");
    GliderTypes[1].NumPuntosPolar = 3;
    Lee_Polar_Pla(1);
    const AircraftDef& t = GliderTypes[1];
    EXPECT_EQ(t.NumPuntosPolar, 0);
    EXPECT_NEAR(t.Incidencia, 2.29061, 1e-4);
    EXPECT_EQ(t.VelMinima, 25.0f);
    EXPECT_EQ(t.VelReferencia, 25.0f);
}

// Twelve rows from 65 to 175 km/h, out of speed order: the table keeps both ends of the polar,
// the 175 km/h row as its smallest angle and the 65 km/h row as its largest (keeping the nine
// smallest angles would drop 80, 70 and 65 km/h). By hand as above, with Vref 110 km/h and
// incidence atan(0.619 / 30.5556) = 1.160550°.
TEST_F(Polars, LongPolarKeepsBothEnds) {
    folder.write("Aircrafts/Polars/Kite.pla",
                 "100,-0.575\r\n65,-0.594\r\n175,-1.441\r\n80,-0.553\r\n70,-0.575\r\n90,-0.553\r\n"
                 "110,-0.619\r\n120,-0.685\r\n130,-0.773\r\n140,-0.883\r\n150,-1.015\r\n160,-1.169\r\n");
    Lee_Polar_Pla(1);
    const AircraftDef& t = GliderTypes[1];
    EXPECT_EQ(t.NumPuntosPolar, 8);
    EXPECT_NEAR(t.Incidencia, 1.160550, 1e-4);
    EXPECT_NEAR(t.VelMinima, 100 / 3.6, 1e-4);
    EXPECT_NEAR(t.PolarAngulo[1], 0.470722, 1e-4);
    EXPECT_NEAR(t.PolarResistencia[1], 0.0368650, 1e-5);
    EXPECT_NEAR(t.PolarAngulo[9], 3.588126, 1e-4);
    EXPECT_NEAR(t.PolarResistencia[9], 0.296528, 1e-4);
    for (int i = 2; i <= 9; ++i) EXPECT_GT(t.PolarAngulo[i], t.PolarAngulo[i - 1]) << i;
}

// A row that needs more lift than the curve gives at 10 degrees (20 km/h needs 95.3, the curve
// 7.1 K0 = 21.3) is left out; 100 and 80 km/h make the table, the slower at 5.9505 / K0 = 1.98470°
// with K0 = (1 − 1/38) × 300 × 9.8 / 27.7778² / 1.237396 = 2.99821.
TEST_F(Polars, RowTheLiftCurveCannotCarryIsLeftOut) {
    folder.write("Aircrafts/Polars/Kite.pla", "100,-0.6\r\n80,-0.7\r\n20,-3.0\r\n");
    Lee_Polar_Pla(1);
    const AircraftDef& t = GliderTypes[1];
    ASSERT_EQ(t.NumPuntosPolar, 1);
    EXPECT_NEAR(t.PolarAngulo[2], 1.98470, 1e-4);
    EXPECT_NEAR(t.PolarResistencia[2], 0.187442, 1e-5);
}

TEST_F(Polars, NoPlaFileChangesNothing) {
    GliderTypes[1].Incidencia = 2.6f;
    Lee_Polar_Pla(1);
    EXPECT_EQ(GliderTypes[1].Incidencia, 2.6f);
    EXPECT_FALSE(Lee_Pla_Spline());
}

// Ratios over points 1..3 only: 70 km/h 32.4, 90 km/h 35.7, 110 km/h 30.6 (the first point's
// 138.9 and the last's 111.1 are not considered).
TEST_F(Polars, PolFileNamedByTheDefinition) {
    folder.write("Aircrafts/Def/Kite.def", "\"KitePolar.x\",\"p\"\r\n");
    folder.write("Aircrafts/Polars/KitePolar.pol", "50,-0.1\r\n70,-0.6\r\n90,-0.7\r\n110,-1.0\r\n200,-0.5\r\n");
    ASSERT_TRUE(Lee_Def_Polar());
    EXPECT_EQ(NumPolar, 4);
    EXPECT_EQ(PolarSpline[0].speed_kmh, 50.0f);
    EXPECT_EQ(PolarSpline[4].sink_ms, -0.5f);
    EXPECT_EQ(HundimientoMejorPlaneo, -0.7f);
}

TEST_F(Polars, PolFileFallsBackToTheGliderName) {
    folder.write("Aircrafts/Def/Kite.def", "\"Other.x\"\r\n");
    folder.write("Aircrafts/Polars/Kite.pol", "60,-1\r\n80,-0.8\r\n100,-1\r\n");
    ASSERT_TRUE(Lee_Def_Polar());
    EXPECT_EQ(NumPolar, 2);
    EXPECT_EQ(HundimientoMejorPlaneo, -0.8f);

    reset_records_globals();
    Gliders.redim(1);
    Gliders[1].Planeador = "Kite";
    folder.write("Aircrafts/Def/Kite.def", "\"NoDot\"\r\n");
    EXPECT_FALSE(Lee_Def_Polar());
    EXPECT_EQ(NumPolar, 0);
    EXPECT_TRUE(PolarSpline.empty());
}

// Knots 10 m/s apart, step 40 / 19 × 1.005 = 2.1158: each segment restarts at its knot and takes
// five samples, so twenty are filled and sample 21 stays 0.
TEST_F(Polars, SplineSamplesRestartAtEachKnot) {
    OneBasedTable<float> X, Y;
    X.redim(5);
    Y.redim(5);
    for (int i = 1; i <= 5; ++i) {
        X[i] = 10.0f * i;
        Y[i] = -1.0f;
    }
    ZeroBasedTable<float> SX, SY;
    Spline_Sistema(X, Y, 5);
    Spline_Elimina(5);
    Spline_Evalua(X, Y, SX, SY, 20, 5);
    ASSERT_EQ(SX.upper(), 21);
    EXPECT_EQ(SX[1], 10.0f);
    EXPECT_NEAR(SX[5], 10 + 4 * 2.11579f, 1e-3);
    EXPECT_EQ(SX[6], 20.0f);
    EXPECT_NEAR(SY[7], -1.0f, 1e-6);   // a straight polar stays straight
    EXPECT_NE(SX[20], 0.0f);
    EXPECT_EQ(SX[21], 0.0f);
    EXPECT_EQ(SY[21], 0.0f);
}

// The same knots as a .pla (36 to 180 km/h): twenty samples are made, so the flight computer's
// polar ends at the twentieth; no point of 0 km/h follows it.
TEST_F(Polars, SampledPolarEndsAtTheLastSampleMade) {
    folder.write("Aircrafts/Polars/Kite.pla", "36,-1\r\n72,-1\r\n108,-1\r\n144,-1\r\n180,-1\r\n");
    ASSERT_TRUE(Lee_Pla_Spline());
    EXPECT_EQ(NumPolar, 19);
    ASSERT_EQ(PolarSpline.upper(), 19);
    for (int j = 0; j <= NumPolar; ++j) EXPECT_GT(PolarSpline[j].speed_kmh, 30.0f) << j;
    EXPECT_NEAR(PolarSpline[19].speed_kmh, (40 + 4 * 2.11579f) * 3.6f, 1e-2);
}

TEST_F(Polars, SplineOfALongPolarUsesTheFirstHundredKnots) {
    std::string text;
    for (int k = 0; k < 150; ++k) text += std::to_string(60 + k) + ",-" + std::to_string(0.6 + 0.01 * k) + "\r\n";
    folder.write("Aircrafts/Polars/Kite.pla", text);
    ASSERT_TRUE(Lee_Pla_Spline());
    EXPECT_EQ(NumPolar, 20);
    for (int j = 0; j <= 20; ++j) {
        EXPECT_GE(PolarSpline[j].speed_kmh, 60.0f - 1e-3f) << j;
        EXPECT_LE(PolarSpline[j].speed_kmh, 159.0f + 1e-3f) << j;
    }
}

}  // namespace
}  // namespace vant
