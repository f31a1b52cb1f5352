#include "terrain/tests/texture_fixture.h"

namespace vant::testing {
namespace {

class PhotoTilesTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        for (int n = 1; n <= 6; ++n) scenery_file("landscape" + std::to_string(n) + ".bmp", picture(32));
        ASSERT_TRUE(Lee_Texturas_Terreno(Format::R5G6B5));
    }
    // Photo entries placed by hand for the slot tests: entry e wanted with its corner so that
    // its squared distance to the window centre is d2 (a perfect square, along x).
    void wanted(int16_t e, int32_t d) {
        Tipo_TexturaTerreno& rec = TablaTexturasSuelo[e];
        rec.Necesaria = -1;
        rec.EsquinaX = static_cast<int16_t>(VentanaCeldas - CeldasPorTesela / 2 + d);
        rec.EsquinaZ = static_cast<int16_t>(VentanaCeldas - CeldasPorTesela / 2);
        rec.Escala = 1;
    }
    // The window builder clears every photo tile's mark before it marks the wanted ones.
    void new_window() {
        for (int16_t e = 34; e <= TotalTexturasTerreno; ++e) TablaTexturasSuelo[e].Necesaria = 0;
    }
    size_t loads() const { return device.calls_of(Call::CreateTexture).size(); }
    void list_tiles(int count) {
        for (int k = 0; k < count; ++k) scenery_file("TF" + std::to_string(100 + k) + "000.bmp", picture(4));
        ASSERT_TRUE(Lee_Texturas_Foto(Format::R5G6B5));
        EsquinaCeldas = {0, 0};
        VentanaCeldas = 20;
    }
};

TEST_F(PhotoTilesTest, NoPhotoTileLeavesOneSlotAndNothingToLoad) {
    ASSERT_TRUE(Lee_Texturas_Foto(Format::R5G6B5));
    EXPECT_EQ(TotalTexturasTerreno, 33);
    EXPECT_EQ(NumSlotsFoto, 1);
    const size_t before = loads();
    Carga_Texturas_Foto();
    EXPECT_EQ(loads(), before);
}

// Tiny has 8 cells per tile: "TF008000" names the tile of cells 9..16 x 1..8. Its cells get the
// entry; land type 3 becomes 2 there and on the row and column just past the tile.
TEST_F(PhotoTilesTest, ATileMarksItsCells) {
    scenery_file("TF008000.bmp", picture(4));
    ASSERT_TRUE(Lee_Texturas_Foto(Format::R5G6B5));
    EXPECT_EQ(TotalTexturasTerreno, 34);
    EXPECT_EQ(TablaTexturasSuelo[34].Nombre, "TF008000.bmp");
    EXPECT_EQ(NumSlotsFoto, 2);
    EXPECT_EQ(TexLandscape.upper(), 35);
    for (int i = 0; i <= 17; ++i) {
        for (int j = 0; j <= 17; ++j) {
            const bool inside = i >= 9 && i <= 16 && j >= 1 && j <= 8;
            const bool lowered = i >= 9 && i <= 17 && j >= 1 && j <= 9;
            EXPECT_EQ(Celdas(i, j).texture_slot, inside ? 34 : 0) << i << "," << j;
            EXPECT_EQ(Celdas(i, j).land_type, lowered ? 2 : 3) << i << "," << j;
        }
    }
}

TEST_F(PhotoTilesTest, SlotsAreCappedAtTheTilesPlusOne) {
    list_tiles(5);
    EXPECT_EQ(NumSlotsFoto, 6);
    EXPECT_EQ(SlotsFoto.upper(), 6);
    EXPECT_EQ(CandidatosFoto.upper(), 5);
}

// Distances 3, 6 and 9 cells with six slots: the farthest candidate's slot is freed and loaded
// again in the same pass; the two nearer keep theirs.
TEST_F(PhotoTilesTest, FewerCandidatesThanSlotsReloadTheFarthest) {
    list_tiles(3);
    NumSlotsFoto = 3;   // keeps the listing's three tiles plus one below
    wanted(34, 3), wanted(35, 6), wanted(36, 9);
    Carga_Texturas_Foto();
    EXPECT_EQ(NumCandidatosFoto, 3);
    const TextureHandle near = TexLandscape[33 + TablaTexturasSuelo[34].Ranura];
    const size_t before = loads();
    wanted(34, 3), wanted(35, 6), wanted(36, 9);
    Carga_Texturas_Foto();
    EXPECT_EQ(loads(), before + 1);
    EXPECT_EQ(TexLandscape[33 + TablaTexturasSuelo[34].Ranura], near);
    for (int16_t e : {34, 35, 36}) {
        EXPECT_EQ(TablaTexturasSuelo[e].Cargada, -1) << e;
        EXPECT_EQ(SlotsFoto[TablaTexturasSuelo[e].Ranura].Tesela, e) << e;
    }
}

