// Every key the flight polls, alone, with Shift and with Ctrl, pressed in turn through one flight of
// each kind: no key may end a flight, and each flight ends on its exit prompt with its files.
#include <atomic>
#include <chrono>
#include <csignal>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

// The key list of a flight pass, top to bottom: the only keys the session reads besides Shift,
// Ctrl and the prompt's answers, so no other key can act.
constexpr int kPolledKeys[] = {
    0x1B, 0x4B, 0x50, 0x34, 0x09, 0x52, 0x4D, 0x6D, 0x6B, 0x23, 0x24, 0x2D, 0x2E, 0x21, 0x22,
    0x59, 0x55, 0x54, 0x57, 0x49, 0x4F, 0x4C, 0x0D, 0x43, 0x77, 0x78, 0x70, 0x7A, 0x79, 0x72,
    0x71, 0x68, 0x65, 0x64, 0x66, 0x53, 0x45, 0x48, 0x4E, 0x75, 0x73, 0x74, 0x76, 0x4A, 0x41,
    0x5A, 0x58, 0x42, 0x56, 0x46, 0x44, 0x51, 0x47, 0x32, 0x31, 0x27, 0x25, 0x28, 0x26, 0x20};
constexpr int kShift = 0x10, kCtrl = 0x11, kEscKey = 0x1B, kNo = 0x4E, kYes = 0x59, kP = 0x50, kS = 0x53, kTab = 0x09;

constexpr int kStepMs = 60;
constexpr int kSlot = 2;   // passes from one key to the next; every other pass draws
// A key acts again only once the main loop has forgotten it, 300 ms after it acted.
constexpr int kRepeat = 300 / kStepMs + 2;
// A chat line is typed for 4 s, and no key acts meanwhile; each of those passes yields once more
// for the typed characters, so the script counts two steps a pass.
constexpr int kChatLine = 2 * 4000 / kStepMs + 4;

struct Sweep {
    std::string script;
    int rounds = 0;
};

// Three rounds (no modifier, Shift, Ctrl) over the list, each round ending with a state line. The
// list is walked from its end: the flight keys come first, and F2 comes before the keys that pick
// a padlock target (Enter, F8, F9, F1, F10), so it meets the flight as a pilot's first press does.
// Pause and accelerated time are pressed again after the repeat guard, so that the keys after them
// act on a running flight; Esc's prompt is answered N and the flight goes on. The flight then
// ends: Esc, Y, and Y again for the question a contest day asks in the air.
Sweep sweep_script(bool networked) {
    std::ostringstream s;
    // The training flight's settings fly with joystick 1; the other kinds leave it unassigned.
    s << "step " << kStepMs << "\nseed 1\ndraw " << kSlot << "\njoystick\n";
    auto press = [&](int at, int key, int modifier) {
        if (modifier != 0) s << "key " << at << " " << modifier << "\n";
        s << "key " << at << " " << key << "\n";
    };
    int at = 40;
    Sweep sweep;
    for (const int modifier : {0, kShift, kCtrl}) {
        for (auto key = std::rbegin(kPolledKeys); key != std::rend(kPolledKeys); ++key) {
            press(at, *key, modifier);
            if (*key == kEscKey) {
                press(at + kSlot, kNo, 0);
                at += kSlot + kRepeat;
            } else if (*key == kP || *key == kS) {
                press(at + kRepeat, *key, modifier);
                at += kRepeat + kSlot;
            } else if (*key == kTab && networked) {
                at += kChatLine;
            } else {
                at += kSlot;
            }
        }
        s << "state " << at << "\n";
        ++sweep.rounds;
        at += kRepeat;
    }
    press(at, kEscKey, 0);
    press(at + kRepeat, kYes, 0);
    press(at + 2 * kRepeat, kYes, 0);
    sweep.script = s.str();
    return sweep;
}

void small_window(const fs::path& home) {
    set_line(home / "Vant.ini", 2, "320");
    set_line(home / "Vant.ini", 3, "240");
}

// What the session's end leaves: the terrain track, the day's track and the settings file, and
// for a contest day (every network session is one) the results file.
void expect_session_files(const fs::path& home, const std::string& day, bool contest,
                          fs::file_time_type settings_before) {
    std::vector<std::string> names = {"TerrainWay.tmp", day + ".1"};
    if (contest) names.push_back(day + ".dat");
    for (const std::string& name : names) EXPECT_TRUE(fs::exists(home / "Results" / name)) << name << " not written";
    EXPECT_GT(fs::last_write_time(home / "Vant.ini"), settings_before) << "Vant.ini not written";
}

