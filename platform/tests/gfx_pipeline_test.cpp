// Drawing tests on the real device: what the fixed-function emulation puts on screen.
// Expected colours are worked out by hand from the equations written above each table.
#include <algorithm>
#include <cmath>

#include "platform/gfx/gfx_math.h"
#include "platform/tests/gfx_test_support.h"

namespace vant::test {
namespace {

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00;

TEST_F(GfxTest, PreTransformedQuadCoversExactlyItsPixels) {
    draw_screen_quad(10, 20, 30, 40, kRed);
    EXPECT_EQ(pixel(10, 20), kRed);
    EXPECT_EQ(pixel(29, 39), kRed);
    EXPECT_EQ(pixel(9, 20), kBlack);
    EXPECT_EQ(pixel(30, 20), kBlack);
    EXPECT_EQ(pixel(10, 19), kBlack);
    EXPECT_EQ(pixel(10, 40), kBlack);
}

TEST_F(GfxTest, ClearTouchesOnlyTheViewport) {
    dev->set_viewport({8, 16, 8, 4, 0, 1});
    dev->clear(clear_flags::Target, 0xFF00FF00, 1, 0);
    EXPECT_EQ(pixel(8, 16), kGreen);
    EXPECT_EQ(pixel(15, 19), kGreen);
    EXPECT_EQ(pixel(16, 16), kBlack);
    EXPECT_EQ(pixel(8, 20), kBlack);
}

// The scissor clips draws on the back buffer and nothing else: drawing into a texture, a copy
// between textures and a clear all reach past it, and lifting it draws everywhere again.
TEST_F(GfxTest, ScissorClipsOnlyDrawsOnTheBackBuffer) {
    const Rect band{0, 0, static_cast<int32_t>(kSize), 4};
    dev->set_scissor(band);
    draw_screen_quad(0, 0, kSize, kSize, kRed);
    EXPECT_EQ(pixel(5, 3), kRed);   // rows from the top, as the screen counts them
    EXPECT_EQ(pixel(5, 4), kBlack);
    EXPECT_EQ(pixel(63, 63), kBlack);

    TextureHandle rt = dev->create_texture(16, 16, 1, usage::RenderTarget, Format::X8R8G8B8, Pool::Default);
    ASSERT_TRUE(dev->begin_render_to_surface(rt, {0, 0, 16, 16, 0, 1}));
    draw_lit_quad(-1, -1, 1, 1, 0.5f, kGreen);
    EXPECT_EQ(dev->read_pixels(8, 8, 1, 1).pixels[0], kGreen);
    dev->end_render_to_surface();
    TextureHandle copy = dev->create_texture(kSize, kSize, 1, usage::RenderTarget, Format::X8R8G8B8, Pool::Default);
    ASSERT_TRUE(dev->copy_rects(rt, {Rect{0, 0, 16, 16}}, copy, {Point{0, 24}}));
    Image copied;
    ASSERT_TRUE(dev->read_texture(copy, copied));
    EXPECT_EQ(std::count_if(copied.pixels.begin(), copied.pixels.end(), [](uint32_t p) { return (p | 0xFF000000u) == kGreen; }),
              16 * 16);

    dev->clear(clear_flags::Target, kGreen, 1, 0);
    EXPECT_EQ(pixel(5, 50), kGreen);
    EXPECT_EQ(dev->scissor(), band);
    dev->set_scissor(std::nullopt);
    draw_screen_quad(0, 0, kSize, kSize, kRed);
    EXPECT_EQ(pixel(5, 50), kRed);
}

// One directional light straight into the screen (direction (0,0,1)), vertex diffuse white,
// material ambient 1, emissive e, global ambient g:
// colour = e + 1 x g + light diffuse x |n| (the normal faces the light and is not renormalised).
struct LightCase {
    float normal_z;
    float light_diffuse;
    bool light_on;
    uint32_t ambient;
    float emissive;
    uint32_t want;
};
constexpr LightCase kLightCases[] = {
    {-1, 0.25f, true, 0, 0, 0xFF404040},             // 0.25 x 255 = 63.75
    {-2, 0.25f, true, 0, 0, 0xFF808080},             // non-unit normal: 0.5 x 255 = 127.5
    {-0.5f, 1.0f, true, 0, 0, 0xFF808080},           // 0.5
    {1, 1.0f, true, 0, 0, 0xFF000000},               // facing away: nothing
    {-1, 1.0f, false, 0x00404040, 0, 0xFF404040},    // light 0 off, lighting on: ambient only
    {-1, 1.0f, false, 0x00404040, 0.05f, 0xFF4D4D4D},   // + emissive 0.05 x 255 = 12.75
    {-1, 0.5f, true, 0x00202020, 0, 0xFFA0A0A0},     // 32 + 127.5
};

TEST_F(GfxTest, LightingEquation) {
    for (const LightCase& c : kLightCases) {
        dev->clear(clear_flags::Target, kBlack, 1, 0);
        Light light;
        light.type = LightType::Directional;
        light.direction = {0, 0, 1};
        light.diffuse = {c.light_diffuse, c.light_diffuse, c.light_diffuse, 1};
        dev->set_light(0, light);
        dev->light_enable(0, c.light_on);
        Material m;
        m.diffuse = {0.3f, 0.3f, 0.3f, 1};   // replaced by the vertex colour
        m.ambient = {1, 1, 1, 1};
        m.emissive = {c.emissive, c.emissive, c.emissive, 1};
        dev->set_material(m);
        dev->set_render_state(RenderState::Lighting, 1);
        dev->set_render_state(RenderState::Ambient, c.ambient);
        draw_lit_quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF, 0, 0, c.normal_z);
        EXPECT_TRUE(colour_near(pixel(32, 32), c.want)) << "normal z " << c.normal_z << " light on " << c.light_on;
    }
}

TEST_F(GfxTest, MaterialFromVertexColoursUnlessTheSourceSaysMaterial) {
    Light light;
    light.direction = {0, 0, 1};
    light.diffuse = {1, 1, 1, 1};
    dev->set_light(0, light);
    dev->light_enable(0, true);
    Material m;
    m.diffuse = {1, 0, 0, 1};
    dev->set_material(m);
    dev->set_render_state(RenderState::Lighting, 1);
    draw_lit_quad(-1, -1, 1, 1, 0.5f, 0xFF00FF00);
    EXPECT_TRUE(colour_near(pixel(32, 32), kGreen));
    dev->set_render_state(RenderState::DiffuseMaterialSource, 0);
    draw_lit_quad(-1, -1, 1, 1, 0.5f, 0xFF00FF00);
    EXPECT_TRUE(colour_near(pixel(32, 32), kRed));
}

TEST_F(GfxTest, SpecularIsAddedOnlyWhenEnabled) {
    // Light along the view axis and a normal facing it: N.H = 1, so specular = Ls x Ms = 0.25
    // (vertex specular 0x40 = 0.251 of a light at 1).
    Light light;
    light.direction = {0, 0, 1};
    light.specular = {1, 1, 1, 1};
    dev->set_light(0, light);
    dev->light_enable(0, true);
    Material m;
    m.power = 10;
    dev->set_material(m);
    dev->set_render_state(RenderState::Lighting, 1);
    dev->set_render_state(RenderState::LocalViewer, 0);
    LitVertex v[3] = {{-1, 1, 0.5f, 0, 0, -1, 0xFF000000, 0xFF404040, 0, 0},
                      {3, 1, 0.5f, 0, 0, -1, 0xFF000000, 0xFF404040, 0, 0},
                      {-1, -3, 0.5f, 0, 0, -1, 0xFF000000, 0xFF404040, 0, 0}};
    dev->set_vertex_shader(fvf::Lit);
    dev->draw_primitive_up(PrimitiveType::TriangleList, 1, v, sizeof(LitVertex));
    EXPECT_TRUE(colour_near(pixel(32, 32), kBlack));
    dev->set_render_state(RenderState::SpecularEnable, 1);
    dev->draw_primitive_up(PrimitiveType::TriangleList, 1, v, sizeof(LitVertex));
    EXPECT_TRUE(colour_near(pixel(32, 32), 0xFF404040));
}

// White surface at view depth 0.5, blue fog colour. Exp: f = exp(-density x 0.5); linear:
// f = (end - d) / (end - start); exp2: f = exp(-(density x d)^2). Colour = f white + (1 - f) blue.
struct FogCase {
    FogMode mode;
    float density, start, end;
    uint32_t want;
};
constexpr FogCase kFogCases[] = {
    {FogMode::Exp, 2.0f, 0, 1, 0xFF5E5EFF},      // f = e^-1 = 0.3679: 93.8
    {FogMode::Exp2, 1.0f, 0, 1, 0xFFC7C7FF},     // f = e^-0.25 = 0.7788: 198.6
    {FogMode::Linear, 0, 0, 2, 0xFFBFBFFF},      // f = 0.75: 191.25
    {FogMode::None, 2.0f, 0, 1, 0xFFFFFFFF},
};

TEST_F(GfxTest, FogModes) {
    for (bool table : {true, false})
        for (const FogCase& c : kFogCases) {
            dev->set_render_state(RenderState::FogEnable, 1);
            dev->set_render_state(RenderState::FogColor, 0x000000FF);
            dev->set_render_state(table ? RenderState::FogTableMode : RenderState::FogVertexMode,
                                  static_cast<uint32_t>(c.mode));
            dev->set_render_state(table ? RenderState::FogVertexMode : RenderState::FogTableMode, 0);
            dev->set_render_state(RenderState::FogDensity, float_to_dword(c.density));
            dev->set_render_state(RenderState::FogStart, float_to_dword(c.start));
            dev->set_render_state(RenderState::FogEnd, float_to_dword(c.end));
            draw_lit_quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
            EXPECT_TRUE(colour_near(pixel(32, 32), c.want)) << "mode " << static_cast<int>(c.mode) << " table " << table;
        }
    // Fog off again: pre-transformed drawing is never fogged either.
    dev->set_render_state(RenderState::FogEnable, 0);
    draw_lit_quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(pixel(32, 32), 0xFFFFFFFF);
}

TEST_F(GfxTest, DepthTestAndWrite) {
    struct Case {
        uint32_t z_enable, first_z_write;
        uint32_t want;
        CompareFunc func;
    };
    // Red at depth 0.3 first (cleared to 1), then green at 0.6 behind it.
    const Case cases[] = {{1, 1, kRed, CompareFunc::LessEqual}, {0, 1, kGreen, CompareFunc::LessEqual},
                          {1, 0, kGreen, CompareFunc::LessEqual}, {2, 1, kRed, CompareFunc::LessEqual},
                          {1, 1, kBlack, CompareFunc::Greater}, {1, 1, kRed, CompareFunc::Less}};
    for (const Case& c : cases) {
        dev->clear(clear_flags::Target | clear_flags::ZBuffer, kBlack, 1, 0);
        dev->set_render_state(RenderState::ZFunc, static_cast<uint32_t>(c.func));
        dev->set_render_state(RenderState::ZEnable, c.z_enable);
        dev->set_render_state(RenderState::ZWriteEnable, c.first_z_write);
        draw_lit_quad(-1, -1, 1, 1, 0.3f, kRed);
        dev->set_render_state(RenderState::ZWriteEnable, 1);
        draw_lit_quad(-1, -1, 1, 1, 0.6f, kGreen);
        EXPECT_EQ(pixel(32, 32), c.want) << "z enable " << c.z_enable << " write " << c.first_z_write;
    }
}

// The far world: near plane 0.1 m, far plane 55 km. Two walls 10 m apart at 20 km must keep
// their order whichever is drawn first.
TEST_F(GfxTest, DepthKeepsMetresApartFarAway) {
    dev->set_transform(TransformState::Projection, matrix_perspective_fov_lh(3.14159265f / 4, 1, 0.1f, 55000));
    auto wall = [&](float z, uint32_t colour) {
        float s = z;   // wide enough to fill the view at that distance
        LitVertex v[4] = {{-s, s, z, 0, 0, -1, colour, 0, 0, 0}, {s, s, z, 0, 0, -1, colour, 0, 0, 0},
                          {-s, -s, z, 0, 0, -1, colour, 0, 0, 0}, {s, -s, z, 0, 0, -1, colour, 0, 0, 0}};
        dev->set_vertex_shader(fvf::Lit);
        dev->draw_primitive_up(PrimitiveType::TriangleStrip, 2, v, sizeof(LitVertex));
    };
    for (bool near_first : {true, false}) {
        dev->clear(clear_flags::Target | clear_flags::ZBuffer, kBlack, 1, 0);
        if (near_first) wall(20000, kRed), wall(20010, kGreen);
        else wall(20010, kGreen), wall(20000, kRed);
        EXPECT_EQ(pixel(32, 32), kRed) << "near first " << near_first;
    }
}

// The quad is clockwise on screen. Ccw culls counter-clockwise faces; a mirrored world matrix
// (x scaled by -1) makes it counter-clockwise.
TEST_F(GfxTest, CullingFollowsTheScreenWindingUnderMirroring) {
    struct Case {
        Cull cull;
        bool mirrored;
        bool visible;
    };
    const Case cases[] = {{Cull::Ccw, false, true}, {Cull::Ccw, true, false}, {Cull::Cw, false, false},
                          {Cull::Cw, true, true},   {Cull::None, false, true}, {Cull::None, true, true}};
    for (const Case& c : cases) {
        dev->clear(clear_flags::Target, kBlack, 1, 0);
        dev->set_render_state(RenderState::CullMode, static_cast<uint32_t>(c.cull));
        dev->set_transform(TransformState::World, c.mirrored ? matrix_scaling(-1, 1, 1) : matrix_identity());
        draw_lit_quad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, kRed);
        EXPECT_EQ(pixel(32, 32), c.visible ? kRed : kBlack)
            << "cull " << static_cast<int>(c.cull) << " mirrored " << c.mirrored;
    }
}

