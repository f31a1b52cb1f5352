/*
 * Fills the working lattice, the finely sampled middle 9 x 9 tiles of the 27 x 27 tile window,
 * working from the most detailed source to the coarsest. Malla_TerD blanks the lattice, copies
 * elevation tiles in, lets the cells fill points still blank and interpolates between cells. The
 * passes share Alturas, NormalesMalla and one Fill, which turns cell coordinates into lattice
 * indices. Their order matters, as later passes build on what earlier ones wrote.
 */
#include <cmath>
#include <cstdlib>

#include "flight/flight.h"
#include "records/records.h"
#include "terrain/elevation_tiles.h"
#include "terrain/lattice.h"
#include "terrain/terrain_window.h"

namespace vant {

Table2D<float> AlturasEsquinas{"AlturasEsquinas"};
Table2D<Vector3> NormalesEsquinas{"NormalesEsquinas"};

namespace {

// Marks a lattice point without a height yet. It is tested with >, so real heights must lie above
// it.
constexpr float kUnfilled = -9999;
const Vector3 kUp{0, 1, 0};

// The geometry of one fill, taken once from the window origin and the grid.
struct Fill {
    // Cells per tile, lattice steps per tile and the last lattice index. The border code writes up
    // to 9 * m - 1 and then p, so it counts on p being 9 * m.
    int32_t t = 0, m = 0, p = 0;
    float r = 0;                 // lattice steps per cell
    int32_t lx = 0, lz = 0;      // lattice origin, cells
    int32_t nx = 0, nz = 0;
    // With r = 2, cell lx + 3 lands on index 6; indices 5 and 7 match no cell and come from an
    // elevation tile or the gap passes.
    int32_t i_of(int32_t x) const { return static_cast<int32_t>(std::floor((x - lx) * r)); }
    int32_t j_of(int32_t z) const { return static_cast<int32_t>(std::floor((z - lz) * r)); }
    bool origin_off_cells() const { return lx < 0 || lz < 0 || lx > nx || lz > nz; }
};

// The stored unit normal of a cell, computed the first time it is needed.
Vector3 cell_normal(int32_t x, int32_t z) {
    CeldaTerreno& cell = Celdas(x, z);
    // A y of 0 stands for "not computed yet"; the result stays in the cell for later fills.
    if (cell.normal.y == 0) Normal_Celda(cell.normal, static_cast<int16_t>(x), static_cast<int16_t>(z));
    return cell.normal;
}

void fill_corner_tables(const Fill& f) {
    for (int32_t i = 0; i <= 27; ++i)
        for (int32_t j = 0; j <= 27; ++j) {
            const int32_t x = OrigenVentana.x + f.t * i, z = OrigenVentana.z + f.t * j;
            // Cells 0 and nx + 1 still count as inside; beyond them the ground is flat at height
            // 0.
            if (x >= 0 && x <= f.nx + 1 && z >= 0 && z <= f.nz + 1) {
                AlturasEsquinas(i, j) = Celdas(x, z).height;
                NormalesEsquinas(i, j) = cell_normal(x, z);
            } else {
                AlturasEsquinas(i, j) = 0;
                NormalesEsquinas(i, j) = kUp;
            }
        }
}

void copy_tile_block(const Fill& f, int16_t slot, int32_t i0, int32_t j0) {
    // The loops in the caller include a tenth tile, which starts at index 9 * m = p, so the p
    // bound lets in just its first row.
    for (int32_t a = 0; a < f.m && i0 + a <= f.p; ++a)
        for (int32_t b = 0; b < f.m && j0 + b <= f.p; ++b) {
            Alturas(i0 + a, j0 + b) = MuestrasDM(slot, a, b);
            NormalesMalla(i0 + a, j0 + b) = NormalesDM(slot, a, b);
        }
}

void fill_from_elevation_tiles(const Fill& f) {
    evict_elevation_tiles(CameraEye.x, CameraEye.z);
    for (int32_t x = f.lx; x <= f.lx + 9 * f.t; x += f.t)
        for (int32_t z = f.lz; z <= f.lz + 9 * f.t; z += f.t) {
            // Must precede the division below: that truncates toward zero, so with t = 4 an x of
            // -2 would give tile 0 instead of none.
            if (x < 1 || x > f.nx || z < 1 || z > f.nz) continue;
            const int32_t tx = (x - 1) / f.t, tz = (z - 1) / f.t;
            if (!TieneDM.contains(tx, tz)) continue;
            int16_t slot = -1;
            if (CargadaDM(tx, tz) != 0) slot = find_elevation_tile(x, z);
            else if (TieneDM(tx, tz) != 0) slot = load_elevation_tile(x, z);
            // Points of a tile without a slot stay blank, and fill_from_cells supplies them.
            if (slot < 0) continue;
            copy_tile_block(f, slot, f.i_of(x), f.j_of(z));
        }
}

void fill_from_cells(const Fill& f) {
    for (int32_t x = f.lx; x <= f.lx + 9 * f.t; ++x) {
        const int32_t i = f.i_of(x);
        const bool x_off = x < 0 || x > f.nx + 1;
        for (int32_t z = f.lz; z <= f.lz + 9 * f.t; ++z) {
            const int32_t j = f.j_of(z);
            // Keeps heights that came from an elevation tile.
            if (!x_off && Alturas(i, j) > kUnfilled) continue;
            if (x_off || z < 0 || z > f.nz + 1) {
                Alturas(i, j) = 0;
                NormalesMalla(i, j) = kUp;
            } else {
                Alturas(i, j) = Celdas(x, z).height;
                NormalesMalla(i, j) = cell_normal(x, z);
            }
        }
    }
}

Vector3 lerp(const Vector3& a, const Vector3& b, float t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// The points strictly between lattice points first and last of one line, reached through at(n).
// Between cells the ground bulges by a fifth of the step, whichever way it slopes.
template <class At, class Normal>
void fill_gap(const Fill& f, int32_t first, int32_t last, bool copy_only, bool tile_cached, At at, Normal normal) {
    // With the window origin off the cells, heights are carried on from the first point in steps,
    // without interpolation.
    if (copy_only) {
        for (int32_t n = first + 1; n < last; ++n) at(n) = at(first);
        return;
    }
    if (last <= first || tile_cached) return;
    const float h0 = at(first), h1 = at(last);
    // For neighbouring cells last - first equals r, leaving a tenth of the height difference,
    // doubled below. From 100 to 120 the amplitude is 2, and the midpoint becomes 110 + 4 = 114.
    const float amplitude = std::fabs(h1 - h0) / 10 * f.r / static_cast<float>(last - first);
    for (int32_t n = first + 1; n < last; ++n) {
        const float t = static_cast<float>(n - first) / static_cast<float>(last - first);
        at(n) = h0 + (h1 - h0) * t + 2 * amplitude * std::sin(t * 3.14159265f);
        normal(n) = lerp(normal(first), normal(last), t);
    }
}

void fill_gaps_along_z(const Fill& f) {
    for (int32_t x = f.lx; x <= f.lx + 9 * f.t; ++x) {
        const int32_t i = f.i_of(x);
        int32_t prev = 0;
        for (int32_t z = f.lz; z <= f.lz + 9 * f.t; ++z) {
            const int32_t j = f.j_of(z);
            // The gap belongs to the tile where it starts: with m = 8, the gap from 6 to 8 lies in
            // tile 0, while j / m would already name tile 1.
            const bool cached = elevation_tile_cached(i / f.m + (f.lx - 1) / f.t, prev / f.m + (f.lz - 1) / f.t);
            fill_gap(f, prev, j, f.origin_off_cells(), cached, [i](int32_t n) -> float& { return Alturas(i, n); },
                     [i](int32_t n) -> Vector3& { return NormalesMalla(i, n); });
            prev = j;
        }
    }
}

// Runs over every j, not just those on cells, so it needs the end points that fill_gaps_along_z
// has put between cells.
void fill_gaps_along_x(const Fill& f) {
    for (int32_t j = 0; j <= f.p; ++j) {
        int32_t prev = 0;
        const int32_t tz = j / f.m + (f.lz - 1) / f.t;
        for (int32_t x = f.lx; x <= f.lx + 9 * f.t; ++x) {
            const int32_t i = f.i_of(x);
            const bool cached = elevation_tile_cached(prev / f.m + (f.lx - 1) / f.t, tz);
            fill_gap(f, prev, i, f.origin_off_cells(), cached, [j](int32_t n) -> float& { return Alturas(n, j); },
                     [j](int32_t n) -> Vector3& { return NormalesMalla(n, j); });
            prev = i;
        }
    }
}

// The lattice border on the straight lines between the window's tile corners, so that the near
// mesh meets the far tiles (drawn on those corners) without cracks.
void bend_border_onto_corners(const Fill& f) {
    const Table2D<float>& c = AlturasEsquinas;
    // With corners at 40 and 48 and m = 8, b = 2 gives 42.
    auto line = [&](float from, float to, int32_t b) { return from + (to - from) * static_cast<float>(b) / f.m; };
    for (int32_t a = 9; a <= 17; ++a)
        for (int32_t b = 0; b < f.m; ++b) Alturas((a - 9) * f.m + b, 0) = line(c(a, 9), c(a + 1, 9), b);
    for (int32_t a = 9; a <= 17; ++a)
        for (int32_t b = 0; b < f.m; ++b) Alturas(0, (a - 9) * f.m + b) = line(c(9, a), c(9, a + 1), b);
    for (int32_t a = 9; a <= 17; ++a)
        for (int32_t b = 0; b < f.m; ++b) Alturas((a - 9) * f.m + b, f.p) = line(c(a, 18), c(a + 1, 18), b);
    for (int32_t a = 9; a <= 17; ++a)
        for (int32_t b = 0; b < f.m; ++b) Alturas(f.p, (a - 9) * f.m + b) = line(c(18, a), c(18, a + 1), b);
}

}  // namespace

void Malla_TerD() {
    Fill f;
    f.t = CeldasPorTesela;
    f.m = MuestrasTesela;
    f.p = PuntosMalla;
    f.r = static_cast<float>(f.m) / static_cast<float>(f.t);
    f.lx = OrigenVentana.x + 9 * f.t;
    f.lz = OrigenVentana.z + 9 * f.t;
    f.nx = Celdas_NX;
    f.nz = Celdas_NZ;
    fill_corner_tables(f);
    // Heights left from the previous window would pass for filled in fill_from_cells and survive
    // there.
    for (int32_t i = 0; i <= f.p; ++i)
        for (int32_t j = 0; j <= f.p; ++j) Alturas(i, j) = kUnfilled;
    if (NumRanurasDM != 0) fill_from_elevation_tiles(f);
    fill_from_cells(f);
    fill_gaps_along_z(f);
    fill_gaps_along_x(f);
    Reduce_Malla_D1_New();
    // Comes after Reduce_Malla_D1_New, whose flattening round airfields could otherwise pull the
    // border off the corner lines.
    bend_border_onto_corners(f);
    CosturaPendiente = true;
}

// Sets the bounds that fill_corner_tables writes in full, 28 corners each way for 27 tiles.
void reset_lattice_globals() {
    AlturasEsquinas.redim(0, 27, 0, 27);
    NormalesEsquinas.redim(0, 27, 0, 27);
}

}  // namespace vant
