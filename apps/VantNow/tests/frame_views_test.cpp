// The views of the real program at 640 x 480: the cockpit with its panel, dials and HUD lines, the
// own propeller's disc before the tow plane's seat, the outside view of the own glider with its
// wheel, the hangar and the village blocks, the sky and its clouds, and the flight computer's page.
#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

bool dark(const Pixel& p) { return std::max({p.r, p.g, p.b}) < 50; }
bool bright(const Pixel& p) { return std::min({p.r, p.g, p.b}) > 170; }
int spread(const Pixel& p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}); }
// Luminance, for telling text from its screen and sky from cloud.
int light(const Pixel& p) { return (p.r * 3 + p.g * 6 + p.b) / 10; }
bool cloud_white(const Pixel& p) { return std::min({p.r, p.g, p.b}) > 200 && spread(p) < 30; }

void small_window(const fs::path& home) {
    set_line(home / "Vant.ini", 2, "640");
    set_line(home / "Vant.ini", 3, "480");
}

// Centre of the dark pixels of a box: a dial face on the lighter panel.
bool dial_centre(const Bitmap& shot, int x0, int y0, int x1, int y1, double& cx, double& cy) {
    double sx = 0, sy = 0;
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (dark(shot.at(x, y))) sx += x, sy += y, ++n;
    if (n == 0) return false;
    cx = sx / static_cast<double>(n), cy = sy / static_cast<double>(n);
    return true;
}

// Bright pixels in the upper half of a ring about a dial's centre: only the needle crosses it
// there (the scale and its figures lie further out); their mean direction, degrees
// counter-clockwise from the right.
int needle_direction(const Bitmap& shot, double cx, double cy, double& degrees) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = static_cast<int>(cy) - 18; y <= static_cast<int>(cy); ++y)
        for (int x = static_cast<int>(cx) - 18; x <= static_cast<int>(cx) + 18; ++x) {
            const double dx = x - cx, dy = cy - y, r = std::hypot(dx, dy);
            if (r < 11 || r > 18 || !bright(shot.at(x, y))) continue;
            sx += dx / r, sy += dy / r, ++n;
        }
    degrees = std::atan2(sy, sx) * 180 / std::numbers::pi;
    return n;
}

bool orange(const Pixel& p) { return p.r > 180 && p.g > 60 && p.g < 170 && p.b < 110; }

// A sprite dial's needle, found from its hub as the ray with the most needle pixels (white body,
// orange tip) out to 20 pixels, then walked outwards from its first such pixel until three in a
// row are not the needle's.
struct SpriteNeedle {
    double tip = 0, body = 0;   // mean distance from the hub of the orange and of the white pixels
    int end = 0;                // the farthest of the needle's pixels from the hub
};
SpriteNeedle sprite_needle(const Bitmap& shot, double hx, double hy) {
    const auto needle = [](const Pixel& p) { return bright(p) || orange(p); };
    const auto at = [&](double a, int r) {
        return shot.at(static_cast<int>(std::lround(hx + r * std::cos(a))), static_cast<int>(std::lround(hy - r * std::sin(a))));
    };
    // The needle is some pixels wide: of the rays that find it whole, the middle one.
    int counts[360] = {}, most = 0;
    for (int d = 0; d < 360; ++d) {
        for (int r = 4; r <= 20; ++r) counts[d] += needle(at(d * std::numbers::pi / 180, r)) ? 1 : 0;
        most = std::max(most, counts[d]);
    }
    double ux = 0, uy = 0;
    for (int d = 0; d < 360; ++d)
        if (counts[d] == most) ux += std::cos(d * std::numbers::pi / 180), uy += std::sin(d * std::numbers::pi / 180);
    const double best = std::atan2(uy, ux);
    SpriteNeedle found;
    double tips = 0, bodies = 0;
    int r = 0, misses = 0;
    while (r < 70 && !needle(at(best, r))) ++r;
    for (; r < 70 && misses < 3; ++r) {
        const Pixel p = at(best, r);
        if (!needle(p)) {
            ++misses;
            continue;
        }
        misses = 0;
        if (orange(p)) found.tip += r, ++tips;
        else found.body += r, ++bodies;
    }
    // How far the needle reaches: its pixels joined to the ray's, wherever they run (a needle off
    // its hub leaves the ray).
    std::vector<std::pair<int, int>> todo;
    std::set<std::pair<int, int>> seen;
    for (int k = 8; k <= 20 && todo.empty(); ++k) {
        const int x = static_cast<int>(std::lround(hx + k * std::cos(best))), y = static_cast<int>(std::lround(hy - k * std::sin(best)));
        if (needle(shot.at(x, y))) todo.push_back({x, y}), seen.insert({x, y});
    }
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        found.end = std::max(found.end, static_cast<int>(std::hypot(x - hx, y - hy)));
        for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
            if (std::hypot(nx - hx, ny - hy) < 70 && needle(shot.at(nx, ny)) && seen.insert({nx, ny}).second)
                todo.push_back({nx, ny});
    }
    found.tip = tips > 0 ? found.tip / tips : 0;
    found.body = bodies > 0 ? found.body / bodies : 0;
    return found;
}

