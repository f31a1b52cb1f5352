#pragma once
// The world ground pass: once per frame the terrain tiles round the camera, ring by ring from
// the outermost inward, with their cloud shadows, and after each ring the objects that stand on
// it (structures, trees, cities) and, below the cloud level, the clouds of that ring.
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx_math.h"

namespace vant {

// One tile offered by the walk: window tile (i, j), its ring radius, and whether it ends a
// corner or beside-corner walk (after which no state is put back).
struct TileVisit {
    int16_t i = 0, j = 0, r = 0;
    bool ends_walk = false;
};
// The tiles of ring r (0..8) in the order the pass offers them: corners, beside-corner tiles,
// then the rest.
std::vector<TileVisit> ground_ring_walk(int16_t r);

// Draws the frame's ground and the objects on it; world is the terrain meshes' world matrix.
void Render_Ground(const Matrix& world);

}  // namespace vant
