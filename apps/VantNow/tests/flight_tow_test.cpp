// The aerotow from the club's field behind the tow plane, the pilot's own: taken over from the
// automatic flight with an arrow on the rope, banked and back, trimmed, drawn or not; flown with
// a stick centred from the start, let go by the tow plane when the pilot does not release; and the
// tow plane as the pilot sees it from the seat.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kRight = "0x27";
constexpr const char* kLeft = "0x25";
constexpr const char* kTrimSlow = "0x31";
constexpr const char* kTrimFast = "0x32";
constexpr const char* kRopeBroke = "# # #  The tow rope broke";
constexpr const char* kLetGo = "# # #  The tow plane let the rope go";
constexpr int kStepMs = 20;
constexpr int kTakeOverS = 430;   // some 50 m up in Club15, 47 m behind the tow plane
constexpr int kEndS = 650;
constexpr int kReleaseHeightS = 600;  // the tow plane rocks its wings for the release after this
constexpr int kFirstStateS = 380;  // on the field, hooked up or about to be

// The yield whose keys the pass at `seconds` of the session reads, and whose state line shows it.
int yield_at(double seconds) { return static_cast<int>(seconds * 1000 / kStepMs) + 2; }

struct TowCase {
    const char* what;
    int entry;                                         // in the club's roster
    std::vector<std::pair<double, const char*>> taps;  // session seconds, key
    bool trims = false;      // the speed keys pushed on the rope: slower 2 s, then faster 6 s
    bool stick = false;      // joystick 1 on the controls, centred, the glider the pilot's from the start
    size_t draw_every = 1000000;
    bool pictures = false;   // captures from the seat, flown on "Automatic"
};

const std::vector<std::pair<double, const char*>> kTakeOver = {{kTakeOverS, kRight}};
const std::vector<std::pair<double, const char*>> kBankAndBack = {{kTakeOverS, kRight}, {435, kRight}, {440, kLeft}};
constexpr double kCaptures[] = {450, 460, 470};   // 80 m up and more

std::string script_of(const TowCase& c) {
    std::string s = "step " + std::to_string(kStepMs) + "\nseed 1\ndraw " + std::to_string(c.draw_every) + "\n";
    if (c.stick) s += "joystick\n";
    for (const auto& [at, key] : c.taps) s += "key " + std::to_string(yield_at(at)) + " " + key + "\n";
    if (c.trims) {
        s += hold_key(kStepMs, kTakeOverS + 10 - 0.04, 2, kTrimSlow);
        s += hold_key(kStepMs, kTakeOverS + 20 - 0.04, 6, kTrimFast);
    }
    if (c.pictures)
        for (double at : kCaptures) s += "capture " + std::to_string(yield_at(at)) + "\n";
    for (int t = kFirstStateS; t <= kEndS; ++t) s += "state " + std::to_string(yield_at(t)) + "\n";
    s += "key " + std::to_string(yield_at(kEndS) + 8) + " " + kEsc + "\nkey " + std::to_string(yield_at(kEndS) + 14) + " " + kY + "\n";
    return s;
}

struct Towed {
    ProgramRun run;
    std::vector<int> tow_plane_shown;   // per capture: pixels of the tow plane's orange over the panel
};

// The tow plane's orange, of its wing tips and its stripe.
bool wing_tip(const Pixel& p) { return p.r > 180 && p.g > 80 && p.g < 170 && p.b < 90; }

// The first row of the coaming from the top, beside the panel on both sides: dark grey for six
// rows down.
int coaming_top(const Bitmap& bmp) {
    const auto dark = [](const Pixel& p) {
        return std::max({p.r, p.g, p.b}) < 100 && std::abs(p.r - p.g) < 20 && std::abs(p.g - p.b) < 20;
    };
    int top = bmp.height;
    for (const int x : {bmp.width / 8, bmp.width * 7 / 8})
        for (int y = bmp.height / 4; y + 6 < bmp.height; ++y) {
            bool solid = true;
            for (int k = 0; k < 6 && solid; ++k) solid = dark(bmp.at(x, y + k));
            if (solid) {
                top = std::min(top, y);
                break;
            }
        }
    return top;
}

