#pragma once
// Picture files written byte by byte for the tests: small BMP and DDS files whose every texel is
// known by construction.
#include <cstdint>
#include <cstring>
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

}  // namespace vant::test
