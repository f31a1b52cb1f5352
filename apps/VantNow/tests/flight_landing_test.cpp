// The computer pilot down to the ground: the own glider left on "Automatic" flares onto its home
// field and stays whole at rest there while the others land and taxi round it, and on a
// competition day it lands in a field, gently, and does not meet rising ground at flying speed.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kLeft = "0x25";
constexpr const char* kRight = "0x27";
constexpr const char* kS = "0x53";   // accelerated time
constexpr const char* kBrakesOut = "0x42";
constexpr const char* kBrakesIn = "0x56";
constexpr const char* kTrimUp = "0x32";
constexpr const char* kTrimDown = "0x31";

// A state line every 5 s of a clock of `step_ms` up to `last_yield`, drawing once; time sped up
// (S) at once when `sped_up`.
std::string automatic_flight(int seed, int step_ms, int last_yield, bool sped_up) {
    const int every = 5000 / step_ms;
    std::ostringstream script;
    script << "step " << step_ms << "\nseed " << seed << "\ndraw 1000000\n";
    if (sped_up) script << "key 10 " << kS << "\n";
    for (int at = every; at <= last_yield; at += every) script << "state " << at << "\n";
    return script.str();
}

// The state line of the first touch-down, or none.
const State* first_touchdown(const std::vector<State>& states) {
    for (const State& s : states)
        if (s["touchdowns"] >= 1) return &s;
    return nullptr;
}

struct Day {
    int seed;
    int step_ms;
    int minutes;
    bool sped_up = false;   // accelerated time from the start
};

void PrintTo(const Day& day, std::ostream* os) {
    *os << "seed " << day.seed << " at " << day.step_ms << " ms" << (day.sped_up ? ", sped up" : "");
}

// The yield of the first state line where `name` is not 0, or -1.
double first_yield_with(const std::vector<State>& states, const std::string& name) {
    for (const State& s : states)
        if (s[name] != 0) return s["yield"];
    return -1;
}

std::string day_name(const ::testing::TestParamInfo<Day>& info) {
    return "Seed" + std::to_string(info.param.seed) + "At" + std::to_string(info.param.step_ms) + "ms" +
           (info.param.sped_up ? "SpedUp" : "");
}

ProgramRun fly_automatic(const fs::path& home, const Day& day) {
    const int last = day.minutes * 60000 / day.step_ms;
    const int states = last / (5000 / day.step_ms);
    ProgramRun run = run_to_last_state(home, automatic_flight(day.seed, day.step_ms, last, day.sped_up), static_cast<size_t>(states));
    EXPECT_EQ(run.status, 0) << run.stderr_text;
    EXPECT_EQ(run.states.size(), static_cast<size_t>(states));
    return run;
}

// The tow plane of the own airfield lands again and again between its tows: it is never wrecked
// and never slower in the air than an approach is flown. On seed 5 at 66 ms, 26 minutes in, it
// began a final 240 m up, glided it with the power off while its speed bled from 130 to 41 km/h,
// and fell the last 17 m stalled.
void expect_tow_plane_flies_its_circuits(const std::vector<State>& states) {
    for (const State& s : states) {
        ASSERT_EQ(s["tug_crashed"], 0) << "the tow plane crashed by yield " << s["yield"];
        if (s["tug_agl"] > 10) {
            EXPECT_GT(s["tug_kmh"], 70) << "at yield " << s["yield"] << ", " << s["tug_agl"] << " m up";
        }
    }
}

class QuickFlightOnAutomatic : public VantNowRun, public ::testing::WithParamInterface<Day> {};

// The quick flight, left to the computer: it comes home and lands with a flare, under a walking
// pace of sink, and lies whole for the quarter of an hour after, while the computer gliders come
// in, roll out and taxi to the hangars round it. On seed 5 one of them touched down on it where it
// stood; on seed 1 one taxied into it, 12 s after its own landing, and was wrecked; on seeds 6 and
// 14 one ended its final turned 30 degrees across the runway and floated into it a metre up; on
// seed 11 sped up at once one began its final while the own glider still rolled out, kept its lane
// and floated into it 1.8 s after it stopped. The tow plane flies its circuits meanwhile.
TEST_P(QuickFlightOnAutomatic, FlaresOntoTheFieldAndStaysWholeAtRest) {
    set_line(home_ / "Vant.ini", 2, "320");
    set_line(home_ / "Vant.ini", 3, "240");
    const ProgramRun run = fly_automatic(home_, GetParam());
    ASSERT_FALSE(run.states.empty());
    const State* first = first_touchdown(run.states);
    ASSERT_NE(first, nullptr) << "the glider did not land";
    const State& down = *first;
    EXPECT_EQ(down["automatic"], 1);
    EXPECT_LT(down["touchdown_sink"], 1.5) << "at " << down["touchdown_kmh"] << " km/h";
    EXPECT_LT(down["home_distance"], 1500) << "not at home";
    const State& last = run.states.back();
    EXPECT_GE(last["session_seconds"] - down["session_seconds"], 900);
    EXPECT_EQ(last["touchdowns"], 1);
    EXPECT_GE(last["ai_landed"], 5);
    EXPECT_EQ(first_yield_with(run.states, "crashed"), -1) << "the own glider crashed";
    EXPECT_EQ(first_yield_with(run.states, "ai_crashed"), -1) << "a computer glider crashed";
    expect_tow_plane_flies_its_circuits(run.states);
}

