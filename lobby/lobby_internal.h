#pragma once
// Shared between the lobby's own files; no other folder includes it.
#include <string>
#include <string_view>
#include <vector>

#include "lobby/lobby.h"
#include "platform/ftp/ftp.h"
#include "runtime/blanks.h"

namespace vant {

void reset_session_list();
// Downloads the whole list into records (every record, no age rule) and the local copy.
ListRead download_sessions(std::vector<Tipo_Sesion>& records);
void reset_ftp_session();
// ServidorFTP on PuertoFTP with the account and its settings.
FtpServer session_server();
// A byte that draws no character (runtime/plausible.h): such texts from peers are refused
// before they can reach a file or a list.
bool has_control_character(std::string_view s);
// The time of day as "hh:mm:ss".
std::string time_of_day_text();
// The main window's title, in windowed mode only; kMenuCaption gives back its own.
void set_menu_caption(const std::string& text);

}  // namespace vant
