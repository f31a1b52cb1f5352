#include <utility>
#include <vector>

#include "runtime/paths.h"
#include "testing/temp_program_folder.h"
#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

// A 20 x 20 cell grid, 2 cells per tile, flat at 120 m; the window centre cell is (10, 10). Every
// record is of structure type 1, a one-triangle mesh in one material, so each record drawn is one
// draw placed at the record; the camera is far below ground so that nothing fades out.
class StructuresTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        CeldasPorTesela = 2;
        TamCeldaX = TamCeldaZ = 2000;
        Celdas_NX = Celdas_NZ = 20;
        Celdas.redim(0, 21, 0, 21);
        for (int i = 0; i <= 21; ++i)
            for (int j = 0; j <= 21; ++j) Celdas(i, j).height = 120;
        VentanaCeldas = 8;
        EsquinaCeldas = {2, 2};
        CeldasVentana.redim(0, 17, 0, 17);
        Estructuras.redim(100);
        GruposEstructuras.redim(50);
        CarpetaEscenario = program_folder() + "\\Terrain\\Test\\";
        folder.write("Terrain/Test/Structures/Shed.x",
                     "xof 0302txt 0032\nMaterial Wall { 1.0; 1.0; 1.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }\n"
                     "Mesh S { 3; 0;0;0;, 10;0;0;, 0;10;0;; 1; 3; 0,1,2;; MeshMaterialList { 1; 1; 0;; { Wall } } }\n");
        NumTiposEstructura = 1;
        TiposEstructura.redim(1);
        TiposEstructura[1].name = "Shed";
        ASSERT_TRUE(Init_Geometry(1));
        AlturaCamara = -1e6f;
        device.forget_calls();
    }
    // Files a record of `kind` under cell (i, j) for object `group` of `records` records; the
    // records of one cell must be added one after the other.
    int32_t add(int16_t i, int16_t j, int16_t group, int16_t records = 1, int16_t kind = kKindModel) {
        const int32_t k = ++NumEstructuras;
        StructureRecord& s = Estructuras[k];
        s.cell_i = i, s.cell_j = j, s.kind = kind, s.group = group;
        s.x = i * 2000.0f, s.z = j * 2000.0f;
        s.index = 1, s.scale = 1;
        GruposEstructuras[group].records = records;
        if (Celdas(i, j).first_structure == 0) Celdas(i, j).first_structure = static_cast<int16_t>(k);
        return k;
    }
    void new_frame() {
        for (int g = 1; g <= GruposEstructuras.upper(); ++g) GruposEstructuras[g].drawn = 0;
    }

    // The records drawn since the last look, in order, told apart by where each stands: objects
    // (back faces culled) or ground layouts (painted over the ground from both sides).
    std::vector<int32_t> drawn_as(bool layouts) const {
        std::vector<int32_t> records;
        for (const DeviceState& st : device.draw_states) {
            if ((st.get(RenderState::CullMode) == static_cast<uint32_t>(Cull::None)) != layouts) continue;
            const Matrix& w = st.matrix(TransformState::World);
            for (int32_t k = 1; k <= NumEstructuras; ++k)
                if (Estructuras[k].x == w.m[3][0] && Estructuras[k].z == w.m[3][2]) records.push_back(k);
        }
        return records;
    }
    std::vector<int32_t> drawn() const { return drawn_as(false); }
    std::vector<int32_t> layouts() const { return drawn_as(true); }
    // The height each drawn object stood at.
    std::vector<float> heights() const {
        std::vector<float> y;
        for (const DeviceState& st : device.draw_states) y.push_back(st.matrix(TransformState::World).m[3][1]);
        return y;
    }
    // The height of type 1's mesh vertices over the mesh's origin, as the last fit left them.
    float fitted_vertex_height() const {
        std::vector<float> v(MeshEstructura[1].vertex_count() * MeshEstructura[1].stride() / 4);
        EXPECT_TRUE(MeshEstructura[1].read_vertices(0, v.data(), static_cast<uint32_t>(v.size() * 4)));
        return v.at(1);
    }

    vant::testing::TempProgramFolder folder;
};

// Ring 1 by hand from (-1, -1): up column -1, along row 1, down column 1, back along row -1;
// then the centre cell alone.
TEST_F(StructuresTest, RingsAreWalkedFromTheirCornerRoundToTheCentre) {
    const std::pair<int, int> order[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1},
                                         {1, 0},   {1, -1}, {0, -1}, {0, 0}};
    // Filed in a shuffled order so that the record numbers do not give the walk away.
    std::vector<int32_t> record_of(9);
    const int filing[] = {4, 8, 0, 6, 2, 7, 1, 5, 3};
    for (int n : filing)
        record_of[n] = add(static_cast<int16_t>(10 + order[n].first), static_cast<int16_t>(10 + order[n].second),
                           static_cast<int16_t>(n + 1));
    Render_Structures(1);
    const std::vector<int32_t> seen = drawn();
    ASSERT_EQ(seen.size(), 9u);
    for (int n = 0; n < 9; ++n) EXPECT_EQ(seen[n], record_of[n]) << n;
}

// Ground pass radii with T = 2: 6 walks 6..4, 4 walks 4..2, 2 walks 2..0.
TEST_F(StructuresTest, AnObjectOnASharedRingIsDrawnOnceByTheFirstWalk) {
    add(14, 10, 1);   // ring 4
    add(16, 10, 2);   // ring 6
    add(10, 11, 3);   // ring 1
    Render_Structures(6);
    EXPECT_EQ(drawn(), (std::vector<int32_t>{2, 1}));
    Render_Structures(4);
    Render_Structures(2);
    EXPECT_EQ(drawn(), (std::vector<int32_t>{2, 1, 3}));
    new_frame();
    Render_Structures(4);
    EXPECT_EQ(drawn(), (std::vector<int32_t>{2, 1, 3, 1}));
}

