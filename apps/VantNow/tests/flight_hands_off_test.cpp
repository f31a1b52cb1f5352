// A pilot at the keyboard who lets go: the own glider flies on in the speed hold after one arrow
// tap, at the pass rates of fast and slow machines; and the computer gliders of a club flight at
// the slowest pass rate a session runs.
#include <algorithm>
#include <csignal>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kLeft = "0x25";
constexpr const char* kTrimUp = "0x32";

struct HandsOff {
    const char* type;
    int entry;     // in the club's roster
    int step_ms;   // of the scripted clock, one pass or part of one
    bool trim;     // the trim key raised for a second, 20 s into the flight
};

// How the glider flew: its speeds over the last minute of the flight, and how long it flew after
// the tap.
using Flown = FlownAlone;

// The world's quick flight in the club, in the air, flying the type of roster entry `entry` with
// no other glider (a roster of that entry alone): the computer flies it until the Left tap at 2 s
// hands it to the pilot, in the speed hold with no stick; then nobody touches anything but, in a
// `trim` flight, the trim key. A state line a second from 1 s to `seconds` of the scripted clock
// (only the first pass draws), and the flight ended as a closed window ends it.
Flown fly_hands_off(const fs::path& world, const fs::path& home, const HandsOff& f, int seconds) {
    prepare_alone_in_the_air(world, home, f.entry);
    std::string script = "step " + std::to_string(f.step_ms) + "\nseed 1\ndraw 1000000\n" + hold_key(f.step_ms, 2, 0, kLeft);
    if (f.trim) script += hold_key(f.step_ms, 20, 1, kTrimUp);
    return fly_for(home, script, f.step_ms, seconds, 1);
}

std::string name_of(const HandsOff& f) {
    return std::string(f.type) + " at " + std::to_string(f.step_ms) + " ms" + (f.trim ? " trimmed faster" : "");
}

// Each type of the starter world, tapped once and left alone for over three minutes on clocks of
// 10, 20, 33 and 66 ms a pass (the flight itself steps 20 ms at a time): it settles
// at its trimmed speed and stays there, the last minute within 20 km/h and well above the stall.
// A Club15 trimmed faster settles as steadily at its faster speed. The flights run side by side.
TEST_F(VantNowRun, EveryTypeLeftAloneAfterOneArrowTapSettlesAtItsTrimmedSpeedAtAnyPassRate) {
    std::vector<HandsOff> flights;
    for (const int step : {10, 20, 33, 66})
        for (const auto& [type, entry] : {std::pair{"Trainer", 1}, {"Club15", 2}, {"Racer15", 6}})
            flights.push_back({type, entry, step, false});
    flights.push_back({"Club15", 2, 20, true});
    flights.push_back({"Club15", 2, 66, true});
    constexpr int kSeconds = 205;   // of the scripted clock

    std::vector<Flown> flown(flights.size());
    std::vector<std::thread> side_by_side;
    for (size_t k = 0; k < flights.size(); ++k)
        side_by_side.emplace_back([&, k] {
            flown[k] = fly_hands_off(world_, home_.string() + "_" + std::to_string(k), flights[k], kSeconds);
        });
    for (std::thread& t : side_by_side) t.join();

    for (size_t k = 0; k < flights.size(); ++k) {
        const HandsOff& f = flights[k];
        const Flown& r = flown[k];
        SCOPED_TRACE(name_of(f));
        ASSERT_EQ(r.run.status, 0) << r.run.stderr_text;
        ASSERT_EQ(r.run.states.size(), static_cast<size_t>(kSeconds));
        EXPECT_EQ(r.run.states[0]["automatic"], 1);
        EXPECT_EQ(r.run.states[3]["automatic"], 0) << "the tap did not hand the glider to the pilot";
        const auto down = std::find_if(r.run.states.begin(), r.run.states.end(),
                                       [](const State& s) { return s["crashed"] != 0 || s["on_ground"] != 0; });
        EXPECT_TRUE(down == r.run.states.end()) << "crashed or down at " << down - r.run.states.begin() + 1 << " s";
        EXPECT_GE(r.flown_s, 180);
        EXPECT_GT(r.least_kmh, 55);
        EXPECT_LE(r.most_kmh - r.least_kmh, 20) << r.least_kmh << " to " << r.most_kmh << " km/h";
    }
    // The trim key raises the speed the glider seeks, and it settles there.
    for (size_t k = 0; k < flights.size(); ++k) {
        if (!flights[k].trim) continue;
        SCOPED_TRACE(name_of(flights[k]));
        const auto untrimmed = std::find_if(flights.begin(), flights.end(), [&](const HandsOff& f) {
            return !f.trim && f.entry == flights[k].entry && f.step_ms == flights[k].step_ms;
        });
        ASSERT_NE(untrimmed, flights.end());
        EXPECT_GT(flown[k].mean_kmh, flown[untrimmed - flights.begin()].mean_kmh + 10);
    }
}

// A club free flight on the club's triangle at 15 passes a second, flying roster entry 2 in the
// computer's hands with the eight other gliders of the roster and its tug, for five minutes of
// flight: the launch queue goes up behind the tug, and no glider or tug crashes.
TEST_F(VantNowRun, AClubFreeFlightAtFifteenPassesASecondCrashesNoComputerGlider) {
    write_task_order(home_, 9, 2, "VantiaClub.txt", "VantiaClub", "Clubs", {{30000, 10000}, {22000, 30000}}, "2.41,1.39");
    // 336 s of flight from the first state line to the last.
    constexpr int kFirst = 15, kEvery = 150, kStates = 35;
    std::ostringstream script;
    script << "step 66\nseed 3\ndraw 1000000\n";
    for (int n = 0; n < kStates; ++n) script << "state " << kFirst + n * kEvery << "\n";
    RunOptions options;
    options.limit_seconds = 900;
    options.end_signal = SIGTERM;
    options.end_signal_at_state = kStates;
    const ProgramRun run = run_program(home_, script.str(), options);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), options.end_signal_at_state);
    EXPECT_GE(run.states.back()["session_seconds"] - run.states.front()["session_seconds"], 299);
    double most_airborne = 0;
    bool towed = false;
    for (const State& s : run.states) {
        EXPECT_EQ(s["ai_crashed"], 0) << "at yield " << s["yield"];
        EXPECT_EQ(s["tugs_crashed"], 0) << "at yield " << s["yield"];
        EXPECT_EQ(s["crashed"], 0) << "at yield " << s["yield"];
        most_airborne = std::max(most_airborne, s["ai_airborne"]);
        towed = towed || (s["ai_on_tow"] >= 1 && s["tugs_airborne"] == 1);
    }
    EXPECT_TRUE(towed) << "no glider went up behind the tug";
    EXPECT_GE(most_airborne, run.states.front()["ai_airborne"] + 1);
}

}  // namespace
