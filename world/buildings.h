#pragma once
// The two building shapes made in code once a session: the gabled hangar of every airfield
// (walls and roof) and the flat-roofed city block (walls and roof), each a triangle strip in its
// own managed buffer. VBHangar and VBHangarTejado are declared with the structures that draw them.
#include <cstdint>
#include <vector>

#include "platform/gfx/device.h"
#include "terrain/vertices.h"

namespace vant {

extern VertexBufferHandle VBBloque, VBBloqueAzotea;   // block walls (8-triangle strip), roof (2)

// The builders: each empties the array, then appends its fixed vertex pattern for a footprint
// centred on (cx, cz), w along x and d along z, ridge (or block) height h and eaves height e.
// Every vertex is white and carries the specular colour current at the call.
void Crea_Casa(int32_t& count, std::vector<VerticeLuz>& v, float cx, float cz, float w, float d, float h, float e);
void Crea_Tejado(int32_t& count, std::vector<VerticeLuz>& v, float cx, float cz, float w, float d, float h, float e);
void Crea_Bloque(int32_t& count, std::vector<VerticeLuz>& v, float cx, float cz, float w, float d, float h);
void Crea_Azotea(int32_t& count, std::vector<VerticeLuz>& v, float cx, float cz, float w, float d, float h);

// Builds the hangar (75 m square, 7 m eaves, 15 m ridge) and the block (40 x 30 m, 70 m high)
// into their four buffers. Runs after the light set-up, whose specular colour the vertices keep.
// False when the device refuses a buffer or its data (the buffers made before stay).
bool InitializeBuildings();
void release_buildings();

void reset_buildings_globals();

}  // namespace vant
