#pragma once
// Many copies of one small square mesh, each turned and placed on the CPU and all drawn in one
// call. The particle passes (trail puffs and ribbons, gun smoke) draw hundreds of squares a frame,
// and a draw call with its own transform for each costs far more than the squares themselves.
// Each copy keeps the mesh's own corners (colours, texture coordinates, normals), so the picture
// is the one the separate draws gave. Only the frame's files include it.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/gfx_math.h"
#include "terrain/vertices.h"

namespace vant {

class SquareBatch {
public:
    // Takes the four corners of the two-triangle strip `quad` from the device and empties the
    // batch; false (and nothing is queued later) when the device holds no such buffer.
    bool take_corners(VertexBufferHandle quad);
    // Queues the square turned and scaled by m (its translation row is ignored) and moved by
    // `offset`; an alpha of 0..255 replaces its corners' own.
    void add(const Matrix& m, Vec3 offset, int32_t alpha = -1);
    // Draws what is queued as one triangle list under the identity world transform, on the
    // device's current states and texture, and empties the batch.
    void draw();

private:
    std::array<VerticeLuz, 4> corners_{};
    bool have_corners_ = false;
    std::vector<VerticeLuz> vertices_;   // kept between frames only to spare the allocation
};

}  // namespace vant
