#include <cmath>

#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

// Flat ground at 0. The fixture type's main wheel lies 0.3 m behind and 0.4 m below the
// reference point, so a level glider at altitude 0.4 stands on its wheel.
class GroundContactTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        flat_grid(20, 0);
        one_airfield(0, 0, 0);
        for (int16_t i = 1; i <= 3; ++i) {
            Glider& g = Gliders[i];
            g.Posicion = {3000, 0.45f, 3000};
            g.AlturaSuelo = 0.45f;
            g.Velocidad = {0, -1, 25};
            g.VelocidadAire = 25;
            g.Piloto = "Ann";
        }
        CameraGlider = 1;
    }
    float horizontal(const Glider& g) { return std::hypot(g.Velocidad.x, g.Velocidad.z); }
};

TEST_F(GroundContactTest, TouchDownRollsOutWithFriction) {
    Glider& g = Gliders[1];
    Contacto_Suelo(1);
    EXPECT_EQ(g.EnTierra, -1);
    EXPECT_EQ(g.Estrellado, 0);
    // The wheel 0.05 m up keeps 60% of it: 0.45 - 0.4 x 0.05.
    EXPECT_NEAR(g.Posicion.y, 0.43f, 1e-5);
    EXPECT_LT(g.Velocidad.z, 25);
    EXPECT_GT(g.Velocidad.z, 25 - 0.5f * 9.8f * DeltaT) << "the wheel takes less than half a g";
    EXPECT_EQ(g.Velocidad.y, 0);
    EXPECT_TRUE(recorded.sounds.empty());
}

// Two gliders rolling alike in one pass meet the same bump, however the live clock moves
// between them; another pass time gives another bump.
TEST_F(GroundContactTest, GroundBumpsFollowThePassTime) {
    const Glider start = Gliders[2];
    NowMs = 0;
    clock.ms = 1000;
    Contacto_Suelo(2);
    clock.ms += 777;
    Contacto_Suelo(3);
    EXPECT_FLOAT_EQ(Gliders[3].Posicion.y, Gliders[2].Posicion.y);
    EXPECT_FLOAT_EQ(Gliders[3].EjeFrontal.y, Gliders[2].EjeFrontal.y);
    Gliders[3] = start;
    NowMs = 300;
    Contacto_Suelo(3);
    EXPECT_NE(Gliders[3].Posicion.y, Gliders[2].Posicion.y);
}

// 10 m/s into the ground is a crash whoever flies the glider; only the own pilot's training
// score pays for it.
TEST_F(GroundContactTest, AHardLandingCrashesEveryGlider) {
    for (int16_t i = 1; i <= 2; ++i) Gliders[i].Velocidad.y = -10;
    Contacto_Suelo(1);
    Contacto_Suelo(2);
    EXPECT_EQ(Gliders[1].Estrellado, -1);
    EXPECT_TRUE(recorded.played(kSoundCrash));
    EXPECT_EQ(Gliders[1].PenalizacionEntrenamiento, 1000);
    EXPECT_EQ(Gliders[1].VelocidadAire, 0);
    EXPECT_EQ(Gliders[1].Velocidad, (Vector3{}));
    EXPECT_EQ(Gliders[2].Estrellado, -1) << "a computer glider's hard landing is a crash too";
    EXPECT_EQ(Gliders[2].Velocidad, (Vector3{}));
    EXPECT_EQ(Gliders[2].PenalizacionEntrenamiento, 0);
}

// Accelerated time spares no glider: the hard touch-down is a crash, ends the acceleration and
// lets the tow plane go.
TEST_F(GroundContactTest, AHardTouchDownInAcceleratedTimeIsACrashAndEndsItsTow) {
    TiempoAcelerado = -1;
    Gliders[3].Remolcado = 1;
    Glider& g = Gliders[1];
    g.Remolcador = 3;
    g.Velocidad.y = -10;
    Contacto_Suelo(1);
    EXPECT_EQ(g.Estrellado, -1);
    EXPECT_EQ(TiempoAcelerado, 0);
    EXPECT_EQ(g.VelocidadAire, 0);
    EXPECT_EQ(g.Remolcador, 0);
    EXPECT_EQ(g.PenalizacionEntrenamiento, 1000);
    EXPECT_EQ(Gliders[3].Remolcado, 0);
    EXPECT_EQ(Gliders[3].PuntoTarea, -6);
}

