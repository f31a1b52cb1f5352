#include "flight/tests/pilot_fixture.h"

namespace vant::flight::testing {
namespace {

// Glider 2 computer-flown with a route of N = 2 points, point 2 at ground height 0; type glide
// ratio 40. Gliders 1 and 3 are airborne too (1 human-flown).
class FinalGlideTest : public PilotTest {
protected:
    void SetUp() override {
        PilotTest::SetUp();
        GliderTypes[1].FinezaMaxima = 40;
        Ruta.redim(3);
        Ruta[2] = {20000, 0, 20000};
        FechaVuelo = 45000.5;
        for (int i = 1; i <= 3; ++i) Gliders[i].NumPuntos = 2;
    }
    Glider& glider(int16_t state, float height, float agl, float distance) {
        Glider& g = Gliders[2];
        g.PuntoTarea = state;
        g.Posicion.y = height;
        g.AlturaSuelo = agl;
        g.DistanciaPunto = distance;
        return g;
    }
};

// Free flight (-1) 10 km from the next point: r = 1.1 x 10000/40 = 275 m.
TEST_F(FinalGlideTest, LowFreeFlightFarFromThePointGoesToLand) {
    struct Case { const char* name; float height, agl; int16_t want; };
    const Case cases[] = {
        {"H - 200 = 50 < 275", 250, 300, 3},
        {"300 above ground, H - 200 = 300: both above 275", 500, 300, -1},
        {"above ground 260 < 275", 500, 260, 3},
        {"450 m above ground: above the band", 250, 450, -1},
        {"150 m above ground: below the band", 250, 150, -1},
    };
    for (const Case& c : cases) {
        Glider& g = glider(-1, c.height, c.agl, 10000);
        g.CuentaTermicas = 0;
        decide_final_glides();
        EXPECT_EQ(g.PuntoTarea, c.want) << c.name;
        const bool went = c.want == 3;
        EXPECT_EQ(g.CuentaTermicas, went ? 1 : 0) << c.name;
    }
    // Within 3000 m of the point, or on a task (index 1), never.
    glider(-1, 250, 300, 3000);
    decide_final_glides();
    EXPECT_EQ(Gliders[2].PuntoTarea, -1);
    glider(1, 250, 300, 10000);
    decide_final_glides();
    EXPECT_EQ(Gliders[2].PuntoTarea, 1);
}

// Heading for the landing 5 km out: 2 x 5000/40 = 250 m against H - 400.
TEST_F(FinalGlideTest, HeightToSpareGoesBackToSoaring) {
    Glider& g = glider(3, 800, 800, 5000);
    g.EnTermica = -1;
    decide_final_glides();
    EXPECT_EQ(g.PuntoTarea, -1);
    EXPECT_EQ(g.EnTermica, 0);
    glider(3, 600, 600, 5000);
    decide_final_glides();
    EXPECT_EQ(g.PuntoTarea, 3);
    // At the last point itself (index N) too.
    glider(2, 800, 800, 5000);
    decide_final_glides();
    EXPECT_EQ(g.PuntoTarea, -1);
}

TEST_F(FinalGlideTest, ThermalCountEndsNearTheLanding) {
    Glider& g = glider(3, 600, 600, 2900);
    g.CuentaTermicas = 1;
    decide_final_glides();
    EXPECT_EQ(g.CuentaTermicas, 0);
    EXPECT_EQ(g.PuntoTarea, 3);   // not back to soaring in the same pass
    g.CuentaTermicas = 1;
    glider(3, 600, 600, 3100);
    decide_final_glides();
    EXPECT_EQ(g.CuentaTermicas, 1);
    glider(2, 600, 600, 2900);   // index N itself: the count stays
    decide_final_glides();
    EXPECT_EQ(g.CuentaTermicas, 1);
}

TEST_F(FinalGlideTest, AirborneTimeOfEveryGliderUnderWay) {
    Gliders[1].PuntoTarea = 2;            // own glider
    Gliders[3].PuntoTarea = 0;            // not under way
    glider(-1, 1000, 1000, 1000);
    decide_final_glides();
    EXPECT_EQ(Gliders[1].HoraUltimoVuelo, 45000.5);
    EXPECT_EQ(Gliders[2].HoraUltimoVuelo, 45000.5);
    EXPECT_EQ(Gliders[3].HoraUltimoVuelo, 0);
    EXPECT_EQ(Gliders[1].PuntoTarea, 2);   // a human-flown glider is only stamped

    // On the ground: skipped altogether.
    FechaVuelo = 45001;
    Gliders[2].EnTierra = -1;
    decide_final_glides();
    EXPECT_EQ(Gliders[2].HoraUltimoVuelo, 45000.5);
}

TEST_F(FinalGlideTest, NothingOnANetworkClientOrInALapTask) {
    Glider& g = glider(-1, 250, 300, 10000);
    ModoRed = 2;
    decide_final_glides();
    EXPECT_EQ(g.PuntoTarea, -1);
    EXPECT_EQ(g.HoraUltimoVuelo, 0);
    ModoRed = 1;
    NumVueltas = 3;
    decide_final_glides();
    EXPECT_EQ(g.PuntoTarea, -1);
    EXPECT_EQ(g.HoraUltimoVuelo, 0);
}

// The own flight's end follows the clock wherever it flies: on tow or released before any task
// point (0), on a network client, in a lap task; once down it keeps its landing time.
TEST_F(FinalGlideTest, OwnAirborneTimeFollowsTheClockUntilItIsDown) {
    struct Case { const char* name; int16_t task_point, modo_red, laps, on_ground; double want; };
    const Case cases[] = {
        {"on tow, no task under way", 0, 0, 0, 0, 45000.5},
        {"released, on a network client", 0, 2, 0, 0, 45000.5},
        {"in a lap task", 2, 1, 3, 0, 45000.5},
        {"landed", 0, 0, 0, -1, 45000.25},
    };
    Glider& own = Gliders[1];
    for (const Case& c : cases) {
        own.HoraUltimoVuelo = 45000.25;
        own.PuntoTarea = c.task_point;
        own.EnTierra = c.on_ground;
        ModoRed = c.modo_red;
        NumVueltas = c.laps;
        follow_own_airborne_time();
        EXPECT_EQ(own.HoraUltimoVuelo, c.want) << c.name;
    }
}

TEST_F(FinalGlideTest, TypeWithoutGlideRatioFliesAsSixteen) {
    // r = 1.1 x 10000/16 = 687.5: at 300 m above ground it goes to land even with height to spare.
    GliderTypes[1].FinezaMaxima = 0;
    Glider& g = glider(-1, 2000, 300, 10000);
    decide_final_glides();
    EXPECT_EQ(g.PuntoTarea, 3);
}

}  // namespace
}  // namespace vant::flight::testing
