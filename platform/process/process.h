#pragma once
// Starting the simulator from the menu, watching it end, and handing the focus back.
#include <string>
#include <sys/types.h>

namespace vant {

// Starts the program at path with no arguments, in its own folder, and does not wait. Returns
// the process id, or -1 when it cannot be started (missing file, not executable).
pid_t start_program(const std::string& path);

// True while the process started above runs; once it has ended this collects it (so no zombie
// is left) and answers false.
bool program_running(pid_t pid);

// Brings the top-level window whose title is exactly title to the front, through the window
// manager. False, and nothing else happens, when there is no X display or no such window.
bool activate_window_by_title(const std::string& title);

}  // namespace vant
