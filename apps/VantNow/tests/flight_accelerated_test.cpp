// Accelerated time (key S) in the world's quick flight, a club free flight with the whole roster:
// every glider flies on at a speed it can fly, and the own glider is handed back before the
// ground, to the computer's circuit home or to the pilot at the keyboard.
#include <algorithm>
#include <cmath>
#include <csignal>
#include <sstream>
#include <string>
#include <utility>

#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kS = "0x53";
constexpr const char* kLeft = "0x25";
constexpr const char* kRight = "0x27";
// A 66 ms clock: a pass runs three or four 0.4 s steps of accelerated time, the slowest pass rate
// a session runs.
constexpr int kStepMs = 66;

bool airborne(const State& s) { return s["on_ground"] == 0; }

// The ground window the picture draws round the camera: narrowed while time runs fast, and the
// whole of it again, as the flight started with, once time runs at its pace, whichever way
// accelerated time ended.
void expect_ground_window_of_the_pace(const std::vector<State>& states) {
    const double whole = states.front()["cell_window"];
    ASSERT_EQ(states.front()["accelerated"], 0);
    for (const State& s : states) {
        const bool fast = s["accelerated"] == 1;
        if (fast ? s["cell_window"] < whole : s["cell_window"] == whole) continue;
        ADD_FAILURE() << "a ground window of " << s["cell_window"] << " cells " << (fast ? "in" : "after")
                      << " accelerated time, " << whole << " at the start, at yield " << s["yield"];
        return;
    }
}

// The cockpit as the pilot sees it: the dark panel across the lower part of the window, and
// through the canopy the sky and the ground, no flat plane of one colour.
struct CockpitPicture {
    double panel = 0, open = 0, ground_grain = 0;
};
CockpitPicture cockpit_picture(const Bitmap& shot) {
    const auto panel = [](const Pixel& p) {
        return std::max({p.r, p.g, p.b}) < 110 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 20;
    };
    const auto open = [](const Pixel& p) { return sky_blue(p) || grass(p) || whitish(p); };
    const int w = shot.width, h = shot.height;
    return {share(shot, 0, h * 2 / 3, w, h, panel), share(shot, 0, h / 8, w, h * 3 / 8, open),
            green_spread(shot, 0, h / 8, w, h * 3 / 8)};
}

// The pilot of roster line `line` of the roster the flight order names (its seventh line), as the
// roster gives it: the fifth field, without its quotes.
std::string roster_pilot(const fs::path& home, size_t line) {
    auto line_of = [](const std::string& text, size_t n) {
        std::istringstream in(text);
        std::string l;
        for (size_t k = 0; k < n && std::getline(in, l); ++k) {}
        if (!l.empty() && l.back() == '\r') l.pop_back();
        return l;
    };
    std::string roster = line_of(read_file(home / "Flight.txt"), 7);
    roster = roster.substr(1, roster.size() - 2);
    std::istringstream fields(line_of(read_file(home / "Pilots" / roster), line));
    std::string field;
    for (int k = 0; k < 5; ++k) std::getline(fields, field, ',');
    return field.substr(1, field.size() - 2);
}

// The quick flight in a small window, drawing only now and then.
void prepare_quick_flight(const fs::path& home) {
    set_line(home / "Vant.ini", 2, "320");
    set_line(home / "Vant.ini", 3, "240");
}

