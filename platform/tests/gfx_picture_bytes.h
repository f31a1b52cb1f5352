#pragma once
// Picture files written byte by byte for the tests: small BMP and DDS files whose every texel is
// known by construction, and JPEG files made by the encoder.
#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace vant::test {

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v)), out.push_back(static_cast<uint8_t>(v >> 8));
}

// A 24-bit BMP, bottom-up as the format stores it; pixels are A8R8G8B8 top row first.
inline std::vector<uint8_t> bmp24(int w, int h, const std::vector<uint32_t>& pixels) {
    int stride = (w * 3 + 3) / 4 * 4;
    std::vector<uint8_t> out = {'B', 'M'};
    put32(out, 54 + stride * h);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, w);
    put32(out, h);
    put16(out, 1);
    put16(out, 24);
    for (int i = 0; i < 6; ++i) put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            uint32_t p = pixels[y * w + x];
            out.push_back(p & 255), out.push_back((p >> 8) & 255), out.push_back((p >> 16) & 255);
        }
        for (int pad = w * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

// Any uncompressed BMP layout: value(x, y) is the palette index or the packed pixel of that
// many bits; rows go bottom-up unless h is negative. Masks follow a 40-byte header as the
// bit-field layout has them; a 12-byte header takes 3-byte palette entries.
inline std::vector<uint8_t> bmp_layout(int w, int h, int bits, uint32_t compression, uint32_t header,
                                       const std::vector<uint32_t>& palette, const std::vector<uint32_t>& masks,
                                       const std::function<uint32_t(int, int)>& value) {
    const int rows = h < 0 ? -h : h, stride = (w * bits + 31) / 32 * 4;
    const uint32_t entry = header == 12 ? 3 : 4;
    const uint32_t offset = 14 + header + 4 * static_cast<uint32_t>(masks.size()) + entry * static_cast<uint32_t>(palette.size());
    std::vector<uint8_t> out = {'B', 'M'};
    put32(out, offset + stride * rows);
    put32(out, 0);
    put32(out, offset);
    put32(out, header);
    if (header == 12) {
        put16(out, static_cast<uint16_t>(w)), put16(out, static_cast<uint16_t>(h)), put16(out, 1), put16(out, static_cast<uint16_t>(bits));
    } else {
        put32(out, static_cast<uint32_t>(w)), put32(out, static_cast<uint32_t>(h)), put16(out, 1), put16(out, static_cast<uint16_t>(bits));
        put32(out, compression);
        put32(out, 0), put32(out, 0), put32(out, 0);
        put32(out, static_cast<uint32_t>(palette.size()));
        put32(out, 0);
        for (uint32_t k = 40; k < header; ++k) out.push_back(0);
    }
    for (uint32_t m : masks) put32(out, m);
    for (uint32_t c : palette) {
        out.push_back(c & 255), out.push_back((c >> 8) & 255), out.push_back((c >> 16) & 255);
        if (entry == 4) out.push_back(0);
    }
    for (int r = 0; r < rows; ++r) {
        const int y = h < 0 ? r : rows - 1 - r;
        std::vector<uint8_t> row(static_cast<size_t>(stride), 0);
        for (int x = 0; x < w; ++x) {
            const uint32_t v = value(x, y);
            const int bit = x * bits;
            if (bits < 8) row[bit / 8] |= static_cast<uint8_t>(v << (8 - bits - bit % 8));
            else for (int b = 0; b < bits / 8; ++b) row[bit / 8 + b] = static_cast<uint8_t>(v >> (8 * b));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// DDS header for w x h; fourcc non-zero for block formats, else bit count and masks.
inline std::vector<uint8_t> dds_header(int w, int h, uint32_t fourcc, uint32_t bits = 0, uint32_t r = 0,
                                       uint32_t g = 0, uint32_t b = 0, uint32_t a = 0) {
    std::vector<uint8_t> out = {'D', 'D', 'S', ' '};
    put32(out, 124);
    put32(out, 0x1007);   // caps, height, width, pixel format
    put32(out, h);
    put32(out, w);
    put32(out, 0);
    put32(out, 0);
    put32(out, 1);
    for (int i = 0; i < 11; ++i) put32(out, 0);
    put32(out, 32);
    put32(out, fourcc ? 0x4 : (0x40 | (a ? 0x1 : 0)));
    put32(out, fourcc);
    put32(out, bits);
    put32(out, r);
    put32(out, g);
    put32(out, b);
    put32(out, a);
    put32(out, 0x1000);
    for (int i = 0; i < 4; ++i) put32(out, 0);
    return out;
}

constexpr uint32_t kFourCCDxt1 = 0x31545844, kFourCCDxt3 = 0x33545844, kFourCCDxt5 = 0x35545844;

// One 4x4 DXT1 block: white on the top two rows, black on the bottom two.
inline std::vector<uint8_t> dds_dxt1_white_over_black() {
    std::vector<uint8_t> out = dds_header(4, 4, kFourCCDxt1);
    put16(out, 0xFFFF);
    put16(out, 0x0000);
    put32(out, 0x55550000);   // texels 8..15 take colour 1
    return out;
}

// A JPEG of w x h pixels with the colours rgb(x, y) gives as 0xRRGGBB.
inline std::vector<uint8_t> jpeg_of(int w, int h, const std::function<uint32_t(int, int)>& rgb) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) row[3 * x + k] = static_cast<uint8_t>(rgb(x, y) >> (16 - 8 * k));
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return out;
}

// The same file with its first Huffman table's code counts made impossible.
inline std::vector<uint8_t> with_bad_huffman_table(std::vector<uint8_t> jpeg) {
    for (size_t k = 0; k + 21 < jpeg.size(); ++k)
        if (jpeg[k] == 0xFF && jpeg[k + 1] == 0xC4) {
            for (size_t n = 0; n < 16; ++n) jpeg[k + 5 + n] = 0xFF;
            break;
        }
    return jpeg;
}

}  // namespace vant::test
