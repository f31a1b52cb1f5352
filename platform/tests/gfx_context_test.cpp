// Device creation: on a context somebody else made current (as the menu's GL widget does),
// the capability answers, and the display-mode list.
#include <SDL.h>

#include "platform/tests/gfx_test_support.h"

namespace vant::test {
namespace {

TEST(GfxContext, DeviceOnAnotherOwnersContextDrawsIntoItsOwnBackBuffer) {
    void* window = create_hidden_window(32, 32);
    if (!window) GTEST_SKIP() << "no display for a GL window";
    auto* sdl_window = static_cast<SDL_Window*>(window);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext(sdl_window);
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