TEST_F(GfxTest, CullingMatchesInsideARenderTarget) {
    TextureHandle rt = dev->create_texture(16, 16, 1, usage::RenderTarget, Format::X8R8G8B8, Pool::Default);
    ASSERT_TRUE(dev->begin_render_to_surface(rt, {0, 0, 16, 16, 0, 1}));
    dev->clear(clear_flags::Target, kBlack, 1, 0);
    dev->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
    draw_lit_quad(-1, -1, 1, 1, 0.5f, kRed);
    EXPECT_EQ(dev->read_pixels(8, 8, 1, 1).pixels[0], kRed);
    dev->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Cw));
    draw_lit_quad(-1, -1, 1, 1, 0.5f, kGreen);
    EXPECT_EQ(dev->read_pixels(8, 8, 1, 1).pixels[0], kRed);
    dev->end_render_to_surface();
}

// Alpha from a texture; the test passes when alpha (0..255) compares true against the reference.
TEST_F(GfxTest, AlphaTest) {
    struct Case {
        uint32_t alpha;
        CompareFunc func;
        uint32_t ref;
        bool drawn;
    };
    const Case cases[] = {{8, CompareFunc::GreaterEqual, 8, true}, {7, CompareFunc::GreaterEqual, 8, false},
                          {0, CompareFunc::Always, 8, true},       {9, CompareFunc::Less, 8, false},
                          {7, CompareFunc::Less, 8, true},         {200, CompareFunc::Never, 0, false}};
    dev->set_render_state(RenderState::AlphaTestEnable, 1);
    for (const Case& c : cases) {
        dev->clear(clear_flags::Target, kBlack, 1, 0);
        TextureHandle t = solid_texture(c.alpha << 24 | 0xFF0000);
        dev->set_texture(0, t);
        dev->set_render_state(RenderState::AlphaFunc, static_cast<uint32_t>(c.func));
        dev->set_render_state(RenderState::AlphaRef, c.ref);
        draw_lit_quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
        EXPECT_EQ(pixel(32, 32), c.drawn ? kRed : kBlack) << "alpha " << c.alpha;
        dev->release_texture(t);
    }
}

