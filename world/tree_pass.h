#pragma once
// The tree pass of the ground pass: the upright tree billboards of the cells round the camera,
// drawn band by band from the outer cells inward, and in the cells next to the camera each tree's
// flat shadow laid on the slope and pushed away from the sun.
#include <cstdint>

namespace vant {

// One band of the frame: n is the ring limit in cells, (cx, cz) the camera cell.
void Render_Arboles_55(int32_t n, int16_t cx, int16_t cz);
// The shadows and trees of the triangle of cell (a, b) that holds the point (px, pz), in metres.
void Render_Arbolesij_55(int16_t set, int16_t a, int16_t b, float px, float pz);

}  // namespace vant
