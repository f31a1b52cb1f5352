#pragma once
// Shared by the key handlers of this folder: the outcome of a handler, the per-call memory of
// Accion_Tecla and small key-state helpers.
#include <cstdint>

#include "flight/flight.h"
#include "platform/input/input.h"
#include "session/session.h"
#include "terrain/terrain_window.h"

namespace vant {

// What a handler leaves for the rest of the call: the Space test and the tail, the tail only,
// or nothing (the handler left the procedure).
enum class KeyResult { Continue, TailOnly, Return };

// Per call of Accion_Tecla: the viewed glider and view mode at entry, and the glances handled.
struct KeyPass {
    int16_t old_camera = 0;
    int16_t old_view = 0;
    bool glance5 = false, glance8 = false, glance4 = false, glance6 = false;
    bool rolled = false;   // Left or Right moved the roll command
    // The arrow that acted: every model step of the pass moves the keyboard's commands on.
    int held_arrow = 0;
};
extern KeyPass key_pass;

inline bool down(int vk) { return input_source->key_down(vk); }
// An arrow flies the glider for as long as it is held on the keyboard, not in the auto-repeat's
// rhythm: its handler releases it each pass.
inline bool arrow_held(int vk) { return input_source->key_down(vk) || input_source->key_held(vk); }
inline void key_up(int vk) { input_source->send_key(vk, true); }
// The usual release: the key, then Shift, then Ctrl.
inline void release_key(int vk) {
    key_up(vk);
    key_up(vk::Shift);
    key_up(vk::Control);
}
// Forcing a camera change: the tail sees a different viewed glider and redoes the camera.
inline void force_camera_change() { key_pass.old_camera = 0; }
inline bool networked() { return ModoRed == 1 || ModoRed == 2; }
inline Glider& own() { return Gliders[1]; }
inline AircraftDef& own_type() { return GliderTypes[MiAvion]; }
inline void play(int16_t slot) { Reproduce_Sonido(slot); }
inline void place_camera() { Pone_Camara(); }
inline void rebuild_ground() {
    OrigenTexturas.x = -1000;   // the next InitializeGround rebuilds everything at once
    InitializeGround();
}
void clear_padlock();
void clear_special_views();

// exit_prompt.cpp
KeyResult open_exit_prompt();
KeyResult answer_exit_prompt();

// flight_keys.cpp
KeyResult arrow_key(int vk);
// Once a model step with no arrow rolling the glider: the ailerons hold the bank the arrows left.
void hold_keyboard_bank();
// A new session: nothing held, the keys not yet flying.
void reset_keyboard_bank();
// One model step of a held arrow: the keyboard's roll or pitch command moves by the step's share.
void arrow_ramp(int vk);
// Once a model step with neither Up nor Down held: the keyboard's elevator goes back to neutral.
void centre_keyboard_elevator();
void no_arrow_key();
KeyResult rudder_key(int vk);
KeyResult trim_key(int vk);
KeyResult brake_key(int vk);
KeyResult flap_key(int vk);
KeyResult ballast_key();
KeyResult gear_key();
KeyResult engine_key();
KeyResult space_key();

// assist_keys.cpp
KeyResult automatic_key();
KeyResult keep_speed_key();
KeyResult accelerated_time_key();
KeyResult relaunch_key();

// view_keys.cpp
KeyResult f1_key();
KeyResult f8_key();
KeyResult f9_key();
KeyResult enter_key();
KeyResult f10_key();
KeyResult f3_key();
KeyResult f2_key();
KeyResult glance_key(int vk);
KeyResult bird_key();
KeyResult next_glider_key();
KeyResult f6_key();
KeyResult f4_key();
KeyResult f5_key();
KeyResult f7_key();
KeyResult tour_key();
void tour_step();
KeyResult outside_zoom_key(int vk);
KeyResult field_of_view_key(bool shift, bool ctrl);
// The F5, F6 and N steps without their debounce, for the tour.
void fly_by_step();
void f6_step();
void next_glider_step(bool shift, bool ctrl);
void glance_release();

// display_keys.cpp
KeyResult pause_key();
KeyResult computer_gliders_key();
KeyResult master_volume_key();
KeyResult chat_key();
KeyResult map_key();
KeyResult numpad_sign_key(int vk);
KeyResult end_key();
KeyResult home_key();
KeyResult eye_height_key(int vk);
KeyResult page_key(int vk);
KeyResult toggle_key(int vk);
KeyResult north_key();
KeyResult frame_rate_key();
KeyResult info_key();
KeyResult labels_key();
KeyResult computer_key();
KeyResult vario_key();
KeyResult path_record_key();
KeyResult path_point_key();
void write_tracking_mark();

}  // namespace vant