// A ground start at a standstill with the sprite dials of assistance level 2 (one press of I) over
// the cockpit. Each sprite needle runs from its hub with its orange tip outermost and ends inside
// its face, 36 pixels in radius; the built-in airspeed needle rests on its stop at the card's
// first mark, 40 km/h, 246 degrees counter-clockwise from the right.
TEST_F(VantNowRun, AtAStandstillTheNeedlesRestOnTheirStopsAndTheSpriteNeedlesPointFromTheirHubs) {
    small_window(home_);
    set_line(home_ / "Vant.ini", 10, "#TRUE#");
    const ProgramRun run = run_program(home_, std::string("step 20\nseed 1\ndraw 5\nkey 3 0x49\nstate 29\ncapture 30\n"
                                                          "key 40 ") + kEsc + "\nkey 46 " + kY + "\n");
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_EQ(run.states[0]["on_ground"], 1);
    EXPECT_LT(run.states[0]["speed_kmh"], 5);
    EXPECT_EQ(run.states[0]["assistance"], 2);
    const std::vector<fs::path> shots = screenshots(home_);
    ASSERT_EQ(shots.size(), 1u);
    keep_screenshot(shots[0], "frame_views_standstill.bmp");
    const Bitmap shot = read_bitmap(shots[0]);
    ASSERT_EQ(shot.width, 640);

    // The hubs: (0.04 W + 38, 0.8 H + 39) and 90 pixels right of it, less a pixel.
    struct Hub {
        const char* name;
        double x, y;
    };
    for (const Hub& hub : {Hub{"vario", 63.1, 422.5}, Hub{"airspeed", 152.1, 422.5}}) {
        SCOPED_TRACE(hub.name);
        const SpriteNeedle n = sprite_needle(shot, hub.x, hub.y);
        EXPECT_GT(n.tip, n.body) << "the orange tip outermost";
        EXPECT_GT(n.tip, 17);
        EXPECT_LT(n.end, 37) << "inside the face";
    }

    // The built-in airspeed dial, the left one of the upper row, and its needle's orange tip.
    double cx = 0, cy = 0;
    ASSERT_TRUE(dial_centre(shot, 130, 270, 230, 380, cx, cy));
    double sx = 0, sy = 0;
    int tip = 0;
    for (int y = static_cast<int>(cy) - 40; y <= static_cast<int>(cy) + 40; ++y)
        for (int x = static_cast<int>(cx) - 40; x <= static_cast<int>(cx) + 40; ++x)
            if (orange(shot.at(x, y))) sx += x - cx, sy += cy - y, ++tip;
    ASSERT_GE(tip, 3);
    double degrees = std::atan2(sy, sx) * 180 / std::numbers::pi;
    if (degrees < 0) degrees += 360;
    EXPECT_NEAR(degrees, 246, 15);

    // Below the compass drum, on the panel's centre line, the face: no ground, sky or pilot seen
    // through it.
    EXPECT_GT(share(shot, 305, 268, 335, 285, [](const Pixel& p) { return spread(p) < 20 && light(p) < 110; }), 0.9);
    // Above the drum, between the yaw string's tape and the drum's frame, the coaming at the front
    // of the cockpit: its grey, not the field and the tow plane seen through a slot in it.
    EXPECT_GT(share(shot, 306, 223, 334, 232, [](const Pixel& p) { return spread(p) < 20 && light(p) < 110; }), 0.9);
}

