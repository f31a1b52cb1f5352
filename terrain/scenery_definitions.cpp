/*
 * Finds the scenery's building and tree definition files and ties each to a ground texture index.
 * Lee_Bui and Lee_Trees take the land types' files first, then the photo tiles' files, whose names
 * are turned into tile numbers and looked up in Celdas. Photo tiles' buildings are read at once,
 * but for their trees only a code is noted, and the file is read when the tile's texture is
 * loaded. Both readers need the cells' texture slots and TotalTexturasTerreno to be set
 * beforehand.
 */
#include "terrain/scenery_definitions.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/random/random.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "terrain/landscape_textures.h"
#include "terrain/session_textures.h"

namespace vant {

int16_t NumDefEdificios = 0;
int16_t RadioEdificios = 0;
Table2D<int16_t> RejillaEdificios{"RejillaEdificios"};
ZeroBasedTable<int16_t> DefEdificios{"DefEdificios"};
int16_t NumDefArboles = 0;
int16_t RadioArboles = 0;
Table2D<int16_t> RejillaArboles{"RejillaArboles"};
ZeroBasedTable<std::string> CodigoArboles{"CodigoArboles"};

namespace {

bool ends_with_ignoring_case(const std::string& s, const std::string& end) {
    if (s.size() < end.size()) return false;
    // The casts are needed because std::tolower is undefined for negative values other than EOF,
    // which a plain char can hold.
    for (size_t k = 0; k < end.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - end.size() + k])) !=
            std::tolower(static_cast<unsigned char>(end[k])))
            return false;
    return true;
}

bool starts_with_ignoring_case(const std::string& s, const std::string& start) {
    if (s.size() < start.size()) return false;
    for (size_t k = 0; k < start.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(s[k])) != std::tolower(static_cast<unsigned char>(start[k])))
            return false;
    return true;
}

std::string base_name(const std::string& name) { return name.substr(0, name.find('.')); }

template <class T>
void grow_records(Table2D<T>& table, int32_t slots, int32_t length) {
    Table2D<T> grown;
    grown.redim(1, slots, 1, length);
    // Copies the part both sizes share; records beyond a smaller new size are dropped.
    for (int32_t k = 1; k <= slots && k <= table.upper1(); ++k)
        for (int32_t m = 1; m <= table.upper2() && m <= length; ++m) grown(k, m) = table(k, m);
    table = std::move(grown);
}

// Trees spread evenly over every cell of a tile at the tree gap, with a texture of either series.
void plant_random_trees(int16_t t) {
    const int32_t cells_side = CeldasPorTesela;
    // Needs DistanciaArboles above 0. With 1000 m cells and a 200 m gap this is 25, so the cells
    // start at records 1, 26, 51 and so on. The loop below goes one past the last cell to give
    // that cell an end.
    const double per_cell = std::pow(TamCeldaX / DistanciaArboles, 2);
    for (int32_t q = 1; q <= cells_side * cells_side + 1; ++q)
        IndiceArboles(t, q) = round_to_int32(per_cell * (q - 1) + 1);
    for (int32_t a = 0; a < cells_side; ++a) {
        for (int32_t b = 0; b < cells_side; ++b) {
            const int32_t q = cells_side * a + b + 1;
            // Has to come before the writes below, which run up to this index. The 100 spare
            // records save a full copy at each small overrun.
            if (IndiceArboles(t, q + 1) > CapacidadArboles) {
                CapacidadArboles = IndiceArboles(t, q + 1) + 100;
                grow_records(Arboles, NumDefArboles, CapacidadArboles);
            }
            // The last record of a cell is written again as the first of the next.
            for (int32_t r = IndiceArboles(t, q); r <= IndiceArboles(t, q + 1); ++r) {
                Tree& tree = Arboles(t, r);
                tree.x = static_cast<float>(a + Rnd());
                tree.z = static_cast<float>(b + Rnd());
                // Adding 1 before the integer part is taken makes types start at 1: a draw of 0.5
                // with 4 textures gives 3.
                tree.type = static_cast<int16_t>(int_part(Rnd() * NumTexTree + 1));
            }
        }
    }
}

}  // namespace

std::vector<std::string> list_scenery_files(const std::string& prefix, const std::string& suffix) {
    std::vector<std::string> names = folder_names(real_path(CarpetaEscenario), FolderEntries::files);
    std::erase_if(names, [&](const std::string& name) {
        return !starts_with_ignoring_case(name, prefix) || !ends_with_ignoring_case(name, suffix);
    });
    // Lee_Bui numbers definitions by position in this list, so sorting keeps the numbers
    // independent of the folder's own order.
    std::sort(names.begin(), names.end());
    return names;
}

void photo_tile_numbers(const std::string& name, int32_t& x, int32_t& z) {
    auto number = [&](size_t from) {
        // The size check matters because substr throws when its start lies past the end of the
        // name.
        const std::string part = name.size() > from ? name.substr(from, 3) : std::string();
        const double v = val(part);
        return fits_int16(v) ? round_to_int16(v) : int16_t{0};
    };
    // "TF012034.bmp" gives x = 12 and z = 34.
    x = number(2);
    z = number(5);
}

