// A pilot at the keyboard who holds an arrow key to turn, as every keyboard pilot does: the own
// glider banks into the turn and stays there, and once the key is let go its roll stops, at the
// pass rates of fast and slow machines.
#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kLeft = "0x25";
constexpr const char* kRight = "0x27";
constexpr double kHoldAt = 5;        // s of the scripted clock: the tap at 2 s handed the glider over
constexpr double kAfterRelease = 8;  // s of the scripted clock flown on after the key went up

constexpr const char* kShift = "0x10";
constexpr const char* kA = "0x41";

struct Held {
    const char* type;
    int entry;     // in the club's roster
    int step_ms;   // of the scripted clock, one pass
    const char* key;
    double for_s;  // of the scripted clock
    bool speed_assist_off = false;   // Shift+A twice before the key: automatic flight, then neither
};

std::string name_of(const Held& h) {
    return std::string(h.type) + " at " + std::to_string(h.step_ms) + " ms, " + (h.key == kLeft ? "Left" : "Right") +
           " held " + std::to_string(static_cast<int>(h.for_s)) + " s" + (h.speed_assist_off ? " without the speed assist" : "");
}

// The glider alone in the air as in the hands-off flights, tapped Left at 2 s (which hands it to
// the pilot in the speed hold), then the key held from 5 s; a state line every pass or every
// 120 ms, whichever is longer, up to `kAfterRelease` after the key went up.
ProgramRun fly_held(const fs::path& world, const fs::path& home, const Held& h) {
    prepare_alone_in_the_air(world, home, h.entry);
    std::string script = "step " + std::to_string(h.step_ms) + "\nseed 1\ndraw 1000000\n" + hold_key(h.step_ms, 2, 0, kLeft) +
                         hold_key(h.step_ms, kHoldAt, h.for_s, h.key);
    if (h.speed_assist_off)
        for (const double at : {3.0, 4.0}) script += hold_key(h.step_ms, at, 0, kShift) + hold_key(h.step_ms, at, 0, kA);
    const int every = std::max(120 / h.step_ms, 1);
    const int last = static_cast<int>((kHoldAt + h.for_s + kAfterRelease) * 1000 / h.step_ms);
    size_t states = 0;
    for (int y = every; y <= last; y += every, ++states) script += "state " + std::to_string(y) + "\n";
    return run_to_last_state(home, script, states, 500);
}

// How one flight went: turned toward the key, never crashed nor past 75 degrees, and the bank
// held from a second after the release on.
void check_flight(const Held& h, const ProgramRun& run) {
    SCOPED_TRACE(name_of(h));
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_GE(run.states.size(), 50u);
    const double sign = h.key == kLeft ? -1 : 1;   // right wing down is positive
    const double pressed = kHoldAt * 1000 / h.step_ms;
    const double released = pressed + std::max(static_cast<int>(h.for_s * 1000 / h.step_ms), 1);
    double flown_at_release = -1, most_into_turn = 0, steepest = 0;
    for (const State& s : run.states) {
        const double yield = s["yield"];
        ASSERT_EQ(s["crashed"], 0) << "at yield " << yield << ", banked up to " << steepest << " degrees";
        ASSERT_EQ(s["on_ground"], 0) << "at yield " << yield;
        if (yield >= pressed) {
            EXPECT_EQ(s["automatic"], 0) << "at yield " << yield;
            EXPECT_EQ(s["speed_assist"], h.speed_assist_off ? 0 : 1) << "at yield " << yield;
        }
        steepest = std::max(steepest, std::fabs(s["bank_deg"]));
        if (yield >= pressed && yield < released) most_into_turn = std::max(most_into_turn, sign * s["bank_deg"]);
        if (flown_at_release < 0 && yield >= released) flown_at_release = s["session_seconds"];
    }
    EXPECT_LE(steepest, 75);
    EXPECT_GE(most_into_turn, 30) << "the key did not bank the glider into a turn";
    // Without the speed assist nothing holds the speed, and the bank the keys may hold shrinks as
    // the glider dives faster: the bank is not held as steadily.
    if (h.speed_assist_off) return;
    // Held 20 s, the glider stays in its turn: over the hold's last 15 s it is banked toward
    // the key, neither rolled out nor rolled on.
    for (const State& s : run.states) {
        if (h.for_s < 10 || s["yield"] < released - 15000.0 / h.step_ms || s["yield"] >= released) continue;
        EXPECT_GE(sign * s["bank_deg"], 25) << "at yield " << s["yield"];
    }
    // A second after the key went up the bank holds: within 4 degrees to the end of the flight.
    double least = 1e9, most = -1e9;
    for (const State& s : run.states) {
        if (s["session_seconds"] < flown_at_release + 1) continue;
        least = std::min(least, s["bank_deg"]);
        most = std::max(most, s["bank_deg"]);
    }
    ASSERT_LT(least, 1e9) << "no state after the release";
    EXPECT_LE(most - least, 4) << "after the release the bank went from " << least << " to " << most;
}

// The flights side by side, then each checked.
void fly_and_check(const fs::path& world, const fs::path& home, const std::vector<Held>& flights) {
    std::vector<ProgramRun> runs(flights.size());
    std::vector<std::thread> side_by_side;
    for (size_t k = 0; k < flights.size(); ++k)
        side_by_side.emplace_back([&, k] { runs[k] = fly_held(world, home.string() + "_" + std::to_string(k), flights[k]); });
    for (std::thread& t : side_by_side) t.join();
    for (size_t k = 0; k < flights.size(); ++k) check_flight(flights[k], runs[k]);
}

// Trainer, Club15 and Racer15, Left held 3 s and 20 s and Right held 3 s, on clocks of 20 and 66
// ms a pass: the glider turns, banked toward the key, never past 75 degrees, and never crashes;
// let go, the bank stops changing within a second.
TEST_F(VantNowRun, AHeldArrowKeyBanksTheGliderIntoATurnAndLetGoTheRollStops) {
    std::vector<Held> flights;
    for (const int step : {20, 66})
        for (const auto& [type, entry] : {std::pair{"Trainer", 1}, {"Club15", 2}, {"Racer15", 6}})
            for (const auto& [key, seconds] : {std::pair{kLeft, 3.0}, {kLeft, 20.0}, {kRight, 3.0}})
                flights.push_back({type, entry, step, key, seconds});

    fly_and_check(world_, home_, flights);
}

// The same types and clocks with the speed assist switched off, Left held 20 s: the glider dives
// faster in the turn, and the keys level its wings before it breaks up.
TEST_F(VantNowRun, WithoutTheSpeedAssistAHeldArrowKeyTurnsTheGliderWithoutBreakingItUp) {
    std::vector<Held> flights;
    for (const int step : {20, 66})
        for (const auto& [type, entry] : {std::pair{"Trainer", 1}, {"Club15", 2}, {"Racer15", 6}})
            flights.push_back({type, entry, step, kLeft, 20, true});
    fly_and_check(world_, home_, flights);
}

}  // namespace
