#include <vector>

#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

// A 10 x 10 cell window of 1000 m cells, 2 cells per tile, window corner at cell (0, 0) and
// half size 4; the camera at the centre of cell (4, 4) looking toward +z. Cell (5, 4) is of
// class 1, whose building file puts one building in tile cell number 2 (tile column 0, row 1)
// at (0.5, 1.5) cell units: world (5500, 4500), one cell east of the camera.
class CitiesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        CeldasPorTesela = 2;
        TamCeldaX = TamCeldaZ = 1000;
        VentanaCeldas = 4;
        EsquinaCeldas = {0, 0};
        TiposVentana.redim(-2, 11, -2, 11);
        TiposVentana(5, 4) = 1;
        DefEdificios.redim(3);
        DefEdificios[1] = 1;
        IndiceEdificios.redim(1, 1, 1, 5);
        const int32_t starts[] = {1, 1, 2, 2, 2};
        for (int c = 1; c <= 5; ++c) IndiceEdificios(1, c) = starts[c - 1];
        Edificios.redim(1, 1, 1, 1);
        Edificios(1, 1) = Building{0.5f, 1.5f, 0.25f, 0};
        RadioEdificios = 3;
        new_frame();
        OrigenRender = {4500, 0, 4500};
        CamaraDirInversa = {0, 0, -1};
        VBBloque = 11, VBBloqueAzotea = 12;
    }
    void new_frame() {
        RejillaEdificios.redim(0, 6, 0, 6);
        device.forget_calls();
    }
    int16_t mark() { return RejillaEdificios(5 - 4 + 3, 3); }
    std::vector<uint32_t> streams() {
        std::vector<uint32_t> s;
        for (const DeviceState& st : device.draw_states) s.push_back(st.stream_vb);
        return s;
    }
};

// The inner square of half side 4 - r waits for a later band of the same frame, unmarked.
TEST_F(CitiesTest, ACellInsideTheBandWaitsForALaterCallOfTheFrame) {
    Render_Cities(2, 4, 4);
    EXPECT_EQ(draws(), 0u);
    EXPECT_EQ(mark(), 0);
    Render_Cities(4, 4, 4);
    EXPECT_EQ(streams(), (std::vector<uint32_t>{11, 12}));   // walls, then roof
    EXPECT_EQ(mark(), 1);
    device.forget_calls();
    Render_Cities(4, 4, 4);
    EXPECT_EQ(draws(), 0u) << "handled once a frame";
}

// Alpha 255 - (h + d) / 50 with d = 1000 m to the cell centre: 55 at the 10000 m limit; beyond
// it the cell is skipped but marked.
TEST_F(CitiesTest, BuildingsFadeWithHeightPlusDistanceAndStopAt10000m) {
    struct Case {
        float height;
        int want_alpha;   // -1 none
    };
    for (const Case c : {Case{0, 235}, Case{9000, 55}, Case{9001, -1}}) {
        new_frame();
        AlturaCamara = c.height;
        Render_Cities(4, 4, 4);
        EXPECT_EQ(mark(), 1) << c.height;
        if (c.want_alpha < 0) {
            EXPECT_EQ(draws(), 0u) << c.height;
            continue;
        }
        ASSERT_EQ(draws(), 2u) << c.height;
        EXPECT_EQ(device.draw_states[0].get(RenderState::TextureFactor), static_cast<uint32_t>(c.want_alpha) << 24 | 0xFFFFFF);
        // Stood on the ground (0 here) plus h / 150, relative to the render origin.
        EXPECT_FLOAT_EQ(device.draw_states[0].world.m[3][1], c.height / 150);
        EXPECT_FLOAT_EQ(device.draw_states[0].world.m[3][0], 1000);
        EXPECT_FLOAT_EQ(device.draw_states[0].world.m[3][2], 0);
    }
}

