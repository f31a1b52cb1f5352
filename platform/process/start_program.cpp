/*
 * Starts a child program with posix_spawn and later polls for its end with waitpid. The process id
 * given by the start is what the poll takes. The poll that first answers false for a child also
 * reaps it, so how it ended must be read from that call: a later one finds no child to ask.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/process/process.h"

extern char** environ;

namespace vant {

pid_t start_program(const std::string& path, int error_output) {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::absolute(path, ec);
    if (ec || !std::filesystem::is_regular_file(program, ec)) return -1;
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    // The programs find their data beside themselves; starting in that folder keeps any
    // relative path they open there too.
    const std::string folder = program.parent_path().string();
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (error_output >= 0) posix_spawn_file_actions_adddup2(&actions, error_output, STDERR_FILENO);
    // argv wants writable characters, so the path is held in a string of its own that lives until
    // the spawn returns.
    std::string arg0 = program.string();
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, arg0.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

bool program_running(pid_t pid, ProgramEnd* ended) {
    if (pid <= 0) return false;
    int status = 0;
    // WNOHANG returns at once: 0 while the child runs, its pid once reaped, and -1 when there is
    // no such child, which leaves ended untouched.
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == 0) return true;
    if (r == pid && ended != nullptr) {
        ended->collected = true;
        ended->exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
        ended->signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return false;   // ended (now collected) or not our child
}

}  // namespace vant
