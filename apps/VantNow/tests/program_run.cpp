/*
 * Starts the simulator as a child process in a home folder, reads its standard output line by line
 * while it runs, and gathers states, captions, messages and timings into a ProgramRun. The helpers
 * for a host with its client and for a flight to a last state go through run_program too. The
 * prepare functions edit the home's Flight.txt and Vant.ini by line number, and so come before a
 * run. The fixture copies one shared starter world for each test, and the remaining functions
 * measure what a run left behind.
 */
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/gfx/image.h"

namespace vant_run {

// A name missing from the state line reads as -1e9 rather than a plausible 0; shown_offsets relies
// on this to pass over states without the glider it looks for.
double State::operator[](const std::string& name) const {
    const auto found = values.find(name);
    return found == values.end() ? -1e9 : found->second;
}

namespace {

// The line is a yield number and then pairs of name and value: "40 x 12.5 y 300" gives yield 40, x
// 12.5 and y 300. Reading stops at the first value that is not a number.
State parse_state(const std::string& line) {
    State state;
    std::istringstream words(line);
    std::string name;
    double value = 0;
    words >> value;
    state.values["yield"] = value;
    while (words >> name >> value) state.values[name] = value;
    return state;
}

// A flight on its script's own clock comes out the same however late its passes run; one held to
// the wall clock (a network session's host, a paced client, a flight on the real clock and keys)
// misses its peers' seconds when it waits for a processor. Flights of the first kind yield to those
// of the second: the flat-out flights of the tests beside a session once starved its host.
constexpr int kOwnClockNiceness = 10;

bool on_its_own_clock(const std::string& script_text, bool scripted) {
    if (!scripted) return false;
    std::istringstream lines(script_text);
    for (std::string line; std::getline(lines, line);)
        if (line == "realtime") return false;
    return true;
}

}  // namespace

// Blocks until the program closes its output or the limit is over, then reaps it. The on_
// callbacks run on this thread between reads, so a slow one holds up the reading; alongside has a
// thread of its own. The status is the exit code, or -1 when a signal or the limit ended the
// program.
ProgramRun run_program(const fs::path& home, const std::string& script_text, const RunOptions& options) {
    const fs::path script = home / "script.txt", err = home / "stderr.txt";
    write_file(script, script_text);
    ProgramRun run;
    // The environment is made before the fork: the child only redirects and starts the program.
    std::vector<std::string> env_text = {"VANT_HOME=" + home.string(), "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"};
    if (options.scripted) env_text.push_back("VANT_SCRIPT=" + script.string());
    // The test's own values of these four variables are dropped: with a name in the list twice,
    // the C library would decide which one the program sees.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const bool ours = entry.starts_with("VANT_HOME=") || entry.starts_with("VANT_SCRIPT=") ||
                          entry.starts_with("SDL_AUDIODRIVER=") || entry.starts_with("ALSOFT_DRIVERS=");
        if (!ours) env_text.emplace_back(entry);
    }
    // These pointers lead into the strings of env_text, which must not grow or change from here
    // until the exec. The same holds for argv and command.
    std::vector<char*> envp;
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> command = options.under;
    command.push_back(VANTNOW_BINARY);
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string& binary = command.back();
    int out[2];
    // Close-on-exec keeps these descriptors out of any program another thread starts meanwhile, as
    // run_host_and_client does: a stray copy of the pipe's write end would hold back the end of
    // file the read loop waits for. The copies dup2 makes lack the flag, so the child keeps its
    // redirected streams.
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (err_fd < 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot set up the run's output";
        return run;
    }
    // Worked out before the fork, since it allocates memory, which the child of a process with
    // several threads must not do before its exec.
    const bool yields = on_its_own_clock(script_text, options.scripted);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The niceness outlasts the exec and, set in the child, leaves the test process at its own
        // priority.
        if (yields) ::setpriority(PRIO_PROCESS, 0, kOwnClockNiceness);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err_fd, STDERR_FILENO);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err_fd);
    if (pid < 0) {
        ::close(out[0]);
        ADD_FAILURE() << "cannot start " << binary;
        return run;
    }

    std::thread beside;
    if (options.alongside) beside = std::thread(options.alongside, static_cast<int>(pid));

    // The program waits for nobody: its output is read while it flies on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.limit_seconds);
    std::string pending, output;
    bool signalled = false, timed_out = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // Waits for the time left but at most 1000 ms: with 300 ms left it waits 300, so a silent
        // program is still stopped at its limit, and the cast to int cannot overflow.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of file, which comes once the last write end is closed; for that the
        // parent closed its own after the fork.
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        // A read may stop in the middle of a line; the piece waits in `pending` for its newline. A
        // last line without a newline is dropped.
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end + 1);
            output += line;
            if (line.starts_with("caption ")) {
                // The prefix has 8 characters and the newline is still there: "caption Go" with
                // its newline has 11, and 11 - 9 leaves the 2 of "Go".
                run.captions.push_back(line.substr(8, line.size() - 9));
                if (options.on_caption) options.on_caption(run.captions.back());
            }
            if (line.starts_with("message ")) {
                run.messages.push_back(line.substr(8, line.size() - 9));
                // The number of states read before this message, hence the index of the first
                // state after it.
                run.message_states.push_back(run.states.size());
                if (options.on_message) options.on_message(run.messages.back());
            }
            if (line.starts_with("clock ")) run.clocks.push_back(line.substr(6, line.size() - 7));
            if (line.starts_with("timing ")) {
                std::istringstream words(line.substr(7));
                double yield = 0, pass_us = 0;
                if (words >> yield >> pass_us) run.pass_us.push_back(pass_us);
            }
            if (!line.starts_with("state ")) continue;
            run.states.push_back(parse_state(line.substr(6)));
            // The time the line was read, on a clock all runs of this process share, so a host's
            // states can be set against its client's, as shown_offsets does.
            run.state_seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
            // One entry for each state, at the same index. The program flies on meanwhile, so the
            // file may already be a little newer than the state.
            run.nmea.push_back(read_file(home / "NMEA.txt"));
            if (options.on_state) options.on_state(run.states.back());
            // Sent once only; the loop reads on afterwards, so what the program prints while it
            // shuts down is kept.
            if (options.end_signal != 0 && !signalled && run.states.size() >= options.end_signal_at_state) {
                ::kill(pid, options.end_signal);
                signalled = true;
            }
        }
    }
    ::close(out[0]);
    if (timed_out) ::kill(pid, SIGKILL);
    // Joined before waitpid: until the child is reaped, its pid cannot pass to another process, so
    // a kill from this thread cannot hit a stranger.
    if (beside.joinable()) beside.join();
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    // A status of 127 can also mean that the exec failed, as the child then exits with it.
    run.status = !timed_out && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.stderr_text = read_file(err);
    if (!timed_out && WIFSIGNALED(raw))
        run.stderr_text += "[ended by signal " + std::to_string(WTERMSIG(raw)) + "]\n";
    if (timed_out) {
        const size_t tail = output.size() > 4000 ? output.size() - 4000 : 0;
        ADD_FAILURE() << "VantNow ran past its limit of " << options.limit_seconds << " s and was killed.\n"
                      << "standard error:\n" << run.stderr_text << "\nlast standard output:\n" << output.substr(tail);
    }
    return run;
}