// Ground met at 25 m/s, over level ground and a hillside rising 0.17 (0.25) along the path, with the
// normal as the session keeps it (pointing into the ground): into the hillside the glider is
// crashed, sinking or climbing onto it, whoever flies it; level, or the slope falling away, it
// lands.
TEST_F(GroundContactTest, FlyingIntoRisingGroundIsACrash) {
    struct Case { const char* what; Vector3 normal; float vy, wheel_up; bool crashed; };
    const Case cases[] = {
        {"level", {0, -1, 0}, -1.5f, 0.05f, false},
        {"rising along the path", {0, -1, 0.17f}, -1.5f, 0.05f, true},
        {"climbing into it, steeper", {0, -1, 0.25f}, 0.5f, -0.2f, true},
        {"falling away", {0, -1, -0.17f}, -1.5f, 0.05f, false},
    };
    for (int16_t i = 1; i <= 2; ++i) {
        for (const Case& c : cases) {
            Glider& g = Gliders[i];
            g = Gliders[3];
            g.PorOrdenador = i == 1 ? 0 : -1;
            g.Posicion.y = 0.4f + c.wheel_up;
            g.Velocidad = {0, c.vy, 25};
            g.NormalSuelo = c.normal;
            Contacto_Suelo(i);
            EXPECT_EQ(g.EnTierra, -1) << c.what;
            EXPECT_EQ(g.Estrellado != 0, c.crashed) << c.what << ", glider " << i;
        }
    }
}

TEST_F(GroundContactTest, PoweredAircraftLandingOutIsWrittenOff) {
    struct Case { float distance; bool crashed; };
    // 1,500,000 m^2 is about 1225 m from home.
    const Case cases[] = {{1300, true}, {1200, false}};
    for (const Case& c : cases) {
        Glider& g = Gliders[2];
        g = Gliders[3];
        g.ClaseMotor = 2;
        g.Posicion = {c.distance, 0.45f, 0};
        Contacto_Suelo(2);
        EXPECT_EQ(g.Estrellado != 0, c.crashed) << c.distance;
        EXPECT_EQ(g.EnTierra, -1);
    }
    EXPECT_EQ(recorded.crash_sounds, 0) << "a write-off makes no sound";
}

TEST_F(GroundContactTest, LandedMessageShowsOnceFor4Seconds) {
    Glider& g = Gliders[2];
    g.EnTierra = -1;
    g.Posicion.y = 0.4f;
    g.Velocidad = {0, 0, 1.5f};
    g.VelocidadAire = 1.5f;
    CameraGlider = 2;
    OjoSuelo[0] = 77;
    Contacto_Suelo(2);
    EXPECT_EQ(MensajeHUD, "# # #  Ann(2) landed");
    EXPECT_FLOAT_EQ(TiempoMensaje, 4);
    EXPECT_EQ(g.VelocidadAire, 0);
    EXPECT_EQ(g.Velocidad, (Vector3{}));
    EXPECT_EQ(OjoSuelo[0], 0) << "the ground is rebuilt around the stopped camera glider";
    MensajeHUD.clear();
    Contacto_Suelo(2);
    EXPECT_EQ(MensajeHUD, "");

    g.VelocidadAire = 1.5f;
    SinJugadores = true;
    Contacto_Suelo(2);
    EXPECT_EQ(MensajeHUD, "") << "hidden computer gliders land quietly";
}

// Each rule's share of the speed a step, seen at a long step and at speeds where the share is
// less than the most the ground takes.
TEST_F(GroundContactTest, FrictionRules) {
    struct Case { const char* what; int16_t brake; float gear; int16_t winch; float air; float factor; };
    const Case cases[] = {
        {"rolling", 0, 1, 0, 25, 0.994f},
        {"brake", -1, 1, 0, 10, 0.98f},
        {"brake below 5.5 m/s", -1, 1, 0, 3, 0.9f},
        {"on the winch cable", 0, 1, -1, 25, 1.0f},
        {"gear up beats everything", -1, 0, -1, 5, 0.93f},
    };
    DeltaT = 0.1f;
    for (const Case& c : cases) {
        Glider& g = Gliders[1];
        g.EnTierra = -1;
        g.Estrellado = 0;
        g.Posicion = {3000, c.gear == 0 ? 0.2f : 0.4f, 3000};
        g.EjeFrontal = {0, 0, 1};
        g.EjeVertical = {0, 1, 0};
        g.EjeLateral = {1, 0, 0};
        g.Velocidad = {0, 0, c.air};
        g.VelocidadAire = c.air;
        g.FrenoRueda = c.brake;
        g.PosicionTren = c.gear;
        g.Remolcador = c.winch;
        g.GuinadaSuelo = 0.01f;
        Contacto_Suelo(1);
        EXPECT_NEAR(horizontal(g), c.air * c.factor, 1e-4) << c.what;
        if (c.winch != 0) {
            EXPECT_EQ(g.GuinadaSuelo, 0) << c.what;
        }
    }
}

