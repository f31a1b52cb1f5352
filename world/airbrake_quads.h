#pragma once
// The airbrake paddles of text-model glider types: one quad per wing, built at start-up from the
// model file's four outline points and moved out by the brake position each frame.
#include <cstdint>

#include "platform/gfx/device.h"
#include "records/geometry.h"
#include "runtime/table.h"

namespace vant {

// airbrake_quads.cpp. Per glider type: vertices 0..3 the paddle as outlined, 4..7 its mirror in
// z, both relative to (FrenoCentroY, FrenoCentroZ); each four a 2-triangle strip.
extern OneBasedTable<VertexBufferHandle> VBFrenos;

// Builds VBFrenos(type) from the outline corners P1..P4 (corners[0..3]); the loader has set the
// type's FrenoCentroY and FrenoCentroZ first. A refused buffer leaves the entry 0.
void Init_ModelQuads(int16_t type, const Vector3 corners[4]);

void release_airbrake_quads();
void reset_airbrake_quads_globals();

}  // namespace vant
