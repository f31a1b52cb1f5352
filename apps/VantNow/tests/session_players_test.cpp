// Several players of one session, each program on a computer of its own: whom each shows crashed,
// and what each keeps of it in its resume snapshot.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bridged_computers.h"
#include "program_run.h"
#include "records/snapshot.h"

namespace {

using namespace vant_run;

constexpr const char* kR = "0x52";

struct Player {
    const char* pilot;
    int line;
    bool crashes;   // flies into the ground instead of landing
};

// The players of a 120-pilot list, the host on line 46 (a Racer15), clients on lines 2 and 93
// (Club15s) and 91 (a Trainer): all fly the quick flight's free flight without computer gliders,
// and but for the Trainer land near home with the tests' recipe (airbrakes out, Left held 3 s for a
// circle down, Right tapped to level the wings some 80 m up); the Trainer's pilot holds Left on,
// and circles into the ground.
const Player kPlayers[] = {{"Demo", 46, false}, {"Xena", 2, false}, {"Yuri", 93, false}, {"Zoltan", 91, true}};
constexpr size_t kHost = 0;

// All fly the same yields of their own clocks from their starts: R at kKey, well after the
// landings; each stops on its line some passes before R until all have, and all go on at once.
constexpr int kKey = 7005, kStop = kKey - 15, kLast = kKey + 5 + 60000 / 20;

std::string script_of(const Player& p, bool host) {
    std::ostringstream s;
    s << "seed " << p.line << "\nstep 20\ndraw 50\nrealtime\nlines\n";
    if (host) s << "key 100 0x41\n";   // the host's pilot takes his glider from "Automatic"
    for (int y = 500; y <= 590; y += 30) s << "key " << y << " 0x42\n";
    // Left held on keeps the bank: the airbrakes out, the glider sinks some 13 m/s into the ground.
    for (int y = 700; y < (p.crashes ? 5000 : 850); ++y) s << "key " << y << " 0x25\n";
    if (!p.crashes)
        for (int y = 2850; y <= 2900; y += 25) s << "key " << y << " 0x27\n";
    s << "key " << kKey << " " << kR << "\n" << state_lines(500, kStop - 100, 250) << "state " << kStop << "\n"
      << state_lines(kKey + 5, kLast, 50);
    return s.str();
}
// The lines after R are a second apart: a player is shown relaunched within this many. A host
// relays one player to another less often the farther apart they are: every few seconds for
// players kilometres apart, as they are before R.
constexpr size_t kSecondsToBeHeard = 15;
size_t states_of_script() { return (kStop - 100 - 500) / 250 + 1 + 1 + (kLast - kKey - 5) / 50 + 1; }

// Whether a snapshot's bytes hold the glider of roster line `line` crashed; -1 when they hold no
// such glider or cannot be read.
int crashed_in_snapshot(const std::string& bytes, int line) {
    vant::SnapshotContents s;
    if (!vant::parse_snapshot(bytes, s)) return -1;
    for (const vant::Glider& g : s.glider_records)
        if (g.Slot == line) return g.Estrellado != 0 ? 1 : 0;
    return -1;
}

// Four players of a session of a 120-pilot list, each program on a computer of its own: the host's
// pilot on line 46 and clients on lines 2 and 93 land whole, and the client on line 91 circles into
// the ground. Every program shows the three whole for the whole flight, before and after each
// presses R, and keeps them whole in its resume snapshot; every other program shows the one who
// crashed crashed (his program says so with his damage bits), and whole again once he pressed R.
// Each program judged the others' touch-downs on the copies it eases between their blocks, and of
// three players landing whole, one program or another read most as a crash and kept it after R.
TEST_F(VantNowRun, PlayersLandedWholeStayWholeInEveryProgramAndACrashShowsOnABridge) {
    if (const std::string why = BridgedComputers::unusable(); !why.empty()) GTEST_SKIP() << why;
    BridgedComputers net(home_.string() + "_net");
    ASSERT_TRUE(net.failure().empty()) << net.failure();
    constexpr size_t n = std::size(kPlayers);
    std::vector<fs::path> homes = {home_};
    for (size_t k = 1; k < n; ++k) homes.push_back(home_beside(home_, world_, kPlayers[k].pilot));
    for (size_t k = 0; k < n; ++k) {
        const bool host = k == kHost;
        prepare_long_list_flight(homes[k], host ? 1 : 2, host ? "" : BridgedComputers::address(1), kPlayers[k].line, 120);
        set_line(homes[k] / "Flight.txt", 6, "\"" + std::string(kPlayers[k].pilot) + "\"");
        set_line(homes[k] / "Vant.ini", 11, "#TRUE#");   // no computer gliders
    }

    const size_t states = states_of_script();
    std::vector<ProgramRun> runs(n);
    std::vector<std::atomic<int>> pids(n);
    std::vector<std::atomic<bool>> stopped(n), waiting(n), cabled(n);
    std::vector<RunOptions> options(n);
    for (size_t k = 0; k < n; ++k) {
        RunOptions& o = options[k];
        o.limit_seconds = 500;
        o.end_signal = SIGTERM;
        o.end_signal_at_state = states;
        o.under = net.under(static_cast<int>(k + 1));
        o.on_state = [&, k](const State& s) {
            if (s["yield"] == kStop) ::kill(pids[k], SIGSTOP), stopped[k] = true;
        };
        o.on_caption = [&, k](const std::string& text) {
            if (text.find("Waiting for answer from") != std::string::npos) waiting[k] = true;
        };
        o.alongside = [&, k](int pid) {
            pids[k] = pid;
            cabled[k] = net.cable(static_cast<int>(k + 1), pid);
            if (k != kHost) return;
            // Once every program stands on its line before R, all go on at once.
            wait_for([&] { return std::all_of(stopped.begin(), stopped.end(), [](const auto& s) { return s.load(); }); }, 400);
            for (size_t j = 0; j < n; ++j) ::kill(pids[j], SIGCONT);
        };
    }
    // The clients start first; the host once all of them wait for it, so that all fly from about
    // the same moment.
    std::vector<std::thread> flights;
    for (size_t k = 0; k < n; ++k)
        if (k != kHost)
            flights.emplace_back([&, k] { runs[k] = run_program(homes[k], script_of(kPlayers[k], false), options[k]); });
    const bool all_wait = wait_for([&] {
        for (size_t k = 0; k < n; ++k)
            if (k != kHost && !waiting[k]) return false;
        return true;
    }, 200);
    runs[kHost] = run_program(home_, script_of(kPlayers[kHost], true), options[kHost]);
    for (std::thread& t : flights) t.join();
    std::vector<std::string> snapshots(n);
    for (size_t k = 0; k < n; ++k) snapshots[k] = read_file(homes[k] / "Results" / (std::string(kPlayers[k].pilot) + ".dat"));
    for (size_t k = 1; k < n; ++k) fs::remove_all(homes[k]);
    ASSERT_TRUE(all_wait) << "a client never waited for its host";

    // How each landed and whom each showed crashed on its line before R.
    const size_t at_stop = (kStop - 100 - 500) / 250 + 1;
    for (size_t k = 0; k < n; ++k) {
        if (runs[k].states.size() <= at_stop) continue;
        const State& s = runs[k].states[at_stop];
        std::fprintf(stderr, "%-6s crashed %.0f on the ground %.0f, %.0f touch-downs, the last at %.2f m/s sink and %.0f km/h, "
                     "the hardest at %.2f m/s; shows crashed:", kPlayers[k].pilot, s["crashed"], s["on_ground"],
                     s["touchdowns"], s["touchdown_sink"], s["touchdown_kmh"], s["hardest_touchdown_sink"]);
        for (const Player& p : kPlayers)
            if (&p != &kPlayers[k]) std::fprintf(stderr, " %s %.0f", p.pilot, s["l" + std::to_string(p.line) + "_crashed"]);
        std::fprintf(stderr, "\n");
    }
    for (size_t k = 0; k < n; ++k) {
        const Player& me = kPlayers[k];
        SCOPED_TRACE(std::string(me.pilot) + "'s program (line " + std::to_string(me.line) + ")");
        EXPECT_TRUE(cabled[k]) << net.failure();
        EXPECT_EQ(runs[k].status, 0) << runs[k].stderr_text;
        ASSERT_EQ(runs[k].states.size(), states) << runs[k].stderr_text;
        const std::vector<State>& s = runs[k].states;
        ASSERT_EQ(s[at_stop]["yield"], kStop);
        EXPECT_EQ(s.back()["own_line"], me.line);
        // Its own flight: down whole before R, or crashed; flying whole after it.
        EXPECT_EQ(s[at_stop]["crashed"], me.crashes ? 1 : 0);
        if (!me.crashes) {
            EXPECT_EQ(s[at_stop]["on_ground"], 1) << "not down before R, " << s[at_stop]["agl"] << " m up";
        }
        EXPECT_EQ(s.back()["crashed"], 0);
        EXPECT_GT(s.back()["agl"], 300);
        for (size_t j = 0; j < n; ++j) {
            if (j == k) continue;
            const Player& other = kPlayers[j];
            const std::string crashed = "l" + std::to_string(other.line) + "_crashed";
            SCOPED_TRACE(std::string("as it shows ") + other.pilot);
            if (!other.crashes) {
                for (const State& line : s) EXPECT_EQ(line[crashed], 0) << "at yield " << line["yield"];
            } else {
                EXPECT_EQ(s[at_stop][crashed], 1) << "a crash not shown";
                // Once his blocks after R have come, they say him whole.
                for (size_t i = at_stop + kSecondsToBeHeard; i < s.size(); ++i)
                    EXPECT_EQ(s[i][crashed], 0) << "at yield " << s[i]["yield"];
            }
        }
        EXPECT_EQ(s[at_stop]["others_crashed"], me.crashes ? 0 : 1);
        for (size_t i = at_stop + kSecondsToBeHeard; i < s.size(); ++i)
            EXPECT_EQ(s[i]["others_crashed"], 0) << "at yield " << s[i]["yield"];
        ASSERT_FALSE(snapshots[k].empty()) << "no resume snapshot";
        for (const Player& p : kPlayers)
            EXPECT_EQ(crashed_in_snapshot(snapshots[k], p.line), 0) << p.pilot << " in the snapshot";
    }
}

}  // namespace