// Landed at flying speed by its pilot, on the wheel, with its brake or on the belly, a glider rolls
// out over a second of 20 ms steps slowing by less than half a g: the shares a step took 8 g off a
// belly landing at 30 m/s, and it stood within metres.
TEST_F(GroundContactTest, FromFlyingSpeedTheGroundTakesLessThanHalfAG) {
    struct Case { const char* what; int16_t brake; float gear; int16_t computer; };
    const Case cases[] = {{"on the wheel", 0, 1, 0}, {"wheel brake", -1, 1, 0}, {"on the belly", 0, 0, 0}};
    for (const Case& c : cases) {
        Glider& g = Gliders[1];
        g = Gliders[3];
        g.PorOrdenador = c.computer;
        g.EnTierra = -1;
        g.Posicion.y = c.gear == 0 ? 0.2f : 0.4f;
        g.Velocidad = {0, 0, 30};
        g.VelocidadAire = 30;
        g.FrenoRueda = c.brake;
        g.PosicionTren = c.gear;
        for (int step = 0; step < 50; ++step) {
            Contacto_Suelo(1);
            g.VelocidadAire = horizontal(g);   // as the flight model reads it from the velocity
        }
        EXPECT_EQ(g.EnTierra, -1) << c.what;
        EXPECT_LT(horizontal(g), 30) << c.what;
        EXPECT_GT(horizontal(g), 30 - 0.5f * 9.8f) << c.what;
    }
}

// Rolling north up ground rising 0.1 a metre, the glider goes along the ground, stays on it and
// slows by the weight's share along the slope as well; rolling down it, that share is left out.
// Kept level, its speed drove into the slope at every step, it was taken for climbing off the
// ground, and its next touch-down was judged as if it had flown into the hill.
TEST_F(GroundContactTest, UpASlopeTheRollFollowsTheGroundAndSlows) {
    struct Case { const char* what; float normal_z; bool uphill; };
    const Case cases[] = {{"uphill", 0.1f, true}, {"downhill", -0.1f, false}};
    float speed_after[2] = {};
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        Glider& g = Gliders[1];
        g = Gliders[3];
        g.PorOrdenador = 0;
        g.NormalSuelo = {0, -1, c.normal_z};   // as the session keeps it: into the ground
        g.EnTierra = -1;
        g.Posicion.y = 0.4f;
        g.Velocidad = {0, 0, 20};
        g.VelocidadAire = 20;
        for (int step = 0; step < 50; ++step) {
            Contacto_Suelo(1);
            ASSERT_EQ(g.EnTierra, -1) << c.what << " left the ground at step " << step;
            g.Posicion.y = 0.4f;   // the session sets it back on the ground under it each pass
            g.VelocidadAire = std::hypot(horizontal(g), g.Velocidad.y);
        }
        EXPECT_EQ(g.Estrellado, 0) << c.what;
        EXPECT_NEAR(g.Velocidad.y, (c.uphill ? 0.1f : -0.1f) * horizontal(g), 1e-3) << c.what;
        speed_after[k] = horizontal(g);
    }
    // A second up a 0.1 slope takes 9.8 x 0.0995 m/s more than the same roll down it.
    EXPECT_NEAR(speed_after[1] - speed_after[0], 9.8f * 0.0995f, 0.05f);
}

TEST_F(GroundContactTest, PoweredAircraftWithGearUpCrashesOnTheGround) {
    Glider& g = Gliders[2];
    g.ClaseMotor = 2;
    g.EnTierra = -1;
    g.PosicionTren = 0;
    Contacto_Suelo(2);
    EXPECT_EQ(g.Estrellado, -1);
    EXPECT_EQ(recorded.trails, 1);
    EXPECT_EQ(recorded.trails2, 1);
}

TEST_F(GroundContactTest, TailContactNearTheViewerLowersTheNose) {
    Glider& g = Gliders[1];
    g.DistanciaCamara = 100;
    g.EnTierra = -1;
    g.Posicion.y = 0.4f;
    g.Velocidad = {0, 0, 5};
    g.VelocidadAire = 5;
    g.EjeFrontal = {0, 0.2f, 0.9797959f};
    g.EjeVertical = {0, 0.9797959f, -0.2f};
    Contacto_Suelo(1);
    EXPECT_LT(g.EjeFrontal.y, 0.2f);
    EXPECT_NEAR(horizontal(g), 5 * 0.99f, 1e-4);
    Gliders[3] = g;
    Gliders[3].DistanciaCamara = 250;
    Gliders[3].EjeFrontal = {0, 0.2f, 0.9797959f};
    Gliders[3].EjeVertical = {0, 0.9797959f, -0.2f};
    Gliders[3].Velocidad = {0, 0, 5};
    Gliders[3].VelocidadAire = 5;
    Gliders[3].PorOrdenador = 0;
    Contacto_Suelo(3);
    EXPECT_NEAR(horizontal(Gliders[3]), 5 * 0.994f, 1e-4) << "beyond 200 m no prop-up";
}

