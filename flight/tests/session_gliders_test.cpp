#include "flight/tests/session_fixture.h"

namespace vant::flight::testing {
namespace {

class SessionGlidersTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        TipoVuelo = 9;
        NumPuntosRuta = 0;
    }
};

TEST_F(SessionGlidersTest, FreeFlyingQueuesTheFirstHalfAndScattersTheRest) {
    // 7 aircraft: h = 7 \ 2 = 3, so gliders 2..4 wait, 5..7 fly within 20 km, 400 m and up.
    session(7);
    Crea_Gliders();
    EXPECT_EQ(queued(), (std::vector<int16_t>{2, 3, 4}));
    for (int i = 5; i <= 7; ++i) {
        const Glider& g = Gliders[i];
        EXPECT_LE(std::fabs(g.Posicion.x - 20000), 20000) << i;
        EXPECT_LE(std::fabs(g.Posicion.z - 20000), 20000) << i;
        EXPECT_GE(g.Posicion.y, 500) << i;
        EXPECT_LT(g.Posicion.y, 500 + TechoTermica) << i;
        EXPECT_NEAR(g.AlturaSuelo, g.Posicion.y - 100, 1e-3) << i;
    }
    // The own glider starts in the air near the airfield: within 1500 m, 800 to 900 m up, point 1.
    const Glider& own = Gliders[1];
    EXPECT_EQ(own.EnTierra, 0);
    EXPECT_EQ(own.PuntoTarea, 1);
    EXPECT_EQ(PuntoMostrado, 2);
    EXPECT_LE(std::fabs(own.Posicion.x - 20000), 1500);
    EXPECT_GE(own.Posicion.y, 900);
    EXPECT_LT(own.Posicion.y, 1000);
    EXPECT_FLOAT_EQ(own.VelocidadAire, GliderTypes[1].VelReferencia);
    EXPECT_EQ(Bases[0].winch_flag, -1);   // no tow plane at the airfield
}

TEST_F(SessionGlidersTest, TrainingFlightQueuesOnlyOne) {
    session(7);
    TipoVuelo = 1;
    Crea_Gliders();
    EXPECT_EQ(queued(), (std::vector<int16_t>{2}));
    EXPECT_LE(std::fabs(Gliders[1].Posicion.x - 20000), 5000);
}

// Ground start by hand: queue [2, 3, 4] before the own glider comes.
TEST_F(SessionGlidersTest, GroundStartTakesSecondPlaceAndRequeuesWhomItDisplaced) {
    struct Case { int gliders; std::vector<int16_t> want; };
    const Case cases[] = {
        {7, {2, 1, 4, 3, 0, 0, 0}},   // 3 leaves place 2 and queues again behind
        {3, {1, 0, 0}},               // only 2 waited: it is taken out and left where it stood
        {1, {1}},                     // empty queue: the own glider goes first
    };
    for (const Case& c : cases) {
        SetUp();
        session(c.gliders);
        ProcedimientoSalida = true;
        Crea_Gliders();
        EXPECT_EQ(queue(), c.want) << c.gliders << " aircraft";
    }
}

// The training take-offs: the own glider heads the queue, the glider it displaced queues again
// behind, and the tow plane waits at the lineup point for the own glider.
TEST_F(SessionGlidersTest, ATrainingTakeOffsTowComesFirst) {
    for (const int16_t kind : {2, 4}) {
        SetUp();
        session(7);
        TipoVuelo = kind;
        Gliders[7].Tipo = add_tow_type();
        Crea_Gliders();
        EXPECT_EQ(queue(), (std::vector<int16_t>{1, 3, 4, 2, 0, 0, 0})) << "kind " << kind;
        EXPECT_EQ(Bases[0].called_tow_plane, 7) << "kind " << kind;
        EXPECT_NE(Gliders[1].EnTierra, 0);
    }
}

