// Picture files into A8R8G8B8 images, colour keys and resizing.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/image.h"
#include "runtime/atomic_file.h"

namespace vant {

// The size test has to come first, as the signature tests below read up to four bytes. The
// signature only picks the reader, and that reader's answer is returned as it is.
bool decode_image(const uint8_t* data, size_t size, Image& image) {
    image = Image{};
    if (!data || size < 4) return false;
    if (std::memcmp(data, "DDS ", 4) == 0) return decode_dds(data, size, image);
    if (data[0] == 'B' && data[1] == 'M') return decode_bmp(data, size, image);
    if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return decode_jpeg(data, size, image);
    return false;
}

bool read_file_bytes(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    // A folder opens as a stream too, and gave a size of 2^63 bytes to make room for.
    std::string text;
    if (!read_file(path, text)) return false;
    bytes.assign(text.begin(), text.end());
    return true;
}

// A failed read never reaches decode_image, which does the clearing otherwise, so the image is
// emptied here.
bool load_image_file(const std::string& path, Image& image) {
    std::vector<uint8_t> bytes;
    if (!read_file_bytes(path, bytes)) {
        image = Image{};
        return false;
    }
    return decode_image(bytes.data(), bytes.size(), image);
}

namespace {

// Undoes the sRGB curve on each channel, then weighs the three by how bright they look. The
// weights add up to 1, so black gives 0 and white gives 1.
double relative_luminance(uint32_t rgb) {
    const auto linear = [](uint32_t channel) {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb >> 16 & 0xFF) + 0.7152 * linear(rgb >> 8 & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

}  // namespace

double contrast_ratio(uint32_t rgb_a, uint32_t rgb_b) {
    const double la = relative_luminance(rgb_a), lb = relative_luminance(rgb_b);
    // Larger over smaller makes the order of the arguments irrelevant, and the 0.05 keeps black
    // from dividing by zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t text_backing(uint32_t color) {
    constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kOpacity = 0xE0000000;
    // A tie goes to black. Mid grey 0x808080 has a luminance near 0.216, which is about 5.3
    // against black and 3.9 against white, so it gets black too.
    const uint32_t ground = contrast_ratio(color, kBlack) >= contrast_ratio(color, kWhite) ? kBlack : kWhite;
    return kOpacity | (ground & 0xFFFFFF);
}

void apply_color_key(Image& image, uint32_t key) {
    if (key == 0) return;
    for (uint32_t& p : image.pixels) {
        // Without alpha the top byte may hold anything, so it is read as opaque before the
        // comparison. A key whose own alpha is not 0xFF therefore matches nothing in such a
        // picture.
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
        // The box starts at the rounded-down edge and ends at the rounded-up one, so neighbours
        // may share a row: 5 rows into 2 gives rows 0 to 2 and 2 to 4. When enlarging, the box
        // still holds one row. The products are 64-bit so that they cannot overflow an int.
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
            // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives 3, not 2.
            for (int c = 0; c < 4; ++c) p |= ((sum[c] + n / 2) / n) << (8 * c);
            out.pixels[static_cast<size_t>(y) * width + x] = p;
        }
    }
    return out;
}

// 600 gives 1024, and zero or less gives 1. The cap at 2^30 keeps the shift inside an int.
int round_up_to_power_of_two(int n) {
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

}  // namespace vant
