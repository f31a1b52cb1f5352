// The simulator program: installs the real window, device, input, sound, clock and random
// source, then runs the session that "\Flight.txt" in the program folder orders. The session
// ends the program from within; here that end unwinds back to main so the devices close in order.
#include <chrono>
#include <thread>

#include "platform/clock/clock.h"
#include "platform/input/sdl_input.h"
#include "platform/random/random.h"
#include "platform/sound/openal_sound.h"
#include "platform/ui/ui.h"
#include "platform/window/window.h"
#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "netlink/netlink.h"
#include "records/records.h"
#include "session/session.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace {

constexpr const char* kTitle = "VantNow";

// A client waits for its host's session data between the program's events; a key press or
// closing the window gives up.
void wait_for_host(vant::SimulatorWindow& window) {
    while (!vant::SimulacionArrancada) {
        window.pump();
        vant::netlink_idle(vant::clock_source->milliseconds());
        if (window.close_requested()) vant::Form_Unload();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void install_session_hooks(vant::SimulatorWindow& window) {
    vant::StartupHooks& hooks = vant::startup_hooks;
    hooks.show_window = [&window] {
        if (!window.is_open()) window.open(vant::WindowMode{}, kTitle);
    };
    hooks.show_caption = [&window](const std::string& text) { window.show_caption(text); };
    hooks.set_window_size = [&window](int width, int height) {
        // Full screen is a property of the window itself: it is made again in the configured
        // mode, before any device is attached to it.
        if (vant::Windowed) window.set_size(width, height);
        else window.open(vant::WindowMode{false, width, height}, kTitle);
    };
    hooks.set_window_title = [&window](const std::string& title) { window.set_title(title); };
    hooks.maximize_window = [&window] { window.maximize(); };
    hooks.open_graphics = [&window] { return window.is_open(); };
    hooks.create_device = [&window](const vant::PresentParameters& pp, bool) {
        return vant::create_gl_device(window.native_window(), pp);
    };
    hooks.end_program = [] { throw vant::ProgramEnded{}; };
    // The main loop runs the session and, when it ends, unloads the window.
    hooks.Bucle_Simulacion = vant::Bucle_Simulacion;
    vant::session_hooks.unload_form = vant::Form_Unload;
}

}  // namespace

int main() {
    // The start values install each folder's own services in the hooks of the folders below it.
    vant::reset_records_globals();
    vant::reset_flight_globals();
    vant::reset_terrain_globals();
    vant::reset_aircraft_globals();
    vant::reset_world_globals();
    vant::reset_session_globals();
    vant::SteadyClock clock;
    vant::clock_source = &clock;
    vant::SeededRandom random(static_cast<uint32_t>(clock.milliseconds()));
    vant::random_source = &random;
    vant::OpenAlSound sound;
    vant::sound_output = &sound;
    vant::SdlInput input;
    vant::input_source = &input;
    vant::SimulatorWindow window;
    window.set_input(&input);
    window.install_hooks();
    install_session_hooks(window);
    vant::install_input_services();
    vant::install_netlink_services();
    // Before the session starts any key ends the program; in flight the keys type the chat line.
    input.set_key_press_handler([](uint8_t key) { vant::Form_KeyPress(key); });

    try {
        vant::Form_Load();
        wait_for_host(window);
    } catch (const vant::ProgramEnded&) {
    }
    // A start-up that ended at once may still hold its device: it goes before the window.
    vant::gfx_device = nullptr;
    vant::Dispositivo.reset();
    vant::set_event_pump_hook(nullptr);
    vant::set_message_box_hook(nullptr);
    window.close();
    return 0;
}
