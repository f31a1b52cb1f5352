// Picture decoding and the texture creation modes, checked on the recording double (no GL).
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/gfx/recording_device.h"
#include "platform/gfx/texture_files.h"
#include "platform/tests/gfx_picture_bytes.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

namespace vant::test {
namespace {

// A failed decode is recorded as a test failure but does not stop the test: the image comes back
// in whatever state decode_image left it.
Image decoded(const std::vector<uint8_t>& bytes) {
    Image image;
    EXPECT_TRUE(decode_image(bytes.data(), bytes.size(), image));
    return image;
}

// Three pixels take 9 bytes, so bmp24 pads each row to 12 and writes the bottom row first. Every
// colour byte in the list differs, so a missed row flip, skipped padding or swapped channels would
// change the two corners checked.
TEST(Pictures, Bmp24ReadsTopRowFirstWithoutAlpha) {
    Image image = decoded(bmp24(3, 2, {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112}));
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(image.at(0, 0), 0xFF010203u);
    EXPECT_EQ(image.at(2, 1), 0xFF101112u);
    EXPECT_FALSE(image.has_alpha);
}

// Every layout below stores the same 4 x 2 picture of white, black, red and blue.
TEST(Pictures, BmpLayoutsGiveTheSamePicture) {
    // The channels of these colours are 0 or 255, so they survive the cut to five bits and back
    // exactly, and one expected picture serves every layout.
    const uint32_t W = 0xFFFFFFFF, K = 0xFF000000, R = 0xFFFF0000, B = 0xFF0000FF;
    const std::vector<uint32_t> picture = {W, K, R, B, B, R, K, W}, palette = {W, K, R, B};
    // The palette index of the picture's colour at (x, y). It relies on every picture colour being
    // in the palette; one that is missing would give index 4, past the last entry.
    auto index = [&](int x, int y) {
        return static_cast<uint32_t>(std::find(palette.begin(), palette.end(), picture[y * 4 + x]) - palette.begin());
    };
    auto argb = [&](int x, int y) { return picture[y * 4 + x]; };
    // Keeps the top five bits of each channel, red highest: 0xFFFF0000 becomes 31 << 10 = 0x7C00.
    auto x555 = [&](int x, int y) {
        uint32_t p = picture[y * 4 + x];
        return ((p >> 19) & 31) << 10 | ((p >> 11) & 31) << 5 | ((p >> 3) & 31);
    };
    // Red 0xFFFF0000 becomes 0xFF000080: each colour channel moves up one byte, the old alpha
    // falls off the top, and 0x80 takes its place at the bottom.
    auto abgr = [&](int x, int y) {   // alpha in the low byte, then blue, green, red
        uint32_t p = picture[y * 4 + x];
        return (p & 0xFF) << 8 | (p & 0xFF00) << 8 | (p & 0xFF0000) << 8 | 0x80;
    };
    // alpha is the has_alpha flag expected, and alpha_byte the top byte expected in every texel.
    // They are separate because a file can carry an alpha channel and still read as opaque.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool alpha;
        uint32_t alpha_byte;
    };
    // Two rows pin down the treatment of alpha. A 32-bit file whose alpha bytes are all 0 reads as
    // opaque yet still reports has_alpha. The 40-byte header with three masks names no alpha mask,
    // so the 0x80 in its low bytes is ignored and the texels come out with 0xFF.
    const Case cases[] = {
        {"4-bit palette", bmp_layout(4, 2, 4, 0, 40, palette, {}, index), false, 0xFF},
        {"8-bit palette", bmp_layout(4, 2, 8, 0, 40, palette, {}, index), false, 0xFF},
        {"16-bit 5-5-5", bmp_layout(4, 2, 16, 0, 40, {}, {}, x555), false, 0xFF},
        {"24-bit top-down", bmp_layout(4, -2, 24, 0, 40, {}, {}, argb), false, 0xFF},
        {"24-bit old header", bmp_layout(4, 2, 24, 0, 12, {}, {}, argb), false, 0xFF},
        {"32-bit, alpha left 0", bmp_layout(4, 2, 32, 0, 40, {}, {}, [&](int x, int y) { return argb(x, y) & 0xFFFFFF; }), true, 0xFF},
        {"32-bit masks", bmp_layout(4, 2, 32, 3, 40, {}, {0xFF000000, 0xFF0000, 0xFF00}, abgr), false, 0xFF},
        {"32-bit masks with alpha", bmp_layout(4, 2, 32, 3, 124, {}, {}, abgr), true, 0x80},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = c.file;
        // The masks start at 14 + 40 = 54, in the part of the long header that bmp_layout fills
        // with zeros, in the order red, green, blue, alpha. Passing them to bmp_layout instead
        // would put them after the 124 bytes. The copy writes them in the machine's byte order,
        // which has to be little-endian to match the file.
        if (std::string(c.what) == "32-bit masks with alpha")   // a 124-byte header holds its masks
            for (auto [at, m] : {std::pair{54, 0xFF000000u}, {58, 0xFF0000u}, {62, 0xFF00u}, {66, 0xFFu}})
                std::memcpy(&file[at], &m, 4);
        Image image;
        ASSERT_TRUE(decode_image(file.data(), file.size(), image)) << c.what;
        ASSERT_EQ(image.width, 4) << c.what;
        ASSERT_EQ(image.height, 2) << c.what;
        EXPECT_EQ(image.has_alpha, c.alpha) << c.what;
        // The colour comes from the picture and the top byte from the case: white in the 0x80 case
        // must read 0x80FFFFFF.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(image.at(x, y), (picture[y * 4 + x] & 0xFFFFFF) | c.alpha_byte << 24) << c.what << " " << x << "," << y;
    }
    Image mono;   // one bit a pixel: the two-colour palette
    // Nine pixels need a second byte, so x = 8 checks the step into it. Odd x is white, which
    // makes the first byte 01010101 with the leftmost pixel in the highest bit.
    auto one_bit = bmp_layout(9, 1, 1, 0, 40, {K, W}, {}, [](int x, int) { return x % 2u; });
    ASSERT_TRUE(decode_image(one_bit.data(), one_bit.size(), mono));
    EXPECT_EQ(mono.at(0, 0), K);
    EXPECT_EQ(mono.at(7, 0), W);
    EXPECT_EQ(mono.at(8, 0), K);
}

TEST(Pictures, JpegReadsOpaqueTopRowFirst) {
    // The colour changes at row 8, and the points checked below lie in rows 2 and 13, away from
    // the edge, where lossy coding blurs the two bands least.
    auto file = jpeg_of(24, 16, [](int, int y) { return y < 8 ? 0xFF2020u : 0x2020FFu; });
    Image image = decoded(file);
    ASSERT_EQ(image.width, 24);
    ASSERT_EQ(image.height, 16);
    EXPECT_FALSE(image.has_alpha);
    // JPEG does not keep exact values, so each of the four channels, alpha included, may differ by
    // up to 12. The casts to int come before the subtraction, since an unsigned difference would
    // wrap instead of going negative.
    auto near = [](uint32_t a, uint32_t b) {
        for (int s = 0; s < 32; s += 8)
            if (std::abs(int((a >> s) & 255) - int((b >> s) & 255)) > 12) return false;
        return true;
    };
    EXPECT_TRUE(near(image.at(3, 2), 0xFFFF2020)) << std::hex << image.at(3, 2);
    EXPECT_TRUE(near(image.at(20, 13), 0xFF2020FF)) << std::hex << image.at(20, 13);
}

// Only BMP, DDS and JPEG are read, and no declared size is believed before the bytes are there.
TEST(Pictures, UnknownOversizedOrDamagedPicturesAreRefused) {
    // Overwrites four bytes of a valid 70-byte file, so a refusal comes down to that field.
    // Offsets used below: 10 data offset, 14 header size, 18 width, 22 height, 30 compression.
    auto bmp_with = [](size_t at, uint32_t v) {
        auto f = bmp24(2, 2, std::vector<uint32_t>(4, 0xFF808080));
        std::memcpy(&f[at], &v, 4);
        return f;
    };
    auto jpeg = jpeg_of(16, 16, [](int x, int) { return x * 0x101010u; });
    auto jpeg_sized = jpeg;   // the frame header's height and width, big-endian after FF C0
    // After the marker come two bytes of length and one of precision, so height sits at k + 5 and
    // width at k + 7. 0xEA60 is 60000. The loop bound keeps k + 8 inside the file.
    for (size_t k = 0; k + 8 < jpeg_sized.size(); ++k)
        if (jpeg_sized[k] == 0xFF && jpeg_sized[k + 1] == 0xC0) {
            jpeg_sized[k + 5] = jpeg_sized[k + 7] = 0xEA;
            jpeg_sized[k + 6] = jpeg_sized[k + 8] = 0x60;
            break;
        }
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<uint8_t> noise(4096);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    noise[0] = 0x00;   // would read as a headerless targa picture
    // The numbers aim at arithmetic as well as plain limits: height 0x80000000 is the lowest
    // 32-bit integer, which has no positive counterpart, data offset 0xFFFFFFF0 wraps in 32 bits
    // once a little is added, and 16384 x 16384 x 4 bytes would ask for 1 GiB on the word of a
    // 128-byte header.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"BMP compression field negative", bmp_with(30, 0xFFFFFFFF)},
        {"BMP run-length", bmp_with(30, 1)},
        {"BMP 8 million rows", bmp_with(22, 8000000)},
        {"BMP lowest height", bmp_with(22, 0x80000000)},
        {"BMP wider than any texture", bmp_with(18, 100000)},
        {"BMP data offset past the end", bmp_with(10, 0xFFFFFFF0)},
        {"BMP bit fields cut before the masks", [&] {
             auto f = bmp_with(14, 44);
             // Compression 3 with 32 bits a pixel calls for three masks, 12 bytes. Counted from
             // offset 54 they would end at 66, beyond the 63 bytes kept on the next line.
             f[30] = 3, f[28] = 32;
             return std::vector<uint8_t>(f.begin(), f.begin() + 63);   // exactly as long, for the address checker
         }()},
        {"DDS 16384 square with no body", dds_header(16384, 16384, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)},
        {"JPEG 60000 square", jpeg_sized},
        {"JPEG cut short", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'}},
        {"noise", noise},
    };
    for (const auto& [what, file] : files) {
        Image image;
        EXPECT_FALSE(decode_image(file.data(), file.size(), image)) << what;
        // A refusal must also leave no pixels behind, so a caller cannot pick up a half-decoded
        // picture.
        EXPECT_TRUE(image.pixels.empty()) << what;
    }
}

// Block colours by hand: 565 white = FFFFFF, black = 000000; 3-colour mode entry 2 = (0 + 255) / 2.
TEST(Pictures, DdsBlockFormats) {
    // The first colour is greater than the second, which selects the four-colour mode. Indices run
    // from the lowest bits up, two per texel, so the low half of 0x55550000 gives the top two rows
    // index 0 and the high half gives the rest index 1.
    Image dxt1 = decoded(dds_dxt1_white_over_black());
    EXPECT_EQ(dxt1.at(3, 1), 0xFFFFFFFFu);
    EXPECT_EQ(dxt1.at(0, 2), 0xFF000000u);
    EXPECT_EQ(dxt1.format, kFourCCDxt1);

    std::vector<uint8_t> three = dds_header(4, 4, kFourCCDxt1);
    // With the first colour not greater than the second, the block is in three-colour mode, where
    // index 3 means transparent black. The order of these two values is what the case depends on.
    put16(three, 0x0000);
    put16(three, 0xFFFF);
    put32(three, 0xFFFFFFFE);   // texel 0 index 2 (half grey), the rest index 3 (transparent)
    Image dxt1_alpha = decoded(three);
    EXPECT_EQ(dxt1_alpha.at(0, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(dxt1_alpha.at(1, 0), 0x00000000u);

    std::vector<uint8_t> dxt3 = dds_header(4, 4, kFourCCDxt3);
    // DXT3 stores four bits of alpha per texel, low nibble first, in eight bytes ahead of the
    // colour block.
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
    // The first alpha is greater than the second, so six steps lie between them. Indices take
    // three bits from the lowest up: 0x0A is 00 001 010, giving texel 0 index 2, texel 1 index 1
    // and texel 2 index 0. The step at index 2 is 218.57, cut to 218.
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

    // No alpha mask is passed, so the header does not flag alpha and the texels must read opaque.
    // A full five-bit channel has to widen to 255, not to 31 x 8 = 248.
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
        // The cuts fall on an empty file, in the signature, in the header, at 60 (in the BMP's
        // pixels but still in the 128-byte DDS header) and one byte short of the end. For this BMP
        // the last byte is row padding, 15 bytes filled up to 16, and its loss is refused too.
        for (size_t cut : {size_t{0}, size_t{2}, size_t{20}, size_t{60}, file.size() - 1}) {
            Image image;
            EXPECT_FALSE(decode_image(file.data(), cut, image)) << "cut at " << cut << " of " << file.size();
            EXPECT_TRUE(image.pixels.empty());
        }
        // The uncut file must decode, which shows that the refusals above come from the cut and
        // not from a badly built file.
        Image whole;
        EXPECT_TRUE(decode_image(file.data(), file.size(), whole));
    }
}

TEST(Pictures, ColorKeyMakesOpaqueBlackTransparent) {
    Image image;
    image.width = 3, image.height = 1;
    image.pixels = {0xFF000000, 0x00000000, 0xFF010000};
    image.has_alpha = true;
    // The match is exact: 0xFF010000 is one step of red away from the key and stays, while the
    // matching texel becomes 0 in colour and alpha alike.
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
    // In decimal the rows are 0, 4, 16, 16 and 8, 12, 16, 16. Each result texel covers a 2 x 2
    // block, so the left one needs values from both rows and the right one stays 16.
    src.pixels = {0xFF000000, 0xFF000004, 0xFF000010, 0xFF000010, 0xFF000008, 0xFF00000C, 0xFF000010, 0xFF000010};
    Image half = resize_image(src, 2, 1, true);
    EXPECT_EQ(half.pixels[0], 0xFF000006u);   // (0 + 4 + 8 + 12) / 4
    EXPECT_EQ(half.pixels[1], 0xFF000010u);
}

// Picture files written into a folder of their own, removed after each test.
struct ScratchFolder {
    std::filesystem::path root;
    ScratchFolder() {
        // The random suffix keeps test runs that share the temporary directory out of each other's
        // files.
        root = std::filesystem::temp_directory_path() / ("vant-gfx-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root);
    }
    ~ScratchFolder() {
        // With an error code, remove_all reports a failure there instead of throwing, and an
        // exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string path() const { return root.string(); }
};

// The framework builds a new fixture for each test, so the device's recorded calls and the folder
// both start out empty.
class TextureModes : public ::testing::Test {
protected:
    RecordingDevice device;
    ScratchFolder folder;
    // Writing a name again replaces the old contents. The file is closed before the path is
    // returned, so the bytes are out of the stdio buffer when a loader opens it.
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
    // (2, 4) is the picture's last texel, still in its own place and not stretched. (3, 0) and (0,
    // 5) are the first column and row beyond its 3 x 5 area, where the texture must be empty.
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
    // The key matches the picture's black texels, but R5G6B5 has nowhere to store transparency, so
    // they must read back opaque.
    photo.color_key = 0xFF000000;
    TextureHandle t = create_texture_from_file_ex(device, path, photo);
    Image image;
    ASSERT_TRUE(device.read_texture(t, image));
    EXPECT_EQ(image.at(0, 0), 0xFF000000u);   // black stays black and opaque
    EXPECT_EQ(image.at(3, 0), 0xFFFFFFFFu);   // stretched to the size asked
}

// A file loaded again gives a texture of its own with what the file holds at that moment, in
// the mode asked for that time.
TEST_F(TextureModes, AFileLoadedAgainShowsWhatItHoldsNow) {
    const std::vector<uint32_t> red(4, 0xFFFF0000), blue(4, 0xFF0000FF);
    const std::string path = write("tile.bmp", bmp24(2, 2, red));
    // A failed read gives 0, which cannot pass for the opaque red or blue expected below.
    const auto first_texel = [this](TextureHandle t) {
        Image image;
        return device.read_texture(t, image) ? image.at(0, 0) : 0u;
    };
    const TextureHandle a = create_texture_from_file_ex(device, path, texture_loads::photo_tile(4));
    const TextureHandle b = create_texture_from_file_ex(device, path, texture_loads::photo_tile(4));
    ASSERT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(first_texel(b), 0xFFFF0000u);
    EXPECT_EQ(device.texture_desc(b).width, 4u);
    // The second texture must outlive the first, so the two loads may not share one device
    // texture.
    device.release_texture(a);
    EXPECT_EQ(first_texel(b), 0xFFFF0000u);
    write("tile.bmp", bmp24(2, 2, blue));   // the same size, other bytes
    EXPECT_EQ(first_texel(create_texture_from_file_ex(device, path, texture_loads::photo_tile(4))), 0xFF0000FFu);
    EXPECT_EQ(device.texture_desc(create_texture_from_file_ex(device, path, texture_loads::photo_tile(8))).width, 8u);
    // With the file gone the same call must give 0, even though this path and mode loaded a moment
    // ago: nothing kept from earlier loads may answer for it.
    std::filesystem::remove(path);
    EXPECT_EQ(create_texture_from_file_ex(device, path, texture_loads::photo_tile(8)), 0u);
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
    // The level counts are not the length of the real chain: 4 x 8 halves through 2 x 4 and 1 x 2
    // to 1 x 1, four sizes, yet two modes expect 5 and one expects 0.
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
    // Half of 54 + 192 bytes is 123, so the header is whole and the pixels are cut. The DDS below
    // keeps its 128-byte header and two of the block's eight bytes.
    bytes.resize(bytes.size() / 2);
    EXPECT_EQ(create_texture_from_file(device, write("half.bmp", bytes)), 0u);
    auto dds = dds_dxt1_white_over_black();
    dds.resize(130);
    EXPECT_EQ(create_texture_from_file(device, write("half.dds", dds)), 0u);
    // The file must be refused before the device is asked for anything, so that a failed load
    // leaves no texture to release.
    EXPECT_TRUE(device.calls_of(Call::CreateTexture).empty());
}

}  // namespace
}  // namespace vant::test
