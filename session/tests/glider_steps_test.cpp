// The per-glider dispatch with gear, engine, laps and ballast, the birds, proximity and contacts,
// and the ground step.
#include <cmath>

#include "session/tests/loop_fixture.h"

namespace vant::session::testing {
namespace {

class GliderSteps : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        DeltaT = 0.02f;
        NowMs = 100000;
        for (int i = 1; i <= NumGliders; ++i) Gliders[i].UltimaRed = static_cast<int32_t>(NowMs);
    }
};

// The reduced step beyond 1500 m from the viewer in a solo session; the full one at 1500 m.
TEST_F(GliderSteps, FarComputerGlidersGetTheReducedStep) {
    Gliders[2].DistanciaCamara = 1501;
    Gliders[3].DistanciaCamara = 1500;
    const Vector3 far_from = Gliders[2].Posicion;
    mark_unstepped();
    step_gliders_normal();
    EXPECT_FALSE(flight_model_ran(2));
    EXPECT_NE(Gliders[2].Posicion, far_from) << "the reduced step still moves it";
    EXPECT_TRUE(flight_model_ran(3));
    mark_unstepped();
    ModoRed = 1;
    step_gliders_normal();
    EXPECT_TRUE(flight_model_ran(2)) << "in a network session every computer glider flies fully";
}

TEST_F(GliderSteps, LeftOutComputerPlayersKeepTheirState) {
    SinJugadores = true;
    Gliders[2].MovimientoTren = 1;
    Gliders[2].PosicionTren = 0;
    const Glider before = Gliders[2];
    step_gliders_normal();
    EXPECT_EQ(Gliders[2], before);
}

// 20 m/s with 2 m/s² of braking over 0.02 s: 19.96 m/s.
TEST_F(GliderSteps, ALandedComputerGliderRollsOutWithoutTheFlightModel) {
    Glider& g = Gliders[2];
    g.EnTierra = -1;
    g.PuntoTarea = -3;
    g.Velocidad = {0, 0, 20};
    g.VelocidadAire = 20;
    const float z = g.Posicion.z;
    mark_unstepped();
    step_gliders_normal();
    EXPECT_FLOAT_EQ(g.VelocidadAire, 19.96f);
    EXPECT_FLOAT_EQ(g.Posicion.z, z + 0.4f);
    EXPECT_FALSE(flight_model_ran(2));
}

TEST_F(GliderSteps, AWaitingTowPlaneLeavesWaitingWhenLifted) {
    Glider& t = Gliders[3];
    t.ClaseMotor = 2;
    t.PuntoTarea = -10;
    t.EnTierra = 0;
    t.AlturaSuelo = 2.5f;
    ModoRed = 2;
    const Vector3 where = t.Posicion, heading = t.EjeFrontal;
    step_gliders_normal();
    EXPECT_EQ(t.PuntoTarea, 0);
    // A client never runs the tow plane's ground step: it stays where and as it was.
    EXPECT_EQ(t.Posicion, where);
    EXPECT_EQ(t.EjeFrontal, heading);
}

// The height that lifts it out of waiting counts from the wheels: the type's wheel offset adds.
TEST_F(GliderSteps, TheWaitingTestCountsTheTypesWheelOffset) {
    struct Case { float above_ground, wheel_offset; int16_t state; };
    for (const Case c : {Case{1.5f, 0.0f, -10}, Case{1.5f, 0.6f, 0}, Case{2.5f, -0.6f, -10}, Case{2.5f, 0.0f, 0}}) {
        Glider& t = Gliders[3];
        t.ClaseMotor = 2;
        t.PuntoTarea = -10;
        t.EnTierra = 1;
        t.AlturaSuelo = c.above_ground;
        ASSERT_TRUE(GliderTypes.contains(t.Tipo));
        GliderTypes[t.Tipo].AlturaRueda = c.wheel_offset;
        ModoRed = 2;
        step_gliders_normal();
        EXPECT_EQ(t.PuntoTarea, c.state) << c.above_ground << " m with offset " << c.wheel_offset;
    }
}

