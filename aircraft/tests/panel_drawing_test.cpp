#include <cmath>
#include <optional>
#include <vector>

#include "aircraft/tests/aircraft_fixture.h"
#include "terrain/terrain.h"

namespace vant::test {
namespace {

TEST(PanelNeedles, AnglesOfTheDials) {
    struct Case {
        const char* what;
        float got, want;
    };
    // Worked by hand (calculator) from the dial laws, pi = 3.14159265, knots factor 1.9425359.
    const Case cases[] = {
        {"airspeed 18.61 m/s stands at pi / 2", airspeed_needle_angle(18.61f, false), 1.5707963f},
        {"airspeed at a standstill on the stop at 40 km/h", airspeed_needle_angle(0, false), 2.7166355f},
        {"knots at a standstill on the stop at 20 kt", airspeed_needle_angle(0, true), 0.0365646f},
        {"airspeed 28.89 m/s one half turn on", airspeed_needle_angle(28.89f, false), 0.0f},
        {"knots at 30 m/s, no correction", airspeed_needle_angle(30, true), -3.5572012f},
        {"knots at 29 m/s, +1/14", airspeed_needle_angle(29, true), -3.3748152f},
        {"knots at 62 m/s, +1/30", airspeed_needle_angle(62, true), -7.0745044f},
        {"vario 7 m/s shows 5.5", vario_needle_angle(7, false), -0.8975979f},
        {"second vario 7 m/s unlimited", vario2_needle_angle(7, false), 0.9424778f},
        {"vario -2 m/s in knots", vario_needle_angle(-2, true), 2.4426044f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 2e-5) << c.what;
}

class PanelDrawing : public AircraftTest {
protected:
    void SetUp() override {
        AircraftTest::SetUp();
        PanelType = 2;
        PanelX = 1.0f, PanelY = 0.2f, PanelZ = 0.1f;
        PanelTexWidth = 0.8f;
        DialAirspeed = {0.1f, 0.05f, 0.2f, 0.08f};
        Gliders[1].VelocidadAire = 8.33f;
        // Distinct handles so each draw can be told apart by its texture.
        TexAnemometer = 11, TexAltimeter = 12, TexNeedle = 13, TexThread = 14, TexTape = 15, TexClock = 16;
        VB_DialFace = 21, VB_Needle = 22, VB_Tape = 23;
    }
    std::vector<DeviceState> draws_with(TextureHandle t) const {
        std::vector<DeviceState> out;
        for (const DeviceState& s : device.draw_states)
            if (s.textures[0] == t) out.push_back(s);
        return out;
    }
};

TEST_F(PanelDrawing, NeedlePlacedOnItsDialThenByTheGlider) {
    // G: a quarter turn about y, then moved to (5, 6, 7).
    Matrix4& g = Gliders[1].MatrizMundo;
    g = {};
    g.m = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, 6, 7, 1};
    Gliders[1].VelocidadAire = 8.33f + 2 * 20.56f;   // a whole turn past 30 km/h: the needle at pi
    Render_Panel();
    const auto needles = draws_with(TexNeedle);
    ASSERT_EQ(needles.size(), 1u) << "only the airspeed dial is on (the altimeter's needles need a size)";
    EXPECT_EQ(needles[0].stream_vb, 22u);
    // S(1, 0.5, 0.5) RotX(pi) T(1.1, 0.25, -0.3) with Zp = PanelZ, rows mapped (x, y, z) -> (z, y, -x),
    // then G's translation: worked by hand.
    Matrix want;
    want.m[0][2] = -1;
    want.m[1][1] = -0.5f;
    want.m[2][0] = -0.5f;
    want.m[3][0] = -0.3f + 5, want.m[3][1] = 0.25f + 6, want.m[3][2] = -1.1f + 7, want.m[3][3] = 1;
    EXPECT_TRUE(matrices_near(needles[0].world, want));
    const auto faces = draws_with(TexAnemometer);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].stream_vb, 21u);
    EXPECT_EQ(draws_with(TexAltimeter).size(), 1u) << "the altimeter face is drawn whatever its size";
}

