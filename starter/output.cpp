/*
 * Turns program paths into files under the output root and builds BMP, DDS, JPEG and WAV data in
 * memory. The encoders only return byte vectors; a caller hands them to write_bytes, which
 * resolves the path, makes the parent folder, replaces the file and records it in Output::written.
 * Failures of folders, files and JPEG encoding all end in fail, which does not return, so callers
 * have no error result to check. The seeded number generator at the end shares no state with the
 * writers.
 */
#include "starter/output.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "runtime/atomic_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace vant::starter {

namespace {

// Low byte first, whatever the machine's own byte order: 0x1234 becomes 34 12. Bits above the
// lowest 16 are dropped.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

void ensure_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The return value of create_directories is no test, as it is also false for a folder that
    // already exists.
    if (ec || !std::filesystem::is_directory(folder))
        fail("Cannot create the folder " + folder.string() + (ec ? ": " + ec.message() : ""));
}

}  // namespace

std::filesystem::path real_path(const Output& out, std::string_view program_path) {
    std::filesystem::path path = out.root;
    size_t start = 0;
    while (start <= program_path.size()) {
        size_t end = program_path.find('\\', start);
        if (end == std::string_view::npos) end = program_path.size();
        // Empty pieces are skipped, so a leading, doubled or trailing backslash adds nothing.
        // "\\Textures\\Sun.bmp" yields Textures, then Sun.bmp, both below root; a leading
        // separator passed on to /= could replace root instead.
        if (end > start) path /= std::string(program_path.substr(start, end - start));
        start = end + 1;
    }
    return path;
}

void write_bytes(Output& out, std::string_view program_path, std::span<const uint8_t> bytes) {
    std::filesystem::path path = real_path(out, program_path);
    ensure_folder(path.parent_path());
    std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!replace_file(path.string(), view)) fail("Cannot write " + path.string());
    // Reached only after the replacement succeeded, so the list holds no failed file. Writing the
    // same path twice lists it twice.
    out.written.emplace_back(program_path);
}

void write_text(Output& out, std::string_view program_path, std::string_view text) {
    // The bytes pass through unchanged: encoding and line ends are the caller's business.
    write_bytes(out, program_path,
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void make_folder(Output& out, std::string_view program_path) {
    // Folders are not entered in written, which lists files only.
    ensure_folder(real_path(out, program_path));
}

std::vector<uint8_t> encode_bmp24(const Image& image) {
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes of colour, rounded up to
    // 16.
    const uint32_t row = (uint32_t(image.width) * 3 + 3) & ~3u;
    const uint32_t data = row * uint32_t(image.height);
    std::vector<uint8_t> b;
    b.reserve(54 + data);
    b.push_back('B');
    b.push_back('M');
    // The pixels start after a 14-byte file header and a 40-byte info header, hence 54.
    put32(b, 54 + data);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, uint32_t(image.width));
    put32(b, uint32_t(image.height));
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);   // BI_RGB
    put32(b, data);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        size_t start = b.size();
        for (int x = 0; x < image.width; ++x) {
            uint32_t c = image.at(x, y);
            // Low byte first turns 0xAARRGGBB into blue, green, red; alpha is dropped.
            b.push_back(uint8_t(c));
            b.push_back(uint8_t(c >> 8));
            b.push_back(uint8_t(c >> 16));
        }
        while (b.size() - start < row) b.push_back(0);
    }
    return b;
}

std::vector<uint8_t> encode_dds_argb(const Image& image) {
    std::vector<uint8_t> b;
    b.reserve(128 + image.argb.size() * 4);
    put32(b, 0x20534444);   // "DDS "
    put32(b, 124);
    put32(b, 0x1 | 0x2 | 0x4 | 0x1000 | 0x8);   // caps, height, width, pixel format, pitch
    put32(b, uint32_t(image.height));
    put32(b, uint32_t(image.width));
    put32(b, uint32_t(image.width) * 4);
    put32(b, 0);   // depth
    put32(b, 0);   // mip count
    for (int i = 0; i < 11; ++i) put32(b, 0);
    put32(b, 32);           // pixel format size
    put32(b, 0x40 | 0x1);   // RGB | ALPHAPIXELS
    put32(b, 0);
    put32(b, 32);
    // The red, green, blue and alpha masks match the layout of Image::argb, so the pixels below go
    // out as they are.
    put32(b, 0x00FF0000);
    put32(b, 0x0000FF00);
    put32(b, 0x000000FF);
    put32(b, 0xFF000000);
    put32(b, 0x1000);   // texture
    for (int i = 0; i < 4; ++i) put32(b, 0);
    for (uint32_t c : image.argb) put32(b, c);
    return b;
}

std::vector<uint8_t> encode_jpg(const Image& image, int quality) {
    std::vector<uint8_t> rgb;
    rgb.reserve(image.argb.size() * 3);
    for (uint32_t c : image.argb) {
        rgb.push_back(uint8_t(c >> 16));
        rgb.push_back(uint8_t(c >> 8));
        rgb.push_back(uint8_t(c));
    }
    std::vector<uint8_t> out;
    // The encoder may deliver its output in several chunks, so each call appends.
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (!stbi_write_jpg_to_func(sink, &out, image.width, image.height, 3, rgb.data(), quality))
        fail("Cannot encode a JPEG picture");
    return out;
}

std::vector<uint8_t> encode_wav16(std::span<const int16_t> samples, int rate_hz) {
    const uint32_t data = uint32_t(samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + data);
    for (char c : std::string_view("RIFF")) b.push_back(uint8_t(c));
    // The RIFF size leaves out its own 8 leading bytes: 44 + data - 8.
    put32(b, 36 + data);
    for (char c : std::string_view("WAVEfmt ")) b.push_back(uint8_t(c));
    put32(b, 16);
    put16(b, 1);   // PCM
    put16(b, 1);   // mono
    put32(b, uint32_t(rate_hz));
    put32(b, uint32_t(rate_hz) * 2);
    put16(b, 2);
    put16(b, 16);
    for (char c : std::string_view("data")) b.push_back(uint8_t(c));
    put32(b, data);
    for (int16_t s : samples) put16(b, uint16_t(s));
    return b;
}

void fail(const std::string& message) {
    std::fprintf(stderr, "vant_starter: %s\n", message.c_str());
    std::exit(1);
}

Noise::Noise(uint32_t seed) : state(seed) {}

uint32_t Noise::next() {
    // Numerical Recipes' LCG; the top bits are the useful ones, so return them mixed down.
    state = state * 1664525u + 1013904223u;
    // Mixing works on a copy; state must keep the plain recurrence, or the sequence for a seed
    // changes.
    uint32_t x = state;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    return x;
}

// The divisor is 2^24, so the largest result is 16777215 / 16777216, just below 1.
double Noise::uniform() { return double(next() >> 8) / 16777216.0; }

}  // namespace vant::starter
