// The camera path of the staged terrain work, the cloud drift with its shadow crossfade, the texture passes and the
// sound mixing of a pass.
#include <cmath>

#include "session/tests/loop_fixture.h"
#include "terrain/terrain.h"

namespace vant::session::testing {
namespace {

class WorldSteps : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        DeltaT = 0.02f;
    }
    // The texture handles below belong to this test's device.
    void TearDown() override {
        reset_terrain_globals();
        LoopTest::TearDown();
    }

    // Render targets of the texture builders on the recording device; the builders are real.
    TextureHandle target() {
        return device.create_texture(512, 512, 1, usage::RenderTarget, Format::X8R8G8B8, Pool::Default);
    }
    // Times the device copied into a texture, which each texture builder ends with.
    int copies_into(Call kind, TextureHandle dest) const {
        int n = 0;
        for (const RecordedCall& c : device.calls_of(kind)) n += kind == Call::CopyRects ? c.b == dest : c.a == dest;
        return n;
    }
    // The two cloud-shadow copies: each rebuild starts from a copy of the work texture.
    int shadow_rebuilds(TextureHandle copy) const {
        int n = 0;
        for (const RecordedCall& c : device.calls_of(Call::CopyRects)) n += c.a == TexShadowWork && c.b == copy;
        return n;
    }
    void cloud_shadow_targets() {
        SombraNubes = true;
        TexShadowWork = target();
        TexShadowNow = target();
        TexShadowPrev = target();
    }
    // Each glider's shadow is drawn on the shared target and then copied into its own texture.
    void glider_shadow_targets() {
        TexShadowTarget = target();
        TexGrey0 = target();
        TexGrey = target();
        TexGliderShadow.redim(NumGliders);
        for (int i = 1; i <= NumGliders; ++i) TexGliderShadow[i] = target();
    }
    int glider_shadows(int i) const { return copies_into(Call::LoadSurfaceFromSurface, TexGliderShadow[i]); }
};

// Each new point rebuilds the whole ground at once: the rebuild commits in the same call.
TEST_F(WorldSteps, RecordingThePathAddsAPointEveryFiveHundredMetres) {
    CamaraLibre = GrabaCamino = true;
    std::vector<bool> rebuilt;
    for (const float x : {0.0f, 400.0f, 600.0f}) {
        PosicionOjo = {x, 0, 0};
        SueloCambiado = false;
        record_camera_path();
        rebuilt.push_back(SueloCambiado);
        EXPECT_EQ(TemporizadorSuelo, 0) << x;
    }
    EXPECT_EQ(NumTerrainWay, 2);
    EXPECT_FLOAT_EQ(TerrainWay[2].x, 600);
    EXPECT_EQ(rebuilt, (std::vector<bool>{true, false, true}));
    EXPECT_NE(OrigenTexturas.x, -1000);
}

// T = 30 in steps of 0.7 s: the clock passes -30 on the 43rd step (-30.1, wrapped to 29.9), and
// crosses 0 43 steps later (-0.2): half a period apart. The fade the ground pass blends with moves
// with the clock from the first pass on.
TEST_F(WorldSteps, ShadowTexturesAreRebuiltHalfAPeriodApart) {
    cloud_shadow_targets();
    PeriodoSombras = 30;
    DeltaT = 0.7f;
    AzarPaso = 0;
    cloud_drift();
    EXPECT_NEAR(FundidoSombras, -0.7f / 30 * 255, 0.01f);
    for (int k = 1; k < 42; ++k) cloud_drift();
    EXPECT_EQ(shadow_rebuilds(TexShadowPrev), 0);
    EXPECT_NEAR(EdadTexturaShadow_Ant, 42 * 0.7f, 1e-3);
    cloud_drift();
    EXPECT_EQ(shadow_rebuilds(TexShadowPrev), 1);
    EXPECT_NEAR(RelojSombras, 29.9f, 1e-3);
    EXPECT_NEAR(FundidoSombras, 29.9f / 30 * 255, 0.01f);
    EXPECT_FLOAT_EQ(EdadTexturaShadow_Ant, 0);
    for (int k = 0; k < 42; ++k) cloud_drift();
    EXPECT_EQ(shadow_rebuilds(TexShadowNow), 0);
    cloud_drift();
    EXPECT_EQ(shadow_rebuilds(TexShadowNow), 1);
    EXPECT_EQ(shadow_rebuilds(TexShadowPrev), 1);
    EXPECT_FLOAT_EQ(EdadTexturaShadow, 0);
    EXPECT_NEAR(EdadTexturaShadow_Ant, 30.1f, 1e-3);
    EXPECT_NEAR(FundidoSombras, -0.2f / 30 * 255, 0.01f);
}

struct FrontCase {
    float front;
    float want;
};
// Map strength 1 x 0.9 = 0.9: above 70 it is 0.4; at 35 half-way, 0.65; at -1.5 halved; at -2.5
// negative.
constexpr FrontCase kFrontCases[] = {{80, 0.4f}, {35, 0.65f}, {0, 0.9f}, {-1.5f, 0.45f}, {-2.5f, -0.45f}};

