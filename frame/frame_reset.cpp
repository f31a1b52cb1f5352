/*
 * Sizes the explosion table afresh, then runs the separate resets, the one for frame hooks and
 * fonts included.
 */
#include "frame/frame.h"
#include "frame/frame_passes_internal.h"

namespace vant {

void reset_frame_globals() {
    Explosiones.redim(kExplosiones);
    reset_flight_map_globals();
    reset_speed_to_fly_globals();
    reset_flight_computer_globals();
    reset_frame_order_globals();
    reset_aircraft_pass_globals();
}

}  // namespace vant
