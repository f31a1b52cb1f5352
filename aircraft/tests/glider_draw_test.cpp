#include <cmath>

#include "aircraft/tests/models_fixture.h"

namespace vant::test {
namespace {

constexpr float kPi = 3.14159265f;

class GliderDraw : public ModelsTest {
protected:
    // Type 1: ailerons (code 102, 2 sections, vertices 0..15), rudder (code 104, 2 sections,
    // 16..23), a wing panel (code 20, 2 sections, 24..39). Half span 10, cruise and reference
    // speed 20; aileron hinge (2, 0, 3) about z; rudder hinge (6, 1, 0) about y.
    void SetUp() override {
        ModelsTest::SetUp();
        make_types({{"Glider", "g.mod"}});
        AircraftDef& t = GliderTypes[1];
        t.SemiEnvergadura = 10;
        t.VelCrucero = 20;
        t.VelReferencia = 20;
        t.PuntosModelo1[2] = {2, 0, 3};
        t.PuntosModelo2[2] = {0, 0, 1};
        t.PuntosModelo1[4] = {6, 1, 0};
        t.PuntosModelo2[4] = {0, 1, 0};
        PartesModelo.redim(1, 1, 1, 4);
        PartesModelo(1, 1) = {0, 2, 102};
        PartesModelo(1, 2) = {16, 2, 104};
        PartesModelo(1, 3) = {24, 2, 20};
        NumVerticesModelo.redim(1);
        NumVerticesModelo[1] = 40;
        AleronPrimerVertice.redim(1);
        AleronUltimoVertice.redim(1);
        AleronPrimerVertice[1] = 0;
        AleronUltimoVertice[1] = 15;
        VerticesModelo.redim(1);
        std::vector<ModelVertex>& v = VerticesModelo[1];
        v.assign(40, ModelVertex{});
        v[0] = {2, 0, 1};
        v[1] = {2, 0, -1};
        v[20] = {5, 0, 2};
        VB_Modelo.redim(1);
        VB_Modelo[1] = create_model_buffer(v);

        Gliders.redim(1);
        NumGliders = 1;
        Glider& g = Gliders[1];
        g.Tipo = 1;
        g.Posicion = {100, 50, 200};
        for (int i = 0; i < 4; ++i) g.MatrizMundo.m[i * 5] = 1;
        g.DistanciaCamara = 10;
        g.CargaVertical = 9;
        g.VelocidadAire = 30;
        OrigenRender = {100, 50, 190};
        CamaraDirInversa = {0, 0, -1};
        AzarPaso = 0.5f;
        NowMs = 0;
        device.set_stream_source(0, VB_Modelo[1], 40);
    }
    // Where the world transform in force at draw i puts a part point.
    Vec3 placed(size_t draw, Vec3 p) {
        return vec3_transform_coord(p, device.draw_states.at(draw).matrix(TransformState::World));
    }
};

void expect_near(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
    EXPECT_NEAR(got.z, want.z, 1e-4);
}

// f = 9 / 18000 x (20 / 20) x 10 + 10 x min(30 / 20, 1) / 30000 = 0.0053333 (no flutter at
// NowMs 0); the aileron lift e = 3^2 f = 0.048.
TEST_F(GliderDraw, FlexedWingAndControlSurfaces) {
    Gliders[1].Alerones = kPi;   // half of it, 90 degrees, on each aileron
    Gliders[1].Timon = kPi / 2;  // x 20 / 20
    Render_Glider(1, false);
    const float f = 0.005f + 1.0f / 3000;
    EXPECT_NEAR(FlexAla[1], f, 1e-7);

    std::vector<ModelVertex> flexed(40);
    ASSERT_TRUE(device.read_vertex_buffer(VB_GliderFlex, 0, flexed.data(), 40 * 40));
    EXPECT_NEAR(flexed[0].y, 16 * f, 1e-7);   // inside the aileron range: (|z| + 3)^2 f
    EXPECT_NEAR(flexed[20].y, 4 * f, 1e-7);   // elsewhere: z^2 f

    const auto draws = device.calls_of(Call::DrawPrimitive);
    ASSERT_EQ(draws.size(), 2u + 1u + 1u);    // two aileron sides, rudder, panel strip
    EXPECT_EQ(draws[0].b, 0u);
    EXPECT_EQ(draws[1].b, 8u);                // second side after the first's strips
    EXPECT_EQ(draws[2].b, 16u);
    EXPECT_EQ(draws[3].b, 24u);
    EXPECT_EQ(draws[0].c, 6u);
    EXPECT_EQ(draws[3].c, 14u);
    EXPECT_EQ(draws[0].d, VB_GliderFlex);
    // Bent-wing ailerons turn about the flexed axis (0, 0, 1) through (2, e, +-3).
    const float e = 9 * f;
    expect_near(placed(0, {1, 0, 0}), {2 + e, 1 + e, 13});
    expect_near(placed(1, {1, 0, 0}), {2 - e, e - 1, 7});
    // Rudder: 90 degrees about y through (6, 1, 0): x goes to -z.
    expect_near(placed(2, {1, 0, 0}), {6, 1, 9});
    // The panel after the moving parts is placed with the glider again.
    expect_near(placed(3, {0, 0, 0}), {0, 0, 10});
}

TEST_F(GliderDraw, ViewTestRebuildAndCrash) {
    // Beside the viewer at 60 m: not drawn.
    Gliders[1].Posicion = {160, 50, 190};
    Gliders[1].DistanciaCamara = 60;
    Render_Glider(1, false);
    EXPECT_TRUE(device.calls_of(Call::DrawPrimitive).empty());

    // Ahead at 600 m with a small dynamic bend: drawn rigid from the type's buffer.
    Gliders[1].Posicion = {100, 50, 790};
    Gliders[1].DistanciaCamara = 600;
    FlexAla.redim(1);
    FlexAla[1] = 0.25f;
    Render_Glider(1, false);
    auto draws = device.calls_of(Call::DrawPrimitive);
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].d, VB_Modelo[1]);
    EXPECT_FLOAT_EQ(FlexAla[1], 0.25f);   // kept when not rebuilt

