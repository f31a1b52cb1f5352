#include "platform/process/fatal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vant {

namespace {

struct FatalSignal {
    int number;
    const char* name;   // with what it means, as the pilot reads it
};

constexpr FatalSignal kFatalSignals[] = {
    {SIGSEGV, "SIGSEGV, an invalid memory access"}, {SIGBUS, "SIGBUS, a bus error"},
    {SIGABRT, "SIGABRT, aborted"},                  {SIGFPE, "SIGFPE, an arithmetic fault"},
    {SIGILL, "SIGILL, an illegal instruction"},
};

// All the handler needs, made before any fault: it may not allocate or format through the heap.
char program_name[64];
char log_path[4096];
struct sigaction previous[NSIG];
volatile sig_atomic_t said = 0;
// A stack overflow leaves no stack for the handler: it runs on one of its own.
alignas(16) char handler_stack[64 * 1024];

// Appends text to a fixed buffer without overrunning it; safe in a signal handler.
struct Line {
    char text[256];
    size_t size = 0;
    void add(const char* s) {
        for (; *s != '\0' && size < sizeof text; ++s) text[size++] = *s;
    }
    void add(int n) {
        char digits[12];
        size_t count = 0;
        unsigned value = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
        do digits[count++] = static_cast<char>('0' + value % 10);
        while ((value /= 10) != 0 && count < sizeof digits);
        if (n < 0) add("-");
        while (count > 0 && size < sizeof text) text[size++] = digits[--count];
    }
};

void compose(Line& line, const char* program, int sig) {
    const char* name = nullptr;
    for (const FatalSignal& s : kFatalSignals)
        if (s.number == sig) name = s.name;
    line.add(program);
    line.add(" was ended by signal ");
    line.add(sig);
    if (name != nullptr) {
        line.add(" (");
        line.add(name);
        line.add(")");
    }
    line.add(".");
}

void write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void on_fatal_signal(int sig, siginfo_t* info, void*) {
    const int kept_errno = errno;
    if (said == 0) {
        said = 1;
        Line line;
        compose(line, program_name, sig);
        Line out = line;
        out.add("\n");
        write_all(STDERR_FILENO, out.text, out.size);
        if (log_path[0] != '\0') {
            const int fd = ::open(log_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0) {
                line.add("\r\n");   // the log's line end
                write_all(fd, line.text, line.size);
                ::close(fd);
            }
        }
    }
    // The handler before this one (the system's, which ends the program, or a sanitizer's, which
    // reports first) takes the signal from here. A fault comes again by itself as the instruction
    // is retried; a signal sent (abort's, or another program's) is sent again, and arrives once
    // this handler has returned.
    ::sigaction(sig, &previous[sig], nullptr);
    if (info == nullptr || info->si_code <= 0) ::raise(sig);
    errno = kept_errno;
}

void copy_text(char* to, size_t room, const std::string& text) {
    const size_t n = text.size() < room ? text.size() : 0;   // a path cut short would name another file
    std::memcpy(to, text.data(), n);
    to[n] = '\0';
}

}  // namespace

std::string fatal_signal_text(const std::string& program, int signal) {
    Line line;
    compose(line, program.c_str(), signal);
    return std::string(line.text, line.size);
}

void say_fatal_signals(const std::string& program, const std::string& path) {
    copy_text(program_name, sizeof program_name, program);
    copy_text(log_path, sizeof log_path, path);
    said = 0;
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t own{};
        own.ss_sp = handler_stack;
        own.ss_size = sizeof handler_stack;
        ::sigaltstack(&own, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (const FatalSignal& s : kFatalSignals) {
        struct sigaction before {};
        if (::sigaction(s.number, &action, &before) != 0) continue;
        // Installed again (a second session in one process): the one before ours stays the one
        // that takes over.
        if (before.sa_sigaction != on_fatal_signal || (before.sa_flags & SA_SIGINFO) == 0) previous[s.number] = before;
    }
}

}  // namespace vant
