#pragma once
// The scenery's building (".bui") and tree (".dat") definition files: one per land type
// ("landscape<n>") and one per photo tile ("TF<x><z>"), each tied to the ground texture index
// that uses it. The tables themselves (Edificios, Arboles and their cell indexes) are records'.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/table.h"

namespace vant {

// scenery_definitions.cpp
extern int16_t NumDefEdificios;               // NumTiposTerreno + listed "TF*.bui" files
extern int16_t RadioEdificios;                // cells; 0 when buildings are off
extern Table2D<int16_t> RejillaEdificios;     // (0..2 RadioEdificios) both ways, for the renderers
extern ZeroBasedTable<int16_t> DefEdificios;  // 0..TotalTexturasTerreno: building definition, 0 none
extern int16_t NumDefArboles;                 // UltimaTexturaVentana + NumSlotsFoto
extern int16_t RadioArboles;                  // cells; 0 when trees are off
extern Table2D<int16_t> RejillaArboles;
extern ZeroBasedTable<std::string> CodigoArboles;   // 0..TotalTexturasTerreno, at most six characters

// The scenery folder's files whose names start with prefix and end with suffix (letter case
// ignored), sorted by name.
std::vector<std::string> list_scenery_files(const std::string& prefix, const std::string& suffix);
// The tile numbers of a photo-tile name: the leading numbers of characters 3-5 and 6-8.
void photo_tile_numbers(const std::string& name, int32_t& x, int32_t& z);
// The ground texture index of the photo tile a listed name belongs to (0 outside the terrain).
int16_t photo_tile_texture(const std::string& name);

// Reads the building files of the land types and photo tiles (buildings on).
bool Lee_Bui();
// Reads the land types' tree files, plants random trees on land types 1..4 without one, and
// notes the photo tiles' tree codes (trees on).
bool Lee_Trees();
// The tables as they stand when the buildings, or the trees, are off.
void clear_building_tables();
void clear_tree_tables();

void reset_scenery_definitions_globals();

}  // namespace vant
