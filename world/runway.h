#pragma once
// Airfield runways laid on the terrain: ten textured segments end to end along the runway,
// each following the ground's slope, blended over the terrain and faded with distance; and,
// by session kind, the two landing marks of training task 8 or the finish line at the route's
// landing point.
#include <cstdint>

#include "platform/gfx/device.h"

namespace vant {

// runway.cpp: the one 600 x 10 m quad every segment reuses (4 lit vertices, a 2-triangle strip).
extern VertexBufferHandle VBPista;

// Builds VBPista; false when the device refuses the buffer.
bool InitializePista();
// Draws airfield `base` (index into Bases) with its marks; errors are skipped silently.
void Render_Pista(const int16_t& base);

void release_runway();
void reset_runway_globals();

}  // namespace vant