// Pixels of the tow plane's orange over the coaming by at least 10 rows of 480 (a wing tip peeping
// over its edge is not the tow plane in view), across all but the picture's outer eighths and
// beside the yaw string: in the tow plane's turns it stands off to the side.
int tow_plane_over_coaming(const Bitmap& bmp) {
    const int w = bmp.width, top = coaming_top(bmp) - 10 * bmp.height / 480, string = w * 15 / 640;
    int n = 0;
    for (int y = bmp.height / 4; y < top; ++y)
        for (int x = w / 8; x < w * 7 / 8; ++x) n += std::abs(x - w / 2) >= string && wing_tip(bmp.at(x, y)) ? 1 : 0;
    return n;
}

Towed fly(const fs::path& world, const fs::path& beside, const TowCase& c) {
    const fs::path home = home_beside(beside, world, std::to_string(c.entry) + "_" + std::to_string(c.draw_every) + (c.stick ? "s" : "") +
                                                        (c.trims ? "t" : "") + std::to_string(c.taps.size()));
    prepare_ground_start(home, false);
    set_line(home / "Flight.txt", 5, std::to_string(c.entry));
    if (c.stick) {
        set_line(home / "Vant.ini", 16, "1,1,1,1");
        set_line(home / "Vant.ini", 17, "1,2,3,7");
    }
    Towed towed;
    towed.run = run_program(home, script_of(c));
    for (const fs::path& shot : screenshots(home)) towed.tow_plane_shown.push_back(tow_plane_over_coaming(read_bitmap(shot)));
    fs::remove_all(home);
    return towed;
}

bool said(const ProgramRun& run, const std::string& text) {
    for (const std::string& m : run.messages)
        if (m == text) return true;
    return false;
}

int seconds_of(const State& s) { return static_cast<int>((s["yield"] - 2) * kStepMs / 1000); }

// Each case flies its tows in a test of its own, so that they fly side by side: the two flights
// drawn and never drawn are one case, which compares them.
struct TowFlights {
    const char* name;
    std::vector<TowCase> tows;
    bool same_flight = false;   // the tows differ only in their drawing, and fly the same
};

// Printed in ctest's name of the case, where a semicolon would part the name in two.
void PrintTo(const TowFlights& f, std::ostream* os) {
    for (const TowCase& c : f.tows) *os << (&c == &f.tows.front() ? "" : " and ") << c.what;
}

class AnAerotowTakenOverByThePilot : public VantNowRun, public ::testing::WithParamInterface<TowFlights> {};

