#pragma once
// A real GL device on a hidden window for drawing tests, and the vertex layouts they draw with.
// Tests skip (not fail) when no display is reachable; CI runs them under xvfb-run.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/device.h"

namespace vant::test {

struct LitVertex {   // 0x1D2
    float x, y, z, nx, ny, nz;
    uint32_t diffuse, specular;
    float u, v;
};
struct LitVertex2 {   // 0x2D2
    float x, y, z, nx, ny, nz;
    uint32_t diffuse, specular;
    float u, v, u2, v2;
};
struct ColoredVertex {   // 0x42
    float x, y, z;
    uint32_t diffuse;
};
struct ScreenVertex {   // 0x144: pre-transformed, diffuse, one uv
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
constexpr uint32_t kScreenFvf = fvf::XyzRhw | fvf::Diffuse | fvf::Tex1;

class GfxTest : public ::testing::Test {
protected:
    static constexpr uint32_t kSize = 64;
    void SetUp() override;
    void TearDown() override;

    // A white-lit quad in clip space (identity transforms): x, y in -1..1, z in 0..1.
    void draw_lit_quad(float x0, float y0, float x1, float y1, float z, uint32_t diffuse,
                       float nx = 0, float ny = 0, float nz = -1);
    // A pre-transformed quad covering pixels [x0, x1) x [y0, y1).
    void draw_screen_quad(float x0, float y0, float x1, float y1, uint32_t diffuse, float z = 0.5f);
    uint32_t pixel(uint32_t x, uint32_t y);   // back buffer A8R8G8B8, row 0 at the top
    TextureHandle solid_texture(uint32_t argb, Format format = Format::A8R8G8B8, int size = 4);

    uint32_t window_size_ = kSize;   // the hidden window's; the back buffer is kSize square
    void* window_ = nullptr;
    std::unique_ptr<Device> device_;
    Device* dev = nullptr;
};

// Channel distance for colours that went through float arithmetic on the GPU.
::testing::AssertionResult colour_near(uint32_t got, uint32_t want, int tolerance = 2);

}  // namespace vant::test
