#pragma once
// What the thermal searches share among their own files; no other folder includes this.
#include <limits>

#include "flight/flight_internal.h"

namespace vant::flight {

// A map index brought into 1..PeriodoNubes by adding or subtracting the period.
int32_t wrap_map_index(int32_t i);
bool maps_ready();   // the strength maps and the cell sizes exist
bool grid_ready();   // the cloud grid exists
bool inside_grid(int32_t i, int32_t k);
// Beyond half the view range the searches read the maps instead of the grid.
bool far_from_viewer(int16_t glider, const Glider& g);
float glide_ratio_of(const Glider& g);   // 0 for a glider without a valid type
// The height to spare exceeds the height the glide needs (an endless need never does).
bool reachable(float spare_m, float need_m);
float horizontal_distance(float x1, float z1, float x2, float z2);

}  // namespace vant::flight