TEST_P(AnAerotowTakenOverByThePilot, StaysOnTheRopeAndTheRopeIsTheFlights) {
    std::vector<Towed> flown;
    for (const TowCase& c : GetParam().tows) {
        SCOPED_TRACE(c.what);
        flown.push_back(fly(world_, home_, c));
        const ProgramRun& run = flown.back().run;
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), static_cast<size_t>(kEndS - kFirstStateS + 1));
        bool towed = false, let_go = false;
        for (const State& s : run.states) {
            SCOPED_TRACE(seconds_of(s));
            EXPECT_EQ(s["crashed"], 0);
            if (s["tow"] > 0 && s["on_ground"] == 0) {
                towed = true;
                // However the rope pulls, the glider's nose stays within 30 degrees.
                EXPECT_LE(std::fabs(s["pitch_deg"]), 30);
            }
            if (c.stick || c.taps.empty() || seconds_of(s) <= kTakeOverS) continue;
            // Flown by the keys, it stays in the tow position until the tow plane, past its
            // release height, lets a pilot go who does not release.
            if (s["tow"] <= 0) {
                EXPECT_GT(seconds_of(s), kReleaseHeightS) << "off the rope";
                EXPECT_TRUE(said(run, kLetGo)) << "off the rope unsaid";
                let_go = true;
                break;
            }
            EXPECT_EQ(s["automatic"], 0);
            EXPECT_LE(std::fabs(s["y"] - s["tug_y"]), 20);
            EXPECT_LT(std::hypot(s["x"] - s["tug_x"], s["z"] - s["tug_z"]), 80);
        }
        EXPECT_TRUE(towed);
        if (!c.stick && !c.taps.empty()) {
            EXPECT_TRUE(let_go) << "still on the rope behind a tow plane that asked for the release";
        }
        if (c.stick) {
            // Let sink far below the tow plane, the glider breaks the rope, and the pilot is told.
            EXPECT_EQ(run.states.back()["tow"], 0);
            EXPECT_TRUE(said(run, kRopeBroke));
        } else {
            EXPECT_FALSE(said(run, kRopeBroke));
        }
        // From the seat the tow plane stands over the panel, in the middle of the picture.
        if (c.pictures) {
            ASSERT_EQ(flown.back().tow_plane_shown.size(), std::size(kCaptures));
            for (int shown : flown.back().tow_plane_shown) EXPECT_GE(shown, 3);
        }
    }
    if (!GetParam().same_flight) return;
    // Drawing decides nothing of the tow: the rope drawn or not, the flight is the same.
    const std::vector<State>& never = flown[0].run.states;
    const std::vector<State>& drawn = flown[1].run.states;
    ASSERT_EQ(never.size(), drawn.size());
    for (size_t i = 0; i < never.size(); ++i) EXPECT_EQ(never[i].values, drawn[i].values) << seconds_of(never[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Tows, AnAerotowTakenOverByThePilot,
    ::testing::Values(
        TowFlights{"TrainerArrowTap", {{"Trainer, an arrow tap", 1, kTakeOver}}},
        TowFlights{"Club15ArrowTap", {{"Club15, an arrow tap", 2, kTakeOver}}},
        TowFlights{"Racer15ArrowTap", {{"Racer15, an arrow tap", 6, kTakeOver}}},
        TowFlights{"Club15BankedAndBack", {{"Club15, banked 15 degrees and back", 2, kBankAndBack}}},
        TowFlights{"Club15SpeedKeysDrawnOrNot",
                   {{"Club15, the speed keys, never drawn", 2, kTakeOver, true},
                    {"Club15, the speed keys, drawn every 50th pass", 2, kTakeOver, true, false, 50}},
                   true},
        TowFlights{"Club15StickCentred", {{"Club15, a stick centred from the start", 2, {}, false, true}}},
        TowFlights{"TrainerSeenFromTheSeat", {{"Trainer on Automatic, seen from the seat", 1, {}, false, false, 1000000, true}}},
        TowFlights{"Club15SeenFromTheSeat", {{"Club15 on Automatic, seen from the seat", 2, {}, false, false, 1000000, true}}},
        TowFlights{"Racer15SeenFromTheSeat", {{"Racer15 on Automatic, seen from the seat", 6, {}, false, false, 1000000, true}}}),
    [](const ::testing::TestParamInfo<TowFlights>& info) { return std::string(info.param.name); });

// From the seat on a tow taken with one arrow tap on the field, 12 s, 60 s and 200 s after the
// glider's lift-off, every type in the small window and one in a large: the tow plane stands over
// the panel, above the coaming by some rows. Once the glider flew its tow nose-high, 6 m under the
// tow plane at 9 degrees of pitch, or swung up to 19 degrees and over the tow plane just after its
// lift-off, and the tow plane hid behind the coaming (or showed its wing tips at its edge).
struct SeatCase {
    const char* what;
    int entry;
    int lift_off_s;   // the glider's lift-off on its tow, in session seconds
    int width, height;
};

TEST_F(VantNowRun, FromTheSeatTheTowPlaneStandsOverThePanelFromLiftOffOn) {
    const SeatCase cases[] = {
        {"Trainer", 1, 415, 640, 480},
        {"Club15", 2, 405, 640, 480},
        {"Racer15", 6, 415, 640, 480},
        {"Club15 in a large window", 2, 405, 1024, 768},
    };
    constexpr int kTapS = 100, kAfter[] = {12, 60, 200};
    for (const SeatCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path home = home_beside(home_, world_, "seat_" + std::to_string(c.entry) + "_" + std::to_string(c.width));
        prepare_ground_start(home, false);
        set_line(home / "Flight.txt", 5, std::to_string(c.entry));
        set_line(home / "Vant.ini", 2, std::to_string(c.width));
        set_line(home / "Vant.ini", 3, std::to_string(c.height));
        const int end = c.lift_off_s + kAfter[2] + 5;
        std::string script = "step " + std::to_string(kStepMs) + "\nseed 1\ndraw 1000000\nkey " +
                             std::to_string(yield_at(kTapS)) + " " + kRight + "\n";
        for (int after : kAfter) script += "capture " + std::to_string(yield_at(c.lift_off_s + after)) + "\n";
        for (int t = c.lift_off_s - 5; t <= end; ++t) script += "state " + std::to_string(yield_at(t)) + "\n";
        script += "key " + std::to_string(yield_at(end) + 8) + " " + kEsc + "\nkey " + std::to_string(yield_at(end) + 14) + " " + kY + "\n";
        const ProgramRun run = run_program(home, script);
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_FALSE(run.states.empty());
        // The captures are timed from the lift-off the flight shows.
        int lift_off = -1;
        for (const State& s : run.states) {
            EXPECT_EQ(s["automatic"], 0);
            if (lift_off < 0 && s["tow"] > 0 && s["on_ground"] == 0) lift_off = seconds_of(s);
            if (lift_off < 0 || s["tow"] <= 0) continue;
            SCOPED_TRACE(seconds_of(s));
            // The tow position: under the tow plane, above its wake.
            EXPECT_LE(s["y"] - s["tug_y"], 1.5);
            EXPECT_GE(s["y"] - s["tug_y"], -7.5);
        }
        EXPECT_NEAR(lift_off, c.lift_off_s, 1);
        const std::vector<fs::path> shots = screenshots(home);
        ASSERT_EQ(shots.size(), std::size(kAfter));
        for (size_t i = 0; i < shots.size(); ++i) {
            const Bitmap bmp = read_bitmap(shots[i]);
            ASSERT_EQ(bmp.width, c.width);
            const int shown = tow_plane_over_coaming(bmp);
            keep_screenshot(shots[i], "tow_from_the_seat_" + std::to_string(c.entry) + "_" + std::to_string(c.width) + "_" +
                                          std::to_string(kAfter[i]) + ".bmp");
            EXPECT_GE(shown, 3 * c.height / 480) << kAfter[i] << " s after the lift-off";
        }
        fs::remove_all(home);
    }
}

// The first 10 s after the glider's lift-off on the tow taken with one arrow tap on the field, and
// on the computer's tow: up to the tow plane's own lift-off and first climb the glider holds a
// metre or two over the runway with its nose steady, touching it again once at most. Once the nose
// swung up to 13 degrees and back under the horizon, the glider hopped back onto the runway five
// times, and the tow plane's first climb pulled it up nose-high out of its picture.
struct LiftOffCase {
    const char* what;
    int entry;
    bool keys;
};

TEST_F(VantNowRun, OnTheTowTheGliderLiftsOffWithoutPorpoising) {
    const LiftOffCase cases[] = {
        {"Club15, an arrow tap", 2, true},
        {"Racer15, an arrow tap", 6, true},
        {"Club15 on Automatic", 2, false},
    };
    constexpr int kTapS = 100, kFromS = 390, kToS = 430, kWatchS = 10;
    for (const LiftOffCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path home = home_beside(home_, world_, "lift_" + std::to_string(c.entry) + (c.keys ? "k" : "a"));
        prepare_ground_start(home, false);
        set_line(home / "Flight.txt", 5, std::to_string(c.entry));
        std::string script = "step " + std::to_string(kStepMs) + "\nseed 1\ndraw 1000000\n";
        if (c.keys) script += "key " + std::to_string(yield_at(kTapS)) + " " + kRight + "\n";
        for (int y = yield_at(kFromS); y < yield_at(kToS); ++y) script += "state " + std::to_string(y) + "\n";
        script += "key " + std::to_string(yield_at(kToS) + 8) + " " + kEsc + "\nkey " + std::to_string(yield_at(kToS) + 14) + " " + kY + "\n";
        const ProgramRun run = run_program(home, script);
        fs::remove_all(home);
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        const auto lift_off =
            std::find_if(run.states.begin(), run.states.end(), [](const State& s) { return s["tow"] > 0 && s["on_ground"] == 0; });
        ASSERT_NE(lift_off, run.states.end()) << "no lift-off on the rope";
        const double end = (*lift_off)["yield"] + kWatchS * 1000 / kStepMs;
        double low = 0, high = 0, touch_downs = 0;
        for (auto s = lift_off; s != run.states.end() && (*s)["yield"] <= end; ++s) {
            EXPECT_GT((*s)["tow"], 0);
            EXPECT_EQ((*s)["crashed"], 0);
            low = std::min(low, (*s)["pitch_deg"]);
            high = std::max(high, (*s)["pitch_deg"]);
            touch_downs = (*s)["touchdowns"] - (*lift_off)["touchdowns"];
        }
        EXPECT_LE(touch_downs, 1);
        EXPECT_GE(low, -5);
        EXPECT_LE(high, 10);
    }
}

// The airbrakes out on the take-off run behind the tow plane and all the way out just after the
// lift-off (B at 405 s, held 2 s at 418 s): the glider, a few metres up, dives into the runway and
// is crashed. The tow plane lets the wreck go within a few seconds, says so, goes round and lands.
// Found by the touch-down's crash rule, the wreck once stayed on the rope, and the tow plane flew
// its whole tow "towing" it from the runway.
TEST_F(VantNowRun, AGliderCrashedOnTheTakeOffRunIsLetGoAndTheTowPlaneGoesRoundAndLands) {
    constexpr const char* kAirbrakes = "0x42";
    constexpr int kFrom = 400, kEnd = 600;
    const fs::path home = home_beside(home_, world_, "wreck");
    prepare_ground_start(home, false);
    std::string script = "step " + std::to_string(kStepMs) + "\nseed 1\ndraw 1000000\nkey " + std::to_string(yield_at(405)) + " " +
                         kAirbrakes + "\n" + hold_key(kStepMs, 418, 2, kAirbrakes);
    for (int t = kFrom; t <= kEnd; ++t) script += "state " + std::to_string(yield_at(t)) + "\n";
    script += "key " + std::to_string(yield_at(kEnd) + 8) + " " + kEsc + "\nkey " + std::to_string(yield_at(kEnd) + 14) + " " + kY + "\n";
    const ProgramRun run = run_program(home, script);
    fs::remove_all(home);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), static_cast<size_t>(kEnd - kFrom + 1));
    const auto crash = std::find_if(run.states.begin(), run.states.end(), [](const State& s) { return s["crashed"] != 0; });
    ASSERT_NE(crash, run.states.end()) << "the airbrakes did not bring the glider down";
    ASSERT_GT(run.states.end() - crash, 5);
    const State& after = *(crash + 5);
    SCOPED_TRACE(seconds_of(*crash));
    EXPECT_EQ(after["tow"], 0) << "the wreck is still on the rope";
    EXPECT_GT(after["tug_agl"], 5);
    // Round the circuit: joining it, downwind, base and final.
    EXPECT_TRUE(after["tug_state"] == -6 || after["tug_state"] == -26 || after["tug_state"] == -7 || after["tug_state"] == -8)
        << after["tug_state"];
    EXPECT_TRUE(said(run, kLetGo));
    for (const State& s : run.states) EXPECT_EQ(s["tug_crashed"], 0) << seconds_of(s);
    EXPECT_LT(run.states.back()["tug_agl"], 2) << "the tow plane has not landed";
}

