#pragma once
// The menu program's one installation: its movie player's backend, its message boxes, event pump and fatal-error path, the
// browser, and the calls by which the screens below the main window (map, settings, designer,
// lobby) reach back up into it. main calls it once; a test calls the same function and then
// answers the message boxes itself.
#include <string>
#include <vector>

namespace vant {

void install_vantmenu();
// The lobby's calls up into the main window (lobby_pages.cpp); part of install_vantmenu.
void install_lobby_hooks();

// The end of the program on a signal (a desktop's log-out): open boxes and dialogs close with the
// answer their closing gives, the screens close, and the main window closes as "Exit" does. Every
// message asked after it goes unshown.
void end_menu_program();
bool menu_program_ending();

// The name of every slot of the menu and the lobby, and of every platform hook the menu needs,
// that is empty; empty when all are filled.
std::vector<std::string> empty_menu_hooks();

}  // namespace vant
