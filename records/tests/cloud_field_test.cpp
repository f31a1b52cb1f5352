/*
 * Checks how Inicia_Campo_Nubes prepares the cloud field: the grids sized from AlcanceActivo, and
 * the repeating 6 x 6 start pattern with its cell size. Both tests set globals, call it and read
 * the globals back.
 */
#include "records/records.h"

#include <gtest/gtest.h>

namespace vant {
namespace {

class CloudField : public ::testing::Test {
protected:
    void SetUp() override { reset_records_globals(); }
};

// R = 20 up to a working range of 40000 m, beyond it the range / 2000 rounded halves to even.
TEST_F(CloudField, FieldIsSizedByTheWorkingRange) {
    struct Case { float range_m; int32_t radius; };
    constexpr Case kCases[] = {{16000, 20}, {28000, 20}, {40000, 20}, {50000, 25},
                               {41000, 20}, {43000, 22}, {45000, 22}};
    // By hand: 41000 / 2000 = 20.5 goes to 20, 43000 gives 21.5 and goes to 22, and 45000 gives
    // 22.5 and goes to 22. The grids run from 0 to 2R, 0 to 40 for R = 20.
    for (const Case& c : kCases) {
        AlcanceActivo = c.range_m;
        Nubes.redim(0, 3, 0, 3);
        // A mark in the old, smaller grid, which the call has to wipe.
        Nubes(1, 1).state = 9;
        Inicia_Campo_Nubes();
        EXPECT_EQ(RadioNubes, c.radius) << "range " << c.range_m;
        EXPECT_EQ(Nubes.lower1(), 0);
        EXPECT_EQ(Nubes.upper1(), 2 * c.radius);
        EXPECT_EQ(Nubes.upper2(), 2 * c.radius);
        EXPECT_EQ(AlturasNubes.upper1(), 2 * c.radius);
        EXPECT_EQ(AlturasNubes.upper2(), 2 * c.radius);
        EXPECT_EQ(Nubes(1, 1).state, 0) << "old contents are discarded";
    }
}

TEST_F(CloudField, PatternStartsWithSixThermals) {
    // Unequal and different from 2000, so the check below fails unless the call sets both sizes.
    CeldaNubeX = 1500;
    CeldaNubeZ = 3000;
    AlcanceActivo = 28000;
    Inicia_Campo_Nubes();
    EXPECT_EQ(PeriodoNubes, 6);
    EXPECT_FLOAT_EQ(CeldaNubeX, 2000);
    EXPECT_FLOAT_EQ(CeldaNubeZ, 2000);
    // The active cells of the start pattern, (row, column), copied from the table by hand.
    const std::pair<int, int> kActive[] = {{1, 4}, {3, 2}, {3, 6}, {4, 4}, {6, 3}, {6, 5}};
    int active = 0;
    for (int32_t i = 1; i <= 6; ++i) {
        for (int32_t j = 1; j <= 6; ++j) {
            EXPECT_EQ(FuerzaNubes(i, j), 0);
            if (ActividadNubes(i, j) != 0) ++active;
        }
    }
    EXPECT_EQ(active, 6);
    for (const auto& [i, j] : kActive) EXPECT_EQ(ActividadNubes(i, j), 1) << i << ", " << j;
    // The pattern's indices run from 1 to 6, so 0 and 7 lie just outside.
    EXPECT_FALSE(ActividadNubes.contains(0, 1));
    EXPECT_FALSE(ActividadNubes.contains(7, 1));
}

}  // namespace
}  // namespace vant
