#pragma once
// The end of a run of the simulator: what a later resume needs, the release of the session's
// devices, the menu program back in front, the day's results, the settings put back and
// written, and the end of the process.
namespace vant {

// session_end.cpp
// The window's unload: resume snapshot with the day track and peers, the viewer's path, then
// TerminaVantNow.
[[noreturn]] void Form_Unload();
// The program's only normal end; every step is tried even when an earlier one failed.
[[noreturn]] void TerminaVantNow();
void Descarga_Todo();
void Quita_Sonido();
void Descarga_Texturas();

}  // namespace vant
