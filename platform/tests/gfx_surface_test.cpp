// Textures on the real device: render-target row order, surface copies, colour-keyed pictures
// drawn over a background, point sprites, a .x mesh subset.
#include <cstring>
#include <string>

#include "platform/gfx/gfx_math.h"
#include "platform/gfx/texture_files.h"
#include "platform/gfx/x_mesh.h"
#include "platform/tests/gfx_picture_bytes.h"
#include "platform/tests/gfx_test_support.h"

namespace vant::test {
namespace {

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// Row 0 of a target is the top of what was drawn into it, both for 3-D and pre-transformed
// drawing, and v = 0 samples that row.
TEST_F(GfxTest, RenderTargetRowsRunTopDownAndCopiesKeepThem) {
    TextureHandle rt = dev->create_texture(16, 16, 1, usage::RenderTarget, Format::R5G6B5, Pool::Default);
    ASSERT_TRUE(dev->begin_render_to_surface(rt, {0, 0, 16, 16, 0, 1}));
    dev->clear(clear_flags::Target, kBlack, 1, 0);
    draw_lit_quad(-1, 0.5f, 1, 1, 0.5f, kRed);   // top quarter of clip space
    draw_screen_quad(0, 12, 16, 16, kGreen);     // bottom four rows
    dev->end_render_to_surface();
    EXPECT_EQ(dev->viewport().width, kSize);   // back buffer's viewport is back

    Image image;
    ASSERT_TRUE(dev->read_texture(rt, image));
    EXPECT_EQ(image.at(5, 0), kRed);
    EXPECT_EQ(image.at(5, 3), kRed);
    EXPECT_EQ(image.at(5, 4), kBlack);
    EXPECT_EQ(image.at(5, 12), kGreen);
    EXPECT_EQ(image.at(5, 15), kGreen);

    // Strips and stamps: row 0 to row 8, then a 2x2 stamp from the green rows over it.
    TextureHandle dest = dev->create_texture(16, 16, 1, 0, Format::R5G6B5, Pool::Managed);
    EXPECT_TRUE(dev->copy_rects(rt, {{0, 0, 16, 1}, {0, 14, 2, 16}}, dest, {{0, 8}, {4, 8}}));
    ASSERT_TRUE(dev->read_texture(dest, image));
    EXPECT_EQ(image.at(0, 8), kRed);
    EXPECT_EQ(image.at(15, 8), kRed);
    EXPECT_EQ(image.at(4, 8), kGreen);   // the later stamp overwrote the strip
    EXPECT_EQ(image.at(5, 9), kGreen);
    EXPECT_EQ(image.at(0, 7), kBlack);
    EXPECT_EQ(image.at(0, 9), kBlack);
    EXPECT_FALSE(dev->copy_rects(rt, {{0, 0, 17, 1}}, dest, {{0, 0}}));   // outside the source

    // Drawn on the back buffer with v = 0 at the top of the quad, the red comes out on top.
    dev->set_texture(0, rt);
    draw_screen_quad(0, 0, 64, 64, 0xFFFFFFFF);
    EXPECT_EQ(pixel(32, 1), kRed);
    EXPECT_EQ(pixel(32, 62), kGreen);
    EXPECT_EQ(pixel(32, 32), kBlack);
}

// Many stamps at once, as the cloud shadows lay them: every texel lands unchanged, alpha and all,
// at its offset; a refused rect leaves the others in; the next draw finds the device as it was.
TEST_F(GfxTest, CopiedRectsKeepEveryTexelAndRefuseOnlyTheBadOnes) {
    Image stamps;
    stamps.width = 8, stamps.height = 2, stamps.has_alpha = true;
    for (uint32_t n = 0; n < 16; ++n) stamps.pixels.push_back((n * 0x0F) << 24 | (0x00123456 + n * 0x010203));
    TextureHandle source = dev->create_texture_from_image(stamps, 1, Format::A8R8G8B8);
    TextureHandle dest = dev->create_texture(32, 32, 3, 0, Format::A8R8G8B8, Pool::Managed);
    std::vector<Rect> from;
    std::vector<Point> to;
    for (int k = 0; k < 30; ++k) {
        from.push_back(Rect{2 * (k % 4), 0, 2 * (k % 4) + 2, 2});
        to.push_back(Point{k % 15 * 2, k / 15 * 16 + k % 3});
    }
    from.push_back(Rect{6, 0, 9, 2});   // one column past the source
    to.push_back(Point{0, 30});
    EXPECT_FALSE(dev->copy_rects(source, from, dest, to));
    Image out;
    ASSERT_TRUE(dev->read_texture(dest, out));
    for (int k = 0; k < 30; ++k)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                ASSERT_EQ(out.at(to[k].x + x, to[k].y + y), stamps.at(from[k].left + x, y)) << "stamp " << k;
    EXPECT_EQ(out.at(0, 30), 0u);
    EXPECT_EQ(out.at(31, 31), 0u);

    draw_screen_quad(0, 0, 64, 64, kBlue);
    EXPECT_EQ(pixel(32, 32), kBlue);
}

TEST_F(GfxTest, EmptyTexturesOfUnknownFormatReadFullyTransparent) {
    TextureHandle t = dev->create_texture(512, 512, 5, 0, Format::Unknown, Pool::Managed);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(dev->texture_desc(t).levels, 5u);
    Image image;
    ASSERT_TRUE(dev->read_texture(t, image));
    EXPECT_EQ(image.at(0, 0), 0u);
    EXPECT_EQ(image.at(511, 511), 0u);
}

TEST_F(GfxTest, LoadSurfaceFromSurfaceScalesWithABoxAndKeys) {
    // 4x4 source: left half opaque black, right half (200, 100, 0) / (100, 50, 0) in alternate rows.
    Image src;
    src.width = src.height = 4;
    src.has_alpha = true;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.pixels.push_back(x < 2 ? 0xFF000000 : (y % 2 ? 0xFF643200 : 0xFFC86400));
    TextureHandle s = dev->create_texture_from_image(src, 1, Format::A8R8G8B8);
    TextureHandle d = dev->create_texture(2, 2, 1, 0, Format::A8R8G8B8, Pool::Managed);
    ASSERT_TRUE(dev->load_surface_from_surface(d, s, {true, 0xFF000000}));
    Image out;
    ASSERT_TRUE(dev->read_texture(d, out));
    EXPECT_EQ(out.at(0, 0), 0u);            // keyed black averages to transparent black
    EXPECT_EQ(out.at(1, 1), 0xFF964B00u);   // (200 + 100) / 2, (100 + 50) / 2
}

// The load runs on the device; it must give exactly what the key and the resize give in memory,
// for shrinking, for sizes that do not divide, and for the unscaled overlap.
TEST_F(GfxTest, LoadSurfaceOnTheDeviceMatchesTheKeyAndResizeInMemory) {
    Image src;
    src.width = 37, src.height = 29;
    src.has_alpha = true;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            src.pixels.push_back((x + y) % 5 == 0
                                     ? 0xFF000000u
                                     : static_cast<uint32_t>(0x40 + 7 * x) << 24 |
                                           static_cast<uint32_t>(11 * x + 3 * y) % 256 << 16 |
                                           static_cast<uint32_t>(5 * y) << 8 | static_cast<uint32_t>(x * y % 256));
    TextureHandle s = dev->create_texture_from_image(src, 1, Format::A8R8G8B8);
    struct Case {
        int width, height;
        bool box;
        uint32_t key;
    };
    const Case cases[] = {{16, 16, true, 0xFF000000}, {8, 4, true, 0}, {50, 40, false, 0xFF000000},
                          {20, 10, false, 0}, {37, 29, true, 0xFF000000}, {64, 32, true, 0}};
    for (const Case& c : cases) {
        TextureHandle d = dev->create_texture(c.width, c.height, 1, 0, Format::A8R8G8B8, Pool::Managed);
        ASSERT_TRUE(dev->load_surface_from_surface(d, s, {c.box, c.key}));
        Image keyed = src;
        apply_color_key(keyed, c.key);
        const Image want = resize_image(keyed, c.width, c.height, c.box);
        Image got;
        ASSERT_TRUE(dev->read_texture(d, got));
        EXPECT_EQ(got.pixels, want.pixels) << c.width << " x " << c.height << (c.box ? " box" : " point");
        dev->release_texture(d);
    }
}

// A mipmapped render target gets its smaller levels from what was drawn into it, so a far-off
// sample shows the drawing rather than the empty levels it was made with.
TEST_F(GfxTest, AMipmappedRenderTargetRebuildsItsLevelsWhenDrawingEnds) {
    TextureHandle rt = dev->create_texture(16, 16, 0, usage::RenderTarget | usage::AutoMipmap, Format::A8R8G8B8,
                                           Pool::Default);
    ASSERT_EQ(dev->texture_desc(rt).levels, 5u);
    ASSERT_TRUE(dev->begin_render_to_surface(rt, {0, 0, 16, 16, 0, 1}));
    dev->clear(clear_flags::Target, kRed, 1, 0);
    dev->end_render_to_surface();
    dev->set_texture_stage_state(0, TextureStageState::MipFilter, static_cast<uint32_t>(TextureFilter::Point));
    dev->set_texture(0, rt);
    draw_screen_quad(0, 0, 2, 2, 0xFFFFFFFF);   // 16 texels on 2 pixels: level 3
    EXPECT_EQ(pixel(1, 1), kRed);

    // Written twice while it stays on the stage, then drawn: the small levels show the last write.
    Image green, blue;
    green.width = green.height = blue.width = blue.height = 16;
    green.pixels.assign(256, kGreen);
    blue.pixels.assign(256, kBlue);
    TextureHandle g = dev->create_texture_from_image(green, 1, Format::A8R8G8B8);
    TextureHandle b = dev->create_texture_from_image(blue, 1, Format::A8R8G8B8);
    ASSERT_TRUE(dev->copy_rects(g, {{0, 0, 16, 16}}, rt, {{0, 0}}));
    ASSERT_TRUE(dev->copy_rects(b, {{0, 0, 16, 16}}, rt, {{0, 0}}));
    draw_screen_quad(0, 0, 2, 2, 0xFFFFFFFF);
    EXPECT_EQ(pixel(1, 1), kBlue);
    // And drawn into again, with another texture set in between.
    dev->set_texture(0, g);
    ASSERT_TRUE(dev->begin_render_to_surface(rt, {0, 0, 16, 16, 0, 1}));
    dev->clear(clear_flags::Target, kGreen, 1, 0);
    dev->end_render_to_surface();
    dev->set_texture(0, rt);
    draw_screen_quad(0, 0, 2, 2, 0xFFFFFFFF);
    EXPECT_EQ(pixel(1, 1), kGreen);
    // A texture released while its levels wait leaves the device drawing.
    ASSERT_TRUE(dev->copy_rects(b, {{0, 0, 16, 16}}, rt, {{0, 0}}));
    dev->release_texture(rt);
    dev->set_texture(0, b);
    draw_screen_quad(0, 0, 2, 2, 0xFFFFFFFF);
    EXPECT_EQ(pixel(1, 1), kBlue);
    dev->set_texture_stage_state(0, TextureStageState::MipFilter, static_cast<uint32_t>(TextureFilter::None));
}

TEST_F(GfxTest, BeginningASecondPassEndsTheFirstAndAFailedBeginLeavesNoneOpen) {
    TextureHandle a = dev->create_texture(8, 8, 1, usage::RenderTarget, Format::X8R8G8B8, Pool::Default);
    TextureHandle plain = dev->create_texture(8, 8, 1, 0, Format::X8R8G8B8, Pool::Managed);
    ASSERT_TRUE(dev->begin_render_to_surface(a, {0, 0, 8, 8, 0, 1}));
    EXPECT_FALSE(dev->begin_render_to_surface(plain, {0, 0, 8, 8, 0, 1}));
    // The back buffer is the target again.
    dev->clear(clear_flags::Target, kBlue, 1, 0);
    EXPECT_EQ(pixel(40, 40), kBlue);
    EXPECT_EQ(dev->viewport().width, kSize);
}

// Keyed pictures drawn with alpha blending over blue: keyed texels let the blue through.
TEST_F(GfxTest, ColorKeyedBmpAndDdsDrawTransparent) {
    TextureLoad keyed;
    keyed.levels = 1;
    keyed.filter = false;
    keyed.color_key = 0xFF000000;
    Image bmp, dds;
    auto bmp_bytes = bmp24(2, 2, {0xFF000000, 0xFFFF0000, 0xFFFF0000, 0xFF000000});
    auto dds_bytes = dds_dxt1_white_over_black();
    ASSERT_TRUE(decode_image(bmp_bytes.data(), bmp_bytes.size(), bmp));
    ASSERT_TRUE(decode_image(dds_bytes.data(), dds_bytes.size(), dds));
    TextureHandle tb = create_texture_from_image_ex(*dev, bmp, keyed);
    TextureHandle td = create_texture_from_image_ex(*dev, dds, keyed);
    ASSERT_NE(tb, 0u);
    ASSERT_NE(td, 0u);
    dev->set_render_state(RenderState::AlphaBlendEnable, 1);
    dev->set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    dev->set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));

