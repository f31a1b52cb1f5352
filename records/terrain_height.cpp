/*
 * Answers ground heights and normals at a world point by reducing the terrain there to one square
 * with four corner heights, then evaluating the triangle under the point. Altura_Terreno and
 * Altura_Terreno1 try the committed lattice first and fall back to the cell grid; Altura_Suelo and
 * Altura_Terreno_Base read the cells alone, with the diagonal stored in each cell. The height
 * queries give downward, unnormalised normals, while Normal_Celda and Normal_Muestra give upward
 * unit vectors. The lattice must be sized after the grid globals are set, since its extent depends
 * on CeldasPorTesela.
 */
#include "records/terrain_height.h"

#include <cmath>

#include "records/records.h"
#include "records/terrain_square_internal.h"
#include "runtime/conversions.h"

namespace vant {

Table2D<float> AlturasMalla{"AlturasMalla"};
Table2D<Vector3> NormalesMallaC{"NormalesMallaC"};
Table2D<int16_t> MarcasMallaC{"MarcasMallaC"};
OrigenVentana2D OrigenVentanaC;
float AlturaMinTerreno = 0, AlturaMaxTerreno = 0;
Table3D<int16_t> MuestrasDM{"MuestrasDM"};

namespace {

// Lee_Terreno zeroes the cell size before reading, so a failed load makes this false. The extent
// test guarantees that the i + 1 and j + 1 reads in cell_square stay inside the table.
bool grid_loaded() {
    return TamCeldaX > 0 && TamCeldaZ > 0 && Celdas.upper1() == Celdas_NX + 1 && Celdas.upper2() == Celdas_NZ + 1;
}

// The committed lattice answers only when it has been sized for the settings in force.
bool lattice_ready() {
    return MuestrasTesela > 0 && MuestrasTesela2 > 0 && PuntosMalla > 0 && AlturasMalla.upper1() >= PuntosMalla &&
           AlturasMalla.upper2() >= PuntosMalla && MarcasMallaC.upper1() >= PuntosMalla &&
           MarcasMallaC.upper2() >= PuntosMalla;
}

// The marked block under (fu, fv), from the largest block down; the unit square when none is
// marked down to size 2.
bool lattice_square(float x, float z, TerrainSquare& sq) {
    if (!lattice_ready() || CeldasPorTesela <= 0) return false;
    // The lattice starts 9 tiles into the window. With 10 cells a tile and an origin of 100,
    // window_x is 190, and 400 m cells put x0 at 76000 m.
    const int16_t window_x = static_cast<int16_t>(OrigenVentanaC.x + 9 * CeldasPorTesela);
    const int16_t window_z = static_cast<int16_t>(OrigenVentanaC.z + 9 * CeldasPorTesela);
    const float x0 = window_x * TamCeldaX;
    const float z0 = window_z * TamCeldaZ;
    const float fu = (x - x0) / 4000 * MuestrasTesela;
    const float fv = (z - z0) / 4000 * MuestrasTesela;
    // Written as a negated range so that a NaN coordinate is refused too, before any cast to an
    // index. The strict upper bound leaves room for the far corner of a unit square.
    if (!(fu >= 0 && fu < PuntosMalla && fv >= 0 && fv < PuntosMalla)) return false;
    int32_t s = MuestrasTesela2;
    int32_t a0 = 0, b0 = 0;
    for (;;) {
        if (s <= 1) {
            s = 1;
            a0 = static_cast<int32_t>(std::floor(fu));
            b0 = static_cast<int32_t>(std::floor(fv));
            break;
        }
        // A block is marked at its centre, so s / 2 is added here and taken off again for the
        // corner. With fu = 37.5, size 16 looks at 40, size 8 at 36, size 4 at 38 and size 2 at
        // 37; if none is marked, the unit square starts at 37.
        const int32_t a = static_cast<int32_t>(std::floor(fu / s)) * s + s / 2;
        const int32_t b = static_cast<int32_t>(std::floor(fv / s)) * s + s / 2;
        if (MarcasMallaC(a, b) != 0) {
            a0 = a - s / 2;
            b0 = b - s / 2;
            break;
        }
        s /= 2;
    }
    const float step = 4000.0f / MuestrasTesela;
    sq.h00 = AlturasMalla(a0, b0);
    sq.h10 = AlturasMalla(a0 + s, b0);
    sq.h01 = AlturasMalla(a0, b0 + s);
    sq.h11 = AlturasMalla(a0 + s, b0 + s);
    sq.u = x - (x0 + a0 * step);
    sq.v = z - (z0 + b0 * step);
    sq.side = s * step;
    return true;
}

enum class CellAnswer { Square, Height };

// The cell under (x, z); outside the grid, or far above the cell's corner, a plain height instead.
CellAnswer cell_square(float x, float y, float z, TerrainSquare& sq, float& height, int16_t& diagonal) {
    // Floor, not truncation, so that a point just below 0 gives -1 and counts as outside instead
    // of falling in cell 0. The range is tested while still in double, before the cast.
    const double fi = std::floor(x / TamCeldaX);
    const double fj = std::floor(z / TamCeldaZ);
    if (!(fi >= 0 && fj >= 0 && fi <= Celdas_NX && fj <= Celdas_NZ)) {
        height = AlturaMinCeldas;
        return CellAnswer::Height;
    }
    const int32_t i = static_cast<int32_t>(fi), j = static_cast<int32_t>(fj);
    const CeldaTerreno& cell = Celdas(i, j);
    // The rule measures from the cell's corner, not from the ground under the point: y = 2600 over
    // a corner at 500 returns 500 without interpolating.
    if (y - cell.height > 2000) {
        height = cell.height;
        return CellAnswer::Height;
    }
    sq.h00 = cell.height;
    sq.h10 = Celdas(i + 1, j).height;
    sq.h01 = Celdas(i, j + 1).height;
    sq.h11 = Celdas(i + 1, j + 1).height;
    sq.u = x - i * TamCeldaX;
    sq.v = z - j * TamCeldaZ;
    sq.side = TamCeldaX;
    diagonal = cell.diagonal;
    return CellAnswer::Square;
}

// The main diagonal joins the corners of h00 and h11; the mesh splits along the other one when
// the main diagonal would cut through the higher corners.
bool main_diagonal_by_heights(const TerrainSquare& sq) {
    // std::fmax without its library call: the larger, or the one that is a number.
    const auto larger = [](float a, float b) { return a >= b || std::isnan(b) ? a : b; };
    // Equal maxima keep the main diagonal. Corners h00 = 100, h11 = 120, h10 = 150, h01 = 90
    // compare 120 with 150 and keep it as well.
    return !(larger(sq.h00, sq.h11) > larger(sq.h10, sq.h01));
}

// Height of the plane through the triangle under the point, and that triangle's downward normal.
float triangle_height(const TerrainSquare& sq, bool main_diagonal, Vector3* normal) {
    const float l = sq.side, u = sq.u, v = sq.v;
    const float l2 = l * l;
    // Both triangles contain h00, so heights build up from it. With l = 100, h00 = 10, h01 = 20,
    // h11 = 40, u = 25 and v = 50, the height is 10 + 5 + 5 = 20 and the normal (2000, -10000,
    // 1000).
    if (main_diagonal) {
        if (v >= u) {
            if (normal) *normal = {l * (sq.h11 - sq.h01), -l2, l * (sq.h01 - sq.h00)};
            return sq.h00 + (sq.h11 - sq.h01) * u / l + (sq.h01 - sq.h00) * v / l;
        }
        if (normal) *normal = {l * (sq.h10 - sq.h00), -l2, l * (sq.h11 - sq.h10)};
        return sq.h00 + (sq.h10 - sq.h00) * u / l + (sq.h11 - sq.h10) * v / l;
    }
    // On the other diagonal both triangles share h10, so the distance along x is measured back
    // from that corner.
    const float w = l - u;
    if (v >= w) {
        if (normal) *normal = {l * (sq.h11 - sq.h01), -l2, l * (sq.h11 - sq.h10)};
        return sq.h10 + (sq.h01 - sq.h11) * w / l + (sq.h11 - sq.h10) * v / l;
    }
    if (normal) *normal = {l * (sq.h10 - sq.h00), -l2, l * (sq.h01 - sq.h00)};
    return sq.h10 + (sq.h00 - sq.h10) * w / l + (sq.h01 - sq.h00) * v / l;
}

// The lattice ignores y, so the 2000 m rule applies only on the cell path. When a plain height is
// returned, normal is not written; callers must give it a usable value beforehand.
float general_height(float x, float y, float z, Vector3* normal) {
    TerrainSquare sq;
    if (lattice_square(x, z, sq)) return triangle_height(sq, main_diagonal_by_heights(sq), normal);
    if (!grid_loaded()) return 0;
    float height = 0;
    int16_t diagonal = 0;
    if (cell_square(x, y, z, sq, height, diagonal) == CellAnswer::Height) return height;
    return triangle_height(sq, main_diagonal_by_heights(sq), normal);
}

float stored_diagonal_height(float x, float y, float z, Vector3* normal) {
    if (!grid_loaded()) {
        if (normal) *normal = {0, -1, 0};
        return 0;
    }
    TerrainSquare sq;
    float height = 0;
    int16_t diagonal = 0;
    if (cell_square(x, y, z, sq, height, diagonal) == CellAnswer::Height) return height;
    // Any stored value other than 2, including the default 0, splits along the other diagonal.
    return triangle_height(sq, diagonal == 2, normal);
}

// Unit vector of B x A with A = (step_i, d_i, 0) and B = (0, d_j, step_j): upward.
void upward_unit_normal(Vector3& result, float step_i, float d_i, float step_j, float d_j) {
    const float nx = -step_j * d_i;
    const float ny = step_j * step_i;
    const float nz = -d_j * step_i;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Level ground gives (0, 1, 0); a rise of 800 over a step of 800 along x gives about (-0.71,
    // 0.71, 0). The length test avoids dividing by zero.
    result = length > 0 ? Vector3{nx / length, ny / length, nz / length} : Vector3{};
}

}  // namespace

float terrain_square_height(const TerrainSquare& sq, Vector3* normal) {
    return triangle_height(sq, main_diagonal_by_heights(sq), normal);
}

float Altura_Terreno(float x, float y, float z, Vector3& normal) { return general_height(x, y, z, &normal); }

float Altura_Terreno1(float x, float y, float z) { return general_height(x, y, z, nullptr); }

float Altura_Suelo(float x, float y, float z) { return stored_diagonal_height(x, y, z, nullptr); }

float Altura_Terreno_Base(float x, float y, float z, Vector3& normal) {
    return stored_diagonal_height(x, y, z, &normal);
}

void Normal_Celda(Vector3& result, int16_t i, int16_t j) {
    if (i < 1 || j < 1 || i > Celdas_NX || j > Celdas_NZ || !grid_loaded()) {
        result = {};
        return;
    }
    // The difference spans two cells, hence the doubled step below: 120 and 100 either side of a
    // 400 m cell mean 20 over 800 m.
    const float d_i = Celdas(i + 1, j).height - Celdas(i - 1, j).height;
    const float d_j = Celdas(i, j + 1).height - Celdas(i, j - 1).height;
    upward_unit_normal(result, 2 * TamCeldaX, d_i, 2 * TamCeldaZ, d_j);
}

// One-sided differences at the tile's edges, central inside; the steps are the cell size, not
// the sample spacing, as the mesh was lit with.
void Normal_Muestra(Vector3& result, int16_t slot, int16_t i, int16_t j) {
    const int32_t last = MuestrasTesela - 1;
    // At least two samples a side are needed for a difference. Checking the last sample as well
    // ensures that the neighbours read below exist in this slot.
    if (last < 1 || !MuestrasDM.contains(slot, i, j) || !MuestrasDM.contains(slot, last, last)) {
        result = {};
        return;
    }
    auto h = [slot](int32_t a, int32_t b) { return static_cast<float>(MuestrasDM(slot, a, b)); };
    float d_i = 0, step_i = 0, d_j = 0, step_j = 0;
    if (i < 1) {
        d_i = h(i + 1, j) - h(i, j), step_i = TamCeldaX;
    } else if (i < last) {
        d_i = h(i + 1, j) - h(i - 1, j), step_i = 2 * TamCeldaX;
    } else {
        d_i = h(i, j) - h(i - 1, j), step_i = TamCeldaX;
    }
    if (j < 1) {
        d_j = h(i, j + 1) - h(i, j), step_j = TamCeldaZ;
    } else if (j < last) {
        d_j = h(i, j + 1) - h(i, j - 1), step_j = 2 * TamCeldaZ;
    } else {
        d_j = h(i, j) - h(i, j - 1), step_j = TamCeldaZ;
    }
    upward_unit_normal(result, step_i, d_i, step_j, d_j);
}

void size_committed_lattice() {
    const int32_t points = PuntosMalla;
    // Whole-number division: 32 samples over 10 cells add 3 extra rows and columns, and more cells
    // than samples add none. The marks get no such margin.
    const int32_t per_cell = CeldasPorTesela > 0 ? MuestrasTesela / CeldasPorTesela : 0;
    AlturasMalla.redim(0, points + per_cell, 0, points + per_cell);
    NormalesMallaC.redim(0, points + per_cell, 0, points + per_cell);
    MarcasMallaC.redim(0, points, 0, points);
}

void reset_terrain_height_globals() {
    forget_flight_ground();
    AlturasMalla.clear();
    NormalesMallaC.clear();
    MarcasMallaC.clear();
    OrigenVentanaC = {};
    AlturaMinTerreno = AlturaMaxTerreno = 0;
    MuestrasDM.clear();
}

}  // namespace vant
