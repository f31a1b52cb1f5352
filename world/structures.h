#pragma once
// The placed structures near the camera: runways, hangars, windsocks, turn-point pylons and the
// scenery's own objects, found through the cell index of Estructuras and drawn at most once per
// frame each, however many cells an object is filed under.
#include <cstdint>
#include <functional>

#include "platform/gfx/device.h"

namespace vant {

// The hangar walls (a 14-triangle strip) and roof (a 4-triangle strip); 0 until built.
extern VertexBufferHandle VBHangar, VBHangarTejado;

// The drawers of the scenery's .x objects; each may stay empty, the record then draws nothing.
struct StructureModelHooks {
    std::function<void(int32_t record)> Pone_xLayout;
    std::function<void(int32_t record)> Pone_xFiles;
    std::function<void(int32_t record)> Pone_WindTurbine;
    // Fits the shared mesh of structure type `name` to the ground under (x, y, z).
    std::function<void(int16_t name, float x, float y, float z)> Modifica_Alturas_Layout;
};
extern StructureModelHooks structure_model_hooks;

// Both walks cover the cell rings from radius `cells` down to cells - CeldasPorTesela round the
// window centre. The layouts walk draws only ground layouts and runways.
void Render_Structures(int32_t cells);
void Render_Structures_Layouts(int32_t cells);
// The records filed under cell (i, j).
void Render_StructuresijNew(int32_t i, int32_t j);
void Render_StructuresijLayouts(int32_t i, int32_t j);
// A hangar (kind 1) or windsock (kind 6) at world (x, y, z); other kinds draw nothing.
void Render_StructuresTipo(int16_t kind, float x, float y, float z, float heading, float sy);

// Puts Render_Structures and Render_Structures_Layouts into the ground pass.
void install_structures();

void reset_structures_globals();

}  // namespace vant
