/*
 * Exercises the per-pass bookkeeping of Distancia_Gliders: distances to the viewpoint, the nearest
 * and engine-running gliders, the closing rate, and the taxiing and retiring of landed gliders.
 * Each test places gliders along one axis from the airfield, runs a pass and reads the results
 * back from the gliders and globals. A pass overwrites DistanciaCamara, so a test about approach
 * must set the previous distances before calling it.
 */
#include <cmath>

#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

class DistancesTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        set_gliders(4);
        one_airfield(3000, 4000, 0);
        FechaVuelo = 46368.5;
        ViewMode = 0;
        // These hooks only count calls, so a test can see that a camera move or ground rebuild was
        // requested. They capture this and are valid only while the fixture lives.
        flight_hooks.Pone_Camara = [this] { ++camera_moves; };
        flight_hooks.InitializeGround = [this] { ++ground_builds; };
        // The own glider stands on the airfield, so one offset gives both the distance to home and
        // the distance to the viewpoint.
        Gliders[1].Posicion = {3000, 0, 4000};
    }
    // Glider i landed `seconds_ago` at (x, z).
    void landed(int16_t i, float x, float z, double seconds_ago) {
        Glider& g = Gliders[i];
        g.EnTierra = -1;
        g.PuntoTarea = 2;
        g.Posicion = {x, 0, z};
        g.EjeFrontal = {1, 0, 0};
        // Flight dates are in days, hence 86400. The sum needs double: near 46368 a float steps by
        // 1/256 day, or 337.5 s, too coarse for these intervals.
        g.HoraUltimoVuelo = FechaVuelo - seconds_ago / 86400;
    }
    int camera_moves = 0, ground_builds = 0;
};

TEST_F(DistancesTest, FarLandoutRestsThenRetiresAfterATenthOfAnHour) {
    landed(2, 6000, 4000, 300);
    Distancia_Gliders();
    EXPECT_EQ(Gliders[2].Terminado, 0);
    EXPECT_EQ(Gliders[2].Posicion, (Vector3{6000, 0, 4000}));
    // The limit is 360 s: 300 s falls short of it and 361 s is just past.
    Gliders[2].HoraUltimoVuelo = FechaVuelo - 361.0 / 86400;
    Distancia_Gliders();
    EXPECT_EQ(Gliders[2].Terminado, -1);
    EXPECT_EQ(Gliders[2].DistanciaCamara, 1e21f);
}

TEST_F(DistancesTest, NearLandoutTaxisHomeAndRetiresWithin50Metres) {
    landed(2, 4000, 4000, 20);
    Gliders[2].EjeFrontal = {0, 0, 1};
    Distancia_Gliders();
    // Facing north with home due west: x = (0 / 0.02 - 1) / (1 / 0.02 + 1) = -1/51 and
    // z = 50/51, rescaled to length 1: (-1, 50) / sqrt(2501); then 4 m/s for 0.02 s along it.
    const float root = std::sqrt(2501.0f);
    EXPECT_NEAR(Gliders[2].EjeFrontal.x, -1 / root, 1e-6);
    EXPECT_NEAR(Gliders[2].EjeFrontal.z, 50 / root, 1e-6);
    EXPECT_NEAR(Gliders[2].Posicion.x, 4000 - 0.08f / root, 1e-4);
    EXPECT_NEAR(Gliders[2].Posicion.z, 4000 + 0.08f * 50 / root, 1e-4);
    EXPECT_FLOAT_EQ(Gliders[2].VelocidadRuedas, 4);
    EXPECT_EQ(Gliders[2].Terminado, 0);

    // 49 m from home, just inside the 50 m radius, so 20 s on the ground is enough to retire.
    landed(3, 3049, 4000, 20);
    Gliders[3].EjeFrontal = {-1, 0, 0};
    // Retiring the glider being watched must hand the camera to another one, clear the target and
    // have the ground rebuilt once.
    CameraGlider = 3;
    GliderObjetivo = 3;
    Distancia_Gliders();
    EXPECT_EQ(Gliders[3].Terminado, -1);
    EXPECT_EQ(CameraGlider, 4);
    EXPECT_EQ(GliderObjetivo, 0);
    EXPECT_EQ(MarcaTexturasSuelo, -1000);
    EXPECT_EQ(camera_moves, 1);
    EXPECT_EQ(ground_builds, 1);
}

