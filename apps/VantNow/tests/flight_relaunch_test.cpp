// R after a landing in a network session: the glider is put back in the air over its home field
// and flies on, under whoever flew it, and the other players see it where it is.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iomanip>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "loopback_peer.h"
#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kR = "0x52";
constexpr int kStepMs = 20;

int yield_at(double flown_s) { return yield_after_flight(kStepMs, static_cast<int>(flown_s * 1000)); }

// How the glider flew after R: put 600 m up, wings level and nose near level, at a speed its type
// flies and not stalled; then for the minute after neither stalled, nor slower than its least nor
// faster than its never-exceed speed, its nose within 30 degrees of level, not crashed and off the
// ground. `from` is the first state line after the pass that read the key: on a client, two
// yields after it (a client whose clock runs a little ahead of its host's steps a little slower,
// and now and then a yield goes by with no pass, so the key of one yield may be read only by the
// pass after the next yield's line).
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
    // its wings some 80 m up: the final with the airbrakes full is a steady glide, no dive.
    for (int y = 700; y < 850; ++y) client_script << "key " << y << " 0x25\n";
    for (int y = 2950; y <= 3000; y += 25) client_script << "key " << y << " 0x27\n";
    client_script << "state " << kKey - 1 << "\nkey " << kKey << " " << kR << "\n" << state_lines(kKey + 2, kLast, 10);
    host_script << "step 20\nseed 1\ndraw 50\nrealtime\nkey " << kWatch << " 0x4E\n" << state_lines(10, 200000, 10);
    RunOptions client_options;
    client_options.limit_seconds = 400;
    client_options.end_signal = SIGTERM;
    client_options.end_signal_at_state = 1 + (kLast - kKey - 2) / 10 + 1;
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
    std::fprintf(stderr, "the host showed the relaunched glider a median %.1f m from the client's track, at most %.1f m (%.1f s after R)\n",
                 median_of(offs), worst, worst_after);
    EXPECT_LT(worst, 100) << "the host showed the client's glider that far off its track " << worst_after << " s after R";
    EXPECT_LT(median_of(offs), 10);
}

// The last state line of a program as it comes, and how many have come, for a test that keeps two
// programs' clocks in step.
struct LastLine {
    std::mutex lock;
    double yield = -1, session_s = 0;
    size_t count = 0;
    void note(const State& s) {
        const std::lock_guard<std::mutex> hold(lock);
        yield = s["yield"];
        session_s = s["session_seconds"];
        ++count;
    }
    // Its yield and session clock.
    std::pair<double, double> last() {
        const std::lock_guard<std::mutex> hold(lock);
        return {yield, session_s};
    }
    size_t lines() {
        const std::lock_guard<std::mutex> hold(lock);
        return count;
    }
};

// Both players of a relaunch together fly the same keys: the host's pilot takes its glider from
// "Automatic" (A); airbrakes out, a circle down near home and wings level 100 m up; R half a
// minute or more after the landing, at yield kTogetherKey, with a line each yield round it, so
// that the host's shows when it has flown on.
constexpr int kTogetherKey = 7005, kTogetherLast = kTogetherKey + 5 + 60000 / kStepMs;
const size_t kTogetherFirstEach = (kTogetherKey - 25 - 10) / 10 + 1;   // the line of yield kTogetherKey - 15
const size_t kTogetherStates = kTogetherFirstEach + 61 + (kTogetherLast - kTogetherKey - 55) / 10 + 1;
std::string together_keys() {
    std::ostringstream keys;
    keys << "step " << kStepMs << "\ndraw 50\nrealtime\n";
    for (int y = 500; y <= 590; y += 30) keys << "key " << y << " 0x42\n";
    for (int y = 700; y < 850; ++y) keys << "key " << y << " 0x25\n";
    for (int y = 2850; y <= 2900; y += 25) keys << "key " << y << " 0x27\n";
    keys << "key " << kTogetherKey << " " << kR << "\n" << state_lines(10, kTogetherKey - 25, 10)
         << state_lines(kTogetherKey - 15, kTogetherKey + 45, 1) << state_lines(kTogetherKey + 55, kTogetherLast, 10);
    return keys.str();
}

