// Every glider of a network session where it flies on every screen, whatever its roster line: a
// computer tow seen from a client, a pilot list longer than the wire can name, and players whose
// relaunch lanes once repeated.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

// Where the host's state lines put roster line `line` at the test's moment `at`, between the two
// lines that bracket it; false when none do or the line is not shown.
bool host_shows_at(const ProgramRun& host, int line, double at, double& x, double& y, double& z, int& tug, int& towing) {
    const std::string l = "l" + std::to_string(line) + "_";
    for (size_t k = 1; k < host.states.size(); ++k) {
        const double t0 = host.state_seconds[k - 1], t1 = host.state_seconds[k];
        if (at < t0 || at > t1) continue;
        const State &a = host.states[k - 1], &b = host.states[k];
        if (a[l + "x"] < -1e8 || b[l + "x"] < -1e8) return false;
        const double f = t1 > t0 ? (at - t0) / (t1 - t0) : 1;
        x = a[l + "x"] + (b[l + "x"] - a[l + "x"]) * f;
        y = a[l + "y"] + (b[l + "y"] - a[l + "y"]) * f;
        z = a[l + "z"] + (b[l + "z"] - a[l + "z"]) * f;
        // The tow as the host had it at both lines: a hook-up or a release between them is left out.
        tug = a[l + "tug"] == b[l + "tug"] ? static_cast<int>(b[l + "tug"]) : 0;
        towing = a[l + "towing"] == b[l + "towing"] ? static_cast<int>(b[l + "towing"]) : 0;
        return true;
    }
    return false;
}

// Day 1 of "VantiaCup" with its computer gliders, the host's pilot Demo on line 3 (on "Automatic")
// and a client, Xena, on line 1: the tow plane Vera (line 12) tows the computer gliders up one by
// one from the field. For 200 s of the client's flight, every glider the host has on the rope, and
// the tow plane, is shown by the client within tens of metres of where the host has it, from each
// hook-up to its release. Once a pair was linked, the client dropped every
// later block of both and flew its own copy: 20 m off after 10 s, 2.2 km after 122 s.
TEST_F(VantNowRun, AClientShowsAComputerTowWhereItsHostHasItOnLoopback) {
    const fs::path client_home = home_beside(home_, world_, "client");
    for (const fs::path& home : {home_, client_home}) {
        const bool host = home == home_;
        write_task_order(home, 10, host ? 3 : 1, "VantiaCup.txt", "VantiaCup", "Competitions",
                         {{50000, 16000}, {30000, 52000}}, "3.915,1.425");
        set_line(home / "Flight.txt", 6, host ? "\"Demo\"" : "\"Xena\"");
        set_line(home / "Flight.txt", 9, host ? "1" : "2");
        set_line(home / "Flight.txt", 10, host ? "\"\"" : "\"127.0.0.1\"");
        set_line(home / "Vant.ini", 2, "320");
        set_line(home / "Vant.ini", 3, "240");
    }
    // The client's first 20 s and the 200 s after, a line each 0.5 s of its clock; its first
    // seconds, while it takes the session and the host its first blocks, are not judged. A round
    // of the computer's gliders that all clients shared met a client's blocks on some gliders only:
    // the tow plane stood where the client's start had put it, 394 m off at 20 s.
    constexpr size_t kEvery = 25, kSettled = 1000, kLast = kSettled + 10000 + kEvery;
    RunOptions client_options;
    client_options.limit_seconds = 500;
    client_options.end_signal = SIGTERM;
    client_options.end_signal_at_state = kLast / kEvery;
    const auto [host, client] = run_host_and_client(home_, "step 20\nseed 1\ndraw 50\nrealtime\nlines\n" + state_lines(10, 200000, 10),
                                                    client_home, "step 20\nseed 2\ndraw 50\nrealtime\nlines\n" +
                                                                     state_lines(kEvery, kLast, kEvery),
                                                    600, client_options, nullptr);
    fs::remove_all(client_home);
    EXPECT_EQ(host.status, 0) << host.stderr_text;
    EXPECT_EQ(client.status, 0) << client.stderr_text;
    ASSERT_EQ(client.states.size(), kLast / kEvery) << client.stderr_text;
    ASSERT_EQ(client.states.back()["own_line"], 1);

    constexpr int kTug = 12;
    std::vector<double> tug_offs, towed_offs;
    // The farthest the client had the tow plane, and a glider on its rope, in each 20 s of its flight.
    std::vector<std::pair<double, double>> by_span(kLast * 20 / 1000 / 20 + 1, {-1.0, -1.0});
    double worst = 0;
    std::string worst_what;
    for (size_t k = 0; k < client.states.size(); ++k) {
        const State& c = client.states[k];
        if (c["yield"] < kSettled) continue;
        for (int line = 1; line <= 12; ++line) {
            double x = 0, y = 0, z = 0;
            int tug = 0, towing = 0;
            if (!host_shows_at(host, line, client.state_seconds[k], x, y, z, tug, towing)) continue;
            // From the hook-up to the release, as the host has it.
            const bool towed = tug == kTug;
            if (!(line == kTug && towing > 0) && !towed) continue;
            const std::string l = "l" + std::to_string(line) + "_";
            const double off = std::hypot(c[l + "x"] - x, c[l + "y"] - y, c[l + "z"] - z);
            (line == kTug ? tug_offs : towed_offs).push_back(off);
            auto& span = by_span[static_cast<size_t>(c["yield"] * 20 / 1000 / 20)];
            (line == kTug ? span.first : span.second) = std::max(line == kTug ? span.first : span.second, off);
            if (off > worst) {
                worst = off;
                worst_what = "line " + std::to_string(line) + (towed ? " on the rope" : " (the tow plane)") + " at client yield " +
                             std::to_string(static_cast<int>(c["yield"]));
            }
        }
    }
    for (size_t k = 0; k < by_span.size(); ++k)
        if (by_span[k].first >= 0)
            std::fprintf(stderr, "%3zu-%3zu s: tow plane at most %6.1f m off, a glider on its rope %6.1f m\n", k * 20, k * 20 + 20,
                         by_span[k].first, by_span[k].second);
    ASSERT_GT(tug_offs.size(), 40u) << "the host's tow plane towed no glider";
    ASSERT_GT(towed_offs.size(), 20u) << "no glider was seen on the rope";
    std::fprintf(stderr, "the client showed the tow plane a median %.1f m and gliders on its rope a median %.1f m from where "
                 "the host had them, at most %.1f m (%s)\n", median_of(tug_offs), median_of(towed_offs), worst, worst_what.c_str());
    EXPECT_LT(median_of(tug_offs), 30);
    EXPECT_LT(median_of(towed_offs), 30);
    EXPECT_LT(worst, 90) << worst_what;
}

