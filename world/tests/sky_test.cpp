/*
 * Checks the sky's drawing against hand-worked values, from the colours of the sky fan to the
 * horizon band around it. The fan's colours are tested first as a plain function of hour and front
 * distance, then as packed vertices in the buffer that InitializeSky builds. The later tests place
 * the camera, build the meshes they need, clear the fake device's call record and render. They
 * then read the recorded calls, per-draw matrices and leftover render states. Inputs and results
 * pass through shared globals such as OjoCamara, SolVector and ElevacionCielo, so each test sets
 * what it relies on before rendering.
 */
#include <algorithm>
#include <vector>

#include "runtime/dates.h"
#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

class SkyTest : public WorldTest {};

// In the two noon rows only the front distance differs, and only the apex's blue moves with it:
// 191 at 0, 255 at 400000.
struct SkyCase {
    float hour, front;
    SkyColour apex, rim0, rim5, rim10;
};
// Worked by hand from the fan's rules: level L (1 from 5:00 to 19:00, 1 - (t - 19) / 3 after,
// 0 from 22:00), glow E = (t - 12)^4 / 256 capped at 10, rim mixes of (39, 55, 111) and
// (255, 136, 111) x L with W = (10 - i)^2 / 500 x E after noon (18:00 rim 0: W = 1.0125, red
// -0.49 + 258.2 -> 255), scale F = 1 + (10 - i)^4 / 1e5 x E before noon (6:00 rim 0: F = 1.50625).
const SkyCase kSkyCases[] = {
    {12, 400000, {80, 105, 255}, {39, 55, 111}, {39, 55, 111}, {39, 55, 111}},
    {12, 0, {80, 105, 191}, {39, 55, 111}, {39, 55, 111}, {39, 55, 111}},
    {6, 400000, {80, 105, 255}, {59, 83, 167}, {40, 57, 115}, {39, 55, 111}},
    {18, 400000, {80, 105, 255}, {255, 137, 111}, {94, 76, 111}, {39, 55, 111}},
    {20, 400000, {54, 70, 229}, {255, 145, 74}, {98, 64, 74}, {26, 37, 74}},
    {22, 123, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
};

TEST_F(SkyTest, FanColoursFollowTheHourAndTheFront) {
    for (const SkyCase& c : kSkyCases) {
        SCOPED_TRACE(c.hour);
        EXPECT_EQ(sky_fan_colour(c.hour, c.front, -1), c.apex);
        EXPECT_EQ(sky_fan_colour(c.hour, c.front, 0), c.rim0);
        EXPECT_EQ(sky_fan_colour(c.hour, c.front, 5), c.rim5);
        EXPECT_EQ(sky_fan_colour(c.hour, c.front, 10), c.rim10);
        // Rim weights depend on (10 - i) squared, so index 20 must repeat index 0 or the closed
        // fan would show a seam.
        EXPECT_EQ(sky_fan_colour(c.hour, c.front, 20), c.rim0);
    }
}

TEST_F(SkyTest, FanBufferHoldsApexAndClosedRimWithTheFlightsHourColours) {
    FechaVuelo = date_serial(2020, 6, 1) + time_serial(18, 0, 0);
    DistanciaStratus = 500000;
    ASSERT_TRUE(InitializeSky());
    // One apex plus rim points 0 to 20 makes 22 vertices, so rim i sits at v[i + 1].
    std::vector<VerticeLuz> v(22);
    ASSERT_TRUE(device.read_vertex_buffer(SkyBuffer, 0, v.data(), 22 * sizeof(VerticeLuz)));
    EXPECT_FLOAT_EQ(v[0].Y, 1000);
    EXPECT_EQ(v[0].Difuso, 0x005069FFu);     // (80, 105, 255), alpha 0
    EXPECT_EQ(v[1].Difuso, 0x00FF896Fu);     // rim 0 glows: (255, 137, 111)
    EXPECT_FLOAT_EQ(v[1].Z, 80000);
    EXPECT_NEAR(v[21].Z, 80000, 0.1);        // rim 20 closes the fan on rim 0
    EXPECT_FLOAT_EQ(v[11].TV, 0.9f);
    // A second initialisation must build a new buffer and release the old one exactly once, so
    // repeated start-ups do not leak.
    const VertexBufferHandle first = SkyBuffer;
    ASSERT_TRUE(InitializeSky());
    EXPECT_NE(SkyBuffer, first);
    EXPECT_EQ(device.calls_of(Call::ReleaseVertexBuffer).size(), 1u);
}

// The raised rows agree with 0.75 x eye - 4750: 8000 gives 1250 and 12000 gives 4250. At 5500 that
// would be -625, and the expected rise stays at 0.
struct ElevationCase {
    float eye, elevation;
};
constexpr ElevationCase kElevations[] = {{5500, 0}, {8000, 1250}, {12000, 4250}, {300, 0}};

TEST_F(SkyTest, RingRisesWithTheEyeAndStratusIsDrawnOnlyBelow5000) {
    CeldasPorTesela = 1;
    ASSERT_TRUE(InitializeGroundQuads());
    ASSERT_TRUE(InitializeSkyDisc());
    ASSERT_TRUE(InitializeStratus());
    MeteoActivo = true;
    AzarPaso = 0.99f;
    CentroStratus[0] = CentroStratus[1] = 0;   // a front under the camera: the layer is drawn when called
    for (const ElevationCase& c : kElevations) {
        OjoCamara = {0, c.eye, 0};
        device.forget_calls();
        Render_Sky();
        EXPECT_FLOAT_EQ(ElevacionCielo, c.elevation) << c.eye;
        size_t stratus = 0;
        // The layer is recognised by its own vertex buffer being bound, which separates it from
        // the other sky draws.
        for (const RecordedCall& call : device.calls_of(Call::SetStreamSource)) stratus += call.b == StratusBuffer;
        EXPECT_EQ(stratus, c.eye < 5000 ? 1u : 0u) << c.eye;
    }
}

TEST_F(SkyTest, GlareOnlyInTheCockpitWithTheSunUpAndTheMoonAtNight) {
    CeldasPorTesela = 1;
    ASSERT_TRUE(InitializeGroundQuads());
    ASSERT_TRUE(InitializeSkyDisc());
    OjoCamara = {0, 6000, 0};
    // Distinct handles let the recorded texture bindings tell sun, moon and glare apart.
    TexSun = 11, TexMoon = 12, TexSunInt = 13;
    struct Case {
        int16_t view;
        Vector3 sun;
        bool glare;
        TextureHandle disc;
    };
    // SolVector points the way the light travels, so a negative y means the sun is up. The third
    // case has it barely up (-0.005): the sun's disc is still drawn but the glare is not. In the
    // fourth the light points upward and the moon takes the disc's place.
    const Case kCases[] = {{0, {0, -0.7071f, 0.7071f}, true, 11}, {1, {0, -0.7071f, 0.7071f}, false, 11},
                           {0, {0.9999f, -0.005f, 0}, false, 11}, {0, {0.8629f, 0.3574f, -0.3574f}, false, 12}};
    for (const Case& c : kCases) {
        ViewMode = c.view;
        SolVector = {c.sun.x, c.sun.y, c.sun.z};
        device.forget_calls();
        Render_Sky();
        std::vector<TextureHandle> bound;
        for (const RecordedCall& call : device.calls_of(Call::SetTexture)) bound.push_back(call.b);
        const bool glare = std::find(bound.begin(), bound.end(), TexSunInt) != bound.end();
        EXPECT_EQ(glare, c.glare) << c.view << " " << c.sun.y;
        // The disc has to be the last texture bound, after any glare.
        EXPECT_EQ(bound.back(), c.disc);
        EXPECT_EQ(device.state().get(RenderState::Ambient), ColorSol);
        EXPECT_EQ(device.state().get(RenderState::FogEnable), 1u);
        EXPECT_EQ(device.state().get(RenderState::AlphaBlendEnable), 0u);
    }
}

// Looking straight into the sun brings the glare to 2 m; the disc stays 800 m out.
TEST_F(SkyTest, GlareComesUpToTheEyeWhenLookingIntoTheSun) {
    CeldasPorTesela = 1;
    ASSERT_TRUE(InitializeGroundQuads());
    ASSERT_TRUE(InitializeSkyDisc());
    OjoCamara = {0, 6000, 0};
    ViewMode = 0;
    SolVector = {0, -0.6f, 0.8f};
    // The exact opposite of SolVector, so the view runs straight at the sun.
    CamaraDir = {0, 0.6f, -0.8f};
    device.forget_calls();
    Render_Sky();
    const auto& states = device.draw_states;
    ASSERT_GE(states.size(), 4u);
    // Glare and disc are the last two draws, in that order. Their translations are offsets from
    // the eye: 800 x (0, 0.6, -0.8) gives the disc's 480 and -640, with no trace of the 6000 m eye
    // height.
    const Matrix glare = states[states.size() - 2].matrix(TransformState::World);
    EXPECT_NEAR(glare.m[3][1], 0.6f * 2, 1e-4);
    EXPECT_NEAR(glare.m[3][2], -0.8f * 2, 1e-4);
    const Matrix disc = states.back().matrix(TransformState::World);
    EXPECT_NEAR(disc.m[3][1], 480, 1e-3);
    EXPECT_NEAR(disc.m[3][2], -640, 1e-3);
}

struct BandCase {
    float eye, drop, bottom, top;
};
// AlturaMinCeldas 100: panels from 100 + 1000 to 8500 m, raised by the sky's rise, lowered by the drop.
constexpr BandCase kBands[] = {{1000, 0, 1100, 8500}, {1000, 2000, -900, 6500}, {12000, 0, 5350, 12750}};

TEST_F(SkyTest, HorizonBandHeightsAndTheStatesItLeaves) {
    AlturaMinCeldas = 100;
    ASSERT_TRUE(InitializeSkyDisc());
    for (const BandCase& c : kBands) {
        OjoCamara = {0, c.eye, 0};
        OrigenRender = {0, c.eye, 0};
        CeldasPorTesela = 1;
        // Render_Sky runs first because it works out ElevacionCielo for this eye height, which
        // lifts the band.
        Render_Sky();
        AlturaHorizonte = c.drop;
        device.forget_calls();
        Render_Horizon();
        ASSERT_EQ(device.draw_states.size(), 8u);
        const Matrix w = device.draw_states[0].matrix(TransformState::World);
        // The matrix is relative to OrigenRender, so its y is added back to get world height. For
        // the 12000 m eye the translation is -6750: 100 - 6750 + 12000 = 5350 at the bottom, 7500
        // - 6750 + 12000 = 12750 at the top.
        EXPECT_NEAR(AlturaMinCeldas + w.m[3][1] + OrigenRender.y, c.bottom, 1e-2) << c.eye;
        EXPECT_NEAR(7500 + w.m[3][1] + OrigenRender.y, c.top, 1e-2) << c.eye;
    }
    EXPECT_EQ(device.state().get(RenderState::ZWriteEnable), 0u);
    EXPECT_EQ(device.state().get(RenderState::Ambient), ColorSol);
    EXPECT_EQ(device.state().get(RenderState::FogDensity), float_to_dword(FactorNieblaAltura * 0.001f));
    EXPECT_EQ(device.state().fvf_code, 0x1D2u);
}

}  // namespace
}  // namespace vant::test
