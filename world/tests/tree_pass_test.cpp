#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

// A 4 x 4-cell tile of 1000 m cells, a window of half size 4 cornered at cell (0, 0), trees
// searched one cell round the camera cell (4, 4), every window cell of one land type, and one
// tree in tile cell 16 (column 3, row 3) of that type's set.
class TreePassTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        CeldasPorTesela = 4;
        TamCeldaX = TamCeldaZ = 1000;
        VentanaCeldas = 4;
        EsquinaCeldas = {0, 0};
        CeldasVentana.redim(0, 9, 0, 9);
        TiposVentana.redim(-4, 13, -4, 13);
        RadioArboles = 1;
        RejillaArboles.redim(0, 2, 0, 2);
        CodigoArboles.redim(6);
        NumTiposTerreno = 6;
        OrigenRender = {4500, 100, 4500};
        CamaraDirInversa = {0, 1, 0};
        AlturaCamara = 1000;
        ModoArboles = 1;
        land_type(2);
    }
    void land_type(int16_t t) {
        for (int32_t i = -4; i <= 13; ++i)
            for (int32_t j = -4; j <= 13; ++j) TiposVentana(i, j) = t;
        plant(t, 3.5f, 3.25f);
    }
    void plant(int16_t set, float x, float z) {
        Arboles.redim(1, 6, 1, 2);
        IndiceArboles.redim(1, 6, 1, 17);
        IndiceArboles(set, 16) = 1;
        IndiceArboles(set, 17) = 2;
        Arboles(set, 1).x = x;
        Arboles(set, 1).z = z;
        Arboles(set, 1).type = 1;
    }
    void new_frame() { RejillaArboles.redim(0, 2, 0, 2); }
};

// The band limit n = half - 2 tiles skips every cell of this small window; n = half draws the
// rest; a cell drawn once in a frame is not drawn again.
TEST_F(TreePassTest, BandsDrawEachCellOncePerFrame) {
    Render_Arboles_55(VentanaCeldas - 2 * CeldasPorTesela, 4, 4);
    EXPECT_EQ(draws(), 0u);
    Render_Arboles_55(VentanaCeldas, 4, 4);
    ASSERT_EQ(draws(), 1u);
    // By hand: X = (3.5 - 3) * 1000 + 4000 = 4500, Z = 4250; alpha 255 - (1000 + 0) / 20 = 205.
    const DeviceState& s = device.draw_states[0];
    EXPECT_FLOAT_EQ(s.matrix(TransformState::World).m[3][0], 0);
    EXPECT_FLOAT_EQ(s.matrix(TransformState::World).m[3][2], -250);
    EXPECT_EQ(s.get(RenderState::TextureFactor), 0xCDFFFFFFu);
    EXPECT_EQ(s.get(RenderState::AlphaFunc), static_cast<uint32_t>(CompareFunc::GreaterEqual));
    EXPECT_EQ(device.state().get(RenderState::AlphaFunc), static_cast<uint32_t>(CompareFunc::Always));
    EXPECT_EQ(device.state().get(RenderState::Lighting), 1u);
    Render_Arboles_55(VentanaCeldas, 4, 4);
    EXPECT_EQ(draws(), 1u);
}

// Random trees by tree mode and land type (no tree files): mode 3 only type 3, mode 2 types 1-3,
// any other mode type 2 only; type 4 never.
TEST_F(TreePassTest, RandomTreesFollowTheTreeMode) {
    struct Case {
        int16_t mode, type;
        size_t draws;
    } cases[] = {{3, 3, 1}, {3, 2, 0}, {2, 1, 1}, {2, 3, 1}, {2, 4, 0}, {1, 2, 1}, {1, 3, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " type " << c.type);
        ModoArboles = c.mode;
        land_type(c.type);
        new_frame();
        device.forget_calls();
        Render_Arboles_55(VentanaCeldas, 4, 4);
        EXPECT_EQ(draws(), c.draws);
    }
}