// A pilot list of 300 can fly alone, but not in a network session: its state block names a
// glider's line in one byte, and lines 256 to 300 landed on lines 1 to 44. Host and client each
// refuse it with one message before anything flies; 255 pilots fly.
TEST_F(VantNowRun, AListLongerThanANetworkSessionCanNameIsRefusedByHostAndClient) {
    struct Case { int mode, pilots; bool flies; };
    for (const Case c : {Case{1, 300, false}, Case{2, 300, false}, Case{0, 300, true}, Case{1, 255, true}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.pilots) + " pilots");
        fresh_home();
        write_file(home_ / "Pilots" / "Long.txt", roster_of(c.pilots));
        prepare_network_flight(home_, c.mode, c.mode == 2 ? "127.0.0.1" : "", c.pilots, "#2025-06-21 11:00:00#");
        set_line(home_ / "Flight.txt", 7, "\"Long.txt\"");
        RunOptions options;
        options.limit_seconds = 120;
        const ProgramRun run = run_program(home_, std::string("step 20\nstate 10\nkey 12 ") + kEsc + "\nkey 18 " + kY + "\nkey 24 0x4E\n",
                                           options);
        const std::string refusal = "The pilot list Long.txt has " + std::to_string(c.pilots) +
                                    " pilots; a network session flies 255 at most. Fly it alone, or choose a shorter list for "
                                    "the session.";
        const size_t said = run.stderr_text.find(refusal);
        if (c.flies) {
            EXPECT_EQ(said, std::string::npos) << run.stderr_text;
            EXPECT_EQ(run.status, 0) << run.stderr_text;
            EXPECT_EQ(run.states.size(), 1u);
            continue;
        }
        EXPECT_NE(said, std::string::npos) << run.stderr_text;
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.states.empty());
        EXPECT_NE(read_file(home_ / "VantNow.log").find(refusal), std::string::npos);
    }
}