// Left to the computer ("Automatic") from its air start 1.3 km from the field and sped up at
// once: the own glider glides home and circles there, never standing in the air (under a metre
// between state lines) for more than 20 s of flight; time runs at its pace again before the ground, and
// within a glide of home the circuit lands it on its airfield, unhurt. S pressed again on the
// circuit, the final and the roll-out changes nothing: time runs at its pace, and the glider rolls
// out on its heading. At rest there the pilot sees the cockpit as at the start, before time ran
// fast.
TEST_F(VantNowRun, OnAutomaticInAcceleratedTimeTheOwnGliderNeverHangsAndLandsAtHome) {
    prepare_quick_flight(home_);
    constexpr int kStates = 300, kSAgain = 1500;
    // State lines 30 steps (12 s of accelerated flight) apart: a glider hopping to and fro across
    // one point, a step each way, is back on the same spot at each.
    std::ostringstream script;
    script << "step 60\nseed 3\ndraw 500\ncapture 8\nkey 10 " << kS << "\ncapture " << 10 * kStates - 5 << "\n"
           << state_lines(10, 10 * kStates, 10);
    for (int y = kSAgain; y < 10 * kStates - 10; y += 20) script << "key " << y << " " << kS << "\n";
    RunOptions options;
    options.end_signal = SIGTERM;
    options.end_signal_at_state = kStates;
    const ProgramRun run = run_program(home_, script.str(), options);
    ASSERT_EQ(run.states.size(), static_cast<size_t>(kStates)) << run.stderr_text;
    expect_ground_window_of_the_pace(run.states);

    bool accelerated = false, within_reach = false;
    double still_s = 0, longest_still_s = 0, still_at = 0;
    for (size_t k = 1; k < run.states.size(); ++k) {
        const State &a = run.states[k - 1], &b = run.states[k];
        accelerated = accelerated || b["accelerated"] == 1;
        within_reach = within_reach || (airborne(b) && b["home_distance"] < 1500 && b["agl"] > 100);
        EXPECT_FALSE(b["accelerated"] == 1 && (b["agl"] < 50 || !airborne(b))) << "at yield " << b["yield"];
        const bool still = airborne(a) && airborne(b) && std::hypot(b["x"] - a["x"], b["z"] - a["z"]) < 1;
        still_s = still ? still_s + b["session_seconds"] - a["session_seconds"] : 0;
        if (still_s > longest_still_s) longest_still_s = still_s, still_at = b["yield"];
    }
    EXPECT_TRUE(accelerated);
    EXPECT_LE(longest_still_s, 20) << "standing in the air up to yield " << still_at;
    for (size_t k = 1; k < run.states.size(); ++k) {
        const State &a = run.states[k - 1], &b = run.states[k];
        if (a["yield"] < kSAgain - 10) continue;
        SCOPED_TRACE(b["yield"]);
        EXPECT_NEAR(b["session_seconds"] - a["session_seconds"], 0.6, 0.05) << "10 steps of the 60 ms clock";
        if (airborne(a) || airborne(b)) continue;
        EXPECT_LT(std::fabs(turn_between(a["heading_deg"], b["heading_deg"])), 20);
        EXPECT_LT(a["speed_kmh"] - b["speed_kmh"], 40) << "stopped dead";
    }
    ASSERT_TRUE(within_reach);
    const State& last = run.states.back();
    EXPECT_EQ(last["on_ground"], 1) << "still flying " << last["agl"] << " m up";
    EXPECT_EQ(last["crashed"], 0);
    EXPECT_LT(last["home_distance"], 1000) << "landed in a field";
    // The quick flight's order names no pilot: the message of the landing names the roster's.
    const std::string pilot = roster_pilot(home_, 1);
    ASSERT_FALSE(pilot.empty());
    const std::string landed = "# # #  " + pilot + "(1) landed";
    EXPECT_NE(std::find(run.messages.begin(), run.messages.end(), landed), run.messages.end()) << landed;

    const std::vector<fs::path> shots = screenshots(home_);
    ASSERT_EQ(shots.size(), 2u);
    keep_screenshot(shots[1], "flight_accelerated_at_rest.bmp");
    const CockpitPicture before = cockpit_picture(read_bitmap(shots[0])), at_rest = cockpit_picture(read_bitmap(shots[1]));
    EXPECT_GT(at_rest.panel, 0.6);
    EXPECT_NEAR(at_rest.panel, before.panel, 0.1);
    EXPECT_GT(at_rest.open, 0.9);
    EXPECT_GT(at_rest.ground_grain, 0.5 * before.ground_grain) << "a flat plane through the canopy";
}

// A pilot at the keyboard (one Left tap, which takes over the computer's turn to the right) speeds
// time up: an arrow in accelerated time (held a second) hands the glider back at once and turns it
// that way from wings level; sped up again, time runs at its pace again at circuit height at the
// latest, never below 50 m over the ground nor on it. Left once rolled the glider right first, to
// the bank held before time was sped up, and then only to 11 degrees left.
TEST_F(VantNowRun, AtTheKeyboardAcceleratedTimeEndsAtAnArrowAndBeforeTheGround) {
    constexpr int kTap = 30, kFast = 45, kArrow = 120, kFastAgain = 160, kStates = 140;
    for (const auto& [arrow, side] : {std::pair{kRight, 1}, std::pair{kLeft, -1}}) {
        SCOPED_TRACE(side > 0 ? "Right" : "Left");
        fresh_home();
        prepare_quick_flight(home_);
        std::ostringstream script;
        script << "step " << kStepMs << "\nseed 3\ndraw 500\nkey " << kTap << " " << kLeft << "\nkey " << kFast << " "
               << kS << "\n" << hold_key(kStepMs, kArrow * kStepMs / 1000.0, 1, arrow) << "key " << kFastAgain << " " << kS
               << "\n" << state_lines(5, 5 * kStates, 5);
        const ProgramRun run = run_to_last_state(home_, script.str(), kStates);
        ASSERT_EQ(run.states.size(), static_cast<size_t>(kStates)) << run.stderr_text;

        const auto at = [&](int yield) {
            for (const State& s : run.states)
                if (s["yield"] >= yield) return s;
            return run.states.back();
        };
        EXPECT_EQ(at(kFast + 5)["automatic"], 0);
        EXPECT_EQ(at(kFast + 5)["accelerated"], 1);
        expect_ground_window_of_the_pace(run.states);
        EXPECT_EQ(at(kArrow + 5)["accelerated"], 0) << "the arrow did nothing";
        EXPECT_GT(side * at(kArrow + 20)["bank_deg"], 5) << "banked the arrow's way";
        EXPECT_GT(side * at(kArrow + 35)["bank_deg"], 20) << "held the arrow's bank";
        EXPECT_EQ(at(kFastAgain + 5)["accelerated"], 1);
        bool handed_back = false;
        for (const State& s : run.states) {
            if (s["yield"] < kFastAgain + 5) continue;
            EXPECT_FALSE(s["accelerated"] == 1 && (s["agl"] < 50 || !airborne(s))) << "at yield " << s["yield"];
            handed_back = handed_back || s["accelerated"] == 0;
        }
        EXPECT_TRUE(handed_back);
        EXPECT_EQ(run.states.back()["crashed"], 0);
    }
}