// Near the ground the camera cell is drawn triangle by triangle, shadow first. Cell split kind 1:
// the first reference point (1/3, 1/3) lies below the diagonal u + w = 1; a tree at (0.5, 0.25)
// lies there too and is drawn once with its shadow, one exactly on the diagonal by neither.
TEST_F(TreePassTest, NearCellTreesGetShadowsAndDiagonalTreesAreLeftOut) {
    AlturaCamara = 100;
    Render_Arboles_55(VentanaCeldas, 4, 4);
    ASSERT_EQ(draws(), 2u);
    EXPECT_EQ(device.draw_states[0].get(RenderState::ZEnable), 0u);
    EXPECT_EQ(device.draw_states[1].get(RenderState::ZEnable), ZBufferMode);

    plant(2, 3.5f, 3.5f);
    new_frame();
    device.forget_calls();
    Render_Arboles_55(VentanaCeldas, 4, 4);
    EXPECT_EQ(draws(), 0u);
}

// Cells whose centre lies behind the camera are skipped beyond one cell: looking north (the
// inverse direction points south), the cell 1 km south of the eye's cell centre is kept at
// 1000 m exactly, and moved 200 m further back it is skipped.
TEST_F(TreePassTest, CellsBehindTheCameraBeyondOneCellAreSkipped) {
    CamaraDirInversa = {0, 0, -1};
    for (auto [eye_z, expected] : {std::pair{5500.0f, 1u}, std::pair{5700.0f, 0u}}) {
        SCOPED_TRACE(eye_z);
        OrigenRender = {4500, 100, eye_z};
        new_frame();
        device.forget_calls();
        Render_Arboles_55(VentanaCeldas, 4, 5);
        EXPECT_EQ(draws(), expected);
    }
}

// A photo tile's set (class 34, slot 1, set 33 + 1) keeps the height its tree took on its first
// drawing until the terrain raises the cell's flag; the flag is cleared once the cell is drawn.
// The ground is a flat grid whose height the test moves.
TEST_F(TreePassTest, PhotoTileTreesKeepTheirHeightUntilTheTerrainChanges) {
    for (int32_t i = -4; i <= 13; ++i)
        for (int32_t j = -4; j <= 13; ++j) TiposVentana(i, j) = 34;
    CodigoArboles.redim(40);
    CodigoArboles[34] = "012034";
    TablaTexturasSuelo.redim(40);
    TablaTexturasSuelo[34].Ranura = 1;
    Arboles.redim(1, 40, 1, 2);
    IndiceArboles.redim(1, 40, 1, 17);
    IndiceArboles(34, 16) = 1;
    IndiceArboles(34, 17) = 2;
    Arboles(34, 1).x = 3.5f;
    Arboles(34, 1).z = 3.25f;
    const auto drawn_height = [&] {
        new_frame();
        device.forget_calls();
        Render_Arboles_55(VentanaCeldas, 4, 4);
        EXPECT_EQ(draws(), 1u);
        return draws() == 1 ? device.draw_states[0].matrix(TransformState::World).m[3][1] + OrigenRender.y : -1;
    };
    const auto flat = [](float h) {
        Celdas_NX = Celdas_NZ = 10;
        Celdas.redim(0, 11, 0, 11);
        for (int32_t i = 0; i <= 11; ++i)
            for (int32_t j = 0; j <= 11; ++j) Celdas(i, j).height = h;
    };
    flat(50);
    EXPECT_FLOAT_EQ(drawn_height(), 50);
    flat(70);
    EXPECT_FLOAT_EQ(drawn_height(), 50);
    CeldasVentana(4, 4).ArbolesPendientes = -1;
    EXPECT_FLOAT_EQ(drawn_height(), 70);
    EXPECT_EQ(CeldasVentana(4, 4).ArbolesPendientes, 0);
}

}  // namespace
}  // namespace vant::test
