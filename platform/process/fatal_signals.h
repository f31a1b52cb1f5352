#pragma once
// A program ended by a fault (a bad memory access, an abort, an illegal instruction) says so before
// it goes: on standard error and in its log. The program still ends by that very signal, so the
// program that started it (the menu) sees and says the signal too, and a core dump shows the
// fault where it happened.
#include <string>

namespace vant {

// From here on SIGSEGV, SIGBUS, SIGABRT, SIGFPE and SIGILL are said as "<program> was ended by
// signal N (NAME, what)." on standard error and as a line of the log at log_path. The text is
// made and written by the handler itself with system calls alone: the heap the fault may have
// broken is not touched. The handler that was in place before (a sanitizer's) still runs after.
void say_fatal_signals(const std::string& program, const std::string& log_path);

// The line said for a signal, as the handler writes it (without its line end); for the tests.
std::string fatal_signal_text(const std::string& program, int signal);

}  // namespace vant
