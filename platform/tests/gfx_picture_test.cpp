// Picture decoding and the texture creation modes, checked on the recording double (no GL).
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/gfx/recording_device.h"
#include "platform/gfx/texture_files.h"
#include "platform/tests/gfx_picture_bytes.h"
#include <filesystem>
#include <random>

namespace vant::test {
namespace {

Image decoded(const std::vector<uint8_t>& bytes) {
    Image image;
    EXPECT_TRUE(decode_image(bytes.data(), bytes.size(), image));
    return image;
}

TEST(Pictures, Bmp24ReadsTopRowFirstWithoutAlpha) {
    Image image = decoded(bmp24(3, 2, {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112}));
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(image.at(0, 0), 0xFF010203u);
    EXPECT_EQ(image.at(2, 1), 0xFF101112u);
    EXPECT_FALSE(image.has_alpha);
}

// Block colours by hand: 565 white = FFFFFF, black = 000000; 3-colour mode entry 2 = (0 + 255) / 2.
TEST(Pictures, DdsBlockFormats) {
    Image dxt1 = decoded(dds_dxt1_white_over_black());
    EXPECT_EQ(dxt1.at(3, 1), 0xFFFFFFFFu);
    EXPECT_EQ(dxt1.at(0, 2), 0xFF000000u);
    EXPECT_EQ(dxt1.format, kFourCCDxt1);

    std::vector<uint8_t> three = dds_header(4, 4, kFourCCDxt1);
    put16(three, 0x0000);
    put16(three, 0xFFFF);
    put32(three, 0xFFFFFFFE);   // texel 0 index 2 (half grey), the rest index 3 (transparent)
    Image dxt1_alpha = decoded(three);
    EXPECT_EQ(dxt1_alpha.at(0, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(dxt1_alpha.at(1, 0), 0x00000000u);

    std::vector<uint8_t> dxt3 = dds_header(4, 4, kFourCCDxt3);
    dxt3.push_back(0xF0);   // texel 0 alpha 0, texel 1 alpha 15 (x 17 = 255)
    for (int i = 0; i < 7; ++i) dxt3.push_back(0x88);   // alpha 8 x 17 = 136
    put16(dxt3, 0xFFFF);
    put16(dxt3, 0x0000);
    put32(dxt3, 0);
    Image d3 = decoded(dxt3);
    EXPECT_EQ(d3.at(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(d3.at(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(d3.at(2, 0), 0x88FFFFFFu);

    std::vector<uint8_t> dxt5 = dds_header(4, 4, kFourCCDxt5);
    dxt5.push_back(255);
    dxt5.push_back(0);
    for (uint8_t b : {0x0A, 0, 0, 0, 0, 0}) dxt5.push_back(b);   // texel 0 index 2, texel 1 index 1
    put16(dxt5, 0xFFFF);
    put16(dxt5, 0x0000);
    put32(dxt5, 0);
    Image d5 = decoded(dxt5);
    EXPECT_EQ(d5.at(0, 0) >> 24, 218u);   // (6 x 255 + 0) / 7
    EXPECT_EQ(d5.at(1, 0) >> 24, 0u);
    EXPECT_EQ(d5.at(2, 0) >> 24, 255u);
}

TEST(Pictures, DdsPlainLayouts) {
    std::vector<uint8_t> argb = dds_header(1, 1, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    put32(argb, 0x80112233);
    Image a = decoded(argb);
    EXPECT_EQ(a.at(0, 0), 0x80112233u);
    EXPECT_TRUE(a.has_alpha);
    EXPECT_EQ(a.format, 21u);

    std::vector<uint8_t> rgb565 = dds_header(2, 1, 0, 16, 0xF800, 0x07E0, 0x001F);
    put16(rgb565, 0xF800);
    put16(rgb565, 0x001F);
    Image b = decoded(rgb565);
    EXPECT_EQ(b.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(b.at(1, 0), 0xFF0000FFu);
    EXPECT_FALSE(b.has_alpha);
    EXPECT_EQ(b.format, 23u);
}

TEST(Pictures, TruncatedFilesFailCleanly) {
    const std::vector<std::vector<uint8_t>> files = {
        bmp24(5, 3, std::vector<uint32_t>(15, 0xFF123456)), dds_dxt1_white_over_black(),
        [] {
            auto d = dds_header(2, 2, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
            for (int i = 0; i < 4; ++i) put32(d, 0xFFFFFFFF);
            return d;
        }()};
    for (const auto& file : files) {
        for (size_t cut : {size_t{0}, size_t{2}, size_t{20}, size_t{60}, file.size() - 1}) {
            Image image;
            EXPECT_FALSE(decode_image(file.data(), cut, image)) << "cut at " << cut << " of " << file.size();
            EXPECT_TRUE(image.pixels.empty());
        }
        Image whole;
        EXPECT_TRUE(decode_image(file.data(), file.size(), whole));
    }
}

TEST(Pictures, ColorKeyMakesOpaqueBlackTransparent) {
    Image image;
    image.width = 3, image.height = 1;
    image.pixels = {0xFF000000, 0x00000000, 0xFF010000};
    image.has_alpha = true;
    apply_color_key(image, 0xFF000000);
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0, 0, 0xFF010000}));
    // Without alpha every texel counts as opaque, whatever its top byte holds.
    image.pixels = {0x12000000, 0xFF000001};
    image.width = 2;
    image.has_alpha = false;
    apply_color_key(image, 0xFF000000);
    EXPECT_EQ(image.pixels[0], 0u);
    EXPECT_EQ(image.pixels[1], 0xFF000001u);
}

TEST(Pictures, BoxFilterAveragesEachCoveredBlock) {
    Image src;
    src.width = 4, src.height = 2;
    src.pixels = {0xFF000000, 0xFF000004, 0xFF000010, 0xFF000010, 0xFF000008, 0xFF00000C, 0xFF000010, 0xFF000010};
    Image half = resize_image(src, 2, 1, true);
    EXPECT_EQ(half.pixels[0], 0xFF000006u);   // (0 + 4 + 8 + 12) / 4
    EXPECT_EQ(half.pixels[1], 0xFF000010u);
}

// Picture files written into a folder of their own, removed after each test.
struct ScratchFolder {
    std::filesystem::path root;
    ScratchFolder() {
        root = std::filesystem::temp_directory_path() / ("vant-gfx-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string path() const { return root.string(); }
};

class TextureModes : public ::testing::Test {
protected:
    RecordingDevice device;
    ScratchFolder folder;
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = folder.path() + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
};

TEST_F(TextureModes, SizesRoundUpToPowersOfTwo) {
    std::vector<uint32_t> px(15, 0xFF808080);
    px[0] = 0xFF000000;
    std::string path = write("odd.bmp", bmp24(3, 5, px));
    // Plain load: stretched to 4 x 8, the file's format without alpha, no key.
    TextureHandle plain = create_texture_from_file(device, path);
    TextureDesc d = device.texture_desc(plain);
    EXPECT_EQ(d.width, 4u);
    EXPECT_EQ(d.height, 8u);
    EXPECT_EQ(d.format, Format::X8R8G8B8);
    Image image;
    ASSERT_TRUE(device.read_texture(plain, image));
    EXPECT_EQ(image.at(0, 0), 0xFF000000u);
    EXPECT_EQ(image.at(3, 7), 0xFF808080u);

    // Keyed, no filter: 4 x 8 with the picture top-left, the key transparent, the rest empty.
    TextureLoad keyed;
    keyed.levels = 1;
    keyed.filter = false;
    keyed.color_key = 0xFF000000;
    TextureHandle k = create_texture_from_file_ex(device, path, keyed);
    EXPECT_EQ(device.texture_desc(k).format, Format::A8R8G8B8);
    ASSERT_TRUE(device.read_texture(k, image));
    EXPECT_EQ(image.at(0, 0), 0u);
    EXPECT_EQ(image.at(2, 4), 0xFF808080u);
    EXPECT_EQ(image.at(3, 0), 0u);
    EXPECT_EQ(image.at(0, 5), 0u);
}

TEST_F(TextureModes, KeyedLoadIntoAFormatWithoutAlphaStaysOpaque) {
    std::string path = write("photo.bmp", bmp24(2, 2, {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}));
    TextureLoad photo;
    photo.width = photo.height = 4;
    photo.levels = 1;
    photo.format = Format::R5G6B5;
    photo.color_key = 0xFF000000;
    TextureHandle t = create_texture_from_file_ex(device, path, photo);
    Image image;
    ASSERT_TRUE(device.read_texture(t, image));
    EXPECT_EQ(image.at(0, 0), 0xFF000000u);   // black stays black and opaque
    EXPECT_EQ(image.at(3, 0), 0xFFFFFFFFu);   // stretched to the size asked
}

// Sizes, levels and formats each named mode gives a 3 x 5 picture.
TEST_F(TextureModes, NamedModes) {
    std::string path = write("small.bmp", bmp24(3, 5, std::vector<uint32_t>(15, 0xFF000000)));
    struct Case {
        const char* name;
        TextureLoad how;
        uint32_t width, height, levels;
        Format format;
    };
    const Case cases[] = {
        {"keyed", texture_loads::keyed(), 4, 8, 1, Format::A8R8G8B8},
        {"five levels", texture_loads::keyed_five_levels(), 4, 8, 5, Format::A8R8G8B8},
        {"clouds", texture_loads::clouds(), 4, 8, 5, Format::A8R8G8B8},
        {"structure", texture_loads::structure(), 4, 8, 0, Format::A8R8G8B8},
        {"photo tile", texture_loads::photo_tile(256), 256, 256, 1, Format::R5G6B5},
        {"glider shadow", texture_loads::glider_shadow(), 128, 128, 1, Format::A8R8G8B8},
    };
    for (const Case& c : cases) {
        TextureDesc d = device.texture_desc(create_texture_from_file_ex(device, path, c.how));
        EXPECT_EQ(d.width, c.width) << c.name;
        EXPECT_EQ(d.height, c.height) << c.name;
        EXPECT_EQ(d.levels, c.levels) << c.name;
        EXPECT_EQ(d.format, c.format) << c.name;
    }
}

TEST_F(TextureModes, MissingOrBrokenFilesGiveNoTexture) {
    EXPECT_EQ(create_texture_from_file(device, folder.path() + "/none.bmp"), 0u);
    auto bytes = bmp24(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
    bytes.resize(bytes.size() / 2);
    EXPECT_EQ(create_texture_from_file(device, write("half.bmp", bytes)), 0u);
    auto dds = dds_dxt1_white_over_black();
    dds.resize(130);
    EXPECT_EQ(create_texture_from_file(device, write("half.dds", dds)), 0u);
    EXPECT_TRUE(device.calls_of(Call::CreateTexture).empty());
}

}  // namespace
}  // namespace vant::test
