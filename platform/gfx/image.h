#pragma once
// Pictures in memory and the readers for the picture files the programs ship: bmp, jpg, png and
// tga through stb_image, and DDS (DXT1, DXT3, DXT5 and uncompressed layouts) through our own
// reader. Pixels are A8R8G8B8 words, top row first, as the textures' v = 0 is the top row.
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

// Decodes a picture file held in memory. False for a truncated or unknown file; image is then
// left empty. DDS is recognised by its magic, everything else is handed to stb_image.
bool decode_image(const uint8_t* data, size_t size, Image& image);
bool decode_dds(const uint8_t* data, size_t size, Image& image);
// Reads and decodes a file; false when it cannot be read or decoded.
bool load_image_file(const std::string& path, Image& image);

// Opaque pixels equal to the key become transparent black (0x00000000). A key of 0 keys nothing.
void apply_color_key(Image& image, uint32_t key_argb);
// A new picture of the given size: with box filtering when filter is true (each destination
// pixel averages the source pixels it covers), otherwise the source is copied to the top-left
// corner unscaled and the rest is transparent black.
Image resize_image(const Image& source, int width, int height, bool filter);
int round_up_to_power_of_two(int n);

}  // namespace vant
