#include <cmath>
#include <cstring>

#include "aircraft/tests/models_fixture.h"

namespace vant::test {
namespace {

constexpr float kPi = 3.14159265f;

// Frames named after moving parts, a wing whose copy bends, a frame naming no part with an
// opaque and a translucent material.
const char* kPlaneX = R"(xof 0302txt 0032
Material Opaque { 1.0; 1.0; 1.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
Material Glassy { 1.0; 1.0; 1.0; 0.5;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
Frame x3ds_AileronL {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 1,0,4,1;; }
  Mesh A { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshMaterialList { 1; 1; 0;; { Opaque } } }
}
Frame x3ds_Wing_2 {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0.5,0.2,0.3,1;; }
  Mesh W { 4; 0;0;0;, 2;0;0;, 2;1;0;, 0;1;0;; 2; 3; 0,1,2;, 3; 0,2,3;; MeshMaterialList { 1; 2; 0,0;; { Opaque } } }
}
Frame stringer_wheell {
  Mesh S { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshMaterialList { 1; 1; 0;; { Opaque } } }
}
Frame x3ds_Tires_L {
  Mesh T { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshMaterialList { 1; 1; 0;; { Opaque } } }
}
Frame Fuselage {
  Mesh F { 3; 0;0;0;, 1;0;0;, 0;1;0;; 2; 3; 0,1,2;, 3; 0,2,1;; MeshMaterialList { 2; 2; 0,1;; { Opaque } { Glassy } } }
}
)";

// One gear leg with rotation keys at 0, 50 and 100 (the middle one a quarter turn about y) and
// position keys at 0 and 100.
const char* kGearX = R"(xof 0302txt 0032
Material Opaque { 1.0; 1.0; 1.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
Frame GearLeg {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  Mesh L { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshMaterialList { 1; 1; 0;; { Opaque } } }
}
AnimationSet Retract {
  Animation Leg {
    { GearLeg }
    AnimationKey { 0; 3; 0; 4; 1.0, 0.0, 0.0, 0.0;;, 50; 4; 0.70710678, 0.0, 0.70710678, 0.0;;, 100; 4; 0.0, 0.0, 1.0, 0.0;;; }
    AnimationKey { 2; 3; 0; 3; 0.0, 0.0, 0.0;;, -5; 3; 9.0, 9.0, 9.0;;, 100; 3; 0.0, 1.0, 0.0;;; }
  }
}
)";

class XModels : public ModelsTest {
protected:
    void SetUp() override {
        ModelsTest::SetUp();
        make_types({{"Trainer", "trainer.x"}});
        NumxModelos = 1;
        xModelos.redim(1);
        xModelos[1].name = "Trainer";
        GliderTypes[1].ModeloX = 1;
        folder.write("xFiles/aircraft/Trainer/plane.x", kPlaneX);
        folder.write("xFiles/aircraft/Trainer/gear.x", kGearX);
        size_x_model_tables();
    }
};

TEST_F(XModels, FrameNamesMapToParts) {
    const struct {
        const char* name;
        int16_t part;
    } cases[] = {{"x3ds_Tires_L", 36}, {"X3DS_GLASS", 35}, {"left wing", 37}, {"Fuselage", 0},
                 {"stringer_wheell", 32}, {"x3ds_elevatorR", 2}};
    for (const auto& c : cases) {
        xFrameName = c.name;
        EXPECT_EQ(iNameFrameFunction(), c.part) << c.name;
    }
}

// Subsets in the order the materials are met; sizes from the pieces' boxes (2 x 1 x 0 gives
// sqrt 2); the wing copy moved by its frame translation and lifted 0.01.
TEST_F(XModels, ModelWithNamedFramesAndGear) {
    ASSERT_TRUE(Init_xPlane(1));
    EXPECT_TRUE(messages.texts.empty());
    ASSERT_EQ(xNumMaterials[1], 6);
    const int16_t parts[6] = {5, 37, 32, 36, 0, 0};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(xSubsets(1, k).Parte, parts[k]) << k;
    EXPECT_EQ(xSubsets(1, 1).Nombre, "x3ds_Wing_2");
    EXPECT_NEAR(xSubsets(1, 1).Tamano, std::sqrt(2.0f), 1e-6);
    EXPECT_FLOAT_EQ(xFrameMatrix(1, 5).m[3][2], 4);
    EXPECT_FLOAT_EQ(xFrameMatrix(1, 37).m[3][0], 0.5f);
    EXPECT_FLOAT_EQ(xMaterials(1, 5).diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(xMaterials(1, 0).ambient.r, 1);   // ambient takes the diffuse colour

    EXPECT_EQ(xWingFlex[1], -1);
    ASSERT_EQ(xWingVerts[1].size(), 4u);
    EXPECT_EQ(xWingMesh[1].vertex_count(), 4u);
    EXPECT_FLOAT_EQ(xWingVerts[1][1].x, 2 - 0.3f);   // x - the z translation
    EXPECT_FLOAT_EQ(xWingVerts[1][1].z, 0.5f);       // z + the x translation
    EXPECT_FLOAT_EQ(xWingVerts[1][2].y, 1 + 0.2f + 0.01f);

    EXPECT_EQ(GliderTypes[1].TrenRetractil, -1);
    EXPECT_EQ(xNumGearParts, 1);
    EXPECT_EQ(xGearParts[1].Nombre, "GearLeg");
    EXPECT_EQ(xSubsets(2, 0).ParteTren, 1);
    EXPECT_EQ(xGearParts[1].PrimeraRot, 1);
    EXPECT_EQ(xGearParts[1].NumRot, 3);
    EXPECT_FLOAT_EQ(xRotKeys[1].W, -1);              // w negated
    EXPECT_EQ(xRotKeys[2].Tiempo, 50);
    EXPECT_EQ(xGearParts[1].NumPos, 2);              // the key at -5 follows a first key: dropped
    EXPECT_FLOAT_EQ(xPosKeys[2].Y, 1);
}

TEST_F(XModels, MissingModelIsReported) {
    xModelos[1].name = "Nothing";
    ASSERT_TRUE(Init_xPlane(1));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], folder.root().string() + "/xFiles/aircraft/Nothing/plane.x not found");
    EXPECT_EQ(xNumMaterials[1], 0);
}