// A host flying from `home` and a client from `client_home`, both under together_keys(), whose R
// comes `gap` s apart on the session's clock, the client's second. `before_client` runs beside the
// host once it flies, and the client starts when it has returned.
// The client's clock is the host's, brought by the relays of the host's glider, so the gap is
// arranged on it, whatever pace either program keeps on a crowded machine: the client stands at
// the yield of its R (a "hold" of its script) until its clock reads the host's clock at that yield
// (the host's goes 20 ms a yield) and `gap` more. Before that, the one ahead on the session's clock
// is held back now and then, measured on both programs' state lines, so that the client comes to
// its R with its clock a second or two short of that: the host never waits for it, and neither,
// held back or standing, is silent long enough for the other to take it for gone. Both must end
// cleanly, the client after its last line; the R's gap is checked on the lines of the key's
// yield, before either pass flies it.
HostAndClient relaunch_together(const fs::path& home, const fs::path& client_home, const std::string& client_seed, double gap,
                                const std::function<void()>& before_client = {}) {
    constexpr double kStepS = kStepMs / 1000.0;
    // The client's last line 10 yields from the next: no program is held back after it.
    constexpr double kLastAligned = kTogetherKey - 25;
    LastLine host_line, client_line;
    std::atomic<int> host_pid{0};
    RunOptions host_options, client_options;
    host_options.limit_seconds = 600;
    host_options.on_state = [&](const State& s) { host_line.note(s); };
    client_options.limit_seconds = 500;
    client_options.on_state = [&](const State& s) { client_line.note(s); };
    client_options.end_signal = SIGTERM;
    client_options.end_signal_at_state = kTogetherStates;
    // The host's session clock at its yield `y`.
    const auto host_clock_at_yield = [&](double y) {
        const auto [yield, session_s] = host_line.last();
        return session_s + (y - yield) * kStepS;
    };
    client_options.alongside = [&](int pid) {
        // How far the client's clock is ahead of the host's at the same yield: at its R the hold
        // makes up what is short of `gap`. Each program held back for at most 100 yields of the
        // other's (2 s of its clock, far below the 15 s of silence that make a peer gone), then
        // both fly until each has printed three lines more: the client's clock is then the host's
        // again.
        const double aim = gap - 1.5, low = gap - 3, high = gap - 0.5;
        for (;;) {
            const size_t host_before = host_line.lines(), client_before = client_line.lines();
            if (!wait_for([&] { return host_line.lines() >= host_before + 3 && client_line.lines() >= client_before + 3; }, 300))
                break;
            const auto [yield, session_s] = client_line.last();
            if (yield >= kLastAligned) break;
            const double ahead = session_s - host_clock_at_yield(yield);
            if (ahead > high) {
                const double until = std::min(yield + std::min((ahead - aim) / kStepS, 100.0), kLastAligned);
                ::kill(host_pid, SIGSTOP);
                wait_for([&] { return client_line.last().first >= until; }, 60);
                ::kill(host_pid, SIGCONT);
            } else if (ahead < low) {
                const double until = host_line.last().first + std::min((aim - ahead) / kStepS, 100.0);
                ::kill(pid, SIGSTOP);
                wait_for([&] { return host_line.last().first >= until; }, 60);
                ::kill(pid, SIGCONT);
            }
        }
    };
    HostAndClient both;
    host_options.alongside = [&](int pid) {
        host_pid = pid;
        if (!wait_for([&] { return host_line.lines() > 0; }, 60)) return;
        if (before_client) before_client();
        std::ostringstream hold;
        hold << std::fixed << std::setprecision(3) << "hold " << kTogetherKey << " " << host_clock_at_yield(kTogetherKey) + gap
             << "\n";
        both.client = run_program(client_home, client_seed + together_keys() + hold.str(), client_options);
        // The host, held back to the client's pace, may be a few lines short of its last.
        wait_for([&] { return host_line.lines() >= kTogetherStates; }, 60);
        ::kill(pid, SIGTERM);
    };
    both.host = run_program(home, "seed 1\nkey 100 0x41\n" + together_keys(), host_options);
    EXPECT_EQ(both.host.status, 0) << both.host.stderr_text;
    EXPECT_EQ(both.client.status, 0) << both.client.stderr_text;
    EXPECT_EQ(both.client.states.size(), kTogetherStates) << both.client.stderr_text;
    EXPECT_GE(both.host.states.size(), kTogetherStates) << both.host.stderr_text;
    if (both.client.states.size() != kTogetherStates || both.host.states.size() < kTogetherStates) return both;

    const size_t at_key = kTogetherFirstEach + 15;
    EXPECT_EQ(both.host.states[at_key]["yield"], kTogetherKey);
    EXPECT_EQ(both.client.states[at_key]["yield"], kTogetherKey);
    const double apart = both.client.states[at_key]["session_seconds"] - both.host.states[at_key]["session_seconds"];
    std::fprintf(stderr, "R pressed %.3f s apart on the session's clock\n", apart);
    EXPECT_GT(apart, 0) << "the client pressed R first";
    // Under 0.9 s, the widest gap two such relaunches were seen to meet at; the hold ends with the
    // first relay past the time, which the host sends every few of its passes.
    EXPECT_LT(apart, 0.9) << "R pressed " << apart << " s apart";
    return both;
}

