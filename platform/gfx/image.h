#pragma once
// Pictures in memory and the readers for the picture files the programs use: BMP and DDS (DXT1,
// DXT3, DXT5 and uncompressed layouts) through our own readers, JPEG through libjpeg-turbo.
// Pixels are A8R8G8B8 words, top row first, as the textures' v = 0 is the top row.
#include <cstdint>
#include <string>
#include <vector>

namespace vant {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;   // A8R8G8B8, row 0 at the top, width * height
    bool has_alpha = false;         // false: every alpha reads as 1 whatever the bytes hold
    uint32_t format = 0;            // the file's format number (see Format in device.h)

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Pictures larger than this are refused before anything is allocated for them.
constexpr int kMaxPictureSide = 16384;
constexpr uint64_t kMaxPicturePixels = uint64_t{8192} * 8192;

// Decodes a picture file held in memory, recognised by its first bytes. False for a truncated,
// damaged, oversized or unknown file (any other format among them); image is then left empty.
bool decode_image(const uint8_t* data, size_t size, Image& image);
bool decode_dds(const uint8_t* data, size_t size, Image& image);
bool decode_bmp(const uint8_t* data, size_t size, Image& image);
bool decode_jpeg(const uint8_t* data, size_t size, Image& image);
// A whole file's bytes; false when it cannot be opened or read.
bool read_file_bytes(const std::string& path, std::vector<uint8_t>& bytes);
// Reads and decodes a file; false when it cannot be read or decoded.
bool load_image_file(const std::string& path, Image& image);

// How well two colours read on each other: the ratio of their relative luminances (each plus
// 0.05), 1 for equal colours up to 21 for black on white; text reads at 4.5 and above. The words
// are X8R8G8B8 in sRGB; alpha is not looked at.
double contrast_ratio(uint32_t rgb_a, uint32_t rgb_b);

// What a line of text over the flight stands on, so that it reads on any sky, cloud, ground or
// cockpit behind it: a band of black or of white, whichever the text's colour (ARGB) stands out
// from more (light colours on black, dark ones on white), seven eighths opaque.
uint32_t text_backing(uint32_t color);

// Opaque pixels equal to the key become transparent black (0x00000000). A key of 0 keys nothing.
void apply_color_key(Image& image, uint32_t key_argb);
// A new picture of the given size: with box filtering when filter is true (each destination
// pixel averages the source pixels it covers), otherwise the source is copied to the top-left
// corner unscaled and the rest is transparent black.
Image resize_image(const Image& source, int width, int height, bool filter);
int round_up_to_power_of_two(int n);

}  // namespace vant
