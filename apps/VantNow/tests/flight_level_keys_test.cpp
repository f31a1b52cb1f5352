// A keyboard pilot comes out of a turn and flies straight with the arrow keys alone: taps of the
// other arrow, or the other arrow held and let go near level, take a 45-degree turn back to level,
// and there the glider stays, on its heading. A reversal from one 45-degree turn into the other
// reaches the keys' bank and flies one path on the clocks of fast and slow machines. A tap that
// takes the glider from the computer holds one of the keys' banks, whatever the pass rate.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kLeft = "0x25";
constexpr const char* kRight = "0x27";

// Flight time of a state line at yield y of a clock of `step_ms`: the pass after it flies to
// (y - 2) steps.
double flown_s(const State& s, int step_ms) { return (s["yield"] - 2) * step_ms / 1000.0; }

// The flights side by side.
std::vector<ProgramRun> fly_side_by_side(const fs::path& world, const fs::path& home, const std::vector<int>& entries,
                                         const std::vector<std::string>& scripts, const std::vector<size_t>& states) {
    std::vector<ProgramRun> runs(scripts.size());
    std::vector<std::thread> side_by_side;
    for (size_t k = 0; k < scripts.size(); ++k)
        side_by_side.emplace_back([&, k] {
            const fs::path own = home.string() + "_" + std::to_string(k);
            prepare_alone_in_the_air(world, own, entries[k]);
            runs[k] = run_to_last_state(own, scripts[k], states[k], 500);
        });
    for (std::thread& t : side_by_side) t.join();
    return runs;
}

struct Levelling {
    const char* type;
    int entry;        // in the club's roster
    int step_ms;      // of the scripted clock, one pass
    double hold_s;    // Right held this long; 0: three taps of Right
};

constexpr double kTurnFrom = 5, kTurnFor = 5;   // s: Left held, from level to the keys' 45 degrees
constexpr double kOutAt = 13;                   // s: the first tap, or the hold, of Right
constexpr double kTaps[] = {0, 0.1, 0.2};       // s: one pass, and two taps held longer; 2 s apart
constexpr double kSettle = 15, kStraight = 60;  // s after the last key: then a minute of straight flight

double released_at(const Levelling& f) { return f.hold_s > 0 ? kOutAt + f.hold_s : kOutAt + 4 + kTaps[2]; }

std::string name_of(const Levelling& f) {
    return std::string(f.type) + " at " + std::to_string(f.step_ms) + " ms, " +
           (f.hold_s > 0 ? "Right held " + std::to_string(f.hold_s).substr(0, 3) + " s" : std::string("three Right taps"));
}

// The quick flight in the club, the own glider alone in the air: Left tapped at 2 s hands it to the
// pilot, Left held 5 s banks it 45 degrees into a left turn, and Right brings it out: three taps,
// or one hold; a state line every half second or every pass, and one as Right comes up, to a
// minute after the glider settled.
std::string levelling_script(const Levelling& f, size_t& states) {
    std::string script = "step " + std::to_string(f.step_ms) + "\nseed 1\ndraw 1000000\n" + hold_key(f.step_ms, 2, 0, kLeft) +
                         hold_key(f.step_ms, kTurnFrom, kTurnFor, kLeft);
    if (f.hold_s > 0) script += hold_key(f.step_ms, kOutAt, f.hold_s, kRight);
    else
        for (int k = 0; k < 3; ++k) script += hold_key(f.step_ms, kOutAt + 2 * k, kTaps[k], kRight);
    const int every = std::max(500 / f.step_ms, 1);
    const int last = static_cast<int>((released_at(f) + kSettle + kStraight) * 1000 / f.step_ms);
    std::set<int> yields;
    for (int y = every; y <= last; y += every) yields.insert(y);
    // And the pass that reads the key up.
    yields.insert(static_cast<int>(released_at(f) * 1000 / f.step_ms) + 2);
    for (const int y : yields) script += "state " + std::to_string(y) + "\n";
    states = yields.size();
    return script;
}

// The bank of the state line nearest to flight time t.
double bank_at(const ProgramRun& run, int step_ms, double t) {
    const State* best = &run.states.front();
    for (const State& s : run.states)
        if (std::fabs(flown_s(s, step_ms) - t) < std::fabs(flown_s(*best, step_ms) - t)) best = &s;
    return (*best)["bank_deg"];
}

