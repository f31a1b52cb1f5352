#include "frame/frame.h"

namespace vant {

void reset_frame_globals() {
    Explosiones.redim(kExplosiones);
    reset_flight_map_globals();
    reset_speed_to_fly_globals();
    reset_flight_computer_globals();
    reset_frame_order_globals();
}

}  // namespace vant