TEST_F(GliderSteps, AHitDogfightAircraftRollsAway) {
    Glider& t = Gliders[3];
    t.ClaseMotor = 2;
    t.PuntoTarea = -1;
    t.Danos = 4;
    TipoVuelo = 20;
    step_gliders_normal();
    EXPECT_FLOAT_EQ(t.Alerones, 0.8f) << "and no pilot takes the controls back";
}

// Stale only when more than 10000 ms old; a stale one glides on at most at its typical speed.
TEST_F(GliderSteps, ARemotePlayerGoesStaleAfterTenSeconds) {
    Glider& r = Gliders[2];
    r.PorOrdenador = 0;
    r.ActualizadoRed = -1;
    r.UltimaRed = static_cast<int32_t>(NowMs) - 10000;
    r.VelocidadEnviada = {0, 0, 72};
    r.remote_vector_1 = r.Posicion;
    r.remote_vector_2 = r.EjeFrontal;
    step_gliders_normal();
    EXPECT_EQ(r.ActualizadoRed, -1);
    r.UltimaRed -= 1;
    step_gliders_normal();
    EXPECT_EQ(r.ActualizadoRed, 0);
    EXPECT_FLOAT_EQ(r.Velocidad.z, GliderTypes[1].VelCrucero);
    EXPECT_FLOAT_EQ(r.Velocidad.y, -1);
}

// p = (p + 0.02 x target) / 1.02: 1 m toward a target 51 m ahead.
TEST_F(GliderSteps, ARemotePlayerEasesTowardItsTarget) {
    Glider& r = Gliders[2];
    r.PorOrdenador = 0;
    r.VelocidadEnviada = {};
    r.remote_vector_1 = {r.Posicion.x, r.Posicion.y, r.Posicion.z + 51};
    r.remote_vector_2 = r.EjeFrontal;
    const float z = r.Posicion.z;
    step_gliders_normal();
    EXPECT_NEAR(r.Posicion.z, z + 1, 1e-3);
}

// Travel 2 s in passes of 0.06 s: 0.03 a pass, 34 passes to 1.
TEST_F(GliderSteps, GearTravelsItsStrokeInItsTime) {
    GliderTypes[1].TiempoTren = 2;
    Glider& g = Gliders[1];
    g.PosicionTren = 0;
    g.MovimientoTren = 1;
    DeltaT = 0.06f;
    for (int k = 0; k < 33; ++k) glider_systems(1);
    EXPECT_LT(g.PosicionTren, 1);
    glider_systems(1);
    EXPECT_FLOAT_EQ(g.PosicionTren, 1);
    EXPECT_EQ(g.MovimientoTren, 0);
}

class EngineSteps : public GliderSteps {
protected:
    void SetUp() override {
        GliderSteps::SetUp();
        AircraftDef& t = GliderTypes[1];
        t.FactorEmpuje = 1000;   // the rated power P
        t.Potencia = 100;
        t.TipoMotor = 2;
        t.VelLimite = 30;
        Glider& g = Gliders[1];
        g.ClaseMotor = 1;
        g.Combustible = 1e6f;
        g.EstadoMotor = 2;
    }
};

struct HeatCase {
    float power;
    int16_t damage;
    float seconds;
    bool failed;
};
// At 90 % of P no heat; at 100 % 0.1 per second, 10 after 100 s; bit 4 fails after 10 s, bit 1
// after 50 s.
constexpr HeatCase kHeatCases[] = {{900, 0, 200, false}, {1000, 4, 10.1f, true}, {1000, 1, 50.1f, true}, {1000, 1, 49.9f, false}};

