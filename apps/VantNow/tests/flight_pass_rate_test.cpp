// One flight at any pass rate: the own glider, turned by a held arrow key and then left alone,
// flies the same path on the clocks of fast and slow machines.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kLeft = "0x25";

struct Held {
    const char* type;
    int entry;     // in the club's roster
    int step_ms;   // of the scripted clock
};

// The key is down from 2 s to 3.98 s of the flight: the passes of every clock below that read it
// fly the steps from 1.98 s to 3.96 s, a whole number of passes at each (1980 ms is 99, 60 and 30
// passes of 20, 33 and 66 ms). The first press hands the glider to the pilot.
constexpr int kHoldFromMs = 2000, kHoldUntilMs = 3980;
constexpr int kSeconds = 185;

// The world's quick flight in the club, in the air, flying the type of roster entry `entry` with
// no other glider: the computer flies it until Left, held 2 s, hands it to the pilot and turns
// it; then nobody touches anything. A state line a second from 1 s to kSeconds of the flight, at
// the yield nearest to the second (only the first pass draws).
ProgramRun fly(const fs::path& world, const fs::path& home, const Held& f) {
    prepare_alone_in_the_air(world, home, f.entry);

    std::string script = "step " + std::to_string(f.step_ms) + "\nseed 1\ndraw 1000000\n" +
                         hold_key_in_flight(f.step_ms, kHoldFromMs, kHoldUntilMs, kLeft);
    for (int s = 1; s <= kSeconds; ++s)
        script += "state " + std::to_string(yield_after_flight(f.step_ms, s * 1000)) + "\n";
    return run_to_last_state(home, script, static_cast<size_t>(kSeconds));
}

std::string name_of(const Held& f) { return std::string(f.type) + " at " + std::to_string(f.step_ms) + " ms"; }

// Left held 2 s, then hands off, on clocks of 10, 20, 33 and 66 ms a yield (passes of 20 ms with
// one step, 20 ms, 33 ms with one or two, 66 ms with three or four): a minute after the release
// every clock has the glider on one heading, and three minutes into the flight at one altitude
// and one speed. The flights run side by side.
TEST_F(VantNowRun, LeftHeldTwoSecondsFliesTheSamePathAtAnyPassRate) {
    std::vector<Held> flights;
    for (const auto& [type, entry] : {std::pair{"Trainer", 1}, {"Club15", 2}})
        for (const int step : {10, 20, 33, 66}) flights.push_back({type, entry, step});

    std::vector<ProgramRun> runs(flights.size());
    std::vector<std::thread> side_by_side;
    for (size_t k = 0; k < flights.size(); ++k)
        side_by_side.emplace_back(
            [&, k] { runs[k] = fly(world_, home_.string() + "_" + std::to_string(k), flights[k]); });
    for (std::thread& t : side_by_side) t.join();

    constexpr size_t kAfterRelease = 64, kLate = 180;   // state n is at n s
    for (size_t k = 0; k < flights.size(); ++k) {
        SCOPED_TRACE(name_of(flights[k]));
        const ProgramRun& r = runs[k];
        ASSERT_EQ(r.status, 0) << r.stderr_text;
        ASSERT_EQ(r.states.size(), static_cast<size_t>(kSeconds));
        EXPECT_EQ(r.states[2]["automatic"], 0) << "the key did not hand the glider to the pilot";
        for (const State& s : r.states) ASSERT_EQ(s["crashed"], 0) << "at yield " << s["yield"];
        // The key turned the glider.
        EXPECT_GT(std::fabs(turn_between(r.states[0]["heading_deg"], r.states[5]["heading_deg"])), 20);
    }
    // Against the flight of the same type at 20 ms.
    for (size_t k = 0; k < flights.size(); ++k) {
        const auto base = std::find_if(flights.begin(), flights.end(),
                                       [&](const Held& f) { return f.entry == flights[k].entry && f.step_ms == 20; });
        const State& a = runs[base - flights.begin()].states[kAfterRelease - 1];
        const State& b = runs[k].states[kAfterRelease - 1];
        const State& late_a = runs[base - flights.begin()].states[kLate - 1];
        const State& late_b = runs[k].states[kLate - 1];
        SCOPED_TRACE(name_of(flights[k]));
        // Both lines at one flight time, or the key came at another time of the flight too.
        ASSERT_NEAR(late_a["session_seconds"], late_b["session_seconds"], 0.04)
            << "the flight started at another yield";
        EXPECT_LE(std::fabs(turn_between(a["heading_deg"], b["heading_deg"])), 10)
            << a["heading_deg"] << " and " << b["heading_deg"] << " degrees 60 s after the release";
        EXPECT_LE(std::fabs(late_a["y"] - late_b["y"]), 10)
            << late_a["y"] << " and " << late_b["y"] << " m at 180 s";
        EXPECT_LE(std::fabs(late_a["speed_kmh"] - late_b["speed_kmh"]), 3)
            << late_a["speed_kmh"] << " and " << late_b["speed_kmh"] << " km/h at 180 s";
    }
}

}  // namespace
