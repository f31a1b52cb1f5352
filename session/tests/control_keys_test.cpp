#include "session/tests/input_fixture.h"

#include <vector>

namespace vant::session_testing {
namespace {

constexpr int kKey1 = 0x31, kKey2 = 0x32, kB = 0x42, kD = 0x44, kQ = 0x51, kG = 0x47, kE = 0x45, kA = 0x41,
              kJ = 0x4A, kS = 0x53, kR = 0x52;

using FlightKeys = InputTest;

// Throttle with the engine running and no lever axis: steps of 0.05 with 0.15 as the idle floor.
TEST_F(FlightKeys, ThrottleKeysStepBetweenIdleAndFull) {
    struct Case { int key; float from; float want; };
    const Case cases[] = {{kKey2, 0, 0.15f}, {kKey2, 0.5f, 0.55f}, {kKey2, 0.98f, 1.0f},
                          {kKey1, 0.15f, 0}, {kKey1, 0.18f, 0}, {kKey1, 0.5f, 0.45f}};
    for (const Case& c : cases) {
        SetUp();
        OpcionesEjes[4] = 0;
        Gliders[1].EstadoMotor = 2;
        Gliders[1].Gases = c.from;
        TiempoPalanca = 1;
        pass({c.key});
        EXPECT_FLOAT_EQ(Gliders[1].Gases, c.want) << c.key << " from " << c.from;
    }
}

TEST_F(FlightKeys, TheFirstTrimPressAfterTheIndicatorWentOnlyShowsIt) {
    TiempoPalanca = -0.1f;
    pass({kKey2});
    EXPECT_EQ(Gliders[1].Compensador, 0);
    EXPECT_EQ(TiempoPalanca, 2);
    pass({kKey2});
    EXPECT_FLOAT_EQ(Gliders[1].Compensador, 0.2f * 0.02f);
}

TEST_F(FlightKeys, FlapsStopAtTheTypesRange) {
    struct Case { int16_t range; float from; float want; };
    const Case cases[] = {{1, 0.1f, 0}, {-1, -0.3f, -0.4f}, {1, 0.205f, 0}, {1, 0.9f, 0.7f}};
    for (const Case& c : cases) {
        SetUp();
        GliderTypes[1].Flaps = c.range;
        Gliders[1].Flaps = c.from;
        pass({kD});
        EXPECT_NEAR(Gliders[1].Flaps, c.want, 1e-6) << c.from;
    }
}

TEST_F(FlightKeys, BallastDumpNeedsWaterAndStartsTheTrail) {
    pass({kQ});
    EXPECT_EQ(Gliders[1].VaciaLastre, 0);
    later();
    Gliders[1].Lastre = 50;
    pass({kQ});
    EXPECT_EQ(Gliders[1].VaciaLastre, -1);
    EXPECT_EQ(trails(), 1);
}

TEST_F(FlightKeys, GearOnlyInTheAirAndOnlyWhenStill) {
    GliderTypes[1].TrenRetractil = 1;
    Gliders[1].EnTierra = -1;
    pass({kG});
    EXPECT_EQ(Gliders[1].MovimientoTren, 0);
    later();
    Gliders[1].EnTierra = 0;
    Gliders[1].PosicionTren = 0.5f;
    pass({kG});
    EXPECT_EQ(Gliders[1].MovimientoTren, 0) << "a gear in motion is left alone";
    later();
    Gliders[1].PosicionTren = 1;
    pass({kG});
    EXPECT_EQ(Gliders[1].MovimientoTren, -1);
    EXPECT_TRUE(played(SonidoTren));
}

TEST_F(FlightKeys, TheRocketTypeDropsToGearPositionZero) {
    GliderTypes[1].Nombre = "Me-163";
    GliderTypes[1].TrenRetractil = 1;
    Gliders[1].PosicionTren = 1;
    pass({kG});
    EXPECT_EQ(Gliders[1].PosicionTren, 0);
    EXPECT_EQ(Gliders[1].MovimientoTren, 1);
}

TEST_F(FlightKeys, CtrlEOnADamagedEngineOnlyStoresTheReferenceHeight) {
    GliderTypes[1].Potencia = 20;
    Gliders[1].Danos = 2;
    Gliders[1].AlturaSuelo = 321;
    pass({vk::Control, kE});
    EXPECT_EQ(ReferenciaAltura, 321);
    EXPECT_EQ(Gliders[1].EstadoMotor, 0);
    later();
    Gliders[1].Danos = 0;
    pass({vk::Control, kE});
    EXPECT_EQ(Gliders[1].EstadoMotor, 1);
    EXPECT_TRUE(played(SonidoArranqueMotor));
    later();
    Gliders[1].EstadoMotor = 2;
    OpcionesEjes[2] = 0;
    pass({vk::Control, kE});
    EXPECT_EQ(Gliders[1].EstadoMotor, -1);
    EXPECT_EQ(Gliders[1].FuerzaMotor, 10);
    EXPECT_EQ(Gliders[1].CabeceoAutomatico, -1) << "no pitch axis: the speed assist takes over";
}

TEST_F(FlightKeys, SpaceOnTheGroundBrakesOnlyForItsOwnPass) {
    Gliders[1].EnTierra = -1;
    pass({vk::Space});
    EXPECT_EQ(Gliders[1].FrenoRueda, -1);
    pass();
    EXPECT_EQ(Gliders[1].FrenoRueda, 0);
}

// Released while the tow plane rocks its wings for it: the tow plane stops asking, or it rocked on
// and its next tow found a release already asked for, without looking for a thermal.
TEST_F(FlightKeys, SpaceInTheAirReleasesTheTow) {
    Gliders[2].Remolcado = 1;
    Gliders[2].PideSuelta = -1;
    Gliders[1].Remolcador = 2;
    pass({vk::Space});
    EXPECT_EQ(Gliders[1].Remolcador, 0);
    EXPECT_EQ(Gliders[2].Remolcado, 0);
    EXPECT_EQ(Gliders[2].PuntoTarea, -6);
    EXPECT_EQ(Gliders[2].PideSuelta, 0);
    EXPECT_EQ(RecorridoPomo, 1.0f);
    sound.calls.clear();
    RecorridoPomo = 0;
    later();
    pass({vk::Space});
    EXPECT_TRUE(played(SonidoGancho)) << "not on tow: the knob still moves and the hook sounds";
    EXPECT_EQ(RecorridoPomo, 1.0f);
}

TEST_F(FlightKeys, ArrowKeysFlyTheGliderFromTheKeyboard) {
    // Right with the engine off: + DeltaT, then + DeltaT / 5.
    pass({vk::Right});
    EXPECT_FLOAT_EQ(AlabeoTeclado, 0.02f + 0.004f - 0.004f) << "the tail relaxes it by DeltaT / 5 in the same pass";
    EXPECT_TRUE(PilotajeTeclado);
    EXPECT_EQ(Gliders[1].TimonAutomatico, -1);
    EXPECT_EQ(Gliders[1].CabeceoAutomatico, -1);
    pass({vk::Down});
    EXPECT_EQ(ProfundidadTeclado, 0) << "a pure glider ignores Down";
}

TEST_F(FlightKeys, FlightKeysHandControlBack) {
    Gliders[1].PorOrdenador = -1;
    TieneAerofrenos[1] = 1;
    OpcionesEjes[1] = 0;
    pass({kB});
    EXPECT_EQ(Gliders[1].PorOrdenador, 0);
    EXPECT_EQ(Gliders[1].Aerofrenos, 0) << "the hand-back is all the key does";
    EXPECT_TRUE(PilotajeTeclado) << "no roll axis: the arrows fly it";
    later();
    pass({kB});
    EXPECT_EQ(Gliders[1].Aerofrenos, 0.25f);
}

using AssistKeys = InputTest;

// A client's glider taken out of automatic flight by the host's block, with no joystick: the keys
// and the assists fly it, and the speed assist holds the speed it was placed at. Without them the
// missing roll axis reads as full deflection: one pass would lag the ailerons 0.02 / 0.17 of the
// way to -1.
TEST_F(AssistKeys, TheHostsHandBackLeavesNoMissingAxisAtFullDeflection) {
    struct Case { int16_t engine; int16_t speed_assist; };
    const Case cases[] = {{0, -1}, {2, 0}};
    for (const Case& c : cases) {
        SetUp();
        for (int a = 1; a <= 4; ++a) OpcionesEjes[a] = EjesJoystick[a] = 0;
        EjesUsados.clear();
        Glider& g = Gliders[1];
        g.PorOrdenador = 0;   // the block has cleared it
        g.TimonAutomatico = g.CabeceoAutomatico = 0;
        g.EstadoMotor = c.engine;
        g.Alerones = 0.3f;
        g.Profundidad = -0.1f;
        g.VelocidadCompensada = 32.4f;   // the computer pilot's last target
        g.VelocidadAire = 25;
        own_glider_handed_back();
        EXPECT_TRUE(PilotajeTeclado) << "engine " << c.engine;
        EXPECT_EQ(g.TimonAutomatico, -1);
        EXPECT_EQ(g.CabeceoAutomatico, c.speed_assist);
        EXPECT_EQ(g.VelocidadCompensada, 25);
        Lee_Joystick();
        EXPECT_NEAR(g.Alerones, 0, 1e-6) << "engine " << c.engine;
    }

    // With a roll axis the pilot never flew by the keys: the stick and the assists stay as set.
    SetUp();
    Gliders[1].CabeceoAutomatico = 0;
    own_glider_handed_back();
    EXPECT_FALSE(PilotajeTeclado);
    EXPECT_EQ(Gliders[1].CabeceoAutomatico, 0);
}

TEST_F(AssistKeys, InANetworkSessionAutomaticFlightGoesOffButNeverOn) {
    ModoRed = 2;
    pass({kA});
    EXPECT_EQ(Gliders[1].PorOrdenador, 0);
    later();
    Gliders[1].PorOrdenador = -1;
    pass({kA});
    EXPECT_EQ(Gliders[1].PorOrdenador, 0);
}

TEST_F(AssistKeys, LowNearHomeTheGliderIsTakenAsReleasedFirst) {
    Gliders[1].AlturaSuelo = 80;
    Gliders[1].PuntoTarea = 2;
    pass({kA});
    EXPECT_EQ(Gliders[1].PuntoTarea, -6);
    EXPECT_EQ(Gliders[1].PorOrdenador, -1);
}

TEST_F(AssistKeys, ShiftACyclesTheAssistsWithEveryAxisAssigned) {
    const int16_t want[][2] = {{0, -1}, {-1, 0}, {-1, -1}, {0, 0}};   // rudder, speed
    for (const auto& w : want) {
        pass({vk::Shift, kA});
        later();
        EXPECT_EQ(Gliders[1].TimonAutomatico, w[0]);
        EXPECT_EQ(Gliders[1].CabeceoAutomatico, w[1]);
    }
}

TEST_F(AssistKeys, KeepSpeedKeyWalksItsStates) {
    pass({kJ});
    EXPECT_TRUE(CandadoVelocidad);
    later();
    MantenerVelocidad = -1;
    pass({kJ});
    EXPECT_EQ(MantenerVelocidad, 0);
    EXPECT_FALSE(CandadoVelocidad);
    EXPECT_EQ(ViewMode, 0) << "back to the front view";
}

// Where accelerated time would hand the glider back in its first step (free and below circuit
// height, rolling out, in a landing state) it does not start: its end would set the glider down.
TEST_F(AssistKeys, AcceleratedTimeOnlyWhereAndWhenItIsAllowed) {
    struct Case { const char* what; int16_t kind; int16_t net; float airspeed; float agl; int16_t tow; int16_t task; int16_t want; };
    const Case cases[] = {
        {"standing on the ground", 9, 0, 0, 0, 0, 1, 0},
        {"contest day in the air", 10, 0, 30, 600, 0, 1, -1},
        {"rolling out on the ground", 9, 0, 5, 0, 0, 1, 0},
        {"rolling behind the tow plane", 9, 0, 5, 0, 2, 0, -1},
        {"free below circuit height", 9, 0, 30, 150, 0, 1, 0},
        {"on the landing circuit", 9, 0, 30, 300, 0, -6, 0},
        {"training task", 3, 0, 30, 600, 0, 1, 0},
        {"repeated flight", -10, 0, 30, 600, 0, 1, 0},
        {"network session", 10, 1, 30, 600, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        VentanaCeldas = VentanaCeldasNormal = 104;
        VentanaCeldasReducida = 30;
        TipoVuelo = c.kind;
        ModoRed = c.net;
        Gliders[1].VelocidadAire = c.airspeed;
        Gliders[1].AlturaSuelo = c.agl;
        Gliders[1].EnTierra = c.agl > 0 ? 0 : -1;
        Gliders[1].Remolcador = c.tow;
        Gliders[1].PuntoTarea = c.task;
        pass({kS});
        EXPECT_EQ(TiempoAcelerado, c.want) << c.what;
        EXPECT_EQ(VentanaCeldas, c.want != 0 ? 30 : 104) << c.what;
    }
}

TEST_F(AssistKeys, AcceleratedTimeRebuildsTheGroundInTheWindowOfItsOwnSize) {
    VentanaCeldas = VentanaCeldasNormal = 104;
    VentanaCeldasReducida = 30;
    mark_ground();
    pass({kS});
    ASSERT_EQ(TiempoAcelerado, -1);
    EXPECT_TRUE(ground_rebuilt());
    EXPECT_EQ(ground_window_cells(), 30) << "the rebuild sees the new window";
    later();
    mark_ground();
    pass({kS});
    EXPECT_EQ(TiempoAcelerado, 0);
    EXPECT_EQ(VentanaCeldas, 104);
    EXPECT_TRUE(ground_rebuilt());
    EXPECT_EQ(ground_window_cells(), 104) << "the rebuild sees the new window";
}

TEST_F(AssistKeys, ROnAnUndamagedGliderAnnouncesReadinessOnce) {
    Gliders[1].NuevoTramo = 0;
    pass({kR});
    EXPECT_EQ(Gliders[1].NuevoTramo, -1);
    EXPECT_EQ(MensajeHUD, "# # #  Player ready to start");
    EXPECT_EQ(TiempoMensaje, 8);
    later();
    sound.calls.clear();
    pass({kR});
    EXPECT_FALSE(played(SonidoJugadorListo));
    EXPECT_EQ(Gliders[1].Posicion.y, 800) << "no relaunch";
}

TEST_F(AssistKeys, RelaunchHeights) {
    struct Case { const char* what; int16_t kind; int16_t laps; int16_t net; float agl; int16_t damage; float want_y; float want_x; bool relaunched; };
    // Home field at (1000, 200, 2000); the own glider flies at (1100, 800, 2000).
    const Case cases[] = {
        {"damaged: 600 m over home", 9, 0, 0, 600, 8, 800, 1000, true},
        {"lap task: 100 m over home", 9, 2, 0, 600, 8, 300, 1000, true},
        {"dogfight: in place", 20, 0, 0, 600, 8, 1400, 1100, true},
        {"network, near the ground", 9, 0, 1, 3, 0, 800, 1000, true},
        {"network, high: only readiness", 9, 0, 1, 600, 0, 800, 1100, false},
    };
    for (const Case& c : cases) {
        SetUp();
        TipoVuelo = c.kind;
        NumVueltas = c.laps;
        ModoRed = c.net;
        Gliders[1].AlturaSuelo = c.agl;
        Gliders[1].Danos = c.damage;
        pass({kR});
        EXPECT_EQ(Gliders[1].Posicion.y, c.want_y) << c.what;
        EXPECT_EQ(Gliders[1].Posicion.x, c.want_x) << c.what;
        // A relaunch is the own damage event that tells the others the damage is gone.
        EXPECT_EQ(EventoNuevo[1], c.relaunched ? -1 : 0) << c.what;
    }
}

// A relaunch never starts inside another glider: a glider that starts where another flies near its
// lane's start starts 600 m along its lane instead. In a session each player starts on the lane of
// its own line and keeps to it, so that any number who press R at once, neither seeing the others
// yet, part; a glider on the field below, or high above, takes no lane. Nine lanes lie side by side
// over the field, the next nine a level higher, five levels for lines 1 to 45, and each further 45
// lines a block of lanes beside them.
TEST_F(AssistKeys, ARelaunchedGliderStartsOnALaneNoOtherGliderFlies) {
    struct Other { float x, y; int16_t on_ground; };
    struct Case { const char* what; int16_t net; int16_t slot; std::vector<Other> others; float want_x; float want_y = 800; float want_z = 2000; };
    // Home field at (1000, 200, 2000): relaunched 800 m up, heading +z.
    const Case cases[] = {
        {"alone", 0, 1, {}, 1000},
        {"one at the point", 0, 1, {{1000, 800, 0}}, 1000, 800, 2600},
        {"one 20 m beside it and 40 m lower", 0, 1, {{1020, 760, 0}}, 1000, 800, 2600},
        {"one at the point and one on the right lane", 0, 1, {{1000, 790, 0}, {1050, 810, 0}}, 1000, 800, 2600},
        {"one on the field below", 0, 1, {{1000, 200, -1}}, 1000},
        {"one 100 m above", 0, 1, {{1000, 900, 0}}, 1000},
        {"a session's place 2", 1, 2, {}, 1060},
        {"a session's place 3", 1, 3, {}, 940},
        // Moved onto the next lane, it could meet that lane's player relaunched in the same pass.
        {"place 3 with its lane taken", 1, 3, {{940, 800, 0}}, 940, 800, 2600},
        // Eight lines apart, places once shared a lane and their players were relaunched at one point.
        {"place 9 of nine, a lane of its own", 1, 9, std::vector<Other>(8, Other{1000, 200, -1}), 760},
        {"place 10 of ten, the first lane a level up", 1, 10, std::vector<Other>(9, Other{1000, 200, -1}), 1000, 900},
        // A lane a line side by side put line 40 1.2 km aside of the field.
        {"place 40 of forty, over the field", 1, 40, std::vector<Other>(39, Other{1000, 200, -1}), 1120, 1200},
        {"place 10 with its lane taken", 1, 10, {{1000, 900, 0}}, 1000, 900, 2600},
        // Levels end 400 m up: a long roster's line is not relaunched kilometres over the field.
        // Forty-five lines apart, places once shared a lane: the next 45 have a block to the right,
        // the 45 after one to the left.
        {"place 46 of forty-six, a block to the right", 1, 46, std::vector<Other>(45, Other{1000, 200, -1}), 1570},
        {"place 50 of fifty, place 5's lane in that block", 1, 50, std::vector<Other>(49, Other{1000, 200, -1}), 1450},
        {"place 91 of ninety-one, a block to the left", 1, 91, std::vector<Other>(90, Other{1000, 200, -1}), 430},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.what);
        set_gliders(1 + static_cast<int>(c.others.size()));
        ModoRed = c.net;
        Gliders[1].Slot = c.slot;
        Gliders[1].AlturaSuelo = 0.3f;
        Gliders[1].EnTierra = -1;
        Gliders[1].Danos = 8;
        for (size_t k = 0; k < c.others.size(); ++k) {
            Glider& o = Gliders[static_cast<int32_t>(k + 2)];
            o.Posicion = Vector3{c.others[k].x, c.others[k].y, 2000};
            o.EnTierra = c.others[k].on_ground;
        }
        pass({kR});
        EXPECT_EQ(Gliders[1].Posicion.x, c.want_x);
        EXPECT_EQ(Gliders[1].Posicion.y, c.want_y);
        EXPECT_EQ(Gliders[1].Posicion.z, c.want_z);
        EXPECT_EQ(Gliders[1].PosicionAnterior.x, c.want_x);
    }
}

// R on a glider that landed or crashed in a network session: nothing of the flight before is
// left (ground, crash, stall and contact flags, the wing halves' stall latches, the filtered
// airflow and load, the rates, the speed sought), the glider flies level at its type's typical
// speed, and whoever flew it flies it on: the computer, or the keys with both assists and wings
// level (no roll axis), or the stick.
TEST_F(AssistKeys, ARelaunchLeavesNothingOfTheLastFlightAndWhoeverFlewItFliesItOn) {
    struct Case { const char* what; int16_t computer; int16_t roll_axis; int16_t crashed; };
    const Case cases[] = {{"computer, landed", -1, 0, 0}, {"computer, crashed", -1, 0, -1},
                          {"keys, landed", 0, 0, 0}, {"stick, crashed", 0, 1, -1}};
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.what);
        ModoRed = 1;
        OpcionesEjes[1] = c.roll_axis;
        PilotajeTeclado = 0;
        Glider& g = Gliders[1];
        g.PorOrdenador = c.computer;
        g.TimonAutomatico = g.CabeceoAutomatico = 0;
        g.AlturaSuelo = 0.3f;
        g.EnTierra = -1;
        g.Estrellado = c.crashed;
        g.EnPerdida = -1;
        g.AnguloAtaqueFiltrado = 14;
        g.CargaVertical = 30;
        g.Variometro = -30;
        g.VelocidadCompensada = 8;
        own_flight.PerdidaSemialaA = own_flight.PerdidaSemialaB = -1;
        own_flight.VelocidadAlabeo = 2;
        AlabeoTeclado = 0.5f;
        pass({kR});
        EXPECT_EQ(g.EnTierra, 0);
        EXPECT_EQ(g.Estrellado, 0);
        EXPECT_EQ(g.EnPerdida, 0);
        EXPECT_EQ(g.AnguloAtaqueFiltrado, 0);
        EXPECT_EQ(g.CargaVertical, 0);
        EXPECT_EQ(g.Variometro, 0);
        EXPECT_EQ(own_flight.PerdidaSemialaA, 0);
        EXPECT_EQ(own_flight.PerdidaSemialaB, 0);
        EXPECT_EQ(own_flight.VelocidadAlabeo, 0);
        EXPECT_EQ(g.VelocidadAire, GliderTypes[MiAvion].VelCrucero);
        EXPECT_EQ(g.VelocidadCompensada, g.VelocidadAire);
        EXPECT_EQ(g.EjeFrontal, (Vector3{0, 0, 1}));
        EXPECT_EQ(g.EjeVertical, (Vector3{0, 1, 0}));
        EXPECT_EQ(g.PorOrdenador, c.computer);
        EXPECT_EQ(AlabeoTeclado, 0);
        const bool keys = c.computer == 0 && c.roll_axis == 0;
        EXPECT_EQ(PilotajeTeclado != 0, keys);
        EXPECT_EQ(g.CabeceoAutomatico != 0, keys);
    }
}

}  // namespace
}  // namespace vant::session_testing
