#pragma once
// The flight session's keyboard: the polled key list, the exit prompt and the key actions on the
// view, the controls, the assists and the display. Joystick buttons reach the same list as
// injected key-downs.
#include <cstdint>

namespace vant {

// Once a pass, after the joystick's read: acts on the first key of the list that is down (or on
// the exit prompt's answer), then ends released glances and redoes the camera when the view
// changed. Reads input_source; changes the view, control and HUD globals.
void Accion_Tecla();
// Once a model step after the pass's keys: a held arrow moves the keyboard's roll command toward
// its bank or its pitch command on, and with no arrow rolling the ailerons hold the bank the
// arrows left while the pitch command eases back, each by the step's share, so that they move
// alike at any pass rate.
void keyboard_flying_step();

// Closing the window or an end signal: the session ends at the main loop's next top as Esc then Y
// would end it. Where Y would go on to ask whether the contest day ends, the answer is the one
// closing that question gives, No: the day stays open. Nothing changes once the end is under way.
void exit_on_close_request();

// The main loop's half of the key-repeat guard: 300 ms after the last accepted key, the same key
// may act again.
void clear_key_repeat(uint32_t now_ms);

// Installs the force-feedback jolts as the flight core's hook (flight_hooks.periodic_effect). The
// program calls it once the input layer is installed.
void install_input_services();

// The automatic-flight toggle that A runs and that the flight keys use to hand control back.
void Conmuta_Automatico();

// The own glider left automatic flight by the host's word (a client's first relayed state): the
// pilot gets the controls as the toggle hands them back, keyboard flying and assists included.
void own_glider_handed_back();

void reset_keyboard_globals();

}  // namespace vant
