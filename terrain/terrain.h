#pragma once
// All that other folders include from terrain/: the ground mesh round the camera (window,
// lattice, elevation tiles, level of detail, seams, vertex buffers, cell diagonals), the lit
// vertex every mesh builder uses, and the textures of a flight with the ground textures composed
// from them.
#include "terrain/cloud_types.h"
#include "terrain/diagonals.h"
#include "terrain/elevation_tiles.h"
#include "terrain/grid_buffers.h"
#include "terrain/ground_composition.h"
#include "terrain/landscape_textures.h"
#include "terrain/lattice.h"
#include "terrain/photo_tiles.h"
#include "terrain/river_road_strips.h"
#include "terrain/scenery_definitions.h"
#include "terrain/session_textures.h"
#include "terrain/sky_textures.h"
#include "terrain/terrain_window.h"
#include "terrain/vertices.h"

namespace vant {

// Start values of every global of this folder.
void reset_terrain_globals();

// Installs size_terrain_lattice as records' on_terrain_grid_sized, so the terrain reader sizes
// the working lattice with the committed one, and InitializeGround as the flight core's hook
// (the program's installation calls it).
void install_terrain_services();

}  // namespace vant
