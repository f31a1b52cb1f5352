#include <cmath>
#include <memory>

#include "terrain/tests/terrain_fixture.h"

namespace vant::test {
namespace {

// The centre tile built on a real GL device and drawn from straight above: its split quadtree
// must cover the tile's square without holes and nothing beyond it.
class GroundDrawingTest : public TerrainTest {
protected:
    static constexpr int kSize = 64;
    void SetUp() override {
        TerrainTest::SetUp();
        window_ = create_hidden_window(kSize, kSize);
        if (!window_) GTEST_SKIP() << "no display for a GL window";
        PresentParameters pp;
        pp.back_buffer_width = pp.back_buffer_height = kSize;
        gl_ = create_gl_device(window_, pp);
        ASSERT_TRUE(gl_) << "no GL 3.3 core context";
        gfx_device = gl_.get();
    }
    void TearDown() override {
        if (gl_) release_grid_buffers();
        gfx_device = nullptr;
        gl_.reset();
        if (window_) destroy_hidden_window(window_);
        TerrainTest::TearDown();
    }
    uint32_t pixel(int x, int y) { return gl_->read_pixels(x, y, 1, 1).pixels[0] & 0xFFFFFF; }

    void* window_ = nullptr;
    std::unique_ptr<Device> gl_;
};

TEST_F(GroundDrawingTest, CentreTileCoversItsSquareWithoutHoles) {
    make_scenery(8, 16, 160);
    for (int x = 0; x <= 161; ++x)
        for (int z = 0; z <= 161; ++z)
            set_height(x, z, 400 + 300 * std::sin(x * 0.7f) * std::cos(z * 0.5f));
    put_camera(100 * 500 + 250, 100 * 500 + 250);
    OrigenTexturas = {-1000, -1000};
    InitializeGround();
    ASSERT_GT(TriangulosSuelo[365], 2);   // rough ground: the centre tile is split

    Device& d = *gl_;
    d.set_render_state(RenderState::Lighting, 0);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    d.set_transform(TransformState::World, matrix_identity());
    d.set_transform(TransformState::View, matrix_identity());
    // Seen from above: local x to the right, z up the screen, 4000 m to the edge; depth fixed.
    Matrix top{};
    top.m[0][0] = 1.0f / 4000;
    top.m[2][1] = 1.0f / 4000;
    top.m[3][2] = 0.5f;
    top.m[3][3] = 1;
    d.set_transform(TransformState::Projection, top);
    d.clear(clear_flags::Target | clear_flags::ZBuffer, 0xFF000000, 1.0f, 0);
    d.begin_scene();
    d.set_vertex_shader(fvf::Lit);
    d.set_stream_source(0, VBSuelo[365], TamVertice);
    d.draw_primitive(PrimitiveType::TriangleList, 0, static_cast<uint32_t>(TriangulosSuelo[365]));
    d.end_scene();

    // The tile spans local -1500 .. 2500 m on both axes: clip -0.375 .. 0.625, pixels 20 .. 52
    // across and 12 .. 44 down (z runs up the screen).
    for (int y = 14; y <= 42; y += 2)
        for (int x = 22; x <= 50; x += 2) ASSERT_EQ(pixel(x, y), 0xFFFFFFu) << x << "," << y;
    EXPECT_EQ(pixel(10, 30), 0u);
    EXPECT_EQ(pixel(58, 30), 0u);
    EXPECT_EQ(pixel(30, 4), 0u);
    EXPECT_EQ(pixel(30, 56), 0u);
}

}  // namespace
}  // namespace vant::test
