// A host and a client, two real simulators on the loopback interface, flying one session side by
// side.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "loopback_peer.h"
#include "program_run.h"

namespace {

using namespace vant_run;

// A host flies on its script's clock no faster than the wall clock, as its clients' clocks run:
// flat out, a host's 15 s would pass while a client drew a few frames, and the client would be
// taken for gone.
const std::string kHostScript = "step 20\nseed 1\ndraw 50\nrealtime\n";
// A client whose clock is held to its host's keeps to the wall clock too: flat out, it would run
// ahead of the host between two relays.
const std::string kPacedClientScript = "step 20\nseed 2\ndraw 50\nrealtime\n";

// The club's host flying from 11:00 on `home`, and a client on a copy of `world` whose own order
// starts at `client_start`, joining it at `host_address` once it flies under `client_script`;
// both must end cleanly.
HostAndClient fly_host_and_client(const fs::path& home, const fs::path& world, const std::string& client_start,
                                  const std::string& client_script, int client_limit_seconds = 120,
                                  const std::string& host_address = "127.0.0.1") {
    const fs::path client_home = home_beside(home, world, "client");
    prepare_network_flight(home, 1, "", 1, "#2025-06-21 11:00:00#");
    prepare_network_flight(client_home, 2, host_address, 2, client_start);
    HostAndClient both = run_host_and_client(home, kHostScript + state_lines(10, 200000, 10),
                                             client_home, client_script, client_limit_seconds + 120,
                                             client_limit_seconds);
    fs::remove_all(client_home);
    EXPECT_EQ(both.client.status, 0) << both.client.stderr_text;
    EXPECT_EQ(both.host.status, 0) << both.host.stderr_text;
    return both;
}

// A value of a run's state lines (the session's clock, the yield) at a moment of the test's clock,
// between the two lines that bracket it; a negative value when none do.
double value_at(const ProgramRun& run, double moment, const std::string& name = "session_seconds") {
    for (size_t k = 1; k < run.states.size(); ++k) {
        const double t0 = run.state_seconds[k - 1], t1 = run.state_seconds[k];
        if (moment < t0 || moment > t1) continue;
        const double c0 = run.states[k - 1][name], c1 = run.states[k][name];
        return t1 > t0 ? c0 + (c1 - c0) * (moment - t0) / (t1 - t0) : c1;
    }
    return -1;
}

// How many times faster the client's own clock goes than the host's around a moment of the test's
// clock, at least 1: both go 20 ms a yield, the client's stretched by its lag behind the host.
double client_faster_at(const ProgramRun& host, const ProgramRun& client, double moment, double client_lag) {
    constexpr double kAround = 3;   // s of the test's clock
    const double h0 = value_at(host, moment - kAround, "yield"), h1 = value_at(host, moment + kAround, "yield");
    const double c0 = value_at(client, moment - kAround, "yield"), c1 = value_at(client, moment + kAround, "yield");
    if (h0 < 0 || h1 <= h0 || c0 < 0 || c1 <= c0) return 1;
    return std::max(1.0, (c1 - c0) * (1 + std::max(client_lag, 0.0) / 30) / (h1 - h0));
}

// The client's state lines from `from` on, whose order started at 09:00, the host's at 11:00:
// only the link brings the client's clock to the host's, and the relays of the host's glider keep
// it there while both fly on.
void expect_host_clock(const ProgramRun& host, const ProgramRun& client, size_t from) {
    constexpr double kPass = 0.02;   // s, the scripted clock's step
    // Both clocks are scripted, one step a pass, and each program passes at its own pace: the
    // host's clock is taken over a span of its own clock around the moment the client's line
    // arrived, to absorb the delay of the lines on their way and of the client's passes between
    // its reads of the link; after it, as far as the client's own clock goes on meanwhile, which
    // it does between two relays. On a crowded machine a program behind the real clock flies less
    // than a second in a second of the test's clock, and a span of the test's clock would then
    // measure how far behind it fell. A pass apart cannot be told this way.
    constexpr double kSpan = 1.0;    // s of the host's clock
    constexpr double kSlack = 20.0;  // s of session time; the task start lay some 200 s back
    double previous = 0;
    for (size_t k = from; k < client.states.size(); ++k) {
        SCOPED_TRACE("client state " + std::to_string(k));
        const double own = client.states[k]["session_seconds"];
        EXPECT_GT(own, 10.5 * 3600) << "the client still keeps its own order's clock: no link";
        // A relay never sets it back to a time the host passed long ago. It may set it back a
        // little: each program passes at its own pace, and the host's clock is the one that holds.
        EXPECT_GT(own, previous - kSlack) << "the client's clock went back";
        previous = own;
        const double host_now = value_at(host, client.state_seconds[k]);
        double earliest = host_now - kSpan,
               latest = host_now + kSpan * client_faster_at(host, client, client.state_seconds[k], client.states[k]["client_lag"]);
        if (host_now < 0) {
            earliest = host.states.front()["session_seconds"];
            latest = host.states.back()["session_seconds"];
        }
        const auto said = [&] {
            return "the host's clock " + std::to_string(host_now) + " when the client's line came, its yield " +
                   std::to_string(value_at(host, client.state_seconds[k], "yield")) + "; the client's yield " +
                   std::to_string(client.states[k]["yield"]) + ", lag " + std::to_string(client.states[k]["client_lag"]) +
                   ", its clock " + std::to_string(client_faster_at(host, client, client.state_seconds[k], client.states[k]["client_lag"])) +
                   " times as fast";
        };
        EXPECT_GE(own, earliest - kPass) << said();
        EXPECT_LE(own, latest + kPass) << said();
    }
}

// The client's pilot looks at the host's glider from outside once flying: F10 (the tower view),
// F10 again (the next glider, the host's, flown by the computer) and F3. A client measures its lag
// on the computer's gliders within 600 m of its viewer alone, and the host's glider keeps some
// 700 m from the client's, so from its own glider the client might never measure it. The same key
// again within 0.3 s is taken for a repeat: the presses are 0.8 s apart.
const std::string kWatchHostsGlider = std::string("key 110 0x79\nkey 150 0x79\nkey 190 ") + kF3 + "\n";

TEST_F(VantNowRun, AClientsSessionClockFollowsItsHostsOnLoopback) {
    // The client joins a host in flight and leaves in the air, without ending the day (N).
    const auto [host, client] = fly_host_and_client(home_, world_, "#2025-06-21 09:00:00#",
                                                    kPacedClientScript + state_lines(100, 800, 50) + kWatchHostsGlider +
                                                        "key 820 " + kEsc + "\nkey 826 " + kY + "\nkey 832 0x4E\n");
    ASSERT_EQ(client.status, 0);
    ASSERT_EQ(host.status, 0);
    ASSERT_FALSE(client.states.empty());
    expect_host_clock(host, client, 0);
    // The host's computer gliders reached the client, which measured its lag behind them.
    EXPECT_NE(client.states.back()["client_lag"], 0);
}

// A client with no joystick, whose pilot touches nothing: once the host has placed its glider, it
// flies on as a glider left alone flies in a flight of its own, neither diving nor breaking up, and
// settles at its trimmed speed. The pilot named the host by the machine's name rather than its
// address.
TEST_F(VantNowRun, AClientsGliderLeftAloneFliesOnOnLoopback) {
    // 185 s of flight in state lines 5 s apart (of the client's own clock: its session clock
    // follows the host's), then the pilot leaves in the air without ending the day.
    constexpr size_t kEvery = 250, kLast = 9500, kLastMinute = kLast - 3000;
    const auto [host, client] = fly_host_and_client(home_, world_, "#2025-06-21 11:00:00#",
                                                    "step 20\nseed 2\ndraw 500\n" + state_lines(kEvery, kLast, kEvery) +
                                                        "key " + std::to_string(kLast + 20) + " " + kEsc + "\nkey " +
                                                        std::to_string(kLast + 26) + " " + kY + "\nkey " +
                                                        std::to_string(kLast + 32) + " 0x4E\n",
                                                    600, "localhost");
    ASSERT_EQ(client.status, 0);
    ASSERT_EQ(host.status, 0);
    ASSERT_EQ(client.states.size(), kLast / kEvery);

    // The client's glider is a Club15 (the starter world's type file and polar): its slowest polar
    // point, 75 km/h, is also its minimum speed, and its polar ends at 195 km/h.
    double least = 1e9, most = -1e9;
    for (const State& s : client.states) {
        SCOPED_TRACE("client state at yield " + std::to_string(s["yield"]) + ", automatic " +
                     std::to_string(s["automatic"]) + ", y " + std::to_string(s["y"]));
        EXPECT_EQ(s["crashed"], 0);
        EXPECT_EQ(s["on_ground"], 0);
        EXPECT_GT(s["speed_kmh"], 75);
        EXPECT_LT(s["speed_kmh"], 195);
        if (s["yield"] < kLastMinute) continue;
        least = std::min(least, s["speed_kmh"]);
        most = std::max(most, s["speed_kmh"]);
    }
    EXPECT_LE(most - least, 20) << "the last minute swung from " << least << " to " << most << " km/h";
}

// A pilot's host and client fly on the ports of their pair, and a second host and a second client
// are started on the same ports (a second pair given the same port base): each of the two ends at
// once, saying which port another program holds, and the first two fly on, the client's clock
// still the host's, so no datagram of theirs went astray.
TEST_F(VantNowRun, SecondProgramsOnTakenPortsEndNamingThemWhileTheFirstFlyOn) {
    const fs::path client_home = home_beside(home_, world_, "client");
    const fs::path second_homes[2] = {home_beside(home_, world_, "host2"), home_beside(home_, world_, "client2")};
    prepare_network_flight(home_, 1, "", 1, "#2025-06-21 11:00:00#");
    prepare_network_flight(client_home, 2, "127.0.0.1", 2, "#2025-06-21 09:00:00#");
    prepare_network_flight(second_homes[0], 1, "", 1, "#2025-06-21 11:00:00#");
    prepare_network_flight(second_homes[1], 2, "127.0.0.1", 3, "#2025-06-21 09:00:00#");
    const std::string second_script = "step 20\nseed 3\ndraw 50\n" + state_lines(50, 2000, 50);

    std::atomic<bool> host_flies{false};
    std::atomic<size_t> client_states{0};
    size_t states_before_seconds_ended = 0;
    ProgramRun client, seconds[2];
    RunOptions host_options;
    host_options.limit_seconds = 400;
    host_options.on_state = [&](const State&) { host_flies = true; };
    host_options.alongside = [&](int host_pid) {
        wait_for([&] { return host_flies.load(); }, 60);
        RunOptions client_options;
        client_options.limit_seconds = 300;
        client_options.on_state = [&](const State&) { ++client_states; };
        client_options.alongside = [&](int client_pid) {
            if (wait_for([&] { return client_states > 0; }, 120)) {
                // Both at once, as a second pair would start.
                RunOptions second_options;
                second_options.limit_seconds = 90;
                std::thread second_client([&] { seconds[1] = run_program(second_homes[1], second_script, second_options); });
                seconds[0] = run_program(second_homes[0], second_script, second_options);
                second_client.join();
                states_before_seconds_ended = client_states;
                wait_for([&] { return client_states >= states_before_seconds_ended + 4; }, 120);
            }
            ::kill(client_pid, SIGTERM);
        };
        client = run_program(client_home, kPacedClientScript + state_lines(50, 200000, 50), client_options);
        ::kill(host_pid, SIGTERM);
    };
    const ProgramRun host = run_program(home_, kHostScript + state_lines(10, 200000, 10), host_options);
    for (const fs::path& p : {client_home, second_homes[0], second_homes[1]}) fs::remove_all(p);

    const uint16_t ports[2] = {own_.host_port, own_.client_port};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "second host" : "second client");
        const std::string said = "UDP port " + std::to_string(ports[k]) + " is held by another program.";
        EXPECT_EQ(seconds[k].status, 1) << seconds[k].stderr_text;
        EXPECT_TRUE(seconds[k].states.empty()) << "it flew";
        EXPECT_NE(seconds[k].stderr_text.find(said), std::string::npos) << seconds[k].stderr_text;
    }
    EXPECT_EQ(host.status, 0) << host.stderr_text;
    EXPECT_EQ(client.status, 0) << client.stderr_text;
    ASSERT_GE(client.states.size(), states_before_seconds_ended + 4) << "the client stopped";
    expect_host_clock(host, client, states_before_seconds_ended);
}

