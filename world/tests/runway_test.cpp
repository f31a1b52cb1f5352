#include <cmath>
#include <cstring>

#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

class RunwayTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Bases.redim(0);
        NumBases = 1;
        TexRunway.redim(2);
        TexRunway[0] = 11, TexRunway[1] = 12, TexRunway[2] = 13;
        TexRunway01 = 20;
        TexFinishLine = 30;
        TamCeldaX = 500;
        AlturaCamara = 100;
        OrigenRender = {0, 0, 0};
        CamaraDirInversa = {0, 0, -1};   // looking north
        ZBufferMode = 1;
        TipoVuelo = 9;
        NumPuntosRuta = 0;
        BaseDef& b = Bases[0];
        b.position = {1000, 0, 2000};
        b.direction_deg = 90;
        b.runway_length = 1000;
        b.width_factor = 1;
        b.layout_number = 0;
        b.launch_direction = {1, 0, 0};
        ASSERT_TRUE(InitializePista());
        device.forget_calls();
    }
    void draw() {
        const int16_t base = 0;
        Render_Pista(base);
    }
    const Matrix& world(size_t i) const { return device.draw_states.at(i).matrix(TransformState::World); }
    void expect_row(size_t draw, int row, float x, float y, float z) const {
        SCOPED_TRACE(testing::Message() << "draw " << draw << " row " << row);
        EXPECT_NEAR(world(draw).m[row][0], x, 1e-4);
        EXPECT_NEAR(world(draw).m[row][1], y, 1e-4);
        EXPECT_NEAR(world(draw).m[row][2], z, 1e-4);
    }
};

// The shared quad, by hand from its layout: 600 m along x, +/-5 m across z, tv along the runway.
TEST_F(RunwayTest, QuadHoldsTheFourVerticesInStripOrder) {
    VerticeLuz v[4];
    ASSERT_TRUE(device.read_vertex_buffer(VBPista, 0, v, sizeof v));
    const float expected[4][5] = {{600, 0, -5, 0, 1}, {0, 0, -5, 0, 0}, {600, 0, 5, 1, 1}, {0, 0, 5, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].X, expected[i][0]);
        EXPECT_EQ(v[i].Y, expected[i][1]);
        EXPECT_EQ(v[i].Z, expected[i][2]);
        EXPECT_EQ(v[i].TU, expected[i][3]);
        EXPECT_EQ(v[i].TV, expected[i][4]);
        EXPECT_EQ(v[i].NY, 1.0f);
        EXPECT_EQ(v[i].Difuso, 0x00FFFFFFu);
    }
}

