#include <cmath>
#include <string>
#include <vector>

#include "aircraft/tests/picture_files.h"
#include "platform/ui/ui.h"
#include "runtime/paths.h"
#include "testing/temp_program_folder.h"
#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

// Four fixed parts (a tower reaching the hub) and, as material 4, one double-sided blade from
// the hub at 80 mesh units straight up to 160, 16 wide. Every material glows white.
std::string turbine_x(int rotor_materials) {
    std::string m = "xof 0302txt 0032\n";
    const int count = 4 + rotor_materials;
    for (int i = 0; i < count; ++i)
        m += "Material M" + std::to_string(i) + " { 1.0; 1.0; 1.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 1.0; 1.0; 1.0;; }\n";
    std::string faces = "4; 3; 0,1,2;, 3; 0,1,3;, 3; 0,1,4;, 3; 0,1,5;";
    std::string attributes = "4; 0,1,2,3";
    std::string verts = "10; -1;0;0;, 1;0;0;, 0;80;0;, 0;79;0;, 0;78;0;, 0;77;0;, -8;80;0;, 8;80;0;, 8;160;0;, -8;160;0;;";
    if (rotor_materials > 0) {
        faces = "8; 3; 0,1,2;, 3; 0,1,3;, 3; 0,1,4;, 3; 0,1,5;, 3; 6,7,8;, 3; 6,8,9;, 3; 6,8,7;, 3; 6,9,8;";
        attributes = "8; 0,1,2,3,4,4,4,4";
    }
    m += "Mesh T { " + verts + " " + faces + "; MeshMaterialList { " + std::to_string(count) + "; " + attributes + ";;";
    for (int i = 0; i < count; ++i) m += " { M" + std::to_string(i) + " }";
    m += " } }\n";
    return m;
}

// A triangle whose material names a texture.
std::string textured_x(const std::string& texture) {
    return "xof 0302txt 0032\nMaterial Skin { 0.5; 0.25; 1.0; 1.0;; 4.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; "
           "TextureFilename { \"" + texture + "\"; } }\n"
           "Mesh S { 3; 0;0;0;, 10;0;0;, 0;10;0;; 1; 3; 0,1,2;; MeshMaterialList { 1; 1; 0;; { Skin } } }\n";
}

class StructureModelsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        CarpetaEscenario = program_folder() + "\\Terrain\\Test\\";
        set_message_box_hook([this](std::string_view text, MessageButtons, std::string_view) {
            messages.emplace_back(text);
            return MessageAnswer::Ok;
        });
        TamCeldaX = TamCeldaZ = 1000;
    }
    void TearDown() override {
        set_message_box_hook(nullptr);
        WorldTest::TearDown();
    }
    void name_types(std::vector<std::string> names) {
        NumTiposEstructura = static_cast<int16_t>(names.size());
        TiposEstructura.redim(NumTiposEstructura);
        for (int16_t i = 1; i <= NumTiposEstructura; ++i) TiposEstructura[i].name = names[static_cast<size_t>(i - 1)];
    }
    // Record 1 of Estructuras: type 1 at (x, 0, z).
    StructureRecord& place(float x, float z, int16_t kind = kKindModel) {
        NumEstructuras = 1;
        Estructuras.redim(1);
        StructureRecord& s = Estructuras[1];
        s = StructureRecord{};
        s.x = x, s.z = z, s.scale = 1, s.index = 1, s.kind = kind;
        return s;
    }

    testing::TempProgramFolder folder;
    std::vector<std::string> messages;
};

TEST_F(StructureModelsTest, MissingFilesEndTheStartUpAfterTheirMessage) {
    name_types({"Mill", "Barn"});
    folder.write("Terrain/Test/Structures/Barn.x", textured_x("barn.bmp"));
    EXPECT_FALSE(Init_Geometry(1));
    EXPECT_FALSE(Init_Geometry(2));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], (folder.root() / "Terrain/Test/Structures/Mill.x").string() + " not found");
    // The texture was sought under .jpg too before the message.
    EXPECT_EQ(messages[1], (folder.root() / "Terrain/Test/Structures/barn.jpg").string() + " not found");
}

