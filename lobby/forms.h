#pragma once
// The lobby's windows: the role choice FHostClient, the address book FIP, the players lobby
// FPlayers, the sessions dialog FSessions and the scheduling dialog FSchedule. They hold the
// controls; the work is in lobby/lobby.h.
#include <string>

namespace vant {

// The "Contest" entry of a club or competition: the role choice.
void open_host_client();
// The players lobby for ModoRed; caption, when not empty, replaces the load's own caption.
void open_players(const std::string& caption = {});
// The sessions dialog, and what the main window asks of it.
void open_sessions();
bool sessions_loaded();
void unload_sessions();
// The scheduling dialog for SesionElegida (or the hosting lobby's own record). modal: the
// caller waits until it closes (the hosting lobby's publish).
void open_schedule(bool modal);
// Refills the sessions dialog's list and shows it again, as a closing FSchedule does.
void show_sessions_again();

}  // namespace vant
