#include <algorithm>
#include <cmath>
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
    void puffs_in_one_stream_match_single_puffs(bool round);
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

// A near cloud of six puffs over one another, each of its own patterned texture, under a low sun
// that lights their leaning corners unevenly. Drawn as the pass draws it (one stream, the
// textures read from their atlas, each square cut to where its picture has any opacity) and once
// more a puff at a time (a point light that adds nothing keeps the device's own lighting in
// charge), the two pictures match: with pictures opaque all over, and with soft round puffs whose
// squares are mostly transparent, off centre so that the cut falls on both triangles unevenly.
TEST_F(SkyDrawingTest, PuffsInOneStreamLookAsPuffsDrawnOneByOne) {
    for (const bool round : {false, true}) {
        SCOPED_TRACE(round ? "round puffs" : "opaque squares");
        puffs_in_one_stream_match_single_puffs(round);
    }
}

void SkyDrawingTest::puffs_in_one_stream_match_single_puffs(bool round) {
    Device& d = *gl_;
    d.light_enable(1, false);
    TexFSCloud.redim(16);
    for (int n = 1; n <= 16; ++n) {
        Image image;
        image.width = image.height = 16;
        image.has_alpha = true;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uint32_t alpha = static_cast<uint32_t>(120 + 8 * ((x + y) % 16));
                if (round) {
                    const float r = std::hypot(static_cast<float>(x) - 6.5f - static_cast<float>(n % 3),
                                               static_cast<float>(y) - 8.5f + static_cast<float>(n % 2));
                    alpha = r < 5 ? static_cast<uint32_t>(250 - 40 * r) : 0;
                }
                image.pixels.push_back(alpha << 24 | (15u * n) << 16 | static_cast<uint32_t>(16 * x) << 8 |
                                       static_cast<uint32_t>(16 * y));
            }
        TexFSCloud[n] = d.create_texture_from_image(image, 1, Format::A8R8G8B8);
        ASSERT_NE(TexFSCloud[n], 0u);
    }
    make_puff_atlas();
    ASSERT_NE(TexPuffAtlas, 0u);
    Light sun;
    sun.direction = vec3_normalize({0.4f, -0.5f, 0.7f});
    sun.diffuse = {0.6f, 0.5f, 0.4f, 1};
    sun.ambient = {0.1f, 0.1f, 0.15f, 1};
    d.set_light(0, sun);
    d.light_enable(0, true);
    d.set_material({{1, 1, 1, 1}, {0.7f, 0.7f, 0.7f, 1}, {}, {0.05f, 0.05f, 0.05f, 0}, 0});
    d.set_render_state(RenderState::Lighting, 1);
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_texture_stage_state(0, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Linear));
    d.set_texture_stage_state(0, TextureStageState::AddressU, static_cast<uint32_t>(TextureAddress::Clamp));
    d.set_texture_stage_state(0, TextureStageState::AddressV, static_cast<uint32_t>(TextureAddress::Clamp));
    LuzHorizonte = {0.9f, 0.85f, 0.8f};
    SolVector = {-0.4f, 0.5f, -0.7f};
    RadioNubes = 1;
    Nubes.redim(0, 2, 0, 2);
    Tipo_Nube& c = Nubes(1, 2);
    c.x = 0, c.base = 0, c.z = 1500, c.state = 1, c.cloud_type = 1, c.strength = 0.8f;
    CloudTypes.redim(1);
    Tipo_ClaseNube& t = CloudTypes[1];
    const int16_t textures[] = {1, 5, 9, 10, 12, 16};
    t.NumPuffs = 6;
    t.AlturaMinima = 0;
    t.Posiciones.redim(6);
    t.ValorEntero1.redim(6);
    t.ValorReal1.redim(6);
    t.ValorReal2.redim(6);
    t.ValorEntero2.redim(6);
    for (int m = 1; m <= 6; ++m) {
        t.Posiciones[m] = {static_cast<float>(80 * m - 280), static_cast<float>(100 * (m % 3)), static_cast<float>(60 * m)};
        t.ValorEntero1[m] = textures[m - 1];
        t.ValorReal1[m] = 0.15f + 0.05f * static_cast<float>(m % 4);
    }
    OjoCamara = {0, 2000, 0};
    OrigenRender = {};
    CamaraDirInversa = {0, 0, -1};
    look({0, 300, 1500}, {0, 1, 0});

    const auto picture = [&](uint64_t& draws) {
        c.drawn = 0;
        d.clear(clear_flags::Target, 0xFF000000, 1, 0);
        const uint64_t before = d.draw_count();
        d.begin_scene();
        Render_Clouds(0, true);
        d.end_scene();
        draws = d.draw_count() - before;
        return d.read_pixels(0, 0, kSize, kSize);
    };
    uint64_t batched_draws = 0, single_draws = 0;
    const Image batched = picture(batched_draws);
    Light nothing;
    nothing.type = LightType::Point;
    nothing.position = {0, 0, -1e6f};
    nothing.range = 1;
    d.set_light(1, nothing);
    d.light_enable(1, true);
    const Image single = picture(single_draws);
    EXPECT_EQ(batched_draws, 1u);
    EXPECT_EQ(single_draws, 6u);
    int lit = 0, worst = 0;
    for (size_t i = 0; i < batched.pixels.size(); ++i)
        for (int shift : {0, 8, 16}) {
            const int a = static_cast<int>(batched.pixels[i] >> shift & 0xFF), b = static_cast<int>(single.pixels[i] >> shift & 0xFF);
            worst = std::max(worst, std::abs(a - b));
            lit += a > 40;
        }
    EXPECT_LE(worst, 2);
    EXPECT_GT(lit, round ? 50 : 150);   // the puffs show: the match is not of two black pictures
    release_cloud_textures();
}

}  // namespace
}  // namespace vant::test
