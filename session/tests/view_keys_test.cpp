/*
 * Presses view keys through the fixture's pass() and checks the globals that hold the camera,
 * padlock, view angles and field of view afterwards. Each test first sets the few globals its key
 * depends on, then runs one or more passes and compares the state left behind. Where two presses
 * of one key are meant as separate, later() stands between them; where a held key is meant, the
 * passes follow each other directly.
 */
#include <cmath>

#include "session/tests/input_fixture.h"
#include "world/world.h"

namespace vant::session_testing {
namespace {

// Windows virtual-key codes. Some tests below pass bare codes instead: 0x68 is numpad 8, 0x41 is A
// and 0x7A is F11.
constexpr int kF2 = 0x71, kF5 = 0x74, kF7 = 0x76, kF8 = 0x77, kF10 = 0x79, kH = 0x48, kN = 0x4E, kZ = 0x5A,
              kNum4 = 0x64;

using ViewKeys = InputTest;

TEST_F(ViewKeys, F8TwiceOnTheSameNearestGliderDropsThePadlock) {
    pass({kF8});
    EXPECT_EQ(GliderObjetivo, 2) << "glider 2 is the nearest, 100 m away";
    EXPECT_TRUE(Candado);
    later();
    pass({kF8});
    EXPECT_FALSE(Candado);
}

// The first F10 only opens the view and leaves the camera on glider 1; stepping starts with the
// second press.
TEST_F(ViewKeys, F10InTheTowerViewStepsTheViewedGlider) {
    pass({kF10});
    EXPECT_TRUE(VistaTorre);
    EXPECT_EQ(BaseObjetivo, 1) << "the own home field";
    EXPECT_EQ(CameraGlider, 1);
    later();
    pass({kF10});
    EXPECT_EQ(CameraGlider, 2);
    later();
    pass({vk::Shift, kF10});
    EXPECT_EQ(CameraGlider, 1);
    later();
    pass({vk::Shift, kF10});
    EXPECT_EQ(CameraGlider, 3) << "backward from 1 wraps to the last glider";
}

// In this view F2 toggles CamaraLibre instead of running the padlock cycle tested below.
TEST_F(ViewKeys, F2InTheFlyByViewFreesAndLocksTheCamera) {
    pass({kF5});
    ASSERT_TRUE(VistaPasada);
    // Fly-by point: 25 m along the side axis and 5 s of velocity ahead, 1 m up.
    EXPECT_EQ(PuntoPasada.x, 1100 + 25);
    EXPECT_EQ(PuntoPasada.y, 801);
    // 150 m is 5 s at 30 m/s, all of it along z.
    EXPECT_EQ(PuntoPasada.z, 2000 + 150);
    later();
    pass({kF2});
    EXPECT_TRUE(CamaraLibre);
    later();
    pass({kF2});
    EXPECT_FALSE(CamaraLibre);
}

// With no glider or airfield chosen, F2's cycle padlocks the marked task point, but only one the
// route holds: an air start without task points marks point 2 of a route of take-off alone.
TEST_F(ViewKeys, F2PadlocksTheMarkedTaskPointOnlyWhenTheRouteHoldsIt) {
    struct Case {
        int16_t turnpoints, marked;
        bool padlock;
    };
    // The highest point that padlocks is 1 with no turnpoints and turnpoints + 2 otherwise, so
    // with two turnpoints 4 is accepted and 5 is not.
    const Case cases[] = {{0, 2, false}, {0, 1, true}, {2, 2, true}, {2, 4, true}, {2, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.turnpoints << " turnpoints, point " << c.marked);
        later();
        // F2 steps through a cycle, so a padlock or target left by the previous case would change
        // which branch this one reaches.
        Candado = CandadoBase = CandadoRuta = 0;
        GliderObjetivo = BaseObjetivo = 0;
        NumPuntosRuta = c.turnpoints;
        Ruta.redim(c.turnpoints > 0 ? c.turnpoints + 1 : 0);
        PuntoMostrado = c.marked;
        // Non-zero angles, so that the zeros expected below prove the view was centred.
        GiroVista = InclinacionVista = 0.3f;
        pass({kF2});
        EXPECT_EQ(Candado != 0, c.padlock);
        EXPECT_EQ(CandadoRuta != 0, c.padlock);
        if (!c.padlock) {
            EXPECT_EQ(GiroVista, 0) << "the cycle's last branch centres the view";
            EXPECT_EQ(InclinacionVista, 0);
        }
    }
}

TEST_F(ViewKeys, F7FromAnotherGliderPadlocksItAndReturnsToTheOwnCamera) {
    CameraGlider = 3;
    ViewMode = -1;
    for (int i = 1; i <= 3; ++i) Gliders[i].DistanciaCamara = 100;
    pass({kF7});
    EXPECT_EQ(GliderObjetivo, 3);
    EXPECT_TRUE(Candado);
    EXPECT_TRUE(VistaObjetivo);
    EXPECT_EQ(CameraGlider, 1);
    EXPECT_EQ(ViewMode, -1);
    EXPECT_EQ(DistanciaVista, 13) << "the 10 m F7 asks for, kept at the camera's nearest";
}

TEST_F(ViewKeys, BirdKeyNeedsBirdTypesAndWrapsOverTheBirds) {
    pass({kH});
    EXPECT_EQ(CameraGlider, 1);
    later();
    NumBirdTypes = 1;
    NumAves = 2;
    // Birds follow the gliders in the same table: with three gliders, the two birds take slots 4
    // and 5.
    Gliders.redim_preserve(5);
    CameraGlider = 5;
    pass({kH});
    EXPECT_EQ(CameraGlider, 4) << "past the last bird: the first";
    later();
    pass({vk::Shift, kH});
    EXPECT_EQ(CameraGlider, 5) << "backward past the first: the last";
}

TEST_F(ViewKeys, NextGliderSkipsComputerGlidersWhileOnlyPlayersAreShown) {
    SinJugadores = true;
    Gliders[2].PorOrdenador = -1;
    pass({kN});
    EXPECT_EQ(CameraGlider, 3);
    later();
    Gliders[3].PorOrdenador = -1;
    pass({kN});
    EXPECT_EQ(CameraGlider, 1);
    later();
    Gliders[1].Terminado = -1;
    pass({kN});
    EXPECT_EQ(CameraGlider, 1) << "no glider qualifies: the search still ends";
}

// Three passes with the key down show that the angles are set, not added up, and that later passes
// do not overwrite the remembered padlock with the cleared one. The pass without keys is the
// release.
TEST_F(ViewKeys, AHeldGlanceKeepsItsAnglesAndGivesThePadlockBack) {
    Candado = true;
    for (int i = 0; i < 3; ++i) {
        pass({kNum4});
        EXPECT_FLOAT_EQ(GiroVista, -0.9f);
        EXPECT_FLOAT_EQ(InclinacionVista, -0.2f);
        EXPECT_FALSE(Candado);
    }
    pass();
    EXPECT_EQ(GiroVista, 0);
    EXPECT_EQ(InclinacionVista, 0);
    EXPECT_TRUE(Candado);
}

TEST_F(ViewKeys, WithHeadTrackingNumpadEightTogglesALookDown) {
    UsarWebcam = true;
    TiempoRaton = 0;
    pass({0x68});
    EXPECT_FLOAT_EQ(InclinacionVista, -0.9f);
    EXPECT_EQ(MiradaTecla8, 0) << "no glance";
    later();
    pass({0x68});
    EXPECT_EQ(InclinacionVista, 0);
}

TEST_F(ViewKeys, TheFreeCameraMovesWithTheArrowsAndA) {
    CamaraLibre = true;
    VistaPasada = true;
    PosicionOjo = Vector3{0, 500, 0};
    AlturaVista = 300;
    DireccionVista = Vector3{0, 0.6f, 0.8f};
    hold({vk::Up});
    Accion_Tecla();
    // 300 / 10 along the direction, height kept.
    EXPECT_FLOAT_EQ(PosicionOjo.z, 24);
    // The full step of 30 along the direction would have raised the eye by 0.6 * 30 = 18.
    EXPECT_FLOAT_EQ(PosicionOjo.y, 500);
    EXPECT_TRUE(input.key_down(vk::Up)) << "nothing is released";
    input.send_key(vk::Up, true);
    pass({vk::Right});
    // One pass turns the heading by 6 degrees. The horizontal part comes out with length 1, not
    // the 0.8 it had before.
    EXPECT_NEAR(DireccionVista.x, std::sin(3.14159265f / 30), 1e-6);
    EXPECT_NEAR(DireccionVista.z, std::cos(3.14159265f / 30), 1e-6);
    pass({0x41});
    EXPECT_NEAR(PosicionOjo.x, 20 * std::sin(3.14159265f / 30), 1e-4);
}

TEST_F(ViewKeys, FieldOfViewStopsAtItsLimits) {
    // More passes than the range needs, so the value has to stop at the limit.
    for (int i = 0; i < 20; ++i) pass({vk::Shift, kZ});
    EXPECT_FLOAT_EQ(CampoVision, 3.14159265f / 2.3f);
    for (int i = 0; i < 40; ++i) pass({vk::Control, kZ});
    EXPECT_FLOAT_EQ(CampoVision, 3.14159265f / 4);
    EXPECT_NEAR(projection_scale(), 1 / std::tan(3.14159265f / 8), 1e-5) << "the projection follows the field of view";
}

TEST_F(ViewKeys, OutsideZoomTogglesOnEveryPassOfAHeldKey) {
    ViewMode = -1;
    pass({vk::Subtract});
    EXPECT_EQ(RitmoZoom, 1);
    pass({vk::Subtract});
    EXPECT_EQ(RitmoZoom, 0);
}

TEST_F(ViewKeys, TheTourStepsEveryFiveSeconds) {
    pass({0x7A});
    ASSERT_EQ(RecorridoAutomatico, -1);
    // A pass lasts 20 ms: 245 make 4.9 s, and the ten after them reach 5.1 s, past the first step.
    for (int i = 0; i < 245; ++i) pass();
    EXPECT_FALSE(VistaPasada) << "4.9 s";
    for (int i = 0; i < 10; ++i) pass();
    EXPECT_TRUE(VistaPasada) << "the first step opens the fly-by view";
}

}  // namespace
}  // namespace vant::session_testing
