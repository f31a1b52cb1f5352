/*
 * Puts the terrain modules' globals back to their start values through each module's own reset,
 * and sets the two hooks by which records and the flight core reach this folder.
 */
#include "flight/flight.h"
#include "records/records.h"
#include "terrain/terrain.h"

namespace vant {

void reset_terrain_globals() {
    reset_vertices_globals();
    reset_terrain_window_globals();
    reset_elevation_tiles_globals();
    reset_lattice_globals();
    reset_grid_buffers_globals();
    // Forgets handles without releasing the textures.
    reset_session_textures_globals();
    reset_landscape_textures_globals();
    reset_cloud_types_globals();
    reset_photo_tiles_globals();
    reset_scenery_definitions_globals();
    reset_ground_composition_globals();
    reset_river_road_strips_globals();
    reset_sky_textures_globals();
}

void install_terrain_services() {
    on_terrain_grid_sized = size_terrain_lattice;
    flight_hooks.InitializeGround = InitializeGround;
}

}  // namespace vant
