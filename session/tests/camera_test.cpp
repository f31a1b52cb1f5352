// Camera placement in each view mode, with eyes worked by hand from the glider's position and axes.
#include <bit>

#include "session/tests/loop_fixture.h"
#include "world/world.h"

namespace vant::session::testing {
namespace {

// The viewed glider starts level, 400 m above the ground, with its nose to +z and the view
// direction straight back, so an outside eye differs from its position in z alone: 15 m back is
// 2000 - 15 = 1985.
class CameraTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        // Heights in the tests are offsets from this sample, so they hold whatever level the
        // ground has.
        ground = Altura_Terreno1(1000, 0, 2000);
        Glider& v = Gliders[1];
        v.Posicion = {1000, ground + 400, 2000};
        v.EjeFrontal = {0, 0, 1};
        v.EjeVertical = {0, 1, 0};
        v.EjeLateral = {1, 0, 0};
        v.Velocidad = {0, 0, 30};
        v.DistanciaCamara = 15;
        DeltaT = 0.02f;
        DireccionVista = {0, 0, -1};
        DistanciaVista = 15;
    }
    // The expected values are floats, about 0.00012 apart near 2000 but 0.002 apart near 20000, so
    // at the tower's coordinates the tolerance leaves no room for rounding.
    static void expect_near(const Vector3& got, float x, float y, float z) {
        EXPECT_NEAR(got.x, x, 1e-3);
        EXPECT_NEAR(got.y, y, 1e-3);
        EXPECT_NEAR(got.z, z, 1e-3);
    }
    // Rows -axis 1, axis 2, -axis 3 of the glider's axes, as the ground step writes them.
    static void drawing_matrix_of(Glider& g) {
        Matrix4 m;
        m.m = {-g.EjeFrontal.x, -g.EjeFrontal.y, -g.EjeFrontal.z, 0, g.EjeVertical.x, g.EjeVertical.y, g.EjeVertical.z, 0,
               -g.EjeLateral.x, -g.EjeLateral.y, -g.EjeLateral.z, 0, 0, 0, 0, 1};
        g.MatrizMundo = m;
    }
    float ground = 0;
};

// The fixture samples the height at one point only; a second point far away shows that the sample
// also serves eyes placed elsewhere.
TEST_F(CameraTest, GroundOfTheSmallSessionIsFlat) { EXPECT_FLOAT_EQ(ground, Altura_Terreno1(3000, 0, 7000)); }

// Eye offset 0.001 - 0.5 x (0, 0, 1) + 0.8 x (0, 1, 0) per component.
TEST_F(CameraTest, CockpitEyeSitsOnTheBodyAxesOfTheViewedGlider) {
    OjoAdelante = 0.5f;
    OjoArriba = 0.8f;
    Pone_Camara();
    expect_near(PosicionOjo, 0.001f, 0.801f, -0.499f);
    // The cockpit eye is kept relative to the glider, whose position goes into the displacement;
    // their sum is the camera position, in z 2000 - 0.499 = 1999.501.
    expect_near(DesplazamientoOjo, 1000, ground + 400, 2000);
    expect_near(PosicionCamara, 1000.001f, ground + 400.801f, 1999.501f);
    EXPECT_NEAR(AlturaVista, 400.801f, 1e-3);
}

TEST_F(CameraTest, CockpitViewpointStaysThirtyCentimetresAboveTheGround) {
    // With the glider at ground level and the eye 1 m below it, the unclamped viewpoint would lie
    // about 1 m under the ground.
    Gliders[1].Posicion.y = ground;
    OjoArriba = -1;
    Pone_Camara();
    EXPECT_NEAR(PuntoVista.y, ground + 0.3f, 1e-3);
}

TEST_F(CameraTest, OutsideViewLooksFromTheViewDirection) {
    ViewMode = -1;
    Pone_Camara();
    expect_near(PosicionCamara, 1000, ground + 400, 1985);
    // Outside the cockpit nothing is split off: the displacement must go back to zero.
    expect_near(DesplazamientoOjo, 0, 0, 0);
}

struct ZoomCase {
    float distance;
    int16_t rate;
    float want;
    int16_t rate_after;
};
// 100 m/s for 0.02 s is 2 m; beyond 13 .. 10000 the zoom stops and the distance is held.
constexpr ZoomCase kZoomCases[] = {{15, 1, 17, 1}, {9999, 1, 10000, 0}, {14, -1, 13, 0}, {500, 0, 500, 0}};