TEST_F(StructuresTest, AnObjectOfSeveralRecordsIsDrawnAtItsLastRecordOnly) {
    // Four corner records of object 1; only three lie within ring 1.
    add(9, 9, 1, 4);
    add(10, 9, 1, 4);
    add(11, 9, 1, 4);
    add(10, 13, 1, 4);
    Render_Structures(1);
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(GruposEstructuras[1].drawn, 3);
    Render_Structures(3);   // reaches (10, 13): the fourth visit draws it
    EXPECT_EQ(drawn(), (std::vector<int32_t>{4}));
    EXPECT_EQ(GruposEstructuras[1].drawn, -1);
    new_frame();
    Render_Structures(3);
    Render_Structures(1);
    EXPECT_EQ(drawn().size(), 2u);
}

TEST_F(StructuresTest, ColumnZeroIsNeverWalkedButRowZeroIs) {
    EsquinaCeldas = {-7, -8};   // centre (1, 0)
    add(0, 0, 1);
    add(1, 0, 2);
    add(2, 1, 3);
    Render_Structures(1);
    EXPECT_EQ(drawn(), (std::vector<int32_t>{3, 2}));
}

TEST_F(StructuresTest, ARecordOutsideASmallWindowIsCountedButNotDrawn) {
    VentanaCeldas = 2;
    EsquinaCeldas = {8, 8};   // window cells 8..13, centre (10, 10)
    add(14, 10, 1);
    add(13, 10, 2);
    Render_Structures(4);
    EXPECT_EQ(drawn(), (std::vector<int32_t>{2}));
    EXPECT_EQ(GruposEstructuras[1].drawn, -1);
}

// Flat ground at 120 m: y = 120 + the height offset.
TEST_F(StructuresTest, RecordsAreStoodOnTheGroundWhenUnplacedOrTheGroundChanged) {
    const int32_t unplaced = add(10, 10, 1);
    Estructuras[unplaced].height = 5;
    const int32_t placed = add(11, 10, 2);
    Estructuras[placed].y = 50;
    const int32_t changed = add(10, 11, 3);
    Estructuras[changed].y = 50;
    Estructuras[changed].height = 2;
    CeldasVentana(10 - 2, 11 - 2).ArbolesPendientes = -1;
    Render_Structures(1);
    // Each is drawn where it stands: ring 1 reaches (10, 11) and (11, 10) before the centre.
    EXPECT_EQ(heights(), (std::vector<float>{122, 50, 125}));
    EXPECT_EQ(Estructuras[unplaced].y, 125.0f);
    EXPECT_EQ(Estructuras[placed].y, 50.0f);
    EXPECT_EQ(Estructuras[changed].y, 122.0f);
    EXPECT_EQ(CeldasVentana(8, 9).ArbolesPendientes, -1);   // the trees clear it
}

TEST_F(StructuresTest, ALayoutNameIsFittedOnceToItsFirstDrawnInstance) {
    const int32_t first = add(10, 9, 1, 1, kKindLayoutModel);
    const int32_t second = add(10, 11, 2, 1, kKindLayoutModel);
    const int32_t other = add(11, 11, 3, 1, kKindModel);
    Estructuras[first].height = 5;
    Estructuras[second].height = 7;
    Render_Structures_Layouts(1);
    // Ring 1 reaches (10, 11) before (10, 9): the mesh is draped under the second, standing at
    // 127 m on ground at 120 m, and never again under the first, standing at 125 m.
    EXPECT_FLOAT_EQ(fitted_vertex_height(), -7);
    EXPECT_EQ(layouts(), (std::vector<int32_t>{second, first}));
    EXPECT_EQ(Estructuras[first].fitted, -1);
    // The layouts walk leaves other kinds uncounted for the structures walk.
    EXPECT_EQ(GruposEstructuras[3].drawn, 0);
    Render_Structures(1);
    EXPECT_EQ(drawn(), (std::vector<int32_t>{other}));
    EXPECT_EQ(layouts().size(), 2u);
}

// Heading 0 turns a quarter about y: local x (1, 0, 0) goes to (0, 0, -1); foot (100, 20, 30)
// less the origin (10, 0, 0).
TEST_F(StructuresTest, HangarsDrawWallsThenRoofTurnedAQuarterFromTheirHeading) {
    ZBufferMode = 1;
    VBHangar = device.create_vertex_buffer(40 * 16, 0, 0, Pool::Managed);
    VBHangarTejado = device.create_vertex_buffer(40 * 6, 0, 0, Pool::Managed);
    OrigenRender = {10, 0, 0};
    device.forget_calls();
    Render_StructuresTipo(kKindAirfieldLayout, 100, 20, 30, 0, 1);
    ASSERT_EQ(draws(), 2u);
    const auto calls = device.calls_of(Call::DrawPrimitive);
    EXPECT_EQ(calls[0].c, 14u);
    EXPECT_EQ(calls[1].c, 4u);
    const Vec3 p = vec3_transform_coord({1, 0, 0}, device.draw_states[0].matrix(TransformState::World));
    EXPECT_NEAR(p.x, 90, 1e-4);
    EXPECT_NEAR(p.y, 20, 1e-4);
    EXPECT_NEAR(p.z, 29, 1e-4);
    device.forget_calls();
    Render_StructuresTipo(42, 100, 20, 30, 0, 1);
    EXPECT_EQ(draws(), 0u);
}

}  // namespace
}  // namespace vant::test
