// The values the session hands the frame, the HUD and the panel, seen in one quick flight of the
// real program: the HUD keys, the padlock line, the turning propeller, the home field's elevation
// and the weather and clouds switches as the settings give them.
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kW = "0x57";      // the frame-rate line
constexpr const char* kI = "0x49";      // the next assistance level
constexpr const char* kCtrl = "0x11";
constexpr const char* kE = "0x45";      // with Ctrl: the engine
constexpr const char* kF9 = "0x78";     // padlock the next glider by distance

// The HUD's plain text (0xCCCCFF) and its right-hand line (0xFFCCCC), told from the sky behind.
bool hud_text(const Pixel& p) { return p.b >= 230 && p.r >= 170 && p.r <= 225 && p.g >= 170 && p.g <= 225 && p.b - p.r >= 25; }
bool right_text(const Pixel& p) { return p.r >= 230 && p.g >= 170 && p.g <= 225 && p.b >= 170 && p.b <= 225 && p.r - p.b >= 25; }
bool dark(const Pixel& p) { return std::max({p.r, p.g, p.b}) < 50; }
bool red(const Pixel& p) { return p.r > p.g + 40 && p.r > p.b + 40; }

// The tow plane as the own aircraft (no panel hides the lower screen) in the quick flight's air
// start, with the settings the starter world ships. Shot 1 at level 1; then W, I and Ctrl+E (the
// engine key); shot 2 with the frame-rate line, the sprite instruments of level 2 and the
// propeller's disc; then F9 padlocks the nearest glider and shot 3 has its line.
TEST_F(VantNowRun, HudKeysPadlockPropellerAndFieldReachTheFrame) {
    set_line(home_ / "Pilots" / "VantiaClub.txt", 1, "1,\"Tug\",\"D-V01\",\"EXPERT\",\"Anna\",\"\",\"Vantia\",0,2631910,\"V1\"");
    set_line(home_ / "Vant.ini", 2, "640");
    set_line(home_ / "Vant.ini", 3, "480");
    const std::string script = std::string("step 20\nseed 1\nstate 5\ncapture 10\nkey 12 ") + kW + "\nkey 14 " + kI +
                               "\nkey 16 " + kCtrl + "\nkey 16 " + kE + "\nstate 20\ncapture 20\nkey 24 " + kF9 +
                               "\ncapture 30\nstate 40\nstate 60\nkey 70 " + kEsc + "\nkey 76 " + kY + "\n";
    const ProgramRun run = run_program(home_, script);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), 4u);
    const State &before = run.states[0], &keyed = run.states[1], &padlocked = run.states[2], &last = run.states[3];

    // Weather on (so the stratus deck is drawn), clouds on (the drawn cloud base 200 m under the
    // order's), the home field at 300 m for the altimeter above it.
    EXPECT_EQ(before["weather"], 1);
    EXPECT_EQ(before["clouds"], 1);
    EXPECT_GT(before["cloud_base"], 0);
    EXPECT_NEAR(before["field_elevation"], 300, 1);
    EXPECT_EQ(before["x_scale"], 0) << "a text-model type has no x-file scale";

    // W and I: the frame-rate line and assistance level 2.
    EXPECT_EQ(before["frame_rate_shown"], 0);
    EXPECT_EQ(before["assistance"], 1);
    EXPECT_EQ(keyed["frame_rate_shown"], 1);
    EXPECT_EQ(keyed["assistance"], 2);
    // The propeller turns pass by pass.
    EXPECT_NE(padlocked["engine_state"], 0);
    EXPECT_GT(std::abs(last["propeller"] - padlocked["propeller"]), 0.5);
    // F9 padlocks another glider.
    EXPECT_EQ(before["padlock_glider"], 0);
    EXPECT_GE(padlocked["padlock_glider"], 2);

    const std::vector<fs::path> shots = screenshots(home_);
    ASSERT_EQ(shots.size(), 3u);
    keep_screenshot(shots[1], "session_values_hud.bmp");
    keep_screenshot(shots[2], "session_values_padlock.bmp");
    const Bitmap level1 = read_bitmap(shots[0]), level2 = read_bitmap(shots[1]), padlock = read_bitmap(shots[2]);
    ASSERT_EQ(level1.width, 640);
    // The frame-rate line at the upper left.
    EXPECT_LT(share(level1, 30, 26, 200, 44, hud_text), 0.01);
    EXPECT_GT(share(level2, 30, 26, 200, 44, hud_text), 0.04);
    // The sprite variometer of level 2 at the lower left: its dark face, above the rows where the
    // HUD's text lines of level 1 stand on their dark bands (from 0.86 of the height, less the
    // band's margin).
    EXPECT_LT(share(level1, 25, 384, 105, 408, dark), 0.2);
    EXPECT_GT(share(level2, 25, 384, 105, 408, dark), 0.4);
    // The propeller turns in front of the seat as a faint blur: it never tints the view red, with
    // the engine running or not (its turning is the state lines' "propeller" above).
    EXPECT_LT(share(level1, 20, 60, 620, 380, red), 0.01);
    EXPECT_LT(share(level2, 20, 60, 620, 380, red), 0.01);
    // The padlock line at the lower right: the target's number, name, distance and height.
    EXPECT_LT(share(level2, 416, 426, 640, 444, right_text), 0.01);
    EXPECT_GT(share(padlock, 416, 426, 640, 444, right_text), 0.03);
}

// The cloud shadows' cross-fade over a flight of 150 s at 60 ms a pass: the weather sets the
// half-period P before the ground's first build, whose copy B starts P seconds old; from then on
// the fade sweeps from 0 down to -255, jumps to +255 where copy B is rebuilt and comes down to 0
// again where copy A is. Both ages grow with the flight and stay P apart, and the newer copy's age
// is the time since the fade step last rebuilt it.
TEST_F(VantNowRun, CloudShadowsCrossFadeOverAFlight) {
    std::string script = "step 60\nseed 1\ndraw 500\n";
    for (int at = 50; at <= 2500; at += 50) script += "state " + std::to_string(at) + "\n";
    script += std::string("key 2510 ") + kEsc + "\nkey 2516 " + kY + "\n";
    const ProgramRun run = run_program(home_, script);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), 50u);
    const double p = run.states[0]["shadow_period"];
    ASSERT_GT(p, 0);
    ASSERT_LE(p, 60);
    bool copy_b_rebuilt = false, copy_a_rebuilt = false;
    double last_fade = 0, last_age_a = 0;
    for (const State& s : run.states) {
        const double fade = s["shadow_fade"], a = s["shadow_age"], b = s["shadow_age_prev"];
        SCOPED_TRACE("fade " + std::to_string(fade) + " ages " + std::to_string(a) + " " + std::to_string(b));
        EXPECT_EQ(s["shadow_period"], p);
        EXPECT_NEAR(std::abs(a - b), p, 0.05);
        // The clock C = fade x P / 255: copy A was rebuilt where C crossed 0, copy B where C wrapped at -P.
        const double clock = fade * p / 255;
        if (fade < 0) EXPECT_NEAR(a, -clock, 0.1);
        else EXPECT_NEAR(b, p - clock, 0.1);
        copy_b_rebuilt = copy_b_rebuilt || (last_fade < 0 && fade > 0);
        copy_a_rebuilt = copy_a_rebuilt || a < last_age_a;
        last_fade = fade;
        last_age_a = a;
    }
    EXPECT_TRUE(copy_b_rebuilt);
    EXPECT_TRUE(copy_a_rebuilt);
}

}  // namespace