// Each of the two flew on for the minute after its R, not crashed, and neither shows the other
// crashed anew: a glider that broke up on landing may still be shown so by the other, but no other.
void expect_both_fly_on(const HostAndClient& both) {
    const size_t before = kTogetherFirstEach + 14;
    for (const ProgramRun* run : std::initializer_list<const ProgramRun*>{&both.host, &both.client}) {
        SCOPED_TRACE(run == &both.host ? "host" : "client");
        ASSERT_GE(run->states.size(), kTogetherStates);
        const State& down = run->states[before];
        ASSERT_EQ(down["on_ground"], 1) << "not landed before R, " << down["agl"] << " m up";
        const std::vector<State> after(run->states.begin() + static_cast<long>(before),
                                       run->states.begin() + static_cast<long>(kTogetherStates));
        expect_flies_on_after_relaunch(after, 3);
        for (size_t k = 2; k < after.size(); ++k)
            EXPECT_LE(after[k]["others_crashed"], down["others_crashed"]) << "at yield " << after[k]["yield"];
    }
}

// A host flying a Club15 and a client flying a Racer15, both at the keyboard, land near home and
// press R a moment apart, the faster type second: put at one point, the Racer15 caught the
// Club15 up, read crashed on its first state line after R and dived into the ground. Now each
// flies on for the minute after, not crashed, and neither shows the other crashed anew. (The
// Racer15 comes down too fast and breaks up on the ground: R relaunches it as well.)
TEST_F(VantNowRun, TwoPlayersWhoRelaunchAMomentApartBothFlyOnOnLoopback) {
    const fs::path client_home = home_beside(home_, world_, "client");
    prepare_network_flight(home_, 1, "", 2, "#2025-06-21 11:00:00#");
    set_line(home_ / "Vant.ini", 11, "#TRUE#");   // no computer gliders
    prepare_network_flight(client_home, 2, "127.0.0.1", 6, "#2025-06-21 09:00:00#");
    const HostAndClient both = relaunch_together(home_, client_home, "seed 2\n", 0.44);
    fs::remove_all(client_home);
    expect_both_fly_on(both);
}

