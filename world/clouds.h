#pragma once
// The cumulus clouds of the cloud grid round the camera: near ones puff by puff as camera-facing
// sprites, farthest puff first, far ones of the first four types as one impostor quad; drawn
// without depth testing, outer grid rings first. Also the veil drawn when the camera is inside
// a cloud.
#include <array>
#include <cstdint>

namespace vant {

// clouds.cpp
extern std::array<int32_t, 2> NubeCercana;   // Nubes indexes of the last near cloud drawn; first 0 = none
extern float CosenoNubeCercana;              // mean cosine between the cloud's anchor and its puffs

// Ring mode (whole_grid false): the band of grid rings belonging to ground ring k (5..13).
// Whole-grid mode (k 0, true): every cloud of the grid.
void Render_Clouds(int32_t k, bool whole_grid);

// The veil of an opacity 0..255 drawn just ahead of the eye; a larger value is cut to 255 and
// the caller's variable set to it.
void Render_Dentro_Nube(float& alpha);

void reset_clouds_globals();

}  // namespace vant