TEST_F(CameraTest, ZoomStopsAtItsLimits) {
    ViewMode = -1;
    // Far enough that the push-back of a glider closer than 13 m does not alter the zoom cases.
    Gliders[1].DistanciaCamara = 100;
    for (const ZoomCase& c : kZoomCases) {
        // Distance and rate are set for each case because the placement writes both back.
        DistanciaVista = c.distance;
        RitmoZoom = c.rate;
        Pone_Camara();
        EXPECT_FLOAT_EQ(DistanciaVista, c.want) << c.distance;
        EXPECT_EQ(RitmoZoom, c.rate_after) << c.distance;
    }
}

TEST_F(CameraTest, AGliderCloserThanThirteenMetresPushesTheEyeBack) {
    ViewMode = -1;
    DistanciaVista = 20;
    // The 3 m missing to 13 are added to the distance: 20 + (13 - 10) = 23.
    Gliders[1].DistanciaCamara = 10;
    Pone_Camara();
    EXPECT_FLOAT_EQ(DistanciaVista, 23);
}

TEST_F(CameraTest, NetworkSessionsKeepTheEyeWithinFiftyMetres) {
    ViewMode = -1;
    ModoRed = 2;
    DistanciaVista = 400;
    Gliders[1].DistanciaCamara = 400;
    Pone_Camara();
    EXPECT_FLOAT_EQ(DistanciaVista, 50);
    expect_near(PosicionCamara, 1000, ground + 400, 1950);
}

// Heading east: axes (1, 0, 0), (0, 1, 0), (0, 0, -1); d = (1, 0, 0) turns to -axis 1.
TEST_F(CameraTest, F4ViewTurnsWithTheGlider) {
    Glider& v = Gliders[1];
    v.EjeFrontal = {1, 0, 0};
    v.EjeLateral = {0, 0, -1};
    // The view turns by the drawing matrix, so it must be rewritten after the axes change;
    // otherwise the eye would not follow the new heading. The first row is (-1, 0, 0), which puts
    // the eye at 1000 - 15 = 985.
    drawing_matrix_of(v);
    ViewMode = -1;
    VistaF4 = true;
    DireccionVista = {2, 0, 0};   // normalised first
    Pone_Camara();
    expect_near(PosicionCamara, 985, ground + 400, 2000);
}

// w = 2 / 0.02 = 100: (100 x 500 + 601 + 0) / 101 = 501 above the previous eye height 500.
TEST_F(CameraTest, F6ViewLagsInHeight) {
    Glider& v = Gliders[1];
    v.Posicion.y = ground + 601;
    drawing_matrix_of(v);
    ViewMode = -1;
    VistaF6 = true;
    DireccionVista = {1, 0, 0};   // behind the glider
    // Only the height is smoothed: x and z are expected at their final values at once, although
    // this previous eye is far from them.
    PosicionOjo = {0, ground + 500, 0};
    Pone_Camara();
    expect_near(PosicionCamara, 1000, ground + 501, 1985);
}

struct FlyByCase {
    float distance, speed;
    bool moves;
};
// Moved only beyond 200 m and beyond four seconds of flight.
constexpr FlyByCase kFlyByCases[] = {{150, 5, false}, {250, 50, true}, {250, 70, false}};

TEST_F(CameraTest, FlyByPointWaitsAheadOnThePath) {
    ViewMode = -1;
    VistaPasada = true;
    for (const FlyByCase& c : kFlyByCases) {
        // Put back for each case, since a case that moves the point would otherwise leave it ahead
        // for the next one.
        PuntoPasada = {0, ground + 50, 0};
        Glider& v = Gliders[1];
        v.DistanciaCamara = c.distance;
        v.VelocidadAire = c.speed;
        v.Velocidad = {0, 0, c.speed};
        Pone_Camara();
        // At 250 m and 50 m/s the glider is 5 s away, so the point jumps to 2000 + 3.7 x 50 =
        // 2185, 1 m above the glider's height. At 70 m/s it is 3.6 s away and the point stays.
        if (c.moves)
            expect_near(PuntoPasada, 1000, ground + 401, 2000 + 3.7f * c.speed);
        else
            expect_near(PuntoPasada, 0, ground + 50, 0);
    }
}

TEST_F(CameraTest, FlyByPointRebuildsTheGroundAtOnceDuringAStagedRebuild) {
    ViewMode = -1;
    VistaPasada = true;
    // A value other than 0 stands for a staged rebuild under way; the distance and speed below are
    // the case that moves the point.
    TemporizadorSuelo = 3;
    Gliders[1].DistanciaCamara = 250;
    Gliders[1].VelocidadAire = 50;
    SueloCambiado = false;
    Pone_Camara();
    // Rebuilt and committed in this call, the stages abandoned.
    EXPECT_TRUE(SueloCambiado);
    EXPECT_EQ(TemporizadorSuelo, 0);
    // The full-rebuild mark must have been replaced by a real origin, or the next pass would
    // rebuild again.
    EXPECT_NE(OrigenTexturas.x, -1000);
}

