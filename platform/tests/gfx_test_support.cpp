/*
 * Gives each drawing test a fresh GL device on a hidden window, with helpers that draw quads, make
 * flat textures and read pixels back. SetUp creates the window first and the device on top of it,
 * and TearDown releases them in reverse. The helpers go through the shared dev pointer, so they
 * are usable only once SetUp has run to its end.
 */
#include "platform/tests/gfx_test_support.h"

#include <cstdio>
#include <cstdlib>

#include "platform/gfx/texture_files.h"

namespace vant::test {

void GfxTest::SetUp() {
    window_ = create_hidden_window(window_size_, window_size_);
    // The skip returns from SetUp at once, and googletest then leaves out the test body but still
    // calls TearDown.
    if (!window_) GTEST_SKIP() << "no display for a GL window";
    PresentParameters pp;
    pp.back_buffer_width = kSize;
    pp.back_buffer_height = kSize;
    // Only the variable's presence counts: setting it to 0 or to nothing also turns this on.
    pp.set_every_state = std::getenv("VANT_GFX_SET_EVERY_STATE") != nullptr;
    device_ = create_gl_device(window_, pp);
    ASSERT_TRUE(device_) << "no GL 3.3 core context";
    // Borrowed from device_, so it must not be used after TearDown resets the owner.
    dev = device_.get();
    // Identity transforms: vertices are in clip space already. No lighting unless a test asks.
    dev->set_render_state(RenderState::Lighting, 0);
    dev->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    dev->clear(clear_flags::Target | clear_flags::ZBuffer, 0xFF000000, 1.0f, 0);
}

void GfxTest::TearDown() {
    // The device was created on this window, so it goes first.
    device_.reset();
    destroy_hidden_window(window_);
}

void GfxTest::draw_lit_quad(float x0, float y0, float x1, float y1, float z, uint32_t diffuse, float nx, float ny,
                            float nz) {
    // Strip order top-left, top-right, bottom-left, bottom-right: clockwise on screen.
    LitVertex v[4] = {{x0, y1, z, nx, ny, nz, diffuse, 0, 0, 0}, {x1, y1, z, nx, ny, nz, diffuse, 0, 1, 0},
                      {x0, y0, z, nx, ny, nz, diffuse, 0, 0, 1}, {x1, y0, z, nx, ny, nz, diffuse, 0, 1, 1}};
    dev->set_vertex_shader(fvf::Lit);
    dev->draw_primitive_up(PrimitiveType::TriangleStrip, 2, v, sizeof(LitVertex));
}

// For example, x from 0 to 64 becomes -0.5 to 63.5, which encloses the pixel centres 0 to 63.
void GfxTest::draw_screen_quad(float x0, float y0, float x1, float y1, uint32_t diffuse, float z) {
    // Corners at pixel edges: half a pixel before the first centre and after the last.
    x0 -= 0.5f, y0 -= 0.5f, x1 -= 0.5f, y1 -= 0.5f;
    ScreenVertex v[4] = {{x0, y0, z, 1, diffuse, 0, 0}, {x1, y0, z, 1, diffuse, 1, 0},
                         {x0, y1, z, 1, diffuse, 0, 1}, {x1, y1, z, 1, diffuse, 1, 1}};
    dev->set_vertex_shader(kScreenFvf);
    dev->draw_primitive_up(PrimitiveType::TriangleStrip, 2, v, sizeof(ScreenVertex));
}

uint32_t GfxTest::pixel(uint32_t x, uint32_t y) { return dev->read_pixels(x, y, 1, 1).pixels[0]; }

TextureHandle GfxTest::solid_texture(uint32_t argb, Format format, int size) {
    Image image;
    image.width = image.height = size;
    image.has_alpha = format_has_alpha(format);
    image.pixels.assign(size * size, argb);
    return dev->create_texture_from_image(image, 1, format);
}

::testing::AssertionResult colour_near(uint32_t got, uint32_t want, int tolerance) {
    // Channels are compared one by one: 0x0100 and 0x00FF differ by 1 as integers but by 255 in
    // the lowest channel, so they are not near.
    for (int shift = 0; shift < 32; shift += 8) {
        int g = (got >> shift) & 255, w = (want >> shift) & 255;
        if (std::abs(g - w) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "got %08X, want %08X", got, want);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace vant::test
