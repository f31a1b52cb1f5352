#include "flight/tests/launch_fixture.h"

namespace vant::flight::testing {
namespace {

// Tow plane 6 (Vc 50, Vx 40, approach 30, Vmin 20 m/s, main wheel 0.5 m below its reference
// point) of the launch fixture's airfield: O = (1000, 200, 1000), d north, aiming point
// P0 = (1000, 200, 500), climb points A (1000, 350, 3375), B (-583, 450, 3375), C (-583, 700, -583).
class TowPlaneFlightTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        make_tow_plane(6);
        make_tow_plane(5);
        flying(6, 600, 31.6667f);
        flying(5, 600, 31.6667f);
    }
    void flying(int16_t i, float altitude, float speed) {
        Glider& t = Gliders[i];
        t.EstadoMotor = 2;
        t.EmpujeDisponible = 3000;
        t.Posicion = {1000, altitude, 1000};
        t.CotaSuelo = 200;
        t.AlturaSuelo = altitude - 200;
        t.EnTierra = 0;
        t.Velocidad = {0, 0, speed};
        t.VelocidadAire = speed;
        t.EjeFrontal = {0, 0, 1};
        t.EjeVertical = {0, 1, 0};
        t.EjeLateral = {1, 0, 0};
        t.Alerones = t.Profundidad = 0;
    }
    void towing(int16_t state) {
        Gliders[6].Remolcado = 3;
        Gliders[6].Remolcando = kTrue;
        Gliders[6].PuntoTarea = state;
        Gliders[3].Remolcador = 6;
        Gliders[3].VelocidadAire = 31;
    }
    // A thermal under every 2000 m cloud cell round the airfield, within a glider's reach once it
    // is `agl` metres above the 200 m ground.
    void thermals_everywhere(float agl) {
        CeldaNubeX = CeldaNubeZ = 2000;
        RadioNubes = 4;
        Nubes.redim(0, 8, 0, 8);
        for (int i = 0; i <= 8; ++i)
            for (int k = 0; k <= 8; ++k) {
                Tipo_Nube& n = Nubes(i, k);
                n.x = 1000.0f + 2000 * (i - 4);
                n.z = 1000.0f + 2000 * (k - 4);
                n.ground_plus_300 = 200 + agl;
                n.state = 2;
            }
        AlcanceActivo = 16000;
    }
};

// Lift-off at (114 / 3.6 + 20) / 2 = 25.83 m/s; until then the plane is held on its wheels at
// ground + 0.5 m, nose level, flaps down, slack taken up with 300 N while the glider stands.
TEST_F(TowPlaneFlightTest, TakeOffRollLiftsOffHalfWayToTowSpeed) {
    struct Case { float airspeed; int16_t state; };
    const Case cases[] = {{25.8f, -20}, {25.9f, -22}};
    for (const Case& c : cases) {
        flying(6, 200.5f, c.airspeed);
        Gliders[6].EnTierra = kTrue;
        Gliders[6].AlturaSuelo = 0.5f;
        towing(-20);
        Gliders[3].VelocidadAire = 0;
        Pilota_Remolcador(6);
        const Glider& t = Gliders[6];
        EXPECT_EQ(t.PuntoTarea, c.state) << c.airspeed;
        EXPECT_FLOAT_EQ(t.Posicion.y, 200.5f);
        EXPECT_FLOAT_EQ(t.Velocidad.y, -0.1f);
        EXPECT_FLOAT_EQ(t.Flaps, 1);
        EXPECT_FLOAT_EQ(t.FuerzaMotor, 300);
        EXPECT_EQ(t.FrenoRueda, 0);
        EXPECT_FLOAT_EQ(t.Alerones, 0);
    }
}