    dev->clear(clear_flags::Target, kBlue, 1, 0);
    dev->set_texture(0, tb);
    draw_screen_quad(0, 0, 64, 64, 0xFFFFFFFF);
    EXPECT_EQ(pixel(10, 10), kBlue);
    EXPECT_EQ(pixel(50, 10), kRed);
    EXPECT_EQ(pixel(10, 50), kRed);
    EXPECT_EQ(pixel(50, 50), kBlue);

    dev->clear(clear_flags::Target, kBlue, 1, 0);
    dev->set_texture(0, td);
    draw_screen_quad(0, 0, 64, 64, 0xFFFFFFFF);
    EXPECT_EQ(pixel(30, 10), 0xFFFFFFFF);
    EXPECT_EQ(pixel(30, 50), kBlue);
}

TEST_F(GfxTest, MipFilterNoneSamplesTheTopLevelOnly) {
    // 64x64 texture of 1-texel stripes: red / green columns. Its small levels average to yellow-ish.
    Image stripes;
    stripes.width = stripes.height = 64;
    for (int i = 0; i < 64 * 64; ++i) stripes.pixels.push_back((i % 2) ? kGreen : kRed);
    TextureHandle t = dev->create_texture_from_image(stripes, 0, Format::X8R8G8B8);
    dev->set_texture(0, t);
    dev->set_texture_stage_state(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Point));
    dev->set_texture_stage_state(0, TextureStageState::MipFilter, static_cast<uint32_t>(TextureFilter::None));
    draw_screen_quad(0, 0, 4, 4, 0xFFFFFFFF);   // 16x minification
    uint32_t none = pixel(0, 0);
    EXPECT_TRUE(none == kRed || none == kGreen);
    dev->set_texture_stage_state(0, TextureStageState::MipFilter, static_cast<uint32_t>(TextureFilter::Point));
    draw_screen_quad(0, 0, 4, 4, 0xFFFFFFFF);
    uint32_t mipped = pixel(0, 0);
    EXPECT_TRUE(colour_near(mipped, 0xFF808000, 3));
}

