/*
 * Checks how building and tree files are loaded into tile slots and indexed by cell. Each test
 * writes a small text file, loads it into a slot and reads back the records and the index. An
 * index entry holds the number of a cell's first record, and the next cell's entry ends the range,
 * so the 64 cells of a tile need a 65th entry. The divisions in a file's first line must match the
 * terrain's 8.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "records/records.h"
#include "records/tests/scenery_fixture.h"

namespace vant {
namespace {

using testing::SceneryTest;

class TreesAndBuildings : public SceneryTest {
protected:
    // The base set-up comes first, since the grid check reads what it leaves. The hand-worked
    // index entries hold for 8 divisions only, so another grid stops the test here.
    void SetUp() override {
        SceneryTest::SetUp();
        ASSERT_EQ(CeldasPorTesela, 8);
        NumTiposArbol = 5;
        DistanciaArboles = 200;
        size_tree_and_building_slots(3);
    }
    std::string file(const std::string& name, const std::string& bytes) {
        scenery_file(name, bytes);
        return scenery_file_path(name);
    }
    // Trees spread over cells 1..cells, per_cell in each, positions inside their cell.
    static std::string tree_lines(int cells, int per_cell, int drop_last) {
        std::string text = "8\r\n";
        int written = 0;
        const int total = cells * per_cell - drop_last;
        for (int c = 1; c <= cells; ++c)
            for (int k = 0; k < per_cell && written < total; ++k, ++written) {
                char line[64];
                // Integer division gives the whole part of x, the remainder that of z. Cell 10
                // with k = 2 gives x 1.30 and z 1.50, and 8 x 1 + 1 + 1 is 10 again. With more
                // than 9 trees per cell, x would reach the next column.
                std::snprintf(line, sizeof line, "%d, %.2f, %.2f\r\n", c, (c - 1) / 8 + 0.1 + 0.1 * k, (c - 1) % 8 + 0.5);
                text += line;
            }
        return text;
    }
};

TEST_F(TreesAndBuildings, BuildingsAreIndexedByCell) {
    const std::string path = file("landscape1.bui",
                                  "8\r\n1, 0.5, 0.5, 90, \"tower\"\r\n1, 0.7, 0.2, 0, \"\"\r\n3, 2.5, 0.5, 45, \"hangar\"\r\n");
    ASSERT_TRUE(Lee_Definicion_Bui(1, path));
    EXPECT_EQ(CapacidadEdificios, 3);
    EXPECT_FLOAT_EQ(Edificios(1, 1).angle, -1.5707963f);   // -(90 x 3.14159265 / 180)
    EXPECT_EQ(Edificios(1, 1).type, 1);
    // An empty name gives type 0 and takes no number, so the hangar, third in the file, is type 2.
    EXPECT_EQ(Edificios(1, 2).type, 0);
    EXPECT_EQ(Edificios(1, 3).type, 2);
    EXPECT_EQ(TiposEstructura[2].name, "hangar");
    // Cell 1: buildings 1..2; cell 2: none; cell 3: building 3; the rest: none.
    EXPECT_EQ(IndiceEdificios(1, 1), 1);
    EXPECT_EQ(IndiceEdificios(1, 2), 3);
    EXPECT_EQ(IndiceEdificios(1, 3), 3);
    EXPECT_EQ(IndiceEdificios(1, 4), 4);
    EXPECT_EQ(IndiceEdificios(1, 65), 4);
}

TEST_F(TreesAndBuildings, ABuildingFileForAnotherGridIsRefusedAlone) {
    const std::string wrong = file("landscape2.bui", "6\r\n1, 0.5, 0.5, 0, \"\"\r\n");
    EXPECT_FALSE(Lee_Definicion_Bui(2, wrong));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Error in " + wrong + " definition");
    // The loading goes on with the next file.
    EXPECT_TRUE(Lee_Definicion_Bui(1, file("landscape1.bui", "8\r\n2, 1.5, 0.5, 0, \"\"\r\n")));
    EXPECT_EQ(IndiceEdificios(1, 2), 1);
    EXPECT_EQ(IndiceEdificios(1, 3), 2);
}

// Cell 70 is past 64, -4 is below 1, and cell 1 comes after cell 2. The two records left, for
// cells 2 and 5, become buildings 1 and 2 without a gap.
TEST_F(TreesAndBuildings, RecordsOutsideTheTileOrOutOfOrderAreLeftOut) {
    const std::string path = file("landscape3.bui",
                                  "8\r\n2, 1.5, 0.5, 0, \"\"\r\n70, 0.5, 0.5, 0, \"\"\r\n1, 0.5, 0.5, 0, \"\"\r\n"
                                  "-4, 0.5, 0.5, 0, \"\"\r\n5, 4.5, 0.5, 0, \"\"\r\n");
    ASSERT_TRUE(Lee_Definicion_Bui(3, path));
    EXPECT_EQ(IndiceEdificios(3, 2), 1);
    EXPECT_EQ(IndiceEdificios(3, 5), 2);
    EXPECT_EQ(IndiceEdificios(3, 65), 3);
    EXPECT_FLOAT_EQ(Edificios(3, 2).x, 4.5f);
}

// The record's first number sets the cell here: by position, 1.5, 0.5 would be cell 9. Kind 12 is
// above NumTiposArbol = 5, which does not limit kinds that come from names.
TEST_F(TreesAndBuildings, TreeFilesWithNamesGiveTheKindsTheyName) {
    const std::string path = file("landscape1.dat", "605, 8\r\n1, 0.5, 0.5, \"tree3\"\r\n2, 1.5, 0.5, \"tree12\"\r\n");
    EXPECT_EQ(Lee_Definicion_Arboles(1, path), 2);
    EXPECT_EQ(Arboles(1, 1).type, 3);
    EXPECT_EQ(Arboles(1, 2).type, 12);
    EXPECT_EQ(CapacidadArboles, 101);
    EXPECT_EQ(IndiceArboles(1, 2), 2);
    EXPECT_EQ(IndiceArboles(1, 3), 3);
}

TEST_F(TreesAndBuildings, TreeFilesWithoutNamesDrawRandomKinds) {
    ScriptedRandom draws{0.0f, 0.99f};
    random_source = &draws;
    const std::string path = file("TF001002.dat", "8\r\n1, 0.1, 0.1\r\n1, 0.2, 0.2\r\n");
    EXPECT_EQ(Lee_Definicion_Arboles(2, path), 2);
    EXPECT_EQ(Arboles(2, 1).type, 1);   // Int(0 x 5 + 1)
    EXPECT_EQ(Arboles(2, 2).type, 5);   // Int(0.99 x 5 + 1)
}

TEST_F(TreesAndBuildings, ATreeFileForAnotherGridIsRefusedWithItsMessage) {
    ASSERT_EQ(Lee_Definicion_Arboles(1, file("landscape1.dat", "8\r\n1, 0.5, 0.5\r\n")), 1);
    const std::string wrong = file("landscape4.dat", "605, 4\r\n1, 0.5, 0.5, \"tree1\"\r\n");
    EXPECT_EQ(Lee_Definicion_Arboles(1, wrong), 0);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Error in " + wrong +
                                     " definition.\nNumber of divisions (nuv) doesn't match terrain definition (nuv = 8)\n"
                                     "You can remove it if you want not to continue receiving this message.");
    EXPECT_EQ(IndiceArboles(1, 2), 2);   // the slot keeps what it had
}

TEST_F(TreesAndBuildings, TreesBeyondTheGapAreThinned) {
    // Gap 200 m: 400 trees per tile; up to 1.1 x 400 = 440 stay whole.
    EXPECT_EQ(Lee_Definicion_Arboles(1, file("landscape1.dat", tree_lines(63, 7, 1))), 440);

    // One tree above 440 sets the thinning off, and it aims at 400, not at 440. The draws are
    // random, so the count is only held to within 30 of that.
    const int32_t kept = Lee_Definicion_Arboles(2, file("landscape2.dat", tree_lines(63, 7, 0)));
    EXPECT_GT(kept, 370);
    EXPECT_LT(kept, 430);
    // Every kept tree lies in the cell whose range holds it, and the ranges cover them all.
    EXPECT_EQ(IndiceArboles(2, 1), 1);
    EXPECT_EQ(IndiceArboles(2, 65), kept + 1);
    for (int32_t c = 1; c <= 64; ++c)
        for (int32_t t = IndiceArboles(2, c); t < IndiceArboles(2, c + 1); ++t) {
            EXPECT_GT(Arboles(2, t).type, 0);
            EXPECT_EQ(8 * static_cast<int>(Arboles(2, t).x) + static_cast<int>(Arboles(2, t).z) + 1, c) << t;
        }
}

// Trees placed far off the tile (a typo in x) lie beyond every local cell: after thinning, the
// tile's ranges end before them. By hand: cells 1..62 hold 7 trees each, so cell 63 starts at
// tree 435; the first far tree is tree 442, in cell 8 x 3e9 + 1, far above 64 and 65.
TEST_F(TreesAndBuildings, TreesFarOffTheTileLieBeyondEveryCellAfterThinning) {
    // A draw of 0 keeps each tree, so the thinning pass runs on all 443 and the index can be
    // worked out exactly.
    ScriptedRandom keep_all{0.0f};
    random_source = &keep_all;
    // Both records name cell 63, so their number is in range and only the position puts them
    // outside. 3e9 is beyond a signed 32-bit integer and 1e30 beyond a 64-bit one, where a plain
    // cast would be undefined.
    const std::string text = tree_lines(63, 7, 0) + "63, 3e9, 0.5\r\n" + "63, 1e30, 0.5\r\n";
    ASSERT_EQ(Lee_Definicion_Arboles(1, file("landscape1.dat", text)), 443);
    EXPECT_EQ(IndiceArboles(1, 63), 435);
    EXPECT_EQ(IndiceArboles(1, 64), 442);
    EXPECT_EQ(IndiceArboles(1, 65), 442);
}

TEST_F(TreesAndBuildings, NoTreeGapMeansNoThinning) {
    DistanciaArboles = 0;
    EXPECT_EQ(Lee_Definicion_Arboles(1, file("landscape1.dat", tree_lines(63, 7, 0))), 441);
}

// SetUp made slots 1 to 3, so 4 and 0 are the first numbers beyond each end.
TEST_F(TreesAndBuildings, ASlotOutsideTheTablesIsRefused) {
    const std::string path = file("landscape1.dat", "8\r\n1, 0.5, 0.5\r\n");
    EXPECT_EQ(Lee_Definicion_Arboles(4, path), 0);
    EXPECT_FALSE(Lee_Definicion_Bui(0, path));
}

}  // namespace
}  // namespace vant