// A roll that has not lifted the plane off by the far end of the runway (the airfield point plus
// half the runway's length along d; 400 m for a field without a length) is given up: rope
// dropped, power off, the landing roll's braking; the glider goes back to the queue when it still
// waits to fly. Still on its wheels within 200 m of A (168 m here), the roll stays a roll.
TEST_F(TowPlaneFlightTest, ATakeOffRollPastTheRunwayEndIsAbandoned) {
    struct Case { float runway; float z; int16_t state; bool on_ground; bool retired; int16_t next; };
    const Case cases[] = {
        {0, 1399, -20, true, false, -20},     {0, 1401, -20, true, false, -9},
        {1200, 1599, -20, true, false, -20},  {1200, 1601, -20, true, false, -9},
        {1200, 1601, -22, true, false, -9},   {1200, 1601, -22, false, false, -22},
        {1200, 1601, -20, true, true, -9},    {6000, 3300, -20, true, false, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.runway << " m, at " << c.z << " in " << c.state);
        base().runway_length = c.runway;
        base().launch_queue.items.assign(static_cast<size_t>(NumGliders), 0);
        flying(6, 200.5f, 20);
        Gliders[6].Posicion.z = c.z;
        Gliders[6].EnTierra = c.on_ground ? kTrue : 0;
        Gliders[6].AlturaSuelo = c.on_ground ? 0.5f : 3;
        towing(c.state);
        Glider& g = Gliders[3];
        g.EnTierra = kTrue;
        g.Terminado = c.retired ? kTrue : 0;
        g.Posicion = {1000, 200, c.z - 50};
        set_place(base().launch_queue, 1, 3);
        Pilota_Remolcador(6);
        const Glider& t = Gliders[6];
        EXPECT_EQ(t.PuntoTarea, c.next);
        const bool abandoned = c.next == -9;
        EXPECT_EQ(t.Remolcado, abandoned ? 0 : 3);
        EXPECT_EQ(g.Remolcador, abandoned ? 0 : 6);
        if (!abandoned) continue;
        EXPECT_EQ(t.Remolcando, 0);
        EXPECT_FLOAT_EQ(t.FuerzaMotor, 0);
        // Queued again at the head, at rest; a retired glider stays where it stopped.
        EXPECT_EQ(queue(1), c.retired ? 0 : 3);
        EXPECT_FLOAT_EQ(g.Posicion.z, c.retired ? c.z - 50 : 950);
        if (!c.retired) {
            EXPECT_FLOAT_EQ(g.VelocidadAire, 0);
        }
    }
}

// A leg ends 10 m below its point's altitude or within 200 m of it.
TEST_F(TowPlaneFlightTest, ClimbOutPassesFromPointToPoint) {
    struct Case { int16_t state; V3 at; int16_t next; };
    const Case cases[] = {
        {-23, {1000, 339, 1000}, -23}, {-23, {1000, 341, 1000}, -24}, {-21, {1000, 300, 3200}, -24},
        {-24, {1000, 439, 3375}, -24}, {-24, {1000, 441, 3375}, -25}, {-24, {-500, 400, 3300}, -25},
    };
    for (const Case& c : cases) {
        flying(6, c.at.y, 31.6667f);
        Gliders[6].Posicion = {c.at.x, c.at.y, c.at.z};
        towing(c.state);
        Pilota_Remolcador(6);
        EXPECT_EQ(Gliders[6].PuntoTarea, c.next) << c.state << " at " << c.at.y;
    }
}

// Release height C.y + AlturaExtraSuelta, reached 15 m below it. From 600 m the plane aims
// (700 - 600) / 2.5 * 114 / 3.6 = 1266.67 m back along d and 2 * 1266.67 / 31.667 = 80 m up.
TEST_F(TowPlaneFlightTest, ClimbToReleaseHeightAgainstTheLaunchDirection) {
    towing(-25);
    Pilota_Remolcador(6);
    EXPECT_NEAR(Gliders[6].DistanciaPunto, std::hypot(1266.67f, 80.0f), 0.05);
    EXPECT_EQ(Gliders[6].PuntoTarea, -25);
    struct Case { float extra, altitude; int16_t next; };
    const Case cases[] = {{0, 684.9f, -25}, {0, 685.1f, -6}, {100, 785.1f, -6}, {100, 784.9f, -25}};
    for (const Case& c : cases) {
        AlturaExtraSuelta = c.extra;
        flying(6, c.altitude, 31.6667f);
        towing(-25);
        Pilota_Remolcador(6);
        EXPECT_EQ(Gliders[6].PuntoTarea, c.next) << c.extra << " " << c.altitude;
    }
}

