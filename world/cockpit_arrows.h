#pragma once
// The cockpit view's north arrow and thermal arrow: sprites on the screen border on the side
// where their direction lies, turned to point that way.
#include "platform/gfx/sprite.h"

namespace vant {

// Where an arrow for direction a (radians clockwise from the nose, 0 .. 2 pi) sits, in display
// pixels of a W x H display: along the top border while ahead, the bottom border (0.93 H) while
// behind, the side borders (0.026 W and 0.97 W) past them.
Vec2 arrow_border_place(float a, float W, float H);

// Draw the arrows; the frame renderer decides when (cockpit view, settings, in a thermal). The
// thermal arrow draws nothing while the own glider's cloud-grid cell holds no cloud.
void Pone_Norte();
void Pone_Flecha_Termica();

}  // namespace vant