// The tow plane flown from its seat in the quick flight's air start, its engine running from the
// start, once with its seat layout's height shift at 0 and once at -0.3 m: the shift lowers the
// turning propeller's disc in front of the seat, and nothing else of the view moves. The tow plane
// has no panel, so the disc is all that the shift can move.
TEST_F(VantNowRun, TheSeatLayoutsHeightShiftLowersTheOwnPropellerDisc) {
    std::vector<Bitmap> shots;
    for (const char* drop : {"0", "-0.3"}) {
        SCOPED_TRACE(drop);
        fresh_home();
        small_window(home_);
        set_line(home_ / "Pilots" / "VantiaClub.txt", 1, "1,\"Tug\",\"D-V01\",\"EXPERT\",\"Anna\",\"\",\"Vantia\",0,2631910,\"V1\"");
        write_file(home_ / "Aircrafts" / "Panels" / "Tug.sit", std::string("0.1,-0.1,0\r\n") + drop + "\r\n");
        const ProgramRun run = run_program(home_, std::string("step 20\nseed 1\ndraw 5\nstate 15\n"
                                                              "capture 15\nkey 30 ") + kEsc + "\nkey 36 " + kY + "\n");
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), 1u);
        EXPECT_EQ(run.states[0]["engine_state"], 2);
        EXPECT_EQ(run.states[0]["panel_type"], 0);
        const std::vector<fs::path> files = screenshots(home_);
        ASSERT_EQ(files.size(), 1u);
        keep_screenshot(files[0], std::string("frame_views_tug_seat_drop") + drop + ".bmp");
        shots.push_back(read_bitmap(files[0]));
        ASSERT_EQ(shots.back().width, 640);
    }
    const auto differ = [&](int y0, int y1) {
        long n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 640; ++x) {
                const Pixel a = shots[0].at(x, y), b = shots[1].at(x, y);
                n += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
            }
        return static_cast<double>(n) / (640.0 * (y1 - y0));
    };
    // The sky and the horizon stay where they were; the disc's blur over the ground below moves.
    EXPECT_EQ(differ(0, 200), 0);
    EXPECT_GT(differ(300, 480), 0.3);
}

// The air start of the quick flight: the cockpit at yield 20, the outside view (F3) at yield 45.
TEST_F(VantNowRun, TheCockpitShowsItsDialsAndTheOutsideViewTheGliderOnItsWheel) {
    small_window(home_);
    // Every fifth pass draws, and each pass before a capture.
    const ProgramRun run = run_program(home_, std::string("step 20\nseed 1\ndraw 5\ncapture 20\nkey 25 ") + kF3 +
                                                  "\ncapture 45\nkey 60 " + kEsc + "\nkey 66 " + kY + "\n");
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    const std::vector<fs::path> shots = screenshots(home_);
    ASSERT_EQ(shots.size(), 2u);
    keep_screenshot(shots[0], "frame_views_cockpit.bmp");
    keep_screenshot(shots[1], "frame_views_outside.bmp");

    const Bitmap cockpit = read_bitmap(shots[0]);
    ASSERT_EQ(cockpit.width, 640);
    // The upper row of three dials below the coaming, each a dark face with a light scale: a face
    // without holes, or dials left behind it, leaves an even grey here. The glider's pitch moves
    // the row a little on the screen.
    struct Dial {
        const char* name;
        int x, y;   // about where its centre lies
    };
    const Dial dials[] = {{"airspeed", 176, 385}, {"vario", 320, 385}, {"altimeter", 464, 385}};
    double speed_x = 0, speed_y = 0;
    for (const Dial& d : dials) {
        SCOPED_TRACE(d.name);
        double cx = 0, cy = 0;
        ASSERT_TRUE(dial_centre(cockpit, d.x - 40, d.y - 40, d.x + 40, d.y + 40, cx, cy));
        EXPECT_NEAR(cx, d.x, 10);
        EXPECT_NEAR(cy, d.y, 20);
        const int x = static_cast<int>(cx), y = static_cast<int>(cy);
        EXPECT_GT(share(cockpit, x - 30, y - 30, x + 30, y + 30, dark), 0.3);
        EXPECT_GT(share(cockpit, x - 30, y - 30, x + 30, y + 30, bright), 0.01);
        if (d.x == dials[0].x) speed_x = cx, speed_y = cy;
    }
    // Below the vario the top of the artificial horizon: its sky.
    EXPECT_GT(share(cockpit, 300, 445, 340, 480, [](const Pixel& p) { return p.b > p.r + 40; }), 0.2);
    // The airspeed needle at some 90 km/h points up and to the left, between the 80 and the 100
    // of the scale.
    double degrees = 0;
    ASSERT_GE(needle_direction(cockpit, speed_x, speed_y, degrees), 4);
    EXPECT_GT(degrees, 100);
    EXPECT_LT(degrees, 155);
    // The HUD lines at the lower left: light text over the dark cockpit.
    EXPECT_GT(share(cockpit, 30, 430, 230, 462, bright), 0.02);
    // Above the coaming the pilot looks out through clear glass: sky, clouds and ground, with no
    // dark bow of the cockpit across the middle of the view.
    const auto open = [](const Pixel& p) { return sky_blue(p) || grass(p) || whitish(p); };
    const auto frame = [](const Pixel& p) { return spread(p) < 15 && std::max({p.r, p.g, p.b}) < 110; };
    EXPECT_GT(share(cockpit, 120, 60, 520, 200, open), 0.95);
    EXPECT_LT(share(cockpit, 120, 60, 520, 200, frame), 0.02);

    const Bitmap outside = read_bitmap(shots[1]);
    ASSERT_EQ(outside.width, 640);
    // The white glider against the sky, and its wheel: dark grey pixels with sky or cloud next to
    // them.
    EXPECT_GT(share(outside, 100, 100, 540, 300, whitish), 0.005);
    int wheel = 0;
    for (int y = 2; y < outside.height * 7 / 10; ++y)
        for (int x = 2; x < outside.width - 2; ++x) {
            const Pixel p = outside.at(x, y);
            if (std::max({p.r, p.g, p.b}) >= 60 || spread(p) > 12) continue;
            bool by_sky = false;
            const auto open = [](const Pixel& q) { return sky_blue(q) || cloud_white(q); };   // sky or a cloud behind
            for (int k = -2; k <= 2 && !by_sky; ++k) by_sky = open(outside.at(x + k, y)) || open(outside.at(x, y + k));
            wheel += by_sky ? 1 : 0;
        }
    EXPECT_GE(wheel, 3);
}