TEST_F(CameraTest, PadlockViewsCircleTheTarget) {
    Gliders[2].Posicion = {2000, ground + 600, 3000};
    ViewMode = -1;
    Candado = VistaObjetivo = true;
    GliderObjetivo = 2;
    DistanciaVista = 20;
    Gliders[1].DistanciaCamara = 100;
    Pone_Camara();
    // The eye is measured from the target, not from the own glider: 20 m back from z = 3000 is
    // 2980.
    expect_near(PuntoCandado, 2000, ground + 600, 3000);
    expect_near(PosicionCamara, 2000, ground + 600, 2980);
}

// k = 0.3 x 100 = 30; x = (0 / 0.02 + 30 x 100) / (1 / 0.02 + 30) = 37.5.
TEST_F(CameraTest, PadlockPointCatchesUpFasterTheFartherItLags) {
    Gliders[2].Posicion = {100, 0, 0};
    Candado = true;
    GliderObjetivo = 2;
    PuntoCandado = {0, 0, 0};
    Pone_Camara();
    expect_near(PuntoCandado, 37.5f, 0, 0);
    // Without the padlock the target view has nothing to circle, so the placement itself switches
    // it off.
    Candado = false;
    VistaObjetivo = true;
    Pone_Camara();
    EXPECT_FALSE(VistaObjetivo);
}

TEST_F(CameraTest, TowerViewStandsOnTheAirfield) {
    ViewMode = -1;
    VistaTorre = true;
    // Airfield numbers count from 1 while Bases is indexed from 0, so airfield 1 is Bases[0].
    BaseObjetivo = 1;
    Gliders[1].DistanciaCamara = 100;
    Pone_Camara();
    expect_near(PosicionOjo, 20000, Bases[0].position.y + 1.65f, 20000);
    expect_near(PosicionCamara, 20000, Bases[0].position.y + 20, 20000);
}

// The eye 15 m from the wreck is raised to at least 0.11 x 15 = 1.65 m above the ground.
TEST_F(CameraTest, AWreckIsSeenFromAbove) {
    Glider& v = Gliders[1];
    v.Posicion.y = ground;
    v.Estrellado = -1;
    ViewMode = -1;
    Pone_Camara();
    EXPECT_NEAR(PosicionCamara.y, ground + 1.65f, 1e-3);
    // The same eye without the crash flag gets only the ordinary floor of 1 m.
    v.Estrellado = 0;
    Pone_Camara();
    EXPECT_NEAR(PosicionCamara.y, ground + 1, 1e-3);
}

// k = (400.8 / 21000)^2 + 0.8 is below 1.4, so the factor is 1.8 x 1.4 = 2.52 on flat ground.
TEST_F(CameraTest, FogFollowsTheViewHeight) {
    Pone_Camara();
    EXPECT_NEAR(FactorNiebla, 2.52f, 1e-5);
    // The render state holds the float's bit pattern, so the bits are compared, not a converted
    // number; the density here is 2.52 x 0.00012 = 0.0003024.
    EXPECT_EQ(device.render_state(RenderState::FogDensity), std::bit_cast<uint32_t>(FactorNiebla * 0.00012f));
    EXPECT_NEAR(AlturaVistaSuave, AlturaVista, 1e-3);   // the first placement starts from the height
}

TEST_F(CameraTest, FrontViewRestoresTheCockpitAndTheSecondPressRecentresHeadTracking) {
    ViewMode = -1;
    VistaPasada = CamaraLibre = true;
    CameraGlider = 2;
    CabezaX = 0.3f;
    // Must survive the first press, which only leaves the outside view. The second press finds the
    // cockpit already in front, clears this offset and takes the present head position, 0.3, as
    // the new reference.
    DesvioCabeza = 1;
    Vision_Frontal();
    EXPECT_EQ(ViewMode, 0);
    EXPECT_EQ(CameraGlider, 1);
    EXPECT_FLOAT_EQ(DistanciaVista, 10);
    EXPECT_FLOAT_EQ(DesvioCabeza, 1);
    Vision_Frontal();
    EXPECT_FLOAT_EQ(DesvioCabeza, 0);
    EXPECT_FLOAT_EQ(CabezaXRef, 0.3f);
}

TEST_F(CameraTest, TheFlightCoreReachesTheCameraThroughItsHook) {
    // An assertion, so that the test stops here rather than calling an empty hook.
    ASSERT_TRUE(flight_hooks.Pone_Camara);
    flight_hooks.Pone_Camara();
    EXPECT_NEAR(PosicionCamara.z, 2000.001f, 1e-3);
}

}  // namespace
}  // namespace vant::session::testing
