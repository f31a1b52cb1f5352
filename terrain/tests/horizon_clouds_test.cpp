#include <cmath>

#include "terrain/tests/texture_fixture.h"

namespace vant::testing {
namespace {

constexpr float kPi = 3.14159265f;

// A 6 x 6 pattern of cloud cells of 2000 m, the field's radius 2, the window at the origin; the
// rings measured are 3..6 (32 R + 80 = 144 cells), the sprites walk rings 4..6.
class HorizonTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        PeriodoNubes = 6;
        ActividadNubes.redim(1, 6, 1, 6);
        FuerzaNubes.redim(1, 6, 1, 6);
        fill(1, 1.0f);
        RadioNubes = 2;
        CeldaNubeX = CeldaNubeZ = 2000;
        ASSERT_TRUE(build_composition_quads());
        TexCloudTargets.redim(8);
        for (int k = 1; k <= 8; ++k)
            TexCloudTargets[k] = device.create_texture(128, 128, 1, usage::RenderTarget, Format::R5G6B5, Pool::Default);
        DistanciaStratus = 0;
    }
    void fill(int16_t active, float development) {
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) ActividadNubes(i, j) = active, FuerzaNubes(i, j) = development;
    }
    size_t sectors_drawn() { return device.calls_of(Call::BeginRenderToSurface).size(); }
};

TEST_F(HorizonTest, AClearSkyIsMeasuredThenSmoothed) {
    fill(1, 0.0f);   // every cloud cell clear
    CreaTexturaNubes();
    EXPECT_FLOAT_EQ(CieloClaro, 25);
    // The rings are symmetric about the origin: the summed offsets vanish, heading of (0, 0).
    EXPECT_FLOAT_EQ(RumboCieloClaro, 3 * kPi / 2);
    EXPECT_EQ(sectors_drawn(), 8u);
    fill(1, 1.0f);   // now none clear: c = 0
    CreaTexturaNubes();
    EXPECT_FLOAT_EQ(CieloClaro, 24);   // (24 x 25 + 0) / 25
}

TEST_F(HorizonTest, NoClearCellGivesZeroAndTheNextCallMeasuresAgain) {
    CreaTexturaNubes();
    EXPECT_FLOAT_EQ(CieloClaro, 0);
    EXPECT_FLOAT_EQ(RumboCieloClaro, 3 * kPi / 2);
    fill(1, 0.1f);
    CreaTexturaNubes();
    EXPECT_FLOAT_EQ(CieloClaro, 25);   // taken directly: the stored 0 is no value yet
}

TEST_F(HorizonTest, WithoutPatternCloudsNothingIsDrawn) {
    fill(0, 0.0f);
    CieloClaro = 7;
    CreaTexturaNubes();
    EXPECT_FLOAT_EQ(CieloClaro, 7);
    EXPECT_EQ(sectors_drawn(), 0u);
}

// e = (distance - 400 km) / 10 km: 0 below 400 km, e x 80 m up to 25, then 2000 m.
TEST_F(HorizonTest, TheStratusDistanceLowersTheHorizon) {
    struct Case {
        float distance_m;
        float want_m;
    };
    const Case cases[] = {{300000, 0}, {400000, 0}, {500000, 800}, {650000, 2000}, {1000000, 2000}};
    for (const Case& c : cases) {
        DistanciaStratus = c.distance_m;
        CreaTexturaNubes();
        EXPECT_FLOAT_EQ(AlturaHorizonte, c.want_m) << c.distance_m;
    }
}

// Every cloud of the sprite rings (24 R + 72 = 120 cells) shows in the sector facing it, and in its
// neighbour too where it lies within the 28-degree reach of both centres: 120 to 240 sprites in all.
// A sector that also took the clouds a quarter, a half and three quarters round drew four times
// that, and its picture repeated every other sector.
TEST_F(HorizonTest, EachSectorShowsOnlyTheCloudsItFaces) {
    TexHorizonCloud = 55;
    CreaTexturaNubes();
    size_t sprites = 0;
    for (const DeviceState& d : device.draw_states) sprites += d.textures[0] == 55u;
    EXPECT_GE(sprites, 120u);
    EXPECT_LE(sprites, 240u);
}