// From a 45-degree left turn, three taps of Right (one pass, 0.1 s and 0.2 s, 2 s apart) take the
// bank to 30 and 15 degrees and then level, for the Club15 and the Racer15; and Right held 1.6 to
// 2.2 s, let go within 10 degrees of level, levels a Club15: on clocks of 20 and 66 ms a pass, 15 s
// after the last key the wings are within 3 degrees of level, and they stay there for the next
// minute with the heading within 10 degrees of where it was.
TEST_F(VantNowRun, TapsOrAHoldLetGoNearLevelBringTheGliderOutOfATurnToFlyStraight) {
    std::vector<Levelling> flights;
    for (const int step : {20, 66}) {
        for (const auto& [type, entry] : {std::pair{"Club15", 2}, {"Racer15", 6}}) flights.push_back({type, entry, step, 0});
        for (const double held : {1.6, 1.8, 2.0, 2.2}) flights.push_back({"Club15", 2, step, held});
    }
    std::vector<int> entries;
    std::vector<std::string> scripts;
    std::vector<size_t> states(flights.size());
    for (size_t k = 0; k < flights.size(); ++k) {
        entries.push_back(flights[k].entry);
        scripts.push_back(levelling_script(flights[k], states[k]));
    }
    const std::vector<ProgramRun> runs = fly_side_by_side(world_, home_, entries, scripts, states);

    for (size_t k = 0; k < flights.size(); ++k) {
        const Levelling& f = flights[k];
        const ProgramRun& run = runs[k];
        SCOPED_TRACE(name_of(f));
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), states[k]);
        for (const State& s : run.states) ASSERT_EQ(s["crashed"], 0) << "at " << flown_s(s, f.step_ms) << " s";
        EXPECT_LE(bank_at(run, f.step_ms, kOutAt - 0.5), -40) << "Left held did not bank the glider into its turn";
        if (f.hold_s == 0) {
            // Each tap a step of 15 degrees.
            EXPECT_NEAR(bank_at(run, f.step_ms, kOutAt + 1.5), -30, 4) << "after the first tap";
            EXPECT_NEAR(bank_at(run, f.step_ms, kOutAt + 3.5), -15, 4) << "after the second tap";
        } else {
            EXPECT_LE(std::fabs(bank_at(run, f.step_ms, released_at(f))), 10) << "the key came up further from level";
        }
        const double settled = released_at(f) + kSettle;
        double heading = -1, most_bank = 0, most_turn = 0;
        for (const State& s : run.states) {
            if (flown_s(s, f.step_ms) < settled) continue;
            if (heading < 0) heading = s["heading_deg"];
            most_bank = std::max(most_bank, std::fabs(s["bank_deg"]));
            most_turn = std::max(most_turn, std::fabs(turn_between(heading, s["heading_deg"])));
        }
        EXPECT_LE(most_bank, 3) << "degrees of bank, 15 s after the last key and the minute after";
        EXPECT_LE(most_turn, 10) << "degrees of heading over the minute from 15 s after the last key";
    }
}

// A reversal: Left held 5 s, then straight on to Right held 10 s, for each type, the Club15 on
// clocks of 10, 20, 33 and 66 ms a pass. The keys are at whole passes of every clock: Left from
// 4.62 s to 9.9 s, Right from there to 19.8 s of the flight.
constexpr int kLeftFromMs = 4620, kRightFromMs = 9900, kReleasedMs = 19800, kMinuteOnMs = 79200;
constexpr int kStateEveryMs = 660;

struct Reversal {
    const char* type;
    int entry;
    int step_ms;
};

// The bank reaches the keys' 45 degrees (at least 42) by the end of the hold and holds it after the
// release; a minute after the release every clock has the glider on one heading, within 10
// degrees of the 20 ms clock's.
TEST_F(VantNowRun, AReversalReachesTheKeysBankAndFliesOnePathAtAnyPassRate) {
    std::vector<Reversal> flights;
    for (const auto& [type, entry] : {std::pair{"Trainer", 1}, {"Club15", 2}, {"Racer15", 6}}) flights.push_back({type, entry, 20});
    for (const int step : {10, 33, 66}) flights.push_back({"Club15", 2, step});
    std::vector<int> entries;
    std::vector<std::string> scripts;
    std::vector<size_t> states;
    for (const Reversal& f : flights) {
        std::string script = "step " + std::to_string(f.step_ms) + "\nseed 1\ndraw 1000000\n" +
                             hold_key_in_flight(f.step_ms, 1980, 2046, kLeft) +
                             hold_key_in_flight(f.step_ms, kLeftFromMs, kRightFromMs, kLeft) +
                             hold_key_in_flight(f.step_ms, kRightFromMs, kReleasedMs, kRight);
        for (int ms = kStateEveryMs; ms <= kMinuteOnMs; ms += kStateEveryMs)
            script += "state " + std::to_string(yield_after_flight(f.step_ms, ms)) + "\n";
        entries.push_back(f.entry);
        scripts.push_back(script);
        states.push_back(kMinuteOnMs / kStateEveryMs);
    }
    const std::vector<ProgramRun> runs = fly_side_by_side(world_, home_, entries, scripts, states);

    constexpr size_t kReleased = kReleasedMs / kStateEveryMs - 1, kMinuteOn = kMinuteOnMs / kStateEveryMs - 1;
    for (size_t k = 0; k < flights.size(); ++k) {
        const Reversal& f = flights[k];
        const ProgramRun& run = runs[k];
        SCOPED_TRACE(std::string(f.type) + " at " + std::to_string(f.step_ms) + " ms");
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), states[k]);
        for (const State& s : run.states) ASSERT_EQ(s["crashed"], 0) << "at yield " << s["yield"];
        EXPECT_LE(run.states[kRightFromMs / kStateEveryMs - 1]["bank_deg"], -40) << "Left held did not bank the glider";
        EXPECT_GE(run.states[kReleased]["bank_deg"], 42) << "at the end of the hold of Right";
        double least = 90;
        for (size_t n = kReleased + 2; n < run.states.size(); ++n) least = std::min(least, run.states[n]["bank_deg"]);
        EXPECT_GE(least, 42) << "degrees of bank after the release";
    }
    const ProgramRun& base = runs[1];   // the Club15 at 20 ms
    for (size_t k = 3; k < flights.size(); ++k) {
        SCOPED_TRACE(std::to_string(flights[k].step_ms) + " ms");
        const State& a = base.states[kMinuteOn];
        const State& b = runs[k].states[kMinuteOn];
        ASSERT_NEAR(a["session_seconds"], b["session_seconds"], 0.04) << "the state lines are at other flight times";
        EXPECT_LE(std::fabs(turn_between(a["heading_deg"], b["heading_deg"])), 10)
            << a["heading_deg"] << " and " << b["heading_deg"] << " degrees a minute after the release";
    }
}

