#include "session/session.h"

namespace vant {

void reset_session_globals() {
    startup_hooks = StartupHooks{};
    reset_device_setup_globals();
    reset_flight_order_reader_globals();
    reset_form_load_globals();
    reset_sound_list_globals();
    reset_sound_table_globals();
    reset_startup_globals();
}

}  // namespace vant
