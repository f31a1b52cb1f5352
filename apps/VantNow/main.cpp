// The simulator program: installs the real window, device, input, sound, clock and random
// source, then runs the session that "\Flight.txt" in the program folder orders. The session
// ends the program from within; here that end unwinds back to main so the devices close in order.
//
// VANT_SCRIPT=<file> runs the program for tests and benchmarks: a fixed clock advanced by a fixed
// step at every yield, a seeded random source and scripted keys, one directive a line:
//   step <ms>        clock step per yield (20)
//   seed <n>         random seed (1)
//   key <yield> <vk> the virtual key goes down at that yield and up at the next
//   capture <yield>  the program's screenshot routine saves the frame at that yield
// Without it the program runs on the real clock and keyboard.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "platform/clock/clock.h"
#include "platform/gfx/device.h"
#include "platform/input/scripted_input.h"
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
#include "session/vantnow_services.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace {

struct Script {
    uint32_t step_ms = 20;
    uint32_t seed = 1;
    std::vector<std::pair<size_t, int>> keys;
    std::set<size_t> captures;
};

bool read_script(const char* path, Script& script) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "step") words >> script.step_ms;
        else if (what == "seed") words >> script.seed;
        else if (what == "key") {
            size_t at = 0;
            std::string key;
            words >> at >> key;
            script.keys.emplace_back(at, static_cast<int>(std::stol(key, nullptr, 0)));
        } else if (what == "capture") {
            size_t at = 0;
            words >> at;
            script.captures.insert(at);
        }
    }
    return true;
}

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

// The last presented frame, for the screenshot routine.
void install_frame_source() {
    vant::install_frame_bitmap_hook([](int& width, int& height, std::vector<uint32_t>& argb) {
        if (vant::gfx_device == nullptr) return false;
        vant::Image frame = vant::gfx_device->read_pixels(0, 0, vant::gfx_device->back_buffer_width(),
                                                          vant::gfx_device->back_buffer_height());
        width = frame.width;
        height = frame.height;
        argb = std::move(frame.pixels);
        return width > 0 && height > 0;
    });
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

    Script script;
    const char* script_path = std::getenv("VANT_SCRIPT");
    const bool scripted = script_path != nullptr && read_script(script_path, script);
    vant::SteadyClock steady_clock;
    vant::FixedClock fixed_clock;
    fixed_clock.ms = 1000;
    vant::clock_source = scripted ? static_cast<vant::Clock*>(&fixed_clock) : &steady_clock;
    vant::SeededRandom random(scripted ? script.seed : static_cast<uint32_t>(steady_clock.milliseconds()));
    vant::random_source = &random;
    vant::OpenAlSound sound;
    vant::sound_output = &sound;
    vant::SdlInput input;
    vant::ScriptedInput scripted_input;
    vant::input_source = scripted ? static_cast<vant::Input*>(&scripted_input) : &input;
    vant::SimulatorWindow window;
    window.set_input(&input);
    vant::install_vantnow_services(window);
    install_frame_source();
    if (scripted) {
        for (const auto& [at, key] : script.keys) {
            scripted_input.step(at).keys.emplace_back(key, false);
            scripted_input.step(at + 1).keys.emplace_back(key, true);
        }
        vant::set_event_pump_hook([&window, &scripted_input, &fixed_clock, &script] {
            window.pump();
            const size_t n = scripted_input.pumps();
            scripted_input.pump();
            fixed_clock.ms += script.step_ms;
            fixed_clock.days += script.step_ms / 86400000.0;
            if (script.captures.erase(n) > 0) vant::Captura_Pantalla(1);
        });
    }
    // Before the session starts any key ends the program; in flight the keys type the chat line.
    input.set_key_press_handler([](uint8_t key) { vant::Form_KeyPress(key); });

    int status = 0;
    try {
        vant::check_vantnow_services();
        vant::Form_Load();
        wait_for_host(window);
    } catch (const vant::ProgramEnded& end) {
        status = end.status;
    }
    // A start-up that ended at once may still hold its device: it goes before the window.
    vant::gfx_device = nullptr;
    vant::Dispositivo.reset();
    vant::set_event_pump_hook(nullptr);
    vant::set_message_box_hook(nullptr);
    window.close();
    return status;
}
