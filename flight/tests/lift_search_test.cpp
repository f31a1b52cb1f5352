#include <cmath>
#include <vector>

#include "flight/tests/pilot_fixture.h"

namespace vant::flight::testing {
namespace {

// Glider 2 at (5250, 1000, 5250) heading north (right wing east) at 30 m/s. Where a test checks
// the aim point it reads the aileron: from centred controls one step gives
// (0 - s 0.02)/0.12 x commanded/30 with s = -(u . W) = -u.x, divided by 3 in a search mode over
// open ground.
class LiftSearchTest : public PilotTest {
protected:
    void SetUp() override {
        PilotTest::SetUp();
        one_airfield(0, 0, 0);
        Glider& g = Gliders[2];
        g.Posicion = {5250, 1000, 5250};
        g.VelocidadObjetivo = 30;
    }
    Glider& g() { return Gliders[2]; }
    // Aileron after one step toward a point in the horizontal direction (ux, uz) from the glider.
    float aileron_toward(float ux, float uz, float divide) {
        const float along_wing = ux / std::hypot(ux, uz);
        return (along_wing / divide * 0.02f) / 0.12f * g().VelocidadCompensada / 30;
    }
};

// Target 1000 m north, slope normal (0.6, 0.8, 0): w = (-1, 0, 0), D/K = 0.2. High up the aim
// bends to u - 0.2 w = (0.2, 1); at or below 250 m to (-0.2, 1).
TEST_F(LiftSearchTest, RidgeRunBendsByTheSlope) {
    Glider& gl = g();
    gl.ModoBusqueda = 1;
    gl.NormalSuelo = {0.6f, 0.8f, 0};
    gl.Objetivo = {5250, 1000, 6250};
    Pilota_Ladera(2, 0);
    EXPECT_NEAR(gl.Alerones, aileron_toward(0.2f, 1, 3), 1e-6);
    EXPECT_NEAR(gl.DistanciaObjetivo, std::hypot(400.0f, 2000.0f), 1e-2);

    gl.Alerones = 0;
    gl.AlturaSuelo = 250;
    Pilota_Ladera(2, 0);
    EXPECT_NEAR(gl.Alerones, aileron_toward(-0.2f, 1, 3), 1e-6);

    // Ground close ahead: D/K = 1 and no division of the demand.
    gl.Alerones = 0;
    gl.AlturaSuelo = 1000;
    gl.TerrenoDelante = -1;
    Pilota_Ladera(2, 0);
    EXPECT_NEAR(gl.Alerones, aileron_toward(1, 1, 1), 1e-6);
}

TEST_F(LiftSearchTest, DecideOnlyLeavesTheControls) {
    Glider& gl = g();
    gl.ModoBusqueda = 1;
    gl.NormalSuelo = {0.6f, 0.8f, 0};
    gl.Objetivo = {5250, 1000, 6250};
    Pilota_Ladera(2, -1);
    EXPECT_EQ(gl.Alerones, 0);
    EXPECT_EQ(gl.DistanciaObjetivo, 0);
}

// At the end of a ridge run over flat ground with no slope lift the new ridge search finds no
// ridge (both walks stop after 3 steps): mode 0, so a thermal is asked for. The nearest cloud
// cell (3, 3) at (6000, 6000) is 1061 m away: 1.1 x 1061/42 = 28 m of the 700 m to spare.
class RidgeEndTest : public LiftSearchTest {
protected:
    void SetUp() override {
        LiftSearchTest::SetUp();
        flat_grid(40, 0);
        CeldasBusqueda = 10;
        Glider& gl = g();
        gl.ModoBusqueda = 2;
        gl.TiempoCrucero = 50;
        gl.CuentaTermicas = 2;
        gl.Objetivo = {5250, 1000, 5350};
    }
};

TEST_F(RidgeEndTest, ThermalFoundStartsCircling) {
    light_thermal(3, 3);
    Pilota_Ladera(2, 0);
    Glider& gl = g();
    EXPECT_EQ(gl.ObjetivoTermica, -1);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 6000);
    EXPECT_EQ(gl.ModoBusqueda, 0);
    EXPECT_EQ(gl.EnTermica, -1);
    EXPECT_EQ(gl.CuentaTermicas, 1);
    EXPECT_EQ(gl.TiempoCrucero, 0);
}

TEST_F(RidgeEndTest, NoThermalKeepsTheOldMode) {
    Pilota_Ladera(2, 0);
    Glider& gl = g();
    EXPECT_EQ(gl.ObjetivoTermica, 0);
    EXPECT_EQ(gl.ModoBusqueda, 2);
    EXPECT_EQ(gl.EnTermica, 0);
    EXPECT_EQ(gl.CuentaTermicas, 2);
}

// Ground rising 10 m a cell eastward with strong slope lift everywhere: the walks run the full
// search length north and south; without route points the tie goes to walk 2 (north), the same
// mode as before, so the glider runs on without asking for the thermal next to it.
TEST_F(RidgeEndTest, SameRidgeRunsOn) {
    for (int i = 0; i <= 41; ++i)
        for (int j = 0; j <= 41; ++j) {
            Celdas(i, j).height = 10.0f * i;
            Celdas(i, j).slope_wind = 1;
        }
    Glider& gl = g();
    gl.Posicion = {10250, 1000, 10250};   // cell (20, 20): both walks run their full length
    gl.Objetivo = {10250, 1000, 10350};
    light_thermal(5, 5);
    Pilota_Ladera(2, 0);
    EXPECT_EQ(gl.ObjetivoTermica, 0);
    EXPECT_EQ(gl.EnTermica, 0);
    EXPECT_EQ(gl.ModoBusqueda, 2);
    EXPECT_GT(gl.Objetivo.z, 10250 + 5000);
    EXPECT_GT(gl.TiempoCrucero, 0);
}

TEST_F(LiftSearchTest, ContourWalkNearItsEndTurnsToTheTask) {
    Glider& gl = g();
    gl.ModoBusqueda = -1;
    gl.TiempoCrucero = 100;
    gl.ObjetivoTermica = -1;
    gl.FinRecorrido = {5250, 7000};
    gl.NumPuntos = 2;
    gl.PuntosRuta[2] = {20000, 400, 20000};
    gl.PuntosRuta[3] = {30000, 300, 1000};
    // In final glide (-1) it goes on to the landing point, not back to the last turnpoint.
    gl.PuntoTarea = -1;
    arm_search_mark(2);
    Pilota_Contorno(2, 0);
    EXPECT_EQ(gl.PuntoTarea, 3);
    EXPECT_EQ(gl.ModoBusqueda, 0);
    EXPECT_EQ(gl.TiempoCrucero, 0);
    EXPECT_EQ(gl.ObjetivoTermica, 0);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 30000);
    EXPECT_FLOAT_EQ(gl.Objetivo.y, 300);
    EXPECT_TRUE(searched(2));
    EXPECT_NEAR(gl.DistanciaObjetivo, std::hypot(30000.0f - 5250, 1000.0f - 5250), 1e-1);

