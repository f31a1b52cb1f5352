#pragma once
// The decision layer of every computer-flown glider: once per pass it looks at the glider's
// launch, height, task, thermals, terrain and airfield, picks its target and state, and sets its
// controls through the turn control.
#include <cstdint>

namespace vant {

// computer_pilot.cpp
// One pass of the pilot of glider `glider`. With decide_only set (the simplified movement of far
// gliders) targets, searches and states change but no steering routine runs.
void Pilota_Glider(int16_t glider, int16_t decide_only);

}  // namespace vant
