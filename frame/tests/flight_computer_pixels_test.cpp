// The computer drawn on the real device and read back; skipped when no display can be reached.
#include <gtest/gtest.h>

#include <memory>

#include "flight/flight.h"
#include "frame/frame.h"
#include "platform/gfx/image.h"

namespace vant {
namespace {

class FlightComputerPixels : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_frame_globals();
        window_ = create_hidden_window(320, 400);
        if (window_ == nullptr) GTEST_SKIP() << "no display";
        gl_ = create_gl_device(window_, PresentParameters{});
        if (!gl_) GTEST_SKIP() << "no GL 3.3 device";
        Gliders.redim(1);
        GliderTypes.redim(1);
        Gliders[1].Tipo = 1;
    }
    void TearDown() override {
        reset_frame_globals();
        gl_.reset();
        if (window_ != nullptr) destroy_hidden_window(window_);
    }
    uint32_t pixel(int x, int y) { return gl_->read_pixels(x, y, 1, 1).pixels[0] & 0xFFFFFF; }

    void* window_ = nullptr;
    std::unique_ptr<Device> gl_;
};

// A 400-pixel back buffer puts the screen's top at 100 and the calculator's title row at 165.
TEST_F(FlightComputerPixels, ScreenAtTheLowerLeftAndTextOnIt) {
    Device& d = *gl_;
    Image red;
    red.width = red.height = 32;
    red.pixels.assign(32 * 32, 0xFFFF0000);
    const TextureHandle screen = d.create_texture_from_image(red, 1, Format::A8R8G8B8);
    ASSERT_NE(screen, 0u);
    std::unique_ptr<Font> font = Font::create(d, 10, false);
    if (!font) GTEST_SKIP() << "no font face";
    Sprite sprite(d);
    ComputerPage = 1;
    d.clear(clear_flags::Target | clear_flags::ZBuffer, 0xFF000000, 1.0f, 0);
    ASSERT_TRUE(d.begin_scene());
    Show_Computer(d, sprite, font.get(), {screen, 0, 0, 0, 0, 0});
    d.end_scene();

    EXPECT_EQ(pixel(5, 105), 0xFF0000u);   // inside the screen picture
    EXPECT_EQ(pixel(5, 95), 0x000000u);    // above it
    EXPECT_EQ(pixel(40, 105), 0x000000u);  // right of it
    // "L/D Calculator" in half-transparent brown over black: some pixels of its row are lit.
    const Image row = d.read_pixels(30, 165, 100, 16);
    int lit = 0;
    for (uint32_t p : row.pixels) lit += (p & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 20);
    const Image below = d.read_pixels(30, 300, 100, 16);   // below the last row (255)
    for (uint32_t p : below.pixels) EXPECT_EQ(p & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace vant
