// Picture files into A8R8G8B8 images, colour keys and resizing.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/gfx/device.h"
#include "platform/gfx/image.h"

namespace vant {
namespace {

uint32_t read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// stb_image reads past a BMP's end as zero bytes and reports success; a short file must fail,
// so the uncompressed layouts are measured against the header first.
bool bmp_is_complete(const uint8_t* data, size_t size) {
    if (size < 26) return false;
    uint32_t offset = read32(data + 10), header = read32(data + 14);
    if (header < 40) return header == 12 && size >= 26;   // old OS/2 header: left to stb
    if (size < 14 + 40) return false;
    int32_t width = static_cast<int32_t>(read32(data + 18)), height = static_cast<int32_t>(read32(data + 22));
    uint32_t bits = data[28] | data[29] << 8, compression = read32(data + 30);
    if (compression != 0 && compression != 3) return true;   // run-length files: stb checks as it goes
    if (width <= 0 || height == 0) return false;
    uint64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    return offset + stride * rows <= size;
}

}  // namespace

bool decode_image(const uint8_t* data, size_t size, Image& image) {
    image = Image{};
    if (!data || size < 4 || size > 0x7FFFFFFF) return false;
    if (std::memcmp(data, "DDS ", 4) == 0) return decode_dds(data, size, image);
    if (data[0] == 'B' && data[1] == 'M' && !bmp_is_complete(data, size)) return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!rgba) return false;
    image.width = w;
    image.height = h;
    image.has_alpha = channels == 2 || channels == 4;
    image.format = static_cast<uint32_t>(image.has_alpha ? Format::A8R8G8B8 : Format::X8R8G8B8);
    image.pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const stbi_uc* p = rgba + 4 * i;
        image.pixels[i] = static_cast<uint32_t>(image.has_alpha ? p[3] : 255) << 24 | p[0] << 16 | p[1] << 8 | p[2];
    }
    stbi_image_free(rgba);
    return true;
}

bool load_image_file(const std::string& path, Image& image) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        image = Image{};
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode_image(bytes.data(), bytes.size(), image);
}

void apply_color_key(Image& image, uint32_t key) {
    if (key == 0) return;
    for (uint32_t& p : image.pixels) {
        uint32_t seen = image.has_alpha ? p : (p | 0xFF000000u);
        if (seen == key) p = 0;
    }
}

Image resize_image(const Image& src, int width, int height, bool filter) {
    Image out;
    out.width = width;
    out.height = height;
    out.has_alpha = src.has_alpha;
    out.format = src.format;
    out.pixels.assign(static_cast<size_t>(width) * height, 0);
    if (src.width <= 0 || src.height <= 0) return out;
    if (!filter || (width == src.width && height == src.height)) {
        for (int y = 0; y < height && y < src.height; ++y)
            for (int x = 0; x < width && x < src.width; ++x) out.pixels[static_cast<size_t>(y) * width + x] = src.at(x, y);
        return out;
    }
    for (int y = 0; y < height; ++y) {
        int y0 = static_cast<int>(static_cast<int64_t>(y) * src.height / height);
        int y1 = std::max(y0 + 1, static_cast<int>((static_cast<int64_t>(y + 1) * src.height + height - 1) / height));
        y1 = std::min(y1, src.height);
        for (int x = 0; x < width; ++x) {
            int x0 = static_cast<int>(static_cast<int64_t>(x) * src.width / width);
            int x1 = std::max(x0 + 1, static_cast<int>((static_cast<int64_t>(x + 1) * src.width + width - 1) / width));
            x1 = std::min(x1, src.width);
            uint32_t sum[4] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    uint32_t p = src.at(sx, sy);
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 255;
                }
            uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0)), p = 0;
            for (int c = 0; c < 4; ++c) p |= ((sum[c] + n / 2) / n) << (8 * c);
            out.pixels[static_cast<size_t>(y) * width + x] = p;
        }
    }
    return out;
}

int round_up_to_power_of_two(int n) {
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

}  // namespace vant