// A client whose host's name cannot be found says so on its waiting screen and in its log, and
// waits on, looking the name up again at each tick, until the pilot gives up (closes the window).
TEST_F(VantNowRun, AClientSaysWhenItsHostsNameCannotBeFoundAndWaitsOn) {
    prepare_network_flight(home_, 2, "no.such.host.invalid", 2, "#2025-06-21 09:00:00#");
    const std::string port = ", UDP port " + std::to_string(own_.host_port);
    const std::string said = "Waiting for answer from the host no.such.host.invalid" + port +
                             ": the host name cannot be found, trying again. Press Esc to leave.";
    std::atomic<bool> shown{false};
    RunOptions options;
    options.limit_seconds = 120;
    options.on_caption = [&](const std::string& text) {
        if (text == said) shown = true;
    };
    options.alongside = [&](int pid) {
        wait_for([&] { return shown.load(); }, 60);
        // A few ticks more, each looking the name up again.
        std::this_thread::sleep_for(std::chrono::seconds(5));
        ::kill(pid, SIGTERM);
    };
    const ProgramRun run = run_program(home_, "step 20\nseed 2\n", options);
    EXPECT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_FALSE(run.captions.empty());
    EXPECT_EQ(run.captions.front(), "Waiting for answer from the host no.such.host.invalid" + port + ". Press Esc to leave.");
    EXPECT_EQ(run.captions.back(), said) << "still said when the window closed";
    const std::string log = read_file(home_ / "VantNow.log");
    EXPECT_NE(log.find("The host name no.such.host.invalid cannot be found ("), std::string::npos) << log;
    EXPECT_EQ(log.find("cannot be found", log.find("cannot be found") + 1), std::string::npos) << "said once: " << log;
}

// The session data a host sends (start marker, wind, date and time, day, slot, no turnpoints, no
// weather, difficulty, take-off and landing), as the client reads it.
std::vector<uint8_t> session_data(std::vector<float> singles) {
    std::vector<uint8_t> d(1 + 4 * singles.size());
    d[0] = 0x9E;
    std::memcpy(d.data() + 1, singles.data(), 4 * singles.size());
    return d;
}
std::vector<float> session_singles(float wind_x, float hour) {
    return {40011, wind_x, -3, 2025, 6, 21, hour, 30, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0};
}

// A stand-in host on the loopback interface, on the host's port: it answers the real client's
// registration and sends it more datagrams unasked, as a host sends its data again.
class StandInHost {
public:
    explicit StandInHost(uint16_t port) : socket_("127.0.0.1", port) {}
    bool bound() const { return socket_.bound(); }
    // Waits up to `seconds` for a registration and answers it; false when none came.
    bool answer_registration(const std::vector<uint8_t>& answer, int seconds) {
        if (socket_.receive(0xA0, seconds, &client_).empty()) return false;
        send(answer);
        return true;
    }
    // To the client that registered last, unasked, as a host sends its data again.
    void send(const std::vector<uint8_t>& bytes) { socket_.send_to(client_, bytes); }

private:
    LoopbackPeer socket_;
    sockaddr_in client_{};
};