INSTANTIATE_TEST_SUITE_P(Seeds, QuickFlightOnAutomatic,
                         ::testing::Values(Day{1, 20, 30}, Day{5, 66, 30}, Day{6, 66, 30}, Day{9, 20, 30},
                                           Day{14, 20, 30}, Day{11, 20, 30, true}),
                         day_name);

// Quick flights on "Automatic" sped up at once, until the field's traffic has met the own glider
// on the ground: no glider, own or computer, and no tow plane is crashed. A computer glider landed
// 35 m behind the own glider and rolled on at 85 km/h into it while it rolled out at walking pace
// (the Trainer); the tow plane passed the own glider standing in the take-off lane 4 m off and the
// glider on its rope ran into it (the Racer15 on seed 25); the tow plane lined up 19 m behind the
// own glider standing before the lineup point and ran into it on its roll (seed 40).
struct Crowded {
    const char* what;
    int entry, seed, step_ms, flown_s;
};

TEST_F(VantNowRun, OnTheFieldNoComputerGliderNorTowPlaneRunsIntoTheOwnGlider) {
    const Crowded flights[] = {{"Trainer, seed 33 at 20 ms", 1, 33, 20, 240},
                               {"Racer15, seed 25 at 33 ms", 6, 25, 33, 240},
                               {"Racer15, seed 40 at 10 ms", 6, 40, 10, 190}};
    const std::vector<ProgramRun> runs = side_by_side(std::size(flights), [&](size_t k) {
        const Crowded& f = flights[k];
        const fs::path home = home_beside(home_, world_, "crowded_" + std::to_string(k));
        set_line(home / "Vant.ini", 2, "320");
        set_line(home / "Vant.ini", 3, "240");
        set_line(home / "Flight.txt", 5, std::to_string(f.entry));
        const int every = 1000 / f.step_ms, last = f.flown_s * 1000 / f.step_ms;
        std::ostringstream script;
        script << "step " << f.step_ms << "\nseed " << f.seed << "\ndraw 1000000\nkey 10 " << kS << "\n"
               << state_lines(static_cast<size_t>(every), static_cast<size_t>(last), static_cast<size_t>(every));
        return run_to_last_state(home, script.str(), static_cast<size_t>(last / every));
    });
    for (size_t k = 0; k < std::size(flights); ++k) {
        SCOPED_TRACE(flights[k].what);
        const ProgramRun& run = runs[k];
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_FALSE(run.states.empty());
        const State& last = run.states.back();
        EXPECT_GE(last["touchdowns"], 1) << "the own glider never came down";
        EXPECT_EQ(first_yield_with(run.states, "crashed"), -1) << "the own glider crashed";
        EXPECT_EQ(first_yield_with(run.states, "ai_crashed"), -1) << "a computer glider crashed";
        EXPECT_EQ(first_yield_with(run.states, "tugs_crashed"), -1) << "a tow plane crashed";
    }
}

class CompetitionDayOnAutomatic : public VantNowRun, public ::testing::WithParamInterface<Day> {};

// Day 1 of "VantiaCup" on "Automatic" until the computer has come down in a field: low over
// hilly ground it picks a field while it still has the height, keeps it, circles down over it and
// lands there with a flare; it does not arrive on the ground at flying speed unless that is
// counted as the crash it is. Once it chased a point always 400 m ahead and, on a wings-level final
// begun 60 degrees off any field, met an upslope at 92 km/h and 2.6 m/s of sink. The seeds are
// days on which it comes down in the fields within the time flown; on most it soars on.
TEST_P(CompetitionDayOnAutomatic, LandsInAFieldAndDoesNotMeetRisingGroundAtFlyingSpeed) {
    write_task_order(home_, 10, 1, "VantiaCup.txt", "VantiaCup", "Competitions", {{50000, 16000}, {30000, 52000}},
                     "3.915,1.425");
    const ProgramRun run = fly_automatic(home_, GetParam());
    const State* first = first_touchdown(run.states);
    ASSERT_NE(first, nullptr) << "the glider did not come down";
    const State& down = *first;
    if (down["crashed"] == 0) {
        EXPECT_LE(down["touchdown_kmh"], 95) << "at yield " << down["yield"];
    }
    EXPECT_LT(down["touchdown_sink"], 1.5) << "at " << down["touchdown_kmh"] << " km/h";
    EXPECT_EQ(down["crashed"], 0);
    EXPECT_EQ(first_yield_with(run.states, "ai_crashed"), -1) << "a computer glider crashed";
}

INSTANTIATE_TEST_SUITE_P(Seeds, CompetitionDayOnAutomatic, ::testing::Values(Day{4, 20, 36}, Day{6, 66, 72}),
                         day_name);

