#include "session/vantnow_services.h"

#include <functional>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "frame/frame.h"
#include "netlink/link_hooks.h"
#include "netlink/netlink.h"
#include "platform/clock/clock.h"
#include "platform/gfx/device.h"
#include "platform/input/input.h"
#include "platform/process/instance_names.h"
#include "platform/process/process.h"
#include "platform/random/random.h"
#include "platform/shm/shared_block.h"
#include "platform/sound/sound.h"
#include "platform/ui/ui.h"
#include "platform/window/window.h"
#include "records/records.h"
#include "runtime/fatal.h"
#include "runtime/paths.h"
#include "session/frame_services.h"
#include "session/glider_steps.h"
#include "session/session.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace vant {

namespace {

constexpr const char* kTitle = "VantNow";

// Slots whose service does not exist in this program yet: installed on purpose as doing nothing,
// so the check at start tells them apart from a slot somebody forgot.
void no_service_yet() {}

void install_window(SimulatorWindow& window) {
    StartupHooks& hooks = startup_hooks;
    hooks.show_window = [&window] {
        if (!window.is_open()) window.open(WindowMode{}, kTitle);
    };
    hooks.show_caption = [&window](const std::string& text) { window.show_caption(text); };
    hooks.set_window_size = [&window](int width, int height) {
        // Full screen is a property of the window itself: it is made again in the configured
        // mode, before any device is attached to it.
        if (!Windowed) {
            window.open(WindowMode{false, width, height}, kTitle);
            return;
        }
        // A window that had to shrink to fit the screen is flown at the size it got; the
        // session end puts the configured size back into the settings.
        window.set_size(width, height);
        int got_width = 0, got_height = 0;
        window.size(got_width, got_height);
        if (got_width > 0 && got_height > 0) {
            AnchoPantalla = got_width;
            AltoPantalla = got_height;
        }
    };
    hooks.set_window_title = [&window](const std::string& title) { window.set_title(title); };
    hooks.maximize_window = [&window] { window.maximize(); };
    hooks.hear_window = [&window] { window.pump(); };
    hooks.open_graphics = [&window] { return window.is_open(); };
    hooks.create_device = [&window](const PresentParameters& pp, bool) {
        return create_gl_device(window.native_window(), pp);
    };
    hooks.activate_window = [](const std::string& title) { return activate_window_by_title(title); };
    // The session ends the program from within; the end unwinds back to main so the devices
    // close in order.
    hooks.end_program = [](int status) { throw ProgramEnded{status}; };
    hooks.Bucle_Simulacion = Bucle_Simulacion;
    // The close box and the end signals end the session as the exit question would; asked
    // again, the pilot does not want to wait for the session's end.
    window.set_close_handler([](int requests) {
        if (requests == 1) exit_on_close_request();
        else end_at_once("VantNow was closed again before its session ended: it ends at once.");
    });
    window.install_hooks();
}

void install_fatal_path() {
    set_program_log(program_path("\\VantNow.log"));
    set_fatal_error_hook([](const std::string& text) { report_fatal(text); });
}

// What no part of this program draws or keeps yet.
void install_absent_services() {
    for (std::function<void()>* slot :
         {&link_hooks.host_version_differs}) {
        if (!*slot) *slot = no_service_yet;
    }
}

// The aircraft folder's model drawers, for the terrain's glider-shadow builder below it.
void install_aircraft_services() {
    glider_shadow_hooks.Render_Glider = [](int16_t g, bool shadow) { Render_Glider(g, shadow); };
    glider_shadow_hooks.Render_xGlider = [](int16_t g, bool shadow) { Render_xGlider(g, shadow); };
    glider_shadow_hooks.model_buffer = [](int16_t type) { return VB_Modelo.contains(type) ? VB_Modelo[type] : 0; };
}

// The names by which this simulator meets its menu and its peers, as the menu takes them; an
// unusable setting leaves the defaults and ends the start at the check.
void install_instance_names() {
    const InstanceNames names = instance_names();
    shared_block_name = names.shared_block;
    PuertoCliente = names.client_port;
    PuertoHost = names.host_port;
}

template <class F>
void need(std::vector<std::string>& empty, const F& slot, const char* name) {
    if (!slot) empty.emplace_back(name);
}

}  // namespace

