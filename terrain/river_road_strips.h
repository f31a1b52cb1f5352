#pragma once
// Rivers and roads near the terrain window as textured strips for the ground-texture composer:
// triangle lists laid out as (0, world z, world x) and grouped in square rings of window cells
// around the window centre, so that the composer draws them ring by ring.
#include <cstdint>

#include "platform/gfx/device.h"
#include "records/geometry.h"
#include "runtime/table.h"

namespace vant {

struct PiezaFranja {
    int16_t CeldaX = 0, CeldaZ = 0;   // window cell (0..2H) of the corner nearest the centre
    float Paso = 0;                   // 1 / pieces of its segment while pending; 0 once emitted
    int16_t Pieza = 0;                // 1..n within its segment
    Vector3 A, B, C, D;               // A left, B right at the start; C left, D right at the end
};

// river_road_strips.cpp
extern OneBasedTable<PiezaFranja> PiezasRio, PiezasCarretera;   // only grow
extern VertexBufferHandle BufferRios, BufferCarreteras;
extern ZeroBasedTable<int32_t> AnillosRios, AnillosCarreteras;  // 0..H + 1: first triangle of ring r

// Rebuild the pieces, rings and vertex buffer of the rivers (600 m strips, tapered at a river's
// first segment) and of the roads (400 m) for the current window.
void InitializeBlendedRivers();
void InitializeBlendedRoads();

void release_river_road_strips();
void reset_river_road_strips_globals();

}  // namespace vant