// Day 1 of "VantiaCup" flown by a pilot at the keyboard (one Left tap) who speeds time up, is handed
// the glider back wings level at circuit height, taps Left once more and leaves it circling down
// gear up, to a landing on gently rising ground far out. It rolls to rest there on its belly
// without leaving the ground again once it is down to a walking pace of a few metres a second, and
// is not crashed: set on its wheels after every pass it stood above the ground it rolled on, lifted
// off and hopped on over the field, dozens of touch-downs to the stop. (Tapped 120 passes sooner, it
// circles into a hillside rising 5 m/s under it at 92 km/h: a crash.)
TEST_F(VantNowRun, AKeyboardPilotLandedGearUpOnAnUpslopeRollsToRestWithoutHopping) {
    write_task_order(home_, 10, 1, "VantiaCup.txt", "VantiaCup", "Competitions", {{50000, 16000}, {30000, 52000}},
                     "3.915,1.425");
    constexpr int kLast = 4600;   // 5 minutes of 15 passes a second
    std::ostringstream script;
    script << "step 66\nseed 9\ndraw 1000000\nkey 30 " << kLeft << "\nkey 45 " << kS << "\nkey 540 " << kLeft << "\n"
           << state_lines(25, kLast, 5);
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

// The own Club15 alone in the air, taken by a Left tap at 2 s from the computer and a second Left
// tap into the keys' 30 degrees, as the computer circled it: Right taps and two Left bring it
// round onto north, where the ground climbs from the flat of the airfield
// onto the hills, 0.17 a metre; it goes down with full airbrakes and, from a few hundred metres
// up, flies on straight at its trimmed speed with none or one step of them, or with none and
// trimmed faster for 4 s. Each meets the hillside at flying speed, 91 to 162 km/h, and is crashed: the
// hillside's normal was read upside down and the slope taken for level ground, so the first was
// stopped within metres as if landed and the second bounced up the hill a dozen times.
TEST_F(VantNowRun, FlownIntoAHillsideAtFlyingSpeedTheGliderIsCrashed) {
    struct Into { const char* what; int brakes_left; bool trim; double least_kmh, most_kmh; };
    // With the airbrakes out the speed hold adds the speed the round-out needs below 100 m.
    const Into flights[] = {{"no airbrakes", 0, false, 80, 100},
                            {"one airbrake step", 1, false, 85, 115},
                            {"trimmed faster", 0, true, 150, 175}};
    constexpr int kFrom = 5400, kEvery = 25, kStates = 60;   // to 2 min 20 s of flight
    const std::vector<ProgramRun> runs = side_by_side(std::size(flights), [&](size_t k) {
        const Into& f = flights[k];
        const fs::path home = home_.string() + "_" + std::to_string(k);
        prepare_alone_in_the_air(world_, home, 2);
        std::ostringstream script;
        script << "step 20\nseed 1\ndraw 1000000\nkey 100 " << kLeft << "\nkey 105 " << kLeft << "\n";
        for (const int at : {115, 135, 155, 175}) script << "key " << at << " " << kRight << "\n";
        for (const int at : {310, 330}) script << "key " << at << " " << kLeft << "\n";
        for (int k = 0; k < 4; ++k) script << "key " << 360 + 25 * k << " " << kBrakesOut << "\n";
        const int level_at = f.trim ? 4500 : 5100;
        for (int k = 1; k <= 4 - f.brakes_left; ++k) script << "key " << level_at + 25 * k << " " << kBrakesIn << "\n";
        if (f.trim) script << hold_key(20, (level_at + 150) * 0.02, 4, kTrimUp);
        script << state_lines(kFrom, kFrom + kEvery * (kStates - 1), kEvery);
        return run_to_last_state(home, script.str(), kStates);
    });
    for (size_t k = 0; k < std::size(flights); ++k) {
        SCOPED_TRACE(flights[k].what);
        const ProgramRun& run = runs[k];
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), static_cast<size_t>(kStates));
        EXPECT_EQ(run.states.front()["on_ground"], 0);
        const State* down = first_touchdown(run.states);
        ASSERT_NE(down, nullptr) << "never met the ground";
        EXPECT_GT((*down)["touchdown_kmh"], flights[k].least_kmh);
        EXPECT_LT((*down)["touchdown_kmh"], flights[k].most_kmh);
        EXPECT_GT((*down)["flight_ground"] - run.states.front()["flight_ground"], 20) << "not up in the hills";
        EXPECT_EQ((*down)["crashed"], 1) << "at " << (*down)["touchdown_kmh"] << " km/h";
        EXPECT_EQ(run.states.back()["crashed"], 1);
    }
}

// The own glider alone in the air, flown by the keys: Left held 5 s from 1 s and Right tapped at
// 20, 22 and 24 s bring it level on a heading of about 293 degrees, over the flat and on toward the
// hills, where it glides straight on in the speed hold. `keys` adds more.
std::string level_toward_the_hills(const std::string& keys, int first_state, int last_state) {
    std::ostringstream script;
    script << "step 20\nseed 1\ndraw 1000000\n" << hold_key(20, 1, 5, kLeft);
    for (const int at : {1000, 1100, 1200}) script << "key " << at << " " << kRight << "\n";
    script << keys << state_lines(first_state, last_state, 25);
    return script.str();
}

