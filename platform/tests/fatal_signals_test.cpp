#include "platform/process/fatal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/temp_program_folder.h"

namespace vant {
namespace {

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Fault {
    const char* name;
    int signal;
    void (*commit)();
};

// A page that may not be written: a store through a null pointer would be stopped by the
// undefined-behaviour check of the sanitizer build before it faulted.
void write_to_a_closed_page() {
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) ::_exit(3);
    *static_cast<volatile int*>(page) = 1;
}
void run_out_of_stack(int depth) {
    volatile char room[4096];
    room[0] = static_cast<char>(depth);
    if (depth < 1 << 30) run_out_of_stack(depth + 1);
    room[1] = room[0];
}

// Each fault, committed in a child that installed the handler: the child says the signal on its
// standard error and in its log, after what the log held, and still ends by that signal, as the
// menu that started it sees it. The stack overflow leaves the handler no stack but its own.
TEST(FatalSignals, AFaultIsSaidOnStandardErrorAndInTheLogAndStillEndsTheProgram) {
    const Fault faults[] = {
        {"invalid write", SIGSEGV, write_to_a_closed_page},
        {"stack overflow", SIGSEGV, [] { run_out_of_stack(0); }},
        {"abort", SIGABRT, [] { std::abort(); }},
        {"bus error sent", SIGBUS, [] { ::kill(::getpid(), SIGBUS); }},
        {"arithmetic fault raised", SIGFPE, [] { std::raise(SIGFPE); }},
        {"illegal instruction", SIGILL, [] { __builtin_trap(); }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        testing::TempProgramFolder folder;
        const std::string log = folder.write("Prog.log", "an earlier line\r\n").string();
        const std::string err = (folder.root() / "stderr.txt").string();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::freopen(err.c_str(), "w", stderr);
            // The system's own end follows the handler, not a sanitizer's report.
            for (const int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) std::signal(sig, SIG_DFL);
            say_fatal_signals("Prog", log);
            fault.commit();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status) << "\n" << read_all(err);
        EXPECT_EQ(WTERMSIG(status), fault.signal);
        const std::string said = fatal_signal_text("Prog", fault.signal);
        EXPECT_NE(said.find("Prog was ended by signal " + std::to_string(fault.signal) + " ("), std::string::npos) << said;
        EXPECT_EQ(read_all(err), said + "\n");
        EXPECT_EQ(read_all(log), "an earlier line\r\n" + said + "\r\n");
    }
}

}  // namespace
}  // namespace vant
