// Launches of the real program on the starter world: an aerotow from "Vantia Field" and a winch
// launch.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kSpace = "0x20";   // the release knob in the air
constexpr const char* kA = "0x41";       // automatic flight: the release handed the stick back
constexpr const char* kS = "0x53";       // accelerated time
constexpr const char* kLeft = "0x25";    // takes the glider from the computer

std::string launch_script(int end, int first_state, int state_every, const std::string& extra) {
    std::ostringstream script;
    script << "step 60\nseed 3\ndraw 1000\n" << extra;
    for (int at = first_state; at < end; at += state_every) script << "state " << at << "\n";
    script << "key " << end << " " << kEsc << "\nkey " << end + 6 << " " << kY << "\n";
    return script.str();
}

double horizontal(double dx, double dz) { return std::sqrt(dx * dx + dz * dz); }

// The flight prepared in `home` on a clock of `step_ms` a yield and `seed`, undrawn, with a state
// line every `every` yields up to `last`, ended once the last has come.
ProgramRun fly_undrawn(const fs::path& home, int step_ms, int seed, size_t every, size_t last) {
    std::ostringstream script;
    script << "step " << step_ms << "\nseed " << seed << "\ndraw 1000000\n" << state_lines(every, last, every);
    return run_to_last_state(home, script.str(), last / every);
}

// The own glider is second in the queue: the tow plane first takes the glider ahead of it up,
// flies its circuit, lands, taxis back and hooks the own glider up. Behind it the glider rolls,
// lifts off and climbs on the rope with the tow plane ahead and above, until the release knob
// lets go at height. Automatic flight then takes the glider to the nearest cloud with a working
// thermal, and accelerated time plays out the climb in circles under it; when the glider later
// comes down to its landing circuit, accelerated time ends by itself and it lands on the field.
TEST_F(VantNowRun, AerotowFromTheFieldClimbsUnderACloudAfterTheReleaseAndLands) {
    prepare_ground_start(home_, false);
    // The knob is pulled about 470 m above the field: from some 500 m up the computer pilot, this
    // close to home, glides home instead of soaring.
    constexpr int kRelease = 9700, kEnd = 15000;
    const std::string keys = "key " + std::to_string(kRelease) + " " + kSpace + "\nkey " + std::to_string(kRelease + 20) +
                             " " + kA + "\nkey " + std::to_string(kRelease + 40) + " " + kS + "\n";
    const ProgramRun run = run_program(home_, launch_script(kEnd, 6000, 40, keys));
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_GT(run.states.size(), 200u);

    int rolling = 0, climbing = 0, circling = 0, gliding_free = 0;
    double release_y = -1, top_y = -1;
    bool touched_down = false;
    for (size_t i = 1; i < run.states.size(); ++i) {
        const State& s = run.states[i];
        const State& before = run.states[i - 1];
        SCOPED_TRACE(s["yield"]);
        EXPECT_EQ(s["crashed"], 0);
        EXPECT_EQ(s["tug_crashed"], 0);
        const double moved = horizontal(s["x"] - before["x"], s["z"] - before["z"]);
        const double tug_gap = horizontal(s["tug_x"] - s["x"], s["tug_z"] - s["z"]);
        // Ahead: the tow plane lies along the way the glider has just moved.
        const double ahead = moved > 1 ? ((s["tug_x"] - s["x"]) * (s["x"] - before["x"]) +
                                          (s["tug_z"] - s["z"]) * (s["z"] - before["z"])) / moved
                                       : 0;
        if (s["tow"] > 0 && s["on_ground"] == 1 && s["speed_kmh"] > 10) {
            ++rolling;
            EXPECT_GT(ahead, 20);
            EXPECT_LT(tug_gap, 80);
        }
        if (s["tow"] > 0 && s["on_ground"] == 0 && s["agl"] > 50) {
            ++climbing;
            EXPECT_GT(ahead, 20);
            EXPECT_LT(tug_gap, 80);
            EXPECT_GT(s["tug_y"], s["y"]);
            EXPECT_GT(s["vario"], 1);
            EXPECT_GT(s["speed_kmh"], 80);
        }
        if (s["yield"] > kRelease && before["tow"] > 0 && s["tow"] == 0) {
            release_y = s["y"];
            EXPECT_GT(s["agl"], 350) << "not released at height by the knob";
        }
        if (s["yield"] <= kRelease + 50) continue;
        EXPECT_EQ(s["tow"], 0);
        // Circling under the cloud it took as its thermal target, on the 150 m circle of
        // accelerated time, and gaining height all the while.
        if (s["in_thermal"] == 1 && before["in_thermal"] == 1) {
            ++circling;
            EXPECT_EQ(s["thermal_target"], 1);
            EXPECT_NEAR(horizontal(s["target_x"] - s["x"], s["target_z"] - s["z"]), 150, 20);
            EXPECT_GT(s["y"], before["y"]);
            top_y = std::max(top_y, s["y"]);
        }
        // Free flight stays in the air until the final approach of its landing circuit.
        if (s["launch_state"] > -7) {
            EXPECT_EQ(s["on_ground"], 0);
            if (s["on_ground"] == 0) ++gliding_free;
        }
        if (s["on_ground"] == 1) touched_down = true;
        if (touched_down) {
            EXPECT_EQ(s["on_ground"], 1) << "bounced back into the air";
        }
    }
    EXPECT_GE(rolling, 1) << "never seen rolling behind the tow plane";
    EXPECT_GE(climbing, 20) << "never seen climbing on tow";
    ASSERT_GT(release_y, 0) << "never released";
    EXPECT_GE(circling, 5) << "never seen circling in a thermal";
    EXPECT_GT(top_y - release_y, 300) << "no climb above the release height";
    EXPECT_GE(gliding_free, 10);
    // On the ground, stopped, on the home field (its runway reaches some hundreds of metres).
    const State& last = run.states.back();
    EXPECT_EQ(last["on_ground"], 1);
    EXPECT_EQ(last["speed_kmh"], 0);
    EXPECT_EQ(last["crashed"], 0);
    EXPECT_LT(last["home_distance"], 600);
}

