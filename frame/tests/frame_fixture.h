#pragma once
// The recording device with every folder's globals at their start values, and a drawing fixture
// with a real GL device on a small hidden window. Both give a shared 250 m sprite square.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "frame/frame.h"
#include "platform/gfx/recording_device.h"
#include "records/records.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace vant::test {

// One square of a batched draw as drawn: its corners' alpha, its centre relative to the eye, half
// its side and its texture.
struct Square {
    uint32_t alpha;
    Vec3 centre;
    float half_side;
    TextureHandle texture;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_terrain_globals();
        reset_aircraft_globals();
        reset_world_globals();
        install_terrain_services();
        install_world_services();
        reset_frame_globals();
        gfx_device = &device;
    }
    void TearDown() override { gfx_device = nullptr; }
    size_t draws() const { return device.calls_of(Call::DrawPrimitive).size(); }
    // The shared 250 m square as the start-up builds it (white corners without alpha), in
    // QuadTextura on the recording device: the batched passes copy its corners.
    void make_recorded_square() {
        const VerticeLuz quad[4] = {{0, 125, 125, 1, 0, 0, 0x00FFFFFF, 0, 0, 0}, {0, -125, 125, 1, 0, 0, 0x00FFFFFF, 0, 0, 1},
                                    {0, 125, -125, 1, 0, 0, 0x00FFFFFF, 0, 1, 0}, {0, -125, -125, 1, 0, 0, 0x00FFFFFF, 0, 1, 1}};
        QuadTextura = device.create_vertex_buffer(4 * TamVertice, 0, fvf::Lit, Pool::Managed);
        device.set_vertex_buffer_data(QuadTextura, 0, quad, 4 * TamVertice);
    }
    // The squares of the batched draws, in drawing order; each is six corners of a triangle list.
    std::vector<Square> batched_squares() const {
        std::vector<Square> out;
        size_t draw = 0, up = 0;
        for (const RecordedCall& c : device.calls) {
            if (c.call == Call::DrawPrimitive) ++draw;
            if (c.call != Call::DrawPrimitiveUp) continue;
            const std::vector<uint8_t>& bytes = device.up_vertices[up++];
            const TextureHandle texture = device.draw_states[draw++].textures[0];
            std::vector<VerticeLuz> v(bytes.size() / sizeof(VerticeLuz));
            std::memcpy(v.data(), bytes.data(), v.size() * sizeof(VerticeLuz));
            for (size_t k = 0; k + 6 <= v.size(); k += 6) {
                const VerticeLuz &a = v[k], &b = v[k + 5];   // opposite corners
                const Vec3 centre{(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2};
                const float diagonal = vec3_length({a.X - b.X, a.Y - b.Y, a.Z - b.Z});
                out.push_back({a.Difuso >> 24, centre, diagonal / 2 / std::sqrt(2.0f), texture});
            }
        }
        return out;
    }
    size_t batched_draws() const { return device.calls_of(Call::DrawPrimitiveUp).size(); }
    // Gliders 1..n flying level toward +z at (0, 500, 0), right wing +x.
    static void make_gliders(int16_t n) {
        Gliders.redim(n);
        NumGliders = n;
        for (int16_t i = 1; i <= n; ++i) {
            Glider& g = Gliders[i];
            g.EjeFrontal = {0, 0, 1}, g.EjeVertical = {0, 1, 0}, g.EjeLateral = {1, 0, 0};
            g.Posicion = {0, 500, 0};
        }
    }

    RecordingDevice device;
};

class FrameDrawingTest : public FrameTest {
protected:
    static constexpr int kSize = 64;
    void SetUp() override {
        FrameTest::SetUp();
        window_ = create_hidden_window(kSize, kSize);
        if (!window_) GTEST_SKIP() << "no display for a GL window";
        PresentParameters pp;
        pp.back_buffer_width = pp.back_buffer_height = kSize;
        gl_ = create_gl_device(window_, pp);
        ASSERT_TRUE(gl_) << "no GL 3.3 core context";
        gfx_device = gl_.get();
    }
    void TearDown() override {
        if (gl_ && QuadTextura != 0) gl_->release_vertex_buffer(QuadTextura);
        QuadTextura = 0;
        gfx_device = nullptr;
        gl_.reset();
        if (window_) destroy_hidden_window(window_);
        FrameTest::TearDown();
    }
    // The shared sprite square: +-125 in local y and z, facing local +x, white.
    void make_sprite_square() {
        std::vector<VerticeLuz> v;
        int32_t n = 0;
        for (auto [y, z, u, w] : {std::array<float, 4>{125, -125, 0, 0}, {125, 125, 1, 0}, {-125, -125, 0, 1}, {-125, 125, 1, 1}})
            Add_Vertice(n, v, 0, y, z, 0xFFFFFFFF, -1, 0, 0, u, w);
        QuadTextura = gl_->create_vertex_buffer(4 * TamVertice, 0, fvf::Lit, Pool::Managed);
        gl_->set_vertex_buffer_data(QuadTextura, 0, v.data(), 4 * TamVertice);
    }
    // A 90-degree square view from the origin toward `at`; the sprites face the eye.
    void look(Vec3 at) {
        gl_->set_transform(TransformState::View, matrix_look_at_lh({0, 0, 0}, at, {0, 1, 0}));
        gl_->set_transform(TransformState::Projection, matrix_perspective_fov_lh(3.14159265f / 2, 1, 1, 100000));
        OjoCamara = {0, 0, 0};
        CamaraMira = {at.x, at.y, at.z};
        Calcula_BillBoards();
        PosOjo = {0, 0, 0};
        DirBillboard = vec3_normalize(vec3_scale(at, -1));
    }
    void begin() {
        gl_->clear(clear_flags::Target | clear_flags::ZBuffer, 0xFF000000, 1, 0);
        ASSERT_TRUE(gl_->begin_scene());
        gl_->set_render_state(RenderState::Lighting, 0);
    }
    int brightness(int x, int y) {
        const uint32_t p = gl_->read_pixels(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1, 1).pixels[0];
        return static_cast<int>((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF));
    }
    int lit_pixels() {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) n += brightness(x, y) > 30;
        return n;
    }

    void* window_ = nullptr;
    std::unique_ptr<Device> gl_;
};

}  // namespace vant::test
