#pragma once
// The ground textures the composer draws with and into: the six land textures of the scenery,
// the composed window textures in two sizes, the photo-texture slots and the two ground render
// targets. Ground texture index: 1..NumTiposTerreno land types, NumTiposTerreno + 1 ..
// UltimaTexturaVentana composed window textures, then photo slot s at UltimaTexturaVentana + s.
#include <cstdint>

#include "platform/gfx/device.h"
#include "runtime/table.h"
#include "terrain/terrain_window.h"

namespace vant {


// landscape_textures.cpp
extern OneBasedTable<TextureHandle> TexLandscape;       // 1..UltimaTexturaVentana + NumSlotsFoto
extern OneBasedTable<TextureHandle> TexLandscapeBaja;   // 1..UltimaTexturaVentana, 64 x 64 copies
extern TextureHandle RTSuelo, RTSueloBaja;              // render targets, ResolucionSuelo and 64 pixels
extern int16_t TotalTexturasTerreno;                    // entries of TablaTexturasSuelo
extern int32_t ResolucionSuelo;                         // pixels, composed and photo textures
extern int32_t ResolucionBaja;                          // 64
extern int16_t NumSlotsFoto;                            // photo-texture slots
extern OneBasedTable<int16_t> TexturaPendiente;         // 1..UltimaTexturaVentana; -1: redraw it

// Loads the land textures and creates the composed textures and render targets in format.
// False when a texture or render target cannot be made (the caller reports "landscape").
bool Lee_Texturas_Terreno(Format format);
// Takes the ground texture size from the scenery's "Resolution.txt" when it holds a positive
// number; otherwise ResolucionSuelo stays. Never fails.
void Lee_Resolucion();

void release_landscape_textures();
void reset_landscape_textures_globals();

}  // namespace vant