TEST_F(EngineSteps, EngineHeatAndFailure) {
    for (const HeatCase& c : kHeatCases) {
        Glider& g = Gliders[1];
        g.EstadoMotor = 2;
        g.TemperaturaMotor = 0;
        g.FuerzaMotor = c.power;
        g.Danos = c.damage;
        g.PuntoTarea = 1;
        DeltaT = 0.05f;
        for (int k = 0; k < static_cast<int>(std::lround(c.seconds / 0.05f)); ++k) {
            g.FuerzaMotor = c.power;
            if (g.EstadoMotor == 2) glider_systems(1);
        }
        EXPECT_EQ(g.EstadoMotor == -1 && g.PuntoTarea == -8, c.failed) << c.power << " " << c.damage << " " << c.seconds;
        if (c.damage == 0) {
            EXPECT_NEAR(g.TemperaturaMotor, 0, 1e-3);
        }
    }
}

TEST_F(EngineSteps, OverRevvingForAHundredSecondsEndsTheTaskWithSmoke) {
    Glider& g = Gliders[1];
    g.PuntoTarea = 1;
    DeltaT = 0.05f;
    for (int k = 0; k < 2010; ++k) {
        g.FuerzaMotor = 1000;
        glider_systems(1);
    }
    EXPECT_GT(g.TemperaturaMotor, 10);
    EXPECT_EQ(g.PuntoTarea, -6);
    EXPECT_GT(recorded.trails, 0);
}

// A mast engine deploys for 4 s, then its power rises 10 per second to the running state.
TEST_F(EngineSteps, AMastEngineDeploysBeforeItStarts) {
    GliderTypes[1].TipoMotor = 1;
    Glider& g = Gliders[1];
    g.EstadoMotor = 1;
    g.FuerzaMotor = 0;
    DeltaT = 0.05f;
    for (int k = 0; k < 80; ++k) glider_systems(1);
    EXPECT_FLOAT_EQ(g.FuerzaMotor, 0);
    for (int k = 0; k < 22; ++k) glider_systems(1);
    EXPECT_EQ(g.EstadoMotor, 2);
}

TEST_F(EngineSteps, TheLastLapEndsTheTaskAndIsAnnounced) {
    NumVueltas = 2;
    NumPuntosRuta = 4;
    Glider& g = Gliders[3];
    g.ClaseMotor = 2;
    g.EstadoMotor = 0;
    g.Piloto = "Ann";
    g.Vueltas = 1;
    g.PuntoTarea = 4;
    glider_systems(3);
    EXPECT_EQ(g.Vueltas, 2);
    EXPECT_EQ(g.PuntoTarea, -6);
    EXPECT_EQ(g.TareaTerminada, -1);
    EXPECT_EQ(MensajeHUD, "# # #  Ann( 3)  2 laps");
    EXPECT_FLOAT_EQ(TiempoMensaje, 4);
}

// 2 units a second: a ballast of 100 drains in 50 s.
TEST_F(GliderSteps, BallastDrainsAndTheValveClosesOnTheGround) {
    Glider& g = Gliders[1];
    g.Lastre = 100;
    g.VaciaLastre = -1;
    DeltaT = 0.5f;
    for (int k = 0; k < 100; ++k) dump_ballast(1);
    EXPECT_FLOAT_EQ(g.Lastre, 0);
    EXPECT_EQ(g.VaciaLastre, -1);
    dump_ballast(1);
    EXPECT_EQ(g.VaciaLastre, 0);
    g.VaciaLastre = -1;
    g.Lastre = 50;
    g.EnTierra = -1;
    dump_ballast(1);
    EXPECT_EQ(g.VaciaLastre, 0);
    EXPECT_FLOAT_EQ(g.Lastre, 50);
}

// The round is the own glider's neighbourhood, as its cockpit measures it: the camera's
// distances (here all far) play no part.
TEST_F(GliderSteps, ProximityFlagsTheChosenGliderOnly) {
    Gliders[1].PorOrdenador = 0;
    for (int i = 1; i <= 3; ++i) Gliders[i].DistanciaCamara = 9000;
    Gliders[1].Posicion = {0, 1000, -100};
    Gliders[2].Posicion = {0, 1000, 0};
    Gliders[3].Posicion = {19, 1000, 0};
    proximity_round();   // turn 1 is the own glider: 2 is taken instead
    EXPECT_EQ(Gliders[2].Proximidad, -1);
    proximity_round();   // 3 is compared against 2 only, whose flag is set: skipped
    EXPECT_EQ(Gliders[3].Proximidad, 0);
}

