#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

// Glider 2 (Blue) fights; glider 1 is Red, glider 3 Blue. Engine speed limit 50 m/s, cruise
// 36 m/s, cross-country 30 m/s; all fly north 1000 m up at 30 m/s.
class DogfightTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        GliderTypes[1].VelLimite = 50;
        HayDisparos = true;
        size_shot_table();
        Gliders[1].Pais = "Red";
        Gliders[2].Pais = "Blue";
        Gliders[3].Pais = "Blue";
        for (int i = 1; i <= 3; ++i) Gliders[i].EstadoMotor = 2;
        CameraGlider = 1;
    }
    // Puts glider 1 d metres from glider 2 along direction (x, z) in the horizontal plane.
    void enemy_at(float d, float x, float z) {
        const Vector3 p = Gliders[2].Posicion;
        Gliders[1].Posicion = {p.x + d * x, p.y, p.z + d * z};
    }
};

TEST_F(DogfightTest, WithNoEnemyLeftTheAircraftLeavesTheFight) {
    Gliders[1].Pais = "Blue";
    Pilota_Decision(2);
    EXPECT_EQ(Gliders[2].PuntoTarea, -6);
    EXPECT_EQ(Gliders[2].Blanco, 0);

    Gliders[1].Pais = "Red";
    Gliders[1].Estrellado = -1;
    Gliders[2].PuntoTarea = 0;
    Pilota_Decision(2);
    EXPECT_EQ(Gliders[2].PuntoTarea, -6) << "every enemy is down";
}

TEST_F(DogfightTest, TheNearestEnemyIsChosenNeverACompatriot) {
    set_gliders(4);
    for (int i = 1; i <= 4; ++i) Gliders[i].EstadoMotor = 2;
    Gliders[1].Pais = "Red";
    Gliders[2].Pais = "Blue";
    Gliders[3].Pais = "Blue";   // nearest of all, but a compatriot
    Gliders[4].Pais = "red";    // countries compare exactly
    Gliders[1].Posicion = {200, 1000, 4000};
    Gliders[3].Posicion = {200, 1000, 1010};
    Gliders[4].Posicion = {200, 1000, 3000};
    Pilota_Decision(2);
    EXPECT_EQ(Gliders[2].Blanco, 4);
    Gliders[4].Estrellado = -1;
    Pilota_Decision(2);
    EXPECT_EQ(Gliders[2].Blanco, 1) << "a crashed target is dropped and another chosen";
}

TEST_F(DogfightTest, The201stAttemptLeavesTheFightButTheStepGoesOn) {
    enemy_at(3000, 0, 1);
    Gliders[2].NumDisparos = 201;
    Pilota_Decision(2);
    EXPECT_EQ(Gliders[2].PuntoTarea, -6);
    EXPECT_EQ(Gliders[2].Blanco, 1);
    EXPECT_FLOAT_EQ(Gliders[2].DistanciaObjetivo, 3000);
}

// Speed factor f by hand, seen through the power: v = 60, available 100000, C = 100000 +
// (40 f - 60) 600, power = 0.02 C / 0.12 from 0.
TEST_F(DogfightTest, SpeedFactorFollowsWhereTheTargetIs) {
    struct Case { float d, x, z, timer; float want_power; };
    const Case cases[] = {
        {50, 0, 1, 0, 15066.667f},     // 50 m ahead: 1.1
        {49.9f, 0, 1, 0, 13866.667f},  // closer: 0.8
        {300, 0, 1, 0, 15066.667f},    // ahead within 500 m: 1.1
        {300, 0, 1, 2, 13866.667f},    // a manoeuvre running: 0.8
        {300, 0, -1, 0, 13466.667f},   // behind, 100 to 500 m: 0.7
        {3000, 0, 1, 0, 14666.667f},   // far ahead: 1.0
        {3000, 0, -1, 0, 13466.667f},  // far behind: 0.7
    };
    for (const Case& c : cases) {
        Glider& g = Gliders[2];
        enemy_at(c.d, c.x, c.z);
        g.Blanco = 0;
        g.Maniobra = 0;
        g.TiempoCrucero = c.timer;
        g.VelocidadAire = 60;
        g.EmpujeDisponible = 100000;
        g.FuerzaMotor = 0;
        Gliders[1].VelocidadAire = 30;
        Pilota_Decision(2);
        EXPECT_NEAR(g.FuerzaMotor, c.want_power, 0.01f) << c.d << " " << c.z << " timer " << c.timer;
    }
}

