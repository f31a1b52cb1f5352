#pragma once
// The menu's pictures of the island: a view from a little above the ground with the sky,
// cumulus, the ridge in the haze and the patchwork of fields running to the horizon.
#include <cstdint>

#include "starter/output.h"

namespace vant::starter {

struct Scene {
    double horizon = 0.55;   // fraction of the height where the ground meets the sky
    double sky_top = 0.8;    // the sky's height above the horizon at the top row, 0..1
    double ridge = 0.08;     // the ridge's height as a fraction of the picture, 0 = none
    bool lake = false;
    bool airfield = false;   // the strip with gliders lined up along it
    int clouds = 5;
    double clouds_below = 0;   // fraction of the height the clouds keep clear at the top (a title)
    float glider_x = 0, glider_y = 0, glider_size = 0;   // fractions of the width; size 0 = no glider
};

Image paint_scene(int w, int h, const Scene& s, uint32_t seed);

}  // namespace vant::starter
