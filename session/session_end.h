#pragma once
// The end of a run of the simulator: what a later resume needs, the release of the session's
// devices, the menu program back in front, the day's results, the settings put back and
// written, and the end of the process.
#include <string>

namespace vant {

// session_end.cpp
// The window's unload: resume snapshot with the day track and peers, the viewer's path, then
// TerminaVantNow.
[[noreturn]] void Form_Unload();
// The program's only normal end; every step is tried even when an earlier one failed. status is
// the process's exit status (0 a normal end). A file of the flight's result that could not be
// written (the snapshot, the day's track, the results, the day report, the pilot book's line or
// level) is said with the system's reason, on standard error, in the log and in a box, and a
// normal end then ends with kExitResultNotKept, by which the menu knows it.
[[noreturn]] void TerminaVantNow(int status = 0);
// An end for an error that still runs the session end: says why (message box, standard error,
// the program's log), then TerminaVantNow with a non-zero status.
[[noreturn]] void end_for_error(const std::string& why);
// Ends the process now, without the session end: says why on standard error and in the log.
[[noreturn]] void end_at_once(const std::string& why);
void Descarga_Todo();
void Quita_Sonido();
void Descarga_Texturas();

}  // namespace vant