// A pilot who takes the glider with a Left tap 2 s into the take-off run behind the tow plane
// keeps it on the runway: to its lift-off it rolls within 10 m of the middle of the runway, the
// tow plane's track; below 10 m it banks no more than 10 degrees, its lower wing tip clear of the
// ground; and for 10 s from its lift-off the tow plane stands within 28 degrees of its path, in
// view from the seat. Once the heading drifted on the run, the glider lifted off up to 18 m beside
// the middle with the tow plane up to 38 degrees off its path, and chased it in banks of 12 to 25
// degrees a few metres over the ground.
struct RunTaken {
    const char* what;
    int entry;
    int step_ms;
    double run_start_s;   // the tow plane starts its roll with the glider on the rope
};

void PrintTo(const RunTaken& r, std::ostream* os) { *os << r.what; }

class TowTakenOnTheRun : public VantNowRun, public ::testing::WithParamInterface<RunTaken> {};

TEST_P(TowTakenOnTheRun, StaysOnTheRunwayBehindTheTowPlane) {
    constexpr double kTapAfterS = 2, kFlownS = 40;
    constexpr double kMostOffTheMiddle = 10, kMostLowBank = 10, kLowHeight = 10, kMostOffThePath = 28, kWatchS = 10;
    const RunTaken& c = GetParam();
    const auto yield = [&](double seconds) { return static_cast<int>(seconds * 1000 / c.step_ms) + 2; };
    const auto seconds = [&](const State& s) { return (s["yield"] - 2) * c.step_ms / 1000; };
    prepare_ground_start(home_, false);
    set_line(home_ / "Flight.txt", 5, std::to_string(c.entry));
    const int tap = yield(c.run_start_s + kTapAfterS), end = yield(c.run_start_s + kFlownS);
    std::string script = "step " + std::to_string(c.step_ms) + "\nseed 1\ndraw 1000000\nkey " + std::to_string(tap) + " " + kLeft +
                         "\n" + state_lines(yield(c.run_start_s - 2), end, std::max(100 / c.step_ms, 1));
    script += "key " + std::to_string(end + 8) + " " + kEsc + "\nkey " + std::to_string(end + 14) + " " + kY + "\n";
    const ProgramRun run = run_program(home_, script);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_FALSE(run.states.empty());

    // The run begins as the tow plane moves, the glider on its rope; the tap falls 2 s into it.
    const auto start = std::find_if(run.states.begin(), run.states.end(), [](const State& s) { return s["tow"] > 0 && s["tug_kmh"] > 1; });
    ASSERT_NE(start, run.states.end()) << "no take-off run";
    ASSERT_NEAR(seconds(*start), c.run_start_s, 0.5);
    const auto at_tap = std::find_if(start, run.states.end(), [&](const State& s) { return s["yield"] >= tap; });
    ASSERT_NE(at_tap, run.states.end());
    ASSERT_EQ((*at_tap)["on_ground"], 1) << "the tap came after the lift-off";
    // The middle of the runway: the tow plane's track from its start to 100 m down the runway.
    const auto down = std::find_if(start, run.states.end(), [&](const State& s) {
        return std::hypot(s["tug_x"] - (*start)["tug_x"], s["tug_z"] - (*start)["tug_z"]) > 100;
    });
    ASSERT_NE(down, run.states.end());
    const double ax = (*down)["tug_x"] - (*start)["tug_x"], az = (*down)["tug_z"] - (*start)["tug_z"], a = std::hypot(ax, az);
    const auto off_the_middle = [&](const State& s) {
        return std::fabs(((s["x"] - (*start)["tug_x"]) * az - (s["z"] - (*start)["tug_z"]) * ax) / a);
    };
    const auto lift_off = std::find_if(start, run.states.end(), [](const State& s) { return s["tow"] > 0 && s["on_ground"] == 0; });
    ASSERT_NE(lift_off, run.states.end()) << "no lift-off on the rope";
    double most_off = 0;
    for (auto s = start; s != lift_off; ++s) most_off = std::max(most_off, off_the_middle(*s));
    EXPECT_LE(most_off, kMostOffTheMiddle) << "m off the middle of the runway up to the lift-off";
    double low_bank = 0, off_the_path = 0;
    for (auto s = lift_off; s != run.states.end(); ++s) {
        SCOPED_TRACE(seconds(*s));
        EXPECT_EQ((*s)["automatic"], 0);
        EXPECT_EQ((*s)["crashed"], 0);
        EXPECT_GT((*s)["tow"], 0) << "off the rope";
        if ((*s)["agl"] < kLowHeight) low_bank = std::max(low_bank, std::fabs((*s)["bank_deg"]));
        if (s == lift_off || seconds(*s) > seconds(*lift_off) + kWatchS) continue;
        // The path over the ground since the line before, against the line to the tow plane.
        const State& before = *(s - 1);
        const double vx = (*s)["x"] - before["x"], vz = (*s)["z"] - before["z"];
        const double tx = (*s)["tug_x"] - (*s)["x"], tz = (*s)["tug_z"] - (*s)["z"];
        off_the_path = std::max(off_the_path, std::fabs(std::atan2(vx * tz - vz * tx, vx * tx + vz * tz)) * 180 / 3.14159265358979);
    }
    EXPECT_LE(low_bank, kMostLowBank) << "degrees of bank below " << kLowHeight << " m";
    EXPECT_LE(off_the_path, kMostOffThePath) << "degrees between the path and the tow plane after the lift-off";
}

// Each type at a pass rate at which the tap once took it off the runway or banked it steeply near
// the ground.
INSTANTIATE_TEST_SUITE_P(EveryType, TowTakenOnTheRun,
                         ::testing::Values(RunTaken{"TrainerAt33ms", 1, 33, 415.4}, RunTaken{"Club15At10ms", 2, 10, 401.8},
                                           RunTaken{"Racer15At20ms", 6, 20, 399.7}),
                         [](const ::testing::TestParamInfo<RunTaken>& info) { return std::string(info.param.what); });

}  // namespace
