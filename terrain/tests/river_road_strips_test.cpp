#include <cmath>

#include "terrain/tests/texture_fixture.h"

namespace vant::testing {
namespace {

// Tiny's 500 m cells; the window's first cell is 0 and H = 16, so its centre lies at 8000 m.
class StripTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        EsquinaCeldas = {0, 0};
        VentanaCeldas = 16;
        PuntosRios.redim(10);
        PuntosCarreteras.redim(10);
    }
    // A line of points k0..k1 through the given positions.
    static void line(ZeroBasedTable<LinePoint>& points, int16_t& count, std::vector<std::pair<float, float>> at) {
        const int16_t first = static_cast<int16_t>(count + 1);
        for (size_t n = 0; n < at.size(); ++n) {
            LinePoint& p = points[++count];
            p.first = first;
            p.joins = n + 1 < at.size() ? static_cast<int16_t>(count + 1) : int16_t{-1};
            p.x = at[n].first, p.z = at[n].second;
        }
    }
    static float width(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

// A one-segment river is a last segment: 2000 m gives n = Round(2 x 2000 / 500) = 8 pieces of
// 250 m that each advance 248 m, so the strip stops 16 m short; 600 m wide, no taper.
TEST_F(StripTest, ALastSegmentStopsShort) {
    line(PuntosRios, NumPuntosRios, {{7000, 8000}, {9000, 8000}});
    InitializeBlendedRivers();
    ASSERT_GE(PiezasRio.upper(), 8);
    EXPECT_NEAR(PiezasRio[8].C.x, 7000 + 8 * 248, 1e-2);
    EXPECT_NEAR(width(PiezasRio[1].A, PiezasRio[1].B), 600, 1e-2);
    EXPECT_FLOAT_EQ(PiezasRio[1].Paso, 0);   // emitted
    ASSERT_NE(BufferRios, 0u);
    EXPECT_EQ(AnillosRios.upper(), 17);
    EXPECT_EQ(AnillosRios[0], 0);
    EXPECT_EQ(AnillosRios[17], 16);   // every piece lies within the window: 8 pieces, 16 triangles
}

// A river's first segment widens piece by piece; its last piece bends into the next segment,
// reaching past the corner by 15 m at a right angle.
TEST_F(StripTest, AFirstSegmentTapersAndBends) {
    line(PuntosRios, NumPuntosRios, {{7000, 8000}, {8000, 8000}, {8000, 9000}});
    InitializeBlendedRivers();
    // 1000 m: 4 pieces. Piece 1 from width 0 to 150 m, piece 3 to 450 m, piece 4 the bend.
    EXPECT_NEAR(width(PiezasRio[1].A, PiezasRio[1].B), 0, 1e-3);
    EXPECT_NEAR(width(PiezasRio[1].C, PiezasRio[1].D), 150, 1e-2);
    EXPECT_NEAR(width(PiezasRio[3].C, PiezasRio[3].D), 450, 1e-2);
    EXPECT_NEAR(width(PiezasRio[4].A, PiezasRio[4].B), 600, 1e-2);
    EXPECT_NEAR(PiezasRio[4].C.x, 8015, 1e-2);
}

TEST_F(StripTest, RoadsKeepTheirWidthAndShortenByOneMetre) {
    line(PuntosCarreteras, NumPuntosCarreteras, {{7000, 8000}, {8000, 8000}, {8000, 9000}});
    InitializeBlendedRoads();
    EXPECT_NEAR(width(PiezasCarretera[1].A, PiezasCarretera[1].B), 400, 1e-2);
    EXPECT_NEAR(PiezasCarretera[4].C.x, 8015, 1e-2);   // the bend piece, as for rivers
    EXPECT_NEAR(PiezasCarretera[8].C.z, 8000 + 4 * 249, 1e-2);
}

TEST_F(StripTest, ShortOrFarSegmentsGiveNothing) {
    line(PuntosRios, NumPuntosRios, {{8000, 8000}, {8100, 8000}});     // n = Round(0.4) = 0
    line(PuntosRios, NumPuntosRios, {{7000, 8000}, {28001, 8000}});    // 20001 m from the centre
    InitializeBlendedRivers();
    EXPECT_EQ(BufferRios, 0u);
    for (int r = 0; r <= 17; ++r) EXPECT_EQ(AnillosRios[r], 0) << r;
}

}  // namespace
}  // namespace vant::testing