// With the own airfield's winch the glider waits its turn behind the first glider, is hooked to
// the cable, is pulled off the ground into a steep climb, and leaves the cable at the top of the
// launch to fly on. The clouds are off in the settings: the session draws none, and its cloud
// base, where the thermals end, lies 600 m above the order's instead of 200 m below it.
TEST_F(VantNowRun, WinchLaunchClimbsSteeplyOnTheCableAndReleasesAtTheTop) {
    prepare_ground_start(home_, true);
    set_line(home_ / "Vant.ini", 7, "#FALSE#");
    constexpr int kEnd = 3000;
    const ProgramRun run = run_program(home_, launch_script(kEnd, 1000, 25, ""));
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_GT(run.states.size(), 70u);

    int on_cable_ground = 0, on_cable_air = 0;
    double steepest = 0, top_agl = -1;
    const State* last_on_cable = nullptr;
    for (size_t i = 0; i < run.states.size(); ++i) {
        const State& s = run.states[i];
        SCOPED_TRACE(s["yield"]);
        EXPECT_EQ(s["crashed"], 0);
        EXPECT_EQ(s["clouds"], 0);
        if (s["on_ground"] == 1 && s["tow"] == 0 && last_on_cable == nullptr) {
            // Waiting on the field: the altimeter above the field reads about 0.
            EXPECT_NEAR(s["y"] - s["field_elevation"], 0, 2.5);
        }
        if (s["tow"] == -1) {
            // The cable is drawn to the glider's hook under its fuselage, a few metres from its
            // reference point (behind it by the main wheel's offset, twice with a nose wheel).
            EXPECT_LT(s["winch_hook_gap"], 4.5);
            EXPECT_GT(s["winch_hook_agl"], -0.5);
            (s["on_ground"] == 1 ? on_cable_ground : on_cable_air)++;
            steepest = std::max(steepest, s["vario"]);
            last_on_cable = &s;
        } else if (last_on_cable != nullptr) {
            // Once off the cable it stays off and flies on.
            EXPECT_EQ(s["tow"], 0);
            EXPECT_EQ(s["on_ground"], 0);
            EXPECT_GT(s["speed_kmh"], 70);
            if (top_agl < 0) top_agl = std::max((*last_on_cable)["agl"], s["agl"]);
        }
    }
    EXPECT_GE(on_cable_ground, 1) << "never hooked to the cable on the ground";
    EXPECT_GE(on_cable_air, 10) << "never climbing on the cable";
    // A winch climb is several times an aerotow's 3 m/s.
    EXPECT_GT(steepest, 12);
    // Typical winch heights: a few hundred metres over the field.
    EXPECT_GT(top_agl, 250);
    EXPECT_LT(top_agl, 700);
    const State& last = run.states.back();
    EXPECT_EQ(last["tow"], 0);
    EXPECT_GT(last["agl"], 200);
}