// A point at the centre, 8 pixels wide: covers pixels 28..35. The sprite's texture has red on
// its top row and green on the bottom one; point sprites put v = 0 at the top.
TEST_F(GfxTest, PointSpritesSizeAndOrientation) {
    Image tex;
    tex.width = tex.height = 2;
    tex.pixels = {kRed, kRed, kGreen, kGreen};
    TextureHandle t = dev->create_texture_from_image(tex, 1, Format::X8R8G8B8);
    dev->set_texture(0, t);
    dev->set_render_state(RenderState::PointSpriteEnable, 1);
    dev->set_render_state(RenderState::PointSize, float_to_dword(8.0f));
    ColoredVertex v{0, 0, 0.5f, 0xFFFFFFFF};
    dev->set_vertex_shader(fvf::Colored);
    dev->draw_primitive_up(PrimitiveType::PointList, 1, &v, sizeof v);
    EXPECT_EQ(pixel(28, 29), kRed);
    EXPECT_EQ(pixel(35, 29), kRed);
    EXPECT_EQ(pixel(31, 34), kGreen);
    EXPECT_EQ(pixel(27, 30), kBlack);
    EXPECT_EQ(pixel(36, 30), kBlack);
    EXPECT_EQ(pixel(31, 27), kBlack);

    // Scaled: viewport height 64 x size 0.125 x sqrt(1 / (A + B d + C d^2)) with d = 0.5 and
    // C = 4 gives 8 pixels again; C = 16 gives 4.
    struct Case {
        float c;
        uint32_t covered_x, empty_x;
    };
    for (Case k : {Case{4, 28, 27}, Case{16, 30, 29}}) {
        dev->clear(clear_flags::Target, kBlack, 1, 0);
        dev->set_render_state(RenderState::PointScaleEnable, 1);
        dev->set_render_state(RenderState::PointSize, float_to_dword(0.125f));
        dev->set_render_state(RenderState::PointScaleA, float_to_dword(0));
        dev->set_render_state(RenderState::PointScaleB, float_to_dword(0));
        dev->set_render_state(RenderState::PointScaleC, float_to_dword(k.c));
        dev->draw_primitive_up(PrimitiveType::PointList, 1, &v, sizeof v);
        EXPECT_NE(pixel(k.covered_x, 31), kBlack) << "C " << k.c;
        EXPECT_EQ(pixel(k.empty_x, 31), kBlack) << "C " << k.c;
    }
}