// Facing is judged on the cell centre: behind the camera within one cell still draws.
TEST_F(CitiesTest, ACellBehindTheCameraIsDrawnOnlyWithinOneCell) {
    CamaraDirInversa = {1, 0, 0};   // looking toward -x: the cell lies behind, 1000 m away
    Render_Cities(4, 4, 4);
    EXPECT_EQ(draws(), 2u);
    new_frame();
    TamCeldaX = 999.9f;   // the same cell now lies more than one cell behind
    TamCeldaZ = 999.9f;
    OrigenRender = {4499.55f, 0, 4499.55f};
    Render_Cities(4, 4, 4);
    EXPECT_EQ(draws(), 0u);
}

// A building naming a structure type without a loaded mesh, or past the table, stands as the
// block; a type with a mesh draws its subsets.
TEST_F(CitiesTest, ATypeWithoutAMeshStandsAsTheBlock) {
    NumTiposEstructura = 2;
    NumMaterialesEstructura.redim(2);
    Edificios(1, 1).type = 2;
    Render_Cities(4, 4, 4);
    EXPECT_EQ(streams(), (std::vector<uint32_t>{11, 12}));
    new_frame();
    Edificios(1, 1).type = 40;
    Render_Cities(4, 4, 4);
    EXPECT_EQ(streams(), (std::vector<uint32_t>{11, 12}));
}

TEST_F(CitiesTest, CellsOfAClassWithoutBuildingsAreMarkedAndSkipped) {
    DefEdificios[1] = 0;
    Render_Cities(4, 4, 4);
    EXPECT_EQ(draws(), 0u);
    EXPECT_EQ(mark(), 1);
}

// The block through the real device, seen from above: its roof takes the texture's top-left texel.
class CityPixels : public WorldDrawingTest {};

TEST_F(CityPixels, ACityBlockStandsInItsCell) {
    CeldasPorTesela = 2;
    TamCeldaX = TamCeldaZ = 1000;
    VentanaCeldas = 4;
    EsquinaCeldas = {0, 0};
    TiposVentana.redim(-2, 11, -2, 11);
    TiposVentana(4, 5) = 1;
    DefEdificios.redim(3);
    DefEdificios[1] = 1;
    IndiceEdificios.redim(1, 1, 1, 5);
    // Cell (4, 5): tile column 1, row 0, cell number 3; the building at its centre.
    const int32_t starts[] = {1, 1, 1, 2, 2};
    for (int c = 1; c <= 5; ++c) IndiceEdificios(1, c) = starts[c - 1];
    Edificios.redim(1, 1, 1, 1);
    Edificios(1, 1) = Building{1.5f, 0.5f, 0, 0};
    RadioEdificios = 3;
    RejillaEdificios.redim(0, 6, 0, 6);
    ColorEspecular = 0x00505050;
    ASSERT_TRUE(InitializeBuildings());
    Image red;
    red.width = red.height = 2;
    red.pixels.assign(4, 0xFFFF0000);
    TexBuilding = gl_->create_texture_from_image(red, 1, Format::A8R8G8B8);
    // The eye 400 m above the ground at (4500, 4500), looking down at the block 1000 m north.
    OrigenRender = {4500, 400, 4500};
    AlturaCamara = 400;
    CamaraDirInversa = {0, 0, -1};
    look({0, -330, 1000}, {0, 1, 0});
    gl_->clear(clear_flags::Target | clear_flags::ZBuffer, 0xFF000000, 1, 0);
    ASSERT_TRUE(gl_->begin_scene());
    SolVector = {0, -1, 0};
    ColorSol = 0xFF404040;
    Recupera_Luz();   // the sun straight above
    Render_Cities(4, 4, 4);
    const Rgb centre = pixel(kSize / 2, kSize / 2);
    gl_->end_scene();
    EXPECT_GT(centre.r, 60) << "the block in the middle of the view";
    EXPECT_LT(centre.g + centre.b, 30);
    release_buildings();
}

}  // namespace
}  // namespace vant::test