HostAndClient run_host_and_client(const fs::path& host_home, const std::string& host_script,
                                  const fs::path& client_home, const std::string& client_script,
                                  int host_limit_seconds, int client_limit_seconds) {
    RunOptions options;
    options.limit_seconds = client_limit_seconds;
    return run_host_and_client(host_home, host_script, client_home, client_script, host_limit_seconds, options, nullptr);
}

// The host runs on the calling thread and the client on the host's alongside thread, started at
// the host's first state or after 60 s without one. The host gets SIGTERM when the client is done,
// so its limit has to cover the client's whole flight too. `both.client` is complete on return
// because run_program joins that thread.
HostAndClient run_host_and_client(const fs::path& host_home, const std::string& host_script,
                                  const fs::path& client_home, const std::string& client_script,
                                  int host_limit_seconds, RunOptions client_options,
                                  const std::function<void(int host_pid, int client_pid)>& meanwhile) {
    HostAndClient both;
    std::atomic<bool> host_flies{false};
    RunOptions host_options;
    host_options.limit_seconds = host_limit_seconds;
    host_options.on_state = [&](const State&) { host_flies = true; };
    host_options.alongside = [&](int host_pid) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!host_flies && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Takes the place of any alongside the caller put in client_options. The client is ended
        // as soon as `meanwhile` returns, even if its script has more to do.
        if (meanwhile)
            client_options.alongside = [&](int client_pid) {
                meanwhile(host_pid, client_pid);
                ::kill(client_pid, SIGTERM);
            };
        both.client = run_program(client_home, client_script, client_options);
        ::kill(host_pid, SIGTERM);
    };
    both.host = run_program(host_home, host_script, host_options);
    return both;
}

