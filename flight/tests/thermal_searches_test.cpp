#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

// The grid of the thermal-field tests: radius 4, cell (i, k) at (-8000 + 2000 i, -8000 + 2000 k),
// floor 300. The searching glider flies at (0, 2000, 0), cell (4, 4), 2000 m above flat ground,
// so every cell of the grid is within its reach at glide ratio 42.
class ThermalSearchTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        cloud_grid_of_radius_4();
        Glider& g = Gliders[2];
        g.Posicion = {0, 2000, 0};
        g.AlturaSuelo = 2000;
        g.PuntoTarea = 1;
        g.NumPuntos = 2;
        g.CuentaTermicas = 5;
    }
    // A cloud at offset (di, dk) from the glider's cell.
    void cloud(int di, int dk, float state = 3) { Nubes(4 + di, 4 + dk).state = state; }
    Glider& g() { return Gliders[2]; }
};

TEST_F(ThermalSearchTest, WithoutCloudsOnScreenTheNearestRingIsSkipped) {
    // Target due north. Scores: (1, 1) 0.707, (1, 2) 0.894, (0, 1) 1 but only one ring away.
    cloud(1, 1);
    cloud(1, 2);
    cloud(0, 1);
    Busca_Termica(2, 0, 20000);
    EXPECT_FLOAT_EQ(g().Objetivo.x, 2000);
    EXPECT_FLOAT_EQ(g().Objetivo.z, 4000);
    EXPECT_FLOAT_EQ(g().Objetivo.y, 500);
    EXPECT_EQ(g().ObjetivoTermica, -1);
    EXPECT_EQ(g().CeldaTermica[0], 5);
    EXPECT_EQ(g().CeldaTermica[1], 6);
    EXPECT_EQ(g().CuentaTermicas, 5);
}

TEST_F(ThermalSearchTest, CloudStraightAheadEndsTheWalk) {
    VerNubes = true;
    cloud(1, 1);   // taken first, best 0.707
    cloud(0, 1);   // score 1: taken and the walk ends
    cloud(0, 2);
    Busca_Termica(2, 0, 20000);
    EXPECT_FLOAT_EQ(g().Objetivo.z, 2000);
    EXPECT_EQ(g().CuentaTermicas, 5);   // best stays 0.707
    // The current thermal cell is never chosen again: (1, 1) then (0, 2) straight ahead.
    g().CeldaTermica = {4, 5};
    Busca_Termica(2, 0, 20000);
    EXPECT_FLOAT_EQ(g().Objetivo.x, 0);
    EXPECT_FLOAT_EQ(g().Objetivo.z, 4000);
}

TEST_F(ThermalSearchTest, StraightAheadAtOnceLeavesTheCountAtTwo) {
    cloud(0, 2);
    Busca_Termica(2, 0, 20000);
    EXPECT_FLOAT_EQ(g().Objetivo.z, 4000);
    EXPECT_EQ(g().ObjetivoTermica, -1);
    EXPECT_EQ(g().CuentaTermicas, 2);
}

TEST_F(ThermalSearchTest, NothingAheadFallsBackOnTheThermalUnderTheGlider) {
    cloud(0, -1);   // behind: score -1
    Busca_Termica(2, 0, 20000);
    EXPECT_FLOAT_EQ(g().Objetivo.x, 0);
    EXPECT_FLOAT_EQ(g().Objetivo.z, -2000);
    EXPECT_EQ(g().ObjetivoTermica, -1);
    EXPECT_EQ(g().CuentaTermicas, 2);
}

TEST_F(ThermalSearchTest, AimsFifteenKilometresAlongAFarCourse) {
    // Next point 40 km north, wind 20 m/s east, lead 500 s: aiming at 15 km gives the direction
    // (-10000, 15000) ~ offset (-2, 3), met first in ring 3; aiming at the point itself would give
    // (-10000, 40000) ~ offset (-1, 4) in ring 4.
    VientoX = 20;
    g().PuntosRuta[1] = {0, 0, 40000};
    cloud(-2, 3);
    cloud(-1, 4);
    Busca_Termica(2, 0, 0);
    EXPECT_FLOAT_EQ(g().DistanciaPunto, 40000);
    EXPECT_FLOAT_EQ(g().Objetivo.x, -4000);
    EXPECT_FLOAT_EQ(g().Objetivo.z, 6000);
}

