#pragma once
// Between the GL device and whoever made its context (SDL here, Qt in the menu): how to present
// and how to let go of the context. No GL or SDL type crosses this header.
#include <functional>
#include <memory>

#include "platform/gfx/device.h"

namespace vant {

struct PresentTarget {
    uint32_t framebuffer = 0;                           // where present() draws
    std::function<void(int& width, int& height)> size;  // the drawable size in pixels
    std::function<void()> swap;                         // shows what was drawn; may be empty
    std::function<void()> release;                      // called last in the device's destructor
};

// Needs a current GL 3.3 core context; nullptr when the shader or framebuffer cannot be made.
std::unique_ptr<Device> make_gl_device(const PresentParameters& pp, PresentTarget target);

}  // namespace vant