TEST_F(SessionGlidersTest, ApproachStartFliesDownTheGlideSlope) {
    session(1);
    TipoVuelo = 3;
    Crea_Gliders();
    const Glider& own = Gliders[1];
    EXPECT_EQ(own.PuntoTarea, -8);
    EXPECT_FLOAT_EQ(own.Posicion.x, 20030);
    EXPECT_FLOAT_EQ(own.Posicion.z, 19000);
    EXPECT_FLOAT_EQ(own.Posicion.y, 200);
    // (0, -1/42, 1) normalised: y = -1 / sqrt(42^2 + 1) = -0.023803
    EXPECT_NEAR(own.EjeFrontal.y, -0.023803, 1e-5);
    EXPECT_NEAR(own.EjeLateral.x, 1, 1e-6);
    EXPECT_FLOAT_EQ(own.VelocidadAire, 36);
    EXPECT_NEAR(own.Velocidad.z, 36 * 0.999717, 1e-3);
    EXPECT_EQ(own.PorOrdenador, 0);
    EXPECT_EQ(queue(), std::vector<int16_t>{0});
}

TEST_F(SessionGlidersTest, TowPlaneWaitsOnTheLineForAPureGlider) {
    session(4);
    Gliders[4].Tipo = add_tow_type();
    Crea_Gliders();
    const BaseDef& b = Bases[0];
    EXPECT_EQ(NumRemolcadores[0], 1);
    EXPECT_EQ(Gliders[4].NumRemolcador, 1);
    EXPECT_EQ(b.winch_flag, 0);
    ASSERT_EQ(queue()[0], 2);
    EXPECT_EQ(b.called_tow_plane, 4);
    const Glider& tow = Gliders[4];
    EXPECT_FLOAT_EQ(tow.Posicion.z, 20010);
    EXPECT_EQ(tow.Remolcando, -1);
    EXPECT_EQ(tow.Remolcador, 0);
    EXPECT_FLOAT_EQ(tow.VelocidadAire, 0);
    EXPECT_FLOAT_EQ(tow.PosicionTren, 1);
}

// The pilot's own aircraft is the only tow plane of its airfield, in a flight that starts in the
// air: it is put on the line instead, and stands there on its wheels, still, its gear down and
// its engine off, whatever the air start had given it.
TEST_F(SessionGlidersTest, TheOwnTowPlaneOnTheLineStandsStillWithItsEngineOff) {
    session(4);
    TipoVuelo = 2;
    Gliders[1].Tipo = add_tow_type();
    GliderTypes[2].TrenRetractil = -1;
    Crea_Gliders();
    ASSERT_EQ(Bases[0].called_tow_plane, 1);
    const Glider& own = Gliders[1];
    EXPECT_FLOAT_EQ(own.Posicion.y, 100);
    EXPECT_NE(own.EnTierra, 0);
    EXPECT_FLOAT_EQ(own.AlturaSuelo, 0);
    EXPECT_FLOAT_EQ(own.PosicionTren, 1) << "gear down";
    for (const float v : {own.Velocidad.x, own.Velocidad.y, own.Velocidad.z, own.VelocidadSimetrica.x, own.VelocidadAire})
        EXPECT_FLOAT_EQ(v, 0);
    EXPECT_EQ(own.EstadoMotor, 0);
    EXPECT_FLOAT_EQ(own.FuerzaMotor, 0);
    EXPECT_FLOAT_EQ(own.Gases, 0);
}

TEST_F(SessionGlidersTest, WinchSettingOverridesTheTowPlanes) {
    session(4);
    Gliders[4].Tipo = add_tow_type();
    LanzaTorno = true;
    Crea_Gliders();
    EXPECT_EQ(Bases[0].winch_flag, -1);
    EXPECT_EQ(Bases[0].called_tow_plane, 0);
}

TEST_F(SessionGlidersTest, CentringOffsetsGrowWithThePilotLevel) {
    session(4);
    Gliders[2].Nivel = 1;
    Gliders[3].Nivel = 3;
    Crea_Gliders();
    for (float v : Gliders[2].DesvioCentrado) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 25);
    }
    for (float v : Gliders[3].DesvioCentrado) {
        EXPECT_GE(v, 80);
        EXPECT_LT(v, 105);
    }
}

