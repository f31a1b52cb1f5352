#include "flight/step_routines.h"

#include <cmath>

#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

class StepRoutines : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        one_airfield(1000, 1000, 100);
        for (int i = 1; i <= NumGliders; ++i) Gliders[i].VelocidadObjetivo = 30;
    }
    void expect_axes(const Glider& g, V3 l, V3 u, V3 r) {
        EXPECT_NEAR(g.EjeFrontal.x, l.x, 1e-5f);
        EXPECT_NEAR(g.EjeFrontal.y, l.y, 1e-5f);
        EXPECT_NEAR(g.EjeFrontal.z, l.z, 1e-5f);
        EXPECT_NEAR(g.EjeVertical.x, u.x, 1e-5f);
        EXPECT_NEAR(g.EjeVertical.y, u.y, 1e-5f);
        EXPECT_NEAR(g.EjeVertical.z, u.z, 1e-5f);
        EXPECT_NEAR(g.EjeLateral.x, r.x, 1e-5f);
        EXPECT_NEAR(g.EjeLateral.y, r.y, 1e-5f);
        EXPECT_NEAR(g.EjeLateral.z, r.z, 1e-5f);
    }
};

// Overturned on an airfield whose take-off runs east: nose east, right wing south, up up.
TEST_F(StepRoutines, AnOverturnedGliderIsPutUprightAlongTheRunway) {
    Bases[0].launch_direction = {1, 0, 0};
    Glider& g = Gliders[2];
    g.EjeFrontal = {0.3f, 0.1f, 0.95f};
    g.EjeVertical = {0, -1, 0};
    g.EjeLateral = {-1, 0, 0};
    Alinea_En_Pista(2);
    expect_axes(g, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
}

TEST_F(StepRoutines, ABankedGliderIsLevelled) {
    Glider& g = Gliders[2];
    g.EjeLateral = {0.8f, 0.6f, 0};
    g.EjeVertical = {-0.6f, 0.8f, 0};
    Alinea_En_Pista(2);
    expect_axes(g, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
}

// In the launch queue 100 m from the own glider: the nose rises by 0.02 x 0.006 / 0.02 = 0.006.
TEST_F(StepRoutines, AQueuedGliderNearTheOwnOneTiltsByItsType) {
    const float n = std::sqrt(1 + 0.006f * 0.006f);
    for (float x : {200.0f, 400.0f}) {   // 100 m and 300 m from the own glider at x = 100
        Glider& g = Gliders[2];
        g.Posicion = {x, 1000, 1000};
        g.EjeFrontal = {0, 0, 1};
        g.EjeVertical = {0, 1, 0};
        g.EjeLateral = {1, 0, 0};
        g.PuntoTarea = -10;
        Alinea_En_Pista(2);
        if (x < 300) expect_axes(g, {0, 0.006f / n, 1 / n}, {0, 1 / n, -0.006f / n}, {1, 0, 0});
        else expect_axes(g, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
    }
}

// Flat ground at 100 m. Wheel 0.4 m below and 0.3 m behind the reference point; the glider's
// axes before the reset put its altitude at 100 + 0.4 x 0.995 + 0.3 x 0.1 = 100.428.
TEST_F(StepRoutines, GlidersBelowTheGroundOrStoppedAreSetDownWhereTheyAre) {
    flat_grid(10, 100);
    Glider& low = Gliders[2];
    low.Posicion = {1500, 90, 2000};
    low.AlturaSuelo = -10;
    low.EjeFrontal = {0, 0.1f, 0.995f};
    low.EjeVertical = {0, 0.995f, -0.1f};
    Glider& stopped = Gliders[3];
    stopped.Posicion = {2500, 400, 2000};
    stopped.VelocidadObjetivo = 0.5f;
    Gliders[1].Posicion = {500, 1000, 500};
    Coloca_En_Base();
    EXPECT_NEAR(low.Posicion.y, 100.428f, 1e-3f);
    EXPECT_EQ(low.Posicion.x, 1500);
    EXPECT_EQ(low.Posicion.z, 2000);
    EXPECT_EQ(low.EnTierra, -1);
    EXPECT_EQ(low.AlturaSuelo, 0);
    EXPECT_FLOAT_EQ(low.VelocidadAire, 0.01f);
    EXPECT_FLOAT_EQ(low.VelocidadObjetivo, 0.01f);
    EXPECT_FLOAT_EQ(low.Velocidad.z, 0.01f);
    expect_axes(low, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
    EXPECT_NEAR(stopped.Posicion.y, 100.4f, 1e-3f);
    // Flying above the ground and faster than 1 m/s: untouched but for its ground elevation.
    EXPECT_EQ(Gliders[1].Posicion.y, 1000);
    EXPECT_EQ(Gliders[1].EnTierra, 0);
    EXPECT_FLOAT_EQ(Gliders[1].CotaSuelo, 100);
}

// Two airfields; glider 2 (computer, home 0) flies near airfield 1. Speed term: best glide 42.
TEST_F(StepRoutines, SlowComputerGlidersGiveUpForTheNearestAirfield) {
    NumBases = 2;
    Bases.redim_preserve(1);
    Bases[1].position = {20000, 100, 20000};
    Bases[1].circuit3 = {20030, 100, 19770};
    FechaVuelo = 45000.5;
    struct Case { int16_t next; double hours; float flown, to_next; int16_t want; };
    const Case cases[] = {
        {0, 2.5, 0, 0, 3},          // still not started after 2 hours: to the last task point
        {0, 1.5, 0, 0, 0},
        {1, 1, 0, 0, 1},            // a stored distance of 0 gives nothing to judge
        {1, 1, 0, 5000, 4},         // 5 km/h towards the start
        {1, 1, 0, 15000, 1},
        {2, 2, 60000, 0, 4},        // 30 km/h below 42
        {2, 2, 100000, 0, 2},       // 50 km/h
        {2, 0.4, 0, 0, 2},          // not yet half an hour
        {4, 5, 0, 0, 4},            // beyond its route points: not judged
    };
    for (const Case& c : cases) {
        Glider& g = Gliders[2];
        g.Base = 0;
        g.NumPuntos = 3;
        g.PuntosRuta[4] = {};
        g.Posicion = {19000, 1000, 19000};
        g.PuntoTarea = c.next;
        g.HoraSalida = FechaVuelo - c.hours / 24;
        g.DistanciaRecorrida = c.flown;
        g.DistanciaPunto = c.to_next;
        Paso_Bases();
        EXPECT_EQ(g.PuntoTarea, c.want) << c.next << " " << c.hours;
        const bool gave_up = c.want != c.next;
        EXPECT_EQ(g.Base, gave_up ? 1 : 0);
        EXPECT_EQ(g.PuntosRuta[4].x, gave_up ? 20030 : 0);
    }
    // The pilot's own glider never gives up.
    Gliders[1].PuntoTarea = 0;
    Gliders[1].NumPuntos = 3;
    Gliders[1].HoraSalida = FechaVuelo - 5.0 / 24;
    Paso_Bases();
    EXPECT_EQ(Gliders[1].PuntoTarea, 0);
}

// Cells of 500 m rising 50 m per cell along x: gradient 0.1, normal (0.1, -1, 0) / 1.004988.
// Wind 10 m/s from the west: 0.0995037 x 10 / (10 / 3.331957) = 0.331542 up the slope; from the
// east the lee side gives half of -0.331542.
TEST_F(StepRoutines, WindAndSlopeLiftOfTheTerrain) {
    flat_grid(4, 0);
    for (int i = 0; i <= 5; ++i)
        for (int k = 0; k <= 5; ++k) Celdas(i, k).height = 50.0f * i;
    Celdas(4, 2).slope_wind = 99;
    struct Case { float wind_x; float want_heading; float want_lift; };
    const Case cases[] = {{10, 270, 0.331542f}, {-10, 90, -0.165771f}};
    for (const Case& c : cases) {
        VientoX = c.wind_x;
        VientoZ = 0;
        Campo_Viento_Terreno();
        EXPECT_FLOAT_EQ(VientoModulo, 10);
        EXPECT_NEAR(VientoRumbo, c.want_heading, 1e-3f);
        EXPECT_NEAR(FuerzaViento, 10 / 3.331957f, 1e-5f);
        EXPECT_NEAR(Celdas(2, 2).slope_wind, c.want_lift, 1e-4f) << c.wind_x;
        EXPECT_NEAR(Celdas(1, 3).slope_wind, c.want_lift, 1e-4f);
        EXPECT_EQ(Celdas(1, 3).own_slope_wind, Celdas(1, 3).slope_wind) << "the own glider's copy starts the same";
        EXPECT_EQ(Celdas(4, 2).slope_wind, 99);   // no neighbour beyond the last column
    }
    VientoX = 0;
    Campo_Viento_Terreno();
    EXPECT_EQ(Celdas(2, 2).slope_wind, 0);
}

}  // namespace
}  // namespace vant::flight::testing