// Flown level into rising ground in the hills after some ten minutes, the Club15 trimmed a little
// slower by "1" held 0.6 or 0.7 s from 30 s, and the Racer15 with "1" held 0.2 s, meet it at flying
// speed: 80 to 116 km/h. That is a crash, or a landing that rolls out as the wheel, the belly and
// the slope allow, less than 6 m/s2 on the mean. Each "landed" and stood within 4 to 17 m: the
// ground took a share of the speed at every step, 8 g from flying speed on the belly.
TEST_F(VantNowRun, MetAtFlyingSpeedRisingGroundIsACrashOrALandingThatRollsOut) {
    struct Into { const char* type; int entry; double trim_down_s; };
    const Into flights[] = {{"Club15", 2, 0.6}, {"Club15", 2, 0.7}, {"Racer15", 6, 0.2}};
    constexpr int kFrom = 29000, kLast = 34500, kStates = (kLast - kFrom) / 25 + 1;
    const std::vector<ProgramRun> runs = side_by_side(std::size(flights), [&](size_t k) {
        const fs::path home = home_.string() + "_" + std::to_string(k);
        prepare_alone_in_the_air(world_, home, flights[k].entry);
        const std::string trim = hold_key(20, 30, flights[k].trim_down_s, kTrimDown);
        return run_to_last_state(home, level_toward_the_hills(trim, kFrom, kLast), kStates);
    });
    for (size_t k = 0; k < std::size(flights); ++k) {
        const Into& f = flights[k];
        SCOPED_TRACE(std::string(f.type) + ", \"1\" held " + std::to_string(f.trim_down_s) + " s");
        const ProgramRun& run = runs[k];
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), static_cast<size_t>(kStates));
        EXPECT_EQ(run.states.front()["on_ground"], 0);
        const State* first = first_touchdown(run.states);
        ASSERT_NE(first, nullptr) << "never met the ground";
        const State& down = *first;
        EXPECT_GT(down["touchdown_kmh"], 1.05 * down["type_least_kmh"]) << "not at flying speed";
        EXPECT_GT(down["flight_ground"], 450) << "not in the hills";
        const State& last = run.states.back();
        if (last["crashed"] != 0) continue;
        EXPECT_EQ(last["on_ground"], 1);
        EXPECT_EQ(last["speed_kmh"], 0) << "not at rest";
        // From the first state line on the ground, a little after the contact itself.
        const double v = down["touchdown_kmh"] / 3.6;
        EXPECT_GE(std::hypot(last["x"] - down["x"], last["z"] - down["z"]), v * v / (2 * 6))
            << "landed at " << down["touchdown_kmh"] << " km/h";
    }
}

// The Club15 flown as above, without the trim, opens one step of airbrakes at 40 s, high over the
// flat, or two steps 48 m over the hills with the ground rising 12.5 % ahead, and glides straight
// on into the hills in the speed hold: it rounds out onto the rising ground and lands, and is never
// crashed. Near the ground it flies the speed its round-out needs and no dive for more: the hold
// added the computer's approach speed for the airbrakes there, put the nose down to -12 degrees,
// and met the slope at 103 to 105 km/h, crashed.
TEST_F(VantNowRun, TheSpeedHoldRoundsOutOntoRisingGroundWithAirbrakesWithoutDivingForSpeed) {
    struct Into { const char* what; std::vector<int> brakes_at; int from, last; };
    const Into flights[] = {{"one step over the hills", {2000}, 10000, 21000},
                            {"two steps low with the ground rising ahead", {27075, 27090}, 26000, 29500}};
    const std::vector<ProgramRun> runs = side_by_side(std::size(flights), [&](size_t k) {
        const Into& f = flights[k];
        const fs::path home = home_.string() + "_" + std::to_string(k);
        prepare_alone_in_the_air(world_, home, 2);
        std::string brakes;
        for (const int at : f.brakes_at) brakes += "key " + std::to_string(at) + " " + kBrakesOut + "\n";
        return run_to_last_state(home, level_toward_the_hills(brakes, f.from, f.last),
                                 static_cast<size_t>((f.last - f.from) / 25 + 1));
    });
    for (size_t k = 0; k < std::size(flights); ++k) {
        const Into& f = flights[k];
        SCOPED_TRACE(f.what);
        const ProgramRun& run = runs[k];
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), static_cast<size_t>((f.last - f.from) / 25 + 1));
        EXPECT_EQ(run.states.front()["on_ground"], 0);
        const State* dive = nullptr;
        for (const State& s : run.states) {
            if (s["touchdowns"] >= 1) break;
            if (s["yield"] > f.brakes_at.back() && s["agl"] <= 100 && s["pitch_deg"] <= -10) {
                dive = &s;
                break;
            }
        }
        EXPECT_EQ(dive, nullptr) << "the nose at " << (*dive)["pitch_deg"] << " degrees at yield " << (*dive)["yield"]
                                 << ", " << (*dive)["agl"] << " m up, " << (*dive)["speed_kmh"] << " km/h";
        const auto crashed = std::find_if(run.states.begin(), run.states.end(), [](const State& s) { return s["crashed"] != 0; });
        EXPECT_TRUE(crashed == run.states.end())
            << "crashed at " << (*crashed)["touchdown_kmh"] << " km/h, " << (*crashed)["touchdown_sink"] << " m/s";
        const State& last = run.states.back();
        EXPECT_GE(last["touchdowns"], 1);
        EXPECT_EQ(last["on_ground"], 1);
        EXPECT_EQ(last["speed_kmh"], 0) << "not at rest";
    }
}

// Each type's own glider alone in the air, taken from the computer by a Left tap at 2 s and a second
// into the keys' 30 degrees, the bank the computer circled it at: it circles down with the
// airbrakes full and rolls level toward the middle of the field with two Right taps.
struct HomeFinal { const char* type; int entry, brakes_at, level_at; };
const HomeFinal kHomeFinals[] = {{"Trainer", 1, 120, 3230}, {"Club15", 2, 780, 4615}, {"Racer15", 6, 900, 4105}};

