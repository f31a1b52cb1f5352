#pragma once
// What the session's start-up and end ask of the program around them (its window, its devices,
// the end of the process) and of the subsystems that sit beside the session and are not built
// yet (terrain textures, world scenery, aircraft models, frame renderer, network link, main
// loop). main installs the real services; a test installs recorders. An empty hook is skipped,
// so a start-up without a subsystem runs the rest of its sequence.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/device.h"

namespace vant {

struct StartupHooks {
    // The simulator window: shown once, its caption line (Label1; empty hides it), its outer
    // size, its title, maximised at the end.
    std::function<void()> show_window;
    std::function<void(const std::string& text)> show_caption;
    std::function<void(int width, int height)> set_window_size;
    std::function<void(const std::string& title)> set_window_title;
    std::function<void()> maximize_window;

    // The graphics system (the Direct3D object); false when there is none.
    std::function<bool()> open_graphics;
    // A device on the simulator window; reference asks for the software fallback. nullptr on
    // failure.
    std::function<std::unique_ptr<Device>(const PresentParameters& pp, bool reference)> create_device;

    // Ends the process at once; must not return. Empty: std::exit(0).
    std::function<void()> end_program;
    // Brings the menu program's window to the front; false when it is not there.
    std::function<bool(const std::string& title)> activate_window;

    // The main loop; empty until the loop is built (the session then ends at once).
    std::function<void()> Bucle_Simulacion;

    // Network link: the UDP peer (close, then remote host and port, bind to the local port),
    // and the join-request timer of a waiting client.
    std::function<void()> udp_close;
    std::function<void(const std::string& remote_host, int remote_port, int local_port)> udp_open;
    std::function<void(bool enabled)> join_timer;

    // Builders that take no argument and that the start-up calls by name in its fixed order
    // ("InitializeWheels", "Texturas_Terreno_y_Cielo", "Inicia_Birds", ...). A missing name is
    // skipped.
    std::map<std::string, std::function<void()>, std::less<>> builders;
    // Every named step of the start-up, in order, whether or not a builder exists for it.
    std::function<void(std::string_view step)> trace;

    // Builders with an argument.
    std::function<void(int16_t structure_type)> Init_Geometry;
    std::function<void(int16_t structure_type)> Caja;
    std::function<void(int16_t glider_type)> Init_xPlane;
    // Fills the bounding box of xModelos(model) from its main mesh.
    std::function<void(int16_t model)> CajaPlane;
    // Multiplies the extent value of every frame record of the model by scale.
    std::function<void(int16_t model, float scale)> scale_model_frames;
    // The frame names of a loaded model, in frame order.
    std::function<std::vector<std::string>(int16_t model)> model_frame_names;
    std::function<void(int16_t pilot_model)> Init_xPilot;
    std::function<void(float hour, float minute)> Pos_Sun;
    // Text font n (1..5) of the renderers at a point size, bold or not.
    std::function<void(int n, float point_size, bool bold)> create_text_font;
    // Joystick set-up of one device; empty: the input layer opens it.
    std::function<void(int joystick)> InitializeJoystick;
};
extern StartupHooks startup_hooks;

// Runs the named builder when one is installed, after telling the trace.
void run_step(std::string_view name);
// Ends the process through startup_hooks.end_program.
[[noreturn]] void end_program();

// What a test's end_program throws, so that the test sees where the program would end.
struct ProgramEnded {};

}  // namespace vant