// A tow plane at rest whose engine has just pushed it forward (0.008 m/s after one step) keeps
// that speed along its nose: the airspeed read at the start of the step is still 0.
TEST_F(GroundContactTest, PoweredAircraftStartsRollingFromRest) {
    Glider& g = Gliders[2];
    g.EnTierra = -1;
    g.Posicion = {3000, 0.4f, 3000};
    g.Velocidad = {0, 0, 0.008f};
    g.VelocidadAire = 0;
    g.FuerzaMotor = 300;
    Contacto_Suelo(2);
    EXPECT_NEAR(g.Velocidad.z, 0.008f * 0.994f, 1e-7);
    g.FuerzaMotor = 0;   // without engine force it stays where it stands
    g.Velocidad = {0, 0, 0.008f};
    Contacto_Suelo(2);
    EXPECT_EQ(g.Velocidad.z, 0);
}

TEST_F(GroundContactTest, ClimbingGliderLeavesTheGround) {
    Glider& g = Gliders[1];
    g.EnTierra = -1;
    g.Posicion.y = 2;
    g.Velocidad.y = 1;
    Contacto_Suelo(1);
    EXPECT_EQ(g.EnTierra, 0);
}

// The field's computer traffic rolling north at 3000 m east and the own glider (element 1) on the
// ground ahead of it, standing or rolling on: each roll steps once. A landing roll turns away and
// brakes; one ahead that draws away is not in its way. A tow plane (element 2, the glider on its
// rope element 3) on its take-off roll turns away without braking while it can pass, and abandons
// the take-off when it cannot, braking then as a landing roll does; the tow plane ahead of the
// glider on its rope is never in that glider's way.
TEST_F(GroundContactTest, TrafficRollingOnTheFieldKeepsClearOfTheOwnGlider) {
    struct Case {
        const char* what;
        int16_t roller;
        bool take_off;
        float roller_speed, own_ahead, own_speed;
        bool turns, brakes, abandoned;
    };
    const Case cases[] = {
        {"landing roll behind the own glider rolling out", 2, false, 23, 35, 2.2f, true, true, false},
        {"landing roll behind the own glider at rest", 2, false, 23, 60, 0, true, true, false},
        {"landing roll behind the own glider drawing away", 2, false, 23, 35, 25, false, false, false},
        {"take-off roll toward the own glider far ahead", 2, true, 5, 130, 0, true, false, false},
        {"take-off roll toward the own glider close ahead", 2, true, 5, 19, 0, true, true, true},
        {"on the rope behind its own tow plane", 3, true, 15, 300, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_gliders(3);
        one_airfield(0, 0, 0);
        for (int16_t i = 1; i <= 3; ++i) {
            Glider& g = Gliders[i];
            g.EnTierra = -1;
            g.AlturaSuelo = 0;
            g.Posicion = {3000, 0.4f, 3000};
            g.Velocidad = {0, 0, c.roller_speed};
            g.VelocidadAire = c.roller_speed;
        }
        Glider& own = Gliders[1];
        own.Posicion.z += c.own_ahead;
        own.Velocidad = {0, 0, c.own_speed};
        own.VelocidadAire = c.own_speed;
        Glider& tow = Gliders[2];
        Glider& towed = Gliders[3];
        towed.Posicion.z -= 50;
        if (c.take_off) {
            tow.ClaseMotor = 2;
            tow.PuntoTarea = -20;
            tow.Remolcado = 3;
            tow.Remolcando = -1;
            towed.Remolcador = 2;
        }
        if (c.roller == 3) own.Posicion.z = towed.Posicion.z + c.own_ahead;
        Glider& r = Gliders[c.roller];
        keep_clear_while_rolling(c.roller);
        const float speed = std::hypot(r.Velocidad.x, r.Velocidad.z);
        EXPECT_EQ(std::fabs(r.EjeFrontal.x) > 1e-4f, c.turns) << "heading x " << r.EjeFrontal.x;
        EXPECT_EQ(speed < c.roller_speed - 0.01f, c.brakes) << speed << " m/s";
        if (c.take_off) {
            EXPECT_EQ(tow.Remolcado == 0, c.abandoned);
            EXPECT_EQ(towed.Remolcador == 0, c.abandoned);
        }
    }
}

}  // namespace
}  // namespace vant::flight::testing
