#pragma once
// All that other folders include from session/: the simulator's main loop and what it does in a
// pass, the camera, the keyboard, the joystick and head tracking, and the hooks through which it
// reaches the parts above and beside it.
#include "session/session_hooks.h"
#include "session/simulation_loop.h"
#include "session/camera.h"
#include "session/glider_steps.h"
#include "session/world_steps.h"
#include "session/keyboard.h"
#include "session/head_tracking.h"
#include "session/joystick.h"

namespace vant {
// Start-up values of every global of session/; test fixtures call it.
void reset_session_globals();
}  // namespace vant
