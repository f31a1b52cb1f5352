/*
 * Loads the objects that a scenery places in the world and builds the index that finds structures
 * by terrain cell. Rivers, roads, cities, references and birds are read independently, each into
 * its own global table and count. Structures take several steps: names become type numbers, each
 * object gets a group, and add_structure_record files it under one or more cells.
 * Estructuras_Celdas must run after the last record is added, because it sorts the table and
 * stores record numbers in the cells. Records added later would be out of order and unreachable
 * through those numbers.
 */
#include "records/scenery_objects.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "records/files_internal.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/binary_record.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

// Points are read into 1 onwards although the table starts at 0, so a point number from the file
// can be used directly as an index.
ZeroBasedTable<LinePoint> PuntosRios{"PuntosRios"};
int16_t NumPuntosRios = 0;
ZeroBasedTable<LinePoint> PuntosCarreteras{"PuntosCarreteras"};
int16_t NumPuntosCarreteras = 0;
OneBasedTable<City> Ciudades{"Ciudades"};
int16_t NumCiudades = 0;
// Filled from 0, unlike the other tables here, so NumReferencias is one past the last index.
ZeroBasedTable<GeoReference> Referencias{"Referencias"};
int16_t NumReferencias = 0;
OneBasedTable<BirdType> BirdTypes{"BirdTypes"};
int16_t NumBirdTypes = 0;
OneBasedTable<StructureType> TiposEstructura{"TiposEstructura"};
int16_t NumTiposEstructura = 0;
OneBasedTable<StructureType> xModelos{"xModelos"};
int16_t NumxModelos = 0;
OneBasedTable<StructureRecord> Estructuras{"Estructuras"};
int32_t NumEstructuras = 0;
OneBasedTable<StructureGroup> GruposEstructuras{"GruposEstructuras"};
int16_t NumGruposEstructuras = 0;