// Footprints worked by hand: a layout box from (-50, 0, -30) to (40, 10, 20) with 125 m cells.
TEST_F(XModels, StructureFootprints) {
    const char* box = R"(xof 0302txt 0032
Mesh B { 2; -50;0;-30;, 40;10;20;; 1; 3; 0,1,0;; }
)";
    XFile file;
    ASSERT_TRUE(file.parse(reinterpret_cast<const uint8_t*>(box), std::strlen(box)));
    XMesh mesh;
    ASSERT_TRUE(load_mesh_from_x(file, mesh));
    TamCeldaX = TamCeldaZ = 125;
    TiposEstructura.redim(2);
    TiposEstructura[1].name = "Airfield_Layout_1";
    TiposEstructura[2].name = "hangar";
    Caja(1, mesh);
    Caja(2, mesh);
    EXPECT_FLOAT_EQ(TiposEstructura[1].min_x, -300);
    EXPECT_FLOAT_EQ(TiposEstructura[1].min_z, -280);
    EXPECT_FLOAT_EQ(TiposEstructura[1].max_x, 290);
    EXPECT_FLOAT_EQ(TiposEstructura[1].max_z, 270);
    EXPECT_FLOAT_EQ(TiposEstructura[2].min_x, -50);
    EXPECT_FLOAT_EQ(TiposEstructura[2].max_z, 20);
    CajaPlane(1, mesh);
    EXPECT_FLOAT_EQ(xModelos[1].max_y, 10);
}

class XGliderDraw : public XModels {
protected:
    void SetUp() override {
        XModels::SetUp();
        ASSERT_TRUE(Init_xPlane(1));
        xModelos[1].value = 1;   // scale
        GliderTypes[1].SemiEnvergadura = 10;
        GliderTypes[1].Masa = 300;
        GliderTypes[1].VelCrucero = 30;
        GliderTypes[1].VelReferencia = 20;
        Gliders.redim(2);
        NumGliders = 2;
        Glider& g = Gliders[2];
        g.Tipo = 1;
        g.Posicion = {10, 0, 0};
        for (int i = 0; i < 4; ++i) g.MatrizMundo.m[i * 5] = 1;
        g.DistanciaCamara = 10;
        g.VelocidadRuedas = 5;
        OrigenRender = {0, 0, 0};
        CamaraDirInversa = {-1, 0, 0};
        ViewMode = 2;
    }
    Vec3 placed(size_t draw, Vec3 p) {
        return vec3_transform_coord(p, device.draw_states.at(draw).matrix(TransformState::World));
    }
};

void expect_near(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
    EXPECT_NEAR(got.z, want.z, 1e-4);
}

