// The computer pilot down to the ground: the own glider left on "Automatic" flares onto its home
// field and stays whole at rest there while the others land round it, and on a competition day
// it does not meet rising ground at flying speed.
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kLeft = "0x25";
constexpr const char* kS = "0x53";   // accelerated time

// A state line every 5 s of a 20 ms clock up to `last_yield`, drawing once.
std::string automatic_flight(int last_yield) {
    std::ostringstream script;
    script << "step 20\nseed 9\ndraw 1000000\n";
    for (int at = 250; at <= last_yield; at += 250) script << "state " << at << "\n";
    return script.str();
}

// The state line of the first touch-down, or none.
const State* first_touchdown(const std::vector<State>& states) {
    for (const State& s : states)
        if (s["touchdowns"] >= 1) return &s;
    return nullptr;
}

// The quick flight, left to the computer: it comes home and lands with a flare, under a walking
// pace of sink, and lies whole for the five minutes after, while the computer gliders come in
// and roll out round it.
TEST_F(VantNowRun, TheQuickFlightOnAutomaticFlaresOntoTheFieldAndStaysWholeAtRest) {
    set_line(home_ / "Vant.ini", 2, "320");
    set_line(home_ / "Vant.ini", 3, "240");
    constexpr int kLast = 45000;   // 15 minutes
    const ProgramRun run = run_to_last_state(home_, automatic_flight(kLast), kLast / 250);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), static_cast<size_t>(kLast / 250));
    const State* first = first_touchdown(run.states);
    ASSERT_NE(first, nullptr) << "the glider did not land in 15 minutes";
    const State& down = *first;
    EXPECT_EQ(down["automatic"], 1);
    EXPECT_LT(down["touchdown_sink"], 1.5) << "at " << down["touchdown_kmh"] << " km/h";
    EXPECT_LT(down["home_distance"], 1500) << "not at home";
    const State& last = run.states.back();
    EXPECT_GE(last["session_seconds"] - down["session_seconds"], 300);
    EXPECT_EQ(last["touchdowns"], 1);
    for (const State& s : run.states) {
        EXPECT_EQ(s["crashed"], 0) << "at yield " << s["yield"];
        EXPECT_EQ(s["ai_crashed"], 0) << "at yield " << s["yield"];
    }
}

// Day 1 of "VantiaCup" on "Automatic" for 36 minutes: low over rising ground the computer picks
// a field while it still has the height, and it does not arrive on the ground at flying speed
// unless that is counted as the crash it is.
TEST_F(VantNowRun, TheCompetitionDayOnAutomaticDoesNotMeetRisingGroundAtFlyingSpeed) {
    write_task_order(home_, 10, 1, "VantiaCup.txt", "VantiaCup", "Competitions", {{50000, 16000}, {30000, 52000}},
                     "3.915,1.425");
    constexpr int kLast = 108000;
    const ProgramRun run = run_to_last_state(home_, automatic_flight(kLast), kLast / 250);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), static_cast<size_t>(kLast / 250));
    const State* first = first_touchdown(run.states);
    ASSERT_NE(first, nullptr) << "the glider did not come down in 36 minutes";
    const State& down = *first;
    if (down["crashed"] == 0) {
        EXPECT_LE(down["touchdown_kmh"], 95) << "at yield " << down["yield"];
    }
    for (const State& s : run.states) EXPECT_EQ(s["ai_crashed"], 0) << "at yield " << s["yield"];
}

// Day 1 of "VantiaCup" flown by a pilot at the keyboard (one Left tap) who speeds time up and then
// leaves the glider alone: handed back at circuit height it glides on straight, gear up, and
// lands on an upslope far out. It rolls to rest there on its belly without leaving the ground
// again once it is down to a walking pace of a few metres a second, and is not crashed: set on
// its wheels after every pass it stood above the ground it rolled on, lifted off and hopped on
// over the field, dozens of touch-downs to the stop.
TEST_F(VantNowRun, AKeyboardPilotLandedGearUpOnAnUpslopeRollsToRestWithoutHopping) {
    write_task_order(home_, 10, 1, "VantiaCup.txt", "VantiaCup", "Competitions", {{50000, 16000}, {30000, 52000}},
                     "3.915,1.425");
    constexpr int kLast = 4600;   // 5 minutes of 15 passes a second
    std::ostringstream script;
    script << "step 66\nseed 9\ndraw 1000000\nkey 30 " << kLeft << "\nkey 45 " << kS << "\n" << state_lines(25, kLast, 5);
    const ProgramRun run = run_to_last_state(home_, script.str(), (kLast - 25) / 5 + 1);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), static_cast<size_t>((kLast - 25) / 5 + 1));
    const State* first = first_touchdown(run.states);
    ASSERT_NE(first, nullptr) << "the glider did not land";
    EXPECT_GT((*first)["home_distance"], 5000) << "not out in the country";
    double slow_touchdowns = -1;
    for (const State& s : run.states) {
        if (s["touchdowns"] < 1) continue;
        SCOPED_TRACE(s["yield"]);
        EXPECT_EQ(s["crashed"], 0) << "at " << s["touchdown_kmh"] << " km/h";
        if (slow_touchdowns < 0 && s["on_ground"] == 1 && s["speed_kmh"] < 40) slow_touchdowns = s["touchdowns"];
        if (slow_touchdowns >= 0) {
            EXPECT_EQ(s["on_ground"], 1);
            EXPECT_EQ(s["touchdowns"], slow_touchdowns) << "a hop at " << s["speed_kmh"] << " km/h";
        }
    }
    ASSERT_GE(slow_touchdowns, 1) << "never rolled slowly";
    EXPECT_EQ(run.states.back()["speed_kmh"], 0);
}

}  // namespace