std::string roster_of(int lines) {
    const char* types[] = {"Trainer", "Club15", "Club15", "Club15", "Club15", "Racer15", "Racer15", "Trainer", "Trainer", "Tug"};
    std::string text;
    for (int k = 1; k <= lines; ++k) {
        text += std::to_string(k) + ",\"" + types[(k - 1) % 10] + "\",\"D-" + std::to_string(10000 + k) +
                "\",\"EXPERT\",\"P" + std::to_string(k) + "\",\"\",\"Vantia\",0,2631910,\"" + std::to_string(k) + "\"\r\n";
    }
    return text;
}

// `start` is written as it stands, so the caller brings its # signs; the host address gets its
// quotes here.
void prepare_network_flight(const fs::path& home, int mode, const std::string& host_address, int entry,
                            const std::string& start) {
    const fs::path order = home / "Flight.txt", ini = home / "Vant.ini";
    set_line(order, 1, start);
    set_line(order, 2, "#FALSE#");
    set_line(order, 5, std::to_string(entry));
    set_line(order, 9, std::to_string(mode));
    set_line(order, 10, "\"" + host_address + "\"");
    set_line(ini, 2, "320");
    set_line(ini, 3, "240");
}

void prepare_long_list_flight(const fs::path& home, int mode, const std::string& host_address, int entry, int pilots) {
    write_file(home / "Pilots" / "Long.txt", roster_of(pilots));
    prepare_network_flight(home, mode, host_address, entry, "#2025-06-21 11:00:00#");
    set_line(home / "Flight.txt", 7, "\"Long.txt\"");
}

// Both ends count: 10 to 30 with every 10 asks for 10, 20 and 30. A step of 0 would loop without
// end.
std::string state_lines(size_t from, size_t to, size_t every) {
    std::string text;
    for (size_t at = from; at <= to; at += every) text += "state " + std::to_string(at) + "\n";
    return text;
}

// The name is joined to the path itself, so /tmp/a with "client" gives /tmp/a_client, next to the
// home and not in it. TearDown removes home_ alone, which leaves this folder to the caller.
fs::path home_beside(const fs::path& home, const fs::path& world, const std::string& name) {
    const fs::path other = home.string() + "_" + name;
    fs::remove_all(other);
    fs::copy(world, other, fs::copy_options::recursive);
    return other;
}

// A process that has exited but is not yet reaped still has its stat file, with state Z, and
// counts as ended. With no such file the reads fail and the answer is false.
bool process_running(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string id, name, state;
    return stat >> id >> name >> state && state != "Z";
}

// The condition is asked once more at the end, so one that came true during the last sleep still
// counts.
bool wait_for(const std::function<bool()>& done, int seconds) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return done();
}

fs::path VantNowRun::world_;

