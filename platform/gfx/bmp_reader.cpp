// BMP pictures: the uncompressed layouts (1, 4 and 8 bits with a palette; 16, 24 and 32 bits,
// with or without bit masks) under the old 12-byte header and the 40-byte and later ones.
// Every size comes from the file, so each is checked against the file before anything is
// allocated or read.
#include <algorithm>
#include <cstring>

#include "platform/gfx/device.h"
#include "platform/gfx/image.h"

namespace vant {
namespace {

constexpr uint32_t kRgb = 0, kBitFields = 3;

uint32_t read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// One colour channel under a bit mask, scaled to 0..255; fallback when the mask is empty.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t max = 0;

    explicit Channel(uint32_t m) : mask(m) {
        if (!mask) return;
        while (!((mask >> shift) & 1)) ++shift;
        max = mask >> shift;
    }
    uint32_t operator()(uint32_t v, uint32_t fallback) const {
        if (!mask) return fallback;
        return static_cast<uint32_t>((((v & mask) >> shift) * 255 + max / 2) / max);
    }
};

}  // namespace

bool decode_bmp(const uint8_t* data, size_t size, Image& image) {
    image = Image{};
    if (!data || size < 26 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t offset = read32(data + 10), header = read32(data + 14);
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = kRgb, colours_used = 0;
    size_t palette_at = 14 + static_cast<size_t>(header), palette_entry = 4;
    uint32_t masks[4] = {};
    if (header == 12) {
        width = read16(data + 18);
        height = read16(data + 20);
        bits = read16(data + 24);
        palette_entry = 3;
    } else if (header >= 40 && header <= 124) {
        if (size < 14 + static_cast<size_t>(header)) return false;
        width = static_cast<int32_t>(read32(data + 18));
        height = static_cast<int32_t>(read32(data + 22));
        bits = read16(data + 28);
        compression = read32(data + 30);
        colours_used = read32(data + 46);
        if (compression == kBitFields) {
            // A 40-byte header is followed by the three masks; later headers hold them.
            if (size < 14 + 40 + 12) return false;
            if (header == 40) palette_at += 12;
            for (int k = 0; k < 3; ++k) masks[k] = read32(data + 54 + 4 * k);
            if (header >= 56) masks[3] = read32(data + 66);
        }
    } else {
        return false;
    }

    const bool top_down = height < 0;
    const int64_t rows = top_down ? -height : height;
    if (width <= 0 || rows <= 0 || width > kMaxPictureSide || rows > kMaxPictureSide) return false;
    if (compression == kRgb) {
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
        if (bits == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 0xFF000000;
    } else if (compression == kBitFields) {
        if (bits != 16 && bits != 32) return false;
    } else {
        return false;   // run-length and embedded pictures are not among the programs' files
    }
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    if (offset > size || stride * static_cast<size_t>(rows) > size - offset) return false;

    uint32_t palette[256];
    for (uint32_t& p : palette) p = 0xFF000000u;
    if (bits <= 8) {
        size_t entries = colours_used && colours_used < (1u << bits) ? colours_used : (1u << bits);
        if (palette_at > size) return false;
        entries = std::min(entries, (size - palette_at) / palette_entry);
        for (size_t k = 0; k < entries; ++k) {
            const uint8_t* e = data + palette_at + k * palette_entry;
            palette[k] = 0xFF000000u | e[2] << 16 | e[1] << 8 | e[0];
        }
    }

    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    Image out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(rows);
    out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(rows));
    bool any_alpha = false;
    for (int64_t y = 0; y < rows; ++y) {
        const uint8_t* row = data + offset + static_cast<size_t>(top_down ? y : rows - 1 - y) * stride;
        uint32_t* dest = &out.pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
        for (int64_t x = 0; x < width; ++x) {
            uint32_t p;
            if (bits <= 8) {
                const size_t bit = static_cast<size_t>(x) * bits;
                const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                p = palette[index];
            } else if (bits == 24) {
                const uint8_t* b = row + 3 * x;
                p = 0xFF000000u | b[2] << 16 | b[1] << 8 | b[0];
            } else {
                const uint8_t* b = row + (bits / 8) * x;
                const uint32_t v = bits == 16 ? read16(b) : read32(b);
                const uint32_t a = alpha(v, 255);
                any_alpha |= a != 0;
                p = a << 24 | red(v, 0) << 16 | green(v, 0) << 8 | blue(v, 0);
            }
            dest[x] = p;
        }
    }
    // A picture that masks alpha but leaves it 0 everywhere was written without alpha in mind.
    out.has_alpha = masks[3] != 0;
    if (out.has_alpha && !any_alpha)
        for (uint32_t& p : out.pixels) p |= 0xFF000000u;
    out.format = static_cast<uint32_t>(out.has_alpha ? Format::A8R8G8B8 : Format::X8R8G8B8);
    image = std::move(out);
    return true;
}

}  // namespace vant