std::string full_airbrakes_toward_the_field(const HomeFinal& f) {
    std::ostringstream script;
    script << "step 20\nseed 1\ndraw 1000000\nkey 100 " << kLeft << "\nkey 105 " << kLeft << "\n";
    for (int n = 0; n < 4; ++n) script << "key " << f.brakes_at + 25 * n << " " << kBrakesOut << "\n";
    script << "key " << f.level_at << " " << kRight << "\nkey " << f.level_at + 20 << " " << kRight << "\n";
    return script.str();
}

// A keyboard pilot lands each type on the flat of its airfield, flown as above, in the speed hold
// with 0, 2 and 4 steps of airbrakes: low over the field it leaves the airbrakes at their steps.
// Held to its speed the glider met the ground at the sink of its glide, 6 to 9 m/s with full
// airbrakes, and broke; now it rounds out and holds off as the computer pilot's landing does,
// touching down softly and never crashed. It holds off until its speed has gone and stays down:
// from a clean final the Racer15 (least speed 90 km/h) touched down at 119 km/h and left the
// runway 19 times over 900 m.
TEST_F(VantNowRun, AKeyboardPilotInTheSpeedHoldRoundsOutOntoLevelGroundWithAnyAirbrakes) {
    struct Landing { const HomeFinal& flown; int set_at, steps; };
    // The yields the airbrakes are set at, each type's; with none left the pilot shuts them lower
    // down, some 25 m up: shut higher, clean, the glider floats on past the level ground of the field.
    struct SetAt { int steps_left, none_left; };
    const SetAt set_at[] = {{3450, 3650}, {5030, 5380}, {4380, 4735}};
    std::vector<Landing> landings;
    for (const int steps : {0, 2, 4}) {
        for (size_t t = 0; t < std::size(kHomeFinals); ++t)
            landings.push_back({kHomeFinals[t], steps == 0 ? set_at[t].none_left : set_at[t].steps_left, steps});
    }
    constexpr int kEvery = 25, kLast = 11000;
    constexpr double kNearLeastSpeed = 15, kMostTouchdowns = 3;   // km/h; the first and the bounces after it
    const std::vector<ProgramRun> runs = side_by_side(landings.size(), [&](size_t k) {
        const Landing& l = landings[k];
        const fs::path home = home_.string() + "_" + std::to_string(k);
        prepare_alone_in_the_air(world_, home, l.flown.entry);
        std::ostringstream script;
        script << full_airbrakes_toward_the_field(l.flown);
        for (int n = 0; n < 4 - l.steps; ++n) script << "key " << l.set_at + 25 * n << " " << kBrakesIn << "\n";
        script << state_lines(l.set_at, kLast, kEvery);
        return run_to_last_state(home, script.str(), (kLast - l.set_at) / kEvery + 1);
    });
    for (size_t k = 0; k < landings.size(); ++k) {
        const Landing& l = landings[k];
        SCOPED_TRACE(std::string(l.flown.type) + " with " + std::to_string(l.steps) + " airbrake steps");
        const ProgramRun& run = runs[k];
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), static_cast<size_t>((kLast - l.set_at) / kEvery + 1));
        EXPECT_EQ(run.states.front()["on_ground"], 0);
        EXPECT_EQ(run.states.front()["speed_assist"], 1);
        // Every touch-down, the first and the bounces after it, seen between the state lines too.
        const double most_sink = l.steps == 4 ? 2 : 1.5;
        const auto hard = std::find_if(run.states.begin(), run.states.end(), [&](const State& s) {
            return s["touchdowns"] >= 1 && (s["hardest_touchdown_sink"] >= most_sink || s["crashed"] != 0);
        });
        EXPECT_TRUE(hard == run.states.end()) << "down at " << (*hard)["hardest_touchdown_sink"] << " m/s and "
                                              << (*hard)["hardest_touchdown_kmh"] << " km/h, crashed " << (*hard)["crashed"];
        const State* down = first_touchdown(run.states);
        ASSERT_NE(down, nullptr) << "never touched down";
        EXPECT_NEAR((*down)["touchdown_kmh"], (*down)["type_least_kmh"], kNearLeastSpeed) << "the first touch-down";
        const State& last = run.states.back();
        EXPECT_GE(last["touchdowns"], 1);
        EXPECT_LE(last["touchdowns"], kMostTouchdowns);
        EXPECT_EQ(last["speed_kmh"], 0) << "not at rest";
        EXPECT_NEAR(last["flight_ground"], run.states.front()["flight_ground"], 1) << "not on the level of the field";
    }
}