TEST_F(PanelDrawing, LateralReferenceOfTheDials) {
    struct Case {
        const char* what;
        uint8_t mirror;
        int16_t contact, x_model;
        float want_z;   // -Z - Zp
    };
    // Zp = PanelZ (0.1), or PanelZ - W/2 (0.1 - 0.4) mirrored, or 0 when the wings were not drawn.
    const Case cases[] = {
        {"plain panel", 0, 0, 0, -0.3f},
        {"mirrored panel", 1, 0, 0, 0.1f},
        {"after a crash", 0, 1, 0, -0.2f},
        {"own type from an .x model", 0, 0, 1, -0.2f},
    };
    for (const Case& c : cases) {
        device.forget_calls();
        PanelMirror = c.mirror;
        Gliders[1].Contacto = c.contact;
        GliderTypes[1].ModeloX = c.x_model;
        Render_Panel();
        const auto needles = draws_with(TexNeedle);
        ASSERT_EQ(needles.size(), 1u) << c.what;
        EXPECT_NEAR(needles[0].world.m[3][2], c.want_z, 1e-6) << c.what;
    }
}

TEST_F(PanelDrawing, ClockHandsFollowTheTimeOfDay) {
    DialClock = {0, 0, 0, 0.14f};
    FechaVuelo = 46000 + 14.5 / 24;   // 14:30:00
    Render_Panel();
    const auto hands = draws_with(TexNeedle);
    ASSERT_EQ(hands.size(), 3u);
    // Short hand -14.5 pi / 6, long hand -14.5 pi / 60 (calculator), scales 0.8 and 0.9.
    const struct {
        float scale, angle;
    } want[] = {{0.8f, -7.5921822f}, {0.9f, -0.7592182f}};
    for (int i = 0; i < 2; ++i) {
        const Matrix& w = hands[static_cast<size_t>(i + 1)].world;
        EXPECT_NEAR(w.m[1][1], want[i].scale * std::cos(want[i].angle), 1e-5) << i;
        EXPECT_NEAR(w.m[1][2], want[i].scale * std::sin(want[i].angle), 1e-5) << i;
    }
}

TEST_F(PanelDrawing, WhatEachCockpitDraws) {
    VB_Glass = 31, NumGlassSections = 4;
    VB_Cockpit = 32, NumCockpitPoints = 3;
    VB_Piernas = 33, SeccionesPierna1 = 7, SeccionesPierna2 = 8;
    TexPiernas = 41;
    TexVidrio = 42, TexCabina = 43;
    struct Case {
        const char* what;
        int16_t panel_type, clase;
        float leg_angle, ground_count;
        size_t glass, shell, legs, yaw_string;
    };
    // Glass: 2 strips and a fan for 4 sections; shell: 4 bands; legs: 4 + 1 and 4 + 2 bands.
    const Case cases[] = {
        {"built-in panel", 2, 0, -1.0f, 0, 3, 4, 11, 2},
        {"legs tilted past -1", 2, 0, -1.0001f, 0, 3, 4, 0, 2},
        {"glass hidden for a ground refresh", 2, 0, 0, 0.01f, 0, 4, 11, 2},
        {"both panels: yaw string only", 3, 0, 0, 0, 0, 0, 0, 2},
        {"a tow plane has no yaw string", 2, 2, 0, 0, 3, 4, 11, 0},
    };
    for (const Case& c : cases) {
        device.forget_calls();
        PanelType = c.panel_type;
        Gliders[1].ClaseMotor = c.clase;
        LegAngle = c.leg_angle;
        TemporizadorSuelo = c.ground_count;
        Render_Panel();
        EXPECT_EQ(draws_with(42).size(), c.glass) << c.what;
        EXPECT_EQ(draws_with(43).size(), c.shell) << c.what;
        EXPECT_EQ(draws_with(41).size(), c.legs) << c.what;
        EXPECT_EQ(draws_with(TexThread).size(), c.yaw_string) << c.what;
        EXPECT_EQ(device.state().get(RenderState::AlphaBlendEnable), 0u) << c.what;
    }
}

// The screen band the shell covers, worked in clip space: identity glider, view and projection,
// so a point's x and y are its place on the 800 x 600 screen from -1 to 1.
std::vector<Vector3> quad_strip(float x0, float y0, float x1, float y1, float z = 0.5f) {
    return {{x0, y0, z}, {x0, y1, z}, {x1, y0, z}, {x1, y1, z}};
}