namespace {

// The build's starter world, stamped when it was last made: a world made anew is copied anew.
std::string world_stamp() {
    // With an error code a missing stamp file does not throw; it gives the same lowest time at
    // each call, so the shared copy is not made again because of it.
    std::error_code error;
    return std::to_string(fs::last_write_time(VANT_STARTER_WORLD ".stamp", error).time_since_epoch().count());
}

}  // namespace

// Every test runs in a process of its own: one copy of the build's starter world beside the test
// binary, with the quick flight as its flight order, serves them all, made by the first test that
// finds none (or one of an older world) while the others wait for it; each test copies it.
void VantNowRun::SetUpTestSuite() {
    const fs::path shared = fs::path(VANTNOW_SHOTS_DIR) / "starter_world";
    // The lock file lies beside the shared folder because that folder is removed and replaced
    // while the lock is held. The kernel drops the lock when its holder dies, so a crashed test
    // does not block the others.
    const int lock = ::open((shared.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const fs::path stamp = shared / "generator.stamp";
    if (!fs::exists(stamp) || read_file(stamp) != world_stamp()) {
        // Built under another name, with the stamp written last, and renamed once complete: a
        // process killed halfway leaves a .new folder for the next to clear away, not a shared
        // world that looks finished.
        const fs::path fresh = shared.string() + ".new";
        fs::remove_all(fresh);
        fs::copy(VANT_STARTER_WORLD, fresh, fs::copy_options::recursive);
        fs::copy_file(fresh / "QuickFlight.txt", fresh / "Flight.txt");
        write_file(fresh / "generator.stamp", world_stamp());
        fs::remove_all(shared);
        fs::rename(fresh, shared);
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    world_ = shared;
}

void VantNowRun::TearDownTestSuite() {}

void VantNowRun::SetUp() {
    own_ = vant::testing::use_own_instance();
    // A parameterised test's name holds a slash.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps two runs of the same test at the same time out of each other's folder.
    home_ = fs::temp_directory_path() / ("vantnow_run_" + std::to_string(::getpid()) + "_" + name);
    fresh_home();
}

void VantNowRun::TearDown() { fs::remove_all(home_); }

void VantNowRun::fresh_home() {
    fs::remove_all(home_);
    fs::copy(world_, home_, fs::copy_options::recursive);
}

// In a 24-bit BMP the pixels follow 54 bytes of headers, bottom row first, as blue, green, red,
// with each row filled up to a multiple of 4 bytes: a width of 322 takes 966 bytes, and (966 + 3)
// & ~3 makes 968. The coordinates are not checked, so they have to lie inside the picture.
Pixel Bitmap::at(int x, int y) const {
    const size_t row = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    const size_t i = 54 + row * static_cast<size_t>(height - 1 - y) + static_cast<size_t>(x) * 3;
    return {static_cast<unsigned char>(bytes[i + 2]), static_cast<unsigned char>(bytes[i + 1]),
            static_cast<unsigned char>(bytes[i])};
}

// Takes every second pixel both ways, with x1 and y1 left out, so 10 by 10 pixels give 25 samples.
// An empty area would divide by zero.
Pixel Bitmap::mean(int x0, int y0, int x1, int y1) const {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2, ++n) {
            const Pixel p = at(x, y);
            r += p.r, g += p.g, b += p.b;
        }
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

// A file that is missing, short or no BMP returns before its width and height are read, so a
// caller has to check these before asking for pixels.
Bitmap read_bitmap(const fs::path& path) {
    Bitmap bmp;
    bmp.bytes = read_file(path);
    if (bmp.bytes.size() < 54 || bmp.bytes.substr(0, 2) != "BM") return bmp;
    // Joins the low three bytes of a little-endian field: 0x40, 0x01, 0x00 is 64 + 256 = 320. That
    // is enough for sizes below 16,777,216.
    auto u32 = [&](size_t at) {
        return static_cast<int>(static_cast<unsigned char>(bmp.bytes[at]) | static_cast<unsigned char>(bmp.bytes[at + 1]) << 8 |
                                static_cast<unsigned char>(bmp.bytes[at + 2]) << 16);
    };
    bmp.width = u32(18);
    bmp.height = u32(22);
    return bmp;
}

std::vector<fs::path> screenshots(const fs::path& home) {
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(home / "Results"))
        if (entry.path().filename().string().starts_with("screen_")) shots.push_back(entry.path());
    std::sort(shots.begin(), shots.end());
    return shots;
}

void keep_screenshot(const fs::path& shot, const std::string& name) {
    std::error_code ignored;
    fs::copy_file(shot, fs::path(VANTNOW_SHOTS_DIR) / name, fs::copy_options::overwrite_existing, ignored);
}

// Takes the contrast of the ink colour with every pixel 2 or 3 steps from the nearest ink, and
// returns the value a tenth of the way up the sorted list: of 50 ratios the sixth lowest, so a few
// stray pixels do not decide it. Fewer than 20 ink pixels, or none around them, give 0.
double contrast_around(const Bitmap& shot, Pixel ink, int x0, int y0, int x1, int y1) {
    const auto is_ink = [&](int x, int y) {
        const Pixel p = shot.at(x, y);
        return std::abs(p.r - ink.r) <= 8 && std::abs(p.g - ink.g) <= 8 && std::abs(p.b - ink.b) <= 8;
    };
    const auto nearest_ink = [&](int x, int y) {
        // 4 stands for no ink within 3 pixels. A diagonal neighbour is at distance 1, as the
        // larger of dx and dy counts, and ink outside the area but inside the picture is seen too.
        int nearest = 4;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (x + dx >= 0 && x + dx < shot.width && y + dy >= 0 && y + dy < shot.height && is_ink(x + dx, y + dy))
                    nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
        return nearest;
    };
    const uint32_t ink_rgb = static_cast<uint32_t>(ink.r << 16 | ink.g << 8 | ink.b);
    std::vector<double> ratios;
    int letters = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int d = nearest_ink(x, y);
            letters += d == 0 ? 1 : 0;
            // Pixels right beside the ink are passed over, since a smoothed letter edge can blend
            // ink and background there.
            if (d < 2 || d > 3) continue;
            const Pixel p = shot.at(x, y);
            ratios.push_back(vant::contrast_ratio(ink_rgb, static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b)));
        }
    if (letters < 20 || ratios.empty()) return 0;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 10];
}

