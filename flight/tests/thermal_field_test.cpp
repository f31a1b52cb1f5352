#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

// 2000 m cloud cells, the maps empty, flat ground at 0 (20 km square), and a cloud grid of
// radius 4 laid on the lattice from (-8000, -8000): cell (i, k) at (-8000 + 2000 i, -8000 + 2000 k),
// thermal floor 300, no thermal until a test sets one.
class ThermalFieldTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        cloud_grid_of_radius_4();
    }
    Glider& glider_at_point(int16_t index, float x, float y, float z) {
        Glider& g = Gliders[index];
        g.Posicion = {x, y, z};
        g.AlturaSuelo = y;
        return g;
    }
};

TEST_F(ThermalFieldTest, SpiralWalkVisitsRingsInOrder) {
    // Ring 1 by hand from the square walk: down, right, up, up, left, left, down, down.
    const std::vector<std::pair<int, int>> ring1 = {{0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1},
                                                    {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    std::vector<std::pair<int, int>> seen;
    int16_t i = 0, k = 0;
    do seen.emplace_back(i, k);
    while (!Espiral_Paso(i, k, 1));
    EXPECT_EQ(seen, ring1);
    int count = 0;
    i = k = 0;
    do ++count;
    while (!Espiral_Paso(i, k, 3));
    EXPECT_EQ(count, 49);
    EXPECT_EQ(i, -3);
    EXPECT_EQ(k, -3);
}

// Map index of the nearest lattice node, worked by hand: a = floor(u), rx rounded, i = a mod 6
// + 1 + nearest(rx / 2000), wrapped into 1..6; halves go to the even neighbour.
TEST_F(ThermalFieldTest, ActiveCellTakesTheNearestNodeOfTheDriftingLattice) {
    struct Case { float drift, x; int16_t want; };
    const Case cases[] = {
        {0, -100, 1}, {0, -1500, 6}, {0, 0, 1}, {0, 1000, 1}, {0, 1001, 2}, {0, 3000, 2},
        {500, 500, 1}, {0, -11000, 1}, {0, -13000, 6}, {0, 23000, 6},
    };
    for (const Case& c : cases) {
        DerivaNubesX = DerivaNubesZ = c.drift;
        int16_t i = 0, k = 0;
        Celda_Activa(c.x, c.x, i, k);
        EXPECT_EQ(i, c.want) << "x = " << c.x << " drift " << c.drift;
        EXPECT_EQ(k, c.want) << "z = " << c.x << " drift " << c.drift;
    }
    DerivaNubesX = DerivaNubesZ = 0;
    int16_t i = 0, k = 0;
    EXPECT_FALSE(Celda_Activa(-100, -1500, i, k));
    FuerzaNubes(1, 6) = 0.5f;
    EXPECT_TRUE(Celda_Activa(-100, -1500, i, k));
}

TEST_F(ThermalFieldTest, ThermalCellNeedsFloorAndStateAndFillsIndexesOutside) {
    Nubes(7, 4).state = 1;
    int16_t i = 0, k = 0;
    // (5900 + 8000) / 2000 = 6.95 -> 7; (-100 + 8000) / 2000 = 3.95 -> 4.
    EXPECT_TRUE(Celda_Termica(5900, 300, -100, i, k));
    EXPECT_EQ(i, 7);
    EXPECT_EQ(k, 4);
    EXPECT_FALSE(Celda_Termica(5900, 299, -100, i, k));
    Nubes(7, 4).state = 0.99f;
    EXPECT_FALSE(Celda_Termica(5900, 300, -100, i, k));
    EXPECT_FALSE(Celda_Termica(10000, 1000, -10000, i, k));
    EXPECT_EQ(i, 9);
    EXPECT_EQ(k, -1);
}

TEST_F(ThermalFieldTest, MapSearchTakesTheNearestReachableCorner) {
    // From (1000, 1000): corner (0, 0) is map (1, 1); offset (1, 1) is map (2, 2) at (2000, 2000).
    // Both lie 1414.2 m away; need = 1.1 x 1414.2 / 40 = 38.9 m, spare 1000 - 300 = 700.
    ActividadNubes(1, 1) = 3;
    ActividadNubes(2, 2) = 1;
    FuerzaNubes(1, 1) = 0.2f;
    FuerzaNubes(2, 2) = 0.5f;
    float tx = -1, tz = -1, s = -1;
    EXPECT_EQ(Ciclo_Termica(1, 40, 1000, 1000, 1000, tx, tz, s), 1);   // 0.2 is not above 1 / 5
    EXPECT_FLOAT_EQ(tx, 2000);
    EXPECT_FLOAT_EQ(tz, 2000);
    EXPECT_FLOAT_EQ(s, 2.51f);
    // With threshold 0 the centre corner comes first and a tie does not displace it.
    EXPECT_EQ(Ciclo_Termica(0, 40, 1000, 1000, 1000, tx, tz, s), 3);
    EXPECT_FLOAT_EQ(tx, 0);
    EXPECT_FLOAT_EQ(s, 1.01f);
    // 330 m up leaves 30 m to spare, less than the 38.9 m needed: nothing, outputs kept.
    tx = tz = s = -1;
    EXPECT_EQ(Ciclo_Termica(1, 40, 1000, 330, 1000, tx, tz, s), 0);
    EXPECT_EQ(Ciclo_Termica(1, 0, 1000, 1000, 1000, tx, tz, s), 0);   // no glide ratio, no reach
    EXPECT_FLOAT_EQ(tx, -1);
    EXPECT_FLOAT_EQ(s, -1);
}

TEST_F(ThermalFieldTest, ThermalUnderGliderNearTheViewer) {
    Nubes(5, 5).state = 2.6f;   // (2000, 2000)
    Nubes(4, 4).state = 1.0f;   // (0, 0): a state of 1 is not enough
    VientoX = 2;
    Glider& g = glider_at_point(2, 1000, 1000, 1000);
    g.CeldaTermica = {1, 1};
    EXPECT_TRUE(Termica_Glider(2));
    EXPECT_FLOAT_EQ(g.Objetivo.x, 2000);
    EXPECT_FLOAT_EQ(g.Objetivo.z, 2000);
    EXPECT_FLOAT_EQ(g.Objetivo.y, 500);
    EXPECT_EQ(g.ObjetivoTermica, -1);
    EXPECT_EQ(g.CeldaTermica[0], 1);   // not circling: the cell is left alone
    g.EnTermica = -1;
    EXPECT_TRUE(Termica_Glider(2));
    EXPECT_EQ(g.CeldaTermica[0], 5);
    EXPECT_EQ(g.CeldaTermica[1], 5);
    Nubes(5, 5).state = 0;
    EXPECT_FALSE(Termica_Glider(2));
    EXPECT_EQ(g.ObjetivoTermica, 0);
    EXPECT_EQ(g.CeldaTermica[0], 0);
    EXPECT_EQ(g.CeldaTermica[1], 0);
}

TEST_F(ThermalFieldTest, ColumnsLeanWithTheWindByTheClimbTime) {
    // Clouds A (2000, 2000) and B (0, 2000), glider at (1000, 1000), wind 10 m/s east.
    // 1500 m up: lead 250 s, A at x 4500 (3640 m), B at 2500 (1803 m): B.
    // 200 m up: lead -50 s (upwind), A at 1500 (1118 m), B at -500 (1803 m): A.
    Nubes(5, 5).state = 3;
    Nubes(4, 5).state = 3;
    VientoX = 10;
    Glider& g = glider_at_point(2, 1000, 1500, 1000);
    EXPECT_TRUE(Termica_Glider(2));
    EXPECT_FLOAT_EQ(g.Objetivo.x, 0);
    g.AlturaSuelo = 200;
    EXPECT_TRUE(Termica_Glider(2));
    EXPECT_FLOAT_EQ(g.Objetivo.x, 2000);
}

TEST_F(ThermalFieldTest, FarGliderReadsTheMaps) {
    ActividadNubes(2, 2) = 1;
    FuerzaNubes(2, 2) = 0.5f;
    Glider& g = glider_at_point(2, 1000, 1000, 1000);
    g.DistanciaCamara = 9000;   // beyond 16000 / 2
    EXPECT_TRUE(Termica_Glider(2));
    EXPECT_FLOAT_EQ(g.Objetivo.x, 2000);
    EXPECT_FLOAT_EQ(g.Objetivo.z, 2000);
    EXPECT_FLOAT_EQ(g.Objetivo.y, 0);   // altitude - 1000
    FuerzaNubes(2, 2) = 0;
    EXPECT_FALSE(Termica_Glider(2));
    EXPECT_EQ(g.ObjetivoTermica, 0);
}

TEST_F(ThermalFieldTest, NearestThermalForTheLiftTakesAWeakOneWhenNearest) {
    Nubes(4, 4).state = 0.1f;   // (0, 0)
    Nubes(5, 5).state = 3;      // (2000, 2000)
    glider_at_point(2, 500, 1000, 500);
    int16_t i = -1, k = -1;
    float tx = -1, tz = -1, s = -1;
    EXPECT_TRUE(Termica_Cercana(2, i, k, tx, tz, s));
    EXPECT_EQ(i, 4);
    EXPECT_EQ(k, 4);
    EXPECT_FLOAT_EQ(tx, 0);
    EXPECT_FLOAT_EQ(s, 0.1f);
    // Far away: the map thermal, cell (0, 0).
    ActividadNubes(1, 1) = 1;
    FuerzaNubes(1, 1) = 0.4f;
    Gliders[2].DistanciaCamara = 9000;
    EXPECT_TRUE(Termica_Cercana(2, i, k, tx, tz, s));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(k, 0);
    EXPECT_FLOAT_EQ(s, 2.01f);
}

TEST_F(ThermalFieldTest, LimitedSearchNearAndFarFromTheEye) {
    Nubes(5, 5).state = 3;   // (2000, 2000)
    Nubes(6, 6).state = 3;   // (4000, 4000)
    Glider& g = glider_at_point(2, 21000, 0, 1000);
    g.DistanciaCamara = 0;
    float tx = -1, tz = -1;
    EXPECT_TRUE(Busca_Termica_Limite(2, 3000, 0, 3500, tx, tz));   // no height test near the eye
    EXPECT_FLOAT_EQ(tx, 4000);
    // Far: from (21000, y, 1000) the corner (20000, 0) is map (5, 1), 1414.2 m away; at glide
    // ratio 30 it needs 1.1 x 1414.2 / 30 = 51.85 m above its floor of 300 m.
    ActividadNubes(5, 1) = 1;
    FuerzaNubes(5, 1) = 0.5f;
    g.DistanciaCamara = 9000;
    EXPECT_FALSE(Busca_Termica_Limite(2, 21000, 350, 1000, tx, tz));
    EXPECT_TRUE(Busca_Termica_Limite(2, 21000, 352, 1000, tx, tz));
    EXPECT_FLOAT_EQ(tx, 20000);
    EXPECT_FLOAT_EQ(tz, 0);
    // The own glider searches the field at any distance from the camera: it sees no map thermal.
    Gliders[1].DistanciaCamara = 9000;
    EXPECT_FALSE(Busca_Termica_Limite(1, 21000, 352, 1000, tx, tz));
}

TEST_F(ThermalFieldTest, SearchesWithoutFieldOrTypeDoNotFail) {
    Nubes.clear();
    PeriodoNubes = 0;
    ActividadNubes.clear();
    FuerzaNubes.clear();
    Glider& g = glider_at_point(2, 1000, 1000, 1000);
    int16_t i = 0, k = 0;
    float tx = 0, tz = 0, s = 0;
    EXPECT_FALSE(Termica_Glider(2));
    EXPECT_FALSE(Termica_Cercana(2, i, k, tx, tz, s));
    EXPECT_FALSE(Busca_Termica_Limite(2, 1000, 1000, 1000, tx, tz));
    EXPECT_FALSE(Celda_Activa(1000, 1000, i, k));
    g.DistanciaCamara = 9000;
    EXPECT_FALSE(Termica_Glider(2));
    Busca_Termica(2, 0, 0);
    EXPECT_EQ(g.ObjetivoTermica, 0);
}

}  // namespace
}  // namespace vant::flight::testing
