#pragma once
// The one way a program ends for a mistake it cannot go on from (an index outside a table). The
// program installs a hook that says why where the user can see it; without one the text goes
// to standard error. Either way the program then aborts.
#include <functional>
#include <string>

namespace vant {

using FatalErrorHook = std::function<void(const std::string& text)>;
void set_fatal_error_hook(FatalErrorHook hook);
bool fatal_error_hook_installed();

// Reports text through the hook (or on standard error) and aborts; never returns.
[[noreturn]] void fatal_error(const std::string& text);

}  // namespace vant