bool sky_blue(const Pixel& p) { return p.b > p.r + 20 && p.b > 100; }
bool whitish(const Pixel& p) { return p.r > 190 && p.g > 190 && p.b > 190; }
bool grass(const Pixel& p) { return p.g > p.b && p.g > p.r; }

// The standard deviation of green, as the mean of squares less the square of the mean: 10 and 20
// give 250 - 225 = 25, hence 5. Rounding can push an even area slightly below zero, where sqrt
// would give NaN, so max stops it at 0.
double green_spread(const Bitmap& bmp, int x0, int y0, int x1, int y1) {
    double sum = 0, sum2 = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const double g = bmp.at(x, y).g;
            sum += g, sum2 += g * g;
        }
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, sum2 / n - mean * mean));
}

std::string unquoted(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') line = line.substr(1, line.size() - 2);
    return line;
}

// The two digits after the star are the XOR of the characters between $ and *, in upper-case hex:
// "$AB*03" passes, as 0x41 ^ 0x42 = 0x03. Nothing may follow them, so quotes and CR have to come
// off first, with `unquoted`.
bool valid_sentence(const std::string& line) {
    const size_t star = line.rfind('*');
    if (line.size() < 4 || line[0] != '$' || star == std::string::npos || star + 3 != line.size()) return false;
    unsigned x = 0;
    for (size_t i = 1; i < star; ++i) x ^= static_cast<unsigned char>(line[i]);
    char want[3];
    std::snprintf(want, sizeof want, "%02X", x);
    return line.compare(star + 1, 2, want) == 0;
}