// The base transform Scale(-1) . RotX(pi) . RotY(-pi/2) takes (x, y, z) to (-z, y, -x); the
// glider sits at (10, 0, 0).
TEST_F(XGliderDraw, PosedPartsAndKeyedGear) {
    Gliders[2].PosicionTren = 0.5f;          // tk = 50: exactly the middle key
    Gliders[2].Alerones = -2 * kPi;          // RotX(pi / 2) on the left aileron
    Render_xGlider(2, false);
    const auto draws = device.calls_of(Call::DrawPrimitive);
    // gear, aileron, wing, wheels, fuselage (opaque), fuselage (translucent), wing overlay;
    // wheell is not drawn
    ASSERT_EQ(draws.size(), 7u);
    // Gear: the middle key with w negated is a quarter turn about -y, taking (1, 0, 0) to
    // (0, 0, 1); lerped position (0, 0.5, 0).
    expect_near(placed(0, {1, 0, 0}), {10 - 1, 0.5f, 0});
    // Aileron hinge at (1, 0, 4): (1, 1, 4) turns to (1, 0, 5), then (-5, 0, -1).
    expect_near(placed(1, {1, 1, 4}), {10 - 5, 0, -1});
    EXPECT_FLOAT_EQ(Gliders[2].AnguloRuedas, 0.02f * 5);
    EXPECT_EQ(device.draw_states[5].get(RenderState::DestBlend), static_cast<uint32_t>(Blend::InvSrcAlpha));
    TexWingShadow = 99;
    device.forget_calls();
    Render_xGlider(2, false);
    EXPECT_EQ(device.draw_states.back().textures[0], 99u);
    EXPECT_EQ(Gliders[2].AnguloRuedas, 2 * 0.02f * 5);   // once per Wheels subset, every call
}

TEST_F(XGliderDraw, GearEndsAndBentWing) {
    Gliders[2].PosicionTren = 1;             // down: the first key, no turn, position (0, 0, 0)
    Render_xGlider(2, false);
    expect_near(placed(0, {1, 0, 0}), {10, 0, -1});

    // Raised gear (0): the last key, a half turn about y, and position (0, 1, 0).
    device.forget_calls();
    Gliders[2].PosicionTren = 0;
    Render_xGlider(2, false);
    expect_near(placed(0, {1, 0, 0}), {10, 1, 1});

    // Behind the camera at 51 m: nothing.
    device.forget_calls();
    Gliders[2].DistanciaCamara = 51;
    CamaraDirInversa = {1, 0, 0};
    Render_xGlider(2, false);
    EXPECT_TRUE(device.calls_of(Call::DrawPrimitive).empty());
}

// A fast propeller is drawn only once the glider drawer has marked it translucent (0.9), and
// only while the engine runs.
TEST_F(XGliderDraw, PropellerDiscWhileTheEngineRuns) {
    xSubsets(1, 4).Parte = 15;
    xFrameMatrix(1, 15) = matrix_identity();
    Gliders[2].EstadoMotor = 2;
    Render_xPropeler(2);
    EXPECT_TRUE(device.calls_of(Call::DrawPrimitive).empty());
    Render_xGlider(2, false);
    EXPECT_FLOAT_EQ(xMaterials(1, 4).diffuse.a, 0.9f);
    device.forget_calls();
    Render_xPropeler(2);
    ASSERT_EQ(device.calls_of(Call::DrawPrimitive).size(), 1u);
    EXPECT_EQ(device.draw_states[0].get(RenderState::DestBlend), static_cast<uint32_t>(Blend::InvSrcColor));
    device.forget_calls();
    Gliders[2].EstadoMotor = 1;
    Render_xPropeler(2);
    EXPECT_TRUE(device.calls_of(Call::DrawPrimitive).empty());
}

// Glass alpha factor: (a + 0.7) x 255, halves to even, with a = 0.6 (nose . sun) held to
// 0..0.3: 178.5 gives 178, 216.75 gives 217.
TEST_F(XGliderDraw, OwnGlassFromTheCockpit) {
    MiAvion = 1;
    Gliders[1] = Gliders[2];
    Gliders[1].EjeFrontal = {1, 0, 0};
    xSubsets(1, 5).Parte = 35;
    ViewMode = 0;
    const struct {
        Vec3 sun;
        uint32_t alpha;
    } cases[] = {{{-1, 0, 0}, 178}, {{1, 0, 0}, 255}, {{0.25f, -0.968f, 0}, 217}};
    for (const auto& c : cases) {
        SolVector = c.sun;
        device.forget_calls();
        Render_xPlane();
        ASSERT_EQ(device.draw_states.size(), 1u);
        EXPECT_EQ(device.draw_states[0].get(RenderState::TextureFactor), (c.alpha << 24) | 0xFFFFFFu) << c.alpha;
        EXPECT_EQ(device.state().get(0, TextureStageState::AlphaOp), static_cast<uint32_t>(TextureOp::SelectArg1));
        // Placed at the origin: the own glider seen from its seat.
        EXPECT_FLOAT_EQ(device.draw_states[0].matrix(TransformState::World).m[3][0], 0);
    }
}

