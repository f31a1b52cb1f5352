#include "terrain/terrain.h"

namespace vant {

void reset_terrain_globals() {
    reset_session_textures_globals();
    reset_landscape_textures_globals();
    reset_cloud_types_globals();
    reset_photo_tiles_globals();
    reset_scenery_definitions_globals();
}

}  // namespace vant
