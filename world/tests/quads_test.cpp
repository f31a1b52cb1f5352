#include <vector>

#include "flight/shots.h"
#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

class QuadsTest : public WorldTest {
protected:
    template <class V>
    std::vector<V> read(VertexBufferHandle vb, size_t count) {
        std::vector<V> v(count);
        EXPECT_TRUE(device.read_vertex_buffer(vb, 0, v.data(), static_cast<uint32_t>(count * sizeof(V))));
        return v;
    }
};

struct Corner {
    float y, z, tu, tv;
};

// Four cells per tile, cell (0, 0): y and z from -1 to -0.5, texture from 0.75 to 1.
TEST_F(QuadsTest, CellSquaresCarryTheirPartOfTheTexture) {
    CeldasPorTesela = 4;
    ASSERT_TRUE(InitializeGroundQuads());
    EXPECT_EQ(QuadCelda.upper1(), 3);
    const auto v = read<VerticeLuz>(QuadCelda(0, 0), 4);
    constexpr Corner kWant[] = {{-0.5f, -0.5f, 0.75f, 0.75f}, {-1, -0.5f, 0.75f, 1}, {-0.5f, -1, 1, 0.75f}, {-1, -1, 1, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(v[k].X, 0);
        EXPECT_FLOAT_EQ(v[k].Y, kWant[k].y) << k;
        EXPECT_FLOAT_EQ(v[k].Z, kWant[k].z) << k;
        EXPECT_FLOAT_EQ(v[k].TU, kWant[k].tu) << k;
        EXPECT_FLOAT_EQ(v[k].TV, kWant[k].tv) << k;
        EXPECT_EQ(v[k].Difuso, 0x00FFFFFFu);
    }
}

TEST_F(QuadsTest, OneCellPerTileCoversTheWholeSquareAndEachDiagonalPairCoversItOnce) {
    CeldasPorTesela = 1;
    ASSERT_TRUE(InitializeGroundQuads());
    const auto q = read<VerticeLuz>(QuadCelda(0, 0), 4);
    EXPECT_FLOAT_EQ(q[0].TU, 0);
    EXPECT_FLOAT_EQ(q[3].TV, 1);
    // Twice the signed area of each triangle in (y, z): the pair of one diagonal adds up to the
    // cell (area 4, so 8) without overlap.
    const auto area2 = [&](VertexBufferHandle vb) {
        const auto t = read<VerticeLuz2>(vb, 3);
        return std::abs((t[1].Y - t[0].Y) * (t[2].Z - t[0].Z) - (t[2].Y - t[0].Y) * (t[1].Z - t[0].Z));
    };
    EXPECT_FLOAT_EQ(area2(TriCelda2A(0, 0)) + area2(TriCelda2B(0, 0)), 8);
    EXPECT_FLOAT_EQ(area2(TriCelda1A(0, 0)) + area2(TriCelda1B(0, 0)), 8);
    // The second texture pair is 0 at the right-angle corner, (y0, z0) for the half below
    // diagonal A, and runs to 1 along the cell's z edge.
    const auto a1 = read<VerticeLuz2>(TriCelda2A(0, 0), 3);
    EXPECT_FLOAT_EQ(a1[0].Y, -1);
    EXPECT_FLOAT_EQ(a1[0].Z, -1);
    EXPECT_FLOAT_EQ(a1[0].TU2, 0);
    EXPECT_FLOAT_EQ(a1[0].TV2, 0);
    EXPECT_FLOAT_EQ(a1[2].Z, 1);
    EXPECT_FLOAT_EQ(a1[2].TU2, 1);
}

TEST_F(QuadsTest, CentreSquareShowsTheMiddleThirdAndTheCloudSquareLeansItsNormals) {
    CeldasPorTesela = 2;
    ASSERT_TRUE(InitializeGroundQuads());
    ASSERT_TRUE(InitializeFarQuads());
    const auto c = read<VerticeLuz>(QuadShadowBuilding, 4);
    EXPECT_FLOAT_EQ(c[0].Y, 125);
    EXPECT_FLOAT_EQ(c[0].TU, 1.0f / 3);
    EXPECT_FLOAT_EQ(c[3].TV, 2.0f / 3);
    const auto p = read<VerticeLuz>(CloudQuadBuffer, 4);
    EXPECT_FLOAT_EQ(p[1].Y, -750);
    EXPECT_FLOAT_EQ(p[1].NY, -1);
    EXPECT_FLOAT_EQ(p[2].NZ, -1);
    EXPECT_FLOAT_EQ(p[2].TU, 1);
}

TEST_F(QuadsTest, ShotFanAndTheShotsDrawingTakeTheSharedMeshes) {
    CeldasPorTesela = 1;
    ASSERT_TRUE(InitializeGroundQuads());
    ASSERT_TRUE(InitializeShot());
    const auto f = read<VerticeLuz>(ShotBuffer, 5);
    EXPECT_FLOAT_EQ(f[0].X, -2);
    EXPECT_FLOAT_EQ(f[0].NX, -1);
    EXPECT_FLOAT_EQ(f[2].Z, 10.5f);
    EXPECT_FLOAT_EQ(f[4].TV, 0.7f);
    ShotDrawing d;
    give_shot_meshes(d);
    EXPECT_EQ(d.quad, QuadTextura);
    EXPECT_EQ(d.flash_fan, ShotBuffer);
}

}  // namespace
}  // namespace vant::test
