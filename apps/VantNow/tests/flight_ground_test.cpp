// The ground under a flying glider is the scenery's own: it does not move when the mesh round the
// camera is rebuilt.
#include <algorithm>
#include <cmath>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kLeft = "0x25";
constexpr const char* kNextGlider = "0x4E";

struct Steps {
    ProgramRun run;
    double largest_step_m = 0, at_s = 0, camera_farthest_m = 0;
    int commits = 0;
};

// The world's quick flight in the club at 15 passes a second (66 ms a pass), flying roster entry
// 2 with the rest of the club in the air and on the ground. The Left tap at 2 s hands the own
// glider to the pilot, who leaves it in the speed hold; at 4 s N puts the camera on the next
// glider, so that the own glider flies on over the hills, kilometres from the camera, while the
// mesh is rebuilt round the other glider. A state line every 8 passes (about half a second) for
// five minutes: the largest altitude change between two of them after the first 10 s, how far the
// camera went and how often the mesh was committed.
Steps fly_away_from_the_camera(const fs::path& world, const fs::path& home, int seed) {
    fs::remove_all(home);
    fs::copy(world, home, fs::copy_options::recursive);
    set_line(home / "Flight.txt", 2, "#FALSE#");
    set_line(home / "Flight.txt", 5, "2");
    set_line(home / "Vant.ini", 2, "320");
    set_line(home / "Vant.ini", 3, "240");
    constexpr int kStep = 66, kEvery = 8, kStates = 660;
    std::string script = "step 66\nseed " + std::to_string(seed) + "\ndraw 1000000\n";
    script += "key " + std::to_string(2000 / kStep) + " " + kLeft + "\n";
    script += "key " + std::to_string(4000 / kStep) + " " + kNextGlider + "\n";
    for (int n = 1; n <= kStates; ++n) script += "state " + std::to_string(n * kEvery) + "\n";
    RunOptions options;
    options.limit_seconds = 500;
    options.end_signal = SIGTERM;
    options.end_signal_at_state = kStates;
    Steps steps;
    steps.run = run_program(home, script, options);
    fs::remove_all(home);

    const std::vector<State>& states = steps.run.states;
    if (states.size() < 2) return steps;
    const double start = states.front()["session_seconds"];
    for (size_t k = 1; k < states.size(); ++k) {
        steps.camera_farthest_m = std::max(steps.camera_farthest_m, states[k]["camera_distance"]);
        if (states[k - 1]["session_seconds"] - start < 10) continue;
        const double step = std::fabs(states[k]["y"] - states[k - 1]["y"]);
        if (step > steps.largest_step_m) steps.largest_step_m = step, steps.at_s = states[k]["session_seconds"] - start;
    }
    steps.commits = static_cast<int>(states.back()["ground_commits"] - states.front()["ground_commits"]);
    return steps;
}

// Two such flights side by side: the own glider glides on at its trimmed speed and sinks less
// than a metre and a half in half a second, commits or not; before, each commit put it at its old
// height above the new mesh under it, coarse that far from the camera, a step of up to a hundred
// metres.
TEST_F(VantNowRun, AGliderFarFromTheCameraKeepsItsAltitudeThroughTerrainCommits) {
    constexpr int kSeeds[] = {1, 2};
    std::vector<Steps> flown(std::size(kSeeds));
    std::vector<std::thread> side_by_side;
    for (size_t k = 0; k < flown.size(); ++k)
        side_by_side.emplace_back([&, k] {
            flown[k] = fly_away_from_the_camera(world_, home_.string() + "_" + std::to_string(k), kSeeds[k]);
        });
    for (std::thread& t : side_by_side) t.join();

    for (size_t k = 0; k < flown.size(); ++k) {
        const Steps& s = flown[k];
        SCOPED_TRACE("seed " + std::to_string(kSeeds[k]));
        ASSERT_EQ(s.run.status, 0) << s.run.stderr_text;
        ASSERT_GE(s.run.states.size(), 600u);
        EXPECT_GE(s.run.states.back()["session_seconds"] - s.run.states.front()["session_seconds"], 299);
        EXPECT_EQ(s.run.states.back()["crashed"], 0);
        EXPECT_EQ(s.run.states.back()["on_ground"], 0);
        EXPECT_GT(s.camera_farthest_m, 5000) << "the camera stayed with the own glider";
        EXPECT_GE(s.commits, 2) << "the mesh was not rebuilt in flight";
        EXPECT_LE(s.largest_step_m, 6) << "at " << s.at_s << " s";
    }
}

}  // namespace