bool gpgga(const std::string& file, double& lat_minutes, double& altitude_m) {
    std::istringstream lines(file);
    std::string line;
    while (std::getline(lines, line)) {
        line = unquoted(line);
        if (!line.starts_with("$GPGGA,")) continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, ',');) f.push_back(x);
        if (f.size() < 10 || f[2].size() < 4) return false;
        lat_minutes = std::stod(f[2].substr(0, 2)) * 60 + std::stod(f[2].substr(2));
        if (f[3] == "S") lat_minutes = -lat_minutes;
        altitude_m = std::stod(f[9]);
        return true;
    }
    return false;
}

// The name holds the byte 0xEB, outside ASCII. The Demo pilot book is saved as `book_name` with
// its first line replaced by that name, and its text is returned for comparing later.
std::string fly_as_zoe(const fs::path& home, const std::string& book_name) {
    set_line(home / "Flight.txt", 6, "\"Zo\xEB\"");
    std::string book = read_file(home / "PilotBooks" / "Demo.txt");
    book.replace(0, book.find("\r\n"), "\"Zo\xEB\"");
    write_file(home / "PilotBooks" / book_name, book);
    return book;
}

void prepare_training_flight(const fs::path& home) {
    const fs::path order = home / "Flight.txt", ini = home / "Vant.ini";
    set_line(order, 2, "#FALSE#");
    set_line(order, 4, "1");
    set_line(order, 6, "\"Demo\"");
    set_line(ini, 2, "640");
    set_line(ini, 3, "480");
    set_line(ini, 16, "1,1,1,1");
    set_line(ini, 17, "1,2,3,7");
    set_line(ini, 19, "#TRUE#");
    set_line(ini, 21, "1");
    set_line(ini, 23, "#TRUE#");
    set_line(ini, 31, "1,1,0,0,0,0");
}

// Writes the whole order anew, as its length depends on the route. Two points go before the
// turnpoints and two after, and the count written is two less than the points listed: 3 turnpoints
// make 7 points and a count of 5.
void write_task_order(const fs::path& home, int kind, int own, const std::string& roster, const std::string& club,
                      const std::string& branch, const std::vector<Point>& turnpoints, const std::string& wind) {
    std::vector<Point> route = {{12000, 12000}, {12000, 12000}};
    route.insert(route.end(), turnpoints.begin(), turnpoints.end());
    route.push_back({12766, 12643});
    route.push_back({12000, 12000});
    std::ostringstream order;
    order << "#2025-06-21 11:00:00#\r\n#FALSE#\r\n1\r\n" << kind << "\r\n" << own << "\r\n\"Demo\"\r\n\"" << roster
          << "\"\r\n\"\"\r\n0\r\n\"\"\r\n1800\r\n2100\r\n2100\r\n" << wind << "\r\n\"Vantia.ter\"\r\n\"" << club
          << "\"\r\n\"" << branch << "\"\r\n\"Task:\"\r\n" << route.size() - 2 << "\r\n";
    for (const Point& p : route) order << p.x << "\r\n" << p.z << "\r\n";
    order << "\"Line\"\r\n\"FAI_Sector\"\r\n\"Line\"\r\n1000\r\n5000\r\n500\r\n1000\r\n";
    write_file(home / "Flight.txt", order.str());
    set_line(home / "Vant.ini", 2, "640");
    set_line(home / "Vant.ini", 3, "480");
}

void prepare_ground_start(const fs::path& home, bool winch) {
    const fs::path order = home / "Flight.txt", ini = home / "Vant.ini";
    set_line(order, 2, "#FALSE#");
    set_line(order, 6, "\"Demo\"");
    set_line(ini, 2, "640");
    set_line(ini, 3, "480");
    set_line(ini, 9, winch ? "#TRUE#" : "#FALSE#");
    set_line(ini, 10, "#TRUE#");
}