TEST_F(StructureModelsTest, AMissingBmpIsTakenAsJpgAndAmbientFollowsDiffuse) {
    name_types({"", "Barn"});
    folder.write("Terrain/Test/Structures/Barn.x", textured_x("barn.bmp"));
    folder.write("Terrain/Test/Structures/barn.jpg", solid_bmp(2, 2, 0x336699));
    EXPECT_TRUE(Init_Geometry(1));   // an empty name loads nothing
    ASSERT_TRUE(Init_Geometry(2));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(NumMaterialesEstructura[1], 0);
    ASSERT_EQ(NumMaterialesEstructura[2], 1);
    EXPECT_NE(TexturasEstructura(2, 0), 0u);
    const Material& m = MaterialesEstructura(2, 0);
    EXPECT_FLOAT_EQ(m.ambient.r, 0.5f);
    EXPECT_FLOAT_EQ(m.ambient.g, 0.25f);
}

// A later type with more materials widens the tables and keeps what the earlier ones stored.
TEST_F(StructureModelsTest, MoreMaterialsLaterKeepTheEarlierTypes) {
    name_types({"Barn", "Turbine"});
    folder.write("Terrain/Test/Structures/Barn.x", textured_x("barn.bmp"));
    folder.write("Terrain/Test/Structures/barn.bmp", solid_bmp(2, 2, 0x336699));
    folder.write("Terrain/Test/Structures/Turbine.x", turbine_x(1));
    ASSERT_TRUE(Init_Geometry(1));
    const TextureHandle barn = TexturasEstructura(1, 0);
    ASSERT_TRUE(Init_Geometry(2));
    EXPECT_EQ(NumMaterialesEstructura[2], 5);
    EXPECT_GE(MaxMaterialesEstructura, 5);
    EXPECT_EQ(TexturasEstructura(1, 0), barn);
    EXPECT_FLOAT_EQ(MaterialesEstructura(1, 0).diffuse.g, 0.25f);
}

// A file that is there but not a model leaves the type without a mesh, and its records draw
// nothing; so does a record naming a type past the table.
TEST_F(StructureModelsTest, ATypeWithoutAMeshDrawsNothing) {
    name_types({"Broken"});
    folder.write("Terrain/Test/Structures/Broken.x", "not a model at all");
    EXPECT_TRUE(Init_Geometry(1));
    place(0, 100);
    device.forget_calls();
    Pone_xFiles(1);
    Pone_xLayout(1);
    Pone_WindTurbine(1);
    Estructuras[1].index = 7;
    Pone_xFiles(1);
    Pone_xFiles(5);   // no such record
    EXPECT_EQ(draws(), 0u);
}

// Camera height plus distance: alpha 255 - (h + d) / 30 rounded; 7650 is not drawn, 7649 is,
// with alpha 0. Behind the camera only the first cell is drawn.
TEST_F(StructureModelsTest, ObjectsFadeWithHeightAndDistanceAndDropBehindTheCamera) {
    name_types({"Mill"});
    folder.write("Terrain/Test/Structures/Mill.x", turbine_x(0));
    ASSERT_TRUE(Init_Geometry(1));
    CamaraDirInversa = {0, 0, -1};   // looking toward +z
    struct Case {
        float height, x, z;
        int want_alpha;   // -1: not drawn
    };
    const Case cases[] = {{650, 0, 7000, -1}, {649, 0, 7000, 0}, {0, 0, 3000, 155},
                          {0, 0, -999, 222}, {0, 0, -1001, -1}, {0, 2000, 0, 188}};
    for (const Case& c : cases) {
        AlturaCamara = c.height;
        place(c.x, c.z);
        device.forget_calls();
        Pone_xFiles(1);
        if (c.want_alpha < 0) {
            EXPECT_EQ(draws(), 0u) << c.height << " " << c.z;
            continue;
        }
        ASSERT_EQ(draws(), 4u) << c.height << " " << c.z;
        EXPECT_EQ(device.draw_states[0].get(RenderState::TextureFactor) >> 24, static_cast<uint32_t>(c.want_alpha))
            << c.height << " " << c.z;
        EXPECT_EQ(device.draw_states[0].get(RenderState::AlphaBlendEnable), 1u);
    }
}

