#pragma once
// The generator's output: every file of the starter world goes through here, so that each is
// written whole (atomically), under the spelling the programs use, and listed for the read-back.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vant::starter {

struct Output {
    std::filesystem::path root;         // the program folder being written
    std::vector<std::string> written;   // program paths written, in order
};

// Program paths are spelled as the programs spell them, with backslashes ("\\Textures\\Sun.bmp").
// Missing folders are created; each file is replaced atomically; a file that cannot be written ends
// the generator.
void write_bytes(Output& out, std::string_view program_path, std::span<const uint8_t> bytes);
void write_text(Output& out, std::string_view program_path, std::string_view text);   // CP1252, CRLF
// An empty folder the programs write into ("\\Results\\").
void make_folder(Output& out, std::string_view program_path);
std::filesystem::path real_path(const Output& out, std::string_view program_path);

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;   // row by row from the top, 0xAARRGGBB
    Image() = default;
    Image(int w, int h, uint32_t fill = 0xFF000000u) : width(w), height(h), argb(size_t(w) * h, fill) {}
    uint32_t& at(int x, int y) { return argb[size_t(y) * width + x]; }
    uint32_t at(int x, int y) const { return argb[size_t(y) * width + x]; }
};

std::vector<uint8_t> encode_bmp24(const Image& image);                   // BI_RGB, bottom-up
std::vector<uint8_t> encode_dds_argb(const Image& image);                // A8R8G8B8, one level
std::vector<uint8_t> encode_jpg(const Image& image, int quality = 90);   // stb_image_write
std::vector<uint8_t> encode_wav16(std::span<const int16_t> samples, int rate_hz = 22050);   // PCM mono

// Ends the generator: the message on stderr, exit status 1.
[[noreturn]] void fail(const std::string& message);

// The generator's one random source: an integer generator, so the same seed gives the same
// world on every machine (no std:: distributions, whose results differ between libraries).
struct Noise {
    explicit Noise(uint32_t seed);
    uint32_t next();
    double uniform();   // [0, 1), from 24 bits
    uint32_t state;
};

}  // namespace vant::starter
