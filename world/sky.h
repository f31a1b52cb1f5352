#pragma once
// The sky behind everything else of a frame: a coloured ring round the horizon, a flat fan over
// the viewer whose colours follow the hour and glow on the sun's side, the cockpit glare and the
// sun or moon disc; and the horizon band of far-cloud pictures on eight upright panels.
#include <cstdint>

#include "platform/gfx/device.h"
#include "runtime/table.h"

namespace vant {

// sky.cpp
extern VertexBufferHandle SkyBuffer;                    // the fan, 22 lit vertices; rebuilt with the sun
extern VertexBufferHandle SkyBaseBuffer;                // the ring, 18 coloured vertices
extern OneBasedTable<VertexBufferHandle> HorizonBuffers;   // 1..8 horizon panels
extern float ElevacionCielo;                            // m, rise of the ring and band with the eye

// One sky-fan vertex colour (red, green, blue) for the hour, front distance and rim vertex
// (0..20; -1 for the apex).
struct SkyColour {
    int r = 0, g = 0, b = 0;
    bool operator==(const SkyColour&) const = default;
};
SkyColour sky_fan_colour(float hour_of_day, float front_distance_m, int rim_vertex);

// Builds SkyBuffer for the time of FechaVuelo and DistanciaStratus; false when the device refuses.
bool InitializeSky();
// Builds HorizonBuffers and SkyBaseBuffer (after the terrain file); false when the device refuses.
bool InitializeSkyDisc();
// Draws the sky of the frame (and the stratus layer while the eye is below 5000 m).
void Render_Sky();
// Draws the eight horizon panels; the ground pass calls it once per frame with clouds on.
void Render_Horizon();

void release_sky();
void reset_sky_globals();

}  // namespace vant