TEST_F(DistancesTest, OwnAndPoweredGlidersAreNeverRetired) {
    // An hour on the ground at the home point meets both retirement conditions, so only being the
    // own glider or having power can prevent it.
    landed(1, 3000, 4000, 3600);
    Gliders[1].PorOrdenador = -1;
    landed(2, 3000, 4000, 3600);
    GliderTypes[1].Potencia = 0;
    Distancia_Gliders();
    EXPECT_EQ(Gliders[1].Terminado, 0);
    EXPECT_EQ(Gliders[2].Terminado, -1);
    GliderTypes[1].Potencia = 40;
    landed(3, 3000, 4000, 3600);
    Distancia_Gliders();
    EXPECT_EQ(Gliders[3].Terminado, 0);
}

TEST_F(DistancesTest, NearestAndEngineGliders) {
    Gliders[2].Posicion = {3000, 0, 4500};   // 500 m
    Gliders[3].Posicion = {3000, 0, 4300};   // 300 m
    Gliders[4].Posicion = {3000, 0, 4299.5f};   // not 1 m nearer than glider 3
    Gliders[2].EstadoMotor = 2;
    Gliders[4].EstadoMotor = 1;
    GliderTypes[1].TipoMotor = 0;
    Distancia_Gliders();
    EXPECT_EQ(Gliders[1].DistanciaCamara, 0);
    EXPECT_FLOAT_EQ(Gliders[3].DistanciaCamara, 300);
    EXPECT_EQ(GliderCercano, 1);
    // The recorded distance is 1 m more than the real one: 0 m reads 1 here, and glider 2 at 500 m
    // reads 501 below.
    EXPECT_FLOAT_EQ(DistanciaCercano, 1);
    EXPECT_EQ(GliderMotor1, 4);
    EXPECT_EQ(GliderMotor2, 2);
    EXPECT_FLOAT_EQ(DistanciaMotor2, 501);
}

TEST_F(DistancesTest, HiddenPlayersAreFarButBirdsAreMeasured) {
    Gliders.redim_preserve(5);
    NumAves = 1;
    // The bird takes the slot after the four players, so SinJugadores does not hide it.
    Gliders[5] = Gliders[2];
    Gliders[5].Posicion = {3000, 0, 4100};
    SinJugadores = true;
    ViewMode = 1;
    PosicionCamara = {3000, 0, 3900};
    Distancia_Gliders();
    EXPECT_EQ(Gliders[2].DistanciaCamara, 1e21f);
    EXPECT_FLOAT_EQ(Gliders[5].DistanciaCamara, 200);
    EXPECT_FLOAT_EQ(Gliders[1].DistanciaCamara, 100) << "in an outside view the own glider is measured too";
}

TEST_F(DistancesTest, FastestApproachWithin100Metres) {
    Gliders[2].Posicion = {3000, 0, 4050};
    Gliders[2].DistanciaCamara = 80;
    Gliders[3].Posicion = {3000, 0, 4090};
    Gliders[3].DistanciaCamara = 95;
    Gliders[1].DistanciaCamara = 0;
    AvisoAcercamiento = -1;
    Distancia_Gliders();
    // Metres closed since the previous pass, not a speed: glider 2 went from 80 to 50, which beats
    // glider 3's 95 to 90.
    EXPECT_FLOAT_EQ(AcercamientoMax, 30);
    EXPECT_EQ(AvisoAcercamiento, 0);
}

}  // namespace
}  // namespace vant::flight::testing
