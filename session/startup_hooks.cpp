/*
 * Ends the process by way of the installed hook, if any.
 */
#include "session/startup_hooks.h"

#include <cstdlib>

#include "platform/ui/ui.h"

namespace vant {

StartupHooks startup_hooks;

void end_program(int status) {
    if (startup_hooks.end_program) startup_hooks.end_program(status);
    // Keeps the noreturn promise without a hook.
    std::exit(status);
}

void cannot_start(const std::string& why, bool already_shown) {
    report_fatal(why, already_shown);
    end_program(1);
}

}  // namespace vant