// Wind, clock or anything else no session can hold, in the host's session data, is refused with a
// line in the log: the real client starts only on the plausible data that follows, flies on it
// (not crashed at the origin under a NaN wind), and refuses a bad datagram again in flight.
TEST_F(VantNowRun, AClientRefusesImplausibleSessionDataOnLoopback) {
    prepare_network_flight(home_, 2, "127.0.0.1", 2, "#2025-06-21 09:00:00#");
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<uint8_t>> refused = {session_data(session_singles(kNaN, 10)),
                                                       session_data(session_singles(3e38f, 10)),
                                                       session_data(session_singles(2, 1e30f))};
    const std::vector<uint8_t> good = session_data(session_singles(2, 14));
    StandInHost host(own_.host_port);
    ASSERT_TRUE(host.bound()) << "the host's port " << own_.host_port << " is taken";
    std::atomic<bool> flying{false};
    bool answered = false;
    RunOptions options;
    options.limit_seconds = 300;
    options.on_state = [&](const State&) { flying = true; };
    // A waiting client registers once on the scripted clock, which stands still until the session
    // starts: the host answers that registration with each datagram in turn, the good one last.
    options.alongside = [&](int) {
        answered = host.answer_registration(refused[0], 60);
        for (size_t k = 1; k < refused.size(); ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            host.send(refused[k]);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        host.send(good);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!flying && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        host.send(session_data(session_singles(1e38f, 10)));
    };
    // Flying a contest day, the pilot leaves in the air, without ending the day (N).
    const ProgramRun client = run_program(home_, "step 20\nseed 2\ndraw 50\n" + state_lines(100, 500, 50) + "key 520 " + kEsc +
                                                     "\nkey 526 " + kY + "\nkey 532 0x4E\n", options);
    EXPECT_TRUE(answered) << "no registration";
    ASSERT_EQ(client.status, 0) << client.stderr_text;
    ASSERT_FALSE(client.states.empty()) << "the client never flew: " << client.stderr_text << "\nVantNow.log:\n"
                                        << read_file(home_ / "VantNow.log");
    for (const State& state : client.states) {
        SCOPED_TRACE("state " + std::to_string(state["yield"]));
        EXPECT_GT(state["agl"], -1000) << "a number that is not one";
        EXPECT_LT(state["agl"], 10000);
        EXPECT_EQ(state["crashed"], 0);
        // The good data's 14:30, not the refused ones' 10:30, nor the order's own 09:00.
        EXPECT_GE(state["session_seconds"], 14.5 * 3600);
        EXPECT_LT(state["session_seconds"], 14.5 * 3600 + 120);
    }
    const std::string log = read_file(home_ / "VantNow.log");
    size_t lines = 0;
    for (size_t at = 0; (at = log.find("Session data from the host ignored", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 4u) << log;
}

// The host's own glider as a host relays it (0x9D): at 14:30 its time of day, flying level 20 km
// away, its record heard from the session, carrying the cloud drift (drift_x, drift_z).
std::vector<uint8_t> host_glider_relay(float drift_x, float drift_z) {
    std::vector<uint8_t> d(96, 0);
    d[0] = 0x9D;
    const float time = 14.5f * 3600;
    std::memcpy(&d[1], &time, 4);
    uint8_t* block = &d[4];   // block[1] is the block's first byte
    block[1] = 1;
    const float position[3] = {20000, 1500, 20000};
    std::memcpy(&block[5], position, 12);
    const int16_t axes[6] = {0, 0, 1000, 0, 1000, 0};   // forward, up
    std::memcpy(&block[23], axes, 12);
    block[36] = block[37] = 128;   // airbrake and flaps in
    std::memcpy(&block[38], &drift_x, 4);
    std::memcpy(&block[42], &drift_z, 4);
    block[56] = block[57] = 128;
    const uint32_t flags = 0x4000;
    std::memcpy(&block[58], &flags, 4);
    std::memset(&block[62], ' ', 12);
    std::memset(&block[82], ' ', 10);
    return d;
}

// Cloud pixels in the upper half of a shot: clearly lighter than most of their row, which is
// sky. The pale haze near the horizon is as white as a cloud, but not lighter than its row.
long cloud_pixels(const Bitmap& shot) {
    const auto light = [](const Pixel& p) { return (p.r * 3 + p.g * 6 + p.b) / 10; };
    long n = 0;
    for (int y = 0; y < shot.height / 2; ++y) {
        std::vector<int> row;
        for (int x = 0; x < shot.width; ++x) row.push_back(light(shot.at(x, y)));
        std::vector<int> sorted = row;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        const int sky = sorted[sorted.size() / 2];
        for (int l : row) n += l > sky + 15 ? 1 : 0;
    }
    return n;
}

// A client flies under a stand-in host that relays its own glider all the while, the drift in each
// relay either finite or no number at all (NaN, infinite): the cumulus the client draws stay the
// same, and its log says once that the relays' drift was refused.
TEST_F(VantNowRun, AClientKeepsItsCloudsWhenRelaysCarryADriftThatIsNoNumberOnLoopback) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();
    const std::vector<std::vector<uint8_t>> finite = {host_glider_relay(0, 0)};
    const std::vector<std::vector<uint8_t>> no_number = {host_glider_relay(kNaN, 0), host_glider_relay(40, kInf),
                                                         host_glider_relay(-kInf, kNaN)};
    struct Flight {
        ProgramRun run;
        Bitmap shot;
        std::string log;
    };
    const auto fly = [&](const std::vector<std::vector<uint8_t>>& relays, const std::string& name) {
        fresh_home();
        prepare_network_flight(home_, 2, "127.0.0.1", 2, "#2025-06-21 09:00:00#");
        set_line(home_ / "Vant.ini", 2, "640");
        set_line(home_ / "Vant.ini", 3, "480");
        Flight flight;
        StandInHost host(own_.host_port);
        if (!host.bound()) {
            ADD_FAILURE() << "the host's port " << own_.host_port << " is taken";
            return flight;
        }
        std::atomic<int> states{0};
        RunOptions options;
        options.limit_seconds = 300;
        options.on_state = [&](const State&) { ++states; };
        // From the first state line to the last, a relay every 10 ms, taking turns.
        options.alongside = [&](int) {
            if (!host.answer_registration(session_data(session_singles(2, 14)), 60)) return;
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(240);
            while (states < 1 && std::chrono::steady_clock::now() < give_up)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            for (size_t k = 0; states < 2 && std::chrono::steady_clock::now() < give_up; ++k) {
                host.send(relays[k % relays.size()]);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        };
        flight.run = run_program(home_, "step 20\nseed 2\ndraw 50\nstate 100\ncapture 400\nstate 420\nkey 430 " +
                                            std::string(kEsc) + "\nkey 436 " + kY + "\nkey 442 0x4E\n",
                                 options);
        EXPECT_EQ(flight.run.status, 0) << flight.run.stderr_text;
        const std::vector<fs::path> shots = screenshots(home_);
        EXPECT_EQ(shots.size(), 1u);
        if (shots.size() == 1) {
            keep_screenshot(shots[0], name);
            flight.shot = read_bitmap(shots[0]);
        }
        flight.log = read_file(home_ / "VantNow.log");
        return flight;
    };
    const Flight with_finite = fly(finite, "session_link_finite_drift.bmp");
    const Flight with_none = fly(no_number, "session_link_no_drift.bmp");
    ASSERT_EQ(with_finite.shot.width, 640);
    ASSERT_EQ(with_none.shot.width, 640);

    const long clouds = cloud_pixels(with_finite.shot);
    ASSERT_GT(clouds, 5000) << "no cumulus to compare with";
    EXPECT_GT(cloud_pixels(with_none.shot), clouds / 2) << "the relays' drift wiped the clouds";
    EXPECT_EQ(with_finite.log.find("State block"), std::string::npos) << with_finite.log;
    size_t lines = 0;
    for (size_t at = 0; (at = with_none.log.find("State block of glider 1", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 1u) << with_none.log;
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

// How many times `line` stands in `text`.
size_t times_in(const std::string& text, const std::string& line) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

bool printable(const std::string& text) {
    for (unsigned char c : text)
        if (c < 32 || c == 127) return false;
    return true;
}

// The peer records of a host's "\Results\IPs.dat": a 16-bit count, then per record its slot, the
// pilot name, the address and the state text, two 32-bit numbers, the glider text, four Singles and
// a 16-bit number; each text a 16-bit length and its bytes.
struct PeerRecord {
    int slot = 0;
    std::string texts[4];   // pilot, address, state, glider
    float figures[4] = {};  // glide ratio, mass, wing area, power
};
std::vector<PeerRecord> read_peer_records(const std::string& bytes) {
    std::vector<PeerRecord> records;
    size_t at = 0;
    auto take = [&](size_t n) {
        const std::string part = at + n <= bytes.size() ? bytes.substr(at, n) : std::string();
        at += n;
        return part;
    };
    auto int16 = [&] {
        const std::string b = take(2);
        return b.size() == 2 ? static_cast<int16_t>(static_cast<uint8_t>(b[0]) | static_cast<uint8_t>(b[1]) << 8) : -1;
    };
    auto text = [&] { return take(static_cast<size_t>(std::max<int>(int16(), 0))); };
    const int count = int16();
    for (int k = 0; k < count && at < bytes.size(); ++k) {
        PeerRecord r;
        r.slot = int16();
        for (int t = 0; t < 3; ++t) r.texts[t] = text();
        take(8);
        r.texts[3] = text();
        const std::string figures = take(16);
        if (figures.size() == 16) std::memcpy(r.figures, figures.data(), 16);
        take(2);
        records.push_back(r);
    }
    return records;
}

// A stranger's crafted datagrams to a real host: registrations whose names hold control bytes,
// NUL and 0xFF, and a chat line of control bytes, from an address that is no player (127.0.0.2);
// then another address (127.0.0.3) registers with proper names and asks for slot after slot.
// The first is no player and puts nothing on any screen or in "\Results\IPs.dat"; the second is
// a player that keeps its first slot, so that no computer glider is handed over and put back on
// its base; its chat lines reach a real client that joins later, those with control bytes do not.
// The host's log says each refusal once per sender and kind.
TEST_F(VantNowRun, AStrangersBytesStayOffTheScreensAndItsAskedSlotsMoveNoGliderOnLoopback) {
    const fs::path client_home = home_beside(home_, world_, "client");
    prepare_network_flight(home_, 1, "", 1, "#2025-06-21 11:00:00#");
    prepare_network_flight(client_home, 2, "127.0.0.1", 2, "#2025-06-21 09:00:00#");
    constexpr char kNames[] = "\x01" "Evil\x1B[2J\xFF\x00pilot";
    constexpr char kChat[] = "\x01\x02\x1B[2Jbinary chat \xFF\xFE\x00\x07 from a stranger";
    const std::string binary_names(kNames, sizeof kNames - 1), binary_chat(kChat, sizeof kChat - 1);

    std::atomic<bool> host_flies{false};
    std::atomic<size_t> client_states{0};
    std::vector<int> slots;
    bool stranger_bound = false;
    ProgramRun client;
    RunOptions host_options;
    host_options.limit_seconds = 400;
    std::atomic<size_t> host_states{0};
    host_options.on_state = [&](const State&) { host_flies = true; ++host_states; };
    host_options.alongside = [&](int host_pid) {
        wait_for([&] { return host_flies.load(); }, 60);
        {
            LoopbackPeer binary("127.0.0.2", 0);
            binary.send_to(own_.host_port, registration(5, binary_names, "Club\x1B", "Vantia", "Club15\x01"));
            binary.send_to(own_.host_port, chat(binary_chat));
            for (uint8_t slot : {6, 7, 8}) binary.send_to(own_.host_port, registration(slot, binary_names));
            // The host answers on the client's port of the address that registered.
            LoopbackPeer stranger("127.0.0.3", own_.client_port);
            stranger_bound = stranger.bound();
            for (uint8_t slot : {5, 6, 7, 8})
                slots.push_back(assigned_slot(registered(stranger, own_.host_port, registration(slot, "Stranger"), 20)));
            stranger.send_to(own_.host_port, chat(binary_chat));
        }
        // The player with proper names flies while the client flies: a player silent for 15 s has
        // left the session, and one that has not flown within a minute.
        std::atomic<bool> stay{true};
        std::thread keep_alive([&] {
            LoopbackPeer stranger("127.0.0.3", 0);
            while (stay) {
                stranger.send_to(own_.host_port, flying_state(slots[0], "Stranger"));
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
        RunOptions client_options;
        client_options.limit_seconds = 300;
        client_options.on_state = [&](const State&) { ++client_states; };
        std::atomic<bool> hello_shown{false};
        client_options.on_message = [&](const std::string& m) { hello_shown = hello_shown || m == "hello from a stranger"; };
        client_options.alongside = [&](int client_pid) {
            if (wait_for([&] { return client_states >= 2; }, 120)) {
                LoopbackPeer stranger("127.0.0.3", 0), binary("127.0.0.2", 0);
                stranger.send_to(own_.host_port, chat(binary_chat));
                binary.send_to(own_.host_port, chat(binary_chat));
                stranger.send_to(own_.host_port, chat("hello from a stranger"));
                // The host relays it on the wall clock; the client may fly many passes meanwhile.
                const size_t now = client_states;
                wait_for([&] { return hello_shown && client_states >= now + 8; }, 60);
            }
            // The client stays until the host's flight is long enough for its peers to be written
            // (below): ended earlier, it could be silent for the 15 s that make a player gone.
            wait_for([&] { return host_states >= 100; }, 150);
            ::kill(client_pid, SIGTERM);
        };
        client = run_program(client_home, "step 20\nseed 2\ndraw 50\n" + state_lines(50, 200000, 50), client_options);
        // The host writes its peers when its flight is long enough to resume (a track of three
        // fixes): 20 s of its clock, a state line every 0.2 s; the client is still listed then.
        wait_for([&] { return host_states >= 100; }, 150);
        ::kill(host_pid, SIGTERM);
        stay = false;
        keep_alive.join();
    };
    const ProgramRun host = run_program(home_, kHostScript + state_lines(10, 200000, 10), host_options);
    fs::remove_all(client_home);
    EXPECT_EQ(host.status, 0) << host.stderr_text;
    EXPECT_EQ(client.status, 0) << client.stderr_text;
    ASSERT_TRUE(stranger_bound) << "the client's port on 127.0.0.3 is taken";

    // Every registration of the player with proper names was answered, each time with its first slot.
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_GE(slots[0], 2) << "no answer to the first registration";
    for (size_t k = 1; k < slots.size(); ++k) EXPECT_EQ(slots[k], slots[0]) << "asked for slot " << 5 + k;

    for (const ProgramRun* run : {&host, static_cast<const ProgramRun*>(&client)}) {
        SCOPED_TRACE(run == &host ? "host" : "client");
        for (const std::string& m : run->messages) {
            EXPECT_EQ(m.find("\\x"), std::string::npos) << m;
            EXPECT_EQ(m.find("binary chat"), std::string::npos) << m;
        }
    }
    EXPECT_NE(std::find(client.messages.begin(), client.messages.end(), "hello from a stranger"), client.messages.end())
        << "a player's proper chat line never reached the client";

    const std::vector<PeerRecord> peers = read_peer_records(read_file(home_ / "Results" / "IPs.dat"));
    ASSERT_FALSE(peers.empty()) << "no peer file";
    bool stranger_listed = false, client_listed = false;
    for (const PeerRecord& r : peers) {
        SCOPED_TRACE("peer " + r.texts[1]);
        for (const std::string& t : r.texts) EXPECT_TRUE(printable(t)) << "a control byte in '" << t << "'";
        EXPECT_NE(r.texts[1], "127.0.0.2") << "the sender of control bytes became a player";
        if (r.texts[1] == "127.0.0.1") {
            // The real client's Club15 as the lobby shows it: glide ratio 37.4, 330 kg on 10.5 m2
            // (31.4 kg/m2), no engine.
            client_listed = true;
            EXPECT_EQ(r.texts[3], "Club15");
            EXPECT_NEAR(r.figures[0], 37.4, 0.05);
            EXPECT_NEAR(r.figures[1], 330, 0.5);
            EXPECT_NEAR(r.figures[2], 10.5, 0.05);
            EXPECT_EQ(r.figures[3], 0);
        }
        if (r.texts[1] != "127.0.0.3") continue;
        stranger_listed = true;
        EXPECT_EQ(r.texts[0], "Stranger");
        EXPECT_EQ(r.slot, slots[0]);
    }
    EXPECT_TRUE(stranger_listed);
    EXPECT_TRUE(client_listed);
    // Each refusal once per sender and kind: the four registrations of 127.0.0.2 make one line, and
    // the player's two binary chat lines, another kind from another sender, one more.
    const std::string log = read_file(home_ / "VantNow.log");
    EXPECT_EQ(times_in(log, "A registration from 127.0.0.2 refused: it holds characters that are not printable."), 1u) << log;
    EXPECT_EQ(times_in(log, "A chat line from 127.0.0.3 refused: it holds characters that are not printable."), 1u) << log;
}

// A host's pilot types the chat line "osarq" (Tab, the letters, Enter), whose letters are keys of
// the players' line, accelerated time, automatic flight, a relaunch and the ballast: the line goes
// on the message line and nothing else changes, then or later. O pressed after the line switches
// the players' line as before. Then, in a window 320 pixels wide (and 480 high, for letters big
// enough to tell), the pilot types a line of 200 characters, 190 blanks and ten W: the strip being
// typed on shows the W at its end, not the line's start (pictures before and after the W).
TEST_F(VantNowRun, AChatLineIsOnlyTextOnLoopback) {
    prepare_network_flight(home_, 1, "", 1, "#2025-06-21 11:00:00#");
    set_line(home_ / "Vant.ini", 3, "480");
    const std::string long_line = std::string(190, ' ') + std::string(10, 'W');
    const std::string script = "step 20\nseed 1\ndraw 50\nstate 100\ntype 110 \\tosarq\\r\nstate 200\nstate 300\n"
                               "key 310 0x4F\nstate 330\ntype 340 \\t" + long_line + "\ncapture 721\ncapture 744\nstate 750\n";
    RunOptions options;
    options.limit_seconds = 240;
    options.end_signal = SIGTERM;
    options.end_signal_at_state = 5;
    const ProgramRun run = run_program(home_, script, options);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), 5u) << run.stderr_text;
    for (const char* what : {"view", "players_line", "accelerated", "automatic", "ready", "dumping_ballast"}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(run.states[1][what], run.states[0][what]) << "changed by the line";
        EXPECT_EQ(run.states[2][what], run.states[0][what]) << "changed after the line";
    }
    EXPECT_NE(run.states[3]["players_line"], run.states[2]["players_line"]) << "O after the line did nothing";
    EXPECT_TRUE(std::any_of(run.messages.begin(), run.messages.end(), [](const std::string& m) { return m.starts_with("osarq ("); }))
        << ::testing::PrintToString(run.messages);

    // The W's dark ink on the translucent strip (at 0.96 of the height, a fortieth of it high), in
    // the strip's right half: pixels clearly darker with the W typed than before, over the same
    // cockpit panel.
    const std::vector<fs::path> shots = screenshots(home_);
    ASSERT_EQ(shots.size(), 2u);
    Bitmap shot[2];
    for (size_t k = 0; k < 2; ++k) {
        keep_screenshot(shots[k], k == 0 ? "chat_line_blanks.bmp" : "chat_line_end.bmp");
        shot[k] = read_bitmap(shots[k]);
        ASSERT_EQ(shot[k].width, 320);
    }
    const auto light = [](const Pixel& p) { return (p.r * 3 + p.g * 6 + p.b) / 10; };
    const int top = static_cast<int>(std::lround(0.96 * shot[1].height)), bottom = top + shot[1].height * 15 / 600;
    long ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = shot[1].width / 2; x < shot[1].width - 2; ++x) ink += light(shot[1].at(x, y)) < light(shot[0].at(x, y)) - 30;
    EXPECT_GT(ink, 300) << "the W at the line's end are not on the strip";
}

// A host on the computer (no stick, no key touched) with room for two clients: a real client whose
// roster number another player holds is answered; the host is then full, and a registration gets
// no answer until the client ends, when the host says it has left (within 20 s of its clock, which
// measures the silence) and the next joiner takes its place. A real client joining the full host
// is told so on its waiting screen within 35 s of its first registration (its waiting caption).
TEST_F(VantNowRun, EveryJoinerIsAnsweredOrToldAndAPlayerWhoLeftFreesItsPlaceOnLoopback) {
    const fs::path client_home = home_beside(home_, world_, "client"), late_home = home_beside(home_, world_, "late");
    prepare_network_flight(home_, 1, "", 1, "#2025-06-21 11:00:00#");
    set_line(home_ / "Vant.ini", 25, "3");   // at most three competitors: the host and two clients
    prepare_network_flight(client_home, 2, "127.0.0.1", 2, "#2025-06-21 09:00:00#");
    prepare_network_flight(late_home, 2, "127.0.0.1", 3, "#2025-06-21 09:00:00#");
    using Clock = std::chrono::steady_clock;
    constexpr char kNoPlace[] = "A registration from 127.0.0.3 refused: the session has no free place.";
    const auto seconds_since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };

    std::atomic<bool> host_flies{false}, stay{true};
    std::atomic<size_t> client_states{0};
    // When the client's program had ended, and when the host said a player had left; and the
    // host's session clock at both, on its last state line then (a line every 0.2 s of its clock).
    std::atomic<Clock::time_point> client_stopped{Clock::time_point{}}, client_ended{Clock::time_point{}},
        said_left{Clock::time_point{}};
    std::atomic<double> host_clock{-1}, host_clock_at_end{-1}, host_clock_when_said{-1};
    int keeper_slot = -1, next_slot = -1;
    bool full_refused = false;
    std::string host_log;
    double told_full_after = -1;
    ProgramRun client, late;
    std::thread keep_alive;
    RunOptions host_options;
    host_options.limit_seconds = 500;
    host_options.on_state = [&](const State& s) {
        host_flies = true;
        host_clock = s["session_seconds"];
    };
    host_options.on_message = [&](const std::string& m) {
        if (!m.ends_with(" has left the session") || said_left.load() != Clock::time_point{}) return;
        said_left = Clock::now();
        host_clock_when_said = host_clock.load();
    };
    host_options.alongside = [&](int host_pid) {
        // A peer of the test holds the client's port of its address only while it waits for an
        // answer: a real client takes that port on every address.
        if (wait_for([&] { return host_flies.load(); }, 60)) {
            LoopbackPeer keeper("127.0.0.2", own_.client_port);
            keeper.send_to(own_.host_port, registration(2, "Keeper"));
            keeper_slot = assigned_slot(keeper.receive(0x9E, 20));
        }
        // The keeper flies, as a player does; so, once in, does the next joiner: each holds its
        // place past the minute a joiner is given to fly.
        keep_alive = std::thread([&] {
            LoopbackPeer talk("127.0.0.2", 0), talk_next("127.0.0.3", 0);
            while (stay) {
                talk.send_to(own_.host_port, flying_state(keeper_slot, "Keeper"));
                if (next_slot >= 2) talk_next.send_to(own_.host_port, flying_state(next_slot, "Next"));
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
        RunOptions client_options;
        client_options.limit_seconds = 300;
        client_options.on_state = [&](const State&) { ++client_states; };
        client_options.alongside = [&](int client_pid) {
            if (wait_for([&] { return client_states >= 2; }, 150)) {
                LoopbackPeer("127.0.0.3", 0).send_to(own_.host_port, registration(0, "Next"));
                // The host reads it at its next network block, however late it runs.
                full_refused = wait_for([&] { return read_file(home_ / "VantNow.log").find(kNoPlace) != std::string::npos; }, 30);
                host_log = read_file(home_ / "VantNow.log");
            }
            client_stopped = Clock::now();
            ::kill(client_pid, SIGTERM);
        };
        client = run_program(client_home, "step 20\nseed 2\ndraw 50\n" + state_lines(50, 200000, 50), client_options);
        client_ended = Clock::now();
        host_clock_at_end = host_clock.load();
        {
            // Registering every second, as a waiting client does every 2 s, until 40 s after the
            // host has said the client left (a host behind the real clock says it late).
            LoopbackPeer next("127.0.0.3", own_.client_port);
            int after_said = 0;
            for (int k = 0; k < 300 && after_said < 40 && next_slot < 2; ++k) {
                next.send_to(own_.host_port, registration(0, "Next"));
                next_slot = assigned_slot(next.receive(0x9E, 1));
                after_said += said_left.load() != Clock::time_point{} ? 1 : 0;
            }
        }
        RunOptions late_options;
        late_options.limit_seconds = 120;
        // From its first registration, when it shows its waiting caption: the program's start-up
        // before it is no part of the 30 s.
        std::optional<Clock::time_point> late_waits;
        late_options.on_caption = [&](const std::string& c) {
            if (c.starts_with("Waiting for answer from the host") && !late_waits) late_waits = Clock::now();
            if (c.find("may be full or not there") != std::string::npos && told_full_after < 0 && late_waits)
                told_full_after = seconds_since(*late_waits);
        };
        late_options.alongside = [&](int late_pid) {
            wait_for([&] { return told_full_after >= 0; }, 60);
            ::kill(late_pid, SIGTERM);
        };
        late = run_program(late_home, "step 20\nseed 3\n", late_options);
        ::kill(host_pid, SIGTERM);
    };
    const ProgramRun host = run_program(home_, kHostScript + state_lines(10, 400000, 10), host_options);
    stay = false;
    if (keep_alive.joinable()) keep_alive.join();
    for (const fs::path& p : {client_home, late_home}) fs::remove_all(p);
    EXPECT_EQ(host.status, 0) << host.stderr_text;
    EXPECT_EQ(client.status, 0) << client.stderr_text;
    EXPECT_EQ(late.status, 0) << late.stderr_text;
    ASSERT_FALSE(host.states.empty());
    for (const State& s : host.states) EXPECT_EQ(s["automatic"], 1) << "the host's glider left the computer";

    EXPECT_GE(keeper_slot, 2);
    EXPECT_GE(client_states.load(), 2u) << "the client with the keeper's number was never answered";
    EXPECT_TRUE(full_refused) << "a third joiner was answered by a full host: " << host_log
                              << ::testing::PrintToString(host.messages);
    ASSERT_NE(said_left.load(), Clock::time_point{}) << "never said to have left: " << ::testing::PrintToString(host.messages);
    EXPECT_GT(said_left.load(), client_stopped.load()) << "a player was said gone while all flew";
    EXPECT_LE(host_clock_when_said - host_clock_at_end, 20) << "s of the host's clock from the client's end to the host's word";
    EXPECT_GE(next_slot, 2) << "the place of the client that left was not taken";
    EXPECT_GE(told_full_after, 0) << ::testing::PrintToString(late.captions);
    EXPECT_LE(told_full_after, 35);
    ASSERT_FALSE(late.captions.empty());
    EXPECT_EQ(late.captions.back(), "No answer from the host 127.0.0.1, UDP port " + std::to_string(own_.host_port) +
                                        " for 30 s: it may be full or not there. Press Esc to leave.");
}

// A real client flies with its host until the host ends: the client says once, on the message
// line and in its log, that the host has left, and flies on by itself.
TEST_F(VantNowRun, AClientIsToldOnceThatItsHostHasLeftAndFliesOnOnLoopback) {
    const fs::path client_home = home_beside(home_, world_, "client");
    prepare_network_flight(home_, 1, "", 1, "#2025-06-21 11:00:00#");
    prepare_network_flight(client_home, 2, "127.0.0.1", 2, "#2025-06-21 09:00:00#");
    std::atomic<size_t> client_states{0};
    size_t states_when_host_ended = 0;
    RunOptions client_options;
    client_options.limit_seconds = 300;
    client_options.on_state = [&](const State&) { ++client_states; };
    const auto [host, client] = run_host_and_client(
        home_, kHostScript + state_lines(10, 200000, 10), client_home,
        "step 20\nseed 2\ndraw 50\n" + state_lines(50, 200000, 50), 400, client_options, [&](int host_pid, int) {
            if (!wait_for([&] { return client_states >= 3; }, 120)) return;
            ::kill(host_pid, SIGTERM);
            states_when_host_ended = client_states;
            // A state line a second of the client's clock: the 15 s in which the host may still
            // answer, then as long again alone.
            wait_for([&] { return client_states >= states_when_host_ended + 35; }, 200);
        });
    const std::string log = read_file(client_home / "VantNow.log");
    fs::remove_all(client_home);
    EXPECT_EQ(host.status, 0) << host.stderr_text;
    EXPECT_EQ(client.status, 0) << client.stderr_text;
    ASSERT_GE(client.states.size(), states_when_host_ended + 35) << "the client stopped flying";
    EXPECT_EQ(std::count(client.messages.begin(), client.messages.end(), "The host has left the session"), 1)
        << "messages: " << ::testing::PrintToString(client.messages);
    const size_t said = log.find("The host has left the session");
    EXPECT_NE(said, std::string::npos) << log;
    EXPECT_EQ(log.find("The host has left the session", said + 1), std::string::npos) << "said more than once: " << log;
    for (size_t k = states_when_host_ended; k < client.states.size(); ++k) {
        SCOPED_TRACE("client state " + std::to_string(k));
        EXPECT_EQ(client.states[k]["crashed"], 0);
        EXPECT_GT(client.states[k]["speed_kmh"], 50);
    }
    const State &last = client.states.back(), &before = client.states[client.states.size() - 10];
    EXPECT_GT(std::hypot(last["x"] - before["x"], last["z"] - before["z"]), 100) << "the client's glider stands still";
}

// Four senders (127.0.0.2 to .5) register with a real host every 2 s of its clock and never fly:
// they fill its places, and a joiner (127.0.0.6), registering as often from 20 s after them on, is
// refused. A minute after their answers they lose their places, however often they registered
// meanwhile: the joiner, who held none, is answered first, and then the senders registering on
// (pilots whose machines were slow, or who started their programs again) are answered again while
// places are free, each within 30 s. Registrations naming no pilot, or only blanks, are refused and
// said once in the log for each sender. The host flies undrawn on the wall clock; its state lines,
// one every 2 s of its clock, pace the senders.
TEST_F(VantNowRun, SendersThatOnlyRegisterLetAJoinerInFirstAndAreLetBackInOnLoopback) {
    prepare_network_flight(home_, 1, "", 1, "#2025-06-21 11:00:00#");
    set_line(home_ / "Vant.ini", 25, "5");   // the host and four players
    constexpr double kLine = 100;             // yields of 20 ms between state lines: 2 s
    constexpr double kJoinFrom = 10 * kLine, kGiveUpAt = 60 * kLine;   // after the first
    std::atomic<double> latest{-1};   // the yield of the host's last state line
    // The host's last state line before it first said one had left (all four were answered at
    // once, and lose their places at once), and the first line an answer came to each after that.
    std::atomic<double> lost_at{-1};
    double back_at[4] = {-1, -1, -1, -1};
    size_t quiet_answers[4] = {}, nameless_answers = 0;
    double joiner_answered_at = -1;
    RunOptions options;
    options.limit_seconds = 300;
    options.on_state = [&](const State& s) { latest = s["yield"]; };
    options.on_message = [&](const std::string& m) {
        if (m.starts_with("Quiet ") && m.ends_with(" has left the session") && lost_at < 0) lost_at = latest.load();
    };
    options.alongside = [&](int pid) {
        std::vector<std::unique_ptr<LoopbackPeer>> quiet;
        for (int q = 0; q < 4; ++q)
            quiet.push_back(std::make_unique<LoopbackPeer>("127.0.0." + std::to_string(2 + q), own_.client_port));
        LoopbackPeer joiner("127.0.0.6", own_.client_port), nameless("127.0.0.7", own_.client_port),
            blank("127.0.0.8", own_.client_port);
        const auto answers = [](LoopbackPeer& peer) {
            const std::vector<uint8_t> markers = peer.waiting_markers();
            return static_cast<size_t>(std::count(markers.begin(), markers.end(), 0x9E));
        };
        double first = -1, handled = -1;
        while (wait_for([&] { return latest.load() > handled; }, 60)) {
            handled = latest;
            if (first < 0) first = handled;
            const double after = handled - first;
            nameless_answers += answers(nameless) + answers(blank);
            if (after < 2 * kLine) {
                nameless.send_to(own_.host_port, registration(0, ""));
                blank.send_to(own_.host_port, registration(0, "   "));
            }
            size_t back = 0;
            for (int q = 0; q < 4; ++q) {
                const size_t n = answers(*quiet[q]);
                quiet_answers[q] += n;
                // An answer sent just before the place was lost may come with the next line.
                if (n > 0 && lost_at >= 0 && handled >= lost_at + 2 * kLine && back_at[q] < 0) back_at[q] = handled;
                back += back_at[q] >= 0 ? 1 : 0;
                quiet[q]->send_to(own_.host_port, registration(0, "Quiet " + std::to_string(q + 1)));
            }
            if (joiner_answered_at < 0 && answers(joiner) > 0) joiner_answered_at = handled;
            if (back >= 3 || after > kGiveUpAt) break;
            if (after >= kJoinFrom && joiner_answered_at < 0) joiner.send_to(own_.host_port, registration(0, "Joiner"));
        }
        ::kill(pid, SIGTERM);
    };
    const ProgramRun host = run_program(home_, "step 20\nseed 1\ndraw 1000000\nrealtime\n" +
                                                   state_lines(100, static_cast<size_t>(kGiveUpAt + 20 * kLine), 100),
                                        options);
    EXPECT_EQ(host.status, 0) << host.stderr_text;
    for (size_t q = 0; q < 4; ++q) EXPECT_GE(quiet_answers[q], 1u) << "sender " << q + 1 << " never had a place";
    EXPECT_EQ(nameless_answers, 0u) << "a nameless registration was answered";
    const double lost = lost_at;
    ASSERT_GE(lost, 0) << "no sender lost its place: " << ::testing::PrintToString(host.messages);
    EXPECT_GT(joiner_answered_at, lost) << "the joiner was answered by a full host";
    EXPECT_LE(joiner_answered_at, lost + 3 * kLine) << "the joiner was kept out of a free place";
    size_t back = 0;
    for (int q = 0; q < 4; ++q) {
        SCOPED_TRACE("sender " + std::to_string(q + 1));
        if (back_at[q] < 0) continue;
        ++back;
        EXPECT_GT(back_at[q], joiner_answered_at) << "answered before the joiner";
        EXPECT_LE(back_at[q], lost + 15 * kLine) << "not answered within 30 s of losing its place";
    }
    EXPECT_EQ(back, 3u) << "the three free places were not given back";
    const std::string log = read_file(home_ / "VantNow.log");
    EXPECT_EQ(times_in(log, "A registration from 127.0.0.6 refused: the session has no free place."), 1u) << log;
    for (const char* sender : {"127.0.0.7", "127.0.0.8"})
        EXPECT_EQ(times_in(log, "A registration from " + std::string(sender) + " refused: it names no pilot."), 1u) << log;
    for (int q = 0; q < 4; ++q) {
        const std::string sender = "127.0.0." + std::to_string(2 + q);
        EXPECT_EQ(times_in(log, "Quiet " + std::to_string(q + 1) + " has left the session: " + sender +
                                    " has not flown within 60 s of joining."), 1u) << log;
        EXPECT_LE(times_in(log, "A registration from " + sender + " refused: it did not fly within the minute it was "
                                    "given to load its world, and a newcomer waits for a place."), 1u) << log;
    }
}

// One name, one pilot: strangers (127.0.0.2 and .3) register every 2 s of a real host's clock under
// its own pilot's name, in other letter case and with blanks around it. They are never answered,
// each is said once in the log, and in the minute and more that follows the host never says its
// pilot has left. The host flies flat out, undrawn; its state lines pace the strangers.
TEST_F(VantNowRun, ARegistrationUnderTheHostsPilotsNameIsRefusedOnLoopback) {
    prepare_network_flight(home_, 1, "", 1, "#2025-06-21 11:00:00#");
    set_line(home_ / "Flight.txt", 6, "\"Anna\"");
    constexpr size_t kLines = 40;   // of 2 s each, past the minute a place is held without flying
    std::atomic<double> latest{-1};
    size_t answers = 0;
    RunOptions options;
    options.limit_seconds = 240;
    options.end_signal = SIGTERM;
    options.end_signal_at_state = kLines;
    options.on_state = [&](const State& s) { latest = s["yield"]; };
    options.alongside = [&](int) {
        LoopbackPeer strangers[2] = {{"127.0.0.2", own_.client_port}, {"127.0.0.3", own_.client_port}};
        const std::vector<uint8_t> asks[2] = {registration(0, "ANNA"), registration(0, "  anna ")};
        double handled = -1;
        while (handled < 100.0 * kLines && wait_for([&] { return latest.load() > handled; }, 60)) {
            handled = latest;
            for (int k = 0; k < 2; ++k) {
                const std::vector<uint8_t> markers = strangers[k].waiting_markers();
                answers += static_cast<size_t>(std::count(markers.begin(), markers.end(), 0x9E));
                strangers[k].send_to(own_.host_port, asks[k]);
            }
        }
    };
    const ProgramRun host = run_program(home_, "step 20\nseed 1\ndraw 1000000\n" + state_lines(100, 100 * kLines, 100), options);
    EXPECT_EQ(host.status, 0) << host.stderr_text;
    EXPECT_EQ(host.states.size(), kLines);
    EXPECT_EQ(answers, 0u) << "a stranger under the host's pilot's name was answered";
    for (const std::string& m : host.messages) EXPECT_FALSE(m.ends_with("has left the session")) << m;
    const std::string log = read_file(home_ / "VantNow.log");
    for (const char* sender : {"127.0.0.2", "127.0.0.3"})
        EXPECT_EQ(times_in(log, "A registration from " + std::string(sender) +
                                    " refused: the pilot it names is already in the session."), 1u) << log;
}

// A stand-in host sends a real client a chat line far longer than its window (320 pixels wide),
// once from Cleo and then the same line from Dave: the pictures of the message line where it ends
// (its strip at 0.93 of the height) differ, so who wrote it can be read. The client flies on the
// wall clock, so that each line shows at its capture.
TEST_F(VantNowRun, ALongReceivedChatLineShowsWhoWroteItOnLoopback) {
    prepare_network_flight(home_, 2, "127.0.0.1", 2, "#2025-06-21 09:00:00#");
    set_line(home_ / "Vant.ini", 3, "480");
    std::string said;
    for (int k = 0; k < 14; ++k) said += std::string(k % 3 == 0 ? "wind " : "thermal ") + std::to_string(k) + " ";
    StandInHost host(own_.host_port);
    ASSERT_TRUE(host.bound()) << "the host's port " << own_.host_port << " is taken";
    std::atomic<size_t> states{0};
    RunOptions options;
    options.limit_seconds = 240;
    options.end_signal = SIGTERM;
    options.end_signal_at_state = 3;
    options.on_state = [&](const State&) { ++states; };
    options.alongside = [&](int) {
        if (!host.answer_registration(session_data(session_singles(2, 14)), 60)) return;
        for (const char* pilot : {"Cleo", "Dave"}) {
            const size_t now = states;
            if (!wait_for([&] { return states > now; }, 120)) return;
            host.send(chat(said + "(" + pilot + ")"));
        }
    };
    const ProgramRun client = run_program(home_, "step 20\nseed 2\ndraw 50\nrealtime\nstate 100\ncapture 200\nstate 210\n"
                                                 "capture 320\nstate 330\n", options);
    ASSERT_EQ(client.status, 0) << client.stderr_text;
    for (const char* pilot : {"Cleo", "Dave"})
        EXPECT_NE(std::find(client.messages.begin(), client.messages.end(), said + "(" + pilot + ")"), client.messages.end())
            << ::testing::PrintToString(client.messages);
    const std::vector<fs::path> shots = screenshots(home_);
    ASSERT_EQ(shots.size(), 2u);
    Bitmap shot[2];
    for (size_t k = 0; k < 2; ++k) {
        keep_screenshot(shots[k], k == 0 ? "chat_received_cleo.bmp" : "chat_received_dave.bmp");
        shot[k] = read_bitmap(shots[k]);
        ASSERT_EQ(shot[k].width, 320);
    }
    const auto light = [](const Pixel& p) { return (p.r * 3 + p.g * 6 + p.b) / 10; };
    const int top = static_cast<int>(std::lround(0.93 * shot[0].height)), bottom = top + shot[0].height * 15 / 600;
    long differ = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 30; x < shot[0].width - 2; ++x) differ += std::abs(light(shot[0].at(x, y)) - light(shot[1].at(x, y))) > 60;
    EXPECT_GT(differ, 40) << "the line's end reads the same whoever wrote it";
}

// The listings of one folder (each an opening of the folder itself) while it is watched, as the
// kernel tells of them; a queue that overflowed counts as a million.
class FolderListings {
public:
    explicit FolderListings(const fs::path& folder) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The closings too: the kernel folds an event into the same one unread before it, and an
        // opening always follows a closing.
        if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE_NOWRITE);
        reader_ = std::thread([this] { read_events(); });
    }
    ~FolderListings() {
        stop_ = true;
        reader_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    FolderListings(const FolderListings&) = delete;
    FolderListings& operator=(const FolderListings&) = delete;
    bool watching() const { return fd_ >= 0; }
    // The count once the events of the moment have been read.
    long settled() const {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return count_;
    }

private:
    void read_events() {
        alignas(inotify_event) char bytes[1 << 16];
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::read(fd_, bytes, sizeof bytes);
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(bytes + at);
                if (e->mask & IN_Q_OVERFLOW) count_ += 1000000;
                else if ((e->mask & IN_OPEN) && (e->mask & IN_ISDIR) && e->len == 0) ++count_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<long> count_{0};
    std::thread reader_;
};

// A client with a thousand files in its results folder takes a normal day change from its host,
// then a day of 32,767 and one of -32,768 (a fuzzed datagram's): the two far days cost it no more
// listings of the folder than the normal change. Each day looked for was a listing: 65,535 of a
// thousand names, seconds inside one pass. The far days delete the club's day tracks from day 0
// on, none below it, and nothing else.
TEST_F(VantNowRun, ADayNumberFarOutCostsAClientNoMoreThanANormalDayChangeOnLoopback) {
    prepare_network_flight(home_, 2, "127.0.0.1", 2, "#2025-06-21 09:00:00#");
    set_line(home_ / "Flight.txt", 3, "2");   // the client's own day
    std::string club;   // the order's line 16
    {
        std::ifstream order(home_ / "Flight.txt");
        for (int line = 1; line <= 16 && std::getline(order, club); ++line) {}
        club = unquoted(club);
    }
    ASSERT_FALSE(club.empty());
    const fs::path results = home_ / "Results";
    fs::create_directories(results);
    for (int k = 0; k < 1000; ++k) std::ofstream(results / ("Other" + std::to_string(k) + ".dat")) << "x";
    for (const char* day : {"-3", "0", "1", "2", "7"}) std::ofstream(results / (club + "." + day)) << "x";
    const auto on_day = [](float day) {
        std::vector<float> singles = session_singles(2, 14);
        singles[9] = day;
        return session_data(singles);
    };
    StandInHost host(own_.host_port);
    ASSERT_TRUE(host.bound()) << "the host's port " << own_.host_port << " is taken";
    FolderListings listings(results);
    ASSERT_TRUE(listings.watching());
    std::atomic<double> taken{0};
    long normal = -1, far_out = -1;
    RunOptions options;
    options.limit_seconds = 300;
    options.on_state = [&](const State& s) { taken = s["session_data"]; };
    options.alongside = [&](int pid) {
        const auto send_and_wait = [&](float day, double count) {
            host.send(on_day(day));
            return wait_for([&] { return taken >= count; }, 60);
        };
        if (!host.answer_registration(on_day(2), 60) || !wait_for([&] { return taken >= 1; }, 120)) return;
        const long flying = listings.settled();
        if (!send_and_wait(1, 2)) return;
        const long changed = listings.settled();
        normal = changed - flying;
        const bool taken_both = send_and_wait(32767, 3) && send_and_wait(-32768, 4);
        far_out = listings.settled() - changed;
        EXPECT_TRUE(taken_both) << "the far days were still not taken after a minute, " << far_out << " listings on";
        ::kill(pid, SIGTERM);
    };
    const ProgramRun client = run_program(home_, kPacedClientScript + state_lines(50, 200000, 10), options);
    EXPECT_EQ(client.status, 0) << client.stderr_text;
    ASSERT_GE(normal, 0) << "the session data was not taken";
    EXPECT_LE(far_out, normal) << "listings of the results folder: " << normal << " for the normal day change";
    for (const char* day : {"0", "1", "2", "7"}) EXPECT_FALSE(fs::exists(results / (club + "." + day))) << day;
    EXPECT_TRUE(fs::exists(results / (club + ".-3")));
    for (int k = 0; k < 1000; ++k) ASSERT_TRUE(fs::exists(results / ("Other" + std::to_string(k) + ".dat"))) << k;
}

// A real client flies with its host until the host is held up (stopped) for 20 s of the client's
// clock (its state lines, a second of its clock apart, say when: a client behind the real clock
// flies fewer than 20 s in 20 s): past 15 s of silence the client registers again every 2 s, not
// on every pass, and the host, going on, answers the registrations it finds waiting once. Neither
// draws.
TEST_F(VantNowRun, AClientWhoseHostIsHeldUpRegistersEvery2SecondsOnLoopback) {
    const fs::path client_home = home_beside(home_, world_, "client");
    prepare_network_flight(home_, 1, "", 1, "#2025-06-21 11:00:00#");
    prepare_network_flight(client_home, 2, "127.0.0.1", 2, "#2025-06-21 09:00:00#");
    std::mutex lock;
    std::vector<State> client_states;
    const auto client_lines = [&] {
        std::lock_guard<std::mutex> hold(lock);
        return client_states.size();
    };
    const auto last_client_state = [&] {
        std::lock_guard<std::mutex> hold(lock);
        return client_states.empty() ? State{} : client_states.back();
    };
    State before, held_up, after;
    RunOptions client_options;
    client_options.limit_seconds = 300;
    client_options.on_state = [&](const State& s) {
        std::lock_guard<std::mutex> hold(lock);
        client_states.push_back(s);
    };
    const auto [host, client] = run_host_and_client(
        home_, "step 20\nseed 1\ndraw 1000000\nrealtime\n" + state_lines(10, 200000, 10), client_home,
        "step 20\nseed 2\ndraw 1000000\nrealtime\n" + state_lines(50, 200000, 50), 400, client_options,
        [&](int host_pid, int) {
            if (!wait_for([&] { return client_lines() >= 3; }, 120)) return;
            before = last_client_state();
            ::kill(host_pid, SIGSTOP);
            wait_for([&] { return last_client_state()["yield"] >= before["yield"] + 1000; }, 120);
            held_up = last_client_state();
            ::kill(host_pid, SIGCONT);
            const size_t now = client_lines();
            wait_for([&] { return client_lines() >= now + 5; }, 60);
            after = last_client_state();
        });
    fs::remove_all(client_home);
    EXPECT_EQ(host.status, 0) << host.stderr_text;
    EXPECT_EQ(client.status, 0) << client.stderr_text;
    ASSERT_GE(after["session_data"], 0) << "the client did not fly on after the host went on: " << client.stderr_text;
    const double registrations = held_up["registrations"] - before["registrations"];
    EXPECT_GE(registrations, 1) << "the client never took its host for gone";
    EXPECT_LE(registrations, 12) << "registrations in the 20 s the host was held up";
    const double answers = after["session_data"] - before["session_data"];
    EXPECT_GE(answers, 1) << "the host never took the client back";
    EXPECT_LE(answers, 2) << "session data the host answered with once it went on";
}


// A lobby's join request (0x9F) as a flying host reads it: the player number from column 1, the
// pilot list from column 30, and the scenery after the 130-column record, ended by CR.
std::vector<uint8_t> join_request(int number, const std::string& roster, const std::string& scenery = "Vantia") {
    std::string record(130, ' ');
    const std::string n = std::to_string(number);
    record.replace(0, n.size(), n);
    record.replace(4, 7, "Visitor");
    record.replace(29, roster.size(), roster);
    record.replace(59, 6, "Club15");
    const std::string whole = '\x9F' + record + scenery + '\r';
    return {whole.begin(), whole.end()};
}
// The text of a chat line (0xA2) up to its CR.
std::string chat_text_of(const std::vector<uint8_t>& d) {
    std::string text;
    for (size_t k = 1; k < d.size() && d[k] != 13; ++k) text.push_back(static_cast<char>(d[k]));
    return text;
}

// Two strangers (127.0.0.2 and .3) each ask a real host with room for two players to join with a
// pilot list it does not fly (twice each): each is answered "ERROR wrong pilot list", said once in
// the log, and holds no place: a pilot registering (127.0.0.4) is answered at once. From then on
// the strangers get nothing from the host (no state of its glider, no chat), and their chat lines
// stand neither on the host's message line nor reach the player, whose own line does. The host
// flies undrawn on the wall clock.
TEST_F(VantNowRun, ARefusedJoinRequestLeavesItsSenderAStrangerOnLoopback) {
    prepare_network_flight(home_, 1, "", 1, "#2025-06-21 11:00:00#");
    set_line(home_ / "Vant.ini", 25, "3");   // the host and two players
    std::atomic<bool> host_flies{false};
    std::vector<uint8_t> refusal;
    std::vector<uint8_t> after_refusal[2];
    std::vector<std::string> player_heard;
    int player_slot = -1;
    double answered_after = -1;
    RunOptions options;
    options.limit_seconds = 240;
    options.on_state = [&](const State&) { host_flies = true; };
    options.alongside = [&](int pid) {
        if (!wait_for([&] { return host_flies.load(); }, 60)) return;
        LoopbackPeer strangers[2] = {{"127.0.0.2", own_.client_port}, {"127.0.0.3", own_.client_port}};
        for (int round = 0; round < 2; ++round)
            for (LoopbackPeer& s : strangers) s.send_to(own_.host_port, join_request(3, "Nowhere.txt"));
        refusal = strangers[0].receive(0x97, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (LoopbackPeer& s : strangers) s.waiting();   // the answers, and anything sent before them
        // A pilot joins at once, and flies.
        LoopbackPeer player("127.0.0.4", own_.client_port);
        const auto asked = std::chrono::steady_clock::now();
        player_slot = assigned_slot(registered(player, own_.host_port, registration(0, "Pilot"), 10));
        if (player_slot >= 2)
            answered_after = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
        std::atomic<bool> stay{true};
        std::thread flying([&] {
            LoopbackPeer talk("127.0.0.4", 0);
            while (stay) {
                talk.send_to(own_.host_port, flying_state(player_slot, "Pilot"));
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
        for (int k = 0; k < 3; ++k) {
            for (int s = 0; s < 2; ++s) strangers[s].send_to(own_.host_port, chat("stranger " + std::to_string(s + 2) + " chats"));
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
        player.send_to(own_.host_port, chat("the pilot chats"));
        std::this_thread::sleep_for(std::chrono::seconds(4));
        for (int s = 0; s < 2; ++s)
            for (const std::vector<uint8_t>& d : strangers[s].waiting()) after_refusal[s].push_back(d[0]);
        for (const std::vector<uint8_t>& d : player.waiting())
            if (d[0] == 0xA2) player_heard.push_back(chat_text_of(d));
        stay = false;
        flying.join();
        ::kill(pid, SIGTERM);
    };
    const ProgramRun host = run_program(home_, "step 20\nseed 1\ndraw 1000000\nrealtime\n" + state_lines(100, 30000, 100), options);
    EXPECT_EQ(host.status, 0) << host.stderr_text;
    EXPECT_EQ(std::string(refusal.begin(), refusal.end()), "\x97" "ERROR wrong pilot list");
    // For the record of a run: how long the pilot waited, and what reached the strangers.
    RecordProperty("pilot_answered_after_s", std::to_string(answered_after));
    RecordProperty("datagrams_to_strangers", std::to_string(after_refusal[0].size() + after_refusal[1].size()));
    EXPECT_GE(player_slot, 2) << "two refused strangers kept the pilot out";
    EXPECT_LE(answered_after, 3) << "the pilot waited for a place";
    for (int s = 0; s < 2; ++s)
        EXPECT_TRUE(after_refusal[s].empty()) << "127.0.0." << s + 2 << " was sent " << ::testing::PrintToString(after_refusal[s]);
    EXPECT_NE(std::find(player_heard.begin(), player_heard.end(), "the pilot chats"), player_heard.end())
        << ::testing::PrintToString(player_heard);
    for (const std::string& line : player_heard) EXPECT_EQ(line.find("stranger"), std::string::npos) << line;
    for (const std::string& m : host.messages) EXPECT_EQ(m.find("stranger"), std::string::npos) << m;
    const std::string log = read_file(home_ / "VantNow.log");
    for (const char* sender : {"127.0.0.2", "127.0.0.3"})
        EXPECT_EQ(times_in(log, "A join request from " + std::string(sender) +
                                    " refused: its pilot list is not the session's."), 1u) << log;
}

// The glider at `offset` of a resume snapshot's bytes that carries `pilot`, as its texts follow one
// another there (type, pilot, country, then the level and the registration and competition ID):
// the registration and the competition ID; empty when no glider carries that pilot.
std::pair<std::string, std::string> registration_and_id_of(const std::string& snapshot, const std::string& pilot) {
    std::string name(2, '\0');
    name[0] = static_cast<char>(pilot.size());
    name += pilot;
    const size_t at = snapshot.find(name);
    if (at == std::string::npos) return {};
    size_t next = at + name.size();
    const auto text = [&] {
        if (next + 2 > snapshot.size()) return std::string();
        const size_t n = static_cast<uint8_t>(snapshot[next]) | static_cast<uint8_t>(snapshot[next + 1]) << 8;
        const std::string t = snapshot.substr(next + 2, n);
        next += 2 + n;
        return t;
    };
    text();      // the country
    next += 2;   // the level
    const std::string registration = text();
    return {registration, text()};
}

// A sender registers with a real host flying a contest day as "Rita", is given Nina's glider 4
// (D-C04, C4), and never flies: at its minute she loses her place, and the glider flies on as
// Nina's again. The day's results and the resume snapshot, written when the host's pilot ends the
// flight and the day, name Nina, with her glider's registration and competition ID, and nowhere
// Rita. With the host's pilot on line 4, Rita asks for line 1 and is given Karl's glider (D-C01,
// C1), which the host keeps where its own line's stands: she was given another glider and told
// line 1. The host flies flat out, undrawn.
TEST_F(VantNowRun, ARegistrantWhoNeverFliesLeavesHerGliderToItsRosterPilotOnLoopback) {
    struct Case { int host, asked; const char *pilot, *registration, *id; };
    for (const Case c : {Case{1, 4, "Nina", "D-C04", "C4"}, Case{4, 1, "Karl", "D-C01", "C1"}}) {
        SCOPED_TRACE("host on line " + std::to_string(c.host));
        fresh_home();
        write_task_order(home_, 10, 1, "VantiaCup.txt", "VantiaCup", "Competitions", {{50000, 16000}, {30000, 52000}},
                         "3.915,1.425");
        prepare_network_flight(home_, 1, "", c.host, "#2025-06-21 11:00:00#");
        std::atomic<size_t> states{0}, states_when_left{0};
        int slot = -1;
        RunOptions options;
        options.limit_seconds = 300;
        options.on_state = [&](const State&) { ++states; };
        options.on_message = [&](const std::string& m) {
            if (m == "Rita has left the session" && states_when_left == 0) states_when_left = states.load();
        };
        options.alongside = [&](int) {
            if (!wait_for([&] { return states > 0; }, 60)) return;
            LoopbackPeer rita("127.0.0.2", own_.client_port);
            slot = assigned_slot(registered(rita, own_.host_port, registration(static_cast<uint8_t>(c.asked), "Rita"), 20));
        };
        // The pilot ends the flight and the day (Esc, Y, and Y anew to the contest day's question) at
        // 120 s of the host's clock, a minute after Rita has left.
        const ProgramRun host = run_program(home_, "step 20\nseed 1\ndraw 1000000\n" + state_lines(100, 5900, 100) +
                                                       "key 6000 " + kEsc + "\nkey 6006 " + kY + "\nkey 6040 " + kY + "\n",
                                            options);
        EXPECT_EQ(host.status, 0) << host.stderr_text;
        ASSERT_EQ(slot, c.asked);
        ASSERT_GT(states_when_left.load(), 0u) << ::testing::PrintToString(host.messages);
        const std::string log = read_file(home_ / "VantNow.log");
        EXPECT_EQ(times_in(log, "Rita has left the session: 127.0.0.2 has not flown within 60 s of joining. Its glider " +
                                    std::to_string(c.asked) + " flies on under " + c.pilot + " and its place is free."),
                  1u)
            << log;

        // Day 1's records of 179 bytes, each with its glider's number at 62, its registration at 66
        // and its pilot at 76.
        const std::string results = read_file(home_ / "Results" / "VantiaCup.dat");
        std::string listed;
        for (const auto& entry : fs::directory_iterator(home_ / "Results")) listed += entry.path().filename().string() + " ";
        size_t record = 0;
        while ((record + 1) * 179 <= results.size() && results[record * 179 + 62] != c.asked) ++record;
        ASSERT_LE((record + 1) * 179, results.size()) << "no results of glider " << c.asked << ": " << listed << "\n" << log;
        const auto field = [&](size_t offset, size_t size) {
            std::string t = results.substr(record * 179 + offset, size);
            return t.substr(0, t.find_last_not_of(std::string("\0 ", 2)) + 1);
        };
        EXPECT_EQ(field(76, 20), c.pilot);
        EXPECT_EQ(field(66, 10), c.registration);
        EXPECT_EQ(results.find("Rita"), std::string::npos) << "Rita is booked in the results";

        const std::string snapshot = read_file(home_ / "Results" / "Demo.dat");
        ASSERT_FALSE(snapshot.empty()) << "no snapshot";
        EXPECT_EQ(snapshot.find("Rita"), std::string::npos) << "Rita is in the snapshot";
        EXPECT_EQ(registration_and_id_of(snapshot, c.pilot), (std::pair<std::string, std::string>{c.registration, c.id}));
    }
}

// A real host whose pilot Hank flies roster entry 3, and a real client of a quick flight (no pilot
// in its order) that flies entry 3 too, Clara's: the host cannot give it its own number and moves
// it to glider 2, Bruno's. It is Clara still: its chat line says so on the host and back on the
// client, and the host's resume snapshot, written while the client flies, names glider 2's pilot
// Clara, and nowhere Bruno.
TEST_F(VantNowRun, AMovedQuickFlightClientKeepsItsRegisteredNameOnLoopback) {
    const fs::path client_home = home_beside(home_, world_, "client");
    prepare_network_flight(home_, 1, "", 3, "#2025-06-21 11:00:00#");
    set_line(home_ / "Flight.txt", 6, "\"Hank\"");
    prepare_network_flight(client_home, 2, "127.0.0.1", 3, "#2025-06-21 09:00:00#");
    std::atomic<bool> chat_back{false};
    std::atomic<size_t> client_states{0}, host_states{0};
    RunOptions client_options;
    client_options.limit_seconds = 300;
    client_options.on_state = [&](const State&) { ++client_states; };
    client_options.on_message = [&](const std::string& m) { chat_back = chat_back || m.starts_with("hello ("); };
    ProgramRun client;
    RunOptions host_options;
    host_options.limit_seconds = 400;
    host_options.on_state = [&](const State&) { ++host_states; };
    host_options.alongside = [&](int host_pid) {
        if (wait_for([&] { return host_states > 0; }, 60)) {
            client_options.alongside = [&](int client_pid) {
                // The client's pilot types the line at its yield 150; the host relays it back. The
                // host ends first, once its flight is long enough to keep (20 s of its clock).
                if (wait_for([&] { return client_states >= 2; }, 150)) wait_for([&] { return chat_back.load(); }, 60);
                wait_for([&] { return host_states >= 100; }, 150);
                ::kill(host_pid, SIGTERM);
                ::kill(client_pid, SIGTERM);
            };
            client = run_program(client_home, "step 20\nseed 2\ndraw 50\ntype 150 \\thello\\r\n" + state_lines(50, 200000, 50),
                                 client_options);
        } else {
            ::kill(host_pid, SIGTERM);
        }
    };
    const ProgramRun host = run_program(home_, kHostScript + state_lines(10, 400000, 10), host_options);
    fs::remove_all(client_home);
    EXPECT_EQ(host.status, 0) << host.stderr_text;
    EXPECT_EQ(client.status, 0) << client.stderr_text;
    EXPECT_NE(std::find(host.messages.begin(), host.messages.end(), "hello (Clara)"), host.messages.end())
        << ::testing::PrintToString(host.messages);
    EXPECT_NE(std::find(client.messages.begin(), client.messages.end(), "hello (Clara)"), client.messages.end())
        << ::testing::PrintToString(client.messages);
    const std::string snapshot = read_file(home_ / "Results" / "Hank.dat");
    ASSERT_FALSE(snapshot.empty()) << "no snapshot";
    EXPECT_EQ(registration_and_id_of(snapshot, "Clara"), (std::pair<std::string, std::string>{"D-V02", "V2"}));
    EXPECT_EQ(snapshot.find("Bruno"), std::string::npos) << "the moved client's glider carries its roster pilot's name";
}

// A real host whose pilot Demo flies roster line 2, and a real client whose pilot Xena chose line 2
// too. The host keeps line 1's glider where a host on line 1 keeps its own, and gives her that
// line: for 110 s of the real clock the host shows her glider where she flies it, and her resume
// snapshot names Demo once and herself once. Given the host's own line, she was shown some 800 m
// from where she flew (the host took her blocks for its own glider's), never saw the host's glider,
// and her snapshot named her twice and Demo nowhere.
TEST_F(VantNowRun, AClientWhoChoseTheHostsLineIsShownWhereSheFliesOnLoopback) {
    const fs::path client_home = home_beside(home_, world_, "client");
    prepare_network_flight(home_, 1, "", 2, "#2025-06-21 11:00:00#");
    set_line(home_ / "Flight.txt", 6, "\"Demo\"");
    prepare_network_flight(client_home, 2, "127.0.0.1", 2, "#2025-06-21 09:00:00#");
    set_line(client_home / "Flight.txt", 6, "\"Xena\"");
    constexpr size_t kFirst = 50, kLast = kFirst + 110 * 50;   // yields of 20 ms
    RunOptions client_options;
    client_options.limit_seconds = 400;
    client_options.end_signal = SIGTERM;
    client_options.end_signal_at_state = (kLast - kFirst) / 10 + 1;
    const auto [host, client] = run_host_and_client(home_, kHostScript + state_lines(10, 400000, 10), client_home,
                                                    kPacedClientScript + state_lines(kFirst, kLast, 10), 600,
                                                    client_options, nullptr);
    const std::string snapshot = read_file(client_home / "Results" / "Xena.dat");
    fs::remove_all(client_home);
    EXPECT_EQ(host.status, 0) << host.stderr_text;
    EXPECT_EQ(client.status, 0) << client.stderr_text;
    ASSERT_EQ(client.states.size(), client_options.end_signal_at_state) << client.stderr_text;
    EXPECT_EQ(client.states.back()["own_line"], 1) << "she does not fly the line the host left free";
    const std::vector<double> offs = shown_offsets(host, "client", client, client.state_seconds.front(), client.state_seconds.back());
    ASSERT_GT(offs.size(), 300u) << "the host did not show her glider";
    std::fprintf(stderr, "the host showed her glider a median %.1f m, at most %.1f m from where she flew it\n", median_of(offs),
                 *std::max_element(offs.begin(), offs.end()));
    EXPECT_LT(median_of(offs), 30) << "the host showed her glider that far from where she flew it (median)";
    ASSERT_FALSE(snapshot.empty()) << "no snapshot";
    EXPECT_EQ(gliders_of_pilot(snapshot, "Xena"), 1u);
    EXPECT_EQ(gliders_of_pilot(snapshot, "Demo"), 1u);
}

// How fast a glider flies over the ground by its state line (m/s): its velocity through the air,
// which the flight steps in air as thin as the standard atmosphere has it at its height (true over
// indicated speed), and the wind it drifts with.
double ground_speed_flown(const State& s) {
    const double thinner = std::pow(288 / (288 - 0.0065 * s["y"]), 2.6275);
    return std::hypot(thinner * s["air_vx"] + s["wind_x"], thinner * s["air_vz"] + s["wind_z"]);
}

// A client of a free flight of a 100-pilot list, its host on line 1 with the computer gliders and
// the client asking line 5, its pilot watching from the tower, flies 90 s of its clock with its
// host: over its last 30 s its lag is within 1 s of 0, and its glider covers the ground as fast as
// its airspeed and the wind carry it. Then the client's program stands still while its host flies
// 4 s on, as a stalled machine does: it says it is behind, runs the faster, and within 70 s its lag
// is within 1 s of 0 again. Throughout, the lag goes up and down by what the client's flight falls
// behind the host's and catches up, as the two programs' own clocks of flight say it. Fed by copies
// of computer gliders that the client's own start had placed, and by every block after a snap of
// those near its viewer, the lag went up to 7 s and stayed, and the client's glider, thermals and
// task ran up to 24 % fast.
TEST_F(VantNowRun, AClientOfALongListKeepsItsHostsPaceAndCatchesUpAfterAStallOnLoopback) {
    const fs::path client_home = home_beside(home_, world_, "client");
    prepare_long_list_flight(home_, 1, "", 1, 100);
    prepare_long_list_flight(client_home, 2, "127.0.0.1", 5, 100);
    // A line every 0.5 s of the client's clock; the stall at 90 s, and a minute and a half after.
    constexpr size_t kEvery = 25, kStall = 4500, kLast = 9000;
    std::atomic<int> client_pid{0};
    std::atomic<size_t> host_lines{0}, host_line_at_stall{0};
    std::atomic<bool> stalled{false};
    RunOptions host_options, client_options;
    host_options.limit_seconds = 600;
    host_options.on_state = [&](const State&) { ++host_lines; };
    client_options.limit_seconds = 500;
    client_options.end_signal = SIGTERM;
    client_options.end_signal_at_state = kLast / kEvery;
    client_options.on_state = [&](const State& s) {
        if (s["yield"] != kStall) return;
        host_line_at_stall = host_lines.load();
        ::kill(client_pid, SIGSTOP);
        stalled = true;
    };
    client_options.alongside = [&](int pid) {
        client_pid = pid;
        // Its host flies 4 s of its clock meanwhile: 20 of its lines, 0.2 s apart.
        if (!wait_for([&] { return stalled.load(); }, 400)) return;
        wait_for([&] { return host_lines >= host_line_at_stall + 20; }, 60);
        ::kill(pid, SIGCONT);
    };
    ProgramRun client;
    host_options.alongside = [&](int host_pid) {
        if (wait_for([&] { return host_lines > 0; }, 60))
            client = run_program(client_home, kPacedClientScript + state_lines(kEvery, kLast, kEvery) + "key 110 0x79\n",
                                 client_options);
        ::kill(host_pid, SIGTERM);
    };
    const ProgramRun host = run_program(home_, kHostScript + state_lines(10, 400000, 10), host_options);
    fs::remove_all(client_home);
    EXPECT_EQ(host.status, 0) << host.stderr_text;
    EXPECT_EQ(client.status, 0) << client.stderr_text;
    ASSERT_EQ(client.states.size(), kLast / kEvery) << client.stderr_text;
    EXPECT_EQ(client.states.back()["own_line"], 5);
    EXPECT_GT(host.states.back()["ai_airborne"], 10) << "the host's computer gliders did not fly";

    // How many seconds less the client has flown than its host, from what each program has flown
    // by the moment the client's line came; only its changes count (the host flew before the join).
    const auto flown_less = [&](size_t k) {
        return value_at(host, client.state_seconds[k], "flight_seconds") - client.states[k]["flight_seconds"];
    };
    // From 5 s on, when the client has taken its host's clock.
    const size_t from = 10;
    ASSERT_GE(value_at(host, client.state_seconds[from], "flight_seconds"), 0) << "the host's lines stopped";
    double most_off = 0, off_at = 0;
    double flown = 0, carried = 0, most_lag = 0, most_lag_after = 0, most_late_lag = 0;
    for (size_t k = from + 1; k < client.states.size(); ++k) {
        const State &a = client.states[k - 1], &b = client.states[k];
        const double y = b["yield"], lag = std::fabs(b["client_lag"]);
        const double off = std::fabs((b["client_lag"] - client.states[from]["client_lag"]) - (flown_less(k) - flown_less(from)));
        if (off > most_off) most_off = off, off_at = y;
        // Over the ground between two lines, against what the airspeed and the wind give at them.
        if (y > kStall - 1500 && y <= kStall) {
            most_lag = std::max(most_lag, lag);
            if (a["agl"] > 60 && b["agl"] > 60) {
                flown += std::hypot(b["x"] - a["x"], b["z"] - a["z"]);
                carried += (ground_speed_flown(a) + ground_speed_flown(b)) / 2 * kEvery * 0.02;
            }
        }
        if (y > kStall) most_lag_after = std::max(most_lag_after, b["client_lag"]);
        if (y > kLast - 1000) most_late_lag = std::max(most_late_lag, lag);
    }
    std::fprintf(stderr, "over 60-90 s: lag at most %.2f s, over the ground %.0f m where airspeed and wind give %.0f m; "
                 "after the stall the lag rose to %.2f s, and over the last 20 s it was at most %.2f s; it was at most "
                 "%.2f s off what the client's flight fell behind (at yield %.0f)\n",
                 most_lag, flown, carried, most_lag_after, most_late_lag, most_off, off_at);
    EXPECT_LE(most_lag, 1);
    ASSERT_GT(carried, 500) << "the client's glider did not fly those 30 s in the air";
    EXPECT_NEAR(flown / carried, 1, 0.03);
    EXPECT_GT(most_lag_after, 2) << "the stall was not seen";
    EXPECT_LE(most_late_lag, 1);
    EXPECT_LT(most_off, 0.5) << "the lag is not what the client fell behind";
}

}  // namespace
