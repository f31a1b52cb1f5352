/*
 * Puts the globals of aircraft/ back to their start-up values by running the reset function of one
 * module after another.
 */
#include "aircraft/aircraft.h"

namespace vant {

void reset_aircraft_globals() {
    reset_glider_models_globals();
    reset_fixed_parts_globals();
    reset_cockpit_shell_globals();
    reset_code_meshes_globals();
    reset_x_models_globals();
    reset_glider_draw_globals();
    reset_cockpit_values_globals();
    reset_built_in_panel_globals();
    reset_cockpit_textures_globals();
    reset_x_panel_globals();
}

}  // namespace vant
