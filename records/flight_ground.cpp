// The ground the flight stands on. The mesh the picture draws is built round the camera and
// thinned with distance: a block up to a tile (4000 m) wide spans heights that differ by a hundred
// metres and more inside it, and which block covers a point changes whenever the mesh is rebuilt
// round a moved camera. The flight cannot stand on that: a glider far from the camera would rise
// and sink with every rebuild. It asks here instead, of the scenery's own heights laid out as the
// mesh's finest lattice lays them (the elevation tiles, else the cells with the lattice's gap
// filling, the airfields flattened as the mesh flattens them), one unit square at a time. Where
// the picture draws its finest mesh, near the camera and round the airfields, both give the same
// ground.
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "records/airfields.h"
#include "records/files_internal.h"
#include "records/settings_file.h"
#include "records/terrain_file.h"
#include "records/terrain_height.h"
#include "records/terrain_square_internal.h"
#include "runtime/atomic_file.h"
#include "runtime/conversions.h"

namespace vant {

namespace {

constexpr int32_t kFileSide = 32;   // samples per row and rows per elevation tile file

// Tiles kept beyond the scenery's on every side: the cells' border row lies beyond the last tile,
// and gliders fly out over the edges and back. Farther out a sample is worked out each time.
constexpr int32_t kMarginTiles = 8;

int32_t floor_div(int32_t a, int32_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// What the ground was worked out for; any change of these starts it afresh.
struct GroundShape {
    int32_t m = 0;          // lattice samples per tile
    int32_t t = 0;          // cells per tile
    int32_t nx = 0, nz = 0;
    float cell = 0;         // m
    bool operator==(const GroundShape&) const = default;
};

GroundShape shape_in_force() {
    return {MuestrasTesela, CeldasPorTesela, Celdas_NX, Celdas_NZ, TamCeldaX};
}

// A tile's m x m sample heights, sample (a, b) at [a * m + b], once they have been worked out.
// The elevation file of a tile is read at most once; the tiles are kept for the session, as
// gliders come back over the same ground, and forgotten with the scenery.
struct TileMemo {
    int8_t file = 0;                 // 0 not looked for, 1 read, -1 none
    std::vector<int16_t> samples;    // the file's, when read
    std::vector<float> heights;      // the finished samples, empty until first asked for
};

struct GroundMemo {
    GroundShape shape;
    int32_t tile_shift = -1;         // log2 of the samples per tile, when that is a power of two
    int32_t first_tile = -1;         // tiles first_tile..last_x and ..last_z are kept
    int32_t last_x = -2, last_z = -2;
    std::vector<TileMemo> tiles;
    TileMemo* at(int32_t tx, int32_t tz) {
        if (tx < first_tile || tz < first_tile || tx > last_x || tz > last_z) return nullptr;
        const size_t k = static_cast<size_t>(tx - first_tile) * static_cast<size_t>(last_z - first_tile + 1) +
                         static_cast<size_t>(tz - first_tile);
        return &tiles[k];
    }
};

// Kept between queries: each tile is worked out once, on first use.
GroundMemo memo;

bool grid_ready(const GroundShape& s) {
    return s.m > 0 && s.t > 0 && s.cell > 0 && s.nx > 0 && s.nz > 0 && Celdas.upper1() == s.nx + 1 &&
           Celdas.upper2() == s.nz + 1;
}

void size_memo(const GroundShape& s) {
    memo = GroundMemo{};
    memo.shape = s;
    if ((s.m & (s.m - 1)) == 0) memo.tile_shift = std::countr_zero(static_cast<uint32_t>(s.m));
    memo.first_tile = -kMarginTiles;
    memo.last_x = (s.nx + 1) / s.t + kMarginTiles;
    memo.last_z = (s.nz + 1) / s.t + kMarginTiles;
    memo.tiles.resize(static_cast<size_t>(memo.last_x - memo.first_tile + 1) *
                      static_cast<size_t>(memo.last_z - memo.first_tile + 1));
}

// The elevation file of tile (tx, tz), when the scenery has one there; read on first use.
const std::vector<int16_t>* elevation_file(int32_t tx, int32_t tz) {
    const GroundShape& s = memo.shape;
    if (tx < 0 || tz < 0 || tx > (s.nx - 1) / s.t || tz > (s.nz - 1) / s.t) return nullptr;
    TileMemo* tile = memo.at(tx, tz);
    if (tile == nullptr) return nullptr;
    if (tile->file == 0)
        tile->file = read_elevation_tile(tx * s.t + 1, tz * s.t + 1, s.m, tile->samples) ? 1 : -1;
    return tile->file > 0 ? &tile->samples : nullptr;
}

// The tile of sample n along either axis. The samples per tile are a power of two in every setting
// written, and a shift then floors the quotient without a divide.
int32_t tile_of(int32_t n) { return memo.tile_shift >= 0 ? n >> memo.tile_shift : floor_div(n, memo.shape.m); }

// Cell-point heights as the lattice takes them: 0 off the cells' table.
float cell_point(int32_t c, int32_t d) {
    const GroundShape& s = memo.shape;
    if (c < 0 || c > s.nx + 1 || d < 0 || d > s.nz + 1) return 0;
    return Celdas(c, d).height;
}

// Samples are numbered from the corner of cell 1, the first tile's corner. Sample n lies on a cell
// point when it is the first sample of cell k = ceil(n t / m); otherwise it lies in the gap from
// the sample of cell k - 1 to that of cell k.
struct Along {
    bool on_cell = false;
    int32_t cell = 0;                 // the cell point, or the cell ending the gap, from cell 1 = 0
    int32_t first = 0, last = 0;      // the gap's end samples
};
Along along(int32_t n) {
    const int32_t m = memo.shape.m, t = memo.shape.t;
    const int32_t k = -floor_div(-n * t, m);
    Along a;
    a.cell = k;
    a.first = floor_div((k - 1) * m, t);
    a.last = floor_div(k * m, t);
    a.on_cell = a.last == n;
    return a;
}

// Between cell points the lattice bulges by a fifth of the step, whichever way the ground slopes.
float gap_height(float h0, float h1, int32_t n, const Along& a) {
    const float r = static_cast<float>(memo.shape.m) / static_cast<float>(memo.shape.t);
    const float amplitude = std::fabs(h1 - h0) / 10 * r / static_cast<float>(a.last - a.first);
    const float f = static_cast<float>(n - a.first) / static_cast<float>(a.last - a.first);
    return h0 + (h1 - h0) * f + 2 * amplitude * std::sin(f * 3.14159265f);
}

// The sample as the lattice fill leaves it: the elevation tile's, else the cells' with the gaps
// filled along z on the cell columns first and then along x.
float raw_sample(int32_t i, int32_t j) {
    const int32_t m = memo.shape.m;
    const int32_t tx = tile_of(i), tz = tile_of(j);
    if (const std::vector<int16_t>* file = elevation_file(tx, tz))
        return (*file)[static_cast<size_t>((i - tx * m) * m + (j - tz * m))];
    const Along ax = along(i), az = along(j);
    if (ax.on_cell && az.on_cell) return cell_point(ax.cell + 1, az.cell + 1);
    if (ax.on_cell) return gap_height(raw_sample(i, az.first), raw_sample(i, az.last), j, az);
    return gap_height(raw_sample(ax.first, j), raw_sample(ax.last, j), i, ax);
}

// Round each airfield the mesh keeps its ground within a cone of slope 0.03 about the field's
// elevation, over the samples within three of the field.
float flattened(int32_t i, int32_t j, float h) {
    const float m = static_cast<float>(memo.shape.m);
    const float step = 4000.0f / m;
    for (int32_t n = 0; n < NumBases; ++n) {
        const BaseDef& base = Bases[n];
        if (base.flag != 0) continue;
        const float bx = (base.position.x - memo.shape.cell) / 4000 * m;
        const float bz = (base.position.z - memo.shape.cell) / 4000 * m;
        if (i < round_to_int32(bx - 3) || i > round_to_int32(bx + 3) || j < round_to_int32(bz - 3) ||
            j > round_to_int32(bz + 3))
            continue;
        const float r = static_cast<float>(std::sqrt((i - bx) * (i - bx) + (j - bz) * (j - bz)) * step * 0.03);
        const float above = h - base.position.y;
        if (above > r) h = base.position.y + r;
        else if (above < -r) h = base.position.y - r;
    }
    return h;
}

float finished_sample(int32_t i, int32_t j) { return flattened(i, j, raw_sample(i, j)); }

// The finished samples of tile (tx, tz), worked out on first use; null for a tile beyond the
// kept ones.
const float* tile_heights(int32_t tx, int32_t tz) {
    TileMemo* tile = memo.at(tx, tz);
    if (tile == nullptr) return nullptr;
    const int32_t m = memo.shape.m;
    if (tile->heights.empty()) {
        tile->heights.resize(static_cast<size_t>(m) * static_cast<size_t>(m));
        for (int32_t a = 0; a < m; ++a)
            for (int32_t b = 0; b < m; ++b)
                tile->heights[static_cast<size_t>(a * m + b)] = finished_sample(tx * m + a, tz * m + b);
    }
    return tile->heights.data();
}

float sample(int32_t i, int32_t j) {
    const int32_t m = memo.shape.m;
    const int32_t tx = tile_of(i), tz = tile_of(j);
    const float* heights = tile_heights(tx, tz);
    if (heights == nullptr) return finished_sample(i, j);
    return heights[(i - tx * m) * m + (j - tz * m)];
}

float ground_at(float x, float z, Vector3* normal) {
    const GroundShape s = shape_in_force();
    if (!grid_ready(s)) {
        if (normal) *normal = {0, -1, 0};
        return 0;
    }
    if (!(memo.shape == s)) size_memo(s);
    const float step = 4000.0f / static_cast<float>(s.m);
    const float fu = (x - s.cell) / step, fv = (z - s.cell) / step;
    const int32_t i = static_cast<int32_t>(std::floor(fu)), j = static_cast<int32_t>(std::floor(fv));
    TerrainSquare sq;
    // Mostly the square's four samples lie in one tile, looked up once.
    const int32_t tx = tile_of(i), tz = tile_of(j);
    const int32_t a = i - tx * s.m, b = j - tz * s.m;
    const float* heights = a + 1 < s.m && b + 1 < s.m ? tile_heights(tx, tz) : nullptr;
    if (heights != nullptr) {
        const float* h = heights + a * s.m + b;
        sq.h00 = h[0];
        sq.h10 = h[s.m];
        sq.h01 = h[1];
        sq.h11 = h[s.m + 1];
    } else {
        sq.h00 = sample(i, j);
        sq.h10 = sample(i + 1, j);
        sq.h01 = sample(i, j + 1);
        sq.h11 = sample(i + 1, j + 1);
    }
    sq.u = x - (s.cell + static_cast<float>(i) * step);
    sq.v = z - (s.cell + static_cast<float>(j) * step);
    sq.side = step;
    return terrain_square_height(sq, normal);
}

}  // namespace

float flight_ground_height(float x, float z) { return ground_at(x, z, nullptr); }

float flight_ground_height(float x, float z, Vector3& normal) { return ground_at(x, z, &normal); }

void forget_flight_ground() { memo = GroundMemo{}; }

std::string elevation_tile_name(int32_t corner_x, int32_t corner_z) {
    auto three = [](int32_t v) {
        std::string text = std::to_string(v);
        return text.size() < 3 ? std::string(3 - text.size(), '0') + text : text;
    };
    return "DM" + three(corner_x - 1) + three(corner_z - 1) + ".dat";
}

bool read_elevation_tile(int32_t corner_x, int32_t corner_z, int32_t samples_per_side, std::vector<int16_t>& samples) {
    // The name is matched ignoring letter case, as the scenery's own file system would.
    // A folder under the name is no tile: the ground there comes from the cells.
    const std::string path = files::scenery_path("DMs\\" + elevation_tile_name(corner_x, corner_z));
    std::string bytes;
    if (samples_per_side <= 0 || !read_file(path, bytes)) return false;
    bytes.resize(2 * kFileSide * kFileSide, 0);   // a short file reads as zeros beyond its end
    const int32_t m = samples_per_side;
    samples.assign(static_cast<size_t>(m) * static_cast<size_t>(m), 0);
    // Later samples overwrite earlier ones: with 16 steps a step keeps the odd file sample.
    for (int32_t a = 0; a < kFileSide; ++a)
        for (int32_t b = 0; b < kFileSide; ++b) {
            const size_t n = static_cast<size_t>(kFileSide * a + b);
            const auto low = static_cast<uint8_t>(bytes[2 * n]), high = static_cast<uint8_t>(bytes[2 * n + 1]);
            const size_t at = static_cast<size_t>((a * m / kFileSide) * m + b * m / kFileSide);
            samples[at] = static_cast<int16_t>(low | (high << 8));
        }
    return true;
}

}  // namespace vant
