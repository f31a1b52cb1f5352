// The menu program's tests drive real widgets: one QApplication for the whole run, on the X
// display the test command provides (xvfb), or off screen when there is none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSurfaceFormat>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/clock/clock.h"
#include "testing/qt_exit.h"

namespace {

// The run itself; once the application has its display, a byte goes to started_fd (-1: none).
int run_tests(int argc, char** argv, int started_fd) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen", 1);
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(16);
    QSurfaceFormat::setDefaultFormat(format);
    vant::testing::wait_at_exit_for_qt_dbus_thread();
    QApplication app(argc, argv);
    if (started_fd >= 0) {
        const char up = 1;
        while (::write(started_fd, &up, 1) < 0 && errno == EINTR) {
        }
        ::close(started_fd);
    }
    // The program's own waits (a second at start-up, the lobby's launch) run on the real clock.
    vant::SteadyClock clock;
    vant::clock_source = &clock;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Ends this process as the run ended: with its status, or by the same signal, so that a crash
// in a test still shows as one.
int pass_on(int status) {
    if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        std::raise(WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

// Qt ends the program (an abort) when it cannot connect to the display, before any test has run:
// on a machine busy with several test runs, about one start in a thousand found the X server
// refusing connections for a moment (many starts at once, for a few tenths of a second), and
// whichever test started then failed for it. The run goes on in a child process; a child that
// ended before its application had a display is started again, up to five times.
int main(int argc, char** argv) {
    constexpr int kStarts = 5;
    for (int start = 1;; ++start) {
        int pipe_fds[2];
        if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return run_tests(argc, argv, -1);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0) {
            ::close(pipe_fds[0]);
            ::close(pipe_fds[1]);
            return run_tests(argc, argv, -1);
        }
        if (child == 0) {
            ::close(pipe_fds[0]);
            return run_tests(argc, argv, pipe_fds[1]);
        }
        ::close(pipe_fds[1]);
        char up = 0;
        ssize_t got = 0;
        while ((got = ::read(pipe_fds[0], &up, 1)) < 0 && errno == EINTR) {
        }
        ::close(pipe_fds[0]);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        const bool no_display = got != 1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT;
        if (!no_display || start == kStarts) return pass_on(status);
        std::fprintf(stderr, "The test program found no display (start %d of %d): it starts again.\n", start, kStarts);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
}
