// What the pilot sees of the sky, the ground and the aircraft near him, in the real program at
// 1024 x 768. Each test keeps its capture beside the test binary, under the name it gives.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

int light(const Pixel& p) { return (p.r * 3 + p.g * 6 + p.b) / 10; }

constexpr const char* kF4 = "0x73";   // the outside view beside the glider, turning with it
constexpr const char* kF5 = "0x74";   // the fly-by view
constexpr const char* kS = "0x53";   // accelerated time
constexpr const char* kF10 = "0x79";   // the tower view

// Escape and the answer that ends the session, from yield `at`.
std::string ending(int at) {
    return "key " + std::to_string(at) + " " + kEsc + "\nkey " + std::to_string(at + 6) + " " + kY + "\n";
}

// Mean step in green from a pixel of a box to its neighbours to the right and below: a textured
// ground has some in every direction, a smooth smear next to none.
double grain(const Bitmap& bmp, int x0, int y0, int x1, int y1) {
    double sum = 0;
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, n += 2) {
            const int here = bmp.at(x, y).g;
            sum += std::abs(here - bmp.at(x + 1, y).g) + std::abs(here - bmp.at(x, y + 1).g);
        }
    return sum / static_cast<double>(n);
}

// The only screenshot of a run, kept beside the test binary under `name`.
Bitmap only_shot(const fs::path& home, const std::string& name) {
    const std::vector<fs::path> shots = screenshots(home);
    if (shots.size() != 1) {
        ADD_FAILURE() << shots.size() << " screenshots";
        return {};
    }
    keep_screenshot(shots[0], name);
    return read_bitmap(shots[0]);
}

// The largest round patch of white in the upper two thirds of a shot (the HUD's text lies lower):
// the sun's disc, not a cloud or the glider, which are white too but neither round nor full.
struct Disc {
    double x = 0, y = 0, radius = 0;
};
Disc round_white_blob(const Bitmap& shot) {
    const int w = shot.width, h = shot.height * 2 / 3;
    std::vector<char> todo(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Pixel p = shot.at(x, y);
            todo[static_cast<size_t>(y * w + x)] = std::min({p.r, p.g, p.b}) >= 235 ? 1 : 0;
        }
    Disc best;
    for (int start = 0; start < w * h; ++start) {
        if (!todo[static_cast<size_t>(start)]) continue;
        todo[static_cast<size_t>(start)] = 0;
        std::vector<int> patch{start};
        for (size_t k = 0; k < patch.size(); ++k) {
            const int x = patch[k] % w, y = patch[k] / w;
            for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
                if (nx >= 0 && ny >= 0 && nx < w && ny < h && todo[static_cast<size_t>(ny * w + nx)]) {
                    todo[static_cast<size_t>(ny * w + nx)] = 0;
                    patch.push_back(ny * w + nx);
                }
        }
        int x0 = w, x1 = 0, y0 = h, y1 = 0;
        double sx = 0, sy = 0;
        for (const int i : patch) {
            x0 = std::min(x0, i % w), x1 = std::max(x1, i % w), y0 = std::min(y0, i / w), y1 = std::max(y1, i / w);
            sx += i % w, sy += i / w;
        }
        const double across = x1 - x0 + 1, down = y1 - y0 + 1, n = static_cast<double>(patch.size());
        const bool round = std::fabs(across - down) <= 0.15 * across && n >= 0.85 * 3.14159265 / 4 * across * down;
        if (round && across / 2 > best.radius) best = {sx / n, sy / n, (across + down) / 4};
    }
    return best;
}