// Every glider in the air (flight kind 8), so that each draw may keep the own glider company.
TEST_F(SessionGlidersTest, QuickFlightGivesACompanionFromFiveGliders) {
    session(6);
    TipoVuelo = 8;
    VueloRapido = true;
    Crea_Gliders();
    const Glider& own = Gliders[1];
    int companions = 0;
    for (int i = 2; i <= 6; ++i) {
        const Glider& g = Gliders[i];
        if (g.Piloto != "Pelk") continue;
        ++companions;
        EXPECT_EQ(g.PuntoTarea, -11);
        EXPECT_FLOAT_EQ(g.Posicion.y, own.Posicion.y + 20);
        EXPECT_LE(std::fabs(g.Posicion.x - own.Posicion.x), 200);
        EXPECT_LE(std::fabs(g.Posicion.z - own.Posicion.z), 200);
        EXPECT_EQ(g.DesvioCentrado[0], 0);
    }
    EXPECT_EQ(companions, 1);

    SetUp();
    session(4);
    VueloRapido = true;
    Crea_Gliders();
    for (int i = 2; i <= 4; ++i) EXPECT_NE(Gliders[i].Piloto, "Pelk");
}

// Gliders 2 to 5 wait in the queue (h = 9 \ 2 = 4), 6 to 9 fly: a draw that falls on a waiting
// glider leaves it in its place, at rest on the ground, and never makes it the companion. Lifted
// to the own glider, one dropped onto the fields still holding its place and was later hooked.
TEST_F(SessionGlidersTest, QuickFlightLeavesTheQueueAsItIs) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SetUp();
        random = SeededRandom{seed * 7919};
        session(9);
        VueloRapido = true;
        Crea_Gliders();
        SCOPED_TRACE(seed);
        ASSERT_EQ(queued(), (std::vector<int16_t>{2, 3, 4, 5}));
        for (int16_t k = 1; k <= 4; ++k) {
            const Glider& g = Gliders[k + 1];
            Vector3 place;
            Punto_Cola(place, 0, k);
            EXPECT_EQ(g.Posicion, place) << k + 1;
            EXPECT_NE(g.Piloto, "Pelk") << k + 1;
            EXPECT_EQ(g.PuntoTarea, 0) << k + 1;
        }
    }
}

TEST_F(SessionGlidersTest, QuickFlightWithoutPureGlidersSkipsTheCompanion) {
    session(5);
    const int16_t tow = add_tow_type();
    for (int i = 2; i <= 5; ++i) Gliders[i].Tipo = tow;
    VueloRapido = true;
    Crea_Gliders();   // must return: there is nobody to draw
    for (int i = 2; i <= 5; ++i) EXPECT_NE(Gliders[i].Piloto, "Pelk");
}

TEST_F(SessionGlidersTest, ContestDayRunsTheLaunchSchedule) {
    session(4);
    route();
    TipoVuelo = 10;
    MinutosSalidas = 1.4f * 4;
    Crea_Gliders();
    EXPECT_EQ(NumeroSalida, 4);
    EXPECT_EQ(BaseSesion, 0);
}

TEST_F(SessionGlidersTest, TrimKeepsTheHeadingAndLeavesTheElevatorCentred) {
    session(2);
    Glider& g = Gliders[2];
    g.EjeFrontal = {0.6f, 0.2f, 0.8f};
    g.Profundidad = 0.4f;
    Pone_Velocidad(2, 30, 0);
    EXPECT_FLOAT_EQ(g.VelocidadAire, 30);
    EXPECT_EQ(g.Profundidad, 0);
    // The heading (0.6, 0.8) is kept; 100 steps of at most 0.001 move the nose by 0.1 at most.
    EXPECT_NEAR(g.EjeFrontal.x / g.EjeFrontal.z, 0.75, 1e-5);
    EXPECT_LE(std::fabs(g.EjeFrontal.y), 0.1f);
    EXPECT_NEAR(g.EjeFrontal.x * g.EjeVertical.x + g.EjeFrontal.y * g.EjeVertical.y + g.EjeFrontal.z * g.EjeVertical.z,
                0, 1e-5);
    EXPECT_FLOAT_EQ(g.Velocidad.y, 0);
    EXPECT_FLOAT_EQ(g.Velocidad.x, 18);
}

}  // namespace
}  // namespace vant::flight::testing
