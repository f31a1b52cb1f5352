/*
 * Keeps a cache of height tiles read from disk for the terrain around the camera. Lee_DMs sizes
 * the tables the other calls work on and marks the tiles that have a file. load_elevation_tile
 * then fills free slots, evict_elevation_tiles frees those out of reach, and find_elevation_tile
 * answers from the slots. A slot's Indice and its tile's CargadaDM entry record the same fact
 * twice, so loading, evicting and emptying change both together.
 */
#include "terrain/elevation_tiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <vector>

#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"

namespace vant {

int16_t NumRanurasDM = 0;
Table2D<int16_t> TieneDM{"TieneDM"};
Table2D<int16_t> CargadaDM{"CargadaDM"};
ZeroBasedTable<RanuraDM> RanurasDM{"RanurasDM"};
Table3D<Vector3> NormalesDM{"NormalesDM"};

namespace {


std::string tiles_folder() { return real_path(CarpetaEscenario + "DMs"); }

bool has_dat_extension(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".dat";
}

// The "*.dat" files of the folder; false when the folder cannot be listed.
bool list_tile_files(std::vector<std::string>& names) {
    std::error_code ec;
    std::filesystem::directory_iterator it(tiles_folder(), ec), end;
    if (ec) return false;
    // An error in mid-listing ends the loop but keeps the names found so far, and the result is
    // still true.
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (has_dat_extension(name)) names.push_back(name);
    }
    return true;
}

// The number formed by the leading digits of characters first..first + 2 (1-based) of text.
int32_t leading_number(const std::string& text, size_t first) {
    int32_t value = 0;
    for (size_t p = first - 1; p < first + 2 && p < text.size(); ++p) {
        if (!std::isdigit(static_cast<unsigned char>(text[p]))) break;
        value = value * 10 + (text[p] - '0');
    }
    return value;
}

// The numbers in a name count cells, not tiles: with 4 cells per tile, "DM012020.dat" gives cells
// 12 and 20 and marks tile (3, 5). A tile outside the table is ignored.
void mark_listed_tile(const std::string& file_name) {
    const std::string stem = file_name.substr(0, file_name.find('.'));
    const int32_t cx = leading_number(stem, 3), cz = leading_number(stem, 6);
    const int32_t tx = round_to_int32(static_cast<double>(cx) / CeldasPorTesela);
    const int32_t tz = round_to_int32(static_cast<double>(cz) / CeldasPorTesela);
    if (TieneDM.contains(tx, tz)) TieneDM(tx, tz) = -1;
}

// Corner cells count from 1, so 1 comes off before the division: with 4 cells per tile, corner 9
// belongs to tile 2.
void set_cached(int32_t corner_x, int32_t corner_z, int16_t value) {
    const int32_t tx = (corner_x - 1) / CeldasPorTesela, tz = (corner_z - 1) / CeldasPorTesela;
    if (CargadaDM.contains(tx, tz)) CargadaDM(tx, tz) = value;
}

}  // namespace

void Lee_DMs() {
    const int16_t t = CeldasPorTesela > 0 ? CeldasPorTesela : 1;
    const int16_t m = MuestrasTesela;
    std::vector<std::string> names;
    // 3 files give 3 slots, 200 files give 121, and a folder that cannot be listed gives none.
    NumRanurasDM = list_tile_files(names) ? kMaxRanurasDM : 0;
    if (static_cast<int32_t>(names.size()) < NumRanurasDM) NumRanurasDM = static_cast<int16_t>(names.size());
    const int32_t ntx = (Celdas_NX - 1) / t, ntz = (Celdas_NZ - 1) / t;
    TieneDM.redim(0, ntx, 0, ntz);
    CargadaDM.redim(0, ntx, 0, ntz);
    RanurasDM.redim(NumRanurasDM - 1);
    MuestrasDM.redim(NumRanurasDM, m, m);
    NormalesDM.redim(NumRanurasDM, m, m);
    if (NumRanurasDM == 0) return;
    for (const std::string& name : names) mark_listed_tile(name);
}

void evict_elevation_tiles(float eye_x, float eye_z) {
    // floor, not a plain cast, so that a camera at a negative coordinate falls in cell -1 rather
    // than cell 0.
    const int32_t cell_x = static_cast<int32_t>(std::floor(eye_x / TamCeldaX));
    const int32_t cell_z = static_cast<int32_t>(std::floor(eye_z / TamCeldaZ));
    const int32_t reach = 5 * CeldasPorTesela;
    for (int32_t s = 0; s <= RanurasDM.upper(); ++s) {
        RanuraDM& slot = RanurasDM[s];
        if (slot.Indice < 0) continue;
        if (std::abs(slot.CeldaX - cell_x) > reach || std::abs(slot.CeldaZ - cell_z) > reach) {
            slot.Indice = -1;
            set_cached(slot.CeldaX, slot.CeldaZ, 0);
        }
    }
}

int16_t find_elevation_tile(int32_t corner_x, int32_t corner_z) {
    for (int32_t s = 0; s <= RanurasDM.upper(); ++s) {
        const RanuraDM& slot = RanurasDM[s];
        // A freed slot keeps its old corner, so the corner counts only while Indice is not
        // negative.
        if (slot.Indice >= 0 && slot.CeldaX == corner_x && slot.CeldaZ == corner_z) return static_cast<int16_t>(s);
    }
    return -1;
}

// Does not look whether the tile is cached already; call find_elevation_tile first, or one tile
// could take two slots.
int16_t load_elevation_tile(int32_t corner_x, int32_t corner_z) {
    int16_t s = -1;
    for (int32_t n = 0; n <= RanurasDM.upper() && s < 0; ++n)
        if (RanurasDM[n].Indice < 0) s = static_cast<int16_t>(n);
    if (s < 0) return -1;
    const int32_t m = MuestrasTesela;
    std::vector<int16_t> samples;
    // A tile listed but no longer readable is filled from the cells, as one without a file.
    if (!read_elevation_tile(corner_x, corner_z, m, samples)) return -1;
    // The file has been read by now, so a failed read leaves the slot and the mark as they were.
    set_cached(corner_x, corner_z, -1);
    RanurasDM[s] = RanuraDM{static_cast<int16_t>(corner_x), static_cast<int16_t>(corner_z), s};
    for (int32_t a = 0; a < m; ++a)
        for (int32_t b = 0; b < m; ++b) MuestrasDM(s, a, b) = samples[static_cast<size_t>(a * m + b)];
    // A second pass, so that the slot's heights are complete before Normal_Muestra runs on them.
    for (int16_t a = 0; a < m; ++a)
        for (int16_t b = 0; b < m; ++b) Normal_Muestra(NormalesDM(s, a, b), s, a, b);
    return s;
}

void empty_elevation_tiles() {
    for (int32_t s = 0; s <= RanurasDM.upper(); ++s) RanurasDM[s].Indice = -1;
    for (int32_t i = CargadaDM.lower1(); i <= CargadaDM.upper1(); ++i)
        for (int32_t j = CargadaDM.lower2(); j <= CargadaDM.upper2(); ++j) CargadaDM(i, j) = 0;
}

bool elevation_tile_cached(int32_t tx, int32_t tz) { return CargadaDM.contains(tx, tz) && CargadaDM(tx, tz) != 0; }

void reset_elevation_tiles_globals() {
    NumRanurasDM = 0;
    TieneDM.clear();
    CargadaDM.clear();
    RanurasDM.clear();
    NormalesDM.clear();
}

}  // namespace vant