namespace {

// Two 16-bit integers and three floats, as listed in LinePoint::members; this must change with
// them, since the reader divides the bytes left by it.
constexpr size_t kLinePointBytes = 16;
constexpr double kPi = 3.14159265;   // the value every stored angle was computed with

// The table and count are emptied first, so a failed read leaves no points from an earlier
// scenery.
bool read_line_points(const char* file_name, ZeroBasedTable<LinePoint>& points, int16_t& count) {
    count = 0;
    points.redim(0);
    std::string bytes;
    const std::string path = files::scenery_path(file_name);
    if (!file_exists(path) || !read_file(path, bytes)) return false;
    BinaryReader in(bytes);
    int16_t n = 0;
    in.get(n);
    if (!in.ok() || n < 0) return false;
    // A count beyond the bytes present keeps the whole points that are there.
    const int16_t whole = static_cast<int16_t>(std::min<size_t>(static_cast<size_t>(n), in.remaining() / kLinePointBytes));
    // With a stored count of 10 and 100 bytes left, 100 / 16 gives 6: six points are loaded and
    // the result is false, though those six remain usable.
    points.redim(whole);
    for (int i = 1; i <= whole; ++i) in.get(points[i]);
    count = whole;
    return whole == n;
}

// Gives the 1-based number of a name, matched exactly including case, by a linear search. A new
// entry has only its name; its extents stay 0 until the model is loaded.
int16_t find_or_add(OneBasedTable<StructureType>& table, int16_t& count, const std::string& name) {
    for (int i = 1; i <= count; ++i)
        if (table[i].name == name) return i;
    // The 16-bit index cannot grow past its limit; the last entry then stands for the rest.
    if (count == std::numeric_limits<int16_t>::max()) return count;
    ++count;
    table.redim_preserve(count);
    table[count] = StructureType{};
    table[count].name = name;
    return count;
}

bool contains_ignoring_case(std::string_view text, std::string_view part) {
    // Folds only the ASCII letters A to Z, so the result does not depend on the locale.
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

void append_city(int32_t cell_i, int32_t cell_j, const std::string& name) {
    ++NumCiudades;
    Ciudades.redim_preserve(NumCiudades);
    City& city = Ciudades[NumCiudades];
    // Clamped before narrowing: cell 40000 becomes 32767, where a plain cast would wrap it to
    // -25536 and move the city to the other side.
    city.cell_i = static_cast<int16_t>(std::clamp<int32_t>(cell_i, INT16_MIN, INT16_MAX));
    city.cell_j = static_cast<int16_t>(std::clamp<int32_t>(cell_j, INT16_MIN, INT16_MAX));
    city.name = name;
    city.attached = 0;
}

// "Cities.dat": world positions. A name with "-" or "City" is not a city of its own but a line
// that belongs to the city before it.
bool read_cities_dat(const std::string& path, bool all) {
    TextReader in;
    if (!in.open(path)) return false;
    while (!in.eof()) {
        float x = 0, z = 0;
        std::string name;
        if (!(in.input(x) && in.input(z) && in.input(name))) return false;
        const bool own_city = name.find('-') == std::string::npos && name.find("City") == std::string::npos;
        // With all set, each line becomes a city of its own and no attached count is raised.
        if (own_city || all) {
            append_city(files::cell_index(x, TamCeldaX), files::cell_index(z, TamCeldaZ), name);
        } else if (NumCiudades > 0) {
            // A line of this sort before the first city has nothing to belong to and is dropped.
            ++Ciudades[NumCiudades].attached;
        }
    }
    return true;
}

// "Cities.txt": cells as they stand; lines without a name are skipped.
bool read_cities_txt(const std::string& path, bool all) {
    TextReader in;
    if (!in.open(path)) return false;
    while (!in.eof()) {
        int32_t cell_i = 0, cell_j = 0;
        std::string name;
        if (!(in.input(cell_i) && in.input(cell_j) && in.input(name))) return false;
        if (name.empty()) continue;
        const bool own_city = name.find('-') == std::string::npos && name.find("City") == std::string::npos;
        if (own_city || all) append_city(cell_i, cell_j, name);
        else if (NumCiudades > 0) ++Ciudades[NumCiudades].attached;
    }
    return true;
}

// Sorts records first..last (inclusive) by a key with the selection sort the index was built
// with: each place takes the first of the smallest keys strictly below its own.
template <class Key>
void selection_sort(int32_t first, int32_t last, Key key) {
    // The swap can change the order of equal keys: keys 2a, 2b, 1 come out as 1, 2b, 2a. Callers
    // cannot rely on an earlier sort surviving this one.
    for (int32_t s = first; s < last; ++s) {
        int32_t best = s;
        for (int32_t t = s + 1; t <= last; ++t)
            if (key(Estructuras[t]) < key(Estructuras[best])) best = t;
        if (best != s) std::swap(Estructuras[s], Estructuras[best]);
    }
}

}  // namespace

bool Lee_Rios() { return Lee_Rios_Dat(); }
bool Lee_Rios_Dat() { return read_line_points("Rivers.dat", PuntosRios, NumPuntosRios); }
bool Lee_Carreteras() { return Lee_Carreteras_Dat(); }
bool Lee_Carreteras_Dat() { return read_line_points("Roads.dat", PuntosCarreteras, NumPuntosCarreteras); }

bool Lee_Ciudades(bool all) {
    NumCiudades = 0;
    Ciudades.clear();
    const std::string dat = files::scenery_path("Cities.dat");
    // The .dat file decides the result once it exists; a damaged one is not followed by an attempt
    // at the .txt file.
    if (file_exists(dat)) return read_cities_dat(dat, all);
    const std::string txt = files::scenery_path("Cities.txt");
    if (file_exists(txt)) return read_cities_txt(txt, all);
    return false;
}

bool Lee_Referencias() {
    NumReferencias = 0;
    Referencias.clear();
    TextReader in;
    if (!in.open(files::scenery_path("GeographicReferences.txt"))) return false;
    std::string line;
    // The first empty line ends the list and still counts as success.
    while (!in.eof() && in.line_input(line) && !line.empty()) {
        GeoReference reference;
        reference.name = Lee_Campo_Texto(line, 1);
        const float latitude = Lee_Campo(line, 2);
        // The sign is turned here: 5 in the file reaches Geo_A_Mundo as -5.
        float longitude_west = -Lee_Campo(line, 3);
        int16_t zone = 0;
        Geo_A_Mundo(latitude, longitude_west, reference.x, reference.z, zone);
        // Needs the x and z that Geo_A_Mundo has just set; reference.y is still 0 when passed in.
        reference.y = Altura_Suelo(reference.x, reference.y, reference.z);
        if (NumReferencias == std::numeric_limits<int16_t>::max()) break;
        // The count serves as the new upper bound before it is raised, since the entries start at
        // 0.
        Referencias.redim_preserve(NumReferencias);
        Referencias[NumReferencias] = reference;
        ++NumReferencias;
    }
    return true;
}

bool Lee_Birds() {
    NumBirdTypes = 0;
    BirdTypes.clear();
    const std::string path = files::scenery_path("Birds.txt");
    TextReader in;
    if (!file_exists(path) || !in.open(path)) return false;
    while (!in.eof()) {
        BirdType bird;
        // The fields come in file order, which differs from the order in BirdType. Reading into a
        // local keeps a half-read record out of the table.
        if (!(in.input(bird.model) && in.input(bird.flag1) && in.input(bird.flag2) && in.input(bird.value1) &&
              in.input(bird.value2) && in.input(bird.count)))
            return false;
        if (NumBirdTypes == std::numeric_limits<int16_t>::max()) break;
        ++NumBirdTypes;
        BirdTypes.redim_preserve(NumBirdTypes);
        BirdTypes[NumBirdTypes] = bird;
    }
    return true;
}

// The two functions number separate tables, so an index from one means nothing in the other.
int16_t Busca_Nombre(const std::string& name) { return find_or_add(TiposEstructura, NumTiposEstructura, name); }
int16_t Busca_Nombre1(const std::string& name) { return find_or_add(xModelos, NumxModelos, name); }

int16_t Clase_Estructura(const std::string& name) {
    // Tested first and matched anywhere in the name in either case, whereas the turbine names must
    // match in full: "HillLayout" gives 97, "turbine" 98 and "turbine2" 99.
    if (contains_ignoring_case(name, "layout")) return kKindLayoutModel;
    if (name == "78mturbine" || name == "turbine") return kKindTurbine;
    return kKindModel;
}

int16_t new_structure_group() {
    // At the 16-bit limit the last group takes the rest, rather than a number wrapping round.
    if (NumGruposEstructuras == std::numeric_limits<int16_t>::max()) return NumGruposEstructuras;
    ++NumGruposEstructuras;
    GruposEstructuras.redim_preserve(NumGruposEstructuras);
    // The group starts with no records; add_structure_record counts them, so a group whose object
    // lies wholly outside the grid stays at 0.
    GruposEstructuras[NumGruposEstructuras] = StructureGroup{};
    return NumGruposEstructuras;
}

// The registration point chooses the cell and tile position only; the record keeps the object's
// own x and z. All refusals come before the first change, so false leaves the tables as they were.
bool add_structure_record(float reg_x, float reg_z, const StructureRecord& object, int16_t group) {
    const int32_t cell_i = files::cell_index(reg_x, TamCeldaX);
    const int32_t cell_j = files::cell_index(reg_z, TamCeldaZ);
    // The cells carry the first record's number in 16 bits.
    if (!files::cell_in_grid(cell_i, cell_j) || NumEstructuras >= std::numeric_limits<int16_t>::max()) return false;
    if (!GruposEstructuras.contains(group)) return false;
    ++NumEstructuras;
    Estructuras.redim_preserve(NumEstructuras);
    StructureRecord& record = Estructuras[NumEstructuras];
    // The whole object is copied first, then the fields that belong to this registration are set
    // over it.
    record = object;
    record.cell_i = static_cast<int16_t>(cell_i);
    record.cell_j = static_cast<int16_t>(cell_j);
    record.group = group;
    record.tile_x = Coordenada_Tile(reg_x, TamCeldaX);
    record.tile_z = Coordenada_Tile(reg_z, TamCeldaZ);
    record.fitted = 0;
    ++GruposEstructuras[group].records;
    return true;
}

void Coloca_Estructuras() {
    // The first and last route points get no pylon: with NumPuntosRuta at 5, points 2, 3 and 4 do.
    for (int32_t k = 2; k <= NumPuntosRuta - 1; ++k) {
        if (!Ruta.contains(k)) break;
        StructureRecord pylon;
        pylon.x = Ruta[k].x;
        pylon.z = Ruta[k].z;
        pylon.kind = kKindPylon;
        pylon.index = static_cast<int16_t>(k);
        add_structure_record(pylon.x, pylon.z, pylon, new_structure_group());
    }
}

bool Lee_Estructuras1() {
    const std::string path = files::scenery_path("Structures.txt");
    TextReader in;
    if (!file_exists(path) || !in.open(path)) return false;
    std::string line;
    while (!in.eof()) {
        if (!in.line_input(line)) return false;
        TextReader fields;
        fields.open_bytes(line);
        std::string name;
        if (!fields.input(name)) return false;
        // Called for its effect of adding the name; the number is not needed yet.
        Busca_Nombre(name);
    }
    return true;
}

// The extents of each type decide how many records an object gets, so they have to be filled in
// beforehand. A type still at 0 counts as narrow and gets one record.
bool Lee_Estructuras() {
    const std::string path = files::scenery_path("Structures.txt");
    TextReader in;
    if (!file_exists(path) || !in.open(path)) return false;
    while (!in.eof()) {
        std::string name;
        float x = 0, z = 0, height = 0, angle_deg = 0, scale = 0;
        if (!(in.input(name) && in.input(x) && in.input(z) && in.input(height) && in.input(angle_deg) &&
              in.input(scale)))
            return false;
        StructureRecord object;
        object.kind = Clase_Estructura(name);
        object.index = Busca_Nombre(name);
        object.x = x;
        object.z = z;
        object.angle = static_cast<float>(angle_deg * kPi / 180);
        object.scale = scale;
        object.height = height;
        const int16_t group = new_structure_group();
        // The reference is used only while no name is being added, as adding one re-sizes the
        // table.
        const StructureType& type = TiposEstructura[object.index];
        // The x extent alone decides. An object at (1000, 2000) reaching from -20 to 20 both ways
        // is registered at x 980 and 1020 with z 1980 and 2020. Corners may share a cell, which
        // then holds several records of one group.
        if (std::abs(type.min_x - type.max_x) <= 10) {
            add_structure_record(x, z, object, group);
        } else {
            // One record per corner of the model's extents; the extents are not turned with the model.
            add_structure_record(x + type.min_x, z + type.min_z, object, group);
            add_structure_record(x + type.min_x, z + type.max_z, object, group);
            add_structure_record(x + type.max_x, z + type.max_z, object, group);
            add_structure_record(x + type.max_x, z + type.min_z, object, group);
        }
    }
    return true;
}

void Estructuras_Celdas() {
    const int32_t n = NumEstructuras;
    selection_sort(1, n, [](const StructureRecord& r) { return r.cell_i; });
    // Sorts by cell_j inside each run of equal cell_i. A whole-table sort by cell_j followed by
    // one by cell_i would not do, as the sort does not keep equal keys in order.
    for (int32_t run = 1; run <= n;) {
        int32_t end = run;
        while (end < n && Estructuras[end + 1].cell_i == Estructuras[run].cell_i) ++end;
        selection_sort(run, end, [](const StructureRecord& r) { return r.cell_j; });
        run = end + 1;
    }
    // Going backwards lets the lowest number win: for records 4, 5 and 6 in one cell, 6, 5 and
    // then 4 are stored. Cells without records are not written.
    for (int32_t k = n; k >= 1; --k) {
        const StructureRecord& r = Estructuras[k];
        if (files::cell_in_grid(r.cell_i, r.cell_j)) Celdas(r.cell_i, r.cell_j).first_structure = static_cast<int16_t>(k);
    }
    // Within each cell the layout models lead, in the order they appeared; the renderer fits
    // them to the ground before it draws what stands on them.
    for (int32_t run = 1; run <= n;) {
        int32_t end = run;
        while (end < n && Estructuras[end + 1].cell_i == Estructuras[run].cell_i &&
               Estructuras[end + 1].cell_j == Estructuras[run].cell_j)
            ++end;
        // The next place for a layout model. Swaps stay within the cell's run, so first_structure
        // remains right, but other kinds may change order: M1, M2, L1 becomes L1, M2, M1.
        int32_t place = run;
        for (int32_t r = run; r <= end; ++r)
            if (Estructuras[r].kind == kKindLayoutModel) std::swap(Estructuras[r], Estructuras[place++]);
        run = end + 1;
    }
}

// Each count goes to 0 with its table, since loops run up to the count.
void reset_scenery_objects_globals() {
    PuntosRios.clear();
    NumPuntosRios = 0;
    PuntosCarreteras.clear();
    NumPuntosCarreteras = 0;
    Ciudades.clear();
    NumCiudades = 0;
    Referencias.clear();
    NumReferencias = 0;
    BirdTypes.clear();
    NumBirdTypes = 0;
    TiposEstructura.clear();
    NumTiposEstructura = 0;
    xModelos.clear();
    NumxModelos = 0;
    Estructuras.clear();
    NumEstructuras = 0;
    GruposEstructuras.clear();
    NumGruposEstructuras = 0;
}

}  // namespace vant