// Lines along pixel centres (whole numbers in screen terms): a list of two separate lines and a
// strip of two joined ones.
TEST_F(GfxTest, LineListsAndStrips) {
    struct Point2 {
        float x, y, z, rhw;
        uint32_t diffuse;
    };
    const Point2 list[4] = {{5, 10, 0.5f, 1, kRed}, {20, 10, 0.5f, 1, kRed}, {5, 30, 0.5f, 1, kGreen}, {20, 30, 0.5f, 1, kGreen}};
    dev->set_vertex_shader(fvf::XyzRhw | fvf::Diffuse);
    dev->draw_primitive_up(PrimitiveType::LineList, 2, list, sizeof(Point2));
    EXPECT_EQ(pixel(10, 10), kRed);
    EXPECT_EQ(pixel(10, 11), kBlack);
    EXPECT_EQ(pixel(10, 9), kBlack);
    EXPECT_EQ(pixel(10, 30), kGreen);
    EXPECT_EQ(pixel(10, 20), kBlack);
    const Point2 strip[3] = {{40, 5, 0.5f, 1, kBlue}, {40, 50, 0.5f, 1, kBlue}, {60, 50, 0.5f, 1, kBlue}};
    dev->draw_primitive_up(PrimitiveType::LineStrip, 2, strip, sizeof(Point2));
    EXPECT_EQ(pixel(40, 20), kBlue);
    EXPECT_EQ(pixel(50, 50), kBlue);
    EXPECT_EQ(pixel(50, 20), kBlack);
}

