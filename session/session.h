#pragma once
// All that other code includes from session/: the simulator's session loop and controls.
#include "session/keyboard.h"
#include "session/head_tracking.h"
#include "session/joystick.h"

namespace vant {
// Start-up values of every global of session/; test fixtures call it.
void reset_session_globals();
}  // namespace vant
