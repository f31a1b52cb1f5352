#pragma once
// Terrain height queries, from the committed level-of-detail lattice near the camera and from the
// cell grid elsewhere, and the unit normals the mesh builder asks for. The committed lattice is
// defined here and filled by the terrain subsystem.
#include <string>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "records/geometry.h"
#include "runtime/fatal.h"
#include "runtime/table.h"

namespace vant {

// The four committed tables always belong to the same window: the terrain-window set-up copies
// them in one step. Lattice point (a, b) lies at world
// x = (OrigenVentanaC.x + 9 CeldasPorTesela) TamCeldaX + a 4000 / MuestrasTesela, z likewise.
extern Table2D<float> AlturasMalla;      // m, (0..PuntosMalla + r, 0..PuntosMalla + r)
extern Table2D<Vector3> NormalesMallaC;  // same extent as AlturasMalla
extern Table2D<int16_t> MarcasMallaC;    // (0..PuntosMalla, 0..PuntosMalla); non-zero = block drawn whole
struct OrigenVentana2D {
    int16_t x = 0, z = 0;                // cells
};
extern OrigenVentana2D OrigenVentanaC;   // camera cell minus 13 tiles, snapped to a tile corner
extern float AlturaMinTerreno, AlturaMaxTerreno;   // m, extremes of the lattice

// A three-dimensional table with each dimension from 0, row-major on the first index.
template <class T>
class Table3D {
public:
    Table3D() = default;
    explicit Table3D(const char* name) : name_(name) {}
    void redim(int32_t n1, int32_t n2, int32_t n3) {
        n1_ = n1 > 0 ? n1 : 0; n2_ = n2 > 0 ? n2 : 0; n3_ = n3 > 0 ? n3 : 0;
        items_.assign(static_cast<size_t>(n1_) * n2_ * n3_, T{});
    }
    void clear() { n1_ = n2_ = n3_ = 0; items_.clear(); }
    bool contains(int32_t a, int32_t b, int32_t c) const {
        return a >= 0 && a < n1_ && b >= 0 && b < n2_ && c >= 0 && c < n3_;
    }
    T& operator()(int32_t a, int32_t b, int32_t c) { return items_[checked(a, b, c)]; }
    const T& operator()(int32_t a, int32_t b, int32_t c) const { return items_[checked(a, b, c)]; }
    int32_t size1() const { return n1_; }
    int32_t size2() const { return n2_; }
    int32_t size3() const { return n3_; }

private:
    size_t checked(int32_t a, int32_t b, int32_t c) const {
        if (!contains(a, b, c)) [[unlikely]] {
            fatal_error("Index (" + std::to_string(a) + ", " + std::to_string(b) + ", " + std::to_string(c) +
                        ") outside table " + (name_ != nullptr ? name_ : "table"));
        }
        return (static_cast<size_t>(a) * n2_ + b) * n3_ + c;
    }

    int32_t n1_ = 0, n2_ = 0, n3_ = 0;
    std::vector<T> items_;
    const char* name_ = nullptr;
};

// The elevation-tile cache: 16-bit heights (m) indexed (slot, step along x, step along z), each
// step from 0 to MuestrasTesela - 1. Created and filled by the terrain subsystem's tile loader.
extern Table3D<int16_t> MuestrasDM;

// Heights in metres at (x, z); y is the altitude asked about (only the 2000 m rule reads it).
// Outside the grid the lowest cell height AlturaMinCeldas comes back and the normal is left alone.
float Altura_Terreno(float x, float y, float z, Vector3& normal);   // downward, not normalised
float Altura_Terreno1(float x, float y, float z);
float Altura_Suelo(float x, float y, float z);                       // cells, stored diagonal
float Altura_Terreno_Base(float x, float y, float z, Vector3& normal);

// The ground the flight stands on at (x, z), in metres: the scenery's own heights at the finest
// detail of the mesh, whatever the mesh round the camera draws (elevation tiles, else the cells
// with the mesh's gap filling; the airfields flattened as the mesh flattens them), split as the
// mesh splits its unit squares. The normal is the triangle's, downward and not normalised. Without
// a loaded grid the ground is 0 and level.
float flight_ground_height(float x, float z);
float flight_ground_height(float x, float z, Vector3& normal);
// Drops what the flight's ground has worked out; the terrain and airfield readers call it.
void forget_flight_ground();

// The file name of the elevation tile whose corner cell is (x, z): "DM" & x - 1 & z - 1 & ".dat",
// each number with at least three digits.
std::string elevation_tile_name(int32_t corner_x, int32_t corner_z);
// Reads "DMs\" & that name of the scenery folder into `samples_per_side` squared heights (m),
// sample (a, b) at [a * samples_per_side + b], a along x; a short file reads 0 past its end.
// False when the file cannot be opened.
bool read_elevation_tile(int32_t corner_x, int32_t corner_z, int32_t samples_per_side, std::vector<int16_t>& samples);

// Unit upward normal of cell (i, j); the zero vector on the border or outside.
void Normal_Celda(Vector3& result, int16_t i, int16_t j);
// Unit upward normal of sample (i, j) of the cached elevation tile in slot.
void Normal_Muestra(Vector3& result, int16_t slot, int16_t i, int16_t j);

// Sizes the committed lattice for the loaded grid (all zero). Called by Lee_Terreno.
void size_committed_lattice();

void reset_terrain_height_globals();

}  // namespace vant
