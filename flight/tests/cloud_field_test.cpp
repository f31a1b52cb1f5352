#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

// A field of radius 2 around the own glider at (5000, 5000) over ground rising 1 m per 50 m
// eastward; the 6 x 6 pattern active everywhere but at pattern cell (2, 3), strength 2.
class CloudFieldTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        flat_grid(40, 0);
        for (int i = 0; i <= 41; ++i)
            for (int j = 0; j <= 41; ++j) Celdas(i, j).height = 10.0f * i;
        PeriodoNubes = 6;
        ActividadNubes.redim(1, 6, 1, 6);
        FuerzaNubes.redim(1, 6, 1, 6);
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                ActividadNubes(i, j) = 1;
                FuerzaNubes(i, j) = 2;
            }
        ActividadNubes(2, 3) = 0;
        CeldaNubeX = CeldaNubeZ = 2000;
        RadioNubes = 2;
        Nubes.redim(0, 4, 0, 4);
        AlturasNubes.redim(0, 4, 0, 4);
        Gliders[1].Posicion = {5000, 800, 5000};
        CentroSuelo[0] = -30000;   // the camera's ground window elsewhere: the field stays round the glider
        CentroSuelo[2] = 12000;
        EdadCampoNubes = 40;
        BaseNubes = 1500;
        TechoTermica = 1300;
        NumCloudTypes = 2;
        LadoMapaClusters = 12;
        MapaClusters.redim(1, 12, 1, 12);
        for (int a = 1; a <= 12; ++a)
            for (int b = 1; b <= 12; ++b) MapaClusters(a, b) = static_cast<int16_t>(100 * a + b);
    }
};

TEST_F(CloudFieldTest, NegativeCoordinatesWrapIntoTheLastRows) {
    // a = round(-2000 / 2000) = -1 gives row 12, not 0; b = round(3000 / 2000) = 2 (halves to even).
    EXPECT_EQ(iCloudsCluster(-2000, 3000), 12 * 100 + 3);
    EXPECT_EQ(iCloudsCluster(0, 0), 101);
    DerivaNubesX = 2000;
    EXPECT_EQ(iCloudsCluster(0, 0), 12 * 100 + 1);
}

TEST_F(CloudFieldTest, BuildsCellsAroundTheOwnGlider) {
    Genera_Campo_Nubes();
    // u = 5000: a = 2, fx = 0.5, pattern origin (3, 3). Cell offset (1, -1) is pattern (4, 2).
    const Tipo_Nube& n = Nubes(3, 1);
    EXPECT_FLOAT_EQ(n.x, (1 - 0.5f) * 2000 + 5000);
    EXPECT_FLOAT_EQ(n.z, (-1 - 0.5f) * 2000 + 5000);
    EXPECT_EQ(n.cell_i, 4);
    EXPECT_EQ(n.cell_j, 2);
    EXPECT_NEAR(n.ground, 6000.0f / 50, 1e-3);
    EXPECT_NEAR(n.ground_plus_300, 420, 1e-3);
    EXPECT_NEAR(n.base, 1620, 1e-3);
    EXPECT_NEAR(n.top, 1420, 1e-3);
    EXPECT_FLOAT_EQ(n.strength, 1.8f) << "weather off: 0.9 of the pattern";
    EXPECT_FLOAT_EQ(n.state, 9.1f);
    EXPECT_EQ(n.cloud_type, 1) << "types beyond NumCloudTypes fall back to the first";
    EXPECT_EQ(EdadCampoNubes, 0);
    // Offset (-1, 0) is pattern (2, 3), inactive: no cloud, position untouched.
    EXPECT_EQ(Nubes(1, 2).state, 0);
    EXPECT_EQ(Nubes(1, 2).x, 0);
    EXPECT_FLOAT_EQ(Nubes(0, 0).x, (-2 - 0.5f) * 2000 + 5000);
}

TEST_F(CloudFieldTest, YoungThermalsRiseUpwind) {
    EdadCampoNubes = 10;
    VientoX = 10;
    Genera_Campo_Nubes();
    // Source 10 / 2 x 10 = 50 m upwind (west): 1 m lower ground than under the cloud.
    EXPECT_NEAR(Nubes(3, 1).ground, 6000.0f / 50 - 1, 1e-3);
    EXPECT_NEAR(AlturasNubes(3, 1), 6000.0f / 50, 1e-3);
}

// A cold front rising north to its low and a warm front coming south to it are opposed: the
// stratus is where the own glider flies, (6000, 2000), and the cloud there (pattern cell (4, 2),
// the centre cell) is twice as strong. The camera's own front point plays no part.
TEST_F(CloudFieldTest, StratusDoublesTheStrengthAtItsPoint) {
    MeteoActivo = true;
    EscalaX = EscalaZ = 1;
    Meteo.redim(3);
    NumMeteo = 3;
    Meteo[1].type = 1;
    Meteo[1].current_x = 10, Meteo[1].current_z = 10;
    Meteo[2].type = 3, Meteo[2].owning_low = 1;
    Meteo[2].current_x = 10, Meteo[2].current_z = -10;
    Meteo[3].type = 4, Meteo[3].owning_low = 1;
    Meteo[3].current_x = 10, Meteo[3].current_z = 30;
    for (int e = 1; e <= 3; ++e) Meteo[e].points_used = 1;
    Gliders[1].Posicion = {6000, 800, 2000};
    Genera_Campo_Nubes();
    EXPECT_FLOAT_EQ(Nubes(2, 2).x, 6000);
    EXPECT_FLOAT_EQ(Nubes(2, 2).z, 2000);
    EXPECT_EQ(Nubes(2, 2).cell_i, 4);
    EXPECT_EQ(Nubes(2, 2).cell_j, 2);
    EXPECT_FLOAT_EQ(Nubes(2, 2).front, -0.0f);
    EXPECT_FLOAT_EQ(Nubes(2, 2).strength, 3.6f);
}

}  // namespace
}  // namespace vant::flight::testing