// A wing frame named x3ds_Wing gives the bending copy. f = (20 x 10 / 30) x 9 / 18000 +
// min(30 / 20, 1) x 10 / 30000 = 0.0036667 (no flutter at NowMs 0).
TEST_F(XGliderDraw, BendingWingCopyAndLiftedAileron) {
    std::string plane = kPlaneX;
    plane.replace(plane.find("x3ds_Wing_2"), 11, "x3ds_Wing");
    folder.write("xFiles/aircraft/Trainer/plane.x", plane);
    reset_x_models_globals();
    size_x_model_tables();
    ASSERT_TRUE(Init_xPlane(1));
    xModelos[1].value = 1;
    EXPECT_EQ(xWingFlex[1], 0);
    Glider& g = Gliders[2];
    g.PosicionTren = 1;
    g.VelocidadAire = 30;
    g.CargaVertical = 9;
    Render_xGlider(2, false);
    const float f = 0.2f * 9 / 18000 * 100 / 3 + 1.0f / 3000;
    ModelVertex v[4];
    ASSERT_TRUE(xWingMesh[1].read_vertices(0, v, sizeof v));
    EXPECT_NEAR(v[1].y, 0.2f + f * 0.25f, 1e-6);   // rest y (frame translation) + f z^2
    EXPECT_EQ(v[1].diffuse, 0x00FFFFFFu);
    ASSERT_GE(device.draw_states.size(), 3u);
    EXPECT_EQ(device.draw_states[2].get(RenderState::AlphaBlendEnable), 0u);
    // The aileron hinge (1, 0, 4) rises with the wing by f x 1^2.
    expect_near(placed(1, {1, 0, 4}), {6, f, -1});
}

std::string pilot_x(int materials, const char* texture) {
    std::string s = "xof 0302txt 0032\nFrame P {\n Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; " + std::to_string(materials) +
                    "; ";
    for (int i = 0; i < materials; ++i) s += "3; 0,1,2;" + std::string(i + 1 < materials ? ", " : "; ");
    s += "MeshMaterialList { " + std::to_string(materials) + "; " + std::to_string(materials) + "; ";
    for (int i = 0; i < materials; ++i) s += std::to_string(i) + (i + 1 < materials ? "," : ";; ");
    for (int i = 0; i < materials; ++i) {
        s += "Material { 1.0; 0.5; 0.25; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; ";
        if (i == 0 && texture) s += "TextureFilename { \"" + std::string(texture) + "\"; } ";
        s += "} ";
    }
    return s + "} }\n}\n";
}

// Two pilot figures of 3 and then 7 materials: the tables grow and keep the first one's rows.
TEST_F(XModels, PilotFigures) {
    Anade_Clave("Trainer");
    Anade_Clave("Glider2");
    folder.write("xFiles/aircraft/Trainer/Pilot.x", pilot_x(3, "face.bmp"));
    folder.write("xFiles/aircraft/Trainer/face.bmp", bmp_bytes(9, 9, 9));
    folder.write("xFiles/aircraft/Glider2/Pilot.x", pilot_x(7, nullptr));
    size_x_pilot_tables();
    ASSERT_TRUE(Init_xPilot(1));
    ASSERT_TRUE(Init_xPilot(2));
    EXPECT_EQ(xPilotMaxMaterials, 7);
    EXPECT_EQ(xPilotNumMaterials[1], 3);
    EXPECT_FLOAT_EQ(xPilotMaterials(1, 2).ambient.g, 0.5f);   // kept through the growth
    EXPECT_NE(xPilotTextures(1, 0), 0u);
    EXPECT_EQ(xPilotNumMaterials[2], 7);
    EXPECT_EQ(xTexCache.size(), 1u);

    // A texture a material names and the folder lacks: reported, and the program must end.
    folder.write("xFiles/aircraft/Glider2/Pilot.x", pilot_x(2, "gone.bmp"));
    EXPECT_FALSE(Init_xPilot(2));
    EXPECT_EQ(messages.texts.back(), folder.root().string() + "/xFiles/aircraft/Glider2/gone.bmp not found");
}

}  // namespace
}  // namespace vant::test
