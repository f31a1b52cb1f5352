#include <cstdlib>

#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

// The sky and a cloud drawn on a real GL device and read back. Textures are left empty, which
// samples opaque white, so the colours on screen are the vertex colours and light alone.
class SkyDrawingTest : public WorldDrawingTest {
protected:
    void SetUp() override {
        WorldDrawingTest::SetUp();
        if (!gl_) return;
        CeldasPorTesela = 1;
        ASSERT_TRUE(InitializeGroundQuads());
        ASSERT_TRUE(InitializeFarQuads());
        Device& d = *gl_;
        // The state the frame renderer draws the sky in.
        d.set_render_state(RenderState::ZEnable, 0);
        d.set_render_state(RenderState::ZWriteEnable, 0);
        d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
        d.set_render_state(RenderState::AlphaBlendEnable, 0);
        d.set_transform(TransformState::World, matrix_identity());
        d.set_vertex_shader(0x1D2);
        ViewMode = 1;
    }
    void expect_near(Rgb got, SkyColour want, int tolerance) {
        EXPECT_NEAR(got.r, want.r, tolerance);
        EXPECT_NEAR(got.g, want.g, tolerance);
        EXPECT_NEAR(got.b, want.b, tolerance);
    }
};

// At noon with no front near, the apex is (80, 105, 255) and the rim (39, 55, 111). Looking up,
// the view sees the fan close round its apex. Looking level, the row just above the horizon
// (0.5 / 32 up on a 90-degree view) meets the fan, which falls 1000 m over 80 km, at
// r = 500 / (0.015625 + 0.0125) = 17778 m: 0.2222 of the way to the rim, (70.9, 93.9, 223.0);
// the row just below it passes under the fan and meets the ring (41, 82, 255) 36 km out.
TEST_F(SkyDrawingTest, SkyDomeShowsItsApexOverheadAndTheMixAtTheHorizon) {
    Lat0 = 45;
    DistanciaStratus = 500000;
    FechaVuelo = 0.5;   // noon
    Pos_Sun(12, 0);
    AlturaMinCeldas = -1000;
    ASSERT_TRUE(InitializeSkyDisc());
    Device& d = *gl_;

    look({0, 1, 0}, {0, 0, 1});
    d.clear(clear_flags::Target, 0xFF000000, 1, 0);
    d.begin_scene();
    Render_Sky();
    d.end_scene();
    expect_near(pixel(kSize / 2, kSize / 2), {80, 105, 255}, 3);

    look({0, 0, 1}, {0, 1, 0});
    d.clear(clear_flags::Target, 0xFF000000, 1, 0);
    d.begin_scene();
    Render_Sky();
    d.end_scene();
    expect_near(pixel(kSize / 2, kSize / 2 - 1), {71, 94, 223}, 4);
    expect_near(pixel(kSize / 2, kSize / 2), {41, 82, 255}, 3);
    expect_near(pixel(kSize / 2, 1), {80, 105, 255}, 4);   // 44 degrees up: near the apex again
}

// One cloud 3 km ahead of one puff (texture 10, size 0.5: a 750 m square standing on the puff
// point), lit white at noon, opacity 254: it shows near white over black, and nothing beside it.
TEST_F(SkyDrawingTest, CloudPuffShowsWhereItIsPlaced) {
    Lat0 = 45;
    Pos_Sun(12, 0);
    MaterialEstandar.ambient = MaterialEstandar.diffuse = {1, 1, 1, 1};
    gl_->set_material(MaterialEstandar);
    gl_->set_render_state(RenderState::Lighting, 1);
    gl_->set_render_state(RenderState::AlphaBlendEnable, 1);
    gl_->set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    gl_->set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    RadioNubes = 1;
    Nubes.redim(0, 2, 0, 2);
    Tipo_Nube& c = Nubes(1, 2);
    c.x = 0, c.base = 0, c.z = 3000, c.state = 1, c.cloud_type = 1, c.strength = 1;
    CloudTypes.redim(1);
    Tipo_ClaseNube& t = CloudTypes[1];
    t.NumPuffs = 1;
    t.AlturaMinima = 0;
    t.Posiciones.redim(1);
    t.ValorEntero1.redim(1);
    t.ValorReal1.redim(1);
    t.ValorReal2.redim(1);
    t.ValorEntero2.redim(1);
    t.ValorEntero1[1] = 10;
    t.ValorReal1[1] = 0.5f;
    OjoCamara = {0, 2000, 0};
    OrigenRender = {};
    CamaraDirInversa = {0, 0, -1};
    look({0, 375, 3000}, {0, 1, 0});
    Device& d = *gl_;
    d.clear(clear_flags::Target, 0xFF000000, 1, 0);
    d.begin_scene();
    Render_Clouds(0, true);
    d.end_scene();
    const Rgb centre = pixel(kSize / 2, kSize / 2);
    EXPECT_GE(centre.r, 245);
    EXPECT_GE(centre.g, 245);
    EXPECT_GE(centre.b, 245);
    const Rgb corner = pixel(2, 2);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
}

}  // namespace
}  // namespace vant::test
