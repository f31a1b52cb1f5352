#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

using TreesTest = WorldTest;

struct Expected {
    float x, y, z, u, v;
};

void expect_quad(const RecordingDevice& device, VertexBufferHandle vb, const Expected (&e)[4], float nx) {
    VerticeLuz v[4];
    ASSERT_TRUE(device.read_vertex_buffer(vb, 0, v, sizeof v));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].X, e[i].x);
        EXPECT_EQ(v[i].Y, e[i].y);
        EXPECT_EQ(v[i].Z, e[i].z);
        EXPECT_EQ(v[i].TU, e[i].u);
        EXPECT_EQ(v[i].TV, e[i].v);
        EXPECT_EQ(v[i].NX, nx);
        EXPECT_EQ(v[i].Difuso, 0x00FFFFFFu);
    }
}

// Both layouts by hand: a 15 m tall, 15 m wide upright quad on its lower edge, texture top at
// y = 15; and a 15 m ground square round the origin.
TEST_F(TreesTest, BillboardAndShadowQuadsInStripOrder) {
    ASSERT_TRUE(InitializeTrees());
    ASSERT_TRUE(InitializeTreeQuad());
    expect_quad(device, BufferArbol, {{0, 15, -7.5f, 0, 0}, {0, 0, -7.5f, 0, 1}, {0, 15, 7.5f, 1, 0}, {0, 0, 7.5f, 1, 1}},
                -1);
    expect_quad(device, BufferSombraArbol,
                {{-7.5f, 0, -7.5f, 0, 0}, {-7.5f, 0, 7.5f, 1, 0}, {7.5f, 0, -7.5f, 0, 1}, {7.5f, 0, 7.5f, 1, 1}}, 1);
}

}  // namespace
}  // namespace vant::test