// A sprite's size follows its cloud's development, (s + 1) / 2 of the full 0.55 x 0.275, its foot
// kept on the full sprite's foot at -0.2 - 0.275 (no stratus near: the sprites' line is at -0.2).
TEST_F(HorizonTest, SpritesGrowWithTheirCloudsOnOneBaseLine) {
    TexHorizonCloud = 55;
    struct Case {
        float development, high, centre;
    };
    for (const Case& c : {Case{1.0f, 0.0022f, -0.2f}, Case{0.5f, 0.00165f, -0.26875f}}) {
        fill(1, c.development);
        device.forget_calls();
        CreaTexturaNubes();
        size_t sprites = 0;
        for (const DeviceState& d : device.draw_states) {
            if (d.textures[0] != 55u) continue;
            ++sprites;
            const Matrix w = d.matrix(TransformState::World);
            EXPECT_NEAR(w.m[1][1], c.high, 1e-6f) << c.development;
            EXPECT_NEAR(w.m[2][2], c.high / 2, 1e-6f) << c.development;
            EXPECT_NEAR(w.m[3][1], c.centre, 1e-5f) << c.development;
        }
        EXPECT_GT(sprites, 0u) << c.development;
    }
}

// A terrain cell whose cloud factor is 0 or below clears the clouds above it.
TEST_F(HorizonTest, TheTerrainCanClearTheSky) {
    for (int i = 0; i <= Celdas_NX + 1; ++i)
        for (int j = 0; j <= Celdas_NZ + 1; ++j) Celdas(i, j).cloud_factor = 0;
    CreaTexturaNubes();
    // Tiny spans 0..8500 m: the ring cells over it (corners 6000 and 8000 m) count as clear.
    EXPECT_GT(CieloClaro, 0);
    EXPECT_LT(CieloClaro, 25);
}

}  // namespace
}  // namespace vant::testing

#include <memory>

#include "platform/gfx/texture_files.h"

namespace vant::testing {
namespace {

// The eight sectors drawn on a real device: the background bitmap fills each picture, and the
// developed clouds beyond the field leave their (unlit, so black) sprites on it.
class HorizonDrawingTest : public HorizonTest {
protected:
    void SetUp() override {
        HorizonTest::SetUp();
        window_ = create_hidden_window(64, 64);
        if (!window_) GTEST_SKIP() << "no display for a GL window";
        PresentParameters pp;
        pp.back_buffer_width = pp.back_buffer_height = 64;
        gl_ = create_gl_device(window_, pp);
        ASSERT_TRUE(gl_) << "no GL 3.3 core context";
        gfx_device = gl_.get();
        ASSERT_TRUE(build_composition_quads());
        for (int k = 1; k <= 8; ++k)
            TexCloudTargets[k] = gl_->create_texture(128, 128, 1, usage::RenderTarget, Format::R5G6B5, Pool::Default);
        folder.write("Textures/bg.bmp", picture(8, 0xFF0000FF));
        folder.write("Textures/sprite.bmp", picture(8, 0xFFFFFFFF));
        TexCloudHorizon1 = create_texture_from_file(*gl_, program_path("\\Textures\\bg.bmp"));
        TexHorizonMask = create_texture_from_file_ex(*gl_, program_path("\\Textures\\bg.bmp"), texture_loads::keyed());
        TexHorizonCloud = create_texture_from_file(*gl_, program_path("\\Textures\\sprite.bmp"));
    }
    void TearDown() override {
        if (gl_) release_composition_quads();
        gfx_device = &device;
        gl_.reset();
        if (window_) destroy_hidden_window(window_);
        HorizonTest::TearDown();
    }
    // Pixels of sector k that are not the background's blue.
    int not_background(int k) {
        Image p;
        EXPECT_TRUE(gl_->read_texture(TexCloudTargets[k], p));
        int n = 0;
        for (uint32_t px : p.pixels) n += (px & 0xFFFFFF) != 0x0000FF;
        return n;
    }
    void* window_ = nullptr;
    std::unique_ptr<Device> gl_;
};

TEST_F(HorizonDrawingTest, ClearSkyLeavesTheBackgroundAndCloudsLeaveSprites) {
    fill(1, 0.0f);
    CreaTexturaNubes();
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(not_background(k), 0) << k;
    fill(1, 1.0f);
    CieloClaro = 0;
    CreaTexturaNubes();
    int covered = 0;
    for (int k = 1; k <= 8; ++k) covered += not_background(k);
    EXPECT_GT(covered, 0);
}

}  // namespace
}  // namespace vant::testing