// The turn after the last glider is the first, also when the last is at the 16-bit edge.
TEST_F(GliderSteps, ProximityTurnWrapsAfterTheLastGlider) {
    for (const int16_t last : {int16_t{3}, int16_t{32767}}) {
        NumGliders = last;
        Gliders.redim_preserve(last);
        for (int32_t i = 1; i <= last; ++i) Gliders[i].DistanciaCamara = 100;
        TurnoProximidad = last;
        proximity_round();
        EXPECT_EQ(TurnoProximidad, 1) << last;
    }
}

// Glider 3, 495 m from the own glider, takes its turn; glider 2, 5 m ahead of it but exactly
// 500 m from the own glider, is not near enough to count.
TEST_F(GliderSteps, ProximityIgnoresGlidersExactlyFiveHundredMetresAway) {
    Gliders[1].PorOrdenador = 0;
    for (int i = 1; i <= 3; ++i) Gliders[i].DistanciaCamara = 0;
    Gliders[1].Posicion = {0, 1000, 0};
    Gliders[2].Posicion = {0, 1000, 500};
    Gliders[3].Posicion = {0, 1000, 495};
    TurnoProximidad = 2;
    proximity_round();
    EXPECT_EQ(TurnoProximidad, 3);
    EXPECT_EQ(Gliders[3].Proximidad, 0);
    Gliders[2].Posicion.z = 499;
    TurnoProximidad = 2;
    proximity_round();
    EXPECT_EQ(Gliders[3].Proximidad, -1) << "499 m counts";
}

// The other's tail (4 m behind it) on the own nose (1 m ahead): a fuselage contact, which crashes
// the other, slows the own glider by a fifth and raises its damage by 10 on every pass.
TEST_F(GliderSteps, AFuselageContactCrashesTheOtherAndSlowsTheOwnGlider) {
    Glider& o = Gliders[1];
    Glider& other = Gliders[2];
    other.Posicion = {o.Posicion.x, o.Posicion.y, o.Posicion.z + 5};
    other.Velocidad = o.Velocidad = {10, 0, 30};
    o.DistanciaCamara = 2000;   // seen from the tower: the contact is the same
    other.DistanciaCamara = 2004;
    Gliders[3].Posicion.x = o.Posicion.x + 1000;
    own_contacts();
    EXPECT_EQ(other.Estrellado, -1);
    EXPECT_FLOAT_EQ(other.PenalizacionEntrenamiento, 1000);
    EXPECT_EQ(o.Estrellado, 0);
    EXPECT_EQ(o.Contacto, -1);
    EXPECT_FLOAT_EQ(o.PenalizacionEntrenamiento, 10);
    EXPECT_FLOAT_EQ(o.Velocidad.x, 8);
    EXPECT_FLOAT_EQ(o.Velocidad.z, 24);
    EXPECT_TRUE(played(SonidoChoque));
    sound.calls.clear();
    own_contacts();   // the other is a wreck now: no sound, no slowing, but the damage goes on
    EXPECT_FALSE(played(SonidoChoque));
    EXPECT_FLOAT_EQ(o.Velocidad.x, 8);
    EXPECT_FLOAT_EQ(o.PenalizacionEntrenamiento, 20);
}

