#pragma once
// Between the GL device and whoever made its context (SDL here, Qt in the menu): how to present
// and how to let go of the context. No GL or SDL type crosses this header.
#include <functional>
#include <memory>

#include "platform/gfx/device.h"

namespace vant {

struct PresentTarget {
    uint32_t framebuffer = 0;                           // where present() draws; with a swap, the device
                                                        // may draw the back buffer straight into it
    std::function<uint32_t()> current_framebuffer;      // when set, asked at each present instead
    std::function<void(int& width, int& height)> size;  // the drawable size in pixels
    std::function<void()> swap;                         // shows what was drawn; may be empty
    std::function<void()> release;                      // called last in the device's destructor
    OwnContextRunner own_context;                       // when set, the destructor's GL calls run
                                                        // through it; else the context is current
};

// Needs a current GL 3.3 core context; nullptr when the shader or framebuffer cannot be made.
std::unique_ptr<Device> make_gl_device(const PresentParameters& pp, PresentTarget target);

}  // namespace vant

namespace vant {

// The benchmark's baseline: the same quads drawn with the fewest plain GL calls (one small
// shader, one buffer, a uniform and a texture bind per quad). Lives here because this is the
// only place GL may be called from. Needs a current GL 3.3 context.
class PlainGlQuads {
public:
    virtual ~PlainGlQuads() = default;
    // One frame: clear, every quad with its own offset (and, with state changes, alternating
    // textures and blending), then wait for the GPU by reading one pixel.
    virtual void draw_frame(bool state_changes) = 0;
};
// vertices: quad_count x 4 vertices of format 0x1D2 (40 bytes), each quad a strip.
// offsets: one row-vector world matrix per quad.
std::unique_ptr<PlainGlQuads> make_plain_gl_quads(const void* vertices, int quad_count,
                                                  const std::vector<Matrix>& offsets, int width, int height);

}  // namespace vant