// The quick flight glides down in accelerated time to some 200 m over the ground, where the band
// of far clouds stands above the far hills. Column by column, the largest drop in light over two
// rows down the sky: the band's foot, ending in a straight line, drops from its white to the haze
// at once; melting into the haze it falls off over many rows.
TEST_F(VantNowRun, TheHorizonBandMeltsIntoTheHazeBelowIt) {
    const ProgramRun run =
        run_program(home_, std::string("step 60\nseed 1\ndraw 50\nkey 5 ") + kS + "\ncapture 600\n" + ending(610));
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    const Bitmap shot = only_shot(home_, "frame_pictures_band.bmp");
    ASSERT_EQ(shot.width, 1024);
    const auto sky = [](const Pixel& p) { return p.b >= p.g; };   // the far hills are greener
    std::vector<int> drops;
    for (int x = 0; x < shot.width; x += 4) {
        int drop = 0;
        for (int y = shot.height / 8; y < shot.height * 55 / 100; ++y) {
            const Pixel a = shot.at(x, y), b = shot.at(x, y + 2);
            if (sky(a) && sky(b)) drop = std::max(drop, light(a) - light(b));
        }
        drops.push_back(drop);
    }
    std::nth_element(drops.begin(), drops.begin() + static_cast<long>(drops.size() / 2), drops.end());
    EXPECT_LT(drops[drops.size() / 2], 35) << "the band ends in a hard line";

    // Nor does a faint straight line of one pixel cross the sky where the band meets the haze: in
    // column after column a step of 6 or more in light from one row to the next, the sky smooth
    // on either side, each within a row of the step in the column before. A cloud's edge makes
    // such a run for a few dozen columns at most.
    std::vector<int> run_before(static_cast<size_t>(shot.height), 0), run_here(run_before.size());
    int longest = 0;
    for (int x = 0; x < shot.width; ++x) {
        std::fill(run_here.begin(), run_here.end(), 0);
        for (int y = shot.height / 8; y < shot.height * 55 / 100; ++y) {
            const Pixel above = shot.at(x, y - 1), a = shot.at(x, y), b = shot.at(x, y + 1), below = shot.at(x, y + 2);
            if (!sky(above) || !sky(a) || !sky(b) || !sky(below)) continue;
            const bool step = std::abs(light(b) - light(a)) >= 6 && std::abs(light(a) - light(above)) <= 2 &&
                              std::abs(light(below) - light(b)) <= 2;
            if (!step) continue;
            const size_t at = static_cast<size_t>(y);
            run_here[at] = 1 + std::max({run_before[at - 1], run_before[at], run_before[at + 1]});
            longest = std::max(longest, run_here[at]);
        }
        std::swap(run_before, run_here);
    }
    EXPECT_LT(longest, 100) << "a straight line of one pixel runs " << longest << " pixels across the sky";
}

// The same glide: the far clouds over the hills stand apart as clouds of their own sizes, and the
// horizon band shows the clouds of the sector it faces. A band whose pictures each carried the
// clouds of four sectors lay as one white strip along the horizon; row by row over the band, the
// share of near-white pixels tells the strip from clouds with sky between them.
TEST_F(VantNowRun, FarCloudsStandApartOverTheHorizon) {
    const ProgramRun run =
        run_program(home_, std::string("step 60\nseed 1\ndraw 50\nkey 5 ") + kS + "\ncapture 600\n" + ending(610));
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    const Bitmap shot = only_shot(home_, "frame_pictures_far_clouds.bmp");
    ASSERT_EQ(shot.width, 1024);
    const auto near_white = [](const Pixel& p) { return p.r >= 235 && p.g >= 235 && p.b >= 235; };
    double widest = 0;
    for (int y = shot.height * 29 / 100; y < shot.height * 35 / 100; ++y)
        widest = std::max(widest, share(shot, 0, y, shot.width, y + 1, near_white));
    EXPECT_LT(widest, 0.3) << "the far clouds lie as one white strip";
}