// Source (255, 128, 0) alpha 128 (0.502) over destination (32, 64, 128):
// out = S x srcfactor + D x destfactor, each channel worked out by hand.
TEST_F(GfxTest, BlendPairs) {
    struct Case {
        Blend src, dest;
        uint32_t want;
    };
    const Case cases[] = {
        {Blend::SrcAlpha, Blend::InvSrcAlpha, 0xFF906040},   // 128.0+15.9, 64.3+31.9, 0+63.7
        {Blend::One, Blend::InvSrcColor, 0xFFFFA080},        // 255+0, 128+31.9, 0+128
        {Blend::SrcColor, Blend::InvSrcColor, 0xFFFF6080},   // 255+0, 64.3+31.9, 0+128
        {Blend::SrcAlpha, Blend::InvSrcColor, 0xFF806080},   // 128+0, 64.3+31.9, 0+128
        {Blend::One, Blend::InvSrcAlpha, 0xFFFFA040},        // 255 (clamped), 128+31.9, 0+63.7
        {Blend::SrcAlpha, Blend::SrcAlpha, 0xFF906040},      // 128+16.1, 64.3+32.1, 0+64.3
        {Blend::One, Blend::Zero, 0xFFFF8000},
    };
    dev->set_render_state(RenderState::AlphaBlendEnable, 1);
    dev->set_texture_stage_state(0, TextureStageState::AlphaArg1, texture_arg::Diffuse);
    for (const Case& c : cases) {
        dev->clear(clear_flags::Target, 0xFF204080, 1, 0);
        dev->set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(c.src));
        dev->set_render_state(RenderState::DestBlend, static_cast<uint32_t>(c.dest));
        draw_lit_quad(-1, -1, 1, 1, 0.5f, 0x80FF8000);
        EXPECT_TRUE(colour_near(pixel(32, 32), c.want))
            << "src " << static_cast<int>(c.src) << " dest " << static_cast<int>(c.dest);
    }
}

