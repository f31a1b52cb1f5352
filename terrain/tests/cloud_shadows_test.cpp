#include <cmath>
#include <memory>

#include "terrain/tests/texture_fixture.h"

namespace vant::testing {
namespace {

uint32_t sprite_colour(int k) { return 0xFF000000u | static_cast<uint32_t>(10 + k); }

// Tiny: 500 m cells, 8 per tile, so the copy's half side S = 500 x 512 / 5 = 51200 m and, with
// the committed origin at cell 0, its centre lies at (4 + 104) x 500 + 250 = 54250 m both ways
// (no wind, no sun throw). A cloud at x lands at px = Round((x - 3050) / 200 - 8).
class CloudShadowTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        SombraNubes = true;
        for (TextureHandle* t : {&TexShadowWork, &TexShadowNow, &TexShadowPrev})
            *t = device.create_texture(512, 512, 5, 0, Format::Unknown, Pool::Managed);
        TexCloudShadow.redim(7);
        SurfCloudShadow.redim(7);
        for (int k = 0; k <= 7; ++k) {
            Image sprite;
            sprite.width = sprite.height = 16;
            sprite.pixels.assign(256, sprite_colour(k));
            sprite.has_alpha = true;
            TexCloudShadow[k] = SurfCloudShadow[k] = device.create_texture_from_image(sprite, 1, Format::A8R8G8B8);
        }
        ASSERT_TRUE(build_cloud_shadow_stamps());
        RadioNubes = 1;
        Nubes.redim(0, 2, 0, 2);
    }
    void cloud(int i, int j, float x, float z, float growth) {
        Tipo_Nube& n = Nubes(i, j);
        n.x = x, n.z = z, n.strength = growth, n.state = growth * 5 + 0.1f;
    }
    uint32_t texel(TextureHandle t, int x, int y) {
        Image img;
        EXPECT_TRUE(device.read_texture(t, img));
        return img.at(x, y);
    }
    static float x_for(int px) { return 3050 + 200 * (px + 8); }
    static float z_for(int py) { return 3050 + 200 * (504 - py); }
    size_t rebuilds_of(TextureHandle copy) {
        size_t n = 0;
        for (const RecordedCall& c : device.calls_of(Call::CopyRects)) n += c.a == TexShadowWork && c.b == copy;
        return n;
    }
};

TEST_F(CloudShadowTest, StampsLieWhollyInsideTheSquare) {
    struct Case {
        int px, py;
        bool stamped;
    };
    const Case cases[] = {{0, 100, true}, {496, 100, true}, {497, 100, false}, {-1, 100, false}, {200, 0, true},
                          {200, 496, true}, {200, 497, false}};
    for (const Case& c : cases) {
        Nubes.redim(0, 2, 0, 2);
        cloud(1, 1, x_for(c.px), z_for(c.py), 1.0f);
        CreaTexturaShadow();
        const int x = std::min(std::max(c.px, 0), 511), y = std::min(std::max(c.py, 0), 511);
        EXPECT_EQ(texel(TexShadowNow, x, y) == sprite_colour(0), c.stamped) << c.px << "," << c.py;
    }
}

// Sprite Round((1 - growth) x 7), 0 past full growth; nothing at 0.05 or less or without a cloud.
TEST_F(CloudShadowTest, GrowthPicksTheSprite) {
    struct Case {
        float growth;
        int sprite;   // -1: not stamped
    };
    const Case cases[] = {{0.06f, 7}, {1.0f, 0}, {1.3f, 0}, {0.5f, 4}, {0.05f, -1}, {0.0f, -1}};
    for (const Case& c : cases) {
        Nubes.redim(0, 2, 0, 2);
        cloud(0, 0, x_for(100), z_for(100), c.growth);
        if (c.growth == 0) Nubes(0, 0).state = 0;
        CreaTexturaShadow();
        const uint32_t got = texel(TexShadowNow, 105, 105);
        if (c.sprite < 0) EXPECT_EQ(got >> 24, 0u) << c.growth;
        else EXPECT_EQ(got, sprite_colour(c.sprite)) << c.growth;
    }
}

TEST_F(CloudShadowTest, LaterCloudsWinWhereStampsOverlap) {
    cloud(0, 2, x_for(100), z_for(100), 1.0f);
    cloud(1, 0, x_for(108), z_for(100), 0.5f);
    CreaTexturaShadow();
    EXPECT_EQ(texel(TexShadowNow, 110, 105), sprite_colour(4));
    EXPECT_EQ(texel(TexShadowNow, 101, 105), sprite_colour(0));
}

// The copy is the work copy with the stamps on it, made afresh at every rebuild.
TEST_F(CloudShadowTest, TheCopyIsTheWorkCopyWithTheStamps) {
    Image work;
    work.width = work.height = 512;
    work.has_alpha = true;
    work.pixels.assign(512 * 512, 0x80FFFFFFu);
    ASSERT_TRUE(device.write_texture(TexShadowWork, work));
    cloud(1, 1, x_for(100), z_for(100), 1.0f);
    CreaTexturaShadow();
    Nubes.redim(0, 2, 0, 2);
    cloud(1, 1, x_for(300), z_for(300), 1.0f);
    CreaTexturaShadow();
    EXPECT_EQ(texel(TexShadowNow, 105, 105), 0x80FFFFFFu);
    EXPECT_EQ(texel(TexShadowNow, 305, 305), sprite_colour(0));
    EXPECT_EQ(texel(TexShadowNow, 511, 0), 0x80FFFFFFu);
}

