// A view is only a view: the own glider flies the same whatever the camera looks at, on
// "Automatic" and in the pilot's hands.
#include <algorithm>
#include <functional>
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

constexpr int kViewAt = 500;   // yield of the 20 ms clock

// How the own glider is flown, with nothing but the flight's own keys.
struct Pilot {
    const char* name;
    bool club;           // the club free flight, else the world's quick flight
    bool automatic;      // flown by the computer ("Automatic"), else in the pilot's hands
    std::string keys;    // the pilot's own keys
    int last;            // yield of the last state line
    int every;           // yields between state lines
    bool accelerated = false;   // time runs fast (S) when the view changes
    int seed = 0;        // of the script; 0: 3 for the club, 9 for the quick flight
};

// The club free flight of roster entry 2 with the whole roster on "Automatic", three minutes:
// the thermals it met followed the camera, and from the tower it drifted apart after 2.2 minutes.
const Pilot kClub{"club on Automatic", true, true, "", 9000, 50};
// The same sped up (S) at 2 s: each pass flies 0.4 s, and the 3900 passes cover 26 minutes. Every
// gliding glider moves the slope value of the terrain cell under it, and the own glider read what
// the others, flown by their distance from the camera, had left there; every glider's slope value
// also weighed its ground height against the ground window drawn round the camera. From the
// tower the flight was 22 m off after 17 minutes.
const Pilot kClubFast{"club on Automatic in accelerated time", true, true, "key 100 0x53\n", 4000, 50, true};
// The world's quick flight (the club's roster about it) handed to the pilot by a Left tap at 1 s,
// or turned by Left held for 2 s: the glider then holds its bank on the keys.
const Pilot kTapped{"quick flight, a tap", false, false, "key 50 0x25\n", 1200, 25};
std::string held(const char* vk, int from, int to) {
    std::string text;
    for (int y = from; y < to; ++y) text += "key " + std::to_string(y) + " " + vk + "\n";
    return text;
}
const Pilot kTurning{"quick flight, a held turn", false, false, held("0x25", 50, 150), 1200, 25};
// The quick flight on "Automatic" sped up (S) at 2 s: time runs at its pace again before the
// ground, and by yield 10100 the glider rolls out on its field. A state line at every pass: a
// view key there once moved the glider's pitch by a hundredth of a degree.
const Pilot kQuickLanding{"quick flight on Automatic to the roll-out", false, true, "key 100 0x53\n", 10300, 1, false, 1};

struct ViewChange {
    const char* name;
    const Pilot* pilot;
    std::string keys;        // what changes only the view, from kViewAt
    double camera_beyond;    // the camera's distance from the own glider after it, at least (-1: not told)
    int at = kViewAt;        // yield of the view key
};

std::string one_key(const char* vk) { return "key " + std::to_string(kViewAt) + " " + vk + "\n"; }

ProgramRun fly(const fs::path& world, const fs::path& home, const Pilot& p, const std::string& view_keys) {
    fs::remove_all(home);
    fs::copy(world, home, fs::copy_options::recursive);
    if (p.club)
        write_task_order(home, 9, 2, "VantiaClub.txt", "VantiaClub", "Clubs", {{30000, 10000}, {22000, 30000}}, "2.41,1.39");
    std::ostringstream script;
    script << "step 20\nseed " << (p.seed != 0 ? p.seed : p.club ? 3 : 9) << "\ndraw 1000000\n" << p.keys
           << state_lines(p.every, p.last, p.every) << view_keys;
    return run_to_last_state(home, script.str(), p.last / p.every);
}

// Each pilot's flight flown once without a view change and once with each: from the tower (F10,
// some 2 km off), a bird (H) or the next glider (N) the own glider on "Automatic" was flown as a
// far computer glider, on rails, and then met thermals laid round the camera; the outside views
// (F3, F4) changed the gusts it took; a view key held past its repeat guard (F3 held) or the
// cockpit zoom (Ctrl+Z held) let go of the bank the keys held. The padlock (F8) only turns the eye.
// In accelerated time the tower view reached the own glider's slope lift. The tower view taken on
// the roll-out rebuilt the ground round the tower within the pass, and the rebuild's clock stamp
// moved the bumps the wheels met in that pass.
TEST_F(VantNowRun, TheOwnGliderFliesTheSameInEveryView) {
    const std::vector<const Pilot*> pilots = {&kClub, &kClubFast, &kTapped, &kTurning, &kQuickLanding};
    const std::vector<ViewChange> views = {
        {"tower view", &kClub, one_key("0x79"), 1500},
        {"tower view", &kClubFast, one_key("0x79"), 1500},
        {"a bird", &kClub, one_key("0x48"), 500},
        {"the next glider", &kClub, one_key("0x4E"), 500},
        {"outside view", &kTapped, one_key("0x72"), 10},
        {"side view", &kTapped, one_key("0x73"), 10},
        {"padlock", &kTurning, one_key("0x77"), -1},
        {"outside view held", &kTurning, held("0x72", kViewAt, kViewAt + 200), -1},   // toggles as it repeats
        {"cockpit zoom held", &kTurning, held("0x11", kViewAt, kViewAt + 200) + held("0x5A", kViewAt, kViewAt + 200), -1},
        {"tower view on the roll-out", &kQuickLanding, "key 10130 0x79\n", 100, 10130},
    };
    std::vector<ProgramRun> plain(pilots.size()), viewed(views.size());
    // A few programs at a time: the test command runs other tests beside this one.
    std::vector<std::function<void()>> runs;
    for (size_t k = 0; k < pilots.size(); ++k)
        runs.emplace_back([&, k] { plain[k] = fly(world_, home_.string() + "_plain" + std::to_string(k), *pilots[k], ""); });
    for (size_t k = 0; k < views.size(); ++k)
        runs.emplace_back([&, k] { viewed[k] = fly(world_, home_.string() + "_view" + std::to_string(k), *views[k].pilot, views[k].keys); });
    constexpr size_t kAtOnce = 4;
    for (size_t first = 0; first < runs.size(); first += kAtOnce) {
        std::vector<std::thread> side_by_side;
        for (size_t k = first; k < std::min(first + kAtOnce, runs.size()); ++k) side_by_side.emplace_back(runs[k]);
        for (std::thread& t : side_by_side) t.join();
    }

    for (const ViewChange& v : views) {
        SCOPED_TRACE(std::string(v.pilot->name) + ", " + v.name);
        const size_t k = static_cast<size_t>(std::find(pilots.begin(), pilots.end(), v.pilot) - pilots.begin());
        const ProgramRun &a = plain[k], &b = viewed[static_cast<size_t>(&v - views.data())];
        ASSERT_EQ(a.status, 0) << a.stderr_text;
        ASSERT_EQ(b.status, 0) << b.stderr_text;
        ASSERT_EQ(a.states.size(), b.states.size());
        ASSERT_EQ(a.states.size(), static_cast<size_t>(v.pilot->last / v.pilot->every));
        const State& after = b.states[static_cast<size_t>(v.at / v.pilot->every)];
        EXPECT_GT(after["camera_distance"], v.camera_beyond) << "the view did not change";
        EXPECT_EQ(after["automatic"], v.pilot->automatic ? 1 : 0);
        EXPECT_EQ(after["accelerated"], v.pilot->accelerated ? 1 : 0);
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