// East runway, 1000 m, centred on x = 1000: starts at x = 500 in 100 m steps; scale along x
// 1000 / 6000 x 1.001 = 0.1668333; heading rotation 0. Fade 255 - (100 + sqrt(1000^2 + 2000^2)) / 30
// = 255 - 77.87 = 177.13, rounded 177 = 0xB1.
TEST_F(RunwayTest, TenLevelSegmentsEndToEndWithFadeAndEndTextures) {
    draw();
    ASSERT_EQ(draws(), 10u);
    for (size_t n = 0; n < 10; ++n) {
        expect_row(n, 3, 500 + 100.0f * n, 0, 2000);
        expect_row(n, 0, 0.1668333f, 0, 0);
        expect_row(n, 1, 0, 1, 0);
        expect_row(n, 2, 0, 0, 1);
        const DeviceState& s = device.draw_states[n];
        EXPECT_EQ(s.textures[0], (n == 1 || n == 8) ? 20u : 11u) << n;
        EXPECT_EQ(s.get(RenderState::TextureFactor), 0xB1FFFFFFu);
        EXPECT_EQ(s.get(RenderState::ZEnable), 0u);
        EXPECT_EQ(s.get(RenderState::AlphaBlendEnable), 1u);
        EXPECT_EQ(s.get(0, TextureStageState::AlphaOp), static_cast<uint32_t>(TextureOp::Modulate));
        EXPECT_EQ(s.get(0, TextureStageState::AlphaArg2), texture_arg::TFactor);
        EXPECT_EQ(s.stream_vb, VBPista);
        EXPECT_EQ(s.stream_stride, 40u);
    }
    EXPECT_EQ(device.state().get(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(device.state().get(RenderState::ZEnable), 1u);
    EXPECT_EQ(device.state().get(0, TextureStageState::AlphaOp), static_cast<uint32_t>(TextureOp::SelectArg1));
}

// North runway: the heading turns local x to +z and local z to -x; kind 1 doubles the width and
// uses only its own texture.
TEST_F(RunwayTest, KindOneIsTwiceAsWideInItsOwnTexture) {
    Bases[0].direction_deg = 0;
    Bases[0].layout_number = 1;
    draw();
    ASSERT_EQ(draws(), 10u);
    expect_row(0, 3, 1000, 0, 1500);
    expect_row(0, 0, 0, 0, 0.1668333f);
    expect_row(0, 2, -2, 0, 0);
    for (size_t n = 0; n < 10; ++n) EXPECT_EQ(device.draw_states[n].textures[0], 12u) << n;
}

// Eye height 100 m plus distance: 7620 m leaves alpha 255 - 254 = 1, 7650 m nothing.
TEST_F(RunwayTest, FadesOutAt7650MetresTouchingNoState) {
    Bases[0].position = {0, 0, 7520};   // 100 + 7520 = 7620: f = 1
    draw();
    ASSERT_EQ(draws(), 10u);
    EXPECT_EQ(device.draw_states[0].get(RenderState::TextureFactor), 0x01FFFFFFu);
    device.forget_calls();
    Bases[0].position = {0, 0, 7550};
    draw();
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(RunwayTest, BehindTheCameraOnlyWithinOneCell) {
    CamaraDirInversa = {0, 0, 1};   // looking south: +z lies behind
    Bases[0].position = {0, 0, 400};
    draw();
    EXPECT_EQ(draws(), 10u);
    device.forget_calls();
    Bases[0].position = {0, 0, 600};
    draw();
    EXPECT_TRUE(device.calls.empty());
}

// Task 8 marks at 50 and 100 m back along the in-use direction (1, 0, 0); runway 90 degrees, so
// the turn is 1.5 pi: local x to (-cos 90, 0, sin 90) = (0, 0, 1) scaled 0.1 (60 m), local z to
// (sin 1.5 pi, 0, cos 1.5 pi) = (-1, 0, 0) scaled 0.02.
TEST_F(RunwayTest, TaskEightDrawsTwoMarksEvenWithoutRunwayAndNoFinishLine) {
    TipoVuelo = 8;
    NumPuntosRuta = 2;
    Ruta.redim(3);
    Bases[0].layout_number = -1;
    draw();
    ASSERT_EQ(draws(), 2u);
    expect_row(0, 3, 950, 0, 2000);
    expect_row(1, 3, 900, 0, 2000);
    expect_row(0, 0, 0, 0, 0.1f);
    expect_row(0, 2, -0.02f, 0, 0);
    EXPECT_EQ(device.draw_states[0].textures[0], 30u);
    EXPECT_EQ(device.draw_states[0].get(RenderState::SrcBlend), static_cast<uint32_t>(Blend::SrcColor));
    EXPECT_EQ(device.draw_states[0].get(RenderState::DestBlend), static_cast<uint32_t>(Blend::InvSrcColor));
    EXPECT_EQ(device.state().get(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(device.state().get(RenderState::ZEnable), 1u);
}

// Finish line at the landing point (300, 400), 180 m across the 90-degree runway (turned as the
// marks above): x scale 0.3, z 0.08.
TEST_F(RunwayTest, FinishLineAtTheLandingPointOnlyWithRoutePoints) {
    NumPuntosRuta = 2;
    Ruta.redim(3);
    Ruta[3] = {300, 0, 400};
    draw();
    ASSERT_EQ(draws(), 11u);
    expect_row(10, 3, 300, 0, 400);
    expect_row(10, 0, 0, 0, 0.3f);
    expect_row(10, 2, -0.08f, 0, 0);
    device.forget_calls();
    TipoVuelo = 20;
    draw();
    EXPECT_EQ(draws(), 10u);
    device.forget_calls();
    TipoVuelo = 9;
    NumPuntosRuta = 0;
    draw();
    EXPECT_EQ(draws(), 10u);
}

}  // namespace
}  // namespace vant::test
