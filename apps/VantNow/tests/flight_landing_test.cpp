// The computer pilot down to the ground: the own glider left on "Automatic" flares onto its home
// field and stays whole at rest there while the others land round it, and on a competition day
// it does not meet rising ground at flying speed.
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

// A state line every 5 s of a 20 ms clock up to `last_yield`, drawing once, on the random seed `seed`.
std::string automatic_flight(int last_yield, int seed = 9) {
    std::ostringstream script;
    script << "step 20\nseed " << seed << "\ndraw 1000000\n";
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

// Day 1 of "VantiaCup" on "Automatic" for 36 minutes (seed 4: it comes down after 23 minutes in
// the fields 14 km out, where seed 9 now finds a thermal at 300 m and flies on for another
// half hour): low over rising ground the computer picks a field while it still has the height,
// and it does not arrive on the ground at flying speed unless that is counted as the crash it is.
TEST_F(VantNowRun, TheCompetitionDayOnAutomaticDoesNotMeetRisingGroundAtFlyingSpeed) {
    write_task_order(home_, 10, 1, "VantiaCup.txt", "VantiaCup", "Competitions", {{50000, 16000}, {30000, 52000}},
                     "3.915,1.425");
    constexpr int kLast = 108000;
    const ProgramRun run = run_to_last_state(home_, automatic_flight(kLast, 4), kLast / 250);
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

}  // namespace
