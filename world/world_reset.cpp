#include "world/world.h"

namespace vant {

void release_world_buffers() {
    release_quads();
    release_sky();
    release_stratus();
    release_cables();
}

void reset_world_globals() {
    reset_frame_values_globals();
    reset_sun_globals();
    reset_billboards_globals();
    reset_quads_globals();
    reset_clouds_globals();
    reset_stratus_globals();
    reset_sky_globals();
    reset_ground_pass_globals();
    reset_cables_globals();
}

}  // namespace vant
