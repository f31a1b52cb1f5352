// Device creation: on a context somebody else made current (as the menu's GL widget does),
// the capability answers, and the display-mode list.
#include <SDL.h>

#include "platform/tests/gfx_test_support.h"

namespace vant::test {
namespace {

// A GL 3.3 core context of the test's own on the window, as another owner (the menu's GL widget)
// makes one.
SDL_GLContext core_context(SDL_Window* window) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    return SDL_GL_CreateContext(window);
}

TEST(GfxContext, DeviceOnAnotherOwnersContextDrawsIntoItsOwnBackBuffer) {
    void* window = create_hidden_window(32, 32);
    if (!window) GTEST_SKIP() << "no display for a GL window";
    auto* sdl_window = static_cast<SDL_Window*>(window);
    SDL_GLContext context = core_context(sdl_window);
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(SDL_GL_MakeCurrent(sdl_window, context), 0);
    {
        PresentParameters pp;   // back buffer 0 x 0: the widget's size
        int asked = 0;
        auto device = create_gl_device_on_current_context(pp, 0, [&](int& w, int& h) { w = 24, h = 16, ++asked; });
        ASSERT_TRUE(device);
        EXPECT_EQ(device->back_buffer_width(), 24u);
        EXPECT_EQ(device->back_buffer_height(), 16u);
        EXPECT_FALSE(device->adapter_description().empty());
        EXPECT_FALSE(device->caps().w_buffer);
        device->clear(clear_flags::Target, 0xFF336699, 1, 0);
        EXPECT_EQ(device->read_pixels(23, 15, 1, 1).pixels[0], 0xFF336699u);
        device->present();
        EXPECT_GE(asked, 2);
    }
    SDL_GL_DeleteContext(context);
    destroy_hidden_window(window);
}

// Two devices, each on a context of its own that somebody else keeps (as two views of the menu
// have): the first dropped while the second's context is current lets go of its objects through
// its own context's runner, or of none when that context is gone. Its deletes never reach the
// second's objects, which bear the same names: the second goes on drawing its textured quad.
TEST(GfxContext, ADeviceDroppedUnderAnotherContextLeavesThatContextsObjects) {
    void* window = create_hidden_window(32, 32);
    if (!window) GTEST_SKIP() << "no display for a GL window";
    auto* sdl_window = static_cast<SDL_Window*>(window);
    for (const bool context_gone : {false, true}) {
        SCOPED_TRACE(context_gone ? "its context gone" : "its context kept");
        SDL_GLContext first_context = core_context(sdl_window);
        SDL_GLContext second_context = core_context(sdl_window);
        ASSERT_NE(first_context, nullptr);
        ASSERT_NE(second_context, nullptr);
        int ran = 0;
        // As the menu's view does it: its own context for the work, then back to what was current.
        const auto runner = [&](SDL_GLContext own) -> OwnContextRunner {
            return [&, own](const std::function<void()>& work) {
                if (context_gone) return;
                SDL_GLContext before = SDL_GL_GetCurrentContext();
                SDL_GL_MakeCurrent(sdl_window, own);
                work();
                ++ran;
                SDL_GL_MakeCurrent(sdl_window, before);
            };
        };
        const auto size = [](int& w, int& h) { w = 16, h = 16; };
        const auto fbo = [] { return 0u; };
        ASSERT_EQ(SDL_GL_MakeCurrent(sdl_window, first_context), 0);
        auto first = create_gl_device_on_current_context({}, fbo, size, runner(first_context));
        ASSERT_EQ(SDL_GL_MakeCurrent(sdl_window, second_context), 0);
        auto second = create_gl_device_on_current_context({}, fbo, size, runner(second_context));
        ASSERT_TRUE(first && second);
        const auto draws_its_quad = [&] {
            Device& d = *second;
            Image image;
            image.width = image.height = 2;
            image.pixels.assign(4, 0xFF20C040);
            const TextureHandle texture = d.create_texture_from_image(image, 1, Format::X8R8G8B8);
            d.clear(clear_flags::Target, 0xFF000000, 1, 0);
            d.set_render_state(RenderState::Lighting, 0);
            d.set_render_state(RenderState::ZEnable, 0);
            d.set_texture(0, texture);
            const ScreenVertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {15.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                          {-0.5f, 15.5f, 0.5f, 1, 0xFFFFFFFF, 0, 1}, {15.5f, 15.5f, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
            d.set_vertex_shader(kScreenFvf);
            d.draw_primitive_up(PrimitiveType::TriangleStrip, 2, quad, sizeof(ScreenVertex));
            const uint32_t middle = d.read_pixels(8, 8, 1, 1).pixels[0];
            d.set_texture(0, 0);
            d.release_texture(texture);
            return colour_near(middle, 0xFF20C040);
        };
        ASSERT_TRUE(draws_its_quad());
        first.reset();
        EXPECT_EQ(ran, context_gone ? 0 : 1);
        EXPECT_EQ(SDL_GL_GetCurrentContext(), second_context) << "the context current before stays current";
        EXPECT_TRUE(draws_its_quad());
        second.reset();
        SDL_GL_MakeCurrent(sdl_window, nullptr);
        SDL_GL_DeleteContext(first_context);
        SDL_GL_DeleteContext(second_context);
    }
    destroy_hidden_window(window);
}

TEST(GfxContext, CapabilitiesBeforeADeviceExists) {
    EXPECT_TRUE(depth_format_supported(Format::R5G6B5, Format::D24X8));
    EXPECT_TRUE(depth_format_supported(Format::X8R8G8B8, Format::D16));
    EXPECT_FALSE(depth_format_supported(Format::Unknown, Format::D24X8));
    EXPECT_FALSE(w_buffer_supported());
    EXPECT_EQ(adapter_count(), 1u);
}

TEST(GfxContext, DisplayModesAreLargeEnoughAndDistinct) {
    std::vector<DisplayMode> modes = display_modes();
    if (modes.empty()) GTEST_SKIP() << "no display modes reported";
    for (size_t i = 0; i < modes.size(); ++i) {
        EXPECT_GE(modes[i].width, 640u);
        EXPECT_GE(modes[i].height, 400u);
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(modes[i].width == modes[j].width && modes[i].height == modes[j].height &&
                         modes[i].format == modes[j].format);
    }
}

}  // namespace
}  // namespace vant::test
