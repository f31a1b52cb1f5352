// DDS pictures: DXT1, DXT3 and DXT5 blocks and the uncompressed layouts described by bit masks.
// Only the top level is read; smaller levels are rebuilt from it by the device.
#include <algorithm>
#include <cstring>

#include "platform/gfx/device.h"
#include "platform/gfx/image.h"

namespace vant {
namespace {

// Turns a DDS file in memory into 32-bit pixels with alpha in the top byte, then red, green and
// blue. decode_dds checks the header and the body's size, then takes one of two paths:
// decode_blocks unpacks 4 by 4 texel blocks through colour_block and dxt5_alpha, or a loop passes
// each pixel's bits through channel. Block compression wins if the flags name both. The result is
// built in a local Image and handed over only on success, so a refused file leaves the caller's
// image freshly reset.
constexpr uint32_t kFlagAlphaPixels = 0x1, kFlagFourCC = 0x4, kFlagRgb = 0x40, kFlagLuminance = 0x20000;

// Built byte by byte, so p needs no alignment. The cast keeps a high top byte from being shifted
// into the sign bit of an int.
uint32_t read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t rgb565_to_argb(uint16_t c) {
    uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // Repeating the top bits in the low ones makes the range reach both ends: red 31 becomes 248 |
    // 7 = 255, and 0 stays 0.
    r = r << 3 | r >> 2, g = g << 2 | g >> 4, b = b << 3 | b >> 2;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// Weighted mean of each byte, alpha included, rounded down: 255 and 0 with weights 2 and 1 give
// 510 / 3 = 170.
uint32_t mix_argb(uint32_t a, uint32_t b, int wa, int wb) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t ca = (a >> shift) & 255, cb = (b >> shift) & 255;
        out |= ((ca * wa + cb * wb) / (wa + wb)) << shift;
    }
    return out;
}

// The four colours of a colour block; three_colour allows DXT1's transparent fourth entry.
void colour_block(const uint8_t* block, bool three_colour_allowed, uint32_t out[16]) {
    uint16_t c0 = read16(block), c1 = read16(block + 2);
    uint32_t palette[4] = {rgb565_to_argb(c0), rgb565_to_argb(c1), 0, 0};
    // The order of the two raw 16-bit values selects the mode, so they must be compared before
    // expansion. DXT3 and DXT5 pass false and get four opaque colours whatever the order.
    if (c0 > c1 || !three_colour_allowed) {
        palette[2] = mix_argb(palette[0], palette[1], 2, 1);
        palette[3] = mix_argb(palette[0], palette[1], 1, 2);
    } else {
        palette[2] = mix_argb(palette[0], palette[1], 1, 1);
        palette[3] = 0;   // transparent black
    }
    // Two bits per texel, lowest bits first, running left to right and then down the block.
    uint32_t indices = read32(block + 4);
    for (int i = 0; i < 16; ++i) out[i] = palette[(indices >> (2 * i)) & 3];
}

// Replaces only the top byte of each texel, so colour_block must have filled out beforehand.
void dxt5_alpha(const uint8_t* block, uint32_t out[16]) {
    uint32_t a[8] = {block[0], block[1]};
    if (a[0] > a[1]) {
        // Six steps between the ends: with 255 and 0, a[2] is 1530 / 7 = 218 and a[7] is 36. The
        // other branch makes four steps and keeps the last two entries for exactly 0 and 255.
        for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
    } else {
        for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
        a[6] = 0, a[7] = 255;
    }
    // The sixteen 3-bit indices cross byte borders (texel 2 uses bits 6 to 8), so all 48 bits are
    // gathered first.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) out[i] = (out[i] & 0x00FFFFFF) | a[(bits >> (3 * i)) & 7] << 24;
}

// Needs image's width, height and pixels set beforehand, since it writes straight into them.
bool decode_blocks(const uint8_t* data, size_t size, Format format, Image& image) {
    size_t block_bytes = format == Format::DXT1 ? 8 : 16;
    // Rounded up, so a width of 5 takes two blocks; the texels beyond the edge are decoded but
    // dropped by the bounds test below.
    size_t bw = (image.width + 3) / 4, bh = (image.height + 3) / 4;
    if (size < bw * bh * block_bytes) return false;
    for (size_t by = 0; by < bh; ++by)
        for (size_t bx = 0; bx < bw; ++bx) {
            const uint8_t* block = data + (by * bw + bx) * block_bytes;
            uint32_t texels[16];
            if (format == Format::DXT1) {
                colour_block(block, true, texels);
            } else {
                // Both 16-byte formats hold alpha in the first 8 bytes and colour in the last 8.
                colour_block(block + 8, false, texels);
                if (format == Format::DXT3) {
                    for (int i = 0; i < 16; ++i) {
                        // Even texels use the low half of the byte, odd ones the high half.
                        // Multiplying by 17 spreads 0..15 over 0..255: 8 gives 136, 15 gives 255.
                        uint32_t a = (block[i / 2] >> (4 * (i & 1))) & 15;
                        texels[i] = (texels[i] & 0x00FFFFFF) | (a * 17) << 24;
                    }
                } else {
                    dxt5_alpha(block, texels);
                }
            }
            for (int i = 0; i < 16; ++i) {
                size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x < static_cast<size_t>(image.width) && y < static_cast<size_t>(image.height))
                    image.pixels[y * image.width + x] = texels[i];
            }
        }
    return true;
}

