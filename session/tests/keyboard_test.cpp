#include <cmath>

#include "session/tests/input_fixture.h"
#include "terrain/sky_textures.h"
#include "world/world.h"

namespace vant::session_testing {
namespace {

using KeyboardPolling = InputTest;

constexpr int kEsc = 0x1B, kK = 0x4B, kP = 0x50, kY = 0x59, kN = 0x4E, kH = 0x48, kU = 0x55;

TEST_F(KeyboardPolling, OnlyTheKeyHighestInTheListActs) {
    ModoRed = 1;
    pass({kK, kP});
    EXPECT_TRUE(SinJugadores) << "K comes before P";
    EXPECT_EQ(Pausa, 0);
    pass({kEsc, kK});
    EXPECT_EQ(EstadoSalida, 1) << "Esc wins over everything";
    EXPECT_TRUE(SinJugadores) << "K did not act again";
}

TEST_F(KeyboardPolling, AKeyAndItsModifiersAreReleasedByTheHandler) {
    hold({vk::Shift, vk::Control, kY});
    Accion_Tecla();
    EXPECT_EQ(EtiquetasAlternas, -1);
    EXPECT_FALSE(input.key_down(kY));
    EXPECT_FALSE(input.key_down(vk::Shift)) << "Y does not use Shift but releases it all the same";
    EXPECT_FALSE(input.key_down(vk::Control));
}

TEST_F(KeyboardPolling, AHeldDebouncedKeyActsAgainOnlyAfterTheGuardIsCleared) {
    pass({kY});
    EXPECT_EQ(EtiquetasAlternas, -1);
    pass({kY});   // the keyboard's auto-repeat brings it back down
    EXPECT_EQ(EtiquetasAlternas, -1) << "the guard rejects the same key";
    pass({kU});
    EXPECT_EQ(VerHorizonte, -1) << "a different key acts at once";
    pass({kY});
    EXPECT_EQ(EtiquetasAlternas, 0) << "Y is no longer the last key";
    advance(200);
    pass({kY});
    EXPECT_EQ(EtiquetasAlternas, 0) << "200 ms: still guarded";
    later();
    pass({kY});
    EXPECT_EQ(EtiquetasAlternas, -1);
}

TEST_F(KeyboardPolling, ARejectedRepeatLeavesBeforeTheTail) {
    UltimaTecla = kY;
    pass({0x65});   // numpad 5 glance
    ASSERT_EQ(MiradaTecla5, -1);
    pass({kY});     // rejected: the glance is not ended on this pass
    EXPECT_EQ(MiradaTecla5, -1);
    pass();
    EXPECT_EQ(MiradaTecla5, 0) << "the next pass without the glance key ends it";
}

TEST_F(KeyboardPolling, WhileAChatLineIsTypedNoKeyActsButTheTailRuns) {
    int yields = 0;
    set_event_pump_hook([&] { ++yields; });
    TiempoEscritura = 3;
    PilotajeTeclado = true;
    ProfundidadTeclado = 0.1f;
    pass({kY, vk::Space});
    EXPECT_EQ(EtiquetasAlternas, 0);
    EXPECT_EQ(yields, 1);
    // Tail: with neither Up nor Down held the keyboard's elevator springs back toward neutral, by
    // a step of 0.02 s on a quarter of a second.
    EXPECT_FLOAT_EQ(ProfundidadTeclado, 0.1f * 0.25f / 0.27f);
}

TEST_F(KeyboardPolling, InAcceleratedTimeTheKeysFromHOnAndSpaceDoNothing) {
    TiempoAcelerado = -1;
    NumBirdTypes = 1;
    NumAves = 1;
    Gliders.redim_preserve(4);
    Gliders[1].EnTierra = -1;
    pass({kH});
    EXPECT_EQ(CameraGlider, 1);
    pass({vk::Space});
    EXPECT_EQ(Gliders[1].FrenoRueda, 0);
    pass({kU});
    EXPECT_EQ(VerHorizonte, -1) << "U is above the gate";
    later();
    pass({kU, vk::Space});
    EXPECT_EQ(VerHorizonte, 0) << "U acted";
    EXPECT_EQ(Gliders[1].FrenoRueda, 0) << "and Space still did nothing";
}

TEST_F(KeyboardPolling, NoArrowKeyClearsRudderKeysWheelBrakeAndZoom) {
    Gliders[1].SentidoGiro = 1;
    Gliders[1].FrenoRueda = -1;
    RitmoZoom = 1;
    pass();
    EXPECT_EQ(Gliders[1].SentidoGiro, 0);
    EXPECT_EQ(Gliders[1].FrenoRueda, 0);
    EXPECT_EQ(RitmoZoom, 0);
}

TEST_F(KeyboardPolling, AViewModeChangeResetsProjectionAndTrackingMark) {
    SharedBlock block;
    ASSERT_TRUE(block.create(block_name("keyboard")));
    VistaMemoria = &block;
    UsarWebcam = true;
    CampoVision = 1;
    pass({0x72});   // F3: cockpit to outside view
    EXPECT_EQ(ViewMode, -1);
    EXPECT_NEAR(projection_scale(), 1 / std::tan(3.14159265f / 8), 1e-5) << "outside: the fixed field of view";
    EXPECT_EQ(block.read_byte(8), 0) << "outside view: the menu stops grabbing frames";
    later();
    pass({0x72});
    EXPECT_EQ(ViewMode, 0);
    EXPECT_EQ(block.read_byte(8), 1);
}

TEST_F(KeyboardPolling, AForcedCameraChangeRebuildsTheGroundTheStratusAndTheHorizonClouds) {
    CieloClaro = 12;
    UltimaTexturaNubes = clock.ms;
    DistanciaStratus = 0;
    pass({kU});
    EXPECT_EQ(CieloClaro, 12) << "no camera change: the horizon smoothing goes on";
    EXPECT_EQ(UltimaTexturaNubes, clock.ms);
    VistaTorre = true;
    CameraEye = {-1, -1, -1};
    mark_ground();
    pass({0x75});   // F6 forces a camera change from the tower view
    EXPECT_NE(CameraEye.y, -1) << "the camera is placed again";
    EXPECT_TRUE(ground_rebuilt());
    EXPECT_TRUE(SueloCambiado) << "rebuilt whole at once, not in stages";
    EXPECT_GT(DistanciaStratus, 1e20f) << "the stratus is placed again: no front, so none in sight";
    EXPECT_EQ(CieloClaro, 0) << "the clear-sky smoothing starts over";
    EXPECT_EQ(UltimaTexturaNubes, 0u) << "the horizon clouds are redrawn on the next pass";
}

// The exit prompt. States and answers as the prompt's table gives them.
using ExitPrompt = InputTest;

struct PromptCase {
    const char* what;
    int16_t kind;
    bool on_ground;
    int32_t track_points;
    int first_answer;
    int16_t after_first;
};

TEST_F(ExitPrompt, AnswersLeadToTheStatesOfTheTable) {
    const PromptCase cases[] = {
        {"free flight ends at once", 9, false, 10, kY, 99},
        {"training 6", 6, false, 10, kY, 99},
        {"training 7", 7, false, 10, kY, 99},
        {"training 1", 1, false, 10, kY, 98},
        {"training 8", 8, false, 10, kY, 98},
        {"dogfight", 20, false, 10, kY, 98},
        {"contest day in the air asks again", 10, false, 10, kY, 4},
        {"repeated contest day in the air", -10, false, 10, kY, 4},
        {"contest day on the ground", 10, true, 10, kY, 98},
        {"short track: too short to register", 10, false, 2, kY, 99},
        {"N cancels", 10, false, 10, kN, 0},
        {"N cancels the short-track prompt", 1, false, 2, kN, 0},
    };
    for (const PromptCase& c : cases) {
        SetUp();
        TipoVuelo = c.kind;
        NumTraza = c.track_points;
        Gliders[1].EnTierra = c.on_ground ? -1 : 0;
        pass({kEsc});
        ASSERT_EQ(EstadoSalida, c.track_points < 3 ? 3 : 1) << c.what;
        pass();
        EXPECT_EQ(Pausa, -1) << c.what;
        pass({c.first_answer});
        EXPECT_EQ(EstadoSalida, c.after_first) << c.what;
        EXPECT_EQ(Pausa, c.after_first == 0 ? 0 : -1) << c.what;
    }
}

// Closing the window or an end signal, at any point of the prompt: the end Esc then Y would give,
// with the contest-day question answered as closing it would, No.
TEST_F(ExitPrompt, ACloseRequestEndsTheSessionAsEscThenYWould) {
    struct CloseCase {
        const char* what;
        int16_t kind;
        bool on_ground;
        int32_t track_points;
        int16_t before;   // the exit state when the request comes
        int16_t after;
    };
    const CloseCase cases[] = {
        {"free flight", 9, false, 10, 0, 99},
        {"training 1", 1, false, 10, 0, 98},
        {"short track", 1, false, 2, 0, 99},
        {"contest day on the ground", 10, true, 10, 0, 98},
        {"contest day in the air: the day stays open", 10, false, 10, 0, 97},
        {"prompt already open", 1, false, 10, 1, 98},
        {"contest-day question already asked", 10, false, 10, 4, 97},
        {"the end already under way", 10, false, 10, 98, 98},
    };
    for (const CloseCase& c : cases) {
        SetUp();
        TipoVuelo = c.kind;
        NumTraza = c.track_points;
        Gliders[1].EnTierra = c.on_ground ? -1 : 0;
        EstadoSalida = c.before;
        exit_on_close_request();
        EXPECT_EQ(EstadoSalida, c.after) << c.what;
        if (c.before <= 10) {
            EXPECT_EQ(Pausa, -1) << c.what;
        }
    }
}

TEST_F(ExitPrompt, TheSecondQuestionNeedsItsOwnKeyPress) {
    TipoVuelo = 10;
    pass({kEsc});
    pass({kY});
    ASSERT_EQ(EstadoSalida, 4);
    pass({kY});
    EXPECT_EQ(EstadoSalida, 4) << "a held Y does not answer the second question at once";
    later();
    pass({kY});
    EXPECT_EQ(EstadoSalida, 98);
}

TEST_F(ExitPrompt, NOnTheSecondQuestionEndsWithoutClosingTheDay) {
    TipoVuelo = 10;
    pass({kEsc});
    pass({kY});
    later();
    pass({kN});
    EXPECT_EQ(EstadoSalida, 97);
}

TEST_F(ExitPrompt, NWinsOverYAndCancellingResumesAPausedFlight) {
    pass({kP});
    ASSERT_EQ(Pausa, -1);
    pass({kEsc});
    pass({kY, kN});
    EXPECT_EQ(EstadoSalida, 0);
    EXPECT_EQ(Pausa, 0);
}

TEST_F(ExitPrompt, WhileOpenNoKeyOfTheListActs) {
    pass({kEsc});
    pass({kU});
    EXPECT_EQ(VerHorizonte, 0);
}

}  // namespace
}  // namespace vant::session_testing
