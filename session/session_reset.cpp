// The start-up values of every global of the session folder.
#include "flight/flight.h"
#include "platform/random/random.h"
#include "netlink/netlink.h"
#include "session/session.h"
#include "session/device_setup.h"
#include "world/world.h"

namespace vant {

void reset_world_steps_globals() {
    GrabaCamino = false;
    CeldaNubesX = CeldaNubesZ = 0;
    TurnoSombra = 0;
    reset_sound_mixing_state();
}

void reset_glider_steps_globals() {
    // Upper bound 0 leaves no entry for the own glider, number 1, so the table must be sized again
    // before any glider's state is used.
    EstadoGliders.redim(0);
    TurnoProximidad = 0;
    reset_drawn_lifts();
    reset_bird_draws();
}

void reset_session_globals() {
    // Hooks installed before this call are lost; a fixture sets its own afterwards.
    startup_hooks = StartupHooks{};
    reset_device_setup_globals();
    reset_flight_order_reader_globals();
    reset_form_load_globals();
    reset_netlink_globals();
    reset_sound_list_globals();
    reset_sound_table_globals();
    reset_startup_globals();
    reset_keyboard_globals();
    reset_head_tracking_globals();
    reset_joystick_globals();
    // Also detaches the head-tracking view before closing its shared block, and drops flight time
    // carried between passes.
    reset_simulation_loop_globals();
    reset_picture_random();
    reset_camera_globals();
    reset_glider_steps_globals();
    reset_world_steps_globals();
}

}  // namespace vant
