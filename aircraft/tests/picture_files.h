/*
 * Builds a picture file as a byte string that a test can write into its folder for a loader to
 * read, and lists the texture names such a folder may have to hold.
 */
#pragma once
// Small picture files made by the tests: an uncompressed 24-bit .bmp of one colour.
#include <cstdint>
#include <string>
#include <vector>

namespace vant::test {

inline std::string solid_bmp(int width, int height, uint32_t rgb) {
    // Rows are padded to a multiple of four bytes, as the format requires: a width of 3 takes 9
    // bytes and is stored in 12.
    const int row = (width * 3 + 3) & ~3;
    // The pixels follow 54 bytes of headers, 14 for the file and 40 for the picture, so a 4 x 4
    // picture has 48 bytes of data and 102 in all.
    const uint32_t data = static_cast<uint32_t>(row * height), file = 54 + data;
    std::string b(54, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B', b[1] = 'M';
    put32(2, file);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    b[26] = 1, b[28] = 24;
    put32(34, data);
    for (int y = 0; y < height; ++y) {
        std::string line(static_cast<size_t>(row), '\0');
        for (int x = 0; x < width; ++x) {
            // Pixels are stored blue first, so 0x112233 is written as 33 22 11.
            line[static_cast<size_t>(3 * x)] = static_cast<char>(rgb & 0xFF);
            line[static_cast<size_t>(3 * x + 1)] = static_cast<char>((rgb >> 8) & 0xFF);
            line[static_cast<size_t>(3 * x + 2)] = static_cast<char>((rgb >> 16) & 0xFF);
        }
        b += line;
    }
    return b;
}

// The shared aircraft pictures the text-model loader asks for, by name under "Aircrafts/Misc/".
inline const std::vector<std::string> kMiscTextures = {
    "ShadowTowPlane.dds", "ShadowGlider.dds", "Wheel.bmp",     "Wheel2.bmp",      "GearDoor.bmp",    "Engine.bmp",
    "Skate.bmp",          "Dust.dds",         "Panel3D.bmp",   "Brakes1Up.bmp",   "Brakes1Down.bmp", "Brakes2Up.bmp",
    "Brakes2Down.bmp",    "Prop0.bmp",        "Prop2.bmp",     "PropBlade.bmp",   "Cable.bmp",       "Paraca.bmp",
    "Pilot.bmp",          "Pilot2.bmp",       "Pilot3.bmp",    "Pilot4.bmp",      "Legs90.bmp",      "pylon.bmp"};

}  // namespace vant::test
