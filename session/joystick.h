#pragma once
// The joystick: the devices the settings assign to roll, pitch, rudder and the lever, their
// set-up with force feedback at session start, and the per-pass read that turns axes, hat and
// buttons into the own glider's controls, speed commands and stick force.
#include <cstdint>

#include "flight/flight.h"
#include "platform/input/input.h"
#include "runtime/table.h"

namespace vant {

constexpr int kMaxJoysticks = 4;

// Per device 1..4 (index 0 unused): the axes it has, by axis number 1..8.
extern int16_t EjesPresentes[kMaxJoysticks + 1][kAxisNumbers + 1];
extern JoystickInfo joystick_caps[kMaxJoysticks + 1];   // capabilities; zero for a device not set up
extern bool joystick_open[kMaxJoysticks + 1];
// force_feedback_available (flight/) tells whether a force-feedback device was set up.
extern ZeroBasedTable<int> EfectosFF;                    // effect handles, element i - 1 for enumeration number i; -1 none
extern int16_t EfectoConstante, EfectoCuadrado, EfectoSierra;   // elements of EfectosFF (0-based)
extern EffectParameters ParametrosFF;                    // the one record every effect change goes through

// Start-up: prepares device j (1-based in the device list) once; false when it cannot be used.
bool InitializeJoystick(int j);
// The description an effect is created with.
EffectParameters CreaEfectosFF(EffectKind kind);
// Sends ParametrosFF to effect index i of EfectosFF with the given fields; false on failure.
bool send_effect(int16_t index, uint32_t fields);

// The flight model's jolts (impacts, the aerotow wake): the square effect once, through
// ParametrosFF. The session installs it as flight_hooks.periodic_effect.
void play_square_effect(const PeriodicEffect& effect);

// Once a pass, except in accelerated time: reads the devices and holds their axes; the hat turns
// the view and the buttons act at once.
void read_joystick_devices();
// Once a model step, except in accelerated time: the controls, speed commands and stick force
// from the held axes (nothing after a read that lost a device).
void joystick_step();
// Both, for one pass of one step.
void Lee_Joystick();
// No axes held: the next step waits for a read.
void reset_held_axes();

void reset_joystick_globals();

}  // namespace vant
