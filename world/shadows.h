#pragma once
// The ground shadow of a glider flying low near the viewer and the dark mark under a crashed
// one: flat squares laid on the ground plane under the glider. The frame renderer sets the
// states, the stream (the unit screen quad) and the texture; these set the placement and draw.
#include <cstdint>

namespace vant {

// shadows.cpp
// Nothing is drawn on ground steeper than about 37 degrees.
void Render_Shadow(int16_t glider);
void Render_Crash(int16_t glider);

// The main-wheel offset along the first body axis of a glider type: the main gear point's x, or
// the pilot's x + 1 when the type has no main wheel.
float PosicionRueda(int16_t type);
// The body height of the lowest point of the main wheel (negative, below the reference point).
float wheel_contact_height(int16_t type);

}  // namespace vant
