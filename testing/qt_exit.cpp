#include "testing/qt_exit.h"

#include <dirent.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace vant::testing {

namespace {

// Read with system calls: the handler runs after the program's static objects have gone.
bool qt_dbus_thread_running() {
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks) return false;
    bool running = false;
    while (const dirent* task = ::readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        const std::string comm = std::string("/proc/self/task/") + task->d_name + "/comm";
        const int fd = ::open(comm.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;   // a thread that has just ended
        char name[32] = {};
        const ssize_t got = ::read(fd, name, sizeof name - 1);
        ::close(fd);
        if (got > 0 && name[got - 1] == '\n') name[got - 1] = '\0';
        // The name Qt gives the thread, as the system keeps it (15 characters at most).
        if (std::strcmp(name, "QDBusConnection") == 0) running = true;
    }
    ::closedir(tasks);
    return running;
}

double seconds_now() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void wait_for_qt_dbus_thread() {
    const double give_up = seconds_now() + 10;
    while (qt_dbus_thread_running() && seconds_now() < give_up) ::usleep(1000);
}

}  // namespace

void wait_at_exit_for_qt_dbus_thread() { std::atexit(wait_for_qt_dbus_thread); }

}  // namespace vant::testing
