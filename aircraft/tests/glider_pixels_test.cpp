// A small text model drawn on the real device (under xvfb), read back pixel by pixel.
#include <gtest/gtest.h>

#include <memory>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "records/records.h"

namespace vant::test {
namespace {

class GliderPixels : public ::testing::Test {
protected:
    static constexpr int kSize = 64;
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_aircraft_globals();
        window_ = create_hidden_window(kSize, kSize);
        if (!window_) GTEST_SKIP() << "no display for a GL window";
        PresentParameters pp;
        pp.back_buffer_width = pp.back_buffer_height = kSize;
        device_ = create_gl_device(window_, pp);
        ASSERT_TRUE(device_) << "no GL 3.3 core context";
        gfx_device = device_.get();
    }
    void TearDown() override {
        reset_aircraft_globals();
        gfx_device = nullptr;
        device_.reset();
        if (window_) destroy_hidden_window(window_);
    }
    uint32_t pixel(int x, int y) { return gfx_device->read_pixels(x, y, 1, 1).pixels[0] & 0xFFFFFF; }

    void* window_ = nullptr;
    std::unique_ptr<Device> device_;
};

// One wing panel (code 20, 2 sections: a strip of 16 vertices) spanning x -0.5..0.5 and
// y -0.25..0.25 at depth 0.5, drawn with identity view and projection so model units are clip
// units; then its elevator (code 103) turned a quarter turn about z, standing upright.
TEST_F(GliderPixels, PanelAndTurnedSurfaceLandWhereTheyShould) {
    NumTipos = 1;
    GliderTypes.redim(1);
    GliderTypes[1].VelCrucero = 20;
    GliderTypes[1].VelReferencia = 20;
    GliderTypes[1].PuntosModelo1[3] = {0.5f, 0.5f, 0};   // elevator hinge
    GliderTypes[1].PuntosModelo2[3] = {0, 0, 1};
    std::vector<ModelVertex> v;
    for (int i = 0; i < 8; ++i) {
        const float x = -0.5f + i / 7.0f;
        v.push_back({x, 0.25f, 0.5f, 0, 1, 0, 0xFFFF0000, 0, 0, 0});
        v.push_back({x, -0.25f, 0.5f, 0, 1, 0, 0xFFFF0000, 0, 0, 0});
    }
    // Elevator: one strip of 8 per side, a 0.2 x 0.1 blade along +x from the hinge.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 4; ++i) {
            const float x = 0.2f * i / 3;
            v.push_back({x, 0.05f, 0.4f, 0, 1, 0, 0xFF00FF00, 0, 0, 0});
            v.push_back({x, -0.05f, 0.4f, 0, 1, 0, 0xFF00FF00, 0, 0, 0});
        }
    PartesModelo.redim(1, 1, 1, 2);
    PartesModelo(1, 1) = {0, 2, 20};
    PartesModelo(1, 2) = {16, 2, 103};
    NumVerticesModelo.redim(1);
    NumVerticesModelo[1] = static_cast<int32_t>(v.size());
    AleronPrimerVertice.redim(1);
    AleronUltimoVertice.redim(1);
    AleronPrimerVertice[1] = AleronUltimoVertice[1] = -1;
    VerticesModelo.redim(1);
    VerticesModelo[1] = v;
    VB_Modelo.redim(1);
    VB_Modelo[1] = create_model_buffer(v);
    Gliders.redim(1);
    Glider& g = Gliders[1];
    g.Tipo = 1;
    for (int i = 0; i < 4; ++i) g.MatrizMundo.m[i * 5] = 1;
    g.DistanciaCamara = 10;              // near: drawn whatever the view direction
    g.Profundidad = 3.14159265f / 10;    // 5 x 0.1 pi: a quarter turn about z
    // Glider at the render origin: model units are clip units.

    Device& d = *gfx_device;
    d.set_render_state(RenderState::Lighting, 0);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    d.set_transform(TransformState::View, matrix_identity());
    d.set_transform(TransformState::Projection, matrix_identity());
    d.set_vertex_shader(kModelVertexFvf);
    d.set_stream_source(0, VB_Modelo[1], TamVertice);
    d.clear(clear_flags::Target | clear_flags::ZBuffer, 0xFF000000, 1.0f, 0);
    ASSERT_TRUE(d.begin_scene());
    Render_Glider(1, false);
    d.end_scene();

    EXPECT_EQ(pixel(32, 32), 0xFF0000u);   // panel centre
    EXPECT_EQ(pixel(20, 26), 0xFF0000u);
    EXPECT_EQ(pixel(2, 2), 0x000000u);     // outside everything
    EXPECT_EQ(pixel(32, 45), 0x000000u);   // below the panel (y -0.25 is pixel row 40)
    // The elevator blade, turned from along +x to along +y about its hinge (0.5, 0.5): it now
    // covers x 0.45..0.55, y 0.5..0.7 (pixels 46..49, 9..16) instead of x 0.5..0.7.
    EXPECT_EQ(pixel(48, 12), 0x00FF00u);
    EXPECT_EQ(pixel(51, 16), 0x000000u);   // where the unturned blade would be
}

}  // namespace
}  // namespace vant::test