TEST_F(WorldSteps, LiveCloudsAreReLaidWithTheirStrength) {
    RadioNubes = 1;
    Nubes.redim(0, 2, 0, 2);
    FuerzaNubes.redim(1, 1, 1, 1);
    FuerzaNubes(1, 1) = 1;
    CeldaNubeX = CeldaNubeZ = 2000;
    Gliders[1].Posicion = {10000, 900, 10000};   // the field's centre, wherever the camera's ground is
    CentroSuelo[0] = CentroSuelo[2] = -20000;
    CeldaNubesX = CeldaNubesZ = 5;   // the reference cell: no rebuild
    DeltaT = 0.001f;
    AzarPaso = 0;
    for (const FrontCase& c : kFrontCases) {
        Tipo_Nube& n = Nubes(2, 1);
        n = {};
        n.state = 1;
        n.cell_i = n.cell_j = 1;
        n.front = c.front;
        cloud_drift();
        EXPECT_NEAR(n.strength, c.want, 1e-5) << c.front;
        EXPECT_NEAR(n.state, c.want * 5 + 0.01f, 1e-4) << c.front;
    }
    EXPECT_NEAR(Nubes(2, 1).x, 10000 + 2000, 1);
}

TEST_F(WorldSteps, TheWindCarriesTheFieldAndTheThermalTargets) {
    VientoX = 5;
    VientoZ = -2;
    DeltaT = 0.5f;
    AzarPaso = 0;
    Gliders[2].ObjetivoTermica = -1;
    Gliders[2].Objetivo = {100, 0, 100};
    Gliders[1].ObjetivoTermica = -1;   // flown by its pilot: not carried
    Gliders[1].Objetivo = {100, 0, 100};
    cloud_drift();
    EXPECT_FLOAT_EQ(DerivaNubesX, 2.5f);
    EXPECT_FLOAT_EQ(DerivaNubesZ, -1);
    EXPECT_FLOAT_EQ(Gliders[2].Objetivo.x, 102.5f);
    EXPECT_FLOAT_EQ(Gliders[1].Objetivo.x, 100);
}

// Among passes at 60 per second, one of 100 ms: (20 x 60 + 10) / 21 = 57.62.
TEST_F(WorldSteps, FrameRateIsSmoothedOverTwentyOnePasses) {
    FrameRate = 60;
    MarcaFrameRate = 1000;
    texture_passes(1100);
    EXPECT_NEAR(FrameRate, 57.619f, 1e-3);
    EXPECT_EQ(frames, 1);
}

TEST_F(WorldSteps, AtMostOneGliderShadowAPassInRoundRobin) {
    glider_shadow_targets();
    texture_passes(1019);
    texture_passes(1038);
    EXPECT_EQ(glider_shadows(1), 1);
    EXPECT_EQ(glider_shadows(2), 1);
    EXPECT_EQ(glider_shadows(3), 0);
}

// 299 m away seen from 249 m: tolerance 0.999 - 548 / 20000 = 0.9716; 14 degrees redraws, 13 not.
TEST_F(WorldSteps, AShadowIsRedrawnWhenTheAttitudeChangesBeyondTheTolerance) {
    glider_shadow_targets();
    for (int i = 1; i <= 3; ++i) {
        session_state_of(i).shadow_axis1 = {0, 0, 1};
        session_state_of(i).shadow_axis2 = {0, 1, 0};
        Gliders[i].DistanciaCamara = 5000;
    }
    AlturaVista = 249;
    Gliders[2].DistanciaCamara = 299;
    const float deg = 3.14159265f / 180;
    Gliders[2].EjeFrontal = {std::sin(13 * deg), 0, std::cos(13 * deg)};
    texture_passes(1019);
    EXPECT_EQ(glider_shadows(2), 0);
    Gliders[2].EjeFrontal = {std::sin(14 * deg), 0, std::cos(14 * deg)};
    texture_passes(1038);
    EXPECT_EQ(glider_shadows(2), 1);
    Gliders[2].DistanciaCamara = 300;
    Gliders[2].EjeFrontal = {1, 0, 0};
    texture_passes(1057);
    EXPECT_EQ(glider_shadows(2), 1);
}

// The stamp moves with each build of the horizon-cloud textures: more than 4 s must have passed.
TEST_F(WorldSteps, TheCloudShadowTextureIsRebuiltEveryFourSeconds) {
    std::vector<uint32_t> builds;
    for (uint32_t t : {5001u, 9001u, 9002u, 13002u, 13003u}) {
        NowMs = t;
        texture_passes(t);
        if (builds.empty() || UltimaTexturaNubes != builds.back()) builds.push_back(UltimaTexturaNubes);
    }
    EXPECT_EQ(builds, (std::vector<uint32_t>{5001, 9002, 13003}));
}

using SoundMixing = LoopTest;