// The own Club15 alone on the winch, left to the computer: off the cable it glides out over the
// hills north-east of the field, turns for home once low and flies its circuit back. The pilot
// takes the keys on the final toward the field, some 120 m over it, shuts the airbrakes and sets
// two or four steps of them, and lands in the speed hold: softly, on the field's level, not
// crashed. The circuit once counted its heights from the hills below it: it turned onto a "final"
// 4 km out and 250 m over the field and flew into a hillside, and the keys taken there met it at
// flying speed.
TEST_F(VantNowRun, AKeyboardPilotTakesTheFinalHomeAfterAWinchLaunchAndLandsWithAnyAirbrakes) {
    struct Landing { int steps; double most_sink; };
    const Landing landings[] = {{2, 1.5}, {4, 2}};
    constexpr int kTakeOver = 14000, kEvery = 25, kLast = 18000;
    const std::vector<ProgramRun> runs = side_by_side(std::size(landings), [&](size_t k) {
        const fs::path home = home_.string() + "_" + std::to_string(k);
        prepare_alone_in_the_air(world_, home, 2);
        prepare_ground_start(home, true);
        set_line(home / "Vant.ini", 2, "320");
        set_line(home / "Vant.ini", 3, "240");
        std::ostringstream script;
        script << "step 20\nseed 1\ndraw 1000000\nkey " << kTakeOver << " " << kLeft << "\n";
        for (int n = 0; n < 4; ++n) script << "key " << kTakeOver + 25 * (n + 1) << " " << kBrakesIn << "\n";
        for (int n = 0; n < landings[k].steps; ++n) script << "key " << kTakeOver + 150 + 25 * n << " " << kBrakesOut << "\n";
        script << state_lines(kTakeOver, kLast, kEvery);
        return run_to_last_state(home, script.str(), (kLast - kTakeOver) / kEvery + 1);
    });
    for (size_t k = 0; k < std::size(landings); ++k) {
        SCOPED_TRACE(std::to_string(landings[k].steps) + " airbrake steps");
        const ProgramRun& run = runs[k];
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), static_cast<size_t>((kLast - kTakeOver) / kEvery + 1));
        // Taken on the computer's final, toward the field and about 120 m over it.
        const State& taken = run.states.front();
        EXPECT_EQ(taken["automatic"], 1);
        EXPECT_EQ(taken["on_ground"], 0);
        EXPECT_EQ(taken["launch_state"], -7) << "not on final";
        EXPECT_LT(taken["home_distance"], 3000);
        EXPECT_NEAR(taken["y"] - taken["field_elevation"], 120, 30);
        EXPECT_LT(run.states[8]["home_distance"], taken["home_distance"]) << "not toward the field";
        EXPECT_EQ(run.states[8]["automatic"], 0);
        EXPECT_EQ(run.states[8]["speed_assist"], 1);
        const auto hard = std::find_if(run.states.begin(), run.states.end(), [&](const State& s) {
            return s["touchdowns"] > taken["touchdowns"] &&
                   (s["hardest_touchdown_sink"] >= landings[k].most_sink || s["crashed"] != 0);
        });
        EXPECT_TRUE(hard == run.states.end()) << "down at " << (*hard)["hardest_touchdown_sink"] << " m/s and "
                                              << (*hard)["hardest_touchdown_kmh"] << " km/h, crashed " << (*hard)["crashed"];
        const State& last = run.states.back();
        EXPECT_GT(last["touchdowns"], taken["touchdowns"]);
        EXPECT_EQ(last["crashed"], 0);
        EXPECT_EQ(last["speed_kmh"], 0) << "not at rest";
        EXPECT_LT(last["home_distance"], 1500) << "not on the field";
        EXPECT_NEAR(last["flight_ground"], last["field_elevation"], 2) << "not on the field's level";
    }
}

// Each type's final with full airbrakes, flown as above with all four steps left out: under 100 m
// the speed hold takes the approach speed the round-out needs gradually, on a steady glide no
// steeper than its airbrakes make it, and lands. It asked for the whole of it at once and tipped
// the glider into a dive at about 85 m, the nose 33 to 44 degrees down, sinking 20 to 21 m/s;
// only the round-out, from about 12 m, saved it.
TEST_F(VantNowRun, TheSpeedHoldFliesAFullAirbrakeFinalAtASteadyAngle) {
    constexpr int kEvery = 5, kLast = 11000;
    const std::vector<ProgramRun> runs = side_by_side(std::size(kHomeFinals), [&](size_t k) {
        const HomeFinal& f = kHomeFinals[k];
        const fs::path home = home_.string() + "_" + std::to_string(k);
        prepare_alone_in_the_air(world_, home, f.entry);
        return run_to_last_state(home, full_airbrakes_toward_the_field(f) + state_lines(f.level_at, kLast, kEvery),
                                 (kLast - f.level_at) / kEvery + 1);
    });
    for (size_t k = 0; k < std::size(kHomeFinals); ++k) {
        SCOPED_TRACE(kHomeFinals[k].type);
        const ProgramRun& run = runs[k];
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), static_cast<size_t>((kLast - kHomeFinals[k].level_at) / kEvery + 1));
        EXPECT_EQ(run.states.front()["on_ground"], 0);
        EXPECT_EQ(run.states.front()["airbrakes"], 1);
        for (const State& s : run.states) {
            if (s["touchdowns"] >= 1) break;
            if (s["agl"] > 100) continue;
            ASSERT_GE(s["pitch_deg"], -20) << "diving at " << s["agl"] << " m, " << s["speed_kmh"] << " km/h";
            ASSERT_LE(s["sink"], 10) << "at " << s["agl"] << " m, " << s["speed_kmh"] << " km/h";
        }
        const State& last = run.states.back();
        EXPECT_GE(last["touchdowns"], 1);
        EXPECT_EQ(last["crashed"], 0) << "down at " << last["hardest_touchdown_sink"] << " m/s";
    }
}

