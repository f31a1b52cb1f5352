#pragma once
// The recording device, a scripted random source and every folder's globals at their start
// values; the drawing fixture adds a real GL device on a hidden window.
#include <gtest/gtest.h>

#include <memory>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "platform/gfx/recording_device.h"
#include "platform/random/random.h"
#include "records/records.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace vant::test {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_terrain_globals();
        reset_aircraft_globals();
        reset_world_globals();
        install_terrain_services();
        install_world_services();
        gfx_device = &device;
        random_source = &random;
        install_picture_random(&random);
    }
    void TearDown() override {
        // Loaded meshes keep buffers on the device that drew them: let them go while it lives.
        if (gfx_device == &device) release_structure_models();
        gfx_device = nullptr;
        random_source = nullptr;
        reset_picture_random();
    }
    // Draws recorded since the last forget_calls.
    size_t draws() const { return device.calls_of(Call::DrawPrimitive).size(); }

    RecordingDevice device;
    ScriptedRandom random{0.1f, 0.2f, 0.3f};
};

class WorldDrawingTest : public WorldTest {
protected:
    static constexpr int kSize = 64;
    void SetUp() override {
        WorldTest::SetUp();
        window_ = create_hidden_window(kSize, kSize);
        if (!window_) GTEST_SKIP() << "no display for a GL window";
        PresentParameters pp;
        pp.back_buffer_width = pp.back_buffer_height = kSize;
        gl_ = create_gl_device(window_, pp);
        ASSERT_TRUE(gl_) << "no GL 3.3 core context";
        gfx_device = gl_.get();
    }
    void TearDown() override {
        if (gl_) {
            release_quads();
            release_sky();
            release_structure_models();
        }
        gfx_device = nullptr;
        gl_.reset();
        if (window_) destroy_hidden_window(window_);
        WorldTest::TearDown();
    }
    // Red, green, blue of one pixel, top row first.
    struct Rgb {
        int r, g, b;
    };
    Rgb pixel(int x, int y) {
        const uint32_t p = gl_->read_pixels(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1, 1).pixels[0];
        return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
    }
    // A 90-degree square view from the origin toward `at`.
    void look(Vec3 at, Vec3 up) {
        gl_->set_transform(TransformState::View, matrix_look_at_lh({0, 0, 0}, at, up));
        gl_->set_transform(TransformState::Projection, matrix_perspective_fov_lh(3.14159265f / 2, 1, 1, 100000));
    }

    void* window_ = nullptr;
    std::unique_ptr<Device> gl_;
};

}  // namespace vant::test