TEST_F(GliderSteps, GroundStepKeepsGlidersOnTheGroundAndWritesDrawingMatrices) {
    Glider& g = Gliders[2];
    g.EnTierra = -1;
    g.PorOrdenador = 0;   // a remote player: no ground contact of this machine's own
    g.Posicion.y = 500;
    ground_step();
    const float cota = g.CotaSuelo;
    EXPECT_FLOAT_EQ(g.Posicion.y, cota - GliderTypes[1].AlturaRueda);   // level: the wheel under it
    EXPECT_FLOAT_EQ(g.MatrizMundo.m[2], -1);    // row 1 = -axis 1 = (0, 0, -1)
    EXPECT_FLOAT_EQ(g.MatrizMundo.m[5], 1);     // row 2 = axis 2
    EXPECT_FLOAT_EQ(g.MatrizMundo.m[8], -1);    // row 3 = -axis 3
    EXPECT_FLOAT_EQ(g.MatrizMundo.m[15], 1);
    EXPECT_FLOAT_EQ(Gliders[1].AlturaSuelo, Gliders[1].Posicion.y - Gliders[1].CotaSuelo);
}

TEST_F(GliderSteps, ASilentRemotePlayerBelowTheGroundLeavesTheSession) {
    Glider& r = Gliders[3];
    r.PorOrdenador = 0;
    r.ActualizadoRed = 0;
    r.Posicion.y = Altura_Terreno1(r.Posicion.x, 0, r.Posicion.z) - 0.5f;
    ground_step();
    EXPECT_EQ(r.Terminado, -1);
}

// Two gliders a few centimetres over the ground sinking at 6 m/s, a touch-down that crashes one:
// a computer glider meets the ground here and is crashed; another player's glider, heard from,
// does not (his own program says whether he crashed), and stays in the session. His copy, eased
// between his blocks, read every few landings of his as a crash here.
TEST_F(GliderSteps, OnlyTheOwnAndTheComputersGlidersMeetTheGroundHere) {
    for (int i : {2, 3}) {
        Glider& g = Gliders[i];
        g.PorOrdenador = i == 2 ? 0 : -1;
        g.ActualizadoRed = -1;
        g.EnTierra = 0;
        g.VelocidadAire = 25;
        g.Velocidad = {0, -6, 25};
        g.Posicion.y = Altura_Terreno1(g.Posicion.x, 0, g.Posicion.z) - GliderTypes[g.Tipo].AlturaRueda + 0.05f;
    }
    ground_step();
    EXPECT_EQ(Gliders[2].Estrellado, 0);
    EXPECT_EQ(Gliders[2].Terminado, 0);
    EXPECT_NE(Gliders[3].Estrellado, 0);
}

// The flight's ground is the scenery's, not the committed mesh: a commit moves no flying glider,
// trail or gun smoke, and the ground step clears the commit.
TEST_F(GliderSteps, ACommitMovesNoFlyingGliderTrailOrGunSmoke) {
    Glider& g = Gliders[2];
    g.Posicion.y = 9999;
    FuentesEstela[1].IndiceGlider = 2;
    Estelas(1, 1).Y = 9990;
    CameraGlider = 2;
    HumoDisparoActivo = -1;
    HumoDisparoPos.redim(1);
    HumoDisparoVida.redim(1);
    HumoDisparoPos[1].y = 9000;
    HumoDisparoVida[1] = 3;
    SueloCambiado = true;
    ground_step();
    EXPECT_FLOAT_EQ(g.Posicion.y, 9999);
    EXPECT_FLOAT_EQ(g.AlturaSuelo, 9999 - g.CotaSuelo);
    EXPECT_FLOAT_EQ(Estelas(1, 1).Y, 9990);
    EXPECT_FLOAT_EQ(HumoDisparoPos[1].y, 9000);
    EXPECT_FALSE(SueloCambiado);
}

// A committed lattice over glider 2 whose heights stand `above` metres over the flight's ground
// there: the drawn mesh round the camera, coarser than the flight's ground.
void draw_mesh_above_flight_ground(const Glider& g, float above) {
    MuestrasTesela = MuestrasTesela2 = 16;
    PuntosMalla = 144;
    size_committed_lattice();
    OrigenVentanaC.x = static_cast<int16_t>(std::floor((g.Posicion.x - 4000) / TamCeldaX) - 9 * CeldasPorTesela);
    OrigenVentanaC.z = static_cast<int16_t>(std::floor((g.Posicion.z - 4000) / TamCeldaZ) - 9 * CeldasPorTesela);
    const float ground = flight_ground_height(g.Posicion.x, g.Posicion.z);
    for (int32_t a = 0; a <= PuntosMalla; ++a)
        for (int32_t b = 0; b <= PuntosMalla; ++b) AlturasMalla(a, b) = ground + above;
}

