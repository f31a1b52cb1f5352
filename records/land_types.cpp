/*
 * Turns the terrain cell grid and its two transition-class tables into answers for the texture
 * composer. The transition functions take a cell's own class and two neighbours' and match the
 * three against a small pattern table to get a code. The outline checks start at a texture
 * record's corner and test the land types around that tile. Only the border extension writes to
 * Celdas, and the tables must be filled before the lookups run. The spiral step keeps its whole
 * state in the caller's two offsets.
 */
#include "records/land_types.h"

#include "records/terrain_file.h"

namespace vant {

Table2D<int16_t> ClaseTransicion{"ClaseTransicion"};
Table2D<int16_t> ClaseTransicion1{"ClaseTransicion1"};
OneBasedTable<Tipo_TexturaTerreno> TablaTexturasSuelo{"TablaTexturasSuelo"};
int16_t NumTiposTerreno = 0;

namespace {

constexpr int16_t kPlainClass = 2;

// Here a is the neighbour in i, b the cell itself and c the neighbour in j. With t = 1, (2, 1, 1)
// gives 31 and (1, 1, 2) gives 32, while an unlisted triple such as (1, 2, 2) gives 0.
int16_t code_for(int16_t a, int16_t b, int16_t c, int16_t t, bool row_above) {
    struct Row { int16_t a, b, c, code; };
    // The order matters only for t = 2, where a cell surrounded by class 2 gives 11.
    const Row below[] = {{kPlainClass, t, kPlainClass, 11}, {t, kPlainClass, t, 21},
                         {kPlainClass, t, t, 31}, {t, t, kPlainClass, 32}};
    const Row above[] = {{kPlainClass, t, kPlainClass, 11}, {kPlainClass, t, t, 31},
                         {t, kPlainClass, t, 21}, {t, t, kPlainClass, 32}};
    for (const Row& r : row_above ? above : below)
        if (a == r.a && b == r.b && c == r.c) return r.code;
    return 0;
}

bool inside_inner_grid(int32_t i, int32_t j) { return i >= 1 && i <= Celdas_NX && j >= 1 && j <= Celdas_NZ; }

// Walks the outline from (i0, j0) to (i0 + n + 1, j0 + n + 1) in the order the composer expects.
template <class Blocks>
bool outline_free(int16_t k, Blocks blocks) {
    if (!TablaTexturasSuelo.contains(k)) return false;
    const int32_t i0 = TablaTexturasSuelo[k].EsquinaX, j0 = TablaTexturasSuelo[k].EsquinaZ;
    const int32_t far = CeldasPorTesela + 1;
    // The bounds test comes first, so Celdas is not indexed outside the inner grid. A tile whose
    // corner is at 0 therefore fails at its first cell.
    auto free_cell = [&](int32_t i, int32_t j) { return inside_inner_grid(i, j) && !blocks(Celdas(i, j).land_type); };
    for (int32_t i = i0; i <= i0 + far; ++i) if (!free_cell(i, j0)) return false;
    for (int32_t i = i0; i <= i0 + far; ++i) if (!free_cell(i, j0 + far)) return false;
    for (int32_t j = j0; j <= j0 + far; ++j) if (!free_cell(i0, j)) return false;
    for (int32_t j = j0; j <= j0 + far; ++j) if (!free_cell(i0 + far, j)) return false;
    return true;
}

void set_land_type(int32_t i, int32_t j, int16_t t) {
    if (Celdas.contains(i, j)) Celdas(i, j).land_type = t;
}

bool has_land_type(int32_t i, int32_t j, int16_t t) { return Celdas.contains(i, j) && Celdas(i, j).land_type == t; }

}  // namespace

int16_t Terreno_Vecino(int32_t i, int32_t j) {
    return Celdas(i + 1, j).diagonal == 1 ? ClaseTransicion1(i + 1, j) : ClaseTransicion(i + 1, j);
}

int16_t Terreno_Vecino1(int32_t i, int32_t j) {
    return Celdas(i - 1, j).diagonal == 1 ? ClaseTransicion(i - 1, j) : ClaseTransicion1(i - 1, j);
}

int16_t Transicion_Celda(int16_t i, int16_t j, int16_t t) {
    const int16_t b = ClaseTransicion(i, j);
    // The diagonal decides which side this triangle faces: 2 takes column i + 1, anything else i -
    // 1. Transicion_Celda1 takes the opposite side.
    const int16_t a = Celdas(i, j).diagonal == 2 ? Terreno_Vecino(i, j) : Terreno_Vecino1(i, j);
    const int16_t c = ClaseTransicion(i, j - 1);
    return code_for(a, b, c, t, false);
}

int16_t Transicion_Celda1(int16_t i, int16_t j, int16_t t) {
    const bool diagonal2 = Celdas(i, j).diagonal == 2;
    const int16_t b = ClaseTransicion1(i, j);
    const int16_t a = diagonal2 ? Terreno_Vecino1(i, j) : Terreno_Vecino(i, j);
    const int16_t c = ClaseTransicion1(i, j + 1);
    // The table has no row for (t, 2, 2), which would otherwise give 0.
    if (!diagonal2 && a == t && b == kPlainClass && c == kPlainClass) return 11;
    return code_for(a, b, c, t, true);
}

bool Celda_Libre(int16_t k) {
    return outline_free(k, [](int16_t land_type) { return land_type == 1; });
}

bool Celda_Libre1(int16_t k) {
    return outline_free(k, [](int16_t land_type) { return land_type > 1 && land_type <= NumTiposTerreno; });
}

// On a grid narrower than five lines the inner and outer cells overlap; cells outside the
// table are left alone rather than written.
void Extiende_Tipo_Borde(int16_t t) {
    const int32_t nx = Celdas_NX, nz = Celdas_NZ;
    for (int32_t j = 0; j <= nz + 1; ++j)
        if (has_land_type(2, j, t)) for (int32_t i = 0; i <= 2; ++i) set_land_type(i, j, t);
    for (int32_t j = 0; j <= nz + 1; ++j)
        if (has_land_type(nx - 2, j, t)) for (int32_t i = nx - 1; i <= nx + 1; ++i) set_land_type(i, j, t);
    // Runs after the passes along i so that corners fill: if only (2, 2) holds t, those passes set
    // (0..2, 2), and this one then carries all three columns down to j = 0.
    for (int32_t i = 0; i <= nx + 1; ++i)
        if (has_land_type(i, 2, t)) for (int32_t j = 0; j <= 2; ++j) set_land_type(i, j, t);
    for (int32_t i = 0; i <= nx + 1; ++i)
        if (has_land_type(i, nz - 2, t)) for (int32_t j = nz - 1; j <= nz + 1; ++j) set_land_type(i, j, t);
}

// From (0, 0) with limit 1 the steps go (0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1,
// 0), (-1, -1); the ninth call undoes its move and returns true.
bool Espiral_Paso(int16_t& a, int16_t& b, int32_t limit) {
    if (a > b) {
        if (a < -b) ++a;
        else ++b;
        return false;
    }
    if (a > -b) {
        --a;
        return false;
    }
    --b;
    if (b < -limit) {
        ++b;
        return true;
    }
    return false;
}

void reset_land_types_globals() {
    ClaseTransicion.clear();
    ClaseTransicion1.clear();
    TablaTexturasSuelo.clear();
    NumTiposTerreno = 0;
}

}  // namespace vant
