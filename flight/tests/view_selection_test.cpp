#include "flight/view_selection.h"

#include <cmath>

#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

class ViewSelection : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        set_gliders(7);
        for (int i = 1; i <= 7; ++i) Gliders[i].Posicion = {0, 1000, 0};
    }
    // Glider i at distance d east of the own glider.
    void east(int i, float d, bool on_ground = false) {
        Gliders[i].Posicion = {d, 1000, 0};
        Gliders[i].EnTierra = on_ground ? -1 : 0;
    }
    void add_bird(float d) {
        NumAves = 1;
        Gliders.redim_preserve(NumGliders + 1);
        Gliders[NumGliders + 1].Posicion = {d, 1000, 0};
    }
};

// Airborne at 1000, 3000, 10000 (exactly the reach) and 12000 m; on the ground at 5000 m; glider 7
// at 1000.5 m lies within 1 m of glider 3.
TEST_F(ViewSelection, StepsOutwardsThenWrapsToTheNearest) {
    east(2, 3000);
    east(3, 1000);
    east(4, 5000, true);
    east(5, 10000);
    east(6, 12000);
    east(7, 1000.5f);
    struct Case { int16_t current, want; };
    const Case cases[] = {{0, 3}, {-1, 3}, {3, 2}, {2, 5}, {5, 3}};
    for (const Case& c : cases) EXPECT_EQ(Siguiente_Por_Distancia(c.current), c.want) << c.current;
}

TEST_F(ViewSelection, GlidersOnTheGroundOnlyWhenNoneFlies) {
    for (int i = 2; i <= 7; ++i) east(i, 20000);
    east(4, 5000, true);
    EXPECT_EQ(Siguiente_Por_Distancia(0), 4);
    EXPECT_EQ(Siguiente_Por_Distancia(4), 4);   // wraps back to it
    EXPECT_EQ(Siguiente_Por_Distancia1(0), 1);  // the flying-only search never offers it
    east(4, 10000, true);                       // the second search excludes the reach itself
    EXPECT_EQ(Siguiente_Por_Distancia(0), 1);
}

TEST_F(ViewSelection, BirdsAreOfferedOnlyByTheFlyingSearch) {
    for (int i = 2; i <= 7; ++i) east(i, 20000);
    east(3, 2000);
    add_bird(500);
    EXPECT_EQ(Siguiente_Por_Distancia(0), 3);
    EXPECT_EQ(Siguiente_Por_Distancia1(0), 8);
    EXPECT_EQ(Siguiente_Por_Distancia1(8), 3);
    EXPECT_EQ(Siguiente_Por_Distancia1(3), 8);
}

TEST_F(ViewSelection, WithEveryoneFarTheViewReturnsToTheOwnGlider) {
    for (int i = 2; i <= 7; ++i) east(i, 10001);
    EXPECT_EQ(Siguiente_Por_Distancia(0), 1);
    EXPECT_EQ(Siguiente_Por_Distancia(3), 1);
    EXPECT_EQ(Siguiente_Por_Distancia1(3), 1);
}

// Looking east: the glider east of the own one has q = -1, the one north q = 0.
TEST_F(ViewSelection, ThePadlockTargetLiesAlongTheViewDirection) {
    DireccionVista = {1, 0, 0};
    for (int i = 2; i <= 7; ++i) Gliders[i].Posicion = {0, 1000, 1000};
    east(4, 1000, true);   // on the ground: still a candidate
    EXPECT_EQ(Glider_En_Mira(), 4);
    Gliders[4].Terminado = -1;
    EXPECT_EQ(Glider_En_Mira(), 2);   // the north ones tie at q = 0: the lowest index
    add_bird(800);
    EXPECT_EQ(Glider_En_Mira(), 8);
    NumGliders = 1;
    NumAves = 0;
    EXPECT_EQ(Glider_En_Mira(), 0);
}

// Own glider level, nose north: angles by hand from the direction to the padlock point.
TEST_F(ViewSelection, TheCockpitViewTurnsToThePadlockPoint) {
    const float pi = 3.14159265f;
    struct Case { Vector3 point; float yaw, pitch; };
    const Case cases[] = {
        {{100, 1000, 100}, pi / 4, 0},          // ahead right
        {{-100, 1000, -100}, -3 * pi / 4, 0},   // behind left
        {{100, 1000, -100}, 3 * pi / 4, 0},     // behind right
        {{0, 1100, 100}, 0, -pi / 4},           // ahead, 45 degrees up
        {{0, 900, 100}, 0, pi / 4},             // ahead, 45 degrees down
    };
    for (const Case& c : cases) {
        PuntoCandado = c.point;
        Orienta_Camara();
        EXPECT_NEAR(GiroVista, c.yaw, 1e-5f) << c.point.x << " " << c.point.z;
        EXPECT_NEAR(InclinacionVista, c.pitch, 1e-5f) << c.point.y;
    }
    GiroVista = 0.3f;
    PuntoCandado = {100, 1000, 0};   // exactly abeam: the yaw keeps its value
    Orienta_Camara();
    EXPECT_FLOAT_EQ(GiroVista, 0.3f);
    PuntoCandado = {0, 2000, 0};     // straight up
    Orienta_Camara();
    EXPECT_NEAR(InclinacionVista, -pi / 2, 1e-5f);
}

// Viewed glider 2 at 500 m east. Glider 3 5 m beyond it moves to 20 m beyond; glider 6 on the same
// spot jumps by the view's draws x 50 m; a bird 3 m away moves to 10 m away. The own glider on the
// same spot stays where it flies, and the flight's draws are not touched.
TEST_F(ViewSelection, OverlappingAircraftArePushedClearOfTheViewedGlider) {
    ScriptedRandom flight_draws{0.75f, 0.5f};
    random_source = &flight_draws;
    ScriptedRandom view_draws{0.5f, 0.25f, 0.1f};
    install_picture_random(&view_draws);
    CameraGlider = 2;
    for (int i = 1; i <= 7; ++i) east(i, 20000);
    east(1, 500);
    east(2, 500);
    east(3, 505);
    east(4, 503, true);
    east(5, 511);
    east(6, 500);
    add_bird(503);
    Cambia_Camara();
    reset_picture_random();
    EXPECT_FLOAT_EQ(Gliders[1].Posicion.x, 500);
    EXPECT_FLOAT_EQ(Gliders[1].Posicion.y, 1000);
    EXPECT_FLOAT_EQ(Gliders[6].Posicion.x, 525);
    EXPECT_FLOAT_EQ(Gliders[6].Posicion.y, 1012.5f);
    EXPECT_FLOAT_EQ(Gliders[6].Posicion.z, 5);
    EXPECT_FLOAT_EQ(Gliders[2].Posicion.x, 500);
    EXPECT_FLOAT_EQ(Gliders[3].Posicion.x, 525);
    EXPECT_FLOAT_EQ(Gliders[4].Posicion.x, 503);   // on the ground: left alone
    EXPECT_FLOAT_EQ(Gliders[5].Posicion.x, 511);   // 11 m: clear already
    EXPECT_FLOAT_EQ(Gliders[8].Posicion.x, 513);
    EXPECT_FLOAT_EQ(Rnd(), 0.75f) << "the flight's stream gave nothing to the view";
}

}  // namespace
}  // namespace vant::flight::testing