TEST_F(DogfightTest, OnlyANegativeTimerStartsTheAimPointManoeuvre) {
    Glider& g = Gliders[2];
    enemy_at(600, 0, -1);
    Gliders[1].Posicion.y = 1200;
    g.TiempoCrucero = 0;
    Pilota_Decision(2);
    EXPECT_EQ(g.Maniobra, 0);
    g.TiempoCrucero = -0.1f;
    Pilota_Decision(2);
    EXPECT_EQ(g.Maniobra, 3);
    EXPECT_NEAR(g.TiempoCrucero, 7.98f, 1e-5f);
    // By hand: above the target's x, z, halfway up between the two plus 100 m.
    EXPECT_FLOAT_EQ(g.Objetivo.y, 1200);
    EXPECT_FLOAT_EQ(g.Objetivo.z, 400);
}

TEST_F(DogfightTest, AnEnemyCloseBehindStartsATurnOrAnAimPoint) {
    ScriptedRandom draws{0.6f, 0.4f};
    random_source = &draws;
    Glider& g = Gliders[2];
    enemy_at(80, 0, -1);
    g.EmpujeDisponible = 1234;
    Pilota_Decision(2);
    EXPECT_EQ(g.Maniobra, 1);
    EXPECT_NEAR(g.TiempoCrucero, 5.98f, 1e-5f) << "the tight turn counts down in the same pass";
    EXPECT_EQ(g.FuerzaMotor, 1234) << "full power in the tight turn";
    g.TiempoCrucero = 0;
    g.Maniobra = 0;
    Pilota_Decision(2);
    EXPECT_EQ(g.Maniobra, 3);
}

TEST_F(DogfightTest, TheSplitSEndsBelow500Metres) {
    Glider& g = Gliders[2];
    enemy_at(3000, 0, 1);
    g.Maniobra = 2;
    g.TiempoCrucero = 5;
    g.AlturaSuelo = 600;
    Pilota_Decision(2);
    EXPECT_EQ(g.Maniobra, 2);
    g.AlturaSuelo = 499;
    g.Alerones = g.Profundidad = 0;
    Pilota_Decision(2);
    EXPECT_EQ(g.Maniobra, 0);
    // By hand, upright and level: aileron (0 + 2 x 0.02) / 1.02, elevator -0.01, target speed
    // (1 + 0.005) x 30.
    EXPECT_NEAR(g.Alerones, 0.0392157f, 1e-6f);
    EXPECT_NEAR(g.Profundidad, -0.01f, 1e-7f);
    EXPECT_NEAR(g.VelocidadCompensada, 30.15f, 1e-4f);
}

TEST_F(DogfightTest, TightTurnFlySpeedAndElevator) {
    Glider& g = Gliders[2];
    g.Maniobra = 1;
    g.TiempoCrucero = 4;
    g.VelocidadAire = 40;
    Viraje_Cerrado(2);
    // By hand: timer 3.98 (>= 3: cross-country speed 30); target (40 + 0.6) / 1.02;
    // q = 4 (1 - target / 40); elevator 0.02 q / 2.02.
    EXPECT_NEAR(g.VelocidadCompensada, 39.803922f, 1e-4f);
    EXPECT_NEAR(g.Profundidad, 0.000194137f, 1e-8f);
    g.TiempoCrucero = 2;
    Viraje_Cerrado(2);
    // Below 3 s: cruise speed 36: (40 + 0.72) / 1.02.
    EXPECT_NEAR(g.VelocidadCompensada, 39.921569f, 1e-4f);
}

