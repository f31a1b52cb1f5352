#pragma once
// The scenery's elevation tiles ("DMs\DM<xxx><zzz>.dat", 32 x 32 signed 16-bit heights 125 m
// apart per 4000 m tile) and the cache of at most 121 of them near the camera that the lattice
// fill copies from. The cached heights themselves are records' MuestrasDM.
#include <cstdint>
#include <string>

#include "records/geometry.h"
#include "records/terrain_height.h"
#include "runtime/table.h"

namespace vant {

struct RanuraDM {
    int16_t CeldaX = 0;    // corner cell of the cached tile, 1-based as in Celdas
    int16_t CeldaZ = 0;
    int16_t Indice = -1;   // the slot's own number while it holds a tile; -1 free
};

constexpr int16_t kMaxRanurasDM = 121;   // 11 x 11 tiles: every tile within 5 of the camera's

extern int16_t NumRanurasDM;              // cache slots: files listed, at most 121
extern Table2D<int16_t> TieneDM;          // (0..NTX, 0..NTZ), -1: the tile has a file
extern Table2D<int16_t> CargadaDM;        // (0..NTX, 0..NTZ), -1: the tile is in the cache
extern ZeroBasedTable<RanuraDM> RanurasDM;   // 0..NumRanurasDM - 1
extern Table3D<Vector3> NormalesDM;       // (slot, step x, step z), unit normals of MuestrasDM

// Lists the scenery's elevation tiles and creates the tables above, the cache empty. A missing
// or empty "DMs" folder leaves no slot, and the lattice then comes from the cells alone.
void Lee_DMs();
// Frees the slots of tiles more than 5 tiles from the camera cell of (eye_x, eye_z).
void evict_elevation_tiles(float eye_x, float eye_z);
// The slot holding the tile with corner cell (x, z), -1 when none does.
int16_t find_elevation_tile(int32_t corner_x, int32_t corner_z);
// Reads the tile with corner cell (x, z) into the lowest free slot and computes its normals;
// -1 (nothing changed) when no slot is free or the listed file cannot be opened.
int16_t load_elevation_tile(int32_t corner_x, int32_t corner_z);
// Frees every slot; TieneDM keeps its marks.
void empty_elevation_tiles();
// True when the tile (tx, tz) is inside the tables and cached.
bool elevation_tile_cached(int32_t tx, int32_t tz);

void reset_elevation_tiles_globals();

}  // namespace vant
