#include "session/session.h"

namespace vant {

void reset_session_globals() {
    reset_keyboard_globals();
    reset_head_tracking_globals();
    reset_joystick_globals();
}

}  // namespace vant