// The pilot of the tow plane, its engine running, looks out through the propeller's disc. The same
// flight again with the disc's pictures black, which draws nothing, shows the view without it:
// the disc may lighten the view a little but not lay a ring over it.
TEST_F(VantNowRun, FromTheTowPlanesSeatThePropellerIsAFaintBlur) {
    set_line(home_ / "Flight.txt", 5, "10");   // the club's tow plane
    const std::string script = "step 20\nseed 1\ndraw 5\ncapture 60\n" + ending(70);
    const ProgramRun with_disc = run_program(home_, script);
    ASSERT_EQ(with_disc.status, 0) << with_disc.stderr_text;
    const Bitmap disc = only_shot(home_, "frame_pictures_propeller.bmp");

    fresh_home();
    set_line(home_ / "Flight.txt", 5, "10");
    for (const char* name : {"Aircrafts/Misc/Prop0.bmp", "Aircrafts/Misc/Prop2.bmp"}) {
        std::string bytes = read_file(home_ / name);
        ASSERT_GT(bytes.size(), 54u);
        std::fill(bytes.begin() + 54, bytes.end(), '\0');
        write_file(home_ / name, bytes);
    }
    const ProgramRun without = run_program(home_, script);
    ASSERT_EQ(without.status, 0) << without.stderr_text;
    const Bitmap clear = only_shot(home_, "frame_pictures_propeller_none.bmp");
    ASSERT_EQ(disc.width, 1024);
    ASSERT_EQ(clear.width, disc.width);

    long changed = 0;
    for (int y = 0; y < disc.height; ++y)
        for (int x = 0; x < disc.width; ++x)
            changed += std::abs(light(disc.at(x, y)) - light(clear.at(x, y))) >= 10 ? 1 : 0;
    EXPECT_LT(static_cast<double>(changed) / (disc.width * disc.height), 0.1) << "the disc lays a ring over the view";
}

// The aerotow roll seen from outside: the camera stands between the glider and the tow plane,
// in the dust its propeller blows back. The sky above stays blue, not browned.
TEST_F(VantNowRun, TheAerotowRollSeenFromOutsideIsNotBrownedByTheDust) {
    const fs::path order = home_ / "Flight.txt", ini = home_ / "Vant.ini";
    set_line(order, 2, "#FALSE#");
    set_line(order, 6, "\"Demo\"");
    set_line(ini, 9, "#FALSE#");
    set_line(ini, 10, "#TRUE#");
    // The tow plane rolls with the glider on the rope from about yield 6610 to 6860; by 6800 the
    // glider runs at 65 km/h and lifts off behind it.
    const ProgramRun run = run_program(home_, std::string("step 60\nseed 3\ndraw 1000\nkey 6560 ") + kF3 +
                                                  "\nstate 6800\ncapture 6800\n" + ending(6810));
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_GT(run.states[0]["tow"], 0);
    EXPECT_LT(run.states[0]["tug_agl"], 2);
    EXPECT_GT(run.states[0]["speed_kmh"], 50);
    const Bitmap shot = only_shot(home_, "frame_pictures_aerotow_roll.bmp");
    ASSERT_EQ(shot.width, 1024);
    EXPECT_GT(share(shot, 0, 0, shot.width, shot.height / 4, sky_blue), 0.5) << "the sky is browned";
}

// The fly-by camera waits beside the flight path and looks up at the glider as it passes. Between
// the sky and the far hills the horizon shows haze, not a black line left from earlier frames.
TEST_F(VantNowRun, TheFlyByViewShowsNoStrayLineAtTheHorizon) {
    set_line(home_ / "Flight.txt", 1, "#2025-06-21 19:00:00#");
    const ProgramRun run =
        run_program(home_, std::string("step 20\nseed 1\ndraw 10\nkey 50 ") + kF5 + "\ncapture 70\n" + ending(80));
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    const Bitmap shot = only_shot(home_, "frame_pictures_fly_by.bmp");
    ASSERT_EQ(shot.width, 1024);
    // Right of the HUD's lines (the glider's number and its pilot's name), the band of the view
    // where the horizon lies.
    long black = 0;
    for (int y = shot.height * 3 / 4; y < shot.height * 7 / 8; ++y)
        for (int x = shot.width / 4; x < shot.width; ++x) {
            const Pixel p = shot.at(x, y);
            black += std::max({p.r, p.g, p.b}) < 40 ? 1 : 0;
        }
    EXPECT_LT(black, 50);
}

