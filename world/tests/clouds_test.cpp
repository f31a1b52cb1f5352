#include <cmath>
#include <set>

#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

class CloudsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        CeldasPorTesela = 1;
        ASSERT_TRUE(InitializeFarQuads());
        ASSERT_TRUE(InitializeGroundQuads());
        grid(2);
        // One type of three puffs: a large one, a small one and a hidden one.
        NumCloudTypes = 1;
        CloudTypes.redim(1);
        Tipo_ClaseNube& t = CloudTypes[1];
        t.NumPuffs = 3;
        t.AlturaMinima = 0;
        t.Posiciones.redim(3);
        t.ValorEntero1.redim(3);
        t.ValorReal1.redim(3);
        t.ValorReal2.redim(3);
        t.ValorEntero2.redim(3);
        t.Posiciones[1] = {100, 0, 0}, t.ValorEntero1[1] = 10, t.ValorReal1[1] = 0.5f;
        t.Posiciones[2] = {0, 200, -300}, t.ValorEntero1[2] = 3, t.ValorReal1[2] = 0.2f;
        t.Posiciones[3] = {0, 100, 400}, t.ValorEntero1[3] = 12, t.ValorReal1[3] = 0.3f, t.ValorEntero2[3] = 1;
        OjoCamara = {0, 2000, 0};   // no height blend of far clouds
        OrigenRender = {};
        CamaraDirInversa = {0, 0, -1};   // looking along +z
        ViewMode = 1;
        // A 90-degree square view along +z.
        device.set_transform(TransformState::View, matrix_look_at_lh({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
        device.set_transform(TransformState::Projection, matrix_perspective_fov_lh(3.14159265f / 2, 1, 1, 100000));
        device.forget_calls();
    }
    void grid(int32_t r) {
        RadioNubes = r;
        Nubes.redim(0, 2 * r, 0, 2 * r);
    }
    Tipo_Nube& cloud(int32_t i, int32_t j, float x, float y, float z, float strength = 1) {
        Tipo_Nube& c = Nubes(RadioNubes + i, RadioNubes + j);
        c.x = x, c.base = y, c.z = z;
        c.state = 1, c.cloud_type = 1, c.strength = strength;
        return c;
    }
};

// A cloud of strength 1 10 km ahead: opacity 255 x (1 - 1e8 / 4.5e9) = 249.3 -> 249. The hidden
// puff is farthest and skipped; then the big puff (distance^2 1e8 + 1e4) before the small one
// (200^2 + 9700^2). Places: ((s + 1) x / 2, s y - h0 + 750 size, (s + 1) z / 2) + anchor.
TEST_F(CloudsTest, FarCloudDrawsItsPuffsFarthestFirstAtTheirPlaces) {
    cloud(0, 1, 0, 0, 10000);
    Render_Clouds(0, true);
    ASSERT_EQ(device.draw_states.size(), 2u);
    const DeviceState& big = device.draw_states[0];
    const Matrix w1 = big.matrix(TransformState::World);
    EXPECT_NEAR(w1.m[3][0], 100, 1e-2);
    EXPECT_NEAR(w1.m[3][1], 375, 1e-2);
    EXPECT_NEAR(w1.m[3][2], 10000, 1e-2);
    EXPECT_EQ(big.get(RenderState::TextureFactor), 249u << 24 | 0xFFFFFF);
    // Its quad faces back along -z toward the camera, scaled to half the 1500 m square.
    EXPECT_NEAR(w1.m[0][2], -1, 1e-4);
    EXPECT_NEAR(std::hypot(w1.m[1][0], w1.m[1][1], w1.m[1][2]), 0.5, 1e-4);
    const DeviceState& small = device.draw_states[1];
    const Matrix w2 = small.matrix(TransformState::World);
    EXPECT_NEAR(w2.m[3][1], 350, 1e-2);
    EXPECT_NEAR(w2.m[3][2], 9700, 1e-2);
    EXPECT_NEAR(std::hypot(w2.m[2][0], w2.m[2][1], w2.m[2][2]), 0.2, 1e-4);
    EXPECT_EQ(small.get(RenderState::TextureFactor), 255u << 24 | 0xFFFFFF);   // nine times, capped
    EXPECT_EQ(NubeCercana[0], 0);
    EXPECT_EQ(device.state().get(0, TextureStageState::AlphaOp), static_cast<uint32_t>(TextureOp::SelectArg1));
}

TEST_F(CloudsTest, NearCloudBecomesTheNearestCloudAndWeakOnesAreSkipped) {
    cloud(0, 1, 0, 0, 2000);
    Tipo_Nube& weak = cloud(1, 1, 0, 0, 1000, 0.04f);
    Render_Clouds(0, true);
    EXPECT_EQ(NubeCercana[0], 2);
    EXPECT_EQ(NubeCercana[1], 3);
    EXPECT_LT(CosenoNubeCercana, 1.0f);
    EXPECT_GT(CosenoNubeCercana, 0.5f);
    EXPECT_EQ(device.draw_states.size(), 2u);
    EXPECT_NE(weak.drawn, 0);

    reset_clouds_globals();
    grid(2);
    cloud(0, 1, 0, 0, 2400);
    Render_Clouds(0, true);
    EXPECT_EQ(NubeCercana[0], 0);
}

// Beside and behind the camera the cone takes only close clouds (behind, within 2000 m); of
// those the view then leaves out each puff that lies wholly outside it. Here the big puff of a
// cloud ahead-left reaches into the view and the small one does not.
TEST_F(CloudsTest, ConeTakesCloseCloudsAndTheViewLeavesOutPuffsBesideIt) {
    cloud(0, -1, 0, 0, -2100);
    Render_Clouds(0, true);
    EXPECT_EQ(NubeCercana[0], 0);   // refused by the cone
    grid(2);
    cloud(0, -1, 0, 0, -1900);
    Render_Clouds(0, true);
    EXPECT_EQ(NubeCercana[0], 2);   // taken as the near cloud...
    EXPECT_EQ(device.draw_states.size(), 0u);   // ...yet none of its puffs is in view
    grid(2);
    cloud(-1, 1, -1400, 0, 1000);
    Render_Clouds(0, true);
    ASSERT_EQ(device.draw_states.size(), 1u);
    EXPECT_NEAR(device.draw_states[0].matrix(TransformState::World).m[3][0], -1300, 1e-2);
}

// Beyond 34.6 km a cloud of the first types is one impostor: at 40 km of strength 0.8,
// 255 x 0.64 x (1 - 1.6e9 / 4.5e9) = 105.2 -> 105; a type from 5 on fades out by 20 km.
TEST_F(CloudsTest, FarCloudOfTheFirstTypesIsOneImpostor) {
    TexImpostor = 77;
    cloud(0, 1, 0, 0, 40000, 0.8f);
    Render_Clouds(0, true);
    ASSERT_EQ(device.draw_states.size(), 1u);
    EXPECT_EQ(device.draw_states[0].textures[0], 77u);
    EXPECT_EQ(device.draw_states[0].get(RenderState::TextureFactor), 105u << 24 | 0xFFFFFF);

    CloudTypes.redim_preserve(6);
    CloudTypes[6] = CloudTypes[1];
    grid(2);
    cloud(0, 1, 0, 0, 25000).cloud_type = 6;
    device.forget_calls();
    Render_Clouds(0, true);
    EXPECT_EQ(device.draw_states.size(), 0u);
}

// The impostor is as wide as the cloud's puffs reach from its anchor (hand sums over the two
// drawn puffs: (s + 1) / 2 x horizontal offset + 750 x size, the base puff's size scaled by s):
// s = 1: max(100 + 375, 300 + 150) = 475 m; s = 0.5: max(75 + 187.5, 225 + 150) = 375 m. Its
// picture keeps 1.2 high to 1.9 wide, and its centre stands 500 m up at full size.
TEST_F(CloudsTest, AnImpostorTakesTheWidthOfItsCloud) {
    struct Case {
        float strength, half_width_m;
    };
    for (const Case& c : {Case{1.0f, 475}, Case{0.5f, 375}}) {
        grid(2);
        cloud(0, 1, 0, 0, 40000, c.strength);
        device.forget_calls();
        Render_Clouds(0, true);
        ASSERT_EQ(device.draw_states.size(), 1u) << c.strength;
        const Matrix w = device.draw_states[0].matrix(TransformState::World);
        const float wide = std::hypot(w.m[2][0], w.m[2][1], w.m[2][2]);
        const float high = std::hypot(w.m[1][0], w.m[1][1], w.m[1][2]);
        EXPECT_NEAR(750 * wide, c.half_width_m, 0.5f) << c.strength;
        EXPECT_NEAR(high / wide, 1.2f / 1.9f, 1e-4f) << c.strength;
        EXPECT_NEAR(w.m[3][1], 500 * high / 1.2f, 0.5f) << c.strength;
    }
}

struct BandCase {
    int32_t k;
    std::set<int> rings;
};
// R = 20, K = 4: ground ring 5 starts at grid ring 18 with inner limit 15; ring 13 at 2 with -1.
const BandCase kBands[] = {{5, {18, 17, 16}}, {13, {2, 1, 0}}};

TEST_F(CloudsTest, RingModeExaminesOnlyItsBandOfGridRings) {
    for (const BandCase& c : kBands) {
        grid(20);
        for (int i = -20; i <= 20; ++i)
            for (int j = -20; j <= 20; ++j) cloud(i, j, 0, 0, -100000);   // behind: examined, never drawn
        Render_Clouds(c.k, false);
        std::set<int> examined;
        for (int i = -20; i <= 20; ++i)
            for (int j = -20; j <= 20; ++j)
                if (Nubes(20 + i, 20 + j).drawn != 0) examined.insert(std::max(std::abs(i), std::abs(j)));
        EXPECT_EQ(examined, c.rings) << "k = " << c.k;
    }
}

TEST_F(CloudsTest, VeilIsCutTo255AndSitsAheadOfTheEye) {
    Gliders.redim(1);
    CameraGlider = 1;
    CamaraDirInversa = {0, 0, -1};
    Gliders[1].EjeFrontal = {-1, 0, 0};   // p = normalise(-b.z, 0, b.x) = (1, 0, 0); w = -p
    float alpha = 300;
    Render_Dentro_Nube(alpha);
    EXPECT_EQ(alpha, 255);
    ASSERT_EQ(device.draw_states.size(), 1u);
    EXPECT_EQ(device.draw_states[0].get(RenderState::TextureFactor), 0xFFFFFFFFu);
    // q = p x b = (1, 0, 0) x (0, 0, -1) = (0, 1, 0): a1 = -4 moves the square 4 m along -q.
    const Matrix w = device.draw_states[0].matrix(TransformState::World);
    EXPECT_NEAR(w.m[3][0], 0, 1e-5);
    EXPECT_NEAR(w.m[3][1], -4, 1e-5);
    EXPECT_NEAR(w.m[3][2], 1, 1e-5);
    EXPECT_EQ(device.state().get(RenderState::AlphaBlendEnable), 0u);
}

}  // namespace
}  // namespace vant::test
