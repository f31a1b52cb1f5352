#include "records/trees_and_buildings.h"

#include <cmath>
#include <vector>

#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

Table2D<Building> Edificios{"Edificios"};
Table2D<int32_t> IndiceEdificios{"IndiceEdificios"};
int32_t CapacidadEdificios = 0;
Table2D<Tree> Arboles{"Arboles"};
Table2D<int32_t> IndiceArboles{"IndiceArboles"};
int32_t CapacidadArboles = 0;
int16_t NumTiposArbol = 0;

namespace {

constexpr double kPi = 3.14159265;   // the value the stored angles were computed with
constexpr int16_t kTreeFileWithNames = 605;

// One record of a definition file, before it is indexed.
struct CellRecord {
    int32_t cell = 0;
    float x = 0, z = 0;
    int16_t angle_deg = 0;
    std::string name;
};

// Widens the second dimension to 1..length, keeping every slot's contents.
template <class T>
void grow_second_dimension(Table2D<T>& table, int32_t slots, int32_t length) {
    Table2D<T> grown;
    grown.redim(1, slots, 1, length);
    for (int32_t k = 1; k <= slots; ++k)
        for (int32_t m = 1; m <= table.upper2() && m <= length; ++m) grown(k, m) = table(k, m);
    table = std::move(grown);
}

// Reads the records to the end of the file. Records whose cell lies outside the tile, or before
// the cell of the record before (the index needs ascending cells), are left out. False when a
// value could not be read; the records before it stay.
bool read_cell_records(TextReader& in, int32_t cells, bool with_name, bool building, std::vector<CellRecord>& records) {
    int32_t current = 1;
    while (!in.eof()) {
        CellRecord r;
        int16_t cell = 0;
        bool ok = in.input(cell) && in.input(r.x) && in.input(r.z);
        if (ok && building) ok = in.input(r.angle_deg);
        if (ok && with_name) ok = in.input(r.name);
        if (!ok) return false;
        if (cell < current || cell > cells) continue;
        r.cell = current = cell;
        records.push_back(std::move(r));
    }
    return true;
}

// First record number of every local cell 1..cells + 1 from records in ascending cells.
void fill_cell_index(Table2D<int32_t>& index, int16_t k, int32_t cells, const std::vector<CellRecord>& records) {
    index(k, 1) = 1;
    int32_t current = 1;
    int32_t count = 0;
    for (const CellRecord& r : records) {
        ++count;
        for (int32_t d = current + 1; d <= r.cell; ++d) index(k, d) = count;
        current = r.cell;
    }
    for (int32_t d = current + 1; d <= cells + 1; ++d) index(k, d) = count + 1;
}

int16_t tree_type(const std::string& name) {
    if (name.empty()) return static_cast<int16_t>(std::floor(Rnd() * NumTiposArbol + 1));
    // The kind is the number after the name's first four letters: "tree3" is kind 3.
    return round_to_int16(val(name.size() > 4 ? std::string_view(name).substr(4) : std::string_view()));
}

// Kept as a double: a position far off the tile (a typo in the file) gives a cell far outside
// 1..n^2 instead of one that wraps round into the tile.
double local_cell(const Tree& tree) {
    return CeldasPorTesela * std::floor(static_cast<double>(tree.x)) + std::floor(static_cast<double>(tree.z)) + 1;
}

// Drops trees at random down to about one per DistanciaArboles square of the tile, then packs
// the kept ones to the front and rebuilds the cell index from their positions.
int32_t thin_trees(int16_t k, int32_t count) {
    if (DistanciaArboles <= 0) return count;   // no gap set: every tree stays
    const double per_tile = std::pow(4000.0 / DistanciaArboles, 2);
    if (count <= 1.1 * per_tile) return count;
    const double keep_chance = per_tile / count;
    for (int32_t t = 1; t <= count; ++t)
        if (Rnd() > keep_chance) Arboles(k, t).type = 0;

    // When every tree before the first change of cell went, the tree there stays as kind 1, so
    // that a thinned tile never starts empty.
    double previous_cell = 1;
    int32_t kept_before = 0;
    for (int32_t t = 1; t <= count; ++t) {
        if (local_cell(Arboles(k, t)) != previous_cell) {
            if (kept_before == 0) Arboles(k, t).type = 1;
            break;
        }
        if (Arboles(k, t).type > 0) ++kept_before;
        previous_cell = local_cell(Arboles(k, t));
    }

    int32_t kept = 0;
    for (int32_t t = 1; t <= count; ++t)
        if (Arboles(k, t).type > 0) Arboles(k, ++kept) = Arboles(k, t);
    const int32_t cells = CeldasPorTesela * CeldasPorTesela;
    int32_t first = 1;
    for (int32_t c = 1; c <= cells + 1; ++c) {
        while (first <= kept && local_cell(Arboles(k, first)) < c) ++first;
        IndiceArboles(k, c) = first;
    }
    return kept;
}

}  // namespace

