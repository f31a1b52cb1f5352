#pragma once
// The scenery's own objects from .x files: one mesh with its materials and textures per
// structure type name, loaded at start-up, and the three ways of drawing a placed record of
// Estructuras with it: an object (fades out with distance), a ground layout (draped over the
// terrain and painted over it) and a wind turbine (faces the wind, its rotor turning).
#include <cstdint>

#include "aircraft/xfiles/x_models.h"   // MeshTable
#include "platform/gfx/device.h"
#include "runtime/table.h"

namespace vant {

// By structure type 1..NumTiposEstructura; a type without a mesh has 0 materials.
extern MeshTable MeshEstructura;
extern OneBasedTable<int32_t> NumMaterialesEstructura;
extern int32_t MaxMaterialesEstructura;                 // the largest material count met so far
extern Table2D<Material> MaterialesEstructura;          // (type, 0..MaxMaterialesEstructura)
extern Table2D<TextureHandle> TexturasEstructura;       // (type, 0..MaxMaterialesEstructura); 0 none
// The light the .x scenery is drawn with: the scene's sun light as the light set-up made it,
// untouched by the terrain and structure light presets.
extern Light LuzObjetos;

// Fills LuzObjetos from the sun direction; the start-up calls it right after its light set-up.
void Pone_LuzObjetos();

// Loads type k's mesh from CarpetaEscenario & "Structures\" & name & ".x" with its materials
// (ambient taken from diffuse) and textures (".jpg" tried where a ".bmp" is missing). An empty
// name loads nothing; a file that exists but cannot be read leaves the type without a mesh.
// False after the message path & " not found" for a missing file or texture: the program ends.
bool Init_Geometry(int16_t k);

// Draw the record k of Estructuras; a record whose type has no mesh draws nothing.
void Pone_xFiles(int32_t k);
void Pone_xLayout(int32_t k);
void Pone_WindTurbine(int32_t k);   // also turns the record to face where the wind comes from
// Drapes the shared mesh of type `name` over the ground under (x, y, z).
void Modifica_Alturas_Layout(int16_t name, float x, float y, float z);

void release_structure_models();
// Empties the tables.
void reset_structure_models_globals();

}  // namespace vant