TEST_F(TowPlaneFlightTest, ReleaseOnlyOverAThermalOtherwiseClimbOnHigher) {
    towing(-6);
    Pilota_Remolcador(6);   // no thermal service: nothing found
    EXPECT_FLOAT_EQ(AlturaExtraSuelta, 100);
    EXPECT_EQ(Gliders[6].PuntoTarea, -25);
    EXPECT_EQ(Gliders[6].PideSuelta, 0);

    thermals_everywhere(300);
    Gliders[3].Posicion = {1000, 700, 1000};
    Gliders[3].DistanciaCamara = 1000;
    towing(-6);
    Pilota_Remolcador(6);
    EXPECT_EQ(Gliders[3].ObjetivoTermica, kTrue);   // the towed glider's thermal was asked for
    EXPECT_EQ(Gliders[6].PideSuelta, kTrue);
    EXPECT_EQ(Gliders[6].PuntoTarea, -6);
    EXPECT_NEAR(Gliders[6].DistanciaPunto, 100, 1e-3);   // 100 m ahead along d, level
    EXPECT_FLOAT_EQ(AlturaExtraSuelta, 100);

    Gliders[6].PideSuelta = 0;
    ModoRed = 2;
    Pilota_Remolcador(6);
    EXPECT_EQ(Gliders[6].PideSuelta, 0);
}

// While asking for the release the plane flies straight on and rocks its wings: bank demand
// r = 2 sin(0.5) = 0.95885; aileron (8 * 0 - (r / 2 - 0) * 10 * 0.02) / 8.02 = -0.0119557.
TEST_F(TowPlaneFlightTest, AskingForTheReleaseRocksTheWings) {
    towing(-6);
    Gliders[6].PideSuelta = kTrue;
    OndaTriangular = 0.5f;
    Pilota_Remolcador(6);
    EXPECT_NEAR(Gliders[6].Alerones, -0.0119557f, 1e-6);
    EXPECT_NEAR(Gliders[6].DistanciaPunto, 31.6667f, 1e-3);
    EXPECT_EQ(Gliders[6].PuntoTarea, -6);
}

// Downwind point for Vc 50 m/s (V = 180): P0 - 1440 d + 801 m = (199, -940) at 200 + 270 m.
TEST_F(TowPlaneFlightTest, JoiningTheCircuit) {
    struct Case { V3 at; float agl; int16_t next; };
    const Case cases[] = {
        {{1000, 700, -2000}, 500, -7},    // heading for the aiming point from far out: straight in
        {{1000, 700, -2000}, 520, -6},    // 2549.5 m out is not more than 5 x 520
        {{199, 470, -840}, 270, -26},     // 100 m from the downwind point
    };
    for (const Case& c : cases) {
        Gliders[6].Posicion = {c.at.x, c.at.y, c.at.z};
        Gliders[6].AlturaSuelo = c.agl;
        Gliders[6].PuntoTarea = -6;
        Pilota_Remolcador(6);
        EXPECT_EQ(Gliders[6].PuntoTarea, c.next) << c.at.z << " " << c.agl;
    }
}

// A final that has left its aiming point (1000, 500) 1500 m or more behind joins the circuit
// again; one before it, or just past it, flies on toward the field.
TEST_F(TowPlaneFlightTest, AFinalPastItsAimingPointJoinsTheCircuitAgain) {
    struct Case { V3 at; bool rejoins; };
    const Case cases[] = {
        {{2200, 600, 2000}, true},     // 1921 m past it, 1200 m beside the runway's line
        {{1000, 600, -3000}, false},   // 3500 m before it
        {{1000, 600, 1200}, false},    // 700 m past it
    };
    for (const Case& c : cases) {
        Gliders[6].Posicion = {c.at.x, c.at.y, c.at.z};
        Gliders[6].PuntoTarea = -7;
        Pilota_Remolcador(6);
        EXPECT_EQ(Gliders[6].PuntoTarea == -6, c.rejoins) << c.at.x << ", " << c.at.z;
    }
}

// A short final still up in the air past the runway's far end (400 m beyond the field's point with
// no length given) goes round; over the runway, or down to its flare past it, it goes on to land.
TEST_F(TowPlaneFlightTest, AShortFinalStillHighPastTheRunwayGoesRound) {
    struct Case { float z, agl; int16_t next; };
    const Case cases[] = {
        {1600, 200, -6},   // 600 m past the field's point, 200 m up
        {1300, 200, -8},   // over the runway
        {1600, 10, -9},    // past it, but flaring
    };
    for (const Case& c : cases) {
        PistaOcupada = 0;
        flying(6, 200 + c.agl, 30);
        Gliders[6].Posicion.z = c.z;
        Gliders[6].PuntoTarea = -8;
        Pilota_Remolcador(6);
        EXPECT_EQ(Gliders[6].PuntoTarea, c.next) << c.z << " " << c.agl;
    }
}

