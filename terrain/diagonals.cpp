#include "terrain/diagonals.h"

#include "records/records.h"

namespace vant {

namespace {

constexpr int16_t kOrdinary = 1, kWater = 2, kCoast = 11;

int16_t land_type_textures() { return NumTiposTerreno > 0 ? NumTiposTerreno : 6; }

int16_t type_at(int32_t x, int32_t z) { return Celdas(x, z).land_type; }

int16_t choose_diagonal(int32_t x, int32_t z) {
    const int16_t here = type_at(x, z), above = type_at(x, z + 1);
    if (here == above) {
        if (x == 0 || z == 0) return 1;
        return type_at(x + 1, z) == here && type_at(x - 1, z + 1) == here ? 1 : 2;
    }
    if (here < above) return here >= type_at(x + 1, z + 1) ? 2 : 1;
    return 1;
}

// The land type shared by the three corners of half B, 0 when they differ.
int16_t half_b_type(int32_t x, int32_t z, int16_t diagonal) {
    const int16_t first = diagonal == 1 ? type_at(x + 1, z) : type_at(x, z);
    const int16_t second = type_at(x, z + 1), third = type_at(x + 1, z + 1);
    return first == second && second == third ? first : 0;
}

void set_classes(int32_t x, int32_t z) {
    CeldaTerreno& cell = Celdas(x, z);
    int16_t cls = kOrdinary;
    if (cell.texture_slot > land_type_textures()) {
        cell.land_type = cell.texture_slot;
    } else {
        const int16_t k = half_b_type(x, z, cell.diagonal);
        if (k < 1 || k > land_type_textures() || k == 2) {
            cls = kWater;
            cell.land_type = 2;
        } else if (k == 6) {
            cls = kCoast;
            cell.land_type = 5;
        } else {
            cell.land_type = k;
        }
    }
    ClaseTransicion(x, z) = ClaseTransicion1(x, z) = cls;
}

}  // namespace

void DefineDiagonales() {
    const int32_t nx = Celdas_NX, nz = Celdas_NZ;
    for (int32_t x = 0; x <= nx; ++x)
        for (int32_t z = 0; z <= nz; ++z) Celdas(x, z).diagonal = choose_diagonal(x, z);
    ClaseTransicion.redim(0, nx + 1, 0, nz + 1);
    ClaseTransicion1.redim(0, nx + 1, 0, nz + 1);
    // The corners a cell reads are rewritten only later in the scan, so every cell sees the land
    // types as they were when the scan began.
    for (int32_t x = 0; x <= nx; ++x)
        for (int32_t z = 0; z <= nz; ++z) set_classes(x, z);
    Extiende_Tipo_Borde(5);
    Extiende_Tipo_Borde(6);
}

}  // namespace vant
