// The loop's reach into the other parts of the simulator.
#include "session/session_hooks.h"

#include "records/records.h"

namespace vant {

SessionHooks session_hooks;

void reset_session_hooks_globals() {
    session_hooks = SessionHooks{};
    session_hooks.save_snapshot = [] { Guarda_Sesion(false); };
}

}  // namespace vant