TEST_F(GfxTest, VertexBuffersDrawFromAStartVertexAndReadBack) {
    LitVertex quads[8];
    uint32_t colours[2] = {kRed, kGreen};
    for (int q = 0; q < 2; ++q) {
        float x0 = q ? 0.0f : -1.0f, x1 = x0 + 1;
        LitVertex v[4] = {{x0, 1, 0.5f, 0, 0, -1, colours[q], 0, 0, 0}, {x1, 1, 0.5f, 0, 0, -1, colours[q], 0, 1, 0},
                          {x0, -1, 0.5f, 0, 0, -1, colours[q], 0, 0, 1}, {x1, -1, 0.5f, 0, 0, -1, colours[q], 0, 1, 1}};
        std::copy(v, v + 4, quads + 4 * q);
    }
    VertexBufferHandle vb = dev->create_vertex_buffer(sizeof quads, 0, fvf::Lit, Pool::Managed);
    ASSERT_TRUE(dev->set_vertex_buffer_data(vb, 0, quads, sizeof quads));
    EXPECT_FALSE(dev->set_vertex_buffer_data(vb, 8, quads, sizeof quads));
    dev->set_stream_source(0, vb, sizeof(LitVertex));
    dev->set_vertex_shader(fvf::Lit);
    dev->draw_primitive(PrimitiveType::TriangleStrip, 4, 2);
    EXPECT_EQ(pixel(16, 32), kBlack);
    EXPECT_EQ(pixel(48, 32), kGreen);
    dev->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    EXPECT_EQ(pixel(16, 32), kRed);
    dev->draw_primitive(PrimitiveType::TriangleStrip, 6, 2);   // past the end: dropped
    LitVertex back[8];
    ASSERT_TRUE(dev->read_vertex_buffer(vb, 0, back, sizeof back));
    EXPECT_EQ(back[5].diffuse, kGreen);
    EXPECT_EQ(back[7].x, 1.0f);
}