TEST_F(StructureModelsTest, LayoutsArePaintedWithoutDepthAndDrapedOverTheGround) {
    name_types({"AirfieldLayout"});
    folder.write("Terrain/Test/Structures/AirfieldLayout.x", turbine_x(0));
    ASSERT_TRUE(Init_Geometry(1));
    ZBufferMode = 1;
    place(0, 100, kKindLayoutModel);
    device.forget_calls();
    Pone_xLayout(1);
    ASSERT_GT(draws(), 0u);
    EXPECT_EQ(device.draw_states[0].get(RenderState::ZEnable), 0u);
    EXPECT_EQ(device.draw_states[0].get(RenderState::CullMode), static_cast<uint32_t>(Cull::None));
    EXPECT_EQ(device.state().get(RenderState::ZEnable), 1u);
    EXPECT_EQ(device.state().get(RenderState::AlphaBlendEnable), 0u);

    // Flat ground at 0 outside any terrain: every vertex goes to 0 - y of the layout.
    Modifica_Alturas_Layout(1, 0, 30, 100);
    std::vector<float> v(MeshEstructura[1].vertex_count() * MeshEstructura[1].stride() / 4);
    ASSERT_TRUE(MeshEstructura[1].read_vertices(0, v.data(), static_cast<uint32_t>(v.size() * 4)));
    const uint32_t stride = MeshEstructura[1].stride() / 4;
    for (size_t k = 0; k < v.size(); k += stride) EXPECT_FLOAT_EQ(v[k + 1], Altura_Terreno1(v[k], 0, 100 + v[k + 2]) - 30);
}

// The turbine faces where the wind comes from; a mesh of four subsets has no rotor.
TEST_F(StructureModelsTest, TurbinesFaceTheWindAndOnlyTurnARotorTheyHave) {
    name_types({"Turbine"});
    folder.write("Terrain/Test/Structures/Turbine.x", turbine_x(0));
    ASSERT_TRUE(Init_Geometry(1));
    place(0, 100, kKindTurbine);
    VientoRumbo = 90;
    device.forget_calls();
    Pone_WindTurbine(1);
    EXPECT_FLOAT_EQ(Estructuras[1].angle, 3.14159265f / 2);
    EXPECT_EQ(draws(), 4u);
    EXPECT_EQ(device.calls_of(Call::SetTransform).size(), 1u);
}

class TurbinePixels : public WorldDrawingTest {
protected:
    testing::TempProgramFolder folder;
};

// The blade stands straight up at clock 0 and lies sideways a quarter turn (785 ms) later.
TEST_F(TurbinePixels, TheBladesTurnBetweenTwoFrames) {
    CarpetaEscenario = program_folder() + "\\Terrain\\Test\\";
    folder.write("Terrain/Test/Structures/Turbine.x", turbine_x(1));
    NumTiposEstructura = 1;
    TiposEstructura.redim(1);
    TiposEstructura[1].name = "Turbine";
    ASSERT_TRUE(Init_Geometry(1));
    NumEstructuras = 1;
    Estructuras.redim(1);
    Estructuras[1].z = 200, Estructuras[1].scale = 1, Estructuras[1].index = 1, Estructuras[1].kind = kKindTurbine;
    SolVector = {0.3f, -0.9f, 0.3f};
    Pone_LuzObjetos();
    look({0, 80, 200}, {0, 1, 0});
    const auto frame = [&](uint32_t ms) {
        NowMs = ms;
        gl_->clear(clear_flags::Target | clear_flags::ZBuffer, 0xFF000000, 1, 0);
        ASSERT_TRUE(gl_->begin_scene());
        // The fixture's mesh has no normals: unlit, every face shows white.
        gl_->set_render_state(RenderState::Lighting, 0);
        Pone_WindTurbine(1);
        gl_->end_scene();
    };
    const auto lit = [&](int x, int y) { return pixel(x, y).r > 128; };
    frame(0);
    EXPECT_TRUE(lit(kSize / 2, kSize / 2 - 6)) << "blade up";
    EXPECT_FALSE(lit(kSize / 2 - 6, kSize / 2) || lit(kSize / 2 + 6, kSize / 2));
    frame(785);
    EXPECT_FALSE(lit(kSize / 2, kSize / 2 - 6)) << "blade no longer up";
    EXPECT_TRUE(lit(kSize / 2 - 6, kSize / 2) || lit(kSize / 2 + 6, kSize / 2)) << "blade sideways";
}

}  // namespace
}  // namespace vant::test