int16_t photo_tile_texture(const std::string& name) {
    int32_t x = 0, z = 0;
    photo_tile_numbers(name, x, z);
    const int32_t t = CeldasPorTesela;
    // Any cell of the tile names it: look at the tile's first cell.
    const int32_t i = (x / t) * t + 1, j = (z / t) * t + 1;
    // With 4 cells per tile, x = 13 and z = 6 lead to cell (13, 5). mark_tile_cells writes the
    // slot there, so it must run first.
    return Celdas.contains(i, j) ? Celdas(i, j).texture_slot : int16_t{0};
}

bool Lee_Bui() {
    const std::vector<std::string> names = list_scenery_files("TF", ".bui");
    // Land types take definitions 1 to NumTiposTerreno and the listed files follow: with 7 land
    // types, the first file is definition 8.
    NumDefEdificios = static_cast<int16_t>(NumTiposTerreno + names.size());
    RadioEdificios = round_to_int16(6000.0 / TamCeldaX);
    RejillaEdificios.redim(0, 2 * RadioEdificios, 0, 2 * RadioEdificios);
    DefEdificios.redim(TotalTexturasTerreno);
    for (int n = 1; n <= NumTiposTerreno; ++n) {
        const std::string path = CarpetaEscenario + "landscape" + std::to_string(n) + ".bui";
        if (!Existe_Fichero(path)) continue;
        DefEdificios[n] = n;
        Lee_Definicion_Bui(n, path);
    }
    for (size_t j = 0; j < names.size(); ++j) {
        const int16_t def = static_cast<int16_t>(NumTiposTerreno + j + 1);
        const int16_t e = photo_tile_texture(names[j]);
        // The file is read below even if its tile has no texture index, but then no index refers
        // to it. Index 0 is never assigned.
        if (DefEdificios.contains(e) && e > 0) DefEdificios[e] = def;
        Lee_Definicion_Bui(def, CarpetaEscenario + base_name(names[j]) + ".bui");
    }
    return true;
}

bool Lee_Trees() {
    const float tile_m = CeldasPorTesela * TamCeldaX;
    // Limits a tile to about 100 x 100 trees: a 4000 m tile gets a gap of at least 40 m.
    if (DistanciaArboles > 0 && DistanciaArboles < tile_m / 100) DistanciaArboles = tile_m / 100;
    const std::vector<std::string> names = list_scenery_files("TF", ".dat");
    // Photo tiles hold trees by texture slot, not by file. The count must be set before
    // plant_random_trees, which sizes Arboles with it.
    NumDefArboles = static_cast<int16_t>(UltimaTexturaVentana + NumSlotsFoto);
    RadioArboles = round_to_int16(DistanciaVision / 5.0 / TamCeldaX);
    RejillaArboles.redim(0, 2 * RadioArboles, 0, 2 * RadioArboles);
    CodigoArboles.redim(TotalTexturasTerreno);
    for (int n = 1; n <= NumTiposTerreno; ++n) {
        const std::string path = CarpetaEscenario + "landscape" + std::to_string(n) + ".dat";
        if (!Existe_Fichero(path)) continue;
        CodigoArboles[n] = std::to_string(n);
        // The code "2" is not zero, so a land type whose file yields nothing is passed over by the
        // random planting below.
        if (Lee_Definicion_Arboles(n, path) == 0) CodigoArboles[n] = "2";
    }
    for (int16_t t = 1; t <= 4 && t <= NumTiposTerreno; ++t)
        if (val(CodigoArboles[t]) == 0) plant_random_trees(t);
    for (const std::string& name : names) {
        const int16_t e = photo_tile_texture(name);
        // "TF012034.dat" gives "012034", from which read_tile_trees rebuilds the file name. The
        // listed names start with "TF", so position 2 is within range.
        if (e > 0 && CodigoArboles.contains(e)) CodigoArboles[e] = base_name(name).substr(2, 6);
    }
    return true;
}

// The definition table keeps its full size, so it can still be indexed by any ground texture.
void clear_building_tables() {
    RadioEdificios = 0;
    RejillaEdificios.redim(0, 0, 0, 0);
    Edificios.redim(1, 1, 1, 1);
    DefEdificios.redim(TotalTexturasTerreno);
}

void clear_tree_tables() {
    RadioArboles = 0;
    RejillaArboles.redim(0, 0, 0, 0);
    Arboles.redim(1, 3, 1, 1);
    CodigoArboles.redim(TotalTexturasTerreno);
}

// Edificios and Arboles are left alone here, as they belong to records.
void reset_scenery_definitions_globals() {
    NumDefEdificios = RadioEdificios = NumDefArboles = RadioArboles = 0;
    RejillaEdificios.clear();
    RejillaArboles.clear();
    DefEdificios.clear();
    CodigoArboles.clear();
}

}  // namespace vant
