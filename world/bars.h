#pragma once
// Thin square tubes between two points (model bars, the engine mast, gear legs), all drawn from
// the one unit tube of the aircraft meshes.
#include <cstdint>

#include "records/geometry.h"

namespace vant {

// Stretches the unit tube from p1 to p2 with half-side w. With glider >= 1 the points are in that
// glider's body axes; otherwise they are already relative to OrigenRender. A bar of zero length
// has no direction and draws nothing.
void Render_Bar(const Vector3& p1, const Vector3& p2, float w, int16_t glider);

}  // namespace vant