// The own glider seen from beside it (F4) shortly after the quick flight's air start, three times:
// as it is, without the pilot figures (their model files empty) and without the canopy's tint
// (its colour in the type's skin made black, which the glass blend draws as nothing). Where the
// first picture differs from the second the figures show; where it differs from the third, the
// canopy. A pilot sits down in the fuselage with only the head under the glass: every pixel of a
// figure is seen through the canopy, none above it.
class PilotFigures : public VantNowRun {
protected:
    void shows_only_through_the_canopy(const std::string& type, const std::string& shot) {
        const std::string script =
            std::string("step 20\nseed 1\ndraw 5\nkey 25 ") + kF4 + "\ncapture 45\n" + ending(50);
        const auto fly = [&](const std::string& name) {
            set_line(home_ / "Pilots" / "VantiaClub.txt", 1,
                     "1,\"" + type + "\",\"D-V01\",\"EXPERT\",\"Anna\",\"\",\"Vantia\",0,2631910,\"V1\"");
            const ProgramRun run = run_program(home_, script);
            EXPECT_EQ(run.status, 0) << run.stderr_text;
            return only_shot(home_, name);
        };
        const Bitmap seen = fly(shot + ".bmp");
        fresh_home();
        for (const char* mesh : {"Pilot.mod", "Pilot2.mod", "Pilot3.mod"})
            write_file(home_ / "Aircrafts" / "MODEL" / mesh, "");
        const Bitmap no_figures = fly(shot + "_no_figures.bmp");
        fresh_home();
        const fs::path skin = home_ / "Aircrafts" / "textures" / (type + ".bmp");
        const Bitmap picture = read_bitmap(skin);
        std::string bytes = picture.bytes;
        const size_t row = (static_cast<size_t>(picture.width) * 3 + 3) & ~size_t{3};
        long glass_texels = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const Pixel p = picture.at(x, y);
                if (p.r != 0x30 || p.g != 0x40 || p.b != 0x4C) continue;
                std::fill_n(bytes.begin() + static_cast<long>(54 + row * static_cast<size_t>(picture.height - 1 - y) +
                                                              static_cast<size_t>(x) * 3),
                            3, '\0');
                ++glass_texels;
            }
        ASSERT_GT(glass_texels, 0) << "no canopy colour in " << skin;
        write_file(skin, bytes);
        const Bitmap no_glass = fly(shot + "_no_canopy.bmp");
        ASSERT_EQ(seen.width, 1024);
        ASSERT_EQ(no_figures.width, seen.width);
        ASSERT_EQ(no_glass.width, seen.width);

        const auto differ = [](const Pixel& a, const Pixel& b, int by) {
            return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > by;
        };
        long figure = 0, glass = 0, figure_under_glass = 0;
        for (int y = 0; y < seen.height; ++y)
            for (int x = 0; x < seen.width; ++x) {
                const Pixel p = seen.at(x, y);
                const bool in_figure = differ(p, no_figures.at(x, y), 12), in_glass = differ(p, no_glass.at(x, y), 3);
                figure += in_figure ? 1 : 0;
                glass += in_glass ? 1 : 0;
                figure_under_glass += in_figure && in_glass ? 1 : 0;
            }
        EXPECT_GT(glass, 100) << "no canopy to be seen";
        ASSERT_GT(figure, 10) << "no pilot to be seen";
        EXPECT_GT(static_cast<double>(figure_under_glass) / static_cast<double>(figure), 0.9)
            << figure - figure_under_glass << " of " << figure << " pixels of the pilots show outside the canopy";
    }
};