// Accelerated time pressed while the winch pulls the glider along the field: the launch plays out
// on the cable, and once free the glider flies on. A tow plane of the airfield never takes it
// (nor any glider on the winch's queue): hooked in the air, it was put back by the field onto a
// second launch.
TEST_F(VantNowRun, AcceleratedTimeOnTheWinchNeverPutsTheGliderOntoATow) {
    prepare_ground_start(home_, true);
    set_line(home_ / "Vant.ini", 7, "#FALSE#");
    constexpr int kFast = 1600, kEnd = 1760;
    const std::string keys = "key " + std::to_string(kFast) + " " + kS + "\n";
    const ProgramRun run = run_program(home_, launch_script(kEnd, kFast - 20, 4, keys));
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_GT(run.states.size(), 40u);

    bool accelerated = false, free = false;
    for (const State& s : run.states) {
        SCOPED_TRACE(s["yield"]);
        EXPECT_LE(s["tow"], 0) << "on a tow plane's rope";
        EXPECT_EQ(s["crashed"], 0);
        accelerated = accelerated || s["accelerated"] == 1;
        if (s["tow"] == 0 && s["on_ground"] == 0) free = true;
        if (free) {
            EXPECT_EQ(s["tow"], 0);
            EXPECT_GT(s["agl"], 150) << "back by the field";
        }
    }
    EXPECT_TRUE(accelerated);
    EXPECT_TRUE(free) << "never off the cable";
}

// The quick flight on "Automatic", seed 6 at 15 passes a second: the tow plane launches the
// gliders waiting in the queue one after the other, each roll ending in the air within the
// runway. Gliders of the queue were once drawn to keep the own glider company: lifted from their
// places at rest, they dropped onto the fields, and one of them, landed and retired, was pulled
// back to the launch point and hooked. The tow plane then took up the slack at 300 N for good,
// never lifted off, and drove 5 km over the country with it on the rope.
TEST_F(VantNowRun, TheTowPlaneLaunchesOnlyWaitingGlidersAndEveryRollEndsInTheAirOnTheField) {
    set_line(home_ / "Vant.ini", 2, "320");
    set_line(home_ / "Vant.ini", 3, "240");
    constexpr size_t kEvery = 75, kLast = 11625;   // every 5 s for 13 minutes
    const ProgramRun run = fly_undrawn(home_, 66, 6, kEvery, kLast);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), kLast / kEvery);
    const State& first = run.states.front();
    EXPECT_EQ(first["ai_landed"], 0) << "computer gliders down on the fields before anyone flew";
    // The tow plane stands at the lineup point when the flight begins.
    const double lineup_x = first["tug_x"], lineup_z = first["tug_z"];
    int take_offs = 0;
    bool rolling = false;
    for (const State& s : run.states) {
        SCOPED_TRACE(s["yield"]);
        EXPECT_EQ(s["ai_crashed"], 0);
        EXPECT_EQ(s["tugs_crashed"], 0);
        const bool roll = (s["tug_state"] == -20 || s["tug_state"] == -22) && s["tug_agl"] < 5;
        if (roll) {
            // The runway ends 490 m ahead of the lineup point.
            EXPECT_LT(horizontal(s["tug_x"] - lineup_x, s["tug_z"] - lineup_z), 600) << "on its roll, beyond the field";
        } else if (rolling && s["tugs_airborne"] == 1) {
            ++take_offs;
        }
        rolling = roll || (rolling && s["tugs_airborne"] == 0 && s["tug_state"] <= -20);
    }
    EXPECT_GE(take_offs, 3) << "three gliders of the queue go up in 13 minutes";
}

