#pragma once
// The square of four corner heights that the terrain height queries interpolate on. Not included
// outside records/.
#include "records/geometry.h"

namespace vant {

// The four corner heights of a lattice block or a cell, the point's place in it and its side.
struct TerrainSquare {
    float h00 = 0, h10 = 0, h01 = 0, h11 = 0;   // (u, v) = (0, 0), (L, 0), (0, L), (L, L)
    float u = 0, v = 0, side = 0;
};

// The height of the triangle under (u, v), the square split by the mesh's corner-height rule, and
// that triangle's downward normal when asked for.
float terrain_square_height(const TerrainSquare& sq, Vector3* normal);

}  // namespace vant