struct StageSetting {
    uint32_t stage;
    TextureStageState state;
    uint32_t value;
};

// T0 = (192, 128, 64) a 128, T1 = (17, 34, 51) a 192, diffuse (128, 128, 128) a 128,
// texture factor (255, 128, 0) a 64. Drawn into an A8R8G8B8 target so alpha can be read.
// Expected values by hand: x / 255 products rounded to the nearest byte.
struct RecipeCase {
    const char* name;
    std::vector<StageSetting> settings;
    uint32_t want;
};

TEST_F(GfxTest, TextureCombinerRecipes) {
    using S = TextureStageState;
    constexpr uint32_t Mod = 4, Sel1 = 2, Sel2 = 3, Off = 1;
    using namespace texture_arg;
    const RecipeCase cases[] = {
        {"lit texture", {}, 0x80604020},   // T0 x D = (96.4, 64.3, 32.1), A = T0.a
        {"fade", {{0, S::AlphaOp, Mod}, {0, S::AlphaArg2, TFactor}}, 0x20604020},   // A = 128 x 64 / 255
        {"smoke", {{0, S::ColorArg2, TFactor}}, 0x80C04000},                         // T0 x TF
        {"composer water",
         {{0, S::ColorOp, Sel1}, {0, S::AlphaOp, Mod}, {0, S::AlphaArg2, Diffuse}, {1, S::ColorOp, Sel2},
          {1, S::ColorArg2, Current}, {1, S::AlphaOp, Sel1}, {1, S::AlphaArg1, Texture}},
         0xC0C08040},   // C = T0, A = T1.a
        {"foam",
         {{1, S::ColorOp, Sel2}, {1, S::ColorArg1, Current}, {1, S::ColorArg2, Texture}, {1, S::AlphaOp, Sel1},
          {1, S::AlphaArg1, Texture}},
         0xC0112233},   // C = T1, A = T1.a
        {"horizon band",
         {{0, S::ColorOp, Sel1}, {1, S::ColorOp, Mod}, {1, S::ColorArg1, Texture}, {1, S::ColorArg2, Current},
          {1, S::AlphaOp, Sel1}, {1, S::AlphaArg1, Texture}},
         0xC00D110D},   // C = T1 x T0 = (12.8, 17.1, 12.8)
        {"sky base ring", {{0, S::ColorOp, Off}}, 0x80808080},   // diffuse through
        {"cloud shadow on a tile",
         {{1, S::ColorOp, static_cast<uint32_t>(TextureOp::BlendTextureAlphaPm)}, {1, S::AlphaOp, Sel2}},
         0x80293239},   // C = T1 + T0 x D x (1 - T1.a) = (40.8, 49.9, 58.9), A = T0.a
    };
    TextureHandle rt = dev->create_texture(16, 16, 1, usage::RenderTarget, Format::A8R8G8B8, Pool::Default);
    TextureHandle t0 = solid_texture(0x80C08040), t1 = solid_texture(0xC0112233);
    for (const RecipeCase& c : cases) {
        dev->set_render_state(RenderState::TextureFactor, 0x40FF8000);
        // Back to the device's defaults before each recipe.
        for (uint32_t s = 0; s < 2; ++s) {
            dev->set_texture_stage_state(s, S::ColorOp, s == 0 ? Mod : Off);
            dev->set_texture_stage_state(s, S::ColorArg1, Texture);
            dev->set_texture_stage_state(s, S::ColorArg2, Current);
            dev->set_texture_stage_state(s, S::AlphaOp, s == 0 ? Sel1 : Off);
            dev->set_texture_stage_state(s, S::AlphaArg1, Texture);
            dev->set_texture_stage_state(s, S::AlphaArg2, Current);
        }
        for (const StageSetting& s : c.settings) dev->set_texture_stage_state(s.stage, s.state, s.value);
        dev->set_texture(0, t0);
        dev->set_texture(1, t1);
        ASSERT_TRUE(dev->begin_render_to_surface(rt, {0, 0, 16, 16, 0, 1}));
        dev->clear(clear_flags::Target, 0, 1, 0);
        LitVertex2 v[4] = {{-1, 1, 0.5f, 0, 0, -1, 0x80808080, 0, 0, 0, 0, 0},
                           {1, 1, 0.5f, 0, 0, -1, 0x80808080, 0, 1, 0, 1, 0},
                           {-1, -1, 0.5f, 0, 0, -1, 0x80808080, 0, 0, 1, 0, 1},
                           {1, -1, 0.5f, 0, 0, -1, 0x80808080, 0, 1, 1, 1, 1}};
        dev->set_vertex_shader(fvf::Lit2);
        dev->draw_primitive_up(PrimitiveType::TriangleStrip, 2, v, sizeof(LitVertex2));
        EXPECT_TRUE(colour_near(dev->read_pixels(8, 8, 1, 1).pixels[0], c.want)) << c.name;
        dev->end_render_to_surface();
    }
}