// Players on lines 1 (a client's Trainer) and 46 (the host's Racer15) land near home and press R in
// one pass, neither having seen the other's glider move: each is put on the lane of its line, apart,
// and both fly on for the minute after. The lanes repeated every 45 lines, and the two were put at
// one point.
TEST_F(VantNowRun, PlayersOnLines1And46RelaunchedInOnePassStartApartAndFlyOnOnLoopback) {
    const fs::path client_home = home_beside(home_, world_, "client");
    for (const fs::path& home : {home_, client_home}) {
        const bool host = home == home_;
        prepare_long_list_flight(home, host ? 1 : 2, host ? "" : "127.0.0.1", host ? 46 : 1, 60);
        set_line(home / "Flight.txt", 6, host ? "\"Demo\"" : "\"Xena\"");
        set_line(home / "Vant.ini", 11, "#TRUE#");   // no computer gliders
    }
    // Both fly the same keys, the host's pilot first taking his glider from "Automatic" (A):
    // airbrakes out, a circle down near home and wings level 100 m up; R at yield kKey, well after
    // the landing. The client flies from its answer on, the host from its start: each stops on its
    // line some passes before R until the other has too, and both go on at once.
    constexpr int kKey = 7005, kStop = kKey - 15, kLast = kKey + 5 + 60000 / 20;
    std::ostringstream script;
    script << "step 20\ndraw 50\nrealtime\n";
    for (int y = 500; y <= 590; y += 30) script << "key " << y << " 0x42\n";
    for (int y = 700; y < 850; ++y) script << "key " << y << " 0x25\n";
    for (int y = 2850; y <= 2900; y += 25) script << "key " << y << " 0x27\n";
    script << "key " << kKey << " 0x52\nstate " << kStop << "\n" << state_lines(kKey + 5, kLast, 50);
    const size_t states = 1 + (kLast - kKey - 5) / 50 + 1;
    std::atomic<int> host_pid{0}, client_pid{0};
    std::atomic<bool> host_stopped{false}, client_stopped{false}, client_waits{false};
    ProgramRun host;
    RunOptions host_options, client_options;
    for (RunOptions* o : {&host_options, &client_options}) {
        o->limit_seconds = 400;
        o->end_signal = SIGTERM;
        o->end_signal_at_state = states;
    }
    host_options.on_state = [&](const State& s) {
        if (s["yield"] == kStop) ::kill(host_pid, SIGSTOP), host_stopped = true;
    };
    client_options.on_state = [&](const State& s) {
        if (s["yield"] == kStop) ::kill(client_pid, SIGSTOP), client_stopped = true;
    };
    host_options.alongside = [&](int pid) {
        host_pid = pid;
        wait_for([&] { return host_stopped && client_stopped; }, 300);
        ::kill(host_pid, SIGCONT);
        ::kill(client_pid, SIGCONT);
    };
    client_options.on_caption = [&](const std::string& text) {
        if (text.find("Waiting for answer from") != std::string::npos) client_waits = true;
    };
    client_options.alongside = [&](int pid) {
        client_pid = pid;
        // The host starts once the client waits for it, so that the client flies soon after it.
        if (wait_for([&] { return client_waits.load(); }, 120))
            host = run_program(home_, "seed 1\nkey 100 0x41\n" + script.str(), host_options);
    };
    const ProgramRun client = run_program(client_home, "seed 2\n" + script.str(), client_options);
    fs::remove_all(client_home);
    EXPECT_EQ(host.status, 0) << host.stderr_text;
    EXPECT_EQ(client.status, 0) << client.stderr_text;
    ASSERT_EQ(host.states.size(), states) << host.stderr_text;
    ASSERT_EQ(client.states.size(), states) << client.stderr_text;
    EXPECT_EQ(host.states.front()["own_line"], 46);
    EXPECT_EQ(client.states.front()["own_line"], 1);
    for (const ProgramRun* run : std::initializer_list<const ProgramRun*>{&host, &client}) {
        const State& down = run->states.front();
        EXPECT_TRUE(down["on_ground"] == 1 || down["crashed"] == 1) << "not down before R, " << down["agl"] << " m up";
    }

    // Where each put itself, 5 passes after the key.
    const State &h = host.states[1], &c = client.states[1];
    const double apart = std::hypot(h["x"] - c["x"], h["y"] - c["y"], h["z"] - c["z"]);
    std::fprintf(stderr, "relaunched %.1f m apart\n", apart);
    EXPECT_GT(apart, 100) << "relaunched that near each other";
    for (const ProgramRun* run : std::initializer_list<const ProgramRun*>{&host, &client}) {
        SCOPED_TRACE(run == &host ? "host" : "client");
        for (size_t k = 1; k < run->states.size(); ++k) {
            const State& s = run->states[k];
            SCOPED_TRACE("at yield " + std::to_string(static_cast<int>(s["yield"])));
            ASSERT_EQ(s["crashed"], 0);
            ASSERT_EQ(s["on_ground"], 0);
            EXPECT_GT(s["agl"], 300);
            // One that broke up on landing may still be shown so by the other, but no other.
            EXPECT_LE(s["others_crashed"], run->states.front()["others_crashed"]);
        }
    }
}

}  // namespace