TEST_F(PhotoTilesTest, TheNearestTilesTakeTheSlots) {
    list_tiles(10);
    NumSlotsFoto = 4;
    const int32_t distance[10] = {9, 2, 8, 1, 7, 3, 10, 6, 4, 5};
    for (int16_t k = 0; k < 10; ++k) wanted(static_cast<int16_t>(34 + k), distance[k]);
    Carga_Texturas_Foto();
    EXPECT_EQ(NumCandidatosFoto, 4);
    // Distances 1, 2, 3 and 4 belong to entries 37, 35, 39 and 42.
    for (int16_t e = 34; e <= 43; ++e) {
        const bool nearest = e == 37 || e == 35 || e == 39 || e == 42;
        EXPECT_EQ(TablaTexturasSuelo[e].Cargada != 0, nearest) << e;
        EXPECT_EQ(TablaTexturasSuelo[e].Necesaria != 0, nearest) << e;
    }
    EXPECT_EQ(CandidatosFoto[1].Tesela, 37);
    EXPECT_EQ(CandidatosFoto[4].Tesela, 42);
}

TEST_F(PhotoTilesTest, EqualDistancesKeepEntryOrder) {
    list_tiles(3);
    NumSlotsFoto = 1;
    wanted(34, 5), wanted(35, 2), wanted(36, 2);
    Carga_Texturas_Foto();
    EXPECT_EQ(CandidatosFoto[1].Tesela, 35);
    EXPECT_NE(TablaTexturasSuelo[35].Cargada, 0);
    EXPECT_EQ(TablaTexturasSuelo[36].Cargada, 0);
}

TEST_F(PhotoTilesTest, ATileThatComesBackKeepsItsSlot) {
    list_tiles(4);
    NumSlotsFoto = 3;
    wanted(34, 1), wanted(35, 2), wanted(36, 9);
    Carga_Texturas_Foto();
    const int16_t slot = TablaTexturasSuelo[35].Ranura;
    // 35 leaves the window; 36 stays the farthest, so 35's slot is not reused.
    new_window();
    wanted(34, 1), wanted(36, 9);
    Carga_Texturas_Foto();
    EXPECT_EQ(TablaTexturasSuelo[35].Cargada, 0);
    EXPECT_EQ(SlotsFoto[slot].Tesela, 35);
    const size_t before = loads();
    new_window();
    wanted(34, 1), wanted(35, 2), wanted(36, 9);
    Carga_Texturas_Foto();
    EXPECT_EQ(TexturaLibre(35), slot);
    EXPECT_EQ(TablaTexturasSuelo[35].Ranura, slot);
    // Only the farthest, 36, is loaded again.
    EXPECT_EQ(loads(), before + 1);
}

TEST_F(PhotoTilesTest, ALoadedPhotoMarksItsComposedTexture) {
    list_tiles(1);
    NumSlotsFoto = 1;
    EsquinaCeldas = {1, 1};
    VentanaCeldas = 104;   // centre cell 105: the centre tile's corner is cell 104
    scenery_file("TF104104.bmp", picture(4));
    TablaTexturasSuelo[34].Nombre = "TF104104.bmp";
    TablaTexturasSuelo[34].Necesaria = -1;
    Carga_Texturas_Foto();
    EXPECT_EQ(TexturaPendiente[11], -1);
}

TEST_F(PhotoTilesTest, APictureThatDoesNotLoadLeavesTheSlotFree) {
    list_tiles(1);
    remove("Terrain/Tiny/TF100000.bmp");
    wanted(34, 1);
    Carga_Texturas_Foto();
    EXPECT_EQ(TablaTexturasSuelo[34].Cargada, 0);
    EXPECT_EQ(TablaTexturasSuelo[34].Ranura, 0);
    EXPECT_EQ(SlotsFoto[1].Tesela, 0);
}

// Offsets from the centre tile (corner cell 104) worked by hand from the window layout.
TEST_F(PhotoTilesTest, GridTextureOfAPhotoTile) {
    EsquinaCeldas = {1, 1};
    VentanaCeldas = 104;
    struct Case {
        const char* name;
        int16_t want;
    };
    const Case cases[] = {{"TF104104.bmp", 11}, {"TF000000.bmp", 25}, {"TF120096.bmp", 21},
                          {"TF111104.bmp", 11}, {"TF112104.bmp", 12}, {"TF216216.bmp", 33}, {"TF136104.bmp", 21}, {"TF144104.bmp", 30}};
    for (const Case& c : cases) {
        Tipo_TexturaTerreno entry;
        entry.Nombre = c.name;
        EXPECT_EQ(iGridTexture(entry), c.want) << c.name;
    }
}

}  // namespace
}  // namespace vant::testing
