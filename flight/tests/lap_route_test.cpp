#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

// Glider 2 races: engine speed limit 50 m/s (aim 40 m/s), flying north at 30 m/s, 1000 m up.
class LapRouteTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        GliderTypes[1].VelLimite = 50;
        Glider& g = Gliders[2];
        g.EstadoMotor = 2;
        g.PuntoTarea = 1;
        CameraGlider = 1;
    }
    void route(std::initializer_list<Tipo_Punto> points) {
        Ruta.redim(static_cast<int32_t>(points.size()) - 1);
        int32_t i = 0;
        for (const Tipo_Punto& p : points) Ruta[i++] = p;
        NumPuntosRuta = static_cast<int16_t>(points.size() - 2);
    }
};

TEST_F(LapRouteTest, EngineStartsOnTheFirstStepAndSoundsOnlyWhenViewed) {
    route({{0, 0, 0}, {0, 0, 5000}, {0, 0, 9000}});
    Glider& g = Gliders[2];
    g.EstadoMotor = 0;
    g.FuerzaMotor = 500;
    Pilota_Ruta(2);
    EXPECT_EQ(g.EstadoMotor, 1);
    EXPECT_EQ(g.FuerzaMotor, 0);
    EXPECT_FALSE(recorded.played(kSoundStartEngine));

    Pilota_Ruta(2);   // starting: left alone
    EXPECT_EQ(g.EstadoMotor, 1);

    g.EstadoMotor = 0;
    CameraGlider = 2;
    Pilota_Ruta(2);
    EXPECT_TRUE(recorded.played(kSoundStartEngine));
}

TEST_F(LapRouteTest, PowerFollowsTheDemandWithinWhatTheEngineGives) {
    route({{0, 0, 0}, {0, 0, 5000}, {0, 0, 9000}});
    // By hand: C = 1000 - (v - 40) 600, held to 0..1000 (at most 800 after 5 s of damage, no
    // floor); power = (0.1 * 500 + 0.02 C) / 0.12.
    struct Case { float v, damage_s, want; };
    const Case cases[] = {{30, 0, 583.3333f}, {30, 6, 550.0f}, {50, 0, 416.6667f}, {50, 6, -416.6667f}};
    for (const Case& c : cases) {
        Glider& g = Gliders[2];
        g.FuerzaMotor = 500;
        g.EmpujeDisponible = 1000;
        g.VelocidadAire = c.v;
        g.TiempoDano = c.damage_s;
        Pilota_Ruta(2);
        EXPECT_NEAR(g.FuerzaMotor, c.want, 1e-3f) << "v = " << c.v << ", damage " << c.damage_s;
    }
}

TEST_F(LapRouteTest, HeightErrorIsHeldTo50Metres) {
    route({{0, 0, 0}, {0, 0, 5000}, {0, 0, 9000}});
    Glider& g = Gliders[2];
    // By hand: e = min(h - 90, 50) = 50; target = 0 + 30 + 50, and with 8 degrees of incidence
    // (8 - 10) 3 = -6 more; elevator step q = -0.2, (0 + 0.02 q) / 2.02.
    for (float h : {140.0f, 150.0f}) {
        g.AlturaSuelo = h;
        g.AnguloAtaque = 5;
        g.Profundidad = 0;
        Pilota_Ruta(2);
        EXPECT_NEAR(g.VelocidadCompensada, 80, 1e-4f) << h;
        EXPECT_NEAR(g.Profundidad, -0.0019802f, 1e-7f) << h;
    }
    g.AnguloAtaque = 8;
    Pilota_Ruta(2);
    EXPECT_NEAR(g.VelocidadCompensada, 74, 1e-4f);
}

TEST_F(LapRouteTest, AileronTowardTheAimPointBesideThePylon) {
    // Leg from (400, 0) to (400, 2000) northward: its normal points west, so the aim point is
    // (300, 1000, 2000) and the glider at (200, 1000, 1000) sees it 100 m right, 1000 m ahead.
    // By hand: r = -100 / 1004.9876; aileron = (0 - r 30 0.02) / 20.02.
    route({{400, 0, 0}, {400, 950, 2000}, {0, 0, 9000}});
    Glider& g = Gliders[2];
    g.Posicion = {200, 1000, 1000};
    Pilota_Ruta(2);
    EXPECT_NEAR(g.Alerones, 0.00298213f, 1e-7f);
}

TEST_F(LapRouteTest, AimPointBehindRollsHardTowardTheVerticalAxis) {
    // Pylon (200, 0, 0) south of the glider: r = -0.5, aileron = (0 + 1 x 0.02) / 2.02.
    route({{0, 0, 0}, {200, 0, 0}, {0, 0, 9000}});
    Glider& g = Gliders[2];
    g.Posicion = {200, 1000, 1000};
    Pilota_Ruta(2);
    EXPECT_NEAR(g.Alerones, 0.00990099f, 1e-7f);
}

TEST_F(LapRouteTest, NearTheAimPointTheLastPylonHandsOverToPoint2) {
    // Aim point (0, 1000, 100) is 70 m away (< 3 v = 90 m): steer for the next pylon, which for
    // k + 1 = N is point 2 (west, hard left: aileron (0 - 0.02) / 2.02) and otherwise point k + 1
    // (east, hard right).
    route({{0, 0, 0}, {0, 0, -900}, {-500, 950, 0}, {0, 950, 0}, {500, 950, 0}, {0, 0, 0}});
    Glider& g = Gliders[2];
    g.Posicion = {0, 1000, 30};
    g.PuntoTarea = 3;
    Pilota_Ruta(2);
    EXPECT_NEAR(g.Alerones, -0.00990099f, 1e-7f) << "N = 4: point 2";
    NumPuntosRuta = 5;
    g.Alerones = 0;
    Pilota_Ruta(2);
    EXPECT_NEAR(g.Alerones, 0.00990099f, 1e-7f) << "N = 5: point 4";
}

TEST_F(LapRouteTest, LowOrOnTheGroundTheWingsStayLevel) {
    route({{0, 0, 0}, {200, 0, 0}, {0, 0, 9000}});
    Glider& g = Gliders[2];
    g.Posicion = {200, 1000, 1000};
    g.AlturaSuelo = 9;
    g.Alerones = 0.5f;
    g.Timon = 0.3f;
    g.EnTierra = -1;
    g.FrenoRueda = -1;
    g.Flaps = 1;
    Pilota_Ruta(2);
    // By hand: r = 0, aileron = 20 x 0.5 / 20.02.
    EXPECT_NEAR(g.Alerones, 0.4995005f, 1e-6f);
    EXPECT_EQ(g.Timon, 0);
    EXPECT_EQ(g.FuerzaMotor, 300);
    EXPECT_EQ(g.FrenoRueda, 0);
    EXPECT_EQ(g.Flaps, 0);
}

TEST_F(LapRouteTest, ARaceWithoutRouteStillFliesLevel) {
    Ruta.clear();
    Glider& g = Gliders[2];
    g.PuntoTarea = 0;
    Pilota_Ruta(2);
    EXPECT_TRUE(std::isfinite(g.Alerones));
    EXPECT_NEAR(g.Alerones, 0, 1e-6f);
}

}  // namespace
}  // namespace vant::flight::testing
