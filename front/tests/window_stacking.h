#pragma once
// What the window manager does with the menu's windows, asked of the X server itself: the tests
// see the stacking a pilot sees, not what the program asked for.
#include <cstdint>
#include <vector>

namespace vant::test {

// The managed windows from bottom to top (the window manager's stacking list); empty without one.
std::vector<uint64_t> window_stacking_order();
// Activates a window as a click on it does: the window manager raises it and gives it the focus.
void activate_by_window_manager(uint64_t window);

}  // namespace vant::test
