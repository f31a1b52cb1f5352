#include "session/session_end.h"

#include "platform/gfx/device.h"
#include "platform/input/input.h"
#include "platform/process/process.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "session/device_setup.h"
#include "session/form_load.h"
#include "session/sound_table.h"
#include "session/startup.h"
#include "session/startup_hooks.h"

namespace vant {

void Form_Unload() {
    Guarda_Sesion(true);
    Escribe_Traza_Terreno();
    TerminaVantNow();
}

void TerminaVantNow() {
    Descarga_Todo();
    if (startup_hooks.activate_window) startup_hooks.activate_window("VantMenu");
    else activate_window_by_title("VantMenu");
    if (startup_hooks.maximize_window) startup_hooks.maximize_window();
    pump_events();
    // A run that never started its session (an unusable flight order, a client that gave up
    // waiting) has no day to score: no results and no pilot-book line are written for it.
    if (SimulacionArrancada) Resultados_Dia();
    restore_settings_start_values();
    Escribe_Ini();
    end_program();
}

void Descarga_Todo() {
    Descarga_Texturas();
    Quita_Sonido();
    if (input_source != nullptr) input_source->close_joysticks();
    run_step("release fonts");
    run_step("release structure meshes");
    run_step("release x-file models");
    if (gfx_device == Dispositivo.get()) gfx_device = nullptr;
    Dispositivo.reset();
    ObjetoD3D = false;
    if (ModoRed != 0 && startup_hooks.udp_close) startup_hooks.udp_close();
}

void Quita_Sonido() {
    // The engine, buzzer, gun, impact, bomb and jet sounds are one-shots or are silenced by the
    // mixing; the looped sounds of the flight are stopped so nothing drones on after the end.
    for (int16_t slot = 0; slot <= 32; ++slot) Para_Sonido(slot);
    Para_Sonido(35);
    Para_Sonido(42);
}

void Descarga_Texturas() {
    run_step("Descarga_Texturas");
    if (gfx_device == nullptr) return;
    release_startup_textures(*gfx_device);
}

}  // namespace vant
