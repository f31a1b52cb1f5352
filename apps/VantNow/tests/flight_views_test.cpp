// A view is only a view: the own glider flies the same whatever the camera looks at, on
// "Automatic" and in the pilot's hands.
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

// What the state lines say of the own glider's flight (not of the camera or of the picture).
const char* const kFlightValues[] = {"x",         "y",           "z",        "agl",          "speed_kmh",      "vario",
                                     "bank_deg",  "pitch_deg",   "heading_deg", "on_ground", "crashed",        "automatic",
                                     "thermal_target", "in_thermal", "target_x", "target_z", "home_distance"};

constexpr int kViewAt = 500, kLast = 1200;   // yields of the 20 ms clock

struct Flight {
    const char* name;
    bool club;          // the club free flight on "Automatic", else the quick flight in the pilot's hands
    std::string keys;   // what changes the view, at kViewAt
    double camera_beyond;   // the camera's distance from the own glider after it, at least
};

// The club free flight of roster entry 2 with the whole roster on "Automatic", or the world's
// quick flight (the club's roster about it) handed to the pilot by a Left tap at 1 s; a state line
// every half second.
ProgramRun fly(const fs::path& world, const fs::path& home, const Flight& f, bool with_view) {
    fs::remove_all(home);
    fs::copy(world, home, fs::copy_options::recursive);
    if (f.club)
        write_task_order(home, 9, 2, "VantiaClub.txt", "VantiaClub", "Clubs", {{30000, 10000}, {22000, 30000}}, "2.41,1.39");
    std::ostringstream script;
    script << "step 20\nseed " << (f.club ? 3 : 9) << "\ndraw 1000000\n" << (f.club ? "" : "key 50 0x25\n")
           << state_lines(25, kLast, 25) << (with_view ? f.keys : "");
    return run_to_last_state(home, script.str(), kLast / 25);
}

// Each flight flown twice side by side, once with a key that only changes the view: from the tower
// (F10, some 2 km off) the own glider on "Automatic" was flown as a far computer glider, on rails;
// the outside views (F3, F4) changed the gusts it took.
TEST_F(VantNowRun, TheOwnGliderFliesTheSameInEveryView) {
    const std::vector<Flight> flights = {
        {"club, tower view", true, "key " + std::to_string(kViewAt) + " 0x79\n", 1500},
        {"quick flight, outside view", false, "key " + std::to_string(kViewAt) + " 0x72\n", 10},
        {"quick flight, side view", false, "key " + std::to_string(kViewAt) + " 0x73\n", 10},
    };
    std::vector<ProgramRun> plain(flights.size()), viewed(flights.size());
    std::vector<std::thread> side_by_side;
    for (size_t k = 0; k < flights.size(); ++k)
        for (const bool with_view : {false, true})
            side_by_side.emplace_back([&, k, with_view] {
                const fs::path home = home_.string() + "_" + std::to_string(k) + (with_view ? "_view" : "");
                (with_view ? viewed : plain)[k] = fly(world_, home, flights[k], with_view);
            });
    for (std::thread& t : side_by_side) t.join();

    for (size_t k = 0; k < flights.size(); ++k) {
        SCOPED_TRACE(flights[k].name);
        const ProgramRun &a = plain[k], &b = viewed[k];
        ASSERT_EQ(a.status, 0) << a.stderr_text;
        ASSERT_EQ(b.status, 0) << b.stderr_text;
        ASSERT_EQ(a.states.size(), b.states.size());
        const State& after = b.states[kViewAt / 25];
        EXPECT_GT(after["camera_distance"], flights[k].camera_beyond) << "the view did not change";
        EXPECT_EQ(after["automatic"], flights[k].club ? 1 : 0);
        for (size_t n = 0; n < a.states.size(); ++n) {
            std::string differs;
            for (const char* value : kFlightValues)
                if (a.states[n][value] != b.states[n][value])
                    differs += std::string(" ") + value + " " + std::to_string(a.states[n][value]) + " / " +
                               std::to_string(b.states[n][value]);
            EXPECT_EQ(differs, "") << "at yield " << a.states[n]["yield"];
            if (!differs.empty()) break;
        }
    }
}

}  // namespace