TEST_F(TowPlaneFlightTest, SecondPlaneOnShortFinalGoesAroundWhileTheFirstRollsOut) {
    flying(5, 200.5f, 20);
    Gliders[5].EnTierra = kTrue;
    Gliders[5].AlturaSuelo = 0.5f;
    Gliders[5].PuntoTarea = -9;
    flying(6, 214, 30);
    Gliders[6].PuntoTarea = -8;
    Gliders[6].Remolcando = kTrue;
    PistaOcupada = 0;
    Pilota_Remolcador(5);
    Pilota_Remolcador(6);
    EXPECT_EQ(PistaOcupada, kTrue);
    EXPECT_EQ(Gliders[6].PuntoTarea, -6);
    EXPECT_EQ(Gliders[6].Proximidad, kTrue);

    PistaOcupada = 0;
    flying(6, 214, 30);
    Gliders[6].PuntoTarea = -8;
    Gliders[6].Proximidad = 0;
    Pilota_Remolcador(6);
    EXPECT_EQ(Gliders[6].PuntoTarea, -9);
    EXPECT_EQ(Gliders[6].Remolcando, 0);
}

// On short final the autopilot cuts the power and drops the rope wherever the plane is.
TEST_F(TowPlaneFlightTest, ShortFinalIsFlownPowerOffWithoutTheRope) {
    flying(6, 240, 30);
    Gliders[6].Posicion.z = -2000;
    Gliders[6].PuntoTarea = -8;
    Gliders[6].Remolcando = kTrue;
    Gliders[6].FuerzaMotor = 2000;
    Pilota_Remolcador(6);
    EXPECT_EQ(Gliders[6].Remolcando, 0);
    EXPECT_FLOAT_EQ(Gliders[6].FuerzaMotor, 0);
    EXPECT_EQ(Gliders[6].PuntoTarea, -8);
}

// Power off on short final, the elevator holds the approach speed (30 m/s): under it the nose goes
// down by the share of the speed missing, over it nothing is added. Level and straight at each
// speed, the glide-slope part of the step is the same, so the difference is that share alone.
TEST_F(TowPlaneFlightTest, ShortFinalLowersTheNoseBelowTheApproachSpeed) {
    const auto elevator_at = [this](float airspeed) {
        flying(6, 240, airspeed);
        Gliders[6].Posicion.z = -2000;
        Gliders[6].PuntoTarea = -8;
        Pilota_Remolcador(6);
        return Gliders[6].Profundidad;
    };
    struct Case { float airspeed; float missing_share; };
    const Case cases[] = {{36, 0}, {30, 0}, {24, 0.2f}, {15, 0.5f}};
    const float at_approach = elevator_at(30);
    for (const Case& c : cases)
        EXPECT_NEAR(elevator_at(c.airspeed) - at_approach, -c.missing_share * DeltaT / (DeltaT + 1), 1e-6f) << c.airspeed;
}

TEST_F(TowPlaneFlightTest, RollOutEndsBelowSevenMetresPerSecond) {
    struct Case { float airspeed; int16_t next; };
    const Case cases[] = {{7, -9}, {6.9f, -10}, {0, -10}};
    for (const Case& c : cases) {
        flying(6, 200.5f, c.airspeed);
        Gliders[6].EnTierra = kTrue;
        Gliders[6].AlturaSuelo = 0.5f;
        Gliders[6].PuntoTarea = -9;
        Pilota_Remolcador(6);
        EXPECT_EQ(Gliders[6].PuntoTarea, c.next) << c.airspeed;
    }
    flying(6, 600, 0);
    Gliders[6].PuntoTarea = -26;
    Pilota_Remolcador(6);
    EXPECT_EQ(Gliders[6].PuntoTarea, -6);   // no airspeed in the air: back into the circuit
}