TEST_F(GfxTest, EmptyStageIsOpaqueWhiteAndTexturesWithoutAlphaReadOne) {
    TextureHandle rt = dev->create_texture(16, 16, 1, usage::RenderTarget, Format::A8R8G8B8, Pool::Default);
    ASSERT_TRUE(dev->begin_render_to_surface(rt, {0, 0, 16, 16, 0, 1}));
    dev->clear(clear_flags::Target, 0, 1, 0);
    draw_lit_quad(-1, -1, 1, 1, 0.5f, 0x40336699);
    // C = white x diffuse, A = white's alpha.
    EXPECT_TRUE(colour_near(dev->read_pixels(8, 8, 1, 1).pixels[0], 0xFF336699));
    TextureHandle no_alpha = solid_texture(0x00FF0000, Format::X8R8G8B8);
    dev->set_texture(0, no_alpha);
    draw_lit_quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
    EXPECT_TRUE(colour_near(dev->read_pixels(8, 8, 1, 1).pixels[0], 0xFFFF0000));
    dev->end_render_to_surface();
}

TEST_F(GfxTest, StatesPersistAcrossRenderTargetPassesAndFrames) {
    dev->set_render_state(RenderState::AlphaBlendEnable, 1);
    dev->set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
    dev->set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
    TextureHandle rt = dev->create_texture(16, 16, 1, usage::RenderTarget, Format::X8R8G8B8, Pool::Default);
    ASSERT_TRUE(dev->begin_render_to_surface(rt, {0, 0, 16, 16, 0, 1}));
    dev->end_render_to_surface();
    dev->present();
    dev->clear(clear_flags::Target, 0xFF400000, 1, 0);
    draw_lit_quad(-1, -1, 1, 1, 0.5f, 0xFF004000);   // additive: the blend left set still holds
    EXPECT_TRUE(colour_near(pixel(32, 32), 0xFF404000));
    EXPECT_EQ(dev->viewport().width, kSize);
}

}  // namespace
}  // namespace vant::test
