#include <vector>

#include "terrain/tests/terrain_fixture.h"

namespace vant::test {
namespace {

// File sample (a, b) holds 100 a + b, so every cached value names the sample it came from.
std::vector<int16_t> numbered_samples() {
    std::vector<int16_t> s;
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) s.push_back(static_cast<int16_t>(100 * a + b));
    return s;
}

class ElevationTilesTest : public TerrainTest {};

TEST_F(ElevationTilesTest, FileNameMarksTheTileOfItsCornerCell) {
    make_scenery(32, 16, 160);
    EXPECT_EQ(elevation_tile_name(33, 65), "DM032064.dat");
    write_tile(33, 65, numbered_samples());
    Lee_DMs();
    EXPECT_EQ(NumRanurasDM, 1);
    EXPECT_NE(TieneDM(1, 2), 0);
    EXPECT_EQ(TieneDM(2, 1), 0);
    EXPECT_EQ(CargadaDM(1, 2), 0);
}

TEST_F(ElevationTilesTest, NoFolderMeansNoSlots) {
    make_scenery(16, 16, 160);
    Lee_DMs();
    EXPECT_EQ(NumRanurasDM, 0);
    EXPECT_EQ(RanurasDM.upper(), -1);
}

// A folder under a tile's name is listed with the tiles but is none: the ground there is taken from
// the cells, as for a tile no longer readable (read as a file it gave a tile of sea level).
TEST_F(ElevationTilesTest, AFolderUnderATilesNameIsNoTile) {
    make_scenery(16, 16, 160);
    write_tile(33, 33, numbered_samples());
    folder.write("Terrain/Test/DMs/" + elevation_tile_name(17, 33) + "/inside.dat", "");
    Lee_DMs();
    EXPECT_EQ(load_elevation_tile(17, 33), -1);
    EXPECT_EQ(CargadaDM(1, 2), 0);
    EXPECT_EQ(load_elevation_tile(33, 33), 0);
}

TEST_F(ElevationTilesTest, TwoHundredFilesGet121SlotsAndAreAllMarked) {
    make_scenery(16, 16, 240);   // 15 x 15 tiles
    for (int n = 0; n < 200; ++n) write_tile(1 + 16 * (n % 15), 1 + 16 * (n / 15), {0});
    Lee_DMs();
    EXPECT_EQ(NumRanurasDM, 121);
    int marked = 0;
    for (int i = 0; i <= 14; ++i)
        for (int j = 0; j <= 14; ++j) marked += TieneDM(i, j) != 0;
    EXPECT_EQ(marked, 200);
}

TEST_F(ElevationTilesTest, SixteenStepsKeepTheOddFileSamples) {
    make_scenery(16, 16, 160);
    write_tile(17, 33, numbered_samples());
    Lee_DMs();
    const int16_t slot = load_elevation_tile(17, 33);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(MuestrasDM(slot, 0, 0), 101);     // file sample (1, 1)
    EXPECT_EQ(MuestrasDM(slot, 15, 15), 3131);  // file sample (31, 31)
    EXPECT_EQ(MuestrasDM(slot, 3, 5), 711);     // file sample (7, 11)
    EXPECT_NE(CargadaDM(1, 2), 0);
    EXPECT_EQ(find_elevation_tile(17, 33), 0);
    // Neighbouring steps (2, 5) and (4, 5) hold 511 and 911, (3, 4) and (3, 6) 709 and 713, each
    // pair two cells of 250 m apart: the normal runs along (-400 / 500, 1, -4 / 500).
    const Vector3 n = NormalesDM(slot, 3, 5);
    EXPECT_NEAR(n.x / n.y, -400.0f / 500.0f, 1e-4);
    EXPECT_NEAR(n.z / n.y, -4.0f / 500.0f, 1e-4);
}

TEST_F(ElevationTilesTest, EvictionKeepsFiveTilesAndDropsOneCellMore) {
    make_scenery(16, 16, 240);
    write_tile(33, 33, numbered_samples());
    Lee_DMs();
    ASSERT_EQ(load_elevation_tile(33, 33), 0);
    const float cell = 250;
    evict_elevation_tiles((33 + 80) * cell + 1, (33 + 80) * cell + 1);
    EXPECT_EQ(find_elevation_tile(33, 33), 0);
    evict_elevation_tiles((33 + 81) * cell + 1, 33 * cell);
    EXPECT_EQ(find_elevation_tile(33, 33), -1);
    EXPECT_EQ(CargadaDM(2, 2), 0);
    EXPECT_EQ(load_elevation_tile(33, 33), 0);
    empty_elevation_tiles();
    EXPECT_EQ(find_elevation_tile(33, 33), -1);
    EXPECT_NE(TieneDM(2, 2), 0);
}

}  // namespace
}  // namespace vant::test