// Clears the home first, so other edits have to come after this call. The chosen roster line
// becomes the only one, which is why the order then asks for entry 1. getline leaves the CR on the
// line, so only LF is added.
void prepare_alone_in_the_air(const fs::path& world, const fs::path& home, int entry) {
    fs::remove_all(home);
    fs::copy(world, home, fs::copy_options::recursive);
    std::istringstream roster(read_file(home / "Pilots" / "VantiaClub.txt"));
    std::string line;
    for (int n = 1; n <= entry; ++n) std::getline(roster, line);
    write_file(home / "Pilots" / "Alone.txt", line + "\n");
    set_line(home / "Flight.txt", 2, "#FALSE#");
    set_line(home / "Flight.txt", 5, "1");
    set_line(home / "Flight.txt", 7, "\"Alone.txt\"");
    set_line(home / "Vant.ini", 2, "320");
    set_line(home / "Vant.ini", 3, "240");
}

void prepare_in_the_club(const fs::path& world, const fs::path& home, int entry) {
    fs::remove_all(home);
    fs::copy(world, home, fs::copy_options::recursive);
    set_line(home / "Flight.txt", 2, "#FALSE#");
    set_line(home / "Flight.txt", 5, std::to_string(entry));
    set_line(home / "Vant.ini", 2, "320");
    set_line(home / "Vant.ini", 3, "240");
}

// One key line for each step: at 20 ms, 0.5 s from 1.5 s covers yields 75 to 99. A hold of 0 s
// still presses the key at least once.
std::string hold_key(int step_ms, double at_s, double for_s, const char* key) {
    const int from = static_cast<int>(at_s * 1000 / step_ms);
    const int steps = std::max(static_cast<int>(std::max(for_s * 1000, 20.0) / step_ms), 1);
    std::string text;
    for (int y = from; y < from + steps; ++y) text += "key " + std::to_string(y) + " " + key + "\n";
    return text;
}

namespace {
// Added to a step of the flight to get its yield; hold_key_in_flight and yield_after_flight share
// it and so agree, while hold_key counts yields directly.
constexpr int kStartYields = 2;
}

// The start is rounded up to a step and the end left out: at 20 ms, 50 to 100 ms covers the steps
// at 60 and 80 ms, which are 3 and 4, so yields 5 and 6.
std::string hold_key_in_flight(int step_ms, int from_ms, int until_ms, const char* key) {
    std::string text;
    for (int y = (from_ms + step_ms - 1) / step_ms; y * step_ms < until_ms; ++y)
        text += "key " + std::to_string(y + kStartYields) + " " + key + "\n";
    return text;
}

// Counts the processors this process may use, which can be fewer than the machine has, and gives
// at least 1.
size_t processors_of_this_test() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(CPU_COUNT(&set), 1);
}

// Rounds to the nearest step: 1000 ms at 20 ms is step 50, and 50 + 2 + 1 = 53.
int yield_after_flight(int step_ms, int flown_ms) { return (flown_ms + step_ms / 2) / step_ms + kStartYields + 1; }

// The shorter way round with its sign, within 180 degrees: from 350 to 10 it is 20, not -340.
double turn_between(double a, double b) { return std::remainder(b - a, 360.0); }

// The speeds come from the 60 s before the last state, whatever `first` is; only flown_s counts
// from `first`. Without a state at that index the result keeps its defaults.
LastMinute last_minute(const std::vector<State>& states, size_t first) {
    LastMinute m;
    if (states.size() <= first) return m;
    const double end = states.back()["session_seconds"];
    m.flown_s = end - states[first]["session_seconds"];
    int n = 0;
    for (const State& s : states) {
        if (s["session_seconds"] < end - 60) continue;
        m.least_kmh = std::min(m.least_kmh, s["speed_kmh"]);
        m.most_kmh = std::max(m.most_kmh, s["speed_kmh"]);
        m.mean_kmh += s["speed_kmh"];
        ++n;
    }
    m.mean_kmh /= std::max(n, 1);
    return m;
}

