#pragma once
// Filling the working lattice of the terrain window: the window's tile-corner tables, the lattice
// heights and normals from the elevation tiles and the cells, the level-of-detail marks (with the
// ground around airfields flattened) and the stitching of seams between detail levels.
#include <cstdint>

#include "records/geometry.h"
#include "runtime/table.h"

namespace vant {

extern Table2D<float> AlturasEsquinas;      // m, (0..27, 0..27): window tile corner (i, j)
extern Table2D<Vector3> NormalesEsquinas;   // (0..27, 0..27)

// Fills the corner tables and the working lattice for OrigenVentana, marks it and raises
// CosturaPendiente. Evicts, finds and loads elevation tiles on the way.
void Malla_TerD();
// Sets every MarcasMalla for the lattice in Alturas and flattens the lattice round airfields.
void Reduce_Malla_D1_New();
// Moves every lattice vertex on the edge of a whole block onto that edge; clears CosturaPendiente.
void Cose_Malla_D1();

void reset_lattice_globals();

}  // namespace vant