// A glider on the ground is drawn on the drawn mesh, and the eye riding in it with it; the flight,
// the state and the instruments keep the flight's ground. Above the ground the lift fades out by
// 150 m, and a commit's change of the mesh is followed at a limited pace, not in a jump.
TEST_F(GliderSteps, AnAircraftNearTheGroundIsDrawnOnTheDrawnMesh) {
    Glider& g = Gliders[2];
    g.EnTierra = -1;
    g.PorOrdenador = 0;
    g.ActualizadoRed = -1;
    g.Velocidad = {};
    draw_mesh_above_flight_ground(g, 33);
    ground_step();
    const float flight_y = g.Posicion.y, flight_ground = g.CotaSuelo;
    ASSERT_NEAR(Altura_Terreno1(g.Posicion.x, 0, g.Posicion.z) - flight_ground, 33, 0.01f);
    CameraGlider = 2;
    ViewMode = 0;
    lift_to_drawn_ground();
    Pone_Camara();
    EXPECT_NEAR(g.Posicion.y - Altura_Terreno1(g.Posicion.x, 0, g.Posicion.z), flight_y - flight_ground, 0.01f);
    EXPECT_NEAR(PuntoVista.y - g.Posicion.y, OjoArriba, 1.5f) << "the eye rides in the drawn glider";
    back_to_flight_ground();
    EXPECT_EQ(g.Posicion.y, flight_y);
    EXPECT_EQ(g.CotaSuelo, flight_ground);
    EXPECT_FLOAT_EQ(drawn_lift(2), 33);

    // A commit lowers the mesh by 30 m: the standing glider follows at 15 m/s.
    draw_mesh_above_flight_ground(g, 3);
    ground_step();
    lift_to_drawn_ground();
    EXPECT_NEAR(g.Posicion.y - flight_y, 33 - 15 * DeltaT, 0.01f);
    back_to_flight_ground();
    for (int pass = 0; pass < 200; ++pass) {
        ground_step();
        lift_to_drawn_ground();
        back_to_flight_ground();
    }
    EXPECT_NEAR(drawn_lift(2), 3, 0.01f);

    // In flight the lift fades with the height above the flight's ground, by 150 m or by twice
    // the lift, so that the glider stays above the drawn mesh.
    struct Case { float mesh_above, agl, lift; };
    for (const Case c : {Case{3, 75, 1.5f}, Case{3, 150, 0}, Case{3, 400, 0}, Case{100, 150, 25}, Case{-100, 100, -50}}) {
        draw_mesh_above_flight_ground(g, c.mesh_above);
        reset_drawn_lifts();
        g.EnTierra = 0;
        g.Posicion.y = flight_ground + c.agl;
        ground_step();
        lift_to_drawn_ground();
        EXPECT_NEAR(g.Posicion.y - (flight_ground + c.agl), c.lift, 0.01f) << c.agl << " m above the ground";
        back_to_flight_ground();
        EXPECT_EQ(g.Posicion.y, flight_ground + c.agl);
    }
}

TEST_F(GliderSteps, BirdsEaseTowardSixHundredMetresAboveTheGround) {
    NumAves = 1;
    Gliders.redim_preserve(4);
    Glider& b = Gliders[4];
    b = Gliders[3];
    b.Tipo = 1;
    b.CotaSuelo = 100;
    b.Posicion.y = 100;
    b.DistanciaCamara = 5000;
    DeltaT = 1;
    step_birds();
    // (100 x 10 + 100 + 600 + 5) / 11
    EXPECT_NEAR(b.Posicion.y, 1705.0f / 11, 1e-3);
    EXPECT_FLOAT_EQ(b.Profundidad, 0);
}

}  // namespace
}  // namespace vant::session::testing
