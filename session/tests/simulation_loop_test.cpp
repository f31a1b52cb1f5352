// The main loop: order of the steps of a pass, frame timing, periodic work and the end.
#include <cmath>

#include "netlink/netlink.h"
#include "session/tests/loop_fixture.h"

namespace vant::session::testing {
namespace {

class LoopOrder : public LoopTest {
protected:
    // A computer-flown motor glider first in its airfield's queue: the launch service starts its
    // engine when it next serves the airfield.
    void motor_glider_at_the_head_of_the_queue(int16_t i) {
        Pon_En_Cola(i);
        Gliders[i].ClaseMotor = 1;
        Gliders[i].PorOrdenador = -1;
        ASSERT_EQ(Bases[0].launch_queue.items.at(0), i);
    }
};

// One normal pass: the NMEA file, the reduced step of a far computer glider and the full one of a
// near one, the launch service, the camera placed on where the gliders went, one frame shown.
TEST_F(LoopOrder, ANormalPassLeavesTheWorkOfEveryStep) {
    PuertoNMEA = 1;
    IntervaloNMEA = 0;
    NMEASentenceOn.redim(6);
    NMEASentenceOn[1] = 1;
    Gliders[2].Posicion.x = 5000;   // far computer glider: the reduced step
    motor_glider_at_the_head_of_the_queue(3);
    mark_unstepped();
    run_passes(1);
    EXPECT_TRUE(folder.exists("NMEA.txt"));
    EXPECT_FALSE(flight_model_ran(2));
    EXPECT_TRUE(flight_model_ran(1));
    EXPECT_EQ(Gliders[3].EstadoMotor, 1) << "the launch service starts the engine at the head of the queue";
    // The camera of the frame is the one the moved gliders give.
    const Vector3 eye = CameraEye;
    Pone_Camara();
    EXPECT_EQ(CameraEye, eye);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(device.calls_of(Call::Present).size(), 1u);
}

// A key acts in its own pass, before anything moves: P pauses the pass it is pressed in.
TEST_F(LoopOrder, KeysActBeforeTheGlidersMove) {
    const double date = FechaVuelo;
    const Vector3 where = Gliders[1].Posicion;
    press(0x50);
    run_passes(1);
    EXPECT_NE(Pausa, 0);
    EXPECT_EQ(FechaVuelo, date);
    EXPECT_EQ(Gliders[1].Posicion, where);
}

TEST_F(LoopOrder, PausedPassMovesNothingButStillDrawsAndReadsKeys) {
    Pausa = -1;
    const double date = FechaVuelo;
    const Vector3 where = Gliders[1].Posicion;
    motor_glider_at_the_head_of_the_queue(3);
    mark_unstepped();
    run_passes(3);
    EXPECT_EQ(FechaVuelo, date);
    EXPECT_EQ(Gliders[1].Posicion, where);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(Gliders[3].EstadoMotor, 0) << "no launch service";
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(flight_model_ran(i)) << i;
    press(0x50);   // the keys are still read: P ends the pause
    run_passes(1);
    EXPECT_EQ(Pausa, 0);
}

// Full right stick moves the ailerons only in a pass that reads the stick.
TEST_F(LoopOrder, AcceleratedPassSkipsTheJoystickAndTakesTheReducedStep) {
    JoystickInfo info;
    info.name = "stick";
    info.axis_count = 8;
    for (int a = 1; a <= kAxisNumbers; ++a) info.axis_present[a] = true;
    ASSERT_TRUE(InitializeJoystick(input.add_joystick(info)));
    OpcionesEjes.redim(4);
    OpcionesEjes[1] = 3;   // roll on Z of stick 1
    EjesJoystick[1] = 1;
    Sensibilidad[1] = 1;
    EjesUsados.redim(1);
    EjesUsados[1] = 1;
    JoystickState full_right;
    for (int32_t& a : full_right.axes) a = 5000;
    full_right.axes[2] = 10000;
    Gliders[1].PorOrdenador = 0;
    for (const bool accelerated : {false, true}) {
        TiempoAcelerado = accelerated ? -1 : 0;
        Gliders[1].Alerones = 0;
        input.step(0).joysticks[1] = full_right;
        mark_unstepped();
        run_passes(1);
        EXPECT_EQ(Gliders[1].Alerones != 0, !accelerated) << "accelerated " << accelerated;
    }
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(flight_model_ran(i)) << "the own glider too: " << i;
}

TEST_F(LoopOrder, AcceleratedTimeEndsWhenTheOwnGliderLandsBeforeAnyGliderIsStepped) {
    TiempoAcelerado = -1;
    Gliders[1].PuntoTarea = -3;
    VentanaCeldas = 2 * VentanaCeldasNormal;   // the wider window of accelerated time
    run_passes(1);
    EXPECT_EQ(TiempoAcelerado, 0);
    EXPECT_EQ(VentanaCeldas, VentanaCeldasNormal);
    // The ground was rebuilt at once around the camera, not left for the stages of later passes.
    EXPECT_NE(OrigenTexturas.x, -1000);
    EXPECT_EQ(TemporizadorSuelo, 0);
}

// A hard touch-down that the ground contact counts as a crash ends accelerated time as the
// landing state does, the picture's whole ground window rebuilt at once; in normal time the same
// crash leaves the ground as it is.
TEST_F(LoopOrder, AnOwnCrashEndsAcceleratedTimeAsEveryOtherEndDoes) {
    const Glider flying = Gliders[1];
    for (const bool accelerated : {true, false}) {
        SCOPED_TRACE(accelerated);
        Gliders[1] = flying;
        const size_t device_calls = device.calls.size();
        TiempoAcelerado = accelerated ? -1 : 0;
        VentanaCeldas = accelerated ? 2 * VentanaCeldasNormal : VentanaCeldasNormal;
        Glider& g = Gliders[1];
        g.Posicion.y = g.CotaSuelo;
        g.AlturaSuelo = 0;
        g.Velocidad = {0, -10, 25};
        Contacto_Suelo(1);
        EXPECT_NE(g.Estrellado, 0);
        EXPECT_EQ(TiempoAcelerado, 0);
        EXPECT_EQ(VentanaCeldas, VentanaCeldasNormal);
        EXPECT_EQ(TemporizadorSuelo, 0);
        EXPECT_EQ(device.calls.size() > device_calls, accelerated) << "the ground rebuilt only at the end of accelerated time";
    }
}

TEST_F(LoopOrder, TheRunwayIsFreeAgainAtEachPassUntilATowPlaneRollsOut) {
    PistaOcupada = -1;   // a roll-out of an earlier pass
    run_passes(1);
    EXPECT_EQ(PistaOcupada, 0);
}

// Expected steps worked by hand from the clock the yields and the drawing move.
using LoopTiming = LoopTest;

TEST_F(LoopTiming, AQuickPassSpinsUntilTwentyMillisecondsHavePassed) {
    yield_ms = 5;
    run_passes(1);
    EXPECT_EQ(pass_clock[0], 1020u);
    EXPECT_FLOAT_EQ(pass_step[0], 0.02f);
}

TEST_F(LoopTiming, QuickPassesStartTwentyMillisecondsApartWithOneStepEach) {
    run_passes(5);
    for (size_t k = 1; k < pass_clock.size(); ++k) {
        EXPECT_EQ(pass_clock[k] - pass_clock[k - 1], 20u);
        EXPECT_FLOAT_EQ(pass_step[k], 0.02f);
    }
    EXPECT_EQ(model_clock_ms, 1100u);
}

TEST_F(LoopTiming, WorkInAPassShortensTheNextSpin) {
    work_ms = 10;
    run_passes(2);
    EXPECT_EQ(pass_clock[1] - pass_clock[0], 20u);
}

// Passes of 33 ms: steps 1, 2, 1, 2, 2, 1, 2, 2, 1, 2 with 13, 6, 19, 12, 5, 18, 11, 4, 17 and
// 10 ms carried on (worked by hand); 330 ms of clock fly 16 steps, the flight clock and the
// session time with them.
TEST_F(LoopTiming, APassFliesTheWholeStepsItsTimeHoldsAndCarriesTheRest) {
    yield_ms = 33;
    const double date = FechaVuelo;
    run_passes(10);
    constexpr float kSteps[] = {1, 2, 1, 2, 2, 1, 2, 2, 1, 2};
    for (size_t k = 0; k < pass_step.size(); ++k) EXPECT_NEAR(pass_step[k], kSteps[k] * 0.02f, 1e-6) << "pass " << k;
    EXPECT_EQ(pass_clock.back(), 1330u);
    EXPECT_EQ(model_clock_ms, 1000u + 16 * 20);
    EXPECT_NEAR((FechaVuelo - date) * 86400, 0.32, 1e-4);
}

struct StepCase {
    uint32_t stall_ms;
    bool accelerated;
    float want;
};
// A stall flies twelve steps at most, 0.4 s each in accelerated time.
constexpr StepCase kStepCases[] = {{300, false, 0.24f}, {300, true, 4.8f}, {40, false, 0.04f}, {40, true, 0.8f}};

TEST_F(LoopTiming, AStallFliesTwelveStepsAtMostAndAcceleratedStepsAreTwentyTimesLonger) {
    for (const StepCase& c : kStepCases) {
        start_clocks(1000);
        TiempoAcelerado = c.accelerated ? -1 : 0;
        Gliders[1].PuntoTarea = 0;
        yield_ms = c.stall_ms;
        const double date = FechaVuelo;
        ASSERT_TRUE(run_one_pass());
        EXPECT_FLOAT_EQ(DeltaT, c.want) << "stall " << c.stall_ms << " accelerated " << c.accelerated;
        EXPECT_NEAR((FechaVuelo - date) * 86400, c.want, 1e-4) << "stall " << c.stall_ms << " accelerated " << c.accelerated;
    }
    // What a stall had beyond twelve steps is not carried on: the next quick pass flies one step.
    start_clocks(1000);
    TiempoAcelerado = 0;
    yield_ms = 300;
    ASSERT_TRUE(run_one_pass());
    yield_ms = 20;
    ASSERT_TRUE(run_one_pass());
    EXPECT_FLOAT_EQ(DeltaT, 0.02f);
}

// A slow machine's passes, of 140 ms and of 200 ms (5 a second), fly all their time: the flight's
// clock and the session's time keep the clock's, with the odd 13 ms of a 133 ms pass carried on.
TEST_F(LoopTiming, SlowPassesDownToFiveASecondKeepRealTime) {
    for (const uint32_t pass_ms : {140u, 200u, 133u}) {
        SCOPED_TRACE(pass_ms);
        start_clocks(1000);
        run_passes(1);   // whatever the last case carried over
        yield_ms = pass_ms;
        const uint32_t flight_clock = model_clock_ms;
        const double date = FechaVuelo;
        run_passes(3);
        EXPECT_EQ(model_clock_ms - flight_clock, 3 * pass_ms / 20 * 20);
        EXPECT_NEAR((FechaVuelo - date) * 86400, 3 * pass_ms / 20 * 0.02, 1e-4);
        yield_ms = 1;
    }
}

TEST_F(LoopTiming, AClientRunsItsClockFasterWhenItLags) {
    ModoRed = 2;
    RetrasoCliente = 10;   // x 4/3: 15 ms of clock make 20 ms of step
    run_passes(1);
    EXPECT_EQ(pass_clock[0], 1015u);
    EXPECT_NEAR(pass_step[0], 0.02f, 1e-6);
    start_clocks(1000);
    pass_clock.clear();
    RetrasoCliente = -7.5f;   // x 3/4: 27 ms of clock make 20.25 ms
    run_passes(1);
    EXPECT_EQ(pass_clock[0], 1027u);
}

TEST_F(LoopTiming, ExitStateAboveTenEndsTheLoopBeforeAnyStep) {
    EstadoSalida = 10;
    run_passes(1);
    EstadoSalida = 11;
    const uint32_t now = NowMs;
    const double date = FechaVuelo;
    EXPECT_FALSE(run_one_pass());
    EXPECT_EQ(NowMs, now);
    EXPECT_EQ(FechaVuelo, date);
    EXPECT_EQ(frames, 1);
}

// The loop ends at the top of the pass after the one that set the exit state, then the form's
// unload saves the session and ends the program with a normal status.
TEST_F(LoopTiming, BucleSimulacionPreparesRunsAndUnloadsTheForm) {
    startup_hooks.activate_window = [](const std::string&) { return true; };
    startup_hooks.maximize_window = [] {};
    startup_hooks.end_program = [](int status) { throw ProgramEnded{status}; };
    frame_hooks.hud_values = [this] {
        if (++frames == 4) EstadoSalida = 97;
        return HudValues{};
    };
    DistanciaStratus = 0;
    int status = -1;
    try {
        Bucle_Simulacion();
    } catch (const ProgramEnded& end) {
        status = end.status;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(device.calls_of(Call::Present).size(), 4u);   // each frame reached the screen
    EXPECT_GT(DistanciaStratus, 1e20f) << "the stratus was placed before the first pass";
    EXPECT_TRUE(BucleEnMarcha);
    EXPECT_TRUE(folder.exists("Vant.ini")) << "the session end writes the settings";
}

// Passes at 1020 + 20 k ms from stamps at 1000: the weather first at +60020 and then every
// 60020 ms, the snapshot at +270020, the track at +4020 and then every 4020 ms (2020 in
// accelerated time). 15000 passes end at +300000.
using LoopPeriodic = LoopTest;

TEST_F(LoopPeriodic, WeatherSunSnapshotAndTrackOverFiveMinutes) {
    NombrePiloto = "Tester";
    folder.write("Results/keep", "");
    run_passes(15000);
    EXPECT_EQ(pass_clock.back(), 1000u + 300000u);
    // The fourth update stamped its clock; each one placed the sun and lit the scene from it.
    EXPECT_EQ(RelojMeteo, 1000u + 240080u);
    EXPECT_NEAR(std::hypot(SolVector.x, SolVector.y, SolVector.z), 1, 1e-5);
    EXPECT_FLOAT_EQ(Luz2.direction.x, SolVector.x);
    EXPECT_FLOAT_EQ(Luz2.direction.y, -std::fabs(SolVector.y));
    EXPECT_EQ(RelojGuardado, 1000u + 270020u);
    EXPECT_TRUE(folder.exists("Results/Tester.dat")) << "the resume snapshot";
    EXPECT_EQ(NumTraza, 74);
    EXPECT_EQ(RelojTraza, 1000u + 74 * 4020u);
    EXPECT_EQ(Traza[1].flag, 0);
}

TEST_F(LoopPeriodic, NothingPeriodicRunsWhilePaused) {
    Pausa = -1;
    run_passes(3700);
    EXPECT_EQ(Luz2.direction.x, 0) << "the sun's light never set";
    EXPECT_EQ(Luz2.direction.y, 0);
    EXPECT_EQ(NumTraza, 0);
}

TEST_F(LoopPeriodic, AcceleratedTimeLogsTheTrackEveryTwoSeconds) {
    TiempoAcelerado = -1;
    Gliders[1].PuntoTarea = 0;
    run_passes(500);   // to +10000
    EXPECT_EQ(NumTraza, 4);   // at +2020, 4040, 6060, 8080
    EXPECT_EQ(Traza[1].flag, 2);
}

TEST_F(LoopPeriodic, TheTrackTableGrowsInBlocksOfAHundred) {
    for (int k = 1; k <= 101; ++k) {
        track_point(static_cast<uint32_t>(k) * 5000 + 1000, kTrackMs);
        if (k == 1) {
            EXPECT_EQ(CapacidadTraza, 100);
        }
    }
    EXPECT_EQ(NumTraza, 101);
    EXPECT_EQ(CapacidadTraza, 200);
}

TEST_F(LoopPeriodic, TheSessionClockAdvancesWithTheStep) {
    const double date = FechaVuelo;
    run_passes(50);   // 50 steps of 0.02 s
    EXPECT_NEAR((FechaVuelo - date) * 86400, 1.0, 1e-3);
}

// Tones worked by hand: climb v x 2000 + 15000, sink v x 5000 + 47000, 100 at rest.
struct VarioCase {
    float v;
    int32_t climb, sink;
};
constexpr VarioCase kVarioCases[] = {{0.1f, 100, 100}, {1.0f, 17000, 100}, {10.0f, 35000, 100}, {-2.0f, 100, 37000}};

TEST_F(LoopPeriodic, VarioTonesFollowTheVerticalSpeed) {
    SonidoVarioSube = 20;
    SonidoVarioBaja = 21;
    SonidoVario = true;
    UmbralVarioBajada = -0.5f;
    UmbralVarioSubida = 0.5f;
    uint32_t t = 1000;
    for (const VarioCase& c : kVarioCases) {
        Gliders[1].Variometro = c.v;
        t += 101;
        vario_tone(t);
        EXPECT_EQ(sound.frequency(20), c.climb) << c.v;
        EXPECT_EQ(sound.frequency(21), c.sink) << c.v;
    }
    ViewMode = -1;
    t += 101;
    vario_tone(t);
    EXPECT_EQ(sound.frequency(20), 100);
}

TEST_F(LoopPeriodic, TheOscillatorTicksAtMostOncePerTwentyMilliseconds) {
    OndaTriangular = 9.95f;
    oscillator_tick(1021);
    EXPECT_FLOAT_EQ(OndaTriangular, 10.05f);
    EXPECT_FLOAT_EQ(PasoOscilacion, -0.1f);
    EXPECT_FLOAT_EQ(OscilLimitada, 0.785f);
    oscillator_tick(1041);   // exactly 20 ms: no tick
    EXPECT_FLOAT_EQ(OndaTriangular, 10.05f);
}

TEST_F(LoopPeriodic, PreparationSetsInertiasAndHudDefaults) {
    GliderTypes[1].SemiEnvergadura = 3;   // m (b/6)^2 = 112.5 kg m^2: raised to 800
    GliderTypes[1].Potencia = 0;
    RuedaGas = true;
    prepare_first_pass();
    EXPECT_FLOAT_EQ(Inercias[2], 800);
    EXPECT_FLOAT_EQ(Inercias[0], 450 * (3.0f / 8) * (3.0f / 8));
    EXPECT_FALSE(RuedaGas);
    EXPECT_EQ(ColorHUD, 0xFFCCCCFFu);
    EXPECT_EQ(NivelInfo, 1);
    EXPECT_EQ(AvgPing, 300);
}

// Without a roll axis the stick reads as full deflection: the automatic flight the start-up chose
// must outlast the preparation, while with an axis the pilot has the glider from the first pass.
TEST_F(LoopPeriodic, PreparationHandsTheGliderToThePilotOnlyWithARollAxis) {
    for (const int16_t roll_axis : {0, 1}) {
        OpcionesEjes.redim(4);
        OpcionesEjes[1] = roll_axis;
        Gliders[1].PorOrdenador = -1;
        prepare_first_pass();
        EXPECT_EQ(Gliders[1].PorOrdenador, roll_axis == 0 ? -1 : 0) << "roll axis " << roll_axis;
    }
}

}  // namespace
}  // namespace vant::session::testing

namespace vant::session::testing {
namespace {

using LoopValues = LoopTest;

// At a flight clock of 0: (sin(pi / 4) + 2 x A x sin 0) / 1000 = 0.000707107, in every view (the
// side view F4 once softened it). The clock of the pass plays no part.
TEST_F(LoopValues, GustFollowsTheFlightClock) {
    model_clock_ms = 0;
    NowMs = 5000;
    gust();
    EXPECT_NEAR(Rafaga, 0.000707107f, 1e-9);
    VistaF4 = true;
    gust();
    EXPECT_NEAR(Rafaga, 0.000707107f, 1e-9);
}

// Indicator types: state 2 gives power / rated x 300 + 4100, any other running state power x 410.
TEST_F(LoopValues, EngineNeedleOfAnIndicatorType) {
    IndicadorMotor = 1;
    GliderTypes[1].FactorEmpuje = 1000;
    Glider& own = Gliders[1];
    own.FuerzaMotor = 500;
    own.EstadoMotor = 2;
    engine_needle();
    EXPECT_FLOAT_EQ(AgujaMotor, 4250);
    own.EstadoMotor = 1;
    own.FuerzaMotor = 5;
    engine_needle();
    EXPECT_FLOAT_EQ(AgujaMotor, 2050);
    own.EstadoMotor = 0;
    engine_needle();
    EXPECT_FLOAT_EQ(AgujaMotor, 0);
}

}  // namespace
}  // namespace vant::session::testing