TEST_F(DogfightTest, SteeringToTheAimPoint) {
    Glider& g = Gliders[2];
    g.Posicion = {0, 1000, 0};
    g.Objetivo = {100, 1000, 1000};
    g.VelocidadAire = 40;
    g.CargaVertical = 1;
    Maniobra_Punto(2);
    // By hand: u = (100, 0, 1000) / 1004.9876; p = 0; r = -|u.x| u.x 80 = -0.792079;
    // e = r / 8; target = 40 - e 30 / 124; elevator 0.02 q / 2.02; aileron 0.03 x 0.792079 / 1.02.
    EXPECT_NEAR(g.VelocidadCompensada, 40.023954f, 1e-4f);
    EXPECT_NEAR(g.Profundidad, -0.0000237168f, 1e-8f);
    EXPECT_NEAR(g.Alerones, 0.0232965f, 1e-6f);
}

TEST_F(DogfightTest, DivingAtTheGroundPullsUpWhateverTheAimPoint) {
    Glider& g = Gliders[2];
    g.Posicion = {0, 1000, 0};
    g.Objetivo = {0, 0, 10};   // straight down
    g.VelocidadAire = 40;
    g.Velocidad = {0, -30, 26.5f};
    g.EjeFrontal = {0, -0.7f, 0.714f};
    // By hand, 100 m up (40 x 30 / 10 = 120 > 100): p = -0.99995 + (100 / -120 + 1) x 0.8 x 4
    // / (30 / 124) = 1.2045; e held to 10; target 40 - 10 x 30 / 124; q held to 0.2: a pull.
    g.AlturaSuelo = 100;
    Maniobra_Punto(2);
    EXPECT_NEAR(g.VelocidadCompensada, 37.580645f, 1e-4f);
    EXPECT_NEAR(g.Profundidad, 0.0019802f, 1e-7f);
    // 130 m up there is time yet: p = -0.99995 + 0.7, e held to -10, a push toward the point.
    g.AlturaSuelo = 130;
    g.Profundidad = 0;
    Maniobra_Punto(2);
    EXPECT_NEAR(g.Profundidad, -0.0019802f, 1e-7f);
}

TEST_F(DogfightTest, AttackFiresWhenTheLeadIsOnTheNose) {
    Glider& g = Gliders[2];
    enemy_at(150, 0, 1);
    Gliders[1].Posicion.y -= 2;   // aim 2 m above its reference point
    Gliders[1].VelocidadEnviada = {};
    Pilota_Decision(2);
    EXPECT_EQ(Disparando[2], kTrue);
    EXPECT_EQ(g.NumDisparos, 1);

    enemy_at(150, 0.2f, 1);   // 11 degrees off the nose
    Gliders[1].Posicion.y -= 2;
    Disparando[2] = 0;
    Pilota_Decision(2);
    EXPECT_EQ(Disparando[2], 0);
    EXPECT_EQ(g.NumDisparos, 1);
}

TEST_F(DogfightTest, HeadOnPassTurnsAwayAndAChasedTurnerBreaksDown) {
    Glider& g = Gliders[2];
    Glider& t = Gliders[1];
    enemy_at(150, 0, 1);
    t.Velocidad = {0, 0, -30};   // towards g, head-on
    Pilota_Decision(2);
    EXPECT_EQ(g.Maniobra, 1);
    EXPECT_EQ(g.TiempoCrucero, 6);

    // Flying away while turning and high: the target is put into the split-S.
    g.Maniobra = 0;
    g.TiempoCrucero = 0;
    t.Velocidad = {0, 0, 30};
    t.Maniobra = 1;
    t.AlturaSuelo = 1001;
    Pilota_Decision(2);
    EXPECT_EQ(t.Maniobra, 2);
    EXPECT_EQ(t.TiempoCrucero, 6);
}

}  // namespace
}  // namespace vant::flight::testing