// Day 2 of "VantiaCup" (out to the ridge's south face and back) on "Automatic", sped up at once:
// accelerated time carries the own glider home at some 200 km/h and ends as its landing begins,
// 1.1 km from home and 1,400 m up. The computer slows it to its circuit, whole. It pulled the nose up
// to +28 degrees there, zoomed and pushed over the top hard enough to break the wing.
class ContestDayTwoInAcceleratedTime : public VantNowRun, public ::testing::WithParamInterface<int> {};

TEST_P(ContestDayTwoInAcceleratedTime, TheComputerSlowsTheGliderHomeWhole) {
    write_task_order(home_, 10, 1, "VantiaCup.txt", "VantiaCup", "Competitions", {{46000, 40000}}, "1.140,3.132");
    set_line(home_ / "Flight.txt", 3, "2");
    set_line(home_ / "Flight.txt", 31, "\"Cylinder\"");
    set_line(home_ / "Flight.txt", 32, "\"Cylinder\"");
    prepare_quick_flight(home_);
    constexpr int kEvery = 10, kLast = 16000;
    std::ostringstream script;
    script << "step 60\nseed " << GetParam() << "\ndraw 1000\nkey 20 " << kS << "\n" << state_lines(kEvery, kLast, kEvery);
    const ProgramRun run = run_to_last_state(home_, script.str(), kLast / kEvery);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), static_cast<size_t>(kLast / kEvery));
    bool came_home_fast = false;
    for (const State& s : run.states) {
        came_home_fast = came_home_fast || (s["launch_state"] < -1 && s["agl"] > 1000 && s["speed_kmh"] > 180);
        ASSERT_EQ(s["crashed"], 0) << "at yield " << s["yield"] << ", " << s["agl"] << " m up at " << s["speed_kmh"]
                                   << " km/h";
    }
    EXPECT_TRUE(came_home_fast) << "the landing did not begin high and fast";
    // Slowed to a circuit's speed over its field, in the air or landed there.
    const State& last = run.states.back();
    EXPECT_LT(last["speed_kmh"], 150) << last["agl"] << " m up, landing state " << last["launch_state"];
    EXPECT_LT(last["home_distance"], 3000) << "not at home";
}

INSTANTIATE_TEST_SUITE_P(Seeds, ContestDayTwoInAcceleratedTime, ::testing::Values(1, 5),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

// The quick flight in the Racer15 on "Automatic", sped up at once: accelerated time brings it home
// low and fast, and the computer lands it whole, wings level over the last metres. On seed 2 at
// 66 ms it came to its final 40 m up heading away from the field, turned back at 30 degrees of
// bank down to 3 m, and touched down at 108 km/h banked 8 degrees: wrecked. Seed 1 at 20 ms is a
// flight home that once ended the same way.
struct FastHome {
    int seed, step_ms;
};

class RacerQuickFlightInAcceleratedTime : public VantNowRun, public ::testing::WithParamInterface<FastHome> {};

TEST_P(RacerQuickFlightInAcceleratedTime, TheComputerLandsItWingsLevel) {
    const FastHome& f = GetParam();
    prepare_quick_flight(home_);
    set_line(home_ / "Flight.txt", 5, "6");
    const int every = std::max(200 / f.step_ms, 1), last = 240000 / f.step_ms;
    std::ostringstream script;
    script << "step " << f.step_ms << "\nseed " << f.seed << "\ndraw 1000000\nkey 10 " << kS << "\n"
           << state_lines(every, last, every);
    const ProgramRun run = run_to_last_state(home_, script.str(), static_cast<size_t>(last / every));
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), static_cast<size_t>(last / every));
    for (const State& s : run.states) {
        ASSERT_EQ(s["crashed"], 0) << "at yield " << s["yield"] << ", " << s["agl"] << " m up at " << s["speed_kmh"]
                                   << " km/h, banked " << s["bank_deg"] << " degrees";
        if (airborne(s) && s["agl"] < 3) {
            EXPECT_LT(std::fabs(s["bank_deg"]), 5) << s["agl"] << " m up at yield " << s["yield"];
        }
    }
    const State& end = run.states.back();
    EXPECT_GE(end["touchdowns"], 1) << "not down, " << end["agl"] << " m up";
    EXPECT_EQ(end["automatic"], 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RacerQuickFlightInAcceleratedTime, ::testing::Values(FastHome{1, 20}, FastHome{2, 66}),
                         [](const ::testing::TestParamInfo<FastHome>& info) {
                             return "Seed" + std::to_string(info.param.seed) + "At" + std::to_string(info.param.step_ms) + "ms";
                         });

}  // namespace
