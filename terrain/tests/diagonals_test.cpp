#include "terrain/tests/terrain_fixture.h"

namespace vant::test {
namespace {

// A 6 x 6 grid of land type 3 with the cases placed by hand.
class DiagonalsTest : public TerrainTest {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        NumTiposTerreno = 6;
        make_scenery(4, 16, 6);
        for (int x = 0; x <= 7; ++x)
            for (int z = 0; z <= 7; ++z) Celdas(x, z).land_type = 3;
    }
    CeldaTerreno& cell(int x, int z) { return Celdas(x, z); }
};

TEST_F(DiagonalsTest, DiagonalsFollowTheLandTypes) {
    cell(3, 4).land_type = 5;   // above (3, 3): lower type below, and (4, 4) not above it
    cell(2, 1).land_type = 4;   // (2, 0) and (1, 1) read it
    cell(4, 5).land_type = 1;   // (4, 4) lies above a lower type
    DefineDiagonales();
    EXPECT_EQ(cell(0, 3).diagonal, 1);   // first column, equal types
    EXPECT_EQ(cell(3, 0).diagonal, 1);   // first row
    EXPECT_EQ(cell(2, 2).diagonal, 1);   // all equal around it
    EXPECT_EQ(cell(1, 1).diagonal, 2);   // (2, 1) differs: equal types, neighbour not
    EXPECT_EQ(cell(3, 3).diagonal, 2);   // 3 < 5 and 3 >= t(4, 4) = 3
    EXPECT_EQ(cell(4, 4).diagonal, 1);   // 3 > 1
}

TEST_F(DiagonalsTest, HalfClassesRewriteTheLandType) {
    for (int x = 2; x <= 4; ++x)
        for (int z = 2; z <= 4; ++z) cell(x, z).land_type = 6;
    cell(1, 5).texture_slot = 40;
    cell(4, 1).land_type = 2;
    DefineDiagonales();
    // Cell (2, 2): its half-B corners are all of type 6: coast, type 5.
    EXPECT_EQ(cell(2, 2).land_type, 5);
    EXPECT_EQ(ClaseTransicion(2, 2), 11);
    EXPECT_EQ(ClaseTransicion1(2, 2), 11);
    // A photo-tile cell takes its texture index and ordinary class.
    EXPECT_EQ(cell(1, 5).land_type, 40);
    EXPECT_EQ(ClaseTransicion(1, 5), 1);
    // Cell (4, 3): equal types up, (5, 3) differs: diagonal 2, half B on (4, 3), (4, 4), (5, 4)
    // of types 6, 6, 3: mixed corners become water.
    EXPECT_EQ(cell(4, 3).diagonal, 2);
    EXPECT_EQ(cell(4, 3).land_type, 2);
    EXPECT_EQ(ClaseTransicion(4, 3), 2);
    // Plain land keeps its type.
    EXPECT_EQ(cell(5, 2).land_type, 3);
    EXPECT_EQ(ClaseTransicion(5, 2), 1);
}

TEST_F(DiagonalsTest, BorderStripsTakeTypesFiveAndSixAfterTheClasses) {
    for (int x = 0; x <= 7; ++x) cell(x, 2).land_type = 6;   // every column's third cell, and more
    for (int x = 0; x <= 7; ++x) cell(x, 3).land_type = 6;
    DefineDiagonales();
    // (x, 2) had half-B corners of type 6 -> type 5, class 11; the strip z = 0..2 takes 5.
    EXPECT_EQ(cell(3, 0).land_type, 5);
    EXPECT_EQ(cell(3, 1).land_type, 5);
    EXPECT_EQ(ClaseTransicion(3, 0), 1);   // the class of its type-3 corners is not recomputed
}

}  // namespace
}  // namespace vant::test