void size_tree_and_building_slots(int16_t slots) {
    const int32_t cells = CeldasPorTesela * CeldasPorTesela;
    IndiceEdificios.redim(1, slots, 1, cells + 1);
    IndiceArboles.redim(1, slots, 1, cells + 1);
    CapacidadEdificios = 0;
    CapacidadArboles = 0;
    Edificios.redim(1, slots, 1, 0);
    Arboles.redim(1, slots, 1, 0);
}

bool Lee_Definicion_Bui(int16_t k, const std::string& path) {
    TextReader in;
    const int32_t cells = CeldasPorTesela * CeldasPorTesela;
    if (!IndiceEdificios.contains(k, cells + 1) || !in.open(real_path(path))) return false;
    int16_t n = 0;
    if (!in.input(n) || n != CeldasPorTesela) {
        // Refused alone: the scenery goes on without this texture's buildings.
        message_box("Error in " + shown_path(path) + " definition");
        return false;
    }
    std::vector<CellRecord> records;
    const bool whole = read_cell_records(in, cells, true, true, records);
    const int32_t count = static_cast<int32_t>(records.size());
    if (count > CapacidadEdificios) {
        grow_second_dimension(Edificios, IndiceEdificios.upper1(), count);
        CapacidadEdificios = count;
    }
    for (int32_t m = 1; m <= count; ++m) {
        const CellRecord& r = records[static_cast<size_t>(m - 1)];
        Building& b = Edificios(k, m);
        b.x = r.x;
        b.z = r.z;
        b.angle = static_cast<float>(-r.angle_deg * kPi / 180);
        b.type = r.name.empty() ? 0 : Busca_Nombre(r.name);
    }
    fill_cell_index(IndiceEdificios, k, cells, records);
    return whole;
}

int32_t Lee_Definicion_Arboles(int16_t k, const std::string& path) {
    TextReader in;
    const int32_t cells = CeldasPorTesela * CeldasPorTesela;
    if (!IndiceArboles.contains(k, cells + 1) || !in.open(real_path(path))) return 0;
    int16_t first = 0, n = 0;
    if (!in.input(first)) return 0;
    const bool with_names = first == kTreeFileWithNames;
    n = first;
    if (with_names && !in.input(n)) return 0;
    if (n != CeldasPorTesela) {
        message_box("Error in " + shown_path(path) +
                    " definition.\nNumber of divisions (nuv) doesn't match terrain definition (nuv = " +
                    std::to_string(CeldasPorTesela) + ")\nYou can remove it if you want not to continue receiving this message.");
        return 0;
    }
    std::vector<CellRecord> records;
    read_cell_records(in, cells, with_names, false, records);
    const int32_t count = static_cast<int32_t>(records.size());
    if (count > CapacidadArboles) {
        // The capacity grows as it did record by record: count + 100 each time it is exceeded.
        while (CapacidadArboles < count) CapacidadArboles += 101;
        grow_second_dimension(Arboles, IndiceArboles.upper1(), CapacidadArboles);
    }
    for (int32_t m = 1; m <= count; ++m) {
        const CellRecord& r = records[static_cast<size_t>(m - 1)];
        Tree& t = Arboles(k, m);
        t.x = r.x;
        t.z = r.z;
        t.type = tree_type(r.name);
    }
    fill_cell_index(IndiceArboles, k, cells, records);
    return thin_trees(k, count);
}

void reset_trees_and_buildings_globals() {
    Edificios.clear();
    IndiceEdificios.clear();
    CapacidadEdificios = 0;
    Arboles.clear();
    IndiceArboles.clear();
    CapacidadArboles = 0;
    NumTiposArbol = 0;
}

}  // namespace vant
