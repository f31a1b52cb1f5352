#pragma once
// What the session's start-up and end ask of the program around them: its window, its devices,
// the end of the process, and the network socket. The subsystems below the session are called
// directly; these are only the devices the program chooses. main installs the real ones through
// install_vantnow_services; a test installs recorders.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
    // Delivers the window's waiting events between the steps of the start-up, where no pass runs:
    // a close request (the close box, an end signal) reaches the close handler. No yield of a
    // scripted run.
    std::function<void()> hear_window;

    // The graphics system (the Direct3D object); false when there is none.
    std::function<bool()> open_graphics;
    // A device on the simulator window; reference asks for the software fallback. nullptr on
    // failure.
    std::function<std::unique_ptr<Device>(const PresentParameters& pp, bool reference)> create_device;

    // Ends the process at once with the exit status; must not return. A call up to the program:
    // the end unwinds to main, which closes the devices in order.
    std::function<void(int status)> end_program;
    // Brings the menu program's window to the front; false when it is not there.
    std::function<bool(const std::string& title)> activate_window;

    // The main loop (Bucle_Simulacion in the program; a test enters its own).
    std::function<void()> Bucle_Simulacion;

    // Network link: the UDP peer (close, then remote host and port, bind to the local port;
    // empty when bound, else why not, naming the port), and the join-request timer of a waiting
    // client. Devices: the program's real socket and its idle-time timer.
    std::function<void()> udp_close;
    std::function<std::string(const std::string& remote_host, int remote_port, int local_port)> udp_open;
    std::function<void(bool enabled)> join_timer;
};
extern StartupHooks startup_hooks;

// Ends the process through startup_hooks.end_program with the exit status (0 a normal end).
[[noreturn]] void end_program(int status = 0);
// Ends a start that cannot go on: says why (message box unless already shown, standard error,
// the program's log), then ends with a non-zero status without the session end.
[[noreturn]] void cannot_start(const std::string& why, bool already_shown = false);

// What a test's end_program throws, so that the test sees where the program would end.
struct ProgramEnded {
    int status = 0;
};

}  // namespace vant
