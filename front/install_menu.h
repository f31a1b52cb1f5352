#pragma once
// The menu program's one installation: its message boxes, event pump and fatal-error path, the
// browser and the input box, and every screen the menu opens from the folders above it. main
// calls it once; a test calls the same function and then answers the message boxes itself.
#include <string>
#include <vector>

namespace vant {

void install_vantmenu();

// The name of every slot of the menu and the lobby, and of every platform hook the menu needs,
// that is empty; empty when all are filled.
std::vector<std::string> empty_menu_hooks();

}  // namespace vant