// Each type's own glider alone in the air, taken from the computer by a Left tap at 2 s and rolled
// level by a Right tap at 24.6 s, with all four airbrake steps out from 3 s: it glides straight on
// down with them full, in the speed hold, and lands. The round-out eases them as it stops the sink
// and gives them back: no level flight above the flare's height, and at rest they are full again.
// Eased in one step and kept eased, the Trainer's went from 1.00 to 0.06 at 18 m: it levelled off
// 12 m up, floated 400 m clean and skipped along the field ten times; the others kept 0.57 to 0.65.
// It holds off over the field while its speed goes and touches down within 10 km/h of its least
// speed: the Trainer came to 5 m still sinking 5 m/s, never held off, met the ground at 93 km/h,
// its least speed 75, and skipped twice.
struct AirbrakeFinal {
    const char* type;
    int entry;
};

void PrintTo(const AirbrakeFinal& f, std::ostream* os) { *os << f.type; }

class FullAirbrakeFinal : public VantNowRun, public ::testing::WithParamInterface<AirbrakeFinal> {};

TEST_P(FullAirbrakeFinal, TheRoundOutGivesThePilotsAirbrakesBack) {
    const AirbrakeFinal& f = GetParam();
    prepare_alone_in_the_air(world_, home_, f.entry);
    constexpr int kFrom = 1230, kEvery = 5, kLast = 15000;
    std::ostringstream script;
    script << "step 20\nseed 1\ndraw 1000000\nkey 100 " << kLeft << "\n";
    for (const int at : {150, 175, 200, 225}) script << "key " << at << " " << kBrakesOut << "\n";
    script << "key " << kFrom << " " << kRight << "\n" << state_lines(kFrom, kLast, kEvery);
    const ProgramRun run = run_to_last_state(home_, script.str(), (kLast - kFrom) / kEvery + 1);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), static_cast<size_t>((kLast - kFrom) / kEvery + 1));
    EXPECT_EQ(run.states.front()["on_ground"], 0);
    EXPECT_EQ(run.states.front()["airbrakes"], 1);
    bool below_18 = false;
    for (const State& s : run.states) {
        if (s["touchdowns"] >= 1) break;
        below_18 = below_18 || s["agl"] < 18;
        if (below_18 && s["agl"] > 5) {
            EXPECT_GE(s["sink"], 1) << "level " << s["agl"] << " m up at yield " << s["yield"] << ", airbrakes "
                                    << s["airbrakes"];
        }
    }
    EXPECT_TRUE(below_18) << "never came down";
    const State* down = first_touchdown(run.states);
    ASSERT_NE(down, nullptr) << "never touched down";
    EXPECT_NEAR((*down)["touchdown_kmh"], (*down)["type_least_kmh"], 10) << "down at " << (*down)["touchdown_sink"] << " m/s";
    const State& last = run.states.back();
    EXPECT_GE(last["touchdowns"], 1);
    EXPECT_EQ(last["on_ground"], 1);
    EXPECT_EQ(last["speed_kmh"], 0) << "not at rest";
    EXPECT_EQ(last["airbrakes"], 1) << "the pilot's full airbrakes not given back";
    EXPECT_EQ(last["crashed"], 0) << "down at " << last["hardest_touchdown_sink"] << " m/s, "
                                  << last["hardest_touchdown_kmh"] << " km/h";
}

INSTANTIATE_TEST_SUITE_P(EveryType, FullAirbrakeFinal,
                         ::testing::Values(AirbrakeFinal{"Trainer", 1}, AirbrakeFinal{"Club15", 2},
                                           AirbrakeFinal{"Racer15", 6}),
                         [](const ::testing::TestParamInfo<AirbrakeFinal>& info) { return std::string(info.param.type); });

// The Club15's final with full airbrakes flown as above, on line 2 of the club's list with the club's
// computer gliders in the session, and alone, on clocks of 20 and 66 ms: at rest the airbrakes are
// full again, and the float from 10 m is the one its final alone has, within a second. The
// round-out's keeping of the pilot's setting was dropped by every other glider's step: among the
// club the airbrakes stood at 0.58 at rest, and the float from 10 m took 12.8 s where alone it took 7.1 s.
struct ClubFinal {
    int step_ms;
    bool club;
};

ProgramRun fly_full_airbrake_final(const fs::path& world, const fs::path& home, const ClubFinal& f) {
    if (f.club)
        prepare_in_the_club(world, home, 2);
    else
        prepare_alone_in_the_air(world, home, 2);
    const auto tap = [&](int flown_ms, const char* key) { return hold_key_in_flight(f.step_ms, flown_ms, flown_ms + f.step_ms, key); };
    std::ostringstream script;
    script << "step " << f.step_ms << "\nseed 1\ndraw 1000000\n" << tap(1960, kLeft);
    for (const int at : {2960, 3460, 3960, 4460}) script << tap(at, kBrakesOut);
    script << tap(24560, kRight);
    constexpr int kFlownMs = 180000;
    const int every = std::max(100 / f.step_ms, 1);
    const size_t first = static_cast<size_t>(yield_after_flight(f.step_ms, 30000));
    const size_t last = static_cast<size_t>(yield_after_flight(f.step_ms, kFlownMs));
    script << state_lines(first, last, static_cast<size_t>(every));
    return run_to_last_state(home, script.str(), (last - first) / static_cast<size_t>(every) + 1);
}

