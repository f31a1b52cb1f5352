/*
 * Holds the callbacks through which the lobby reaches the main window, small helpers for text and
 * captions, and the reset of the lobby's globals. The callbacks start empty, so set_menu_caption
 * tests its slot before calling it.
 */
#include <algorithm>

#include "lobby/lobby.h"
#include "lobby/lobby_internal.h"
#include "platform/clock/clock.h"
#include "records/settings_file.h"
#include "runtime/dates.h"
#include "runtime/plausible.h"

namespace vant {

LobbyHooks lobby_hooks;

bool lobby_hooks_complete() {
    const LobbyHooks& h = lobby_hooks;
    return h.lobby_launch && h.Abre_Club && h.Abre_Competition && h.Vuelve_Atras &&
           h.show_club_page && h.show_competition_page && h.set_menu_enabled_true && h.set_menu_enabled_false &&
           h.show_main_menu && h.set_menu_caption;
}


bool has_control_character(std::string_view s) { return !printable_text(s); }

void set_menu_caption(const std::string& text) {
    if (Windowed && lobby_hooks.set_menu_caption) lobby_hooks.set_menu_caption(text);
}

std::string time_of_day_text() { return format_date(clock_source->now_days(), "hh:mm:ss"); }

// Resets the session list and the FTP state through their own modules, then the time server;
// lobby_hooks keeps its callbacks.
void reset_lobby_globals() {
    reset_session_list();
    reset_ftp_session();
    // Any time-protocol server will do; the check is skipped when it cannot be reached.
    ServidorHora = "time.nist.gov";
    PuertoHora = 37;
}

}  // namespace vant
