// A host and a client, two real simulators on the loopback interface, flying one session side by
// side.
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

// The flight order of one end of a network session of the world's club, flown in a small window:
// mode 1 hosts, mode 2 joins the host at `host_address` flying roster entry `entry`; `start` is
// the order's date and time.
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

std::string state_lines(size_t from, size_t to, size_t every) {
    std::string text;
    for (size_t at = from; at <= to; at += every) text += "state " + std::to_string(at) + "\n";
    return text;
}

// The host's session clock at a moment of the test's clock, between the two state lines that
// bracket it; a negative value when none do.
double host_clock_at(const ProgramRun& host, double moment) {
    for (size_t k = 1; k < host.states.size(); ++k) {
        const double t0 = host.state_seconds[k - 1], t1 = host.state_seconds[k];
        if (moment < t0 || moment > t1) continue;
        const double c0 = host.states[k - 1]["session_seconds"], c1 = host.states[k]["session_seconds"];
        return t1 > t0 ? c0 + (c1 - c0) * (moment - t0) / (t1 - t0) : c1;
    }
    return -1;
}

// The client's order starts at 09:00, the host's at 11:00: only the link brings the client's
// clock to the host's, and the relays of the host's glider keep it there while both fly on.
TEST_F(VantNowRun, AClientsSessionClockFollowsItsHostsOnLoopback) {
    const fs::path client_home = home_.string() + "_client";
    fs::remove_all(client_home);
    fs::copy(world_, client_home, fs::copy_options::recursive);
    prepare_network_flight(home_, 1, "", 1, "#2025-06-21 11:00:00#");
    prepare_network_flight(client_home, 2, "127.0.0.1", 2, "#2025-06-21 09:00:00#");

    constexpr double kPass = 0.02;   // s, the scripted clock's step
    ProgramRun client;
    std::atomic<bool> host_flies{false};
    RunOptions host_options;
    host_options.limit_seconds = 240;
    host_options.on_state = [&](const State&) { host_flies = true; };
    // The client joins a host in flight, which flies until its client has ended and is then ended
    // as a closed window would.
    host_options.alongside = [&](int host_pid) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!host_flies && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        RunOptions options;
        options.limit_seconds = 120;
        client = run_program(client_home, "step 20\nseed 2\ndraw 50\n" + state_lines(100, 800, 50) + "key 820 " + kEsc +
                                              "\nkey 826 " + kY + "\n", options);
        ::kill(host_pid, SIGTERM);
    };
    const ProgramRun host = run_program(home_, "step 20\nseed 1\ndraw 50\n" + state_lines(10, 200000, 10), host_options);
    fs::remove_all(client_home);
    ASSERT_EQ(client.status, 0) << client.stderr_text;
    ASSERT_EQ(host.status, 0) << host.stderr_text;
    ASSERT_FALSE(client.states.empty());

    // Both clocks are scripted, one step a pass, and each program passes as fast as it can: the
    // host's runs many times faster than the test's clock, so the host's clock is taken over a
    // span of the test's clock around the moment the client's line arrived, to absorb the delay
    // of the lines on their way on a busy machine. A pass apart cannot be told this way.
    constexpr double kSpan = 1.0;    // s of the test's clock
    constexpr double kSlack = 20.0;  // s of session time; the task start lay some 200 s back
    double previous = 0;
    for (size_t k = 0; k < client.states.size(); ++k) {
        SCOPED_TRACE("client state " + std::to_string(k));
        const double own = client.states[k]["session_seconds"];
        EXPECT_GT(own, 10.5 * 3600) << "the client still keeps its own order's clock: no link";
        // A relay never sets it back to a time the host passed long ago. It may set it back a
        // little: each program passes at its own pace, and the host's clock is the one that holds.
        EXPECT_GT(own, previous - kSlack) << "the client's clock went back";
        previous = own;
        double earliest = host_clock_at(host, client.state_seconds[k] - kSpan);
        double latest = host_clock_at(host, client.state_seconds[k] + kSpan);
        if (earliest < 0) earliest = host.states.front()["session_seconds"];
        if (latest < 0) latest = host.states.back()["session_seconds"];
        EXPECT_GE(own, earliest - kPass);
        EXPECT_LE(own, latest + kPass);
    }
    // The host's computer gliders reached the client, which measured its lag behind them.
    EXPECT_NE(client.states.back()["client_lag"], 0);
}

// A host alone with "no computer gliders" in its settings: its own glider in "Automatic" is
// computer-flown, yet it is the pilot's and flies on while the computer gliders are left out; the
// exit prompt ends the session. The track is long enough to register by then, so the network
// session asks whether the contest day ends as well; Y, pressed anew, ends it.
TEST_F(VantNowRun, AHostWithoutComputerGlidersFliesItsOwnGliderAndEndsOnTheExitPrompt) {
    prepare_network_flight(home_, 1, "", 1, "#2025-06-21 11:00:00#");
    set_line(home_ / "Vant.ini", 11, "#TRUE#");
    constexpr int kExitAt = 700;   // 14 s
    const std::string script = "step 20\nseed 1\ndraw 50\n" + state_lines(10, kExitAt, 230) + "key " +
                               std::to_string(kExitAt) + " " + kEsc + "\nkey " + std::to_string(kExitAt + 6) + " " +
                               kY + "\nkey " + std::to_string(kExitAt + 40) + " " + kY + "\n";
    RunOptions options;
    options.limit_seconds = 240;
    const ProgramRun run = run_program(home_, script, options);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), 4u) << "the run did not reach the exit prompt";
    EXPECT_EQ(run.states.front()["no_computers"], 1);
    EXPECT_EQ(run.states.front()["automatic"], 1);
    for (size_t k = 1; k < run.states.size(); ++k) {
        const State &before = run.states[k - 1], &now = run.states[k];
        SCOPED_TRACE("state at yield " + std::to_string(now["yield"]));
        // 4.6 s at some 25 m/s or more.
        EXPECT_GT(std::hypot(now["x"] - before["x"], now["z"] - before["z"]), 80);
        EXPECT_NE(now["y"], before["y"]);
        EXPECT_EQ(now["crashed"], 0);
    }
}

}  // namespace
