#pragma once
// Lookups over the cell grid for the ground-texture composer and the cloud-field walks:
// transition classes of neighbouring cells, free tile outlines, border land types and the
// square spiral.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/table.h"

namespace vant {

// Transition classes per cell over the index range of Celdas, written by the terrain
// subsystem's diagonal pass: 2 plain, 1 land, 11 water. Both grids hold the same value per cell.
extern Table2D<int16_t> ClaseTransicion;
extern Table2D<int16_t> ClaseTransicion1;

// One ground texture: the land-type textures first, then the composed window textures, then the
// photo tiles. Written by the terrain subsystem.
struct Tipo_TexturaTerreno {
    std::string Nombre;      // photo tiles: the file name as listed
    int16_t EsquinaX = 0;    // corner cell of the covered area, from 0
    int16_t EsquinaZ = 0;
    float Escala = 0;        // 1, 1/3 or 1/9 of the texture per tile
    int16_t Cargada = 0;     // photo tiles: texture in its slot
    int16_t Necesaria = 0;   // the current terrain window uses it
    int16_t Ranura = 0;      // photo tiles: slot number, 0 none
};
extern OneBasedTable<Tipo_TexturaTerreno> TablaTexturasSuelo;
extern int16_t NumTiposTerreno;   // land-type textures loaded (6)

// Class of the neighbour (i + 1, j), and of (i - 1, j), from the grid its diagonal selects.
int16_t Terreno_Vecino(int32_t i, int32_t j);
int16_t Terreno_Vecino1(int32_t i, int32_t j);
// Transition code 0, 11, 21, 31 or 32 for the cell's triangle toward j - 1, and toward j + 1,
// drawing the transition of class t into class 2. Callers keep 2 <= i < Celdas_NX, 2 <= j < Celdas_NZ.
int16_t Transicion_Celda(int16_t i, int16_t j, int16_t t);
int16_t Transicion_Celda1(int16_t i, int16_t j, int16_t t);
// True when the outline of the tile of texture record k lies inside the grid and holds no
// land type 1 (Celda_Libre) or no land type 2..NumTiposTerreno (Celda_Libre1).
bool Celda_Libre(int16_t k);
bool Celda_Libre1(int16_t k);
// Carries land type t out to the three outermost cells of each border line whose third cell has it.
void Extiende_Tipo_Borde(int16_t t);
// One step of a square spiral around (0, 0); true (and (a, b) = (-limit, -limit)) once every
// offset of -limit..limit squared has been visited.
bool Espiral_Paso(int16_t& a, int16_t& b, int32_t limit);

void reset_land_types_globals();

}  // namespace vant