TEST(PanelCover, FirstRowOfTheBandTheStripsCoverInFull) {
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        uint32_t strip_vertices, want;
    };
    auto join = [](std::vector<Vector3> a, const std::vector<Vector3>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // 48 rows: y = 0 is the line between rows 23 and 24, so rows 24 to 47 are covered and the
    // band starts a row lower, at 25.
    const Case cases[] = {
        {"the lower half", quad_strip(-2, -2, 2, 0), 4, 25},
        {"two strips meeting edge to edge", join(quad_strip(-2, -2, 0.3f, 0), quad_strip(0.3f, -2, 2, 0)), 4, 25},
        {"one strip of two quads", {{-2, -2, 0.5f}, {-2, 0, 0.5f}, {0.3f, -2, 0.5f}, {0.3f, 0, 0.5f}, {2, -2, 0.5f}, {2, 0, 0.5f}}, 6, 25},
        {"a gap of a pixel between strips", join(quad_strip(-2, -2, 0.3f, 0), quad_strip(0.33f, -2, 2, 0)), 4, 48},
        {"short of the left edge", quad_strip(-0.99f, -2, 2, 0), 4, 48},
        {"short of the bottom", quad_strip(-2, -0.98f, 2, 0), 4, 48},
        {"beyond the far plane", quad_strip(-2, -2, 2, 0, 1.5f), 4, 48},
        {"a lower strip over an upper one", join(quad_strip(-2, -2, 2, -0.5f), quad_strip(-2, -0.5f, 2, 0.5f)), 4, 13},
    };
    for (const Case& c : cases) EXPECT_EQ(strips_cover_top(c.points, c.strip_vertices, matrix_identity(), 64, 48), c.want) << c.what;
}

TEST(PanelCover, StripsCutAtTheNearPlaneCoverWhatIsInFront) {
    // Seen through a perspective projection, a floor strip from behind the eye to far ahead
    // covers the screen from its far edge down; the part behind the eye is clipped off.
    const Matrix proj = matrix_perspective_fov_lh(1.5f, 4.0f / 3, 0.1f, 100);
    const std::vector<Vector3> floor = {{-50, -1, -5}, {-50, -1, 50}, {50, -1, -5}, {50, -1, 50}};
    const uint32_t top = strips_cover_top(floor, 4, proj, 64, 48);
    EXPECT_GT(top, 24u);
    EXPECT_LT(top, 30u);
}

TEST_F(PanelDrawing, ShellCoverOnlyWhenTheShellWillPaintEveryPixel) {
    NumCockpitPoints = 2;   // four bands of 6 vertices: the same two quads over the lower half
    VB_Cockpit = 32;
    CockpitShellPoints.clear();
    for (int band = 0; band < 4; ++band)
        for (const Vector3& p : std::vector<Vector3>{{-2, -2, 0.5f}, {-2, 0, 0.5f}, {0, -2, 0.5f}, {0, 0, 0.5f}, {2, -2, 0.5f}, {2, 0, 0.5f}})
            CockpitShellPoints.push_back(p);
    struct Case {
        const char* what;
        int16_t panel_type, x_model;
        uint32_t alpha_test, alpha_func, colour_writes;
        std::optional<uint32_t> want;
    };
    const uint32_t always = static_cast<uint32_t>(CompareFunc::Always), at_least = static_cast<uint32_t>(CompareFunc::GreaterEqual);
    const Case cases[] = {
        {"built-in panel", 2, 0, 0, always, 0xF, 301},
        {"both panels, built-in in full", 5, 0, 0, always, 0xF, 301},
        {"alpha test that passes all", 2, 0, 1, always, 0xF, 301},
        {"no panel", 0, 0, 0, always, 0xF, std::nullopt},
        {"x-file panel alone", 1, 0, 0, always, 0xF, std::nullopt},
        {"both panels, no shell", 3, 0, 0, always, 0xF, std::nullopt},
        {"an x-model glider", 2, 1, 0, always, 0xF, std::nullopt},
        {"alpha test left on", 2, 0, 1, at_least, 0xF, std::nullopt},
        {"colour writes masked", 2, 0, 0, always, 0x7, std::nullopt},
    };
    for (const Case& c : cases) {
        PanelType = c.panel_type;
        GliderTypes[1].ModeloX = c.x_model;
        device.set_render_state(RenderState::AlphaTestEnable, c.alpha_test);
        device.set_render_state(RenderState::AlphaFunc, c.alpha_func);
        device.set_render_state(RenderState::ColorWriteEnable, c.colour_writes);
        EXPECT_EQ(panel_cover_top(), c.want) << c.what;
        EXPECT_EQ(PanelCoverTop, c.want) << c.what;
    }
    NumCockpitPoints = 3;   // a shell of another size than the points kept
    PanelType = 2, GliderTypes[1].ModeloX = 0;
    device.set_render_state(RenderState::ColorWriteEnable, 0xF);
    EXPECT_EQ(panel_cover_top(), std::nullopt);
}

