// Airbrake paddles and the flash square: the vertices written into their buffers.
#include <vector>

#include "world_fixture.h"

namespace vant::test {
namespace {

// An expected vertex; the normal and colour are left out because expect_corners wants the same
// values for each vertex.
struct Corner {
    float x, y, z, tu, tv;
};

class MarkQuadsTest : public WorldTest {
protected:
    // The count is in vertices and is turned into bytes for the device. A failed read is recorded
    // but does not stop the test, so the comparisons after it still run.
    std::vector<VerticeLuz> read(VertexBufferHandle vb, size_t count) {
        std::vector<VerticeLuz> v(count);
        EXPECT_TRUE(device.read_vertex_buffer(vb, 0, v.data(), static_cast<uint32_t>(count * sizeof(VerticeLuz))));
        return v;
    }
    // The size check comes first because the loop indexes both lists by the same k. When it fails
    // it ends this helper alone, not the calling test.
    void expect_corners(const std::vector<VerticeLuz>& v, const std::vector<Corner>& want) {
        ASSERT_EQ(v.size(), want.size());
        for (size_t k = 0; k < v.size(); ++k) {
            EXPECT_FLOAT_EQ(v[k].X, want[k].x) << k;
            EXPECT_FLOAT_EQ(v[k].Y, want[k].y) << k;
            EXPECT_FLOAT_EQ(v[k].Z, want[k].z) << k;
            EXPECT_EQ(v[k].TU, want[k].tu) << k;
            EXPECT_EQ(v[k].TV, want[k].tv) << k;
            EXPECT_EQ(v[k].NX, 1) << k;
            EXPECT_EQ(v[k].Difuso, 0x00FFFFFFu) << k;
        }
    }
    // Builds the paddle pair in slot 3 from four outline corners. Their mean is stored as the
    // centre before the hook runs, because the vertices are expected relative to that centre.
    void build_paddle(const Vector3 (&p)[4]) {
        FrenoCentroY.redim(3);
        FrenoCentroZ.redim(3);
        FrenoCentroY[3] = (p[0].y + p[1].y + p[2].y + p[3].y) / 4;
        FrenoCentroZ[3] = (p[0].z + p[1].z + p[2].z + p[3].z) / 4;
        ASSERT_TRUE(aircraft_hooks.Init_ModelQuads);
        aircraft_hooks.Init_ModelQuads(3, p);
        ASSERT_TRUE(VBFrenos.contains(3));
        ASSERT_NE(VBFrenos[3], 0u);
    }
};

// Outline (0,1,2) (0,0,2) (1,1,2) (1,0,2), centre y 0.5, z 2: each edge spans c +- h = 0.5 +- 0.25,
// less cy: +-0.25; z - cz = 0 on both sides.
TEST_F(MarkQuadsTest, PaddleIsHalfItsOutlineHighAroundTheCentre) {
    build_paddle({{0, 1, 2}, {0, 0, 2}, {1, 1, 2}, {1, 0, 2}});
    const std::vector<Corner> quad{{0, 0.25f, 0, 0, 0}, {0, -0.25f, 0, 0, 1}, {1, 0.25f, 0, 1, 0}, {1, -0.25f, 0, 1, 1}};
    // With z equal to the centre throughout, mirroring changes nothing, so the second paddle must
    // repeat the first four vertices.
    std::vector<Corner> both = quad;
    both.insert(both.end(), quad.begin(), quad.end());
    expect_corners(read(VBFrenos[3], 8), both);
}

// z from 2 to 3 (cz 2.5): the first quad spans -0.5 .. 0.5, the second the same mirrored.
TEST_F(MarkQuadsTest, SecondPaddleIsTheMirrorInZ) {
    build_paddle({{0, 1, 2}, {0, 0, 2}, {1, 1, 3}, {1, 0, 3}});
    const auto v = read(VBFrenos[3], 8);
    const float want_z[] = {-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -0.5f, -0.5f};
    for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(v[static_cast<size_t>(k)].Z, want_z[k]) << k;
}

// Side 0.3 m in ordinary flights, 0.1 m in dogfights: corners at +-s/2.
TEST_F(MarkQuadsTest, FlashSquareIsSmallerInDogfights) {
    // Here h is half the side. The square is built again on each pass, so the second size must
    // replace the first in VBFlash.
    for (const auto& [kind, h] : {std::pair<int16_t, float>{9, 0.15f}, {20, 0.05f}}) {
        TipoVuelo = kind;
        ASSERT_TRUE(InitializeGroundSquare());
        expect_corners(read(VBFlash, 4), {{0, h, h, 0, 0}, {0, -h, h, 0, 1}, {0, h, -h, 1, 0}, {0, -h, -h, 1, 1}});
    }
}

// Contrail strip and dust square straight from their hand tables; the puff phases 0.1 .. 1.0.
TEST_F(MarkQuadsTest, ContrailAndDustSquares) {
    InitializeTrail();
    InitializePolvo();
    ASSERT_NE(TrailBuffer, 0u);
    ASSERT_NE(PolvoBuffer, 0u);
    const auto trail = read(TrailBuffer, 4);
    // A strip 100 wide in x and 10000 long in z at height 10000, with TU falling from 1 to 0 as z
    // grows.
    const float want_trail[4][5] = {{50, 10000, -5000, 1, 0}, {-50, 10000, -5000, 1, 1}, {50, 10000, 5000, 0, 0},
                                    {-50, 10000, 5000, 0, 1}};
    const auto dust = read(PolvoBuffer, 4);
    // A unit square standing on y = 0 and centred on z = 0.
    const float want_dust[4][5] = {{0, 1, -0.5f, 1, 0}, {0, 0, -0.5f, 1, 1}, {0, 1, 0.5f, 0, 0}, {0, 0, 0.5f, 0, 1}};
    for (size_t k = 0; k < 4; ++k) {
        // Each expected row decays to a pointer inside std::pair, which gives both pairs one type
        // and lets a single loop body check both meshes.
        for (const auto& [v, w] : {std::pair{trail[k], want_trail[k]}, std::pair{dust[k], want_dust[k]}}) {
            EXPECT_EQ(v.X, w[0]) << k;
            EXPECT_EQ(v.Y, w[1]) << k;
            EXPECT_EQ(v.Z, w[2]) << k;
            EXPECT_EQ(v.TU, w[3]) << k;
            EXPECT_EQ(v.TV, w[4]) << k;
            EXPECT_EQ(v.NY, 1) << k;
        }
    }
    ASSERT_EQ(FasePolvo.upper(), 10);
    const float phases[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    // The comparison is exact: adding 0.1f ten times in float ends slightly above 1, so phases
    // made by a running sum would fail.
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(FasePolvo[k], phases[k - 1]) << k;
}

}  // namespace
}  // namespace vant::test
