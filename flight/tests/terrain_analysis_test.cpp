#include <cmath>
#include <functional>

#include "flight/step_routines.h"
#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

// A 20 x 20 grid of 500 m cells rising 10 m per cell eastward, so every contour runs north-south.
class TerrainAnalysisTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        flat_grid(20, 0);
        for (int i = 0; i <= 21; ++i)
            for (int j = 0; j <= 21; ++j) Celdas(i, j).height = 10.0f * i;
        AlturaMinCeldas = 0;
        AlturaMaxCeldas = 1000;
        CeldasBusqueda = 10;
        Glider& g = Gliders[2];
        g.Posicion = {5250, 2000, 5250};   // cell (10, 10)
        g.AlturaSuelo = 1900;
        g.CotaSuelo = 100;
        g.NormalSuelo = {0, 1, 0};
        g.Velocidad = {0, 0, 30};
    }
    void slope_rows(int from, int to, float value) {
        for (int i = 0; i <= 21; ++i)
            for (int j = from; j <= to; ++j) Celdas(i, j).slope_wind = value;
    }
};

// Wind 10 m/s east: FuerzaViento = 10 / 3.331957 = 3.0012392. A normal (0.6, 0.8, 0) gives
// q = 6 / 3.0012392 = 1.9991742; at the middle height k = 0.5, f = 2.5 q / 3 = 1.6659785; the
// cell value 1 becomes (0.02 f + 1) / 1.02 = 1.0130584.
TEST_F(TerrainAnalysisTest, SlopeValueLagsTowardTheWindOnTheSlope) {
    VientoX = 10;
    FuerzaViento = 10 / 3.331957f;
    Glider& g = Gliders[2];
    g.CotaSuelo = 500;
    g.NormalSuelo = {1.2f, 1.6f, 0};   // normalised in place
    Celdas(10, 10).slope_wind = 1;
    struct Case { float agl, camera, lift; };
    // Slope lift = FuerzaViento x s, times 200 / h above 200 m or when far beyond 200 m.
    const float fs = 3.0012392f * 1.0130584f;
    const Case cases[] = {{300, 500, fs * 200 / 300}, {100, 500, fs}, {100, 2000, fs * 2}, {10, 500, 0}};
    for (const Case& c : cases) {
        Celdas(10, 10).slope_wind = 1;
        g.AlturaSuelo = c.agl;
        g.DistanciaCamara = c.camera;
        Analiza_Terreno(2);
        EXPECT_NEAR(Celdas(10, 10).slope_wind, 1.0130584f, 1e-5);
        EXPECT_NEAR(g.AscendenciaLadera, c.lift, 1e-4) << c.agl << " m, viewer " << c.camera;
    }
    EXPECT_NEAR(g.NormalSuelo.x, 0.6f, 1e-6);

    // The lee: f = -1.6659785 is halved.
    g.NormalSuelo = {-0.6f, 0.8f, 0};
    Celdas(10, 10).slope_wind = 0;
    Analiza_Terreno(2);
    EXPECT_NEAR(Celdas(10, 10).slope_wind, 0.02f * -0.8329893f / 1.02f, 1e-6);
}

// The own glider's slope lift comes from its own ground and the terrain alone: not from the
// ground window drawn round the camera, nor from what another glider (flown by its distance from
// the camera) left in the cell under it. The others still find the own glider's trace there.
TEST_F(TerrainAnalysisTest, TheOwnGliderReadsOnlyItsOwnSlopeValues) {
    VientoX = 10;
    FuerzaViento = 10 / 3.331957f;
    Campo_Viento_Terreno();   // rising eastward into the wind: the same value in every cell
    const float load_value = Celdas(10, 10).own_slope_wind;
    for (int i : {1, 2}) {
        Glider& g = Gliders[i];
        g.Posicion = {5250, 700, 5250};
        g.AlturaSuelo = 150;
        g.CotaSuelo = 500;
        g.NormalSuelo = {0.6f, 0.8f, 0};
        g.DistanciaCamara = 500;
    }
    // Alone, two passes: the value lags from its load value toward 1.6659785 (see above).
    const float once = (0.02f * 1.6659785f + load_value) / 1.02f, twice = (0.02f * 1.6659785f + once) / 1.02f;
    struct Case {
        const char* name;
        std::function<void()> between;
    };
    const Case cases[] = {
        {"alone", [] {}},
        {"another glider on a steeper slope in the cell", [] {
             Gliders[2].NormalSuelo = {0.8f, 0.6f, 0};
             for (int k = 0; k < 50; ++k) Analiza_Terreno(2);
         }},
        {"another ground window drawn", [] { AlturaMinTerreno = 400, AlturaMaxTerreno = 600; }},
    };
    for (const Case& c : cases) {
        Celdas(10, 10).slope_wind = Celdas(10, 10).own_slope_wind = load_value;
        Analiza_Terreno(1);
        c.between();
        Analiza_Terreno(1);
        EXPECT_NEAR(Gliders[1].AscendenciaLadera, FuerzaViento * twice, 1e-5) << c.name;
    }
    Celdas(10, 10).slope_wind = Celdas(10, 10).own_slope_wind = load_value;
    Analiza_Terreno(1);
    EXPECT_NEAR(Celdas(10, 10).slope_wind, once, 1e-6) << "the own glider's trace, for the others";
}

