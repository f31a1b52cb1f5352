#pragma once
// The placed structures near the camera: runways, hangars, windsocks, turn-point pylons and the
// scenery's own objects, found through the cell index of Estructuras and drawn at most once per
// frame each, however many cells an object is filed under.
#include <cstdint>

#include "platform/gfx/device.h"

namespace vant {

// The hangar walls (a 14-triangle strip) and roof (a 4-triangle strip); 0 until built.
extern VertexBufferHandle VBHangar, VBHangarTejado;

// Both walks cover the cell rings from radius `cells` down to cells - CeldasPorTesela round the
// window centre. The layouts walk draws only ground layouts and runways.
void Render_Structures(int32_t cells);
void Render_Structures_Layouts(int32_t cells);
// The records filed under cell (i, j).
void Render_StructuresijNew(int32_t i, int32_t j);
void Render_StructuresijLayouts(int32_t i, int32_t j);
// A hangar (kind 1) or windsock (kind 6) at world (x, y, z); other kinds draw nothing.
void Render_StructuresTipo(int16_t kind, float x, float y, float z, float heading, float sy);

void reset_structures_globals();

}  // namespace vant