TEST_F(ThermalSearchTest, HeadingForTheLandingPointMeasuresToTheLastTaskPoint) {
    // Point N = 2 at (0, 30000), the landing point at (30000, 0): D = 30000, the course towards the
    // landing point (+x), T = (0, 30000) - 15000 (1, 0) = (-15000, 30000), direction (-1, 2).
    // Ring 2 meets (0, 2) (0.894) before (-1, 2) (1).
    g().PuntosRuta[2] = {0, 0, 30000};
    g().PuntosRuta[3] = {30000, 0, 0};
    g().PuntoTarea = 3;
    cloud(0, 2);
    cloud(-1, 2);
    Busca_Termica(2, 0, 0);
    EXPECT_FLOAT_EQ(g().DistanciaPunto, 30000);
    EXPECT_FLOAT_EQ(g().Objetivo.x, -2000);
    EXPECT_FLOAT_EQ(g().Objetivo.z, 4000);
}

TEST_F(ThermalSearchTest, NotUnderWayTakesTheFirstUsableCloudAroundItsCell) {
    g().PuntoTarea = 0;
    g().CeldaTermica = {4, 4};
    cloud(1, 0);
    Nubes(5, 4).ground_plus_300 = 2500;   // floor above the glider
    cloud(-1, 1, 2);
    cloud(0, 2);
    Busca_Termica(2, 0, 0);
    EXPECT_EQ(g().CeldaTermica[0], 3);
    EXPECT_EQ(g().CeldaTermica[1], 5);
    EXPECT_FLOAT_EQ(g().Objetivo.x, -2000);
    EXPECT_EQ(g().ObjetivoTermica, -1);
    EXPECT_EQ(g().CuentaTermicas, 2);
}

// A glider that works no thermal has thermal cell (0, 0), which is also the grid's far corner: it
// looks around where it flies, not around the corner 11 km away.
TEST_F(ThermalSearchTest, NotUnderWayWithoutAThermalLooksAroundItsOwnCell) {
    g().PuntoTarea = 0;
    g().CeldaTermica = {0, 0};
    Nubes(1, 1).state = 3;   // next to the corner
    cloud(1, 0);             // next to the glider
    Busca_Termica(2, 0, 0);
    EXPECT_EQ(g().CeldaTermica[0], 5);
    EXPECT_EQ(g().CeldaTermica[1], 4);
    EXPECT_FLOAT_EQ(g().Objetivo.x, 2000);
    EXPECT_FLOAT_EQ(g().Objetivo.z, 0);
    EXPECT_EQ(g().ObjetivoTermica, -1);
}

// Far gliders: candidates on the world lattice, cx = x + (di - fx) 2000 with fx = (x mod 2000) / 2000.
TEST_F(ThermalSearchTest, FarGliderSearchesTheMaps) {
    // From (1000, 2000, 1000): map cell (1, 1), fx = fz = 0.5. Offsets (1, 2) and (0, 2) are map
    // cells (2, 3) and (1, 3) at (2000, 4000) and (0, 4000), both scoring 0.9487; the first is
    // taken. The maps repeat every six cells: offset (1, 8) is map (2, 3) again, at (2000, 16000),
    // scoring 15000 / 15033 = 0.9978, which is taken and ends the walk (best stays 0.9487).
    Glider& f = g();
    f.Posicion = {1000, 2000, 1000};
    f.DistanciaCamara = 9000;
    FuerzaNubes(2, 3) = 0.5f;
    FuerzaNubes(1, 3) = 0.5f;
    Busca_Termica(2, 1000, 30000);
    EXPECT_FLOAT_EQ(f.Objetivo.x, 2000);
    EXPECT_FLOAT_EQ(f.Objetivo.z, 16000);
    EXPECT_FLOAT_EQ(f.Objetivo.y, 200);   // 200 m above the ground
    EXPECT_EQ(f.ObjetivoTermica, -1);
    EXPECT_EQ(f.CuentaTermicas, 5);
}

TEST_F(ThermalSearchTest, FarCandidateStraightAheadOnTheFirstTry) {
    // From (0, 2000, 1000): fx = 0, fz = 0.5; offset (0, 2) is map (1, 3) at (0, 4000), due north.
    Glider& f = g();
    f.Posicion = {0, 2000, 1000};
    f.DistanciaCamara = 9000;
    FuerzaNubes(1, 3) = 0.5f;
    Genera_Termica(2, 0, 30000);
    EXPECT_FLOAT_EQ(f.Objetivo.x, 0);
    EXPECT_FLOAT_EQ(f.Objetivo.z, 4000);
    EXPECT_EQ(f.CuentaTermicas, 2);
    // A strength of 0.2 is not enough; nothing under it either: the flag is cleared.
    FuerzaNubes(1, 3) = 0.2f;
    Genera_Termica(2, 0, 30000);
    EXPECT_EQ(f.ObjetivoTermica, 0);
}

}  // namespace
}  // namespace vant::flight::testing