// Wind 10 m/s along x and an age of 20 s move the square 200 m: one pixel the other way.
TEST_F(CloudShadowTest, TheAgePlacesStampsUpwind) {
    VientoX = 10;
    EdadTexturaShadow_Ant = 20;
    cloud(1, 1, x_for(100), z_for(100), 1.0f);
    CreaTexturaShadow_Ant();
    EXPECT_EQ(texel(TexShadowPrev, 99, 100), sprite_colour(0));
    EXPECT_EQ(texel(TexShadowPrev, 114, 100), sprite_colour(0));
    EXPECT_EQ(texel(TexShadowPrev, 115, 100) >> 24, 0u);
}

TEST_F(CloudShadowTest, OffTheCopiesKeepWhatTheyHeld) {
    cloud(1, 1, x_for(100), z_for(100), 1.0f);
    CreaTexturaShadow();
    SombraNubes = false;
    Nubes.redim(0, 2, 0, 2);
    device.forget_calls();
    CreaTexturaShadow();
    CreaTexturaShadow_Ant();
    EXPECT_TRUE(device.calls_of(Call::CopyRects).empty());
    EXPECT_TRUE(device.calls_of(Call::WriteTexture).empty());
    EXPECT_EQ(texel(TexShadowNow, 105, 105), sprite_colour(0));
}

// P = 10 s, passes of 0.75 s from C = 0, F = 0: the clock falls below -10 at pass 14 (-10.5),
// wraps to 9.5 and rebuilds copy B; it crosses 0 at pass 27 (-0.25) and rebuilds copy A.
TEST_F(CloudShadowTest, TheFadeClockRebuildsEachCopyOncePerCycle) {
    PeriodoSombras = 10;
    DeltaT = 0.75f;
    for (int pass = 1; pass <= 13; ++pass) Avanza_Sombras_Nubes();
    EXPECT_EQ(rebuilds_of(TexShadowNow) + rebuilds_of(TexShadowPrev), 0u);
    EXPECT_NEAR(FundidoSombras, -9.75f / 10 * 255, 1e-3);
    Avanza_Sombras_Nubes();
    EXPECT_EQ(rebuilds_of(TexShadowPrev), 1u);
    EXPECT_FLOAT_EQ(EdadTexturaShadow_Ant, 0);
    EXPECT_NEAR(RelojSombras, 9.5f, 1e-4);
    for (int pass = 15; pass <= 26; ++pass) Avanza_Sombras_Nubes();
    EXPECT_EQ(rebuilds_of(TexShadowNow), 0u);
    Avanza_Sombras_Nubes();
    EXPECT_EQ(rebuilds_of(TexShadowNow), 1u);
    EXPECT_FLOAT_EQ(EdadTexturaShadow, 0);
    Avanza_Sombras_Nubes();
    EXPECT_EQ(rebuilds_of(TexShadowNow), 1u);
}

}  // namespace
}  // namespace vant::testing

namespace vant::testing {
namespace {

// The picture the ground tiles take, made on a real device: the current copy laid at its fade
// with the previous one over it, premultiplied, as two blended draws would leave them.
class CloudShadowPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_terrain_globals();
        install_terrain_services();
        window_ = create_hidden_window(16, 16);
        if (!window_) GTEST_SKIP() << "no display for a GL window";
        PresentParameters pp;
        pp.back_buffer_width = pp.back_buffer_height = 16;
        gl_ = create_gl_device(window_, pp);
        ASSERT_TRUE(gl_) << "no GL 3.3 core context";
        gfx_device = gl_.get();
    }
    void TearDown() override {
        gfx_device = nullptr;
        gl_.reset();
        if (window_) destroy_hidden_window(window_);
    }
    TextureHandle solid(uint32_t argb) {
        Image image;
        image.width = image.height = 512;
        image.has_alpha = true;
        image.pixels.assign(512 * 512, argb);
        return gl_->create_texture_from_image(image, 5, Format::A8R8G8B8);
    }
    void* window_ = nullptr;
    std::unique_ptr<Device> gl_;
};

TEST_F(CloudShadowPictureTest, BothCopiesLieAsTwoBlendedDrawsWouldLayThem) {
    TexShadowNow = solid(0x60000000);
    TexShadowPrev = solid(0xA0102030);
    TexShadowMix = gl_->create_texture(512, 512, 5, usage::RenderTarget | usage::AutoMipmap, Format::Unknown,
                                       Pool::Default);
    FundidoSombras = -100;
    ASSERT_EQ(cloud_shadow_picture(), TexShadowMix);
    // an = 96/255 x 100/255, ap = 160/255 x 155/255: colour Prev x ap = (6.1, 12.2, 18.3), alpha
    // 1 - (1 - an)(1 - ap) = 0.473.
    Image mix;
    ASSERT_TRUE(gl_->read_texture(TexShadowMix, mix));
    const uint32_t want = 0x79060C12;
    for (const uint32_t got : {mix.at(0, 0), mix.at(300, 511)})
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), static_cast<int>(want >> shift & 0xFF), 2)
                << std::hex << got;
}

}  // namespace
}  // namespace vant::testing