TEST_F(PilotFigures, TheTwoSeatersPilotsShowOnlyThroughTheCanopy) {
    shows_only_through_the_canopy("Trainer", "frame_pictures_two_seater");
}

TEST_F(PilotFigures, TheSingleSeatersPilotShowsOnlyThroughTheCanopy) {
    shows_only_through_the_canopy("Club15", "frame_pictures_single_seater");
}

// A ground start in the launch queue, seen first from the tower, whose eye stands on the grass
// strip 1.65 m above it, then from the outside camera ahead of the glider; both look along the
// strip. The grass under them shows its grain from pixel to pixel, not one flat green smeared into
// faint streaks toward the horizon. The boxes leave out the rope in the middle and the HUD's lines
// at the bottom.
TEST_F(VantNowRun, TheGrassUnderTheTowerAndTheFieldCameraShowsItsGrain) {
    set_line(home_ / "Vant.ini", 10, "#TRUE#");
    const ProgramRun run = run_program(home_, std::string("step 20\nseed 1\ndraw 5\nstate 2\nkey 25 ") + kF10 +
                                                  "\ncapture 45\nkey 50 " + kF3 + "\ncapture 70\n" + ending(80));
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), 1u);
    ASSERT_EQ(run.states[0]["on_ground"], 1);
    const std::vector<fs::path> shots = screenshots(home_);
    ASSERT_EQ(shots.size(), 2u);
    const char* names[] = {"frame_pictures_tower_ground.bmp", "frame_pictures_field_ground.bmp"};
    for (size_t k = 0; k < shots.size(); ++k) {
        keep_screenshot(shots[k], names[k]);
        const Bitmap shot = read_bitmap(shots[k]);
        ASSERT_EQ(shot.width, 1024) << names[k];
        for (const auto& [x0, x1] : {std::pair{20, 490}, std::pair{540, 1004}}) {
            EXPECT_GT(share(shot, x0, 540, x1, 650, grass), 0.95) << names[k] << " at x " << x0;
            EXPECT_GT(grain(shot, x0, 540, x1, 650), 0.25) << names[k] << " at x " << x0 << ": a flat green";
        }
    }
}

// At dawn the side view looks east past the glider at the low sun. Its glow must brighten the sky
// round the disc: ray by ray out from the disc's middle, the sky just outside the disc is not
// darker than the sky beyond the glow. Clouds or the glider may cross a few rays; the median
// ray speaks for the sky.
TEST_F(VantNowRun, TheSunsGlowBrightensTheSkyRoundIt) {
    set_line(home_ / "Flight.txt", 1, "#2025-06-21 05:00:00#");
    const ProgramRun run =
        run_program(home_, std::string("step 20\nseed 1\ndraw 10\nkey 10 ") + kF4 + "\ncapture 30\n" + ending(40));
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    const Bitmap shot = only_shot(home_, "frame_pictures_sun.bmp");
    ASSERT_EQ(shot.width, 1024);

    const Disc sun = round_white_blob(shot);
    ASSERT_GT(sun.radius, 10) << "no sun on the screen";
    const auto light_at = [&](double a, double f) {
        const int x = static_cast<int>(sun.x + f * sun.radius * std::cos(a));
        const int y = static_cast<int>(sun.y + f * sun.radius * std::sin(a));
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return -1000;
        return light(shot.at(x, y));
    };
    std::vector<int> steps;
    for (int k = 0; k < 48; ++k) {
        const double a = k * 2 * 3.14159265 / 48;
        int near = 0, far = 0;
        for (double f : {1.4, 1.7, 2.0}) near += light_at(a, f);
        for (double f : {4.4, 4.7, 5.0}) far += light_at(a, f);
        if (std::min(near, far) >= 0) steps.push_back((near - far) / 3);
    }
    ASSERT_GE(steps.size(), 12u) << "the sun stands at the edge of the screen";
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2), steps.end());
    EXPECT_GE(steps[steps.size() / 2], 0) << "a dark ring round the sun";
}

}  // namespace

