// R after a landing in a network session: the glider is put back in the air over its home field
// and flies on, under whoever flew it, and the other players see it where it is.
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kR = "0x52";
constexpr int kStepMs = 20;

int yield_at(double flown_s) { return yield_after_flight(kStepMs, static_cast<int>(flown_s * 1000)); }

// How the glider flew after R: put 600 m up, wings level and nose near level, at a speed its type
// flies and not stalled; then for the minute after neither stalled, nor slower than its least nor
// faster than its never-exceed speed, its nose within 30 degrees of level, not crashed and off the
// ground. `from` is the first state line after the key.
void expect_flies_on_after_relaunch(const std::vector<State>& states, size_t from) {
    ASSERT_LT(from, states.size());
    const State& put = states[from];
    EXPECT_NEAR(put["agl"], 600, 20);
    EXPECT_LT(std::fabs(put["bank_deg"]), 10);
    EXPECT_LT(std::fabs(put["pitch_deg"]), 10);
    EXPECT_EQ(put["stalled"], 0);
    EXPECT_EQ(put["on_ground"], 0);
    for (size_t k = from; k < states.size(); ++k) {
        const State& s = states[k];
        SCOPED_TRACE("at yield " + std::to_string(static_cast<int>(s["yield"])) + ", " + std::to_string(s["agl"]) +
                     " m up, bank " + std::to_string(s["bank_deg"]));
        ASSERT_EQ(s["crashed"], 0);
        ASSERT_EQ(s["on_ground"], 0);
        EXPECT_EQ(s["stalled"], 0);
        EXPECT_LT(std::fabs(s["pitch_deg"]), 30);
        EXPECT_GE(s["speed_kmh"], s["type_least_kmh"]);
        EXPECT_LE(s["speed_kmh"], s["type_never_exceed_kmh"]);
    }
}

struct Relaunch {
    const char* type;
    int entry;          // the roster line flown
    double key_s;       // R, a minute or more after the computer has landed it
};

void PrintTo(const Relaunch& r, std::ostream* os) { *os << r.type; }

class RelaunchOnAHost : public VantNowRun, public ::testing::WithParamInterface<Relaunch> {};

// A host alone flies the quick flight on "Automatic" down to its landing at home, and the pilot
// presses R on the field: the computer flies the relaunched glider on. Left to nobody, it rolled
// to 80 degrees of bank within 3 s and dived until it broke up.
TEST_P(RelaunchOnAHost, TheComputerFliesTheGliderOnAfterItsLanding) {
    const Relaunch& c = GetParam();
    set_line(home_ / "Flight.txt", 2, "#FALSE#");
    set_line(home_ / "Flight.txt", 5, std::to_string(c.entry));
    set_line(home_ / "Flight.txt", 9, "1");
    set_line(home_ / "Vant.ini", 2, "320");
    set_line(home_ / "Vant.ini", 3, "240");
    const int key = yield_at(c.key_s);
    std::ostringstream script;
    script << "step " << kStepMs << "\nseed 1\ndraw 1000000\nstate " << key - 1 << "\nkey " << key << " " << kR << "\n"
           << state_lines(key + 1, key + 1 + 60000 / kStepMs, 500 / kStepMs);
    const size_t states = 2 + 60000 / 500;
    const ProgramRun run = run_to_last_state(home_, script.str(), states);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), states);

    const State& before = run.states.front();
    ASSERT_EQ(before["on_ground"], 1) << "not landed before R, " << before["agl"] << " m up";
    ASSERT_EQ(before["crashed"], 0);
    ASSERT_EQ(before["touchdowns"], 1);
    expect_flies_on_after_relaunch(run.states, 1);
    for (const State& s : run.states) EXPECT_EQ(s["automatic"], 1) << "at yield " << s["yield"];
}

INSTANTIATE_TEST_SUITE_P(EveryType, RelaunchOnAHost,
                         ::testing::Values(Relaunch{"Trainer", 1, 540}, Relaunch{"Club15", 2, 680},
                                           Relaunch{"Racer15", 6, 540}),
                         [](const ::testing::TestParamInfo<Relaunch>& info) { return std::string(info.param.type); });

// Distance from `p` to the track a run's state lines from `first` on draw (x, y, z) between the
// test's moments `from_s` and `to_s`, each step between two lines taken as straight.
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

