#pragma once
// The building (".bui") and tree (".dat") definition files of the ground textures: what stands on
// each cell of a 4000 m tile drawn with that texture, per texture slot.
#include <cstdint>
#include <string>

#include "runtime/table.h"

namespace vant {

struct Building {
    float x = 0, z = 0;     // cell units from the tile's corner
    float angle = 0;        // heading, radians
    int16_t type = 0;       // TiposEstructura index; 0 when the file names none
};

struct Tree {
    float x = 0, z = 0;     // cell units from the tile's corner
    float kept1 = 0, kept2 = 0;   // kept by the tree pass
    int16_t type = 0;       // 1..NumTiposArbol; 0 removed
};

// trees_and_buildings.cpp
// Indexed (slot, number). The buildings of local cell c of a slot are IndiceEdificios(slot, c) ..
// IndiceEdificios(slot, c + 1) - 1, c = 1..CeldasPorTesela^2; the trees likewise.
extern Table2D<Building> Edificios;
extern Table2D<int32_t> IndiceEdificios;
extern int32_t CapacidadEdificios;
extern Table2D<Tree> Arboles;
extern Table2D<int32_t> IndiceArboles;
extern int32_t CapacidadArboles;            // grows in steps of 100
extern int16_t NumTiposArbol;               // tree textures loaded by the terrain

// Dimensions the tables for texture slots 1..slots, empty; the terrain lister calls it before it
// reads the first file.
void size_tree_and_building_slots(int16_t slots);
// Reads a building file into slot k. A file for another grid size is refused with its message;
// false when refused or damaged (the records read before the damage stay).
bool Lee_Definicion_Bui(int16_t k, const std::string& path);
// Reads a tree file into slot k and thins it to the tree gap; returns the trees the slot holds,
// 0 when the file was refused (the slot keeps what it had).
int32_t Lee_Definicion_Arboles(int16_t k, const std::string& path);

void reset_trees_and_buildings_globals();

}  // namespace vant