// The glass goes in just before the shell: where the shell covers it and it leaves no depth,
// it is kept out of the band; the shell and all after it draw everywhere.
TEST_F(PanelDrawing, GlassKeptOutOfTheShellBandUnlessItLeavesDepth) {
    VB_Glass = 31, NumGlassSections = 4;
    VB_Cockpit = 32, NumCockpitPoints = 3;
    TexVidrio = 42, TexCabina = 43;
    struct Case {
        const char* what;
        std::optional<uint32_t> cover;
        uint32_t depth_writes;
        std::optional<Rect> glass;
    };
    const Case cases[] = {
        {"band from row 300", 300, 0, Rect{0, 0, 800, 300}},
        {"no band", std::nullopt, 0, std::nullopt},
        {"glass writing depth", 300, 1, std::nullopt},
    };
    ZBufferMode = 1;
    for (const Case& c : cases) {
        device.forget_calls();
        PanelCoverTop = c.cover;
        device.set_render_state(RenderState::ZWriteEnable, c.depth_writes);
        Render_Panel();
        ASSERT_EQ(draws_with(42).size(), 3u) << c.what;
        for (const DeviceState& s : draws_with(42)) EXPECT_EQ(s.scissor, c.glass) << c.what;
        for (const DeviceState& s : draws_with(43)) EXPECT_EQ(s.scissor, std::nullopt) << c.what;
        EXPECT_EQ(device.scissor(), std::nullopt) << c.what;
    }
}

TEST_F(PanelDrawing, OwnWingsAndTailFromTheSeat) {
    // A body ring of 3 sections (70 vertices, not drawn from the seat), an elevator row and a
    // wing row of 2 sections each (16 vertices).
    PartesModelo.redim(1, 1, 1, 4);
    PartesModelo(1, 1) = {0, 3, 1};
    PartesModelo(1, 2) = {70, 2, 103};
    PartesModelo(1, 3) = {86, 2, 20};
    NumVerticesModelo.redim(1);
    NumVerticesModelo[1] = 102;
    VerticesModelo.redim(1);
    VerticesModelo[1].resize(102);
    AleronPrimerVertice.redim(1);
    AleronUltimoVertice.redim(1);
    GliderTypes[1].PuntosModelo2[3] = {0, 0, 1};   // elevator hinge along z through the origin
    Gliders[1].Profundidad = 0.2f;
    draw_own_glider_seat_view();
    const auto draws = device.calls_of(Call::DrawPrimitive);
    ASSERT_EQ(draws.size(), 3u);
    // Both elevator halves from vertex 70 and 78 (6 triangles), then the wing strip from 86 (14).
    EXPECT_EQ(draws[0].b, 70u);
    EXPECT_EQ(draws[0].c, 6u);
    EXPECT_EQ(draws[1].b, 78u);
    EXPECT_EQ(draws[2].b, 86u);
    EXPECT_EQ(draws[2].c, 14u);
    // The elevator turns by the control itself: +0.2 about z, and -0.2 about the mirrored axis -z
    // on the other half, the same turn (sin 0.2 = 0.198669); the wing is placed by the glider again.
    EXPECT_NEAR(device.draw_states[0].world.m[0][1], 0.198669f, 1e-5);
    EXPECT_NEAR(device.draw_states[1].world.m[0][1], 0.198669f, 1e-5);
    EXPECT_TRUE(matrices_near(device.draw_states[2].world, matrix_identity()));
    EXPECT_NE(device.draw_states[0].stream_vb, 0u);
    EXPECT_EQ(device.draw_states[0].stream_vb, VB_GliderFlex);
}