// A client at the keyboard (no stick: the host hands it its glider) lands in a field with its
// airbrakes out and presses R there. Its keys fly the relaunched glider on, and its host, whose
// pilot watches the client's glider (N), shows it where the client flies it from a second after
// the key on: eased over from the field it had stood on, it was seen climbing out of the field
// for seconds, still 228 m from where it flew a second after the key.
TEST_F(VantNowRun, AClientsRelaunchedGliderFliesOnWhereItsHostShowsItOnLoopback) {
    const fs::path client_home = home_beside(home_, world_, "client");
    prepare_network_flight(home_, 1, "", 1, "#2025-06-21 11:00:00#");
    set_line(home_ / "Vant.ini", 11, "#TRUE#");   // no computer gliders: N goes from the host's glider to the client's
    prepare_network_flight(client_home, 2, "127.0.0.1", 2, "#2025-06-21 09:00:00#");
    // The client starts once the host flies, and lands some 70 s after its start.
    constexpr int kWatch = 5000, kKey = 7000, kLast = kKey + 1500;
    std::ostringstream client_script, host_script;
    client_script << "step 20\nseed 2\ndraw 50\nrealtime\n";
    for (int y = 500; y <= 590; y += 30) client_script << "key " << y << " 0x42\n";   // airbrakes out
    // Left held 3 s banks it 40 degrees: it circles down near home, and three taps of Right level
    // its wings 100 m up.
    for (int y = 700; y < 850; ++y) client_script << "key " << y << " 0x25\n";
    for (int y = 2850; y <= 2900; y += 25) client_script << "key " << y << " 0x27\n";
    client_script << "state " << kKey - 1 << "\nkey " << kKey << " " << kR << "\n" << state_lines(kKey + 1, kLast, 10);
    host_script << "step 20\nseed 1\ndraw 50\nrealtime\nkey " << kWatch << " 0x4E\n" << state_lines(10, 200000, 10);
    RunOptions client_options;
    client_options.limit_seconds = 400;
    client_options.end_signal = SIGTERM;
    client_options.end_signal_at_state = 1 + (kLast - kKey - 1) / 10 + 1;
    const auto [host, client] =
        run_host_and_client(home_, host_script.str(), client_home, client_script.str(), 500, client_options, nullptr);
    fs::remove_all(client_home);
    EXPECT_EQ(host.status, 0) << host.stderr_text;
    EXPECT_EQ(client.status, 0) << client.stderr_text;

    ASSERT_EQ(client.states.size(), client_options.end_signal_at_state) << client.stderr_text;
    const State& before = client.states.front();
    ASSERT_EQ(before["on_ground"], 1) << "not landed before R, " << before["agl"] << " m up";
    ASSERT_EQ(before["crashed"], 0);
    // Near home: the relaunch moves the glider less than the 2 km past which a block always put a
    // glider where it said.
    ASSERT_LT(before["home_distance"], 1500);
    expect_flies_on_after_relaunch(client.states, 1);
    for (const State& s : client.states) {
        EXPECT_EQ(s["automatic"], 0) << "at yield " << s["yield"];
        EXPECT_EQ(s["speed_assist"], 1) << "at yield " << s["yield"];
    }

    // From a second after R every line of the host shows the glider within 100 m of the client's
    // track, and half of them within 10 m: the host's dead reckoning between the client's blocks
    // strays some 15 m now and then, and up to 65 m on a busy machine under the sanitizers while
    // the relaunched glider slows to its trimmed speed.
    const double relaunched_at = client.state_seconds[1];
    std::vector<double> offs;
    double worst = 0, worst_after = 0;
    for (size_t k = 0; k < host.states.size(); ++k) {
        const State& h = host.states[k];
        const double at = host.state_seconds[k];
        if (at < relaunched_at - 1 || at > client.state_seconds.back()) continue;
        if (at < relaunched_at) {
            ASSERT_GE(h["client_slot"], 2) << "the client never joined";
            ASSERT_EQ(h["camera_glider"], h["client_slot"]) << "the host's pilot does not watch the client's glider";
            continue;
        }
        if (at < relaunched_at + 1) continue;
        const double off = distance_to_track(client, 1, at - 1, at + 1, h["client_x"], h["client_y"], h["client_z"]);
        offs.push_back(off);
        if (off > worst) worst = off, worst_after = at - relaunched_at;
    }
    ASSERT_GT(offs.size(), 100u);
    EXPECT_LT(worst, 100) << "the host showed the client's glider that far off its track " << worst_after << " s after R";
    std::nth_element(offs.begin(), offs.begin() + static_cast<long>(offs.size() / 2), offs.end());
    EXPECT_LT(offs[offs.size() / 2], 10);
}

}  // namespace
