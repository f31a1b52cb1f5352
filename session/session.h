#pragma once
// All that other folders and the program include from session/: the simulator's start-up, its
// devices, its sounds, the keyboard, joystick and head tracking, the main loop and what it does
// in a pass, the camera and the end of a session.
#include "session/device_setup.h"
#include "session/flight_order_reader.h"
#include "session/form_load.h"
#include "session/session_end.h"
#include "session/sound_list.h"
#include "session/sound_table.h"
#include "session/startup.h"
#include "session/startup_hooks.h"
#include "session/keyboard.h"
#include "session/head_tracking.h"
#include "session/joystick.h"
#include "session/simulation_loop.h"
#include "session/camera.h"
#include "session/glider_steps.h"
#include "session/world_steps.h"
#include "session/netlink_services.h"

namespace vant {
// Start-up values of every global of session/ (hooks emptied too); test fixtures call it.
void reset_session_globals();
}  // namespace vant
