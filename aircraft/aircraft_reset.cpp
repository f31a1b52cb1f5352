#include "aircraft/aircraft.h"

namespace vant {

void reset_aircraft_globals() {
    reset_cockpit_values_globals();
    reset_built_in_panel_globals();
    reset_cockpit_textures_globals();
    reset_x_panel_globals();
}

}  // namespace vant