// A host whose pilot Demo flies roster line 3, and two clients who both chose line 2: Yuri, the
// first, is given it, and Xena is moved to the glider the host keeps at its line's place, line
// 1's. For the whole flight the host shows her glider where she flies it, and her resume snapshot
// names Demo once and herself once. She and the host land near home and press R together: they
// are relaunched on lanes of their own, clear of each other, and both fly on for the minute after.
// Told the host's own line, she was shown some 500 m from where she flew, her snapshot named her
// twice and Demo nowhere, and the two were relaunched at one point.
TEST_F(VantNowRun, AClientMovedToTheHostsPlaceIsShownWhereSheFliesAndRelaunchedClearOfItOnLoopback) {
    const fs::path client_home = home_beside(home_, world_, "client");
    prepare_network_flight(home_, 1, "", 3, "#2025-06-21 11:00:00#");
    set_line(home_ / "Flight.txt", 6, "\"Demo\"");
    set_line(home_ / "Vant.ini", 11, "#TRUE#");   // no computer gliders
    prepare_network_flight(client_home, 2, "127.0.0.1", 2, "#2025-06-21 09:00:00#");
    set_line(client_home / "Flight.txt", 6, "\"Xena\"");
    // Yuri, a peer of the test on an address of its own (a second client on this machine could not
    // take the client's port), joins first and flies far out until Xena's flight is over.
    std::atomic<bool> done{false};
    int yuri_line = -1;
    std::thread yuri_flies;
    const HostAndClient both = relaunch_together(home_, client_home, "seed 2\n", 0.2, [&] {
        {
            LoopbackPeer yuri("127.0.0.2", own_.client_port);
            yuri_line = assigned_slot(registered(yuri, own_.host_port, registration(2, "Yuri"), 20));
        }
        yuri_flies = std::thread([&] {
            LoopbackPeer talk("127.0.0.2", 0);
            while (!done && yuri_line >= 1) {
                talk.send_to(own_.host_port, flying_state(yuri_line, "Yuri"));
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
    });
    done = true;
    if (yuri_flies.joinable()) yuri_flies.join();
    const std::string snapshot = read_file(client_home / "Results" / "Xena.dat");
    fs::remove_all(client_home);
    ASSERT_EQ(yuri_line, 2) << "Yuri was not given the line he chose";
    const ProgramRun &host = both.host, &client = both.client;
    ASSERT_EQ(client.states.size(), kTogetherStates);
    EXPECT_EQ(client.states.back()["own_line"], 1) << "she does not fly the line the host left free";
    ASSERT_GE(host.states.back()["client2_slot"], 2) << "Xena is not the host's second player";

    const double relaunched = std::max(host.state_seconds[kTogetherFirstEach + 16], client.state_seconds[kTogetherFirstEach + 16]);
    const std::vector<double> offs = shown_offsets(host, "client2", client, client.state_seconds.front(), relaunched - 2);
    ASSERT_GT(offs.size(), 300u) << "the host did not show her glider";
    std::fprintf(stderr, "the host showed her glider a median %.1f m, at most %.1f m from where she flew it\n", median_of(offs),
                 *std::max_element(offs.begin(), offs.end()));
    EXPECT_LT(median_of(offs), 30) << "the host showed her glider that far from where she flew it (median)";
    ASSERT_FALSE(snapshot.empty()) << "no snapshot";
    EXPECT_EQ(gliders_of_pilot(snapshot, "Xena"), 1u);
    EXPECT_EQ(gliders_of_pilot(snapshot, "Demo"), 1u);

    expect_both_fly_on(both);
    // Clear of each other from the relaunch on: the host's glider never within 40 m of her track
    // over the 20 s after (lanes are 60 m apart; at one point they flew 0.6 m apart).
    double nearest = 1e18;
    for (size_t k = kTogetherFirstEach + 16; k < host.states.size(); ++k) {
        const double at = host.state_seconds[k];
        if (at < relaunched + 1 || at > relaunched + 20) continue;
        const State& h = host.states[k];
        nearest = std::min(nearest, distance_to_track(client, kTogetherFirstEach + 16, at - 1, at + 1, h["x"], h["y"], h["z"]));
    }
    std::fprintf(stderr, "after the relaunch the host's glider came within %.1f m of her track\n", nearest);
    EXPECT_GT(nearest, 40) << "the host's glider passed that near hers after the relaunch";
}

}  // namespace