// The back buffer is the window itself while the window has its size, and otherwise a framebuffer
// of the device's own stretched into the window at present(). Drawing in the window runs the other
// way up from drawing in a render target: every rectangle and winding must land on the same rows
// in both, and a read after present() must see the frame as it was drawn, top row first.
class BackBufferTest : public GfxTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        window_size_ = GetParam() ? kSize / 2 : kSize;   // true: a window smaller than the back buffer
        GfxTest::SetUp();
    }
    // Marks near the top and bottom, each from a different way of placing pixels.
    void draw_marks() {
        dev->set_viewport({0, 0, kSize, kSize, 0, 1});
        dev->clear(clear_flags::Target | clear_flags::ZBuffer, kBlack, 1, 0);
        dev->set_viewport({40, 8, 16, 8, 0, 1});
        dev->clear(clear_flags::Target, kGreen, 1, 0);          // a rect's clear: x 40-55, rows 8-15
        dev->set_viewport({0, 24, 32, 8, 0, 1});
        draw_lit_quad(-1, -1, 1, 1, 0.5f, kMagenta);             // fills its viewport: x 0-31, rows 24-31
        dev->set_viewport({0, 0, kSize, kSize, 0, 1});
        draw_screen_quad(0, 0, 16, 4, kRed);                     // pre-transformed: x 0-15, rows 0-3
        dev->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
        draw_lit_quad(-1, -1, -0.5f, -0.5f, 0.5f, kBlue);        // clockwise on screen, kept: x 0-15, rows 48-63
        draw_lit_quad(1, -1, 0.5f, -0.5f, 0.5f, kBlue);          // mirrored, counter-clockwise: culled
        dev->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    }
    static constexpr uint32_t kMagenta = 0xFFFF00FF;
};

