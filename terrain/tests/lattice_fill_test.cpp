#include <cmath>
#include <vector>

#include "terrain/tests/terrain_fixture.h"

namespace vant::test {
namespace {

class LatticeFillTest : public TerrainTest {
protected:
    // T = 8 cells of 500 m, M = 16: two lattice steps per cell. The camera over cell (100, 100)
    // puts the window origin at cell -7 and the lattice origin at cell 65 on both axes.
    void small_scenery(float height) {
        make_scenery(8, 16, 160);
        for (int x = 0; x <= 161; ++x)
            for (int z = 0; z <= 161; ++z) set_height(x, z, height);
        put_camera(100 * 500 + 250, 100 * 500 + 250);
    }
    void fill() {
        OrigenVentana = {-7, -7};
        Malla_TerD();
    }
};

TEST_F(LatticeFillTest, GapBetweenCellsBulgesByAFifthOfTheStep) {
    small_scenery(100);
    for (int z = 0; z <= 161; ++z) set_height(70, z, 200);   // lattice column 10
    fill();
    // By hand: 150 on the straight line, plus 2 x (100 / 10 x 2 / 2) x sin(pi / 2) = 20.
    for (int j = 1; j < 144; ++j) EXPECT_NEAR(Alturas(9, j), 170.0f, 1e-3) << "j = " << j;
    EXPECT_FLOAT_EQ(Alturas(8, 20), 100.0f);
    EXPECT_FLOAT_EQ(Alturas(10, 21), 200.0f);
    EXPECT_TRUE(CosturaPendiente);
}

TEST_F(LatticeFillTest, ElevationTileSuppliesItsBlockWithoutInterpolation) {
    small_scenery(100);
    std::vector<int16_t> samples;
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) samples.push_back(static_cast<int16_t>(1000 + 10 * a + b));
    write_tile(81, 89, samples);   // lattice corner (32, 48)
    Lee_DMs();
    fill();
    for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 16; ++b)
            ASSERT_FLOAT_EQ(Alturas(32 + a, 48 + b), 1000 + 10 * (2 * a + 1) + (2 * b + 1)) << a << "," << b;
    // The gap before the tile belongs to the cells' tile and curves up to the tile's first sample:
    // (100 + 1015) / 2 + |1015 - 100| / 5.
    EXPECT_FLOAT_EQ(Alturas(31, 50), 740.5f);
}

TEST_F(LatticeFillTest, BorderLiesOnLinesBetweenWindowTileCorners) {
    small_scenery(0);
    for (int x = 0; x <= 161; ++x)
        for (int z = 0; z <= 161; ++z) set_height(x, z, static_cast<float>((x * 37 + z * 53) % 211));
    fill();
    const int m = 16, p = 144;
    for (int a = 9; a <= 17; ++a)
        for (int b = 0; b < m; ++b) {
            const int k = (a - 9) * m + b;
            auto on_line = [&](float from, float to) { return from + (to - from) * b / m; };
            EXPECT_NEAR(Alturas(k, 0), on_line(AlturasEsquinas(a, 9), AlturasEsquinas(a + 1, 9)), 1e-3);
            EXPECT_NEAR(Alturas(0, k), on_line(AlturasEsquinas(9, a), AlturasEsquinas(9, a + 1)), 1e-3);
            EXPECT_NEAR(Alturas(k, p), on_line(AlturasEsquinas(a, 18), AlturasEsquinas(a + 1, 18)), 1e-3);
            EXPECT_NEAR(Alturas(p, k), on_line(AlturasEsquinas(18, a), AlturasEsquinas(18, a + 1)), 1e-3);
        }
    // Corner (9, 9) is cell (65, 65).
    EXPECT_FLOAT_EQ(AlturasEsquinas(9, 9), static_cast<float>((65 * 37 + 65 * 53) % 211));
    EXPECT_FLOAT_EQ(Alturas(p, p), static_cast<float>((137 * 37 + 137 * 53) % 211));
}

TEST_F(LatticeFillTest, LatticeBeyondTheGridIsSeaLevelFacingUp) {
    small_scenery(300);
    OrigenVentana = {57, -7};   // lattice cells 129..201 along x; the grid ends at cell 161
    Malla_TerD();
    // Cell 162 is lattice index 66.
    EXPECT_FLOAT_EQ(Alturas(66, 40), 0.0f);
    EXPECT_FLOAT_EQ(NormalesMalla(66, 40).y, 1.0f);
    EXPECT_FLOAT_EQ(Alturas(64, 40), 300.0f);
    EXPECT_FLOAT_EQ(AlturasEsquinas(14, 9), 0.0f);   // corner cell 169
    EXPECT_FLOAT_EQ(AlturasEsquinas(13, 9), 300.0f); // corner cell 161, the outer ring
    EXPECT_FLOAT_EQ(NormalesEsquinas(13, 9).y, 0.0f);
}

}  // namespace
}  // namespace vant::test
