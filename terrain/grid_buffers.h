#pragma once
// One vertex buffer of lit vertices per tile for the central 17 x 17 tiles of the terrain window,
// built from the lattice with its level-of-detail quadtree (the 9 x 9 lattice tiles) or as one
// square on the tile corners (the ring beyond), walked in a square spiral from the outside in:
// all in one call on a full rebuild, a ring or a tile per pass on a staged one.
#include <cstdint>

#include "platform/gfx/device.h"
#include "records/geometry.h"
#include "runtime/table.h"

namespace vant {

constexpr int32_t kTileSlots = 729;   // one slot per window tile; only the 289 central ones are filled

// Slots 1..729: the live set the ground renderer draws, and the staged set a staged rebuild
// fills and the commit moves into the live set.
// A shadowed tile's VBSombraSuelo holds its vertices once more in format Lit2 (stride
// TamVertice2), the cloud-shadow picture's place as the second uv pair.
extern OneBasedTable<VertexBufferHandle> VBSuelo;
extern OneBasedTable<VertexBufferHandle> VBSombraSuelo;
extern OneBasedTable<int32_t> TriangulosSuelo;
extern OneBasedTable<VertexBufferHandle> VBSueloNuevo;
extern OneBasedTable<VertexBufferHandle> VBSombraSueloNuevo;
extern OneBasedTable<int32_t> TriangulosSueloNuevo;

// Per-tile work arrays (0..MuestrasTesela both ways), refilled for each tile.
extern Table2D<float> AlturasTesela;
extern Table2D<Vector3> NormalesTesela;
extern Table2D<int16_t> MarcasTesela;

// One step of the tile walk; the whole walk when RejillaPendiente is clear. Clears
// RejillaPendiente and RejillaEnCurso when the centre tile is built.
void Crea_GridBuffer();
// Builds and uploads tile (ti, tj) of ring r.
void Crea_GridBuffer_Sub(int16_t ti, int16_t tj, int16_t r);
// The triangles of the block of MarcasTesela centred at (x, z) with half size half.
void ReTri(int32_t& count, float x0, float z0, float u0, float v0, int32_t x, int32_t z, float texstep, float dx,
           float dz, int32_t half);
// The two triangles of the square of samples (i, j) .. (i + size, j + size), split on the
// diagonal the height queries use.
void Crea_Triangulo(int32_t& count, float x0, float z0, float u0, float v0, int32_t i, int32_t j, float texstep,
                    float dx, float dz, int32_t size);
// The commit's move of the staged buffers into the live set.
void commit_staged_grid_buffers();
// Releases every buffer of both sets (end of a flight).
void release_grid_buffers();

void reset_grid_buffers_globals();

}  // namespace vant
