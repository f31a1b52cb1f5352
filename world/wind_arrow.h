#pragma once
// The wind arrow of the in-flight map: a 2.5 cm square on the map panel, turned in the panel's
// plane toward where the wind blows.
#include "platform/gfx/device.h"
#include "platform/gfx/gfx_math.h"

namespace vant {

// wind_arrow.cpp. Four lit vertices in the local YZ plane, side 0.025, a 2-triangle strip.
extern VertexBufferHandle WindArrowBuffer;

// Rebuilds the square (each build of the map); a refused buffer keeps the previous one.
void InitializeWind();
// Draws the arrow on the panel whose world matrix is panel; blending is off afterwards.
void Render_Wind(const Matrix& panel);

void release_wind_arrow();
void reset_wind_arrow_globals();

}  // namespace vant