// The winch field's afternoon on seed 2 at 50 passes a second, the own glider waiting for the
// winch: the field's tow plane, out with the glider it launched, flies back and lands on its field,
// and no tow plane crashes in the quarter of an hour. It once turned onto a final that passed the
// field more than a kilometre to the side, flew on along the runway's line and ever lower, and
// met the rising ground of the hills 5.6 km beyond the field, 0.8 m over it at 97 km/h.
TEST_F(VantNowRun, TheWinchFieldsTowPlaneFliesItsAfternoonAndComesBackWithoutMeetingTheHills) {
    prepare_ground_start(home_, true);
    set_line(home_ / "Vant.ini", 7, "#FALSE#");
    constexpr size_t kEvery = 250, kLast = 45000;   // every 5 s for 15 minutes
    const ProgramRun run = fly_undrawn(home_, 20, 2, kEvery, kLast);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), kLast / kEvery);
    const State& first = run.states.front();
    EXPECT_GT(first["tug_agl"], 100) << "the tow plane is not out";
    const double field_x = first["x"], field_z = first["z"];   // the own glider waits on the field
    double farthest = 0;
    for (const State& s : run.states) {
        ASSERT_EQ(s["tugs_crashed"], 0) << "at yield " << s["yield"] << ", the field's tow plane " << s["tug_agl"]
                                        << " m up at " << s["tug_kmh"] << " km/h";
        farthest = std::max(farthest, horizontal(s["tug_x"] - field_x, s["tug_z"] - field_z));
    }
    EXPECT_GT(farthest, 4000) << "never far out";
    const State& last = run.states.back();
    EXPECT_LT(last["tug_agl"], 2) << "not down";
    EXPECT_LT(horizontal(last["tug_x"] - field_x, last["tug_z"] - field_z), 1500) << "not on its field";
}

// The winch field's afternoon on seeds whose tow plane starts far out, 19-24 km beyond the edge of
// the country over ground at 0 m, and flies home at some 235 m over it: where the ground rises
// 250 m within 200 m at the edge, it climbs over it in time. It once flew on at its height over the
// ground under it and met the rise between 126 s and 172 s, on every clock.
TEST_F(VantNowRun, TheWinchFieldsTowPlaneFlyingHomeFromFarOutClimbsOverTheRisingGround) {
    constexpr size_t kEvery = 100, kLast = 10000;   // every 2 s for 200 s
    for (const int seed : {7, 8, 18}) {
        SCOPED_TRACE(seed);
        fresh_home();
        prepare_ground_start(home_, true);
        set_line(home_ / "Vant.ini", 7, "#FALSE#");
        const ProgramRun run = fly_undrawn(home_, 20, seed, kEvery, kLast);
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), kLast / kEvery);
        const State& first = run.states.front();
        const double field_x = first["x"], field_z = first["z"];   // the own glider waits on the field
        EXPECT_GT(horizontal(first["tug_x"] - field_x, first["tug_z"] - field_z), 15000) << "the tow plane is not far out";
        for (const State& s : run.states) {
            ASSERT_EQ(s["tugs_crashed"], 0) << "at yield " << s["yield"] << ", the field's tow plane " << s["tug_agl"]
                                            << " m up at " << s["tug_kmh"] << " km/h";
            EXPECT_GT(s["tug_agl"], 50) << "at yield " << s["yield"];
        }
    }
}

// The winch field's afternoon on seeds whose tow plane, started far out, comes to its short final
// 400-500 m up: it goes round and lands at its field. It once passed over the field on that final,
// glided on along the runway's line and came down 2.1 km (seed 21) and 4.1 km (seed 26) beyond,
// crashed as a tow plane landed away from its field.
TEST_F(VantNowRun, TheWinchFieldsTowPlaneComingHomeHighGoesRoundAndLandsAtItsField) {
    constexpr int kSeeds[] = {21, 26};
    constexpr size_t kEvery = 250, kLast = 45000;   // every 5 s for 15 minutes
    const std::vector<ProgramRun> runs = side_by_side(std::size(kSeeds), [&](size_t k) {
        const fs::path home = home_beside(home_, world_, "high_" + std::to_string(kSeeds[k]));
        prepare_ground_start(home, true);
        set_line(home / "Vant.ini", 7, "#FALSE#");
        return fly_undrawn(home, 20, kSeeds[k], kEvery, kLast);
    });
    for (size_t k = 0; k < runs.size(); ++k) {
        SCOPED_TRACE(kSeeds[k]);
        const ProgramRun& run = runs[k];
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), kLast / kEvery);
        const State& first = run.states.front();
        const double field_x = first["x"], field_z = first["z"];   // the own glider waits on the field
        for (const State& s : run.states)
            ASSERT_EQ(s["tugs_crashed"], 0) << "at yield " << s["yield"] << ", the field's tow plane " << s["tug_agl"]
                                            << " m up, " << horizontal(s["tug_x"] - field_x, s["tug_z"] - field_z)
                                            << " m from the field";
        const State& last = run.states.back();
        EXPECT_LT(last["tug_agl"], 2) << "not down";
        EXPECT_LT(horizontal(last["tug_x"] - field_x, last["tug_z"] - field_z), 1000) << "not on its field";
    }
}

