// The polled key list of a flight session. One key acts per pass: the first of the list that is
// down. The order is the priority (Esc above everything), and two gates cut the list short in
// accelerated time and during the automatic view tour.
#include "session/keyboard.h"

#include <cmath>
#include <iterator>

#include "platform/ui/ui.h"
#include "session/glider_steps.h"
#include "session/head_tracking.h"
#include "session/joystick.h"
#include "session/keys_internal.h"
#include "terrain/sky_textures.h"
#include "world/world.h"

namespace vant {

KeyPass key_pass;

namespace {

// The chat line was open at the last call: a line closed between two calls (its Enter or Esc
// came at another yield, or its time ran out) still had its keys typed as text.
bool chat_line_was_open = false;

struct KeyRow {
    int vk;
    KeyResult (*act)();
};

// Rows 1 to 37, polled top to bottom; accelerated time stops the list after them.
const KeyRow kFirstRows[] = {
    {0x1B, open_exit_prompt},
    {0x4B, computer_gliders_key},
    {0x50, pause_key},
    {0x34, master_volume_key},
    {0x09, chat_key},
    {0x52, relaunch_key},
    {0x4D, map_key},
    {0x6D, [] { return numpad_sign_key(0x6D); }},
    {0x6B, [] { return numpad_sign_key(0x6B); }},
    {0x23, end_key},
    {0x24, home_key},
    {0x2D, [] { return eye_height_key(0x2D); }},
    {0x2E, [] { return eye_height_key(0x2E); }},
    {0x21, [] { return page_key(0x21); }},
    {0x22, [] { return page_key(0x22); }},
    {0x59, [] { return toggle_key(0x59); }},
    {0x55, [] { return toggle_key(0x55); }},
    {0x54, north_key},
    {0x57, frame_rate_key},
    {0x49, info_key},
    {0x4F, [] { return toggle_key(0x4F); }},
    {0x4C, labels_key},
    {0x0D, enter_key},
    {0x43, computer_key},
    {0x77, f8_key},
    {0x78, f9_key},
    {0x70, f1_key},
    {0x7A, tour_key},
    {0x79, f10_key},
    {0x72, f3_key},
    {0x71, f2_key},
    {0x68, [] { return glance_key(0x68); }},
    {0x65, [] { return glance_key(0x65); }},
    {0x64, [] { return glance_key(0x64); }},
    {0x66, [] { return glance_key(0x66); }},
    {0x53, accelerated_time_key},
    {0x45, [] { return down(vk::Control) && own_type().Potencia > 0 ? engine_key() : vario_key(); }},
};

// Rows 38 to 55; the tour replaces the arrow rows that follow.
const KeyRow kSecondRows[] = {
    {0x48, bird_key},
    {0x4E, next_glider_key},
    {0x75, f6_key},
    {0x73, f4_key},
    {0x74, f5_key},
    {0x76, f7_key},
    {0x4A, keep_speed_key},
    {0x41, automatic_key},
    {0x5A, [] { return rudder_key(0x5A); }},
    {0x58, [] { return rudder_key(0x58); }},
    {0x42, [] { return brake_key(0x42); }},
    {0x56, [] { return brake_key(0x56); }},
    {0x46, [] { return flap_key(0x46); }},
    {0x44, [] { return flap_key(0x44); }},
    {0x51, ballast_key},
    {0x47, gear_key},
    {0x32, [] { return trim_key(0x32); }},
    {0x31, [] { return trim_key(0x31); }},
};

constexpr int kArrows[] = {vk::Right, vk::Left, vk::Down, vk::Up};

bool arrow_down() {
    for (int vk : kArrows)
        if (arrow_held(vk)) return true;
    return false;
}

// The first key down acts. found is set when any key of the list was down.
KeyResult poll_rows(const KeyRow* rows, size_t n, bool& found) {
    for (size_t i = 0; i < n; ++i) {
        if (!down(rows[i].vk)) continue;
        found = true;
        return rows[i].act();
    }
    return KeyResult::Continue;
}

// Steps 4 and 5 of a call: the key list and Space. False when the handler left the procedure.
bool poll_key_list() {
    bool found = false;
    KeyResult r = poll_rows(kFirstRows, std::size(kFirstRows), found);
    if (r == KeyResult::Return) return false;
    // The gate: in accelerated time the keys from H on and Space do nothing, also after a key
    // above the gate acted; but an arrow is the pilot taking the glider back, and it ends
    // accelerated time and flies the glider from this pass on.
    if (TiempoAcelerado != 0) {
        if (!arrow_down()) return true;
        end_accelerated_time();
    }
    if (!found) r = poll_rows(kSecondRows, std::size(kSecondRows), found);
    if (r == KeyResult::Return) return false;
    if (!found) {
        if (RecorridoAutomatico != 0) {
            tour_step();
        } else {
            for (int vk : kArrows)
                if (arrow_held(vk)) {
                    found = true;
                    r = arrow_key(vk);
                    break;
                }
            if (r == KeyResult::Return) return false;
            if (!found) no_arrow_key();
        }
    }
    if (r == KeyResult::TailOnly) return true;
    return down(vk::Space) ? space_key() != KeyResult::Return : true;
}

float horizontal_distance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void view_mode_changed() {
    // The cloud marks need no clearing here: every frame starts them afresh before its cloud pass.
    Recupera_3DInit();
    if (UsarWebcam) {
        MarcaSeguimiento = ViewMode == 0 ? 1 : 0;
        write_tracking_mark();
    }
}

void camera_glider_changed() {
    AlturaVistaSuave = 0;
    CieloClaro = 0;   // the horizon's clear-sky smoothing starts over for the new place
    place_camera();
    const int16_t old = key_pass.old_camera;
    const bool far = Gliders.contains(old) && Gliders.contains(CameraGlider) &&
                     horizontal_distance(Gliders[old].Posicion, Gliders[CameraGlider].Posicion) > 1000;
    if (old < 1 || far) rebuild_ground();
    Pos_Stratus();
    UltimaTexturaNubes = 0;   // the horizon clouds are redrawn on the next pass, not 4 s later
}

void tail() {
    glance_release();
    if (ViewMode != key_pass.old_view) view_mode_changed();
    if (CameraGlider != key_pass.old_camera) camera_glider_changed();
}

}  // namespace

void clear_padlock() { Candado = CandadoBase = CandadoRuta = 0; }

void clear_special_views() {
    VistaObjetivo = VistaTorre = VistaF4 = VistaF6 = CamaraLibre = 0;
    if (VistaPasada != 0) DistanciaVista = 10;
    VistaPasada = 0;
}

void Accion_Tecla() {
    key_pass = KeyPass{};
    key_pass.old_camera = CameraGlider;
    key_pass.old_view = ViewMode;
    const bool typing = TiempoEscritura > 0 || chat_line_was_open;
    if (EstadoSalida > 0) {
        Pausa = -1;
        if (answer_exit_prompt() == KeyResult::Return) return;
        if (down(vk::Space) && space_key() == KeyResult::Return) return;
    } else if (typing) {
        if (TiempoEscritura > 0) pump_events();   // the chat line's characters arrive through the key-press event
        // What was typed into the line, and the Enter or Esc that closed it, is text: those keys
        // act on nothing, now or once the line is closed, until they are let go.
        input_source->ignore_keys_until_released();
    } else if (!poll_key_list()) {
        chat_line_was_open = TiempoEscritura > 0;
        return;
    }
    chat_line_was_open = TiempoEscritura > 0;
    tail();
}

// The keyboard flies the glider in every step, also in a pass whose key left the list early (a
// view key held past its repeat guard, the cockpit zoom): a key that only changes the view never
// lets go of the bank the arrows left.
void keyboard_flying_step() {
    if (key_pass.held_arrow != 0) arrow_ramp(key_pass.held_arrow);
    if (PilotajeTeclado == 0) return;
    centre_keyboard_elevator();
    hold_keyboard_bank();
}

void clear_key_repeat(uint32_t now_ms) {
    if (static_cast<int32_t>(now_ms) - TiempoUltimaTecla > 300) {
        TiempoUltimaTecla = static_cast<int32_t>(now_ms);
        UltimaTecla = -1;
    }
}

void install_input_services() {
    flight_hooks.periodic_effect = play_square_effect;
}

void reset_keyboard_globals() {
    key_pass = KeyPass{};
    chat_line_was_open = false;
    reset_keyboard_bank();
}

}  // namespace vant