TEST_F(TerrainAnalysisTest, GliderOutsideTheGridOnlyCountsDown) {
    Glider& g = Gliders[2];
    g.Posicion.x = -10;
    g.TiempoCrucero = 5;
    Analiza_Terreno(2);
    EXPECT_FLOAT_EQ(g.TiempoCrucero, 4.98f);
    EXPECT_EQ(g.ModoBusqueda, 0);
}

// Walk 2 runs north one cell a step from row 10; the lift starts at row 13 and three steps with
// the mark set end it at row 16: 6 steps, z = 5250 + 3000. Walk 1 runs south to the grid's edge
// (row 0 is outside the walkable cells): 10 steps. With route points the shorter walk wins.
TEST_F(TerrainAnalysisTest, LeavesTheLeeAlongTheContourTowardTheNearestLift) {
    slope_rows(0, 12, -1);
    slope_rows(13, 21, 0.5f);
    Glider& g = Gliders[2];
    g.PuntoTarea = 1;
    g.NumPuntos = 1;
    g.PuntosRuta[1] = {5250, 0, 40000};
    g.DistanciaPunto = 20000;
    Analiza_Terreno(2);
    EXPECT_EQ(g.ModoBusqueda, -2);
    EXPECT_FLOAT_EQ(g.Objetivo.x, 5250);
    EXPECT_FLOAT_EQ(g.Objetivo.z, 8250);
    EXPECT_FLOAT_EQ(g.FinRecorrido[1], 8250);
    EXPECT_FLOAT_EQ(g.DistanciaObjetivo, 3000);
    EXPECT_NEAR(g.TiempoCrucero, 3000.0f / 18, 1e-3);
    EXPECT_EQ(g.ObjetivoFijado, -1);

    // Without route points the draw of the pass picks: above 0.5, walk 1 (to the southern edge).
    g.ModoBusqueda = 0;
    g.TiempoCrucero = 0;
    g.NumPuntos = 0;
    AzarPaso = 0.7f;
    Analiza_Terreno(2);
    EXPECT_EQ(g.ModoBusqueda, -1);
    EXPECT_FLOAT_EQ(g.Objetivo.z, 250);
}

TEST_F(TerrainAnalysisTest, ZeroSlopeCellStopsTheLeeWalk) {
    slope_rows(0, 21, -1);
    slope_rows(12, 12, 0);
    Glider& g = Gliders[2];
    g.PuntoTarea = 1;
    g.NumPuntos = 1;
    g.DistanciaPunto = 20000;
    Analiza_Terreno(2);
    // North: rows 10, 11, 12 stepped from, stopping on the zero cell: 3 steps. South: 10.
    EXPECT_EQ(g.ModoBusqueda, -2);
    EXPECT_FLOAT_EQ(g.Objetivo.z, 5250 + 1500);
}

// Ridge walk: strong lift (0.9) in rows 11..14, weak (0.3) from row 15 and below row 10, the
// middle band (0.6) at row 10. North ends three weak steps past the ridge (8 steps, row 18),
// south three steps into the weak rows (4 steps).
TEST_F(TerrainAnalysisTest, RidgeRunTowardTheReferencePoint) {
    slope_rows(0, 9, 0.3f);
    slope_rows(10, 10, 0.6f);
    slope_rows(11, 14, 0.9f);
    slope_rows(15, 21, 0.3f);
    float x = 0, z = 0;
    Busca_Ladera(2, 5250, 20000, x, z);
    EXPECT_EQ(Gliders[2].ModoBusqueda, 2);
    EXPECT_FLOAT_EQ(z, 5250 + 8 * 500);
    EXPECT_NEAR(Gliders[2].TiempoCrucero, 8 * 500 / 30.0f, 1e-3);
    Busca_Ladera(2, 5250, 0, x, z);
    EXPECT_EQ(Gliders[2].ModoBusqueda, 1);
    EXPECT_FLOAT_EQ(z, 5250 - 4 * 500);

    slope_rows(0, 21, 0.3f);
    Gliders[2].ObjetivoFijado = 0;
    Busca_Ladera(2, 5250, 20000, x, z);
    EXPECT_EQ(Gliders[2].ModoBusqueda, 0) << "three weak steps both ways: no ridge";
    EXPECT_EQ(Gliders[2].ObjetivoFijado, -1);
}

