// The sprite and the text drawer on the real device.
#include <cmath>

#include "platform/gfx/font.h"
#include "platform/gfx/sprite.h"
#include "platform/tests/gfx_test_support.h"

namespace vant::test {
namespace {

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF, kBlue = 0xFF0000FF;
constexpr float kPi = 3.14159265f;

class SpriteTest : public GfxTest {
protected:
    // 8x8 white with a red texel at the top-left and a blue one at the top-right.
    TextureHandle marked_texture() {
        Image image;
        image.width = image.height = 8;
        image.pixels.assign(64, kWhite);
        image.pixels[0] = kRed;
        image.pixels[7] = kBlue;
        return dev->create_texture_from_image(image, 1, Format::X8R8G8B8);
    }
};

TEST_F(SpriteTest, DrawsTheWholeTextureScaledAboutItsCornerThenMoved) {
    TextureHandle t = marked_texture();
    Sprite sprite(*dev);
    sprite.begin();
    sprite.draw(t, {1, 1}, {0, 0}, 0, {10, 20});
    sprite.end();
    EXPECT_EQ(pixel(10, 20), kRed);
    EXPECT_EQ(pixel(11, 20), kWhite);
    EXPECT_EQ(pixel(17, 27), kWhite);
    EXPECT_EQ(pixel(17, 20), kBlue);
    EXPECT_EQ(pixel(18, 20), kBlack);
    EXPECT_EQ(pixel(10, 28), kBlack);

    dev->clear(clear_flags::Target, kBlack, 1, 0);
    sprite.begin();
    sprite.draw(t, {2, 3}, {0, 0}, 0, {10, 20});
    sprite.end();
    EXPECT_EQ(pixel(10, 20), kRed);   // the red texel covers 2 x 3 pixels
    EXPECT_EQ(pixel(25, 43), kWhite);
    EXPECT_EQ(pixel(26, 30), kBlack);
    EXPECT_EQ(pixel(20, 44), kBlack);
}

// A quarter turn counter-clockwise about the corner: (x, y) goes to (y, -x), so the quad lands
// on x 30..37, y 22..29 after the move to (30, 30); the top edge becomes the left edge.
TEST_F(SpriteTest, PositiveRotationTurnsCounterClockwiseOnScreen) {
    TextureHandle t = marked_texture();
    Sprite sprite(*dev);
    sprite.begin();
    sprite.draw(t, {1, 1}, {0, 0}, kPi / 2, {30, 30});
    sprite.end();
    EXPECT_EQ(pixel(30, 29), kRed);
    EXPECT_EQ(pixel(30, 22), kBlue);
    EXPECT_EQ(pixel(37, 25), kWhite);
    EXPECT_EQ(pixel(38, 25), kBlack);
    EXPECT_EQ(pixel(33, 30), kBlack);
}

TEST_F(SpriteTest, ColourTintsAndItsAlphaBlends) {
    TextureHandle t = marked_texture();
    Sprite sprite(*dev);
    sprite.begin();
    sprite.draw(t, {1, 1}, {0, 0}, 0, {0, 0}, 0xFFFFFF00);   // yellow tint: white -> yellow
    sprite.draw(t, {1, 1}, {0, 0}, 0, {20, 0}, 0x80FFFFFF);  // half over black: 128
    sprite.end();
    EXPECT_EQ(pixel(3, 3), 0xFFFFFF00);
    EXPECT_EQ(pixel(0, 0), kRed);
    EXPECT_TRUE(colour_near(pixel(23, 3), 0xFF808080));
}

TEST_F(SpriteTest, EndPutsBackTheStatesBeginChanged) {
    dev->set_render_state(RenderState::AlphaBlendEnable, 0);
    dev->set_render_state(RenderState::Lighting, 1);
    dev->set_render_state(RenderState::ZEnable, 1);
    dev->set_texture_stage_state(0, TextureStageState::AddressU, static_cast<uint32_t>(TextureAddress::Wrap));
    VertexBufferHandle vb = dev->create_vertex_buffer(160, 0, fvf::Lit, Pool::Managed);
    dev->set_stream_source(0, vb, 40);
    dev->set_vertex_shader(fvf::Lit);
    Sprite sprite(*dev);
    sprite.begin();
    sprite.draw(marked_texture(), {1, 1}, {0, 0}, 0, {0, 0});
    sprite.end();
    EXPECT_EQ(dev->render_state(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(dev->render_state(RenderState::Lighting), 1u);
    EXPECT_EQ(dev->render_state(RenderState::ZEnable), 1u);
    EXPECT_EQ(dev->texture_stage_state(0, TextureStageState::AddressU), 1u);
    uint32_t stride = 0;
    EXPECT_EQ(dev->stream_source(stride), vb);
    EXPECT_EQ(stride, 40u);
    EXPECT_EQ(dev->vertex_shader(), fvf::Lit);
}

struct Box {
    int left = 1000, top = 1000, right = -1, bottom = -1, count = 0;
    uint32_t any = 0;
};
Box lit_box(Device& d, uint32_t size) {
    Image all = d.read_pixels(0, 0, size, size);
    Box b;
    for (int y = 0; y < all.height; ++y)
        for (int x = 0; x < all.width; ++x)
            if ((all.at(x, y) & 0xFFFFFF) != 0) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
                ++b.count;
                b.any |= all.at(x, y);
            }
    return b;
}

TEST_F(GfxTest, TextLandsAtItsPointWithItsColour) {
    auto font = Font::create(*dev, 15, true);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->point_size(), 15.0f);
    font->draw_text("IH", 10, 20, kWhite);
    Box a = lit_box(*dev, kSize);
    ASSERT_GT(a.count, 20);
    EXPECT_GE(a.left, 10);
    EXPECT_GE(a.top, 20);
    EXPECT_LT(a.right, 10 + font->text_width("IH"));
    EXPECT_LT(a.bottom, 20 + font->line_height());

    dev->clear(clear_flags::Target, kBlack, 1, 0);
    font->draw_text("IH", 30, 25, kBlue);
    Box b = lit_box(*dev, kSize);
    EXPECT_EQ(b.left - a.left, 20);
    EXPECT_EQ(b.top - a.top, 5);
    EXPECT_EQ(b.count, a.count);
    EXPECT_EQ(b.any & 0xFFFF00, 0u);   // blue only
}

// On a white sky a white line vanishes; its outline rings every letter in the outline colour, one
// pixel wide, and leaves the letters' own pixels in their colour.
TEST_F(GfxTest, AnOutlinedLineIsRingedInTheOutlineColour) {
    auto font = Font::create(*dev, 15, true);
    ASSERT_TRUE(font);
    auto dark_box = [&] {
        Image all = dev->read_pixels(0, 0, kSize, kSize);
        Box b;
        for (int y = 0; y < all.height; ++y)
            for (int x = 0; x < all.width; ++x)
                if ((all.at(x, y) & 0xFF) < 0x40) {
                    b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
                    ++b.count;
                }
        return b;
    };
    dev->clear(clear_flags::Target, kWhite, 1, 0);
    font->draw_text("IH", 10, 20, kBlack);
    const Box letters = dark_box();
    ASSERT_GT(letters.count, 20);
    const Image black_letters = dev->read_pixels(0, 0, kSize, kSize);

    dev->clear(clear_flags::Target, kWhite, 1, 0);
    font->draw_text("IH", 10, 20, kWhite);
    EXPECT_EQ(dark_box().count, 0) << "no outline asked for";
    font->draw_text("IH", 10, 20, kWhite, kBlack);
    const Box ring = dark_box();
    EXPECT_EQ(ring.left, letters.left - 1);
    EXPECT_EQ(ring.right, letters.right + 1);
    EXPECT_EQ(ring.top, letters.top - 1);
    EXPECT_EQ(ring.bottom, letters.bottom + 1);
    // The letters' own pixels stay light inside their ring.
    const Image outlined = dev->read_pixels(0, 0, kSize, kSize);
    int light = 0;
    for (int y = 0; y < outlined.height; ++y)
        for (int x = 0; x < outlined.width; ++x)
            light += (black_letters.at(x, y) & 0xFF) < 0x40 && (outlined.at(x, y) & 0xFF) > 0xC0 ? 1 : 0;
    EXPECT_GT(light, letters.count / 2);
}

// A backed line stands on a band in the backing colour, blended by its alpha over what is behind,
// that covers the line's cell and a margin round it; the letters keep their own colour on it.
TEST_F(GfxTest, ABackedLineStandsOnItsBand) {
    auto font = Font::create(*dev, 15, true);
    ASSERT_TRUE(font);
    dev->clear(clear_flags::Target, kWhite, 1, 0);
    font->draw_text("IH", 10, 20, kWhite, 0, 0xC0000000);
    const int m = font->backing_margin();
    ASSERT_GE(m, 2);
    const Image shot = dev->read_pixels(0, 0, kSize, kSize);
    Box band;
    int letters = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t p = shot.at(x, y);
            if (p == kWhite) continue;
            band.left = std::min(band.left, x), band.right = std::max(band.right, x);
            band.top = std::min(band.top, y), band.bottom = std::max(band.bottom, y);
        }
    EXPECT_EQ(band.left, 10 - m);
    EXPECT_EQ(band.right, 10 + font->text_width("IH") + m - 1);
    EXPECT_EQ(band.top, 20 - m);
    EXPECT_EQ(band.bottom, 20 + font->line_height() + m - 1);
    // 255 x (1 - 192 / 255) = 63 on the margin; the letters' middles white.
    EXPECT_TRUE(colour_near(shot.at(10 - m, 20 - m), 0xFF3F3F3F)) << std::hex << shot.at(10 - m, 20 - m);
    for (int y = 20; y < 20 + font->line_height(); ++y)
        for (int x = 10; x < 10 + font->text_width("IH"); ++x) letters += shot.at(x, y) == kWhite ? 1 : 0;
    EXPECT_GT(letters, 20);
}

// 10 points at 96 dpi = 13.3 pixels: a line is at least that tall. Widths add up glyph by glyph.
TEST_F(GfxTest, FontSizesAndMeasuredWidths) {
    auto font = Font::create(*dev, 10, false);
    ASSERT_TRUE(font);
    EXPECT_GE(font->line_height(), 13);
    EXPECT_LE(font->line_height(), 18);
    EXPECT_EQ(font->text_width(""), 0);
    EXPECT_EQ(font->text_width("II"), 2 * font->text_width("I"));
    EXPECT_GT(font->text_width("W"), font->text_width("i"));
    auto big = Font::create(*dev, 20, false);
    EXPECT_GT(big->text_width("Vantoria"), font->text_width("Vantoria"));
    EXPECT_GT(font->text_width("\xE9"), 0);   // e acute in Windows-1252
    EXPECT_EQ(cp1252_to_unicode(0x80), 0x20ACu);
    EXPECT_FALSE(Font::create(*dev, 0, false));
}

}  // namespace
}  // namespace vant::test