// A ground start in the launch queue of "Vantia Field": the outside camera stands ahead of the
// glider and looks back along the runway. The world's hangar is moved into that view, 110 m
// behind the glider, and the meadow gets the village's buildings, so both are in the picture.
TEST_F(VantNowRun, TheOutsideViewOnTheFieldShowsTheHangarAndTheVillageBlocks) {
    small_window(home_);
    set_line(home_ / "Vant.ini", 10, "#TRUE#");
    write_file(home_ / "Terrain/Vantia/Structures.txt", "\"Hangar\",11891,11863,0,140,1\r\n");
    fs::copy_file(home_ / "Terrain/Vantia/landscape4.bui", home_ / "Terrain/Vantia/landscape2.bui",
                  fs::copy_options::overwrite_existing);
    const ProgramRun run = run_program(home_, std::string("step 20\nseed 1\ndraw 5\nstate 2\nkey 25 ") + kF3 +
                                                  "\ncapture 45\nkey 60 " + kEsc + "\nkey 66 " + kY + "\n");
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), 1u);
    ASSERT_EQ(run.states[0]["on_ground"], 1);
    const std::vector<fs::path> shots = screenshots(home_);
    ASSERT_EQ(shots.size(), 1u);
    keep_screenshot(shots[0], "frame_views_field.bmp");
    const Bitmap field = read_bitmap(shots[0]);
    ASSERT_EQ(field.width, 640);

    // The hangar left of the glider: grey walls under a brown roof, neither grass nor sky.
    const auto wall = [](const Pixel& p) { return spread(p) < 12 && p.g > 50 && p.g < 130; };
    const auto roof = [](const Pixel& p) { return p.r > p.g + 25 && p.r > 55 && p.r < 140; };
    EXPECT_GT(share(field, 100, 180, 240, 235, wall), 0.2);
    EXPECT_GT(share(field, 100, 180, 240, 235, roof), 0.04);
    // Light grey blocks over the green hills, away from the glider and the hangar.
    const auto block = [](const Pixel& p) { return spread(p) < 25 && p.g > 120 && p.g < 185; };
    const int blocks_left = static_cast<int>(share(field, 0, 150, 100, 200, block) * 100 * 50);
    const int blocks_right = static_cast<int>(share(field, 400, 150, 640, 200, block) * 240 * 50);
    EXPECT_GE(blocks_left + blocks_right, 20);
}

