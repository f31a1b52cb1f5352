// The ground under a glider is the scenery's own: it does not move when the mesh round the camera
// is rebuilt, for a glider in the air or one standing in a field.
#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kNextGlider = "0x4E";
constexpr int kStep = 66;

int yield_at(double seconds) { return static_cast<int>(seconds * 1000 / kStep); }

// The world's quick flight in the club at 15 passes a second, flying roster entry 2 from its air
// start south of the field with the rest of the club in the air and on the ground. The stick is
// joystick 1, centred, and its slider is the trim lever set to `trim`: the glider glides straight
// on northwards out over the hills, and lands wherever its height runs out. At 4 s N puts the
// camera on the next glider, one circling near the field, so the mesh is rebuilt round a camera
// kilometres away; `keys` may move the camera on. A state line every `every` passes until
// `states` of them have come.
ProgramRun fly_hands_off(const fs::path& world, const fs::path& home, int seed, int trim, const std::string& keys,
                         int every, int states) {
    prepare_in_the_club(world, home, 2);
    set_line(home / "Vant.ini", 16, "1,1,1,1");
    set_line(home / "Vant.ini", 17, "1,2,3,7");
    std::string script = "step " + std::to_string(kStep) + "\nseed " + std::to_string(seed) + "\ndraw 1000000\n";
    script += "joystick\naxis 0 7 " + std::to_string(trim) + "\n";
    script += "key " + std::to_string(yield_at(4)) + " " + kNextGlider + "\n" + keys;
    script += state_lines(every, static_cast<size_t>(every) * states, every);
    return run_to_last_state(home, script, static_cast<size_t>(states), 540);
}

// The commits that rebuilt the mesh while the own glider stood over the hills, well above the
// field's 300 m, with the camera more than 5 km away: those at which a ground taken from the mesh
// would move the glider most.
int commits_far_over_hills(const std::vector<State>& states, size_t from) {
    int commits = 0;
    for (size_t k = std::max<size_t>(from, 1); k < states.size(); ++k)
        if (states[k]["ground_commits"] > states[k - 1]["ground_commits"] && states[k]["camera_distance"] > 5000 &&
            states[k]["flight_ground"] > 400)
            ++commits;
    return commits;
}

// Five minutes of the glide at 66 ms a pass, a state line every 8 passes (about half a second):
// trimmed in the middle the glider sinks under a metre a second, commits or not. A ground taken
// from the mesh round the camera put it, at each commit, at its old height above the new mesh
// under it, coarse that far from the camera: a step of 54 m at the first commit over the hills.
TEST_F(VantNowRun, AGliderFarFromTheCameraKeepsItsAltitudeThroughTerrainCommits) {
    constexpr int kSeeds[] = {1, 2};
    constexpr int kEvery = 8, kStates = 570;   // 300.96 s
    const std::vector<ProgramRun> runs = side_by_side(std::size(kSeeds), [&](size_t k) {
        return fly_hands_off(world_, home_.string() + "_" + std::to_string(k), kSeeds[k], 5000, "", kEvery, kStates);
    });

    for (size_t k = 0; k < runs.size(); ++k) {
        const std::vector<State>& states = runs[k].states;
        SCOPED_TRACE("seed " + std::to_string(kSeeds[k]));
        ASSERT_EQ(runs[k].status, 0) << runs[k].stderr_text;
        ASSERT_EQ(states.size(), static_cast<size_t>(kStates));
        const double start = states.front()["session_seconds"];
        EXPECT_GE(states.back()["session_seconds"] - start, 299);
        EXPECT_EQ(states.back()["crashed"], 0);
        EXPECT_EQ(states.back()["on_ground"], 0);
        EXPECT_GE(commits_far_over_hills(states, 1), 1)
            << "no commit found the glider over the hills, far from the camera";
        double largest_step = 0, at = 0;
        for (size_t s = 1; s < states.size(); ++s) {
            const double step = std::fabs(states[s]["y"] - states[s - 1]["y"]);
            if (step > largest_step) largest_step = step, at = states[s]["session_seconds"] - start;
        }
        EXPECT_LE(largest_step, 6) << "at " << at << " s";
    }
}

// Trimmed fast, the glider lands out in the hills some 7 minutes after the start, 10 to 15 km from
// the field; N then moves the camera on to the next glider every minute, the mesh rebuilt round
// each. For 20 minutes on the ground (a state line every 30 passes, about 2 s) the glider keeps its
// altitude within a metre. Standing on the mesh round the camera instead, it rose and fell 28 m as
// the camera went from glider to glider.
TEST_F(VantNowRun, AGliderLandedFarFromTheCameraKeepsItsAltitude) {
    constexpr int kSeeds[] = {1, 2};
    constexpr int kEvery = 30, kStates = 860;   // 1702.8 s
    std::string camera_moves;
    for (int s = 450; s < 1700; s += 60)
        camera_moves += "key " + std::to_string(yield_at(s)) + " " + kNextGlider + "\n";
    const std::vector<ProgramRun> runs = side_by_side(std::size(kSeeds), [&](size_t k) {
        return fly_hands_off(world_, home_.string() + "_" + std::to_string(k), kSeeds[k], 3000, camera_moves, kEvery,
                             kStates);
    });

    for (size_t k = 0; k < runs.size(); ++k) {
        const std::vector<State>& states = runs[k].states;
        SCOPED_TRACE("seed " + std::to_string(kSeeds[k]));
        ASSERT_EQ(runs[k].status, 0) << runs[k].stderr_text;
        ASSERT_EQ(states.size(), static_cast<size_t>(kStates));
        const auto down =
            std::find_if(states.begin(), states.end(), [](const State& s) { return s["on_ground"] == 1; });
        ASSERT_NE(down, states.end()) << "the glider never came down";
        const size_t landed = static_cast<size_t>(down - states.begin());
        const double landed_at = states[landed]["session_seconds"];
        ASSERT_LT(landed + 5, states.size());
        EXPECT_GE(states.back()["session_seconds"] - landed_at, 1200)
            << "landed late, at " << landed_at - states[0]["session_seconds"] << " s";
        // Whether the hands-off landing on a hillside is whole (a wing tip may meet the slope) is
        // the ground contact's to say, the same in every view; what counts here is where it stands.
        EXPECT_GT(states[landed]["home_distance"], 5000);
        EXPECT_GE(commits_far_over_hills(states, landed + 1), 5);
        // The roll-out ends within a few seconds of the touch-down; from then on the glider stands.
        const double y = states[landed + 5]["y"];
        double lowest = y, highest = y;
        for (size_t s = landed + 5; s < states.size(); ++s) {
            EXPECT_EQ(states[s]["on_ground"], 1)
                << "at " << states[s]["session_seconds"] - landed_at << " s on the ground";
            lowest = std::min(lowest, states[s]["y"]);
            highest = std::max(highest, states[s]["y"]);
        }
        EXPECT_LE(highest - lowest, 1) << "from " << lowest << " m to " << highest << " m";
    }
}

}  // namespace
