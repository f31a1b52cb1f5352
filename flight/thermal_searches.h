#pragma once
// The next thermal along a glider's course: among the reachable thermals around it, the one best
// aligned with the course to its next task point (or a given target), corrected for the drift of
// the wind; the thermal under it when none qualifies.
#include <cstdint>

namespace vant {

// thermal_searches.cpp
// On the cloud grid near the viewer; a glider beyond half the view range goes to Genera_Termica.
// A target (target_x, target_z) of (0, 0) means the course to the glider's next point. Sets the
// glider's thermal target, flag, current thermal cell and, when nothing aligned was taken, its
// thermal count to 2.
void Busca_Termica(int16_t glider, float target_x, float target_z);
// The same on the 6 x 6 strength maps, for gliders far from the viewer.
void Genera_Termica(int16_t glider, float target_x, float target_z);

}  // namespace vant
