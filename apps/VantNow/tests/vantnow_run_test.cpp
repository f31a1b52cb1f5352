// Runs the real simulator program on a program folder made by the starter-world generator: a
// scripted flight that ends through the exit question, and the starts that must end with a reason.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

TEST_F(VantNowRun, AScriptedFlightFillsTheWindowAndEndsThroughTheExitQuestion) {
    const ProgramRun run = run_program(home_, std::string("step 20\nseed 1\ndraw 10\nstate 2\ncapture 40\nkey 190 ") + kEsc + "\nkey 196 " + kY + "\n");
    ASSERT_EQ(run.status, 0) << run.stderr_text;

    // What the start-up builds before the first pass.
    ASSERT_EQ(run.states.size(), 1u);
    const State& built = run.states[0];
    EXPECT_GT(built["birds"], 0);
    EXPECT_GT(built["models"], 0);
    EXPECT_GT(built["window_cells"], 0);
    EXPECT_GT(built["ground_textures"], 0);
    // An air start at a flying speed, the computer flying for a pilot without a stick.
    EXPECT_GT(built["speed_kmh"], 60);
    EXPECT_GT(built["agl"], 300);
    EXPECT_EQ(built["automatic"], 1);

    const std::vector<fs::path> shots = screenshots(home_);
        ASSERT_EQ(shots.size(), 1u);
    const Bitmap frame = read_bitmap(shots[0]);
    ASSERT_GT(frame.width, 0);
    const int w = frame.width, h = frame.height;

    // No region of the window is left undrawn: every 32-pixel block has a pixel that is not black.
    for (int by = 0; by + 32 <= h; by += 32)
        for (int bx = 0; bx + 32 <= w; bx += 32) {
            bool drawn = false;
            for (int y = by; y < by + 32 && !drawn; ++y)
                for (int x = bx; x < bx + 32 && !drawn; ++x) {
                    const Pixel p = frame.at(x, y);
                    drawn = p.r + p.g + p.b > 0;
                }
            ASSERT_TRUE(drawn) << "black block at " << bx << "," << by;
        }
    // High up at the sides of the view the sky, blue or the white and grey of its clouds: on the
    // side the glider banks towards, the clear canopy may show the hillside there instead.
    const auto sky_or_cloud = [](const Pixel& p) {
        return sky_blue(p) || (std::min({p.r, p.g, p.b}) > 150 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 40);
    };
    double most = 0;
    for (const int x0 : {0, w - w / 8}) most = std::max(most, share(frame, x0, h / 8, x0 + w / 8, h / 4, sky_or_cloud));
    EXPECT_GT(most, 0.9);
    // The camera sits in the own glider's seat: the grey instrument panel stands below the middle,
    // and the pilot looks out over it.
    const Pixel panel = frame.mean(w / 2 - 100, h * 3 / 4, w / 2 + 100, h * 7 / 8);
    EXPECT_LT(std::abs(panel.r - panel.b), 30);
    EXPECT_LT(std::abs(panel.g - panel.b), 30);
    EXPECT_LT(panel.b, 160) << "sky or haze where the panel stands";
}

// Each broken folder ends the start with a non-zero status and the reason, on standard error and
// in the program's log.
TEST_F(VantNowRun, ABrokenProgramFolderEndsWithItsReason) {
    struct Case {
        const char* what;
        const char* file;   // relative to the program folder
        const char* bytes;  // nullptr: the file is removed
        const char* reason;  // a part of the message
    };
    const Case cases[] = {
        {"missing terrain", "Terrain/Vantia/Vantia.ter", nullptr, "Vantia.ter"},
        {"missing flight order", "Flight.txt", nullptr, "Flight.txt"},
        {"malformed flight order", "Flight.txt", "#not a date#\nx\n", "Flight.txt"},
        {"empty roster", "Pilots/VantiaClub.txt", "", "VantiaClub"},
        {"missing glider shadow", "Aircrafts/Misc/ShadowGlider.dds", nullptr, "ShadowGlider.dds"},
        {"missing grey texture", "Textures/grey.bmp", nullptr, "grey.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_home();
        if (c.bytes == nullptr) fs::remove(home_ / c.file);
        else write_file(home_ / c.file, c.bytes);
        const ProgramRun run = run_program(home_, std::string("step 20\nkey 300 ") + kEsc + "\nkey 306 " + kY + "\n");
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.stderr_text.find(c.reason), std::string::npos) << run.stderr_text;
        EXPECT_NE(read_file(home_ / "VantNow.log").find(c.reason), std::string::npos);
    }
}

}  // namespace