// The own glider alone at the club's winch, taken from the computer by a Left tap on the ground run
// or in the climb: the speed hold flies the launch as the computer pilot does, nose some 50 degrees
// up on the cable. Each type climbs to a normal release height (a few hundred metres, as the
// computer's launch above), its nose never more than a few degrees beyond the computer's, never
// slower than its least speed once off the ground. Held to its own trimmed speed against the
// winch's pull, the Racer15 tapped 0.3 s into the run lifted off and lost the cable a metre up;
// the Club15 tapped at 3 s stood at 83 degrees on the cable, slowed to 51 km/h (least 75) and lost
// it 39 m up.
TEST_F(VantNowRun, AWinchLaunchTakenByTheKeysClimbsAsTheComputersDoes) {
    struct Taken { const char* what; int entry; double tap_s; bool on_the_run; };
    const Taken taken[] = {{"Racer15 0.3 s into the run", 6, 0.3, true},
                           {"Club15 3 s into the run", 2, 3, true},
                           {"Trainer in the climb", 1, 12, false}};
    // On this clock the winch starts pulling at yield 17, the flight's first third of a second.
    constexpr int kStep = 20, kRunStart = 17, kEvery = 5, kLast = 2500;
    constexpr double kComputersPitch = 51.5, kMostBeyond = 5, kLeastRelease = 250, kOffTheGround = 5;
    const auto tap_yield = [&](const Taken& t) { return kRunStart + static_cast<int>(t.tap_s * 1000 / kStep); };
    const std::vector<ProgramRun> runs = side_by_side(std::size(taken), [&](size_t k) {
        const fs::path home = home_.string() + "_" + std::to_string(k);
        prepare_alone_in_the_air(world_, home, taken[k].entry);
        prepare_ground_start(home, true);
        set_line(home / "Vant.ini", 2, "320");
        set_line(home / "Vant.ini", 3, "240");
        std::ostringstream script;
        script << "step " << kStep << "\nseed 1\ndraw 1000000\nkey " << tap_yield(taken[k]) << " " << kLeft << "\n"
               << state_lines(kEvery, kLast, kEvery);
        return run_to_last_state(home, script.str(), kLast / kEvery);
    });
    for (size_t k = 0; k < std::size(taken); ++k) {
        SCOPED_TRACE(taken[k].what);
        const ProgramRun& run = runs[k];
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), static_cast<size_t>(kLast / kEvery));
        const auto before_tap = std::find_if(run.states.rbegin(), run.states.rend(),
                                             [&](const State& s) { return s["yield"] <= tap_yield(taken[k]); });
        ASSERT_NE(before_tap, run.states.rend());
        ASSERT_EQ((*before_tap)["tow"], -1) << "not on the cable at the tap";
        ASSERT_GT((*before_tap)["speed_kmh"], 1) << "the run had not begun";
        ASSERT_EQ((*before_tap)["on_ground"], taken[k].on_the_run ? 1 : 0);
        double most_pitch = -90, release_agl = -1;
        for (size_t n = 0; n < run.states.size(); ++n) {
            const State& s = run.states[n];
            SCOPED_TRACE(s["yield"]);
            EXPECT_EQ(s["crashed"], 0);
            if (s["yield"] > tap_yield(taken[k])) {
                EXPECT_EQ(s["automatic"], 0);
            }
            if (s["tow"] == -1) {
                most_pitch = std::max(most_pitch, s["pitch_deg"]);
                if (s["on_ground"] == 0 && s["agl"] > kOffTheGround) {
                    EXPECT_GE(s["speed_kmh"], s["type_least_kmh"]);
                }
            } else if (release_agl < 0 && n > 0 && run.states[n - 1]["tow"] == -1) {
                release_agl = run.states[n - 1]["agl"];
            }
        }
        EXPECT_LE(most_pitch, kComputersPitch + kMostBeyond) << "degrees of pitch on the cable";
        EXPECT_GT(release_agl, kLeastRelease) << "m over the field at the release";
    }
}

}  // namespace
