#include "session/startup_hooks.h"

#include <cstdlib>

namespace vant {

StartupHooks startup_hooks;

void run_step(std::string_view name) {
    if (startup_hooks.trace) startup_hooks.trace(name);
    const auto found = startup_hooks.builders.find(name);
    if (found != startup_hooks.builders.end() && found->second) found->second();
}

void end_program() {
    if (startup_hooks.end_program) startup_hooks.end_program();
    std::exit(0);
}

}  // namespace vant