struct WhooshCase {
    float distance;   // DistanciaCercano
    int32_t hz, volume;
};
// f = 1600000 / (D / 2)^2 + 5000, at most 19776, then x 1.5; v = 100 - 2 D within -10000 .. 0.
constexpr WhooshCase kWhooshCases[] = {{10, 29664, 0}, {61, 10080, -22}, {0, 750, 0}};

TEST_F(SoundMixing, WhooshOfTheNearestGliderInOutsideViews) {
    ViewMode = -1;
    GliderCercano = 2;
    Gliders[2].VelocidadAire = 30;
    for (const WhooshCase& c : kWhooshCases) {
        DistanciaCercano = c.distance;
        sound_mixing();
        EXPECT_EQ(sound.frequency(SonidoViento2), c.hz) << c.distance;
        EXPECT_EQ(sound.volume(SonidoViento2), c.volume) << c.distance;
    }
    ViewMode = 0;
    DistanciaCercano = 61;
    sound_mixing();
    EXPECT_EQ(sound.frequency(SonidoViento2), 750);
}

// Rolling: silent below 6 m/s, airspeed x 1000 + 20000 from there, at most 170000.
TEST_F(SoundMixing, GroundRollFollowsTheAirspeed) {
    Glider& o = Gliders[1];
    o.EnTierra = -1;
    o.VelocidadAire = 5.9f;
    sound_mixing();
    EXPECT_EQ(sound.volume(SonidoAterrizaje), -10000);
    o.VelocidadAire = 6;
    sound_mixing();
    EXPECT_EQ(sound.volume(SonidoAterrizaje), 0);
    EXPECT_EQ(sound.frequency(SonidoAterrizaje), 26000);
    o.VelocidadAire = 200;
    sound_mixing();
    EXPECT_EQ(sound.frequency(SonidoAterrizaje), 170000);
}

TEST_F(SoundMixing, BuzzerAboveNineOfEngineHeat) {
    SonidoZumbador = 30;
    Gliders[1].TemperaturaMotor = 9;
    sound_mixing();
    EXPECT_EQ(sound.volume(30), -10000);
    Gliders[1].TemperaturaMotor = 9.01f;
    sound_mixing();
    EXPECT_EQ(sound.volume(30), 0);
}

// De = 1501: -5000 at 5000 Hz; De = 1500: 600 - 1500^2 / 20 is far below -10000.
TEST_F(SoundMixing, NearestEngineByDistance) {
    GliderMotor1 = 2;
    GliderTypes[1].FactorEmpuje = 1000;
    GliderTypes[1].VelLimite = 60;
    Gliders[2].FuerzaMotor = 500;
    ViewMode = -1;
    DistanciaMotor1 = 1501;
    sound_mixing();
    EXPECT_EQ(sound.volume(SonidoHelice), -5000);
    EXPECT_EQ(sound.frequency(SonidoHelice), 4500);   // 0.9 x 5000 outside
    DistanciaMotor1 = 1500;
    sound_mixing();
    EXPECT_EQ(sound.volume(SonidoHelice), -10000);
    DistanciaMotor1 = 10;
    sound_mixing();
    EXPECT_EQ(sound.volume(SonidoHelice), 0);
    // 500 x 9600 / 1000 + 6000 = 10800, x 0.9 outside
    EXPECT_EQ(sound.frequency(SonidoHelice), 9720);
}

// The load is the flight's: each model step looks at it, not each pass's sound mixing.
TEST_F(SoundMixing, AnOverloadBreaksAGlider) {
    Glider& o = Gliders[1];
    o.CargaVertical = 56;
    sound_mixing();
    EXPECT_EQ(o.Estrellado, 0) << "the pass's mixing leaves the load alone";
    o.CargaVertical = 20;
    structure_loads();   // the sign changes from the remembered 0: buffeting only
    EXPECT_FLOAT_EQ(o.PenalizacionEntrenamiento, 0.5f);
    EXPECT_EQ(o.Estrellado, 0);
    o.CargaVertical = 56;
    structure_loads();
    EXPECT_EQ(o.Estrellado, -1);
    EXPECT_FLOAT_EQ(o.PenalizacionEntrenamiento, 1000);
}

TEST_F(SoundMixing, TheTowPilotCallsAtMostEverySeventeenSeconds) {
    Glider& o = Gliders[1];
    o.Remolcador = 2;
    Gliders[2].Posicion = {o.Posicion.x + 31, o.Posicion.y, o.Posicion.z + 50};
    TiempoMensaje = -0.1f;
    SonidoRadio = 33;
    sound_mixing();
    EXPECT_TRUE(played(33));
    EXPECT_FLOAT_EQ(TiempoMensaje, 17);
    sound.calls.clear();
    sound_mixing();
    EXPECT_FALSE(played(33));
    Gliders[2].EnTermica = -1;
    TiempoMensaje = -1;
    sound_mixing();
    EXPECT_FALSE(played(33));
}

}  // namespace
}  // namespace vant::session::testing