// Not towing, 400 m up (no low-height scaling), state -26, speed 100 km/h: a target behind and
// more than 14 x 100 m away gives the full demand r = -0.6, aileron
// (0 + 1 * 0.7 * 0.02) / 8.02 = 0.0017456; nearer, r = -(10 / 1000.05) / 2 and the small-demand
// law gives (0 - (r - 0) * 30 * 0.02) / 10.02 = 0.000299.
TEST_F(TowPlaneFlightTest, FarTargetBehindGetsTheFullBank) {
    struct Case { float behind; float aileron; };
    const Case cases[] = {{2000, 0.0017456f}, {1000, 0.000299f}};
    for (const Case& c : cases) {
        flying(6, 600, 30);
        Gliders[6].PuntoTarea = -26;
        Vuela_A_Punto(6, 100, 1010, 600, 1000 - c.behind);
        EXPECT_NEAR(Gliders[6].Alerones, c.aileron, 1e-6) << c.behind;
    }
}

TEST_F(TowPlaneFlightTest, EngineIsRestartedUnlessDamaged) {
    struct Case { int16_t damage; int16_t state; int16_t after; };
    const Case cases[] = {{0, 0, 1}, {0, -1, 1}, {0x02, 0, 0}, {0, 1, 1}};
    for (const Case& c : cases) {
        flying(6, 600, 30);
        Gliders[6].PuntoTarea = -26;
        Gliders[6].Danos = c.damage;
        Gliders[6].EstadoMotor = c.state;
        Vuela_A_Punto(6, 100, 1000, 600, 2000);
        EXPECT_EQ(Gliders[6].EstadoMotor, c.after) << c.damage << " " << c.state;
    }
}

}  // namespace
}  // namespace vant::flight::testing

namespace vant::flight::testing {
namespace {

// A whole aerotow with the flight model: glider 3 at the head of the queue hooked to tow plane
// 6 at the lineup point; the glider finds a thermal once 400 m above the airfield. The tow
// climbs out through A and B, reaches the release height 15 m below C (700 m), asks for the
// release, the glider lets go 3 s later, and the tow plane flies its circuit, lands on the
// runway and rolls out.
TEST_F(TowPlaneFlightTest, WholeAerotowFromTakeOffToRollOut) {
    derived_types();
    Glider& t = Gliders[6];
    Glider& g = Gliders[3];
    for (Glider* a : {&t, &g}) {
        a->Velocidad = {};
        a->VelocidadAire = a->VelocidadCompensada = 0;
        a->EnTierra = kTrue;
        a->EjeFrontal = {0, 0, 1};
        a->EjeVertical = {0, 1, 0};
        a->EjeLateral = {1, 0, 0};
        a->DistanciaCamara = 5000;
    }
    t.Posicion = {1000, 200, 1010};
    t.PuntoTarea = -10;
    queued_at(3, 1);
    Engancha_Remolque(6);
    ASSERT_EQ(t.PuntoTarea, -20);
    thermals_everywhere(400);

    std::vector<int16_t> states{t.PuntoTarea};
    int asked_at = -1, released_at = -1;
    float release_altitude = 0;
    int pass = 0;
    for (; pass < 30000 && t.PuntoTarea != -10; ++pass) {
        session_pass({6, 3});
        if (t.PuntoTarea != states.back()) states.push_back(t.PuntoTarea);
        if (asked_at < 0 && t.PideSuelta != 0) asked_at = pass;
        if (released_at < 0 && g.Remolcador == 0) {
            released_at = pass;
            release_altitude = g.Posicion.y;
        }
        ASSERT_EQ(t.Estrellado, 0) << "pass " << pass;
        ASSERT_EQ(g.Estrellado, 0) << "pass " << pass;
    }
    ASSERT_EQ(t.PuntoTarea, -10) << "still flying after " << pass << " passes";
    const std::vector<int16_t> climb{-20, -22, -23, -24, -25, -6};
    ASSERT_GE(states.size(), climb.size());
    EXPECT_TRUE(std::equal(climb.begin(), climb.end(), states.begin()));
    EXPECT_EQ(states[states.size() - 2], -9);
    // The glider left the rope only when asked, 3 s (150 passes of 0.02 s) later, near 700 m.
    ASSERT_GE(asked_at, 0);
    EXPECT_NEAR(released_at - asked_at, 150, 1);
    EXPECT_GT(release_altitude, 680);
    EXPECT_TRUE(recorded.played(kSoundFree));
    EXPECT_EQ(queue(1), 0);
    // Rolled out on the runway line, 50 m left of the centre line, near the airfield point.
    EXPECT_NEAR(t.Posicion.x, 950, 25);
    EXPECT_NEAR(t.Posicion.z, 1000, 600);
    EXPECT_EQ(t.Remolcando, 0);
}

}  // namespace
}  // namespace vant::flight::testing