TEST_P(BackBufferTest, WindowAndRenderTargetHoldTheSamePictureTopRowFirst) {
    TextureHandle rt = dev->create_texture(kSize, kSize, 1, usage::RenderTarget, Format::X8R8G8B8, Pool::Default);
    ASSERT_TRUE(dev->begin_render_to_surface(rt, {0, 0, kSize, kSize, 0, 1}));
    draw_marks();
    const Image in_target = dev->read_pixels(0, 0, kSize, kSize);
    dev->end_render_to_surface();
    Image texture;
    ASSERT_TRUE(dev->read_texture(rt, texture));

    draw_marks();
    dev->present();
    const Image presented = dev->read_pixels(0, 0, kSize, kSize);
    dev->present();   // shown again with nothing drawn: the frame stays as it was
    const Image again = dev->read_pixels(0, 0, kSize, kSize);

    struct Mark {
        int x, y;
        uint32_t want;
    };
    const Mark marks[] = {{1, 1, kRed},     {15, 3, kRed},      {1, 4, kBlack},     {16, 0, kBlack},
                          {40, 8, kGreen},  {55, 15, kGreen},   {39, 8, kBlack},    {40, 16, kBlack},
                          {0, 24, kMagenta}, {31, 31, kMagenta}, {0, 23, kBlack},   {32, 31, kBlack},
                          {1, 62, kBlue},   {15, 48, kBlue},    {1, 47, kBlack},    {56, 60, kBlack}};
    for (const Mark& m : marks) {
        EXPECT_EQ(presented.at(m.x, m.y), m.want) << "window, " << m.x << "," << m.y;
        EXPECT_EQ(in_target.at(m.x, m.y), m.want) << "render target, " << m.x << "," << m.y;
        EXPECT_EQ(texture.at(m.x, m.y), m.want) << "its texture, " << m.x << "," << m.y;
    }
    EXPECT_EQ(presented.pixels, in_target.pixels);
    EXPECT_EQ(presented.pixels, again.pixels);
    // A part read from the middle keeps its rows top first too: rows 6-9 at x 38-41.
    const Image part = dev->read_pixels(38, 6, 4, 4);
    EXPECT_EQ(part.at(2, 2), kGreen);
    EXPECT_EQ(part.at(2, 1), kBlack);
    EXPECT_EQ(part.at(1, 3), kBlack);
}

INSTANTIATE_TEST_SUITE_P(Gfx, BackBufferTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("StretchedIntoASmallerWindow") : std::string("TheWindowItself");
});

}  // namespace
}  // namespace vant::test

namespace vant::test {
namespace {

// A .x quad over the whole screen, lit head-on: mesh vertices carry no colours, so the
// material's diffuse (green) is what lights up.
TEST_F(GfxTest, XMeshSubsetIsLitWithItsMaterial) {
    const char* text = R"(xof 0302txt 0032
Mesh { 4; -1;1;0.5;, 1;1;0.5;, 1;-1;0.5;, -1;-1;0.5;; 1; 4; 0,1,2,3;;
  MeshNormals { 1; 0;0;-1;; 1; 4; 0,0,0,0;; }
  MeshMaterialList { 1; 1; 0;; Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; } } })";
    XFile f;
    ASSERT_TRUE(f.parse(reinterpret_cast<const uint8_t*>(text), std::strlen(text)));
    XMesh mesh;
    ASSERT_TRUE(load_mesh_from_x(f, mesh));
    Light light;
    light.direction = {0, 0, 1};
    light.diffuse = {1, 1, 1, 1};
    dev->set_light(0, light);
    dev->light_enable(0, true);
    Material m = mesh.materials()[0].material;
    m.ambient = m.diffuse;
    dev->set_material(m);
    dev->set_render_state(RenderState::Lighting, 1);
    mesh.draw_subset(*dev, 0);
    EXPECT_TRUE(colour_near(pixel(32, 32), kGreen));
}

}  // namespace
}  // namespace vant::test