TEST_F(PanelDrawing, DialsThatSwitchOrHold) {
    DialAirspeed = {};
    TexRpm2 = 17, TexFuel = 18, TexAim = 19, TexGunCross = 20;
    // Engine speed only in the second place; fuel gauge on a type without a tank.
    DialRpm2 = {0.3f, 0, 0, 0.07f};
    DialFuel = {0.4f, 0, 0, 0.07f};
    GliderTypes[1].CapacidadCombustible = 0;
    RPMMotor = 3500;
    // Altimeter with the field's height shown as 0 (field at 300 m).
    DialAltimeter = {0.5f, 0, 0, 0.14f};
    AltimetroSobreSuelo = true;
    AltitudCampo = 300;
    Gliders[1].Posicion.y = 300;
    // Gun sight pushed past both of its stops: 60 m/s^2 of load and 3 m/s sideways.
    DialGunSight = {0.6f, 0.1f, 0, 0.1f};
    Gliders[1].CargaVertical = 60;
    Gliders[1].Deslizamiento = 3;
    Render_Panel();
    EXPECT_EQ(draws_with(TexRpm2).size(), 1u);
    EXPECT_EQ(draws_with(TexFuel).size(), 1u) << "the face is drawn";
    const auto needles = draws_with(TexNeedle);
    // Engine needle (1 - 3500/3500) = 0 turn in slot 9, then the two altimeter hands at pi.
    ASSERT_EQ(needles.size(), 3u) << "no fuel needle without a tank";
    EXPECT_NEAR(needles[0].world.m[3][0], 1.3f, 1e-6) << "engine needle in the second place";
    EXPECT_NEAR(needles[0].world.m[1][1], 0.5f, 1e-6) << "0.07 / 0.14, not turned";
    EXPECT_NEAR(needles[1].world.m[1][1], -1.0f, 1e-6) << "long hand at 0: pi";
    EXPECT_NEAR(needles[2].world.m[1][1], -0.8f, 1e-6) << "short hand at 0: pi";
    const auto cross = draws_with(TexGunCross);
    ASSERT_EQ(cross.size(), 1u);
    // Centre (1.6, 0.3, -0.1); the cross sits at y + (0.5 - 0.5) x 0.1 and z - 0.3 x 0.1.
    EXPECT_NEAR(cross[0].world.m[3][0], 1.65f, 1e-6);
    EXPECT_NEAR(cross[0].world.m[3][1], 0.3f, 1e-6);
    EXPECT_NEAR(cross[0].world.m[3][2], -0.13f, 1e-6);
    EXPECT_EQ(cross[0].get(RenderState::Lighting), 0u);
    const auto frame = draws_with(TexAim);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_NEAR(frame[0].world.m[1][1], 0.5f, 1e-6) << "5 x size high";
    EXPECT_NEAR(frame[0].world.m[2][2], 0.3f, 1e-6) << "3 x size wide";
}

TEST_F(PanelDrawing, FeetFollowTheRudder) {
    Gliders[1].Timon = 0.3f;
    Render_Panel();
    EXPECT_FLOAT_EQ(LegRudderSmooth, 0.02f) << "rudder / 15 when the pilot flies";
    Gliders[1].PorOrdenador = -1;
    DeltaT = 0.5f;
    Render_Panel();
    // (0.3 / 3 x 0.5 + 0.02) / 1.5, by hand.
    EXPECT_NEAR(LegRudderSmooth, 0.046666667f, 1e-6);
    Gliders[1].ClaseMotor = 2;
    Render_Panel();
    EXPECT_NEAR(LegRudderSmooth, (0.05f + 0.046666667f) / 1.5f / 2, 1e-6) << "halved for a tow plane";
}

}  // namespace
}  // namespace vant::test
