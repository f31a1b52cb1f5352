#pragma once
// Starting the simulator from the menu, watching it end, and handing the focus back.
#include <string>
#include <sys/types.h>

namespace vant {

// Starts the program at path with no arguments, in its own folder, and does not wait. Returns
// the process id, or -1 when it cannot be started (missing file, not executable). With
// error_output, the program's standard error goes to that descriptor instead of this one's.
pid_t start_program(const std::string& path, int error_output = -1);

// The simulator's exit status for a flight that ended as asked but could not keep all of its result
// (it has said which files and why): the menu that started it says so too.
constexpr int kExitResultNotKept = 2;
// The first line of what it says then.
constexpr const char* kResultNotKeptText = "The flight's result could not all be kept.";

// How a process ended, once it has been collected.
struct ProgramEnd {
    bool collected = false;
    int exit_status = 0;   // its exit status when it exited
    int signal = 0;        // the signal that ended it; 0 when it exited
};

// True while the process started above runs; once it has ended this collects it (so no zombie
// is left), puts how it ended into ended when given, and answers false.
bool program_running(pid_t pid, ProgramEnd* ended = nullptr);

// Brings the top-level window whose title is exactly title to the front, through the window
// manager. False, and nothing else happens, when there is no X display or no such window.
bool activate_window_by_title(const std::string& title);

}  // namespace vant
