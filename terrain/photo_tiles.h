#pragma once
// Photo tiles: the scenery's "TF<x><z>.bmp" images that cover whole tiles in place of land
// textures. Each gets a ground texture index after the composed window textures; only the
// nearest wanted ones hold a texture, in a fixed number of slots (texture of slot s:
// TexLandscape[UltimaTexturaVentana + s]).
#include <cstdint>
#include <functional>

#include "platform/gfx/device.h"
#include "records/land_types.h"
#include "runtime/table.h"

namespace vant {

struct Tipo_SlotFoto {
    int16_t Tesela = 0;      // photo-tile entry whose texture is in the slot, 0 = free
    int16_t Procesada = 0;   // -1 once the composer has blended the slot's texture into its ring
};
struct Tipo_CandidatoFoto {
    float Distancia2 = 0;    // squared distance in cells from the tile centre to the window centre
    int16_t Tesela = 0;
};

// photo_tiles.cpp
extern ZeroBasedTable<Tipo_SlotFoto> SlotsFoto;             // 0..NumSlotsFoto, 0 unused
extern ZeroBasedTable<Tipo_CandidatoFoto> CandidatosFoto;   // 0..photo tiles, 0 stays zero
extern int16_t NumCandidatosFoto;                           // wanted tiles of the last pass, at most NumSlotsFoto

// At start-up: lists the photo tiles, gives each its ground texture index, marks its cells,
// sizes the slots, and reads the building, tree and (through the hook) elevation files.
// False when a step fails (the caller reports "pictures").
bool Lee_Texturas_Foto(Format format);
// At every window rebuild, after the builder has marked the wanted photo tiles: frees the slots
// of far tiles and loads the nearest wanted ones into free slots.
void Carga_Texturas_Foto();
// The slot already holding tile, else the first free slot, else 0.
int16_t TexturaLibre(int16_t tile);
// The composed window texture covering photo tile entry (three levels of detail).
int16_t iGridTexture(const Tipo_TexturaTerreno& entry);

void release_photo_textures();
void reset_photo_tiles_globals();

}  // namespace vant
