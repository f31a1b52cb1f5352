/*
 * Tests the keys that change what the player sees and hears: map, flight computer, HUD, volumes,
 * eye height and head tracking. Each test sets the globals a key depends on, runs input passes
 * with the held keys through pass(), and reads the globals back. later() separates presses that
 * are meant to count one by one; the general volume test leaves it out because there the key is
 * held.
 */
#include <cmath>

#include "frame/speed_to_fly.h"
#include "session/tests/input_fixture.h"
#include "world/world.h"

namespace vant::session_testing {
namespace {

// Windows virtual-key codes of letters and digits equal their ASCII codes, so 0x50 is P and 0x34
// is 4.
constexpr int kP = 0x50, kK = 0x4B, kM = 0x4D, kC = 0x43, kL = 0x4C, kE = 0x45, kW = 0x57, kFour = 0x34,
              kI = 0x49;

using DisplayKeys = InputTest;

TEST_F(DisplayKeys, PauseIsRefusedOnlineButScreenshotsWork) {
    ModoRed = 1;
    pass({kP});
    EXPECT_EQ(Pausa, 0);
    later();
    pass({vk::Control, kP});
    later();
    pass({vk::Control, kP});
    EXPECT_EQ(ContadorCapturas, 2) << "consecutive counter values";
    EXPECT_EQ(plays(SonidoGancho), 4);
}

TEST_F(DisplayKeys, ComputerGlidersKeyOnlyOnlineAndOnlyWhenTheSettingWasOff) {
    pass({kK});
    EXPECT_FALSE(SinJugadores) << "offline";
    later();
    ModoRed = 1;
    SinJugadoresInicial = true;
    pass({kK});
    EXPECT_FALSE(SinJugadores) << "the setting was already on at start";
    later();
    SinJugadoresInicial = false;
    // Flags of this kind use -1 for true. Camera and target both start on a computer-flown glider,
    // so leaving those gliders out must move both on to 3.
    Gliders[2].PorOrdenador = -1;
    CameraGlider = 2;
    GliderObjetivo = 2;
    Candado = true;
    pass({kK});
    EXPECT_TRUE(SinJugadores);
    EXPECT_TRUE(SinJugadores);
    EXPECT_EQ(CameraGlider, 3) << "the camera steps past the computer-flown glider";
    EXPECT_EQ(GliderObjetivo, 3);
}

TEST_F(DisplayKeys, MapOnlyInTheCockpitAndReopenedAtScaleTwelve) {
    ViewMode = -1;
    pass({kM});
    EXPECT_EQ(MapaVisible, 0);
    later();
    ViewMode = 0;
    EscalaMapa = 20;
    pass({kM});
    EXPECT_EQ(MapaVisible, -1);
    EXPECT_EQ(EscalaMapa, 12);
}

TEST_F(DisplayKeys, MapScaleAndMacCreadyStopAtTheirFloors) {
    MapaVisible = -1;
    EscalaMapa = 8;
    pass({vk::Add});
    later();
    pass({vk::Add});
    EXPECT_EQ(EscalaMapa, 6);
    ComputadorVisible = -1;
    // One step is 0.1, so 0.05 less a step would be negative; the value is held at 0.
    MacCready = 0.05f;
    later();
    pass({vk::Subtract});
    EXPECT_EQ(MacCready, 0);
}

TEST_F(DisplayKeys, AMacCreadyStepChoosesTheSpeedToFlyAgain) {
    // A polar whose sink grows with speed: the higher the MacCready value, the faster the sample.
    NumPolar = 4;
    PolarSpline.redim(4);
    const float speeds[] = {70, 90, 110, 130, 150}, sinks[] = {-0.6f, -0.7f, -1.0f, -1.5f, -2.2f};
    // Index 4 is the upper bound, so the polar has five points. The best glide is at 90, where 90
    // / 0.7 = 128.6 beats 70 / 0.6 = 116.7 and 110 / 1.0 = 110, hence the sink of -0.7 set below.
    for (int k = 0; k <= 4; ++k) PolarSpline[k] = PolarPoint{speeds[k], sinks[k]};
    HundimientoMejorPlaneo = -0.7f;
    ComputadorVisible = -1;
    MacCready = 0;
    SpeedToFly = 0;
    pass({vk::Add});
    const float slow = SpeedToFly;
    EXPECT_GT(slow, 0) << "the step itself recomputes the figures";
    for (int i = 0; i < 20; ++i) {
        later();
        pass({vk::Add});
    }
    // One press before the loop and 20 in it make 21 steps of 0.1; the tolerance absorbs the float
    // error they add up.
    EXPECT_NEAR(MacCready, 2.1f, 1e-4f);
    EXPECT_GT(SpeedToFly, slow);
}

TEST_F(DisplayKeys, FlightComputerNeedsAPolar) {
    pass({kC});
    EXPECT_EQ(ComputadorVisible, 0);
    EXPECT_EQ(MensajeHUD, "# # #  No Polar data found");
    EXPECT_EQ(TiempoMensaje, 4);
    later();
    NumPolar = 5;
    NumPuntosRuta = 4;
    // A negative task point names no point of the route; the computer then opens on waypoint 4,
    // the route's point count.
    Gliders[1].PuntoTarea = -1;
    pass({kC});
    EXPECT_EQ(ComputadorVisible, -1);
    EXPECT_EQ(ComputerWaypoint, 4);
}

TEST_F(DisplayKeys, CtrlCWalksTheHudColours) {
    // The colour table of the HUD key, in order from index 1.
    const uint32_t want[] = {0xFF8080FF, 0xFF80C0FF, 0xFF80FFFF, 0xFFC0FFC0, 0xFFFFFF80, 0xFFFF80FF, 0xFF111111};
    for (uint32_t w : want) {
        pass({vk::Control, kC});
        later();
        EXPECT_EQ(ColorHUD, w);
    }
}

TEST_F(DisplayKeys, GeographicLabelsNeedReferences) {
    // Starting from -1 matters: from 0, a key that did nothing would pass too.
    VerReferencias = -1;
    pass({vk::Control, kL});
    EXPECT_EQ(VerReferencias, 0);
}

TEST_F(DisplayKeys, VarioVolumeFirstShowsItsIndicator) {
    TiempoVolumenVario = -1;
    VolumenTonoVario = -1000;
    pass({kE});
    EXPECT_EQ(TiempoVolumenVario, 2);
    EXPECT_EQ(VolumenTonoVario, -1000);
    later();
    pass({vk::Shift, kE});
    // 0.02 s x 3000 = 60 hundredths of a decibel.
    EXPECT_EQ(VolumenTonoVario, -1060);
    later();
    // A full step of 60 would reach -1540; the volume stops at -1500 instead, and at that floor
    // the vario sound is switched off.
    VolumenTonoVario = -1480;
    pass({vk::Shift, kE});
    EXPECT_EQ(VolumenTonoVario, -1500);
    EXPECT_FALSE(SonidoVario);
}

TEST_F(DisplayKeys, HoldingShiftFourForTenSecondsSilencesEverything) {
    // 500 passes of 0.02 s are the ten seconds. Each moves the volume by 20, as the single step
    // back up to -9980 shows, so together they cover 10000.
    for (int i = 0; i < 500; ++i) pass({vk::Shift, kFour});
    EXPECT_EQ(VolumenGeneral, -10000);
    pass({kFour});
    EXPECT_EQ(VolumenGeneral, -9980);
}

TEST_F(DisplayKeys, EyeHeightLimitsOnlyForTextModels) {
    // Steps are 0.02, so ten reach the limit of 0.2 and the other five must change nothing. With
    // ModeloX set the limit no longer holds, and the next press gives 0.22.
    for (int i = 0; i < 15; ++i) {
        pass({vk::Insert});
        later();
    }
    EXPECT_NEAR(DesplazaPanelY, 0.2f, 1e-5);
    GliderTypes[1].ModeloX = 1;
    pass({vk::Insert});
    EXPECT_NEAR(DesplazaPanelY, 0.22f, 1e-5);
}

TEST_F(DisplayKeys, HeadTrackingKeyNeedsTheSetting) {
    pass({vk::Control, kW});
    EXPECT_FALSE(UsarWebcam);
    later();
    UsarWebcamInicial = true;
    SharedBlock block;
    ASSERT_TRUE(block.create(block_name("display_keys")));
    VistaMemoria = &block;
    pass({vk::Control, kW});
    EXPECT_TRUE(UsarWebcam);
    // Switching tracking on must also show in the shared block, as 1 in byte 8.
    EXPECT_EQ(block.read_byte(8), 1);
}

TEST_F(DisplayKeys, InformationLevelWrapsAndShiftIChangesUnits) {
    for (int i = 0; i < 5; ++i) {
        pass({kI});
        later();
    }
    EXPECT_EQ(NivelInfo, 0);
    pass({vk::Shift, kI});
    EXPECT_TRUE(ImperialUnits);
}

}  // namespace
}  // namespace vant::session_testing