// The air start seen from outside, looking level past the glider at the cumulus over the haze,
// and the first page of the flight computer in the cockpit.
TEST_F(VantNowRun, TheSkyHazesDownToTheHorizonCloudsAreSoftAndTheComputerReadsInItsScreen) {
    small_window(home_);
    const ProgramRun run = run_program(home_, std::string("step 20\nseed 1\nkey 3 ") + kF3 + "\ncapture 20\nkey 25 " +
                                                  kF3 + "\nkey 27 0x43\ncapture 40\nkey 60 " + kEsc + "\nkey 66 " +
                                                  kY + "\n");
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    const std::vector<fs::path> shots = screenshots(home_);
    ASSERT_EQ(shots.size(), 2u);
    keep_screenshot(shots[0], "frame_views_sky.bmp");
    keep_screenshot(shots[1], "frame_views_computer.bmp");

    const Bitmap sky = read_bitmap(shots[0]);
    ASSERT_EQ(sky.width, 640);
    // Row by row the mean of the sky's own pixels (clouds and the HUD's lines at the left left
    // out): it lightens from the top towards the horizon without a step.
    std::vector<int> rows;
    for (int y = 0; y < sky.height; ++y) {
        long sum = 0, n = 0;
        for (int x = 120; x < sky.width; ++x) {
            const Pixel p = sky.at(x, y);
            if (!sky_blue(p)) continue;
            sum += light(p), ++n;
        }
        if (n < sky.width / 3) break;   // the ground, or clouds across most of the row
        rows.push_back(static_cast<int>(sum / n));
    }
    ASSERT_GT(rows.size(), 150u);
    for (size_t y = 1; y < rows.size(); ++y) EXPECT_LE(std::abs(rows[y] - rows[y - 1]), 6) << "row " << y;
    // Under the quick flight's weather the stratus deck greys the zenith, so the lightening is mild.
    EXPECT_GT(rows.back() - rows.front(), 8);

    // Clouds in the view, their rims soft: along a row, where clear sky ends and a cloud's white
    // follows within a few pixels, blended pixels lie between them; a hard rim puts the white
    // right next to the clear sky. The near clouds, high in the view, are large enough to show
    // their rims; far down towards the horizon a rim shrinks below a pixel.
    int cloud = 0, hard = 0, soft = 0;
    for (int y = 0; y < static_cast<int>(rows.size()) / 2; ++y) {
        const auto clear = [&](const Pixel& p) { return sky_blue(p) && light(p) <= rows[static_cast<size_t>(y)] + 8; };
        for (int x = 1; x < sky.width - 8; ++x) {
            cloud += cloud_white(sky.at(x, y)) ? 1 : 0;
            if (!clear(sky.at(x - 1, y)) || clear(sky.at(x, y))) continue;   // clear sky ends at x
            for (int k = 0; k <= 8; ++k)
                if (cloud_white(sky.at(x + k, y))) {
                    (k == 0 ? hard : soft) += 1;
                    break;
                }
        }
    }
    EXPECT_GT(cloud, 500);
    EXPECT_GT(soft, 40);
    EXPECT_LT(hard * 10, soft);

    // The computer's screen stands 300 pixels above the window's bottom; its first page writes
    // the followed point, the turn and its times in rows from 82 pixels down. Each row reads as
    // dark text on the light screen, the screen runs on right of the longest (the times, eight
    // "#" while no speed is known) and below the last one.
    const Bitmap computer = read_bitmap(shots[1]);
    ASSERT_EQ(computer.width, 640);
    const int top = computer.height - 300;
    const auto screen = [](const Pixel& p) { return light(p) > 170; };
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        const int y0 = top + 82 + 18 * row;
        int text = 0;
        for (int y = y0; y < y0 + 14; ++y)
            for (int x = 130; x < 240; ++x) text += light(computer.at(x, y)) < 150 ? 1 : 0;
        EXPECT_GE(text, 8);
        EXPECT_GT(share(computer, 130, y0, 240, y0 + 14, screen), 0.6);
        EXPECT_GT(share(computer, 256, y0, 264, y0 + 14, screen), 0.6);
    }
    EXPECT_GT(share(computer, 20, top + 188, 240, top + 194, screen), 0.9);
    EXPECT_GT(share(computer, 20, top + 58, 240, top + 62, screen), 0.9);
}

}  // namespace
