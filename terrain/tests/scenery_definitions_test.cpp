#include "terrain/tests/texture_fixture.h"

namespace vant::testing {
namespace {

class SceneryDefinitionsTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        for (int n = 1; n <= 6; ++n) scenery_file("landscape" + std::to_string(n) + ".bmp", picture(32));
        ASSERT_TRUE(Lee_Texturas_Terreno(Format::R5G6B5));
        NumTexTree = 3;
    }
};

// Tiny: 500 m cells, 8 per tile. A gap of 5 m is raised to a hundredth of a tile (40 m): 156.25
// trees per cell, first records Round(156.25 (q - 1) + 1): 1, 157, 314 (313.5 to even), and
// 10001 at q = 65.
TEST_F(SceneryDefinitionsTest, RandomTreesOnLandTypesWithoutAFile) {
    DistanciaArboles = 5;
    scenery_file("landscape2.dat", "8\r\n1, 0.5, 0.5\r\n");   // trees of its own
    scenery_file("landscape3.dat", "8\r\n");                   // a file without trees
    ASSERT_TRUE(Lee_Texturas_Foto(Format::R5G6B5));
    EXPECT_FLOAT_EQ(DistanciaArboles, 40);
    EXPECT_EQ(CodigoArboles[1], "");
    EXPECT_EQ(CodigoArboles[2], "2");
    EXPECT_EQ(CodigoArboles[3], "2");
    for (int16_t t : {1, 4}) {
        EXPECT_EQ(IndiceArboles(t, 1), 1);
        EXPECT_EQ(IndiceArboles(t, 2), 157);
        EXPECT_EQ(IndiceArboles(t, 3), 314);
        EXPECT_EQ(IndiceArboles(t, 65), 10001);
        EXPECT_GE(CapacidadArboles, 10001);
        for (int32_t r = 1; r <= 10001; r += 997) {
            const Tree& tree = Arboles(t, r);
            EXPECT_GE(tree.type, 1);
            EXPECT_LE(tree.type, 3);
            EXPECT_GE(tree.x, 0);
            EXPECT_LT(tree.x, 8);
        }
    }
    // Cell q = 2 is (a, b) = (0, 1): its trees lie in x 0..1, z 1..2.
    EXPECT_LT(Arboles(1, 200).x, 1);
    EXPECT_GE(Arboles(1, 200).z, 1);
    EXPECT_EQ(IndiceArboles(2, 2), 2);   // the file's one tree, not random ones
    EXPECT_EQ(IndiceArboles(3, 65), 1);  // no random trees after an empty file
    EXPECT_EQ(RadioArboles, 8);          // 20000 / 5 / 500
    EXPECT_EQ(NumDefArboles, 33 + NumSlotsFoto);
}

TEST_F(SceneryDefinitionsTest, TreesOffLeaveEmptyTables) {
    ASSERT_TRUE(Lee_Texturas_Foto(Format::R5G6B5));
    EXPECT_EQ(RadioArboles, 0);
    EXPECT_EQ(Arboles.upper1(), 3);
    EXPECT_EQ(Arboles.upper2(), 1);
    EXPECT_EQ(CodigoArboles.upper(), TotalTexturasTerreno);
    EXPECT_EQ(RadioEdificios, 0);
    EXPECT_EQ(DefEdificios.upper(), TotalTexturasTerreno);
}

TEST_F(SceneryDefinitionsTest, BuildingFilesOfLandTypesAndPhotoTiles) {
    VerEdificios = true;
    DistanciaArboles = 40;
    scenery_file("TF000000.bmp", picture(4));
    scenery_file("TF008000.bmp", picture(4));
    scenery_file("TF000000.bui", "8\r\n1, 0.5, 0.5, 0, \"\"\r\n");
    scenery_file("TF008000.bui", "8\r\n1, 0.5, 0.5, 0, \"\"\r\n2, 1.5, 0.5, 0, \"\"\r\n");
    scenery_file("TF008000.dat", "8\r\n1, 0.5, 0.5\r\n");
    scenery_file("landscape4.bui", "8\r\n3, 0.5, 0.5, 0, \"\"\r\n");
    ASSERT_TRUE(Lee_Texturas_Foto(Format::R5G6B5));
    EXPECT_EQ(NumDefEdificios, 8);
    EXPECT_EQ(RadioEdificios, 12);   // 6000 / 500
    EXPECT_EQ(DefEdificios[4], 4);
    EXPECT_EQ(DefEdificios[3], 0);
    EXPECT_EQ(DefEdificios[34], 7);   // TF000000 listed first
    EXPECT_EQ(DefEdificios[35], 8);
    EXPECT_EQ(IndiceEdificios(8, 2), 2);   // one building in each of cells 1 and 2 of TF008000
    EXPECT_EQ(IndiceEdificios(8, 3), 3);
    EXPECT_EQ(CodigoArboles[35], "008000");
    EXPECT_EQ(CodigoArboles[34], "");
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SceneryDefinitionsTest, APhotoTilesTreeFileIsReadWhenItsTextureLoads) {
    DistanciaArboles = 40;
    scenery_file("TF008000.bmp", picture(4));
    scenery_file("TF008000.dat", "8\r\n1, 0.5, 0.5\r\n2, 0.5, 1.5\r\n");
    scenery_file("TF008008.bmp", picture(4));
    scenery_file("TF008008.dat", "8\r\n");   // no trees: the code becomes "2"
    ASSERT_TRUE(Lee_Texturas_Foto(Format::R5G6B5));
    EsquinaCeldas = {0, 0};
    VentanaCeldas = 8;
    for (int16_t e : {34, 35}) TablaTexturasSuelo[e].Necesaria = -1;
    Carga_Texturas_Foto();
    const int16_t slot = TablaTexturasSuelo[34].Ranura;
    ASSERT_GT(slot, 0);
    EXPECT_EQ(IndiceArboles(33 + slot, 3), 3);
    EXPECT_EQ(CodigoArboles[34], "008000");
    EXPECT_EQ(CodigoArboles[35], "2");
}

}  // namespace
}  // namespace vant::testing
