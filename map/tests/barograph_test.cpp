// The barograph's plot of a hand-made track over the fixture scenery: altitude grid and labels,
// time scale with its gaps, trace colours, ground profile, reached-point marks and the cursor.
#include <gtest/gtest.h>

#include <algorithm>

#include "map/map.h"
#include "map/tests/barograph_fixture.h"
#include "map/tests/map_fixture.h"
#include "records/records.h"

namespace vant {
namespace {

// Every character 6 pixels wide, every line 10 high.
const BaroFont kFont = {[](const std::string& t) { return 6.0f * static_cast<float>(t.size()); },
                        [](const std::string&) { return 10.0f; }};

class BarographTest : public ::testing::Test {
protected:
    void SetUp() override { test::make_barograph_track(folder); }
    void TearDown() override { reset_map_globals(); }
    static std::vector<BaroLine> lines_of(const BaroPlot& p, uint32_t rgb, bool vertical) {
        std::vector<BaroLine> out;
        for (const BaroLine& l : p.lines)
            if (l.rgb == rgb && (l.x1 == l.x2) == vertical) out.push_back(l);
        return out;
    }
    vant::testing::TempProgramFolder folder;
};

TEST_F(BarographTest, GridLabelsAndTraceShareOneAltitudeScale) {
    const BaroPlot p = plot_barograph(500, 250, kFont, kFont);
    // Altitudes 300..1100 widened by 5 % give 260..1140: the grid runs 200..1200 in 200 m steps.
    const std::vector<BaroLine> rows = lines_of(p, 0xDCDCDC, false);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_FLOAT_EQ(rows.front().y1, 250);   // 200 m at the bottom
    EXPECT_FLOAT_EQ(rows.back().y1, 0);      // 1200 m at the top
    std::vector<std::string> labels;
    for (const BaroText& t : p.texts)
        if (!t.in_plot && t.text.find(':') == std::string::npos) labels.push_back(t.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"  200", "  400", "  600", "  800", " 1000", " 1200"}));
    // The 1100 m fix lies on the same scale: 90 % up; its colour is mostly azure (red
    // 0.1 x 255 = 25.5 in floats just below the half, blue 229.5 to even).
    const BaroLine* top = nullptr;
    for (const BaroLine& l : p.lines)
        if ((l.rgb & 0xFF00) == 0x9600 && (!top || l.y2 < top->y2)) top = &l;
    ASSERT_NE(top, nullptr);
    EXPECT_FLOAT_EQ(top->y2, 25);
    EXPECT_EQ(top->rgb, 0x1996E6u);
}

TEST_F(BarographTest, TimeScaleStartsAtTheFirstPlottedFixAndDrawsGapsNarrow) {
    const BaroPlot p = plot_barograph(500, 250, kFont, kFont);
    // Fix 1 lies below the lowest ground and is left out; the plot starts at fix 2. Its interval
    // from fix 1 is 10 s, then 10 s, 10 s, a 10-minute gap drawn as 15 s: the landing at 45 s.
    EXPECT_NEAR(p.HorasTotales, 45.0f / 3600 + 0.15f, 1e-6);
    std::vector<std::string> times;
    for (const BaroText& t : p.texts)
        if (!t.in_plot && t.text.size() == 5 && t.text[2] == ':') times.push_back(t.text);
    ASSERT_EQ(times.size(), 11u);
    EXPECT_EQ(times.front(), "12:00");
    EXPECT_EQ(lines_of(p, 0xDCDCDC, true).size(), 11u + 5u);   // time grid and one ground line per fix
    // Marks: turnpoint 1 at fix 3 (20 s) with its label, the landing at fix 5 (45 s) without.
    const std::vector<BaroLine> marks = lines_of(p, 0x0000FF, true);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[0].x1, 20.0f / 3600 / p.HorasTotales * 500, 1e-3);
    EXPECT_NEAR(marks[1].x1, 45.0f / 3600 / p.HorasTotales * 500, 1e-3);
    EXPECT_TRUE(marks[0].dotted);
    int labels = 0;
    for (const BaroText& t : p.texts) labels += t.in_plot && t.text.rfind("WP-", 0) == 0;
    EXPECT_EQ(labels, 1);
}

TEST_F(BarographTest, GroundProfileStandsOnTheScenery) {
    const BaroPlot p = plot_barograph(500, 250, kFont, kFont);
    // The track flies over x = 20 km, where the fixture's ground is 500 m: 30 % of 200..1200.
    int grounds = 0;
    for (const BaroLine& l : lines_of(p, 0xDCDCDC, true))
        if (l.y1 == 250 && l.y2 != 0) {
            ++grounds;
            EXPECT_FLOAT_EQ(l.y2, 175);
        }
    EXPECT_EQ(grounds, 5);
}

TEST_F(BarographTest, OddTracksDrawWhatTheyCanAndTheCursorStaysInside) {
    // All at one altitude: the grid still spans 200 m, so the trace is drawn too.
    for (int32_t i = 1; i <= NumTraza; ++i) Traza[i].y = 700;
    BaroPlot p = plot_barograph(500, 250, kFont, kFont);
    EXPECT_FALSE(lines_of(p, 0xDCDCDC, false).empty());
    EXPECT_GT(std::count_if(p.lines.begin(), p.lines.end(), [](const BaroLine& l) { return (l.rgb & 0xFF00) == 0x9600; }), 0);
    // Fewer reached-point entries than route points: the missing ones count as never reached.
    PasoRuta.redim(1);
    PasoRuta[1] = 3;
    p = plot_barograph(500, 250, kFont, kFont);
    EXPECT_EQ(lines_of(p, 0x0000FF, true).size(), 1u);
    float x = -1;
    EXPECT_FALSE(barograph_cursor_x(p, 0, x));
    EXPECT_TRUE(barograph_cursor_x(p, 1, x));
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(barograph_cursor_x(p, NumTraza + 1, x));
    // Nothing at or above the lowest ground: an empty plot and no cursor.
    NumTraza = 0;
    p = plot_barograph(500, 250, kFont, kFont);
    EXPECT_TRUE(p.lines.empty());
    EXPECT_FALSE(barograph_cursor_x(p, 1, x));
}

}  // namespace
}  // namespace vant
