#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "map/map.h"
#include "map/weather.h"
#include "records/records.h"

namespace vant {
namespace {

// One low of 900 mbar (value -100) at the origin of a 160 km scenery. Its field is
// min(0, 80 d - 100) at distance d (the field's scale is 160 km / 160 = 1), sampled every 0.2
// from -5 to 5: a sample sits on the low itself and on every multiple of 0.2 along the axes.
class IsobarTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_map_globals();
        AnchoTerrenoKm = LargoTerrenoKm = 160;
        NumMeteo = 1;
        Meteo.redim(1);
        Tipo_Meteo& low = Meteo[1];
        low.type = 1;
        low.points_used = 1;
        low.values[0] = low.current_value = -100;
    }
    void TearDown() override { reset_records_globals(); }
    static float radius(const LineVertex& v) { return std::hypot(v.y, v.z); }
};

struct SegmentCase {
    const char* what;
    float x, z;          // a crossing that must (or must not) be an end of some segment
    bool present;
    int ends;            // how many segment ends meet there (each shared edge gives 2)
};

// Hand interpolation along the grid's edges: level -60 between samples 0.4 (-68) and 0.6 (-52)
// at 0.5; level -1 between 1.2 (-4) and 1.4 (0) at 1.35; level -80 between 0.2 (-84) and
// 0.4 (-68) at 0.25. Level -20 meets the samples at 1.0 exactly: no crossing there.
const SegmentCase kSegments[] = {
    {"-60 on +x", 0.5f, 0, true, 2},    {"-60 on -x", -0.5f, 0, true, 2}, {"-60 on +z", 0, 0.5f, true, 2},
    {"-1 on +x", 1.35f, 0, true, 2},    {"-1 on -z", 0, -1.35f, true, 2}, {"-80 on +x", 0.25f, 0, true, 2},
    {"-20 gap on +x", 1.0f, 0, false, 0}, {"-20 gap on +z", 0, 1.0f, false, 0},
};

TEST_F(IsobarTest, OneLowCrossesTheExpectedEdges) {
    const std::vector<LineVertex> v = contour_isobars(AnchoMapa());
    ASSERT_GE(v.size(), 2u);
    ASSERT_EQ(v.size() % 2, 0u);
    for (const SegmentCase& c : kSegments) {
        SCOPED_TRACE(c.what);
        int ends = 0;
        for (const LineVertex& p : v)
            if (std::abs(p.z - c.x) < 1e-5f && std::abs(p.y - c.z) < 1e-5f) ++ends;
        EXPECT_EQ(ends, c.ends);
    }
    for (const LineVertex& p : v) {
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.diffuse, 0x00000004u);
        // Every end lies near one of the rings at 0.25, 0.5, 0.75, 1 and 1.2375 (levels -80 to
        // -1); the -100 level meets the field only at its own sample and gives none.
        const float d = radius(p);
        EXPECT_TRUE(d > 0.2f && d < 1.42f) << d;
    }
    // Interior rings close: every end of the -60 ring is shared by exactly two segments.
    std::map<std::pair<long, long>, int> shared;
    for (const LineVertex& p : v)
        if (radius(p) > 0.4f && radius(p) < 0.6f) ++shared[{std::lround(p.z * 1e5), std::lround(p.y * 1e5)}];
    ASSERT_GT(shared.size(), 8u);
    for (const auto& [point, count] : shared) EXPECT_EQ(count, 2);
    // Levels go from high to low: the list starts on the -1 ring and ends on the -80 ring.
    EXPECT_GT(radius(v.front()), 1.2f);
    EXPECT_LT(radius(v.back()), 0.3f);
}

TEST_F(IsobarTest, NoWidthOrNoElementGivesNoSegment) {
    EXPECT_TRUE(contour_isobars(0).empty());
    NumMeteo = 0;
    EXPECT_TRUE(contour_isobars(AnchoMapa()).empty());
    // With no segment the lines already built stay.
    NumVerticesIsobaras = 12;
    Calcula_Isobaras();
    EXPECT_EQ(NumVerticesIsobaras, 12);
    AnchoTerrenoKm = 0;
    NumMeteo = 1;
    Calcula_Isobaras();
    EXPECT_EQ(NumVerticesIsobaras, 12);
}

}  // namespace
}  // namespace vant
