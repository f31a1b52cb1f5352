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
    on_terrain_grid_sized = size_terrain_lattice;
    reset_session_textures_globals();
    reset_landscape_textures_globals();
    reset_cloud_types_globals();
    reset_photo_tiles_globals();
    reset_scenery_definitions_globals();
    reset_ground_composition_globals();
    reset_river_road_strips_globals();
    reset_sky_textures_globals();
    terrain_hooks.Carga_Texturas_Foto = Carga_Texturas_Foto;
    terrain_hooks.CreaTexturaGround = CreaTexturaGround;
    terrain_hooks.InitializeBlendedRivers = InitializeBlendedRivers;
    terrain_hooks.InitializeBlendedRoads = InitializeBlendedRoads;
    terrain_hooks.CreaTexturaShadow = CreaTexturaShadow;
    terrain_hooks.CreaTexturaShadow_Ant = [] {
        // The full rebuild raises SueloCambiado before it remakes the copies, a staged commit only
        // after: a full rebuild starts copy B as the field one half-period upwind.
        if (SueloCambiado) EdadTexturaShadow_Ant = PeriodoSombras;
        CreaTexturaShadow_Ant();
    };
    flight_hooks.InitializeGround = InitializeGround;
}

}  // namespace vant
