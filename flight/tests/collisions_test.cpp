#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

class CollisionsTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        Gliders[1].Posicion = {0, 1000, 0};
        Gliders[1].Velocidad = {0, 0, 30};
        Glider& other = Gliders[2];
        other.EjeFrontal = {0, 0, -1};   // heading south: its right wing points west
        other.EjeVertical = {0, 1, 0};
        other.EjeLateral = {-1, 0, 0};
        other.Velocidad = {};
    }
    // Places glider 2 so that the own wing point t m out and glider 2's right-wing point s m out
    // meet tau s from now. By hand: u = (7.5, 1, 0) / 7.566373, the own root (0, 999.5, -0.3),
    // glider 2's root its position + (0, -0.5, 0.3).
    void meet(float t, float s, float tau) {
        const float n = 7.566373f;
        const Vector3 d{t * 7.5f / n + s, t / n, tau * 30};
        Gliders[2].Posicion = {d.x, 999.5f + d.y + 0.5f, -0.3f + d.z - 0.3f};
    }
};

TEST_F(CollisionsTest, WingsMeetWithinOneStep) {
    struct Case { float t, s, tau; bool hit; };
    const Case cases[] = {{3, 2, 0.01f, true}, {3, 2, -0.019f, true}, {3, 2, 0.03f, false},
                          {7.6f, 2, 0, false}, {3, -0.5f, 0, false}, {3, 7.4f, 0, true}};
    for (const Case& c : cases) {
        meet(c.t, c.s, c.tau);
        EXPECT_EQ(Choque_Alas(2) != 0, c.hit) << c.t << " " << c.s << " " << c.tau;
    }
}

TEST_F(CollisionsTest, SideBySideAtTheSameVelocityNeverCollides) {
    meet(3, 2, 0);
    Gliders[2].Velocidad = Gliders[1].Velocidad;
    EXPECT_EQ(Choque_Alas(2), 0);
}

TEST_F(CollisionsTest, NoseToTailCloserThan2Point3Metres) {
    // Own nose 1 m ahead of its reference point; glider 2's tail 4 m behind its own.
    Glider& other = Gliders[2];
    other.EjeFrontal = {0, 0, 1};
    other.Posicion = {2.3f, 1000, 5};
    EXPECT_EQ(Choque_Fuselaje(2), 0);
    other.Posicion = {2.29f, 1000, 5};
    EXPECT_EQ(Choque_Fuselaje(2), -1);
}

TEST_F(CollisionsTest, PylonPassedByTheWing) {
    // Heading north at 30 m/s: a pylon 5 m to the right and 0.3 m ahead is met in 0.01 s.
    Glider& g = Gliders[1];
    struct Case { float foot; bool hit; };
    const Case cases[] = {{900, true}, {870, true}, {869, false}, {1000, true}, {1001, false}};
    for (const Case& c : cases) {
        g.PuntosRuta[3] = {5, c.foot, 0.3f};
        EXPECT_EQ(Comprueba_Contacto_Vueltas(1, 3) != 0, c.hit) << c.foot;
    }
    g.PuntosRuta[3] = {12, 900, 0.3f};
    EXPECT_EQ(Comprueba_Contacto_Vueltas(1, 3), 0) << "beyond half span + 2 m";
    g.Velocidad = {30, 0, 0};
    EXPECT_EQ(Comprueba_Contacto_Vueltas(1, 3), 0) << "flying along the wing line";
}

}  // namespace
}  // namespace vant::flight::testing