// Scales the bits of one mask to 0..255; a missing mask gives `missing`.
uint32_t channel(uint32_t v, uint32_t mask, uint32_t missing) {
    // Must come first: __builtin_ctz is undefined for 0, and max would be a zero divisor.
    if (!mask) return missing;
    int shift = __builtin_ctz(mask);
    // The largest value the field can hold. For mask 0xF800 it is 31, so a field of 16 becomes 16
    // * 255 / 31 = 131.
    uint32_t max = mask >> shift;
    return ((v & mask) >> shift) * 255 / max;
}

// Only labels the source layout; the pixels are already 32-bit. Expects a to be 0 when alpha is
// unused. A 16-bit layout that matches none of the tests is reported as X1R5G5B5, and 8 bits as
// Unknown.
Format plain_format(uint32_t bits, uint32_t r, uint32_t g, uint32_t a) {
    if (bits == 32) return a ? Format::A8R8G8B8 : Format::X8R8G8B8;
    if (bits == 24) return Format::R8G8B8;
    if (bits == 16) {
        if (g == 0x07E0 && r == 0xF800) return Format::R5G6B5;
        if (a == 0x8000) return Format::A1R5G5B5;
        if (a == 0xF000) return Format::A4R4G4B4;
        return Format::X1R5G5B5;
    }
    return Format::Unknown;
}

}  // namespace

bool decode_dds(const uint8_t* data, size_t size, Image& image) {
    image = Image{};
    if (size < 128 || std::memcmp(data, "DDS ", 4) != 0 || read32(data + 4) != 124) return false;
    uint32_t height = read32(data + 12), width = read32(data + 16);
    const uint8_t* pf = data + 4 + 72;
    uint32_t flags = read32(pf + 4), fourcc = read32(pf + 8), bits = read32(pf + 12);
    uint32_t rmask = read32(pf + 16), gmask = read32(pf + 20), bmask = read32(pf + 24), amask = read32(pf + 28);
    if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
    // The body must hold the whole top level before room is made for its pixels.
    const size_t body_size = size - 128;
    if (flags & kFlagFourCC) {
        // Dividing the body size rather than multiplying the block count keeps the test free of
        // overflow.
        const size_t block_bytes = static_cast<Format>(fourcc) == Format::DXT1 ? 8 : 16;
        if (body_size / block_bytes < static_cast<size_t>((width + 3) / 4) * ((height + 3) / 4)) return false;
    } else if (flags & (kFlagRgb | kFlagLuminance)) {
        // The floor of 1 avoids dividing by zero when the file gives fewer than 8 bits; such
        // depths are refused further down.
        if (body_size / std::max<uint32_t>(bits / 8, 1) < static_cast<size_t>(width) * height) return false;
    } else {
        return false;
    }
    Image out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.assign(static_cast<size_t>(width) * height, 0);
    const uint8_t* body = data + 128;
    if (flags & kFlagFourCC) {
        Format f = static_cast<Format>(fourcc);
        if (f != Format::DXT1 && f != Format::DXT3 && f != Format::DXT5) return false;
        if (!decode_blocks(body, body_size, f, out)) return false;
        out.format = fourcc;
        // Set for all three block formats, even if every texel turns out opaque.
        out.has_alpha = true;
    } else if (flags & (kFlagRgb | kFlagLuminance)) {
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
        // Rows are taken as tightly packed, with no padding between them.
        size_t bytes = bits / 8, row = width * bytes;
        if (body_size < row * height) return false;
        // Must precede the loop and plain_format: with the mask cleared, every pixel gets alpha
        // 255 and the label is one without alpha.
        if (!(flags & kFlagAlphaPixels)) amask = 0;
        bool luminance = flags & kFlagLuminance;
        for (size_t y = 0; y < height; ++y)
            for (size_t x = 0; x < width; ++x) {
                const uint8_t* p = body + y * row + x * bytes;
                uint32_t v = 0;
                for (size_t b = 0; b < bytes; ++b) v |= static_cast<uint32_t>(p[b]) << (8 * b);
                uint32_t r = channel(v, rmask, 0);
                // Luminance has its value under the red mask, copied to all three channels to give
                // grey.
                uint32_t g = luminance ? r : channel(v, gmask, 0);
                uint32_t b = luminance ? r : channel(v, bmask, 0);
                out.pixels[y * width + x] = channel(v, amask, 255) << 24 | r << 16 | g << 8 | b;
            }
        out.has_alpha = amask != 0;
        out.format = static_cast<uint32_t>(plain_format(bits, rmask, gmask, amask));
    } else {
        return false;
    }
    image = std::move(out);
    return true;
}

}  // namespace vant