struct TakeOver {
    const char* type;
    int entry;
    double tap_s;   // of the clock: Left for 0.1 s
    int step_ms;
};

// A tap of Left taken while the computer rolls the aircraft (the Club15 at 1 s, the tow plane at
// 2 s): the bank the keys then hold was wherever the roll had got to in the pass that read the
// key, 17 to 22 degrees, and the tow plane levelled at slow pass rates and held 10 degrees at fast
// ones. Now the keys hold a step of 15 degrees, and on clocks of 10, 20, 66 and 150 ms a pass a
// minute later the aircraft is on one heading, within 10 degrees of the 20 ms clock's.
TEST_F(VantNowRun, ATapThatTakesOverHoldsOneOfTheKeysBanksAtAnyPassRate) {
    std::vector<TakeOver> flights;
    for (const auto& [type, entry, at] : {std::tuple{"Club15", 2, 1.0}, {"Tug", 10, 2.0}})
        for (const int step : {10, 20, 66, 150}) flights.push_back({type, entry, at, step});
    constexpr int kHeldAfterMs = 10000, kMinuteOnMs = 60000;
    std::vector<int> entries;
    std::vector<std::string> scripts;
    for (const TakeOver& f : flights) {
        const int tap_ms = static_cast<int>(f.tap_s * 1000);
        entries.push_back(f.entry);
        scripts.push_back("step " + std::to_string(f.step_ms) + "\nseed 1\ndraw 1000000\n" +
                          hold_key(f.step_ms, f.tap_s, 0.1, kLeft) + "state " +
                          std::to_string(yield_after_flight(f.step_ms, tap_ms + kHeldAfterMs)) + "\nstate " +
                          std::to_string(yield_after_flight(f.step_ms, tap_ms + kMinuteOnMs)) + "\n");
    }
    const std::vector<ProgramRun> runs =
        fly_side_by_side(world_, home_, entries, scripts, std::vector<size_t>(flights.size(), 2));

    for (size_t k = 0; k < flights.size(); ++k) {
        const TakeOver& f = flights[k];
        const ProgramRun& run = runs[k];
        SCOPED_TRACE(std::string(f.type) + " at " + std::to_string(f.step_ms) + " ms");
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), 2u);
        const State &held = run.states[0], &later = run.states[1];
        EXPECT_EQ(held["automatic"], 0) << "the tap did not hand the aircraft to the pilot";
        EXPECT_EQ(later["crashed"], 0);
        const double bank = held["bank_deg"];
        EXPECT_NEAR(bank, std::round(bank / 15) * 15, 3) << "degrees of bank held, no step of the keys";
        const size_t base = k - k % 4 + 1;   // the same aircraft at 20 ms
        // A minute of a 15-degree turn is near a whole circle: the bank tells it from level.
        EXPECT_NEAR(bank, runs[base].states[0]["bank_deg"], 3) << "degrees of bank held";
        ASSERT_NEAR(later["session_seconds"], runs[base].states[1]["session_seconds"], 0.1)
            << "the state lines are at other flight times";
        EXPECT_LE(std::fabs(turn_between(runs[base].states[1]["heading_deg"], later["heading_deg"])), 10)
            << runs[base].states[1]["heading_deg"] << " and " << later["heading_deg"] << " degrees a minute after the tap";
    }
}

}  // namespace