TEST_F(TerrainAnalysisTest, RidgeWalkStopsAtTheGridEdge) {
    slope_rows(0, 21, 0.9f);
    CeldasBusqueda = 100;
    float x = 0, z = 0;
    Busca_Ladera(2, 5250, 20000, x, z);
    EXPECT_EQ(Gliders[2].ModoBusqueda, 2);
    EXPECT_FLOAT_EQ(z, 5250 + 11 * 500) << "row 21 lies outside the walkable cells";
}

TEST_F(TerrainAnalysisTest, GroundAhead) {
    Glider& g = Gliders[2];
    g.Velocidad = {30, 0, 0};   // 30 s ahead lies 900 m east: ground about 120 m
    g.Posicion.y = 400;
    g.PuntoTarea = 0;
    EXPECT_EQ(Terreno_Delante(2), 0) << "free flight never looks ahead";
    g.PuntoTarea = 1;
    EXPECT_EQ(Terreno_Delante(2), -1);
    g.Posicion.y = 450;
    EXPECT_EQ(Terreno_Delante(2), 0);
}

// Heading north at 30 m/s, 30 s ahead lies (5250, 6150) at 105 m; the sides 900 m west and east
// lie at 87 m and 123 m.
TEST_F(TerrainAnalysisTest, EscapeFromGroundAhead) {
    Glider& g = Gliders[2];
    float x = 0, z = 0;
    g.Posicion.y = 350;
    g.AlturaSuelo = 250;
    EXPECT_EQ(Evita_Terreno(2, x, z), -1);
    EXPECT_FLOAT_EQ(x, 5250);
    EXPECT_FLOAT_EQ(z, 6150);
    g.AlturaSuelo = 300;
    EXPECT_EQ(Evita_Terreno(2, x, z), 0) << "close ahead but 300 m up";

    // Higher: the lower side (west) is the escape, unless well clear of the ground.
    g.Posicion.y = 500;
    g.AlturaSuelo = 140;
    x = z = 0;
    EXPECT_EQ(Evita_Terreno(2, x, z), -1);
    EXPECT_FLOAT_EQ(x, 5250 - 900);
    EXPECT_EQ(g.CuentaTermicas, 2);
    g.ModoBusqueda = 2;
    EXPECT_EQ(Evita_Terreno(2, x, z), 0) << "already running the ridge on that side";
    g.ModoBusqueda = 0;
    g.AlturaSuelo = 200;   // 200 - 123 + 105 > 150 and above 150 m
    EXPECT_EQ(Evita_Terreno(2, x, z), 0);
    g.EnTermica = -1;
    g.AlturaSuelo = 100;
    EXPECT_EQ(Evita_Terreno(2, x, z), 0) << "never while circling";
}

TEST_F(TerrainAnalysisTest, StrongSlopeLiftStartsARidgeRunDownwind) {
    // A slope value of 1 with 3 m/s slope wind strength gives 3 m/s of lift at 150 m near the viewer.
    slope_rows(0, 21, 1);
    FuerzaViento = 3;
    VientoZ = 10 / 3.331957f * 3;
    Glider& g = Gliders[2];
    g.NormalSuelo = {0, 0.6f, 0.8f};
    g.AlturaSuelo = 150;
    g.DistanciaCamara = 500;
    g.PuntoTarea = 1;
    g.NumPuntos = 1;
    g.PuntosRuta[1] = {5250, 0, 40000};   // downwind
    g.DistanciaPunto = 20000;
    g.Posicion.y = 5000;                  // nothing ahead
    CeldasBusqueda = 4;
    Analiza_Terreno(2);
    EXPECT_GT(g.AscendenciaLadera, 0.8f);
    EXPECT_EQ(g.ModoBusqueda, 2) << "Busca_Terreno ran toward the route point";
    EXPECT_GT(g.Objetivo.z, 5250);
}

TEST_F(TerrainAnalysisTest, NearestAirfield) {
    EXPECT_EQ(Base_Cercana(2), 0);
    NumBases = 3;
    Bases.redim(2);
    Bases[0].position = {0, 0, 0};
    Bases[1].position = {5250, 0, 6000};
    Bases[2].position = {5250, 0, 4500};   // as near as airfield 1: the lower index stays
    EXPECT_EQ(Base_Cercana(2), 1);
}

}  // namespace
}  // namespace vant::flight::testing