// Ends the program by SIGTERM once it has printed `states` states, then deletes the home: anything
// needed from its files has to be in the ProgramRun already.
ProgramRun run_to_last_state(const fs::path& home, const std::string& script, size_t states, int limit_seconds) {
    RunOptions options;
    options.limit_seconds = limit_seconds;
    options.end_signal = SIGTERM;
    options.end_signal_at_state = states;
    ProgramRun run = run_program(home, script, options);
    fs::remove_all(home);
    return run;
}

// Asks for a state at the step nearest each second: at 30 ms, second 1 is (1000 + 15) / 30 = 33.
// The lines are appended as they are, so a script that is not empty has to end in a newline.
FlownAlone fly_for(const fs::path& home, std::string script, int step_ms, int seconds, size_t first) {
    for (int s = 1; s <= seconds; ++s) script += "state " + std::to_string((s * 1000 + step_ms / 2) / step_ms) + "\n";
    FlownAlone flown;
    flown.run = run_to_last_state(home, script, static_cast<size_t>(seconds));
    if (flown.run.states.size() >= 3) static_cast<LastMinute&>(flown) = last_minute(flown.run.states, first);
    return flown;
}

std::map<std::string, std::string> session_files(const fs::path& home) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(home / "Results"))
        files["Results/" + entry.path().filename().string()] = read_file(entry.path());
    files["PilotBooks/Demo.txt"] = read_file(home / "PilotBooks" / "Demo.txt");
    return files;
}

// The least distance from the point to the lines between successive states, for those that touch
// the time window. u is the nearest place on a line, held to its ends: from (0,0,0) to (10,0,0),
// the point (4,3,0) has u = 0.4 and distance 3. A glider that stood still gives u = 0, and no line
// in the window gives 1e18.
double distance_to_track(const ProgramRun& run, size_t first, double from_s, double to_s, double px, double py, double pz) {
    double best = 1e18;
    for (size_t k = first + 1; k < run.states.size(); ++k) {
        if (run.state_seconds[k] < from_s || run.state_seconds[k - 1] > to_s) continue;
        const State &a = run.states[k - 1], &b = run.states[k];
        const double dx = b["x"] - a["x"], dy = b["y"] - a["y"], dz = b["z"] - a["z"];
        const double l2 = dx * dx + dy * dy + dz * dz;
        const double u = l2 > 0 ? std::clamp(((px - a["x"]) * dx + (py - a["y"]) * dy + (pz - a["z"]) * dz) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(a["x"] + u * dx - px, a["y"] + u * dy - py, a["z"] + u * dz - pz));
    }
    return best;
}

// Compares each place where the host shows the glider with the client's own track from a second
// before to a second after, so a short delay along the track does not count as an offset.
std::vector<double> shown_offsets(const ProgramRun& host, const std::string& which, const ProgramRun& client, double from_s,
                                  double to_s) {
    std::vector<double> offs;
    for (size_t k = 0; k < host.states.size(); ++k) {
        const double at = host.state_seconds[k];
        const State& h = host.states[k];
        if (at < from_s || at > to_s || h[which + "_slot"] < 2) continue;
        offs.push_back(distance_to_track(client, 0, at - 1, at + 1, h[which + "_x"], h[which + "_y"], h[which + "_z"]));
    }
    return offs;
}

// An even count gives the upper of the middle two: 1, 2, 3, 4 gives 3. With no values the result
// is 1e18, so an upper bound on it fails when nothing was measured.
double median_of(std::vector<double> values) {
    if (values.empty()) return 1e18;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Searches for the name as the snapshot stores it, a two-byte length with the low byte first and
// then the characters: "Ann" is 3, 0, A, n, n. The length keeps "Anna" from counting as "Ann".
// Only the low byte is filled in, so names may have up to 255 characters.
size_t gliders_of_pilot(const std::string& snapshot, const std::string& pilot) {
    std::string name(2, '\0');
    name[0] = static_cast<char>(pilot.size());
    name += pilot;
    size_t count = 0;
    for (size_t at = snapshot.find(name); at != std::string::npos; at = snapshot.find(name, at + 1)) ++count;
    return count;
}

}  // namespace vant_run
