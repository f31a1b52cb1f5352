/*
 * Writes numbered land bitmaps into the test scenery, runs Lee_Texturas_Terreno and checks the
 * globals and device textures it leaves behind. The tests cover the chosen ground size, the photo
 * slot count, what happens when land bitmaps are missing, and the composed slots from 7 up.
 * Results live in globals, so a test that loads repeatedly resets them before each case, then
 * applies its settings, then loads.
 */
#include "terrain/tests/texture_fixture.h"

namespace vant::testing {
namespace {

class LandscapeTest : public TextureTest {
protected:
    // Files are numbered from 1 without gaps; side becomes the file width that decides the ground
    // size when the setting is -1.
    void land(int count, int side) {
        for (int n = 1; n <= count; ++n) scenery_file("landscape" + std::to_string(n) + ".bmp", picture(side));
    }
};

// Sizes by hand: the setting wins unless it is -1; then the file's width, or the number in
// "Resolution.txt" when that is above 0. A setting above the largest offered (1024) is held there.
TEST_F(LandscapeTest, GroundTextureSize) {
    struct Case {
        int32_t setting;
        const char* resolution_file;   // nullptr: no file
        int32_t want;
    };
    const Case cases[] = {
        {512, "1024", 512}, {-1, nullptr, 32}, {-1, "512", 512}, {-1, "0", 32}, {-1, "text", 32}, {-1, "", 32},
        {-1, "128.5", 128}, {1024, nullptr, 1024}, {8192, nullptr, 1024}, {2048, "512", 1024},
    };
    land(6, 32);
    for (const Case& c : cases) {
        reset_landscape_textures_globals();
        // A file left by the previous case would otherwise decide the size: the second case would
        // read 1024 instead of falling back to the width 32.
        remove("Terrain/Tiny/Resolution.txt");
        if (c.resolution_file) scenery_file("Resolution.txt", c.resolution_file);
        TamTextura = c.setting;
        ASSERT_TRUE(Lee_Texturas_Terreno(Format::R5G6B5));
        EXPECT_EQ(ResolucionSuelo, c.want) << c.setting << " " << (c.resolution_file ? c.resolution_file : "-");
        EXPECT_EQ(device.texture_desc(TexLandscape[7]).width, static_cast<uint32_t>(c.want));
        EXPECT_EQ(device.texture_desc(RTSuelo).width, static_cast<uint32_t>(c.want));
    }
}

// (2 x Int(visibility / 4000))², four times that at 256 pixels, at most 1024.
TEST_F(LandscapeTest, PhotoSlotsFollowVisibility) {
    struct Case {
        float visibility;
        int32_t size;
        int16_t want;
    };
    // 20000 m gives (2 x 5)² = 100, and 400 at size 256; 3999 m truncates to 0; 80000 m gives 40²
    // = 1600, held at 1024.
    const Case cases[] = {{20000, 32, 100}, {20000, 256, 400}, {3999, 32, 0}, {80000, 32, 1024}, {16000, 256, 256}};
    land(6, 32);
    for (const Case& c : cases) {
        reset_landscape_textures_globals();
        DistanciaVision = c.visibility;
        TamTextura = c.size;
        ASSERT_TRUE(Lee_Texturas_Terreno(Format::R5G6B5));
        EXPECT_EQ(NumSlotsFoto, c.want) << c.visibility << " " << c.size;
    }
}

TEST_F(LandscapeTest, FiveLandTexturesLendTheFirstToTheSixth) {
    land(5, 32);
    ASSERT_TRUE(Lee_Texturas_Terreno(Format::R5G6B5));
    EXPECT_NE(TexLandscape[5], 0u);
    EXPECT_EQ(TexLandscape[6], TexLandscape[1]);
    EXPECT_TRUE(messages.texts.empty());
}

// The gap at 3 ends the sequence: slot 5 stays empty and slot 6 borrows the first texture,
// although both of their files exist.
TEST_F(LandscapeTest, AMissingMiddleTextureLeavesTheRestEmpty) {
    land(6, 32);
    remove("Terrain/Tiny/landscape3.bmp");
    ASSERT_TRUE(Lee_Texturas_Terreno(Format::R5G6B5));
    EXPECT_EQ(TexLandscape[3], 0u);
    EXPECT_EQ(TexLandscape[5], 0u);
    EXPECT_EQ(TexLandscape[6], TexLandscape[1]);
}

TEST_F(LandscapeTest, WithoutTheFirstLandTextureTheLoadFails) {
    land(6, 32);
    remove("Terrain/Tiny/landscape1.bmp");
    EXPECT_FALSE(Lee_Texturas_Terreno(Format::R5G6B5));
}

TEST_F(LandscapeTest, ComposedSlotsInTwoSizesExceptTwentyAndTwentyNine) {
    land(6, 32);
    ASSERT_TRUE(Lee_Texturas_Terreno(Format::R5G6B5));
    EXPECT_EQ(TotalTexturasTerreno, 33);
    EXPECT_EQ(TexLandscape.upper(), 33);
    EXPECT_GE(TablaTexturasSuelo.upper(), 33);
    for (int16_t i = 7; i <= 33; ++i) {
        const bool unused = i == 20 || i == 29;
        EXPECT_EQ(TexLandscape[i] == 0, unused) << i;
        EXPECT_EQ(TexLandscapeBaja[i] == 0, unused) << i;
        // The unused slots hold handle 0, so there is no texture to describe.
        if (!unused) {
            EXPECT_EQ(device.texture_desc(TexLandscapeBaja[i]).width, 64u);
            EXPECT_EQ(device.texture_desc(TexLandscape[i]).format, Format::R5G6B5);
        }
        EXPECT_EQ(TexturaPendiente[i], 0);
    }
    EXPECT_EQ(device.texture_desc(RTSueloBaja).width, 64u);
    EXPECT_EQ(device.texture_desc(RTSuelo).usage, usage::RenderTarget);
}

}  // namespace
}  // namespace vant::testing
