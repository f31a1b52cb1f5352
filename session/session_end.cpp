#include "session/session_end.h"

#include <cstdlib>
#include <utility>

#include "aircraft/aircraft.h"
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
#include "terrain/terrain.h"
#include "frame/flight_map.h"
#include "frame/frame_order.h"
#include "world/world.h"

namespace vant {

namespace {

[[noreturn]] void end_session(int status, UnkeptFiles unkept) {
    Descarga_Todo();
    startup_hooks.activate_window("VantMenu");
    startup_hooks.maximize_window();
    pump_events();
    // A run that never started its session (an unusable flight order, a client that gave up
    // waiting) has no day to score: no results and no pilot-book line are written for it.
    if (SimulacionArrancada) Resultados_Dia(&unkept);
    if (!unkept.said.empty()) {
        say_everywhere(std::string(kResultNotKeptText) + "\r\n" + unkept.text());
        if (status == 0) status = kExitResultNotKept;
    }
    restore_settings_start_values();
    Escribe_Ini();
    end_program(status);
}

}  // namespace

void Form_Unload() {
    UnkeptFiles unkept;
    Guarda_Sesion(true, &unkept);
    Escribe_Traza_Terreno();
    end_session(0, std::move(unkept));
}

void TerminaVantNow(int status) { end_session(status, {}); }

void end_for_error(const std::string& why) {
    report_fatal(why);
    TerminaVantNow(1);
}

void end_at_once(const std::string& why) {
    report_fatal(why, true);
    std::_Exit(1);
}

void Descarga_Todo() {
    Descarga_Texturas();
    if (gfx_device != nullptr) {
        release_world_buffers();
        release_x_model_meshes();
        release_x_panel_meshes();
        release_flight_map();
        release_text_fonts();
    }
    Quita_Sonido();
    if (input_source != nullptr) input_source->close_joysticks();
    // The meshes, buffers and fonts live on the device: they go with it.
    if (gfx_device == Dispositivo.get()) gfx_device = nullptr;
    Dispositivo.reset();
    ObjetoD3D = false;
    if (ModoRed != 0) startup_hooks.udp_close();
}

void Quita_Sonido() {
    // The engine, buzzer, gun, impact, bomb and jet sounds are one-shots or are silenced by the
    // mixing; the looped sounds of the flight are stopped so nothing drones on after the end.
    for (int16_t slot = 0; slot <= 32; ++slot) Para_Sonido(slot);
    Para_Sonido(35);
    Para_Sonido(42);
}

void Descarga_Texturas() {
    if (gfx_device == nullptr) return;
    release_session_textures();
    release_sky_textures();
    release_startup_textures(*gfx_device);
}

}  // namespace vant