// One end of a network session of the world's quick flight: mode 1 hosts and flies roster entry
// 1, mode 2 joins the host on this machine flying entry 2.
void network_order(const fs::path& home, int mode) {
    set_line(home / "Flight.txt", 2, "#FALSE#");
    set_line(home / "Flight.txt", 5, std::to_string(mode));
    set_line(home / "Flight.txt", 9, std::to_string(mode));
    set_line(home / "Flight.txt", 10, mode == 2 ? "\"127.0.0.1\"" : "\"\"");
}

struct FlightKind {
    const char* name;
    void (*prepare)(const fs::path& home);
    const char* day;   // the club or competition that names the day's files
    bool contest;      // every network session is a contest day
    bool client;
};

// The world's quick flight and the air start of training task 1 have no task points, the club's
// triangle and the cup's day do; the ground starts go up behind the tow plane and on the winch;
// the client's host sends it the take-off and the landing.
const FlightKind kKinds[] = {
    {"quick flight", [](const fs::path&) {}, "VantiaClub", false, false},
    {"training task", prepare_training_flight, "VantiaClub", false, false},
    {"club free flight with a task",
     [](const fs::path& home) {
         write_task_order(home, 9, 2, "VantiaClub.txt", "VantiaClub", "Clubs", {{30000, 10000}, {22000, 30000}},
                          "2.41,1.39");
     },
     "VantiaClub", false, false},
    {"competition day",
     [](const fs::path& home) {
         write_task_order(home, 10, 1, "VantiaCup.txt", "VantiaCup", "Competitions", {{50000, 16000}, {30000, 52000}},
                          "3.915,1.425");
     },
     "VantiaCup", true, false},
    {"ground start", [](const fs::path& home) { prepare_ground_start(home, false); }, "VantiaClub", false, false},
    {"winch launch", [](const fs::path& home) { prepare_ground_start(home, true); }, "VantiaClub", false, false},
    {"network client", [](const fs::path& home) { network_order(home, 2); }, "VantiaClub", true, true},
};

// The host flies until its client has ended and is then ended as a closed window would be.
ProgramRun run_client_beside_host(const fs::path& client_home, const fs::path& host_home, const std::string& script) {
    network_order(host_home, 1);
    small_window(host_home);
    std::string host_script = "step 20\nseed 1\ndraw 50\n";
    for (int at = 10; at < 200000; at += 100) host_script += "state " + std::to_string(at) + "\n";
    const auto [host, client] = run_host_and_client(host_home, host_script, client_home, script, 400, 300);
    EXPECT_EQ(host.status, 0) << host.stderr_text;
    return client;
}

// The client's kind holds the link's ports, so the whole table runs as a loopback test. The other
// kinds fly side by side, each from a copy of the world of its own; the client and its host fly
// after them, alone, as a session on a pilot's machine does.
TEST_F(VantNowRun, NoKeyEndsAFlightOfAnyKindOnLoopback) {
    constexpr size_t kCount = std::size(kKinds);
    std::vector<fs::path> homes;
    std::vector<fs::file_time_type> settings_before;
    std::vector<Sweep> sweeps;
    for (const FlightKind& kind : kKinds) {
        homes.push_back(home_beside(home_, world_, std::to_string(homes.size())));
        kind.prepare(homes.back());
        small_window(homes.back());
        settings_before.push_back(fs::last_write_time(homes.back() / "Vant.ini"));
        sweeps.push_back(sweep_script(kind.client));
    }
    // Each draws every other pass: no more of them at once than this test has processors, or on
    // two cores they fell far behind and ran past their limits.
    std::vector<size_t> alone;
    for (size_t k = 0; k < kCount; ++k)
        if (!kKinds[k].client) alone.push_back(k);
    std::vector<ProgramRun> runs(kCount);
    const std::vector<ProgramRun> flown = side_by_side(
        alone.size(), [&](size_t n) { return run_program(homes[alone[n]], sweeps[alone[n]].script); }, processors_of_this_test());
    for (size_t n = 0; n < alone.size(); ++n) runs[alone[n]] = flown[n];
    for (size_t k = 0; k < kCount; ++k) {
        if (!kKinds[k].client) continue;
        const fs::path host_home = home_beside(home_, world_, "host");
        runs[k] = run_client_beside_host(homes[k], host_home, sweeps[k].script);
        fs::remove_all(host_home);
    }
    for (size_t k = 0; k < kCount; ++k) {
        SCOPED_TRACE(kKinds[k].name);
        EXPECT_EQ(runs[k].status, 0) << runs[k].stderr_text;
        EXPECT_EQ(runs[k].states.size(), static_cast<size_t>(sweeps[k].rounds)) << "the flight ended before the sweep did";
        expect_session_files(homes[k], kKinds[k].day, kKinds[k].contest, settings_before[k]);
        fs::remove_all(homes[k]);
    }
}

}  // namespace