    // Crashed: only the rudder.
    device.forget_calls();
    Gliders[1].Contacto = 1;
    Render_Glider(1, false);
    draws = device.calls_of(Call::DrawPrimitive);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].b, 16u);
}

// Gear strut: hub between the down and retracted wheel, z by side; thickness radius / 60.
TEST_F(GliderDraw, GearStrutFollowsTheGear) {
    RuedaPrincipal[1] = {1, -1, 0.5f, 0.3f};
    TrenRecogido.redim(1);
    TrenPata.redim(1);
    TrenRecogido[1] = {1, -0.2f, 0.3f, 1};
    TrenPata[1] = {1.2f, 0, 0.4f, 1};
    TexArc = 77;
    Gliders[1].PosicionTren = 0.25f;
    Vector3 p1, p2;
    float w = 0;
    int16_t index = 0;
    aircraft_hooks.Render_Bar = [&](const Vector3& a, const Vector3& b, float thick, int16_t i) {
        p1 = a, p2 = b, w = thick, index = i;
    };
    Pone_Tren(1, -1);
    EXPECT_FLOAT_EQ(p1.x, 1);
    EXPECT_FLOAT_EQ(p1.y, -1 + 0.75f * 0.8f);
    EXPECT_FLOAT_EQ(p1.z, -(0.5f + 0.75f * -0.2f));
    EXPECT_FLOAT_EQ(p2.z, -0.4f);
    EXPECT_FLOAT_EQ(w, 0.005f);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(device.texture(0), 77u);
    device.set_texture(0, 0);
    Pone_Tren(0, 1);
    EXPECT_EQ(device.texture(0), 0u);
}

}  // namespace
}  // namespace vant::test