void install_flight_services() {
    flight_hooks.Pone_Camara = Pone_Camara;
    flight_hooks.Reproduce_Sonido = [](int16_t slot) { Reproduce_Sonido(slot); };
    flight_hooks.Sonido_Distancia = Sonido_Distancia;
    flight_hooks.end_accelerated_time = end_accelerated_time;
}

void install_vantnow_services(SimulatorWindow& window) {
    install_fatal_path();
    install_instance_names();
    install_window(window);
    install_trail_services();
    install_terrain_services();
    install_world_services();
    install_flight_services();
    terrain_hooks.Recupera_3DInit = Recupera_3DInit;
    install_input_services();
    install_netlink_services();
    install_frame_services();
    install_aircraft_services();
    install_absent_services();
}

#define NEED(hooks, slot) need(empty, hooks.slot, #hooks "." #slot)

std::vector<std::string> empty_hooks() {
    std::vector<std::string> empty;
    need(empty, clock_source, "clock_source");
    need(empty, random_source, "random_source");
    need(empty, sound_output, "sound_output");
    need(empty, input_source, "input_source");
    if (!message_box_hook_installed()) empty.emplace_back("message box");
    if (!event_pump_hook_installed()) empty.emplace_back("event pump");
    if (!fatal_error_hook_installed()) empty.emplace_back("fatal error");
    NEED(flight_hooks, Reproduce_Sonido); NEED(flight_hooks, Sonido_Distancia); NEED(flight_hooks, periodic_effect);
    NEED(flight_hooks, Pone_Camara); NEED(flight_hooks, InitializeGround); NEED(flight_hooks, end_accelerated_time);
    need(empty, on_terrain_grid_sized, "on_terrain_grid_sized");
    NEED(flight_core_services, anade_estela); NEED(flight_core_services, anade_estela2);
    NEED(terrain_hooks, Recupera_3DInit);
    NEED(glider_shadow_hooks, Render_Glider); NEED(glider_shadow_hooks, Render_xGlider);
    NEED(glider_shadow_hooks, model_buffer);
    NEED(terrain_scene_hooks, SolVector); NEED(terrain_scene_hooks, TexWingShadow);
    NEED(terrain_scene_hooks, restore_scene_lights);
    NEED(aircraft_hooks, Init_ModelQuads); NEED(aircraft_hooks, InitializePylon); NEED(aircraft_hooks, Render_Bar);
    NEED(frame_hooks, view_selectors); NEED(frame_hooks, hud_values); NEED(frame_hooks, Recupera_3DInit1);
    NEED(frame_hooks, set_gasp_volume); NEED(frame_hooks, attachment_inputs); NEED(frame_hooks, map_view);
    NEED(frame_hooks, scene_drawn);
    NEED(link_hooks, start_session); NEED(link_hooks, loop_running); NEED(link_hooks, session_started);
    NEED(link_hooks, end_program); NEED(link_hooks, host_version_differs);
    NEED(link_hooks, place_new_player); NEED(link_hooks, start_trails); NEED(link_hooks, glider_snapped);
    NEED(link_hooks, own_glider_handed_back);
    NEED(startup_hooks, show_window); NEED(startup_hooks, show_caption); NEED(startup_hooks, set_window_size);
    NEED(startup_hooks, set_window_title); NEED(startup_hooks, maximize_window); NEED(startup_hooks, hear_window);
    NEED(startup_hooks, open_graphics); NEED(startup_hooks, create_device); NEED(startup_hooks, end_program);
    NEED(startup_hooks, activate_window);
    NEED(startup_hooks, Bucle_Simulacion); NEED(startup_hooks, udp_close); NEED(startup_hooks, udp_open);
    NEED(startup_hooks, join_timer);
    return empty;
}

#undef NEED

void check_vantnow_services() {
    if (const std::string why = instance_names().error; !why.empty()) cannot_start(why);
    const std::vector<std::string> empty = empty_hooks();
    if (empty.empty()) return;
    std::string text = "Services not installed:";
    for (const std::string& name : empty) text += " " + name;
    cannot_start(text);
}

}  // namespace vant