    // On a task it heads for its next point.
    gl.ModoBusqueda = -1;
    gl.PuntoTarea = 2;
    Pilota_Contorno(2, 0);
    EXPECT_FLOAT_EQ(gl.Objetivo.x, 20000);
}

TEST_F(LiftSearchTest, ContourWalkCirclesOnArrival) {
    Glider& gl = g();
    gl.ModoBusqueda = -2;
    gl.FinRecorrido = {50000, 50000};
    gl.Objetivo = {5250, 1000, 5400};
    gl.CuentaTermicas = 1;
    Pilota_Contorno(2, 0);
    EXPECT_EQ(gl.EnTermica, -1);
    EXPECT_EQ(gl.CuentaTermicas, 0);
    EXPECT_FLOAT_EQ(gl.DistanciaObjetivo, std::hypot(50.0f, 150.0f));   // steered round the centre
}

// Slope normal toward north, n = (0, 0, 1). Along the contour walk 1 aims east (n.z, -n.x),
// walk 2 west; far from the target (over 6000 m) or with ground ahead its bearing is ignored.
TEST_F(LiftSearchTest, ContourWalkDirections) {
    struct Case {
        const char* name;
        int16_t mode, ahead;
        float target_x, target_z, ux, uz, divide;
    };
    // Near case: target 3000 m north, f = 0.5: walk 1 (0 + 0.5, 1), walk 2 (-0.5, 1).
    const Case cases[] = {
        {"walk 1, ground ahead", -1, -1, 5250, 8250, 1, 0, 1},
        {"walk 2, ground ahead", -2, -1, 5250, 8250, -1, 0, 1},
        {"walk 1, far target", -1, 0, 5250, 12250, 1, 0, 3},
        {"walk 1, near target", -1, 0, 5250, 8250, 0.5f, 1, 3},
        {"walk 2, near target", -2, 0, 5250, 8250, -0.5f, 1, 3},
    };
    Glider& gl = g();
    gl.NormalSuelo = {0, 0.8f, 0.6f};
    gl.FinRecorrido = {50000, 50000};
    for (const Case& c : cases) {
        gl.ModoBusqueda = c.mode;
        gl.TerrenoDelante = c.ahead;
        gl.Objetivo = {c.target_x, 1000, c.target_z};
        gl.Alerones = 0;
        gl.Profundidad = 0;
        gl.VelocidadObjetivo = 30;
        Pilota_Contorno(2, 0);
        EXPECT_NEAR(gl.Alerones, aileron_toward(c.ux, c.uz, c.divide), 1e-6) << c.name;
        EXPECT_EQ(gl.EnTermica, 0);
    }
}

}  // namespace
}  // namespace vant::flight::testing