// Seconds from the first state line below 10 m in the air to the first on the ground, or -1.
double float_from_10m(const std::vector<State>& states) {
    double below = -1;
    for (const State& s : states) {
        if (below < 0 && s["on_ground"] == 0 && s["agl"] < 10) below = s["session_seconds"];
        if (below >= 0 && s["touchdowns"] >= 1) return s["session_seconds"] - below;
    }
    return -1;
}

TEST_F(VantNowRun, AmongTheClubsGlidersTheRoundOutGivesThePilotsAirbrakesBackAsAlone) {
    const ClubFinal finals[] = {{20, true}, {20, false}, {66, true}, {66, false}};
    const std::vector<ProgramRun> runs = side_by_side(std::size(finals), [&](size_t k) {
        return fly_full_airbrake_final(world_, home_.string() + "_" + std::to_string(k), finals[k]);
    });
    double floats[std::size(finals)] = {};
    for (size_t k = 0; k < std::size(finals); ++k) {
        SCOPED_TRACE(std::to_string(finals[k].step_ms) + " ms" + (finals[k].club ? " among the club" : " alone"));
        const ProgramRun& run = runs[k];
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_FALSE(run.states.empty());
        EXPECT_EQ(run.states.front()["airbrakes"], 1);
        EXPECT_EQ(run.states.front()["on_ground"], 0);
        const State& last = run.states.back();
        EXPECT_GE(last["touchdowns"], 1);
        EXPECT_EQ(last["crashed"], 0);
        EXPECT_EQ(last["speed_kmh"], 0) << "not at rest";
        EXPECT_EQ(last["airbrakes"], 1) << "the pilot's full airbrakes not given back";
        floats[k] = float_from_10m(run.states);
        EXPECT_GT(floats[k], 0) << "no float from 10 m to the ground";
    }
    for (size_t k = 0; k < std::size(finals); k += 2)
        EXPECT_NEAR(floats[k], floats[k + 1], 1) << "the float from 10 m at " << finals[k].step_ms << " ms";
}

// Gliders that come down on a hill slowed below their least speed, left to the speed hold: the
// Trainer with one airbrake step (Right taps at 14, 16 and 18 s) touches an upslope, slows on it
// to 51 km/h and leaves the ground at its crest; the Racer15 with two, trimmed faster by "2" held
// 1 s at 30 s, floats over falling ground below its least speed. Each settles onto the ground
// gently and is not crashed: the round-out put the nose down into it below a metre and under the
// least speed, or let the wing stall a metre up, and they dropped in at 2.7 to 5.4 m/s.
TEST_F(VantNowRun, AGliderSlowedBelowItsLeastSpeedNearTheGroundIsLetDownGently) {
    struct Flight { const char* what; int entry, step_ms, seed; double right_at; std::vector<double> brakes_at; bool trim; };
    const Flight flights[] = {{"Trainer over a crest", 1, 20, 1, 14, {40}, false},
                              {"Trainer over a crest at 10 ms", 1, 10, 1, 14, {40}, false},
                              {"Racer15 over falling ground, seed 1", 6, 20, 1, 12, {40, 40.5}, true},
                              {"Racer15 over falling ground, seed 2", 6, 20, 2, 12.5, {40, 40.5}, true}};
    constexpr int kFlownS = 500;
    const std::vector<ProgramRun> runs = side_by_side(std::size(flights), [&](size_t k) {
        const Flight& f = flights[k];
        const fs::path home = home_.string() + "_" + std::to_string(k);
        prepare_alone_in_the_air(world_, home, f.entry);
        std::ostringstream script;
        script << "step " << f.step_ms << "\nseed " << f.seed << "\ndraw 1000000\n" << hold_key(f.step_ms, 1, 5, kLeft);
        for (int n = 0; n < 3; ++n) script << hold_key(f.step_ms, f.right_at + 2 * n, 0, kRight);
        for (const double at : f.brakes_at) script << hold_key(f.step_ms, at, 0, kBrakesOut);
        if (f.trim) script << hold_key(f.step_ms, 30, 1, kTrimUp);
        const int every = 100 / f.step_ms, last = kFlownS * 1000 / f.step_ms;
        script << state_lines(every, last, every);
        return run_to_last_state(home, script.str(), last / every);
    });
    for (size_t k = 0; k < std::size(flights); ++k) {
        SCOPED_TRACE(flights[k].what);
        const ProgramRun& run = runs[k];
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        double touchdowns = 0;
        for (const State& s : run.states) {
            ASSERT_EQ(s["crashed"], 0) << "at yield " << s["yield"] << ", " << s["touchdown_kmh"] << " km/h, "
                                       << s["touchdown_sink"] << " m/s";
            if (s["touchdowns"] == touchdowns) continue;
            touchdowns = s["touchdowns"];
            if (s["touchdown_kmh"] < s["type_least_kmh"]) {
                EXPECT_LE(s["touchdown_sink"], 2.5) << "at yield " << s["yield"] << ", " << s["touchdown_kmh"] << " km/h";
            }
        }
        EXPECT_GE(touchdowns, 1) << "never came down";
    }
}

}  // namespace
