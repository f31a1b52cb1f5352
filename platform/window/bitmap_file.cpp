/*
 * Writes 24-bit .bmp files from RGB bytes or 32-bit ARGB pixels, building the whole file in memory
 * before replace_file gets it. The ARGB form drops alpha and goes through the RGB one. The hook
 * installed here lets save_frame_bitmap fetch pixels from a frame source and write them.
 */
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "platform/window/window.h"
#include "runtime/atomic_file.h"

namespace vant {

namespace {

// Low byte first, as the format wants, whatever the machine's own byte order.
void put16(std::string& out, uint32_t v) { out += static_cast<char>(v & 0xFF); out += static_cast<char>((v >> 8) & 0xFF); }
void put32(std::string& out, uint32_t v) { put16(out, v & 0xFFFF); put16(out, v >> 16); }

}  // namespace

bool write_rgb_bitmap(const std::string& path, int width, int height, const unsigned char* rgb, bool rows_bottom_up) {
    if (width <= 0 || height <= 0 || !rgb) return false;
    // Width 5 has 15 bytes of pixels and a row of 16, so one zero byte is appended.
    const uint32_t row_bytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;   // rows pad to 4 bytes
    const uint32_t image_bytes = row_bytes * static_cast<uint32_t>(height);
    std::string out;
    // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
    // pixels.
    out.reserve(54 + image_bytes);
    out += "BM";
    put32(out, 54 + image_bytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);            // BITMAPINFOHEADER
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));   // positive: stored bottom row first
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);             // no compression
    put32(out, image_bytes);
    put32(out, 2835);          // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int stored = 0; stored < height; ++stored) {
        // With rows given top first and height 240, the first row stored is source row 239.
        const int source_row = rows_bottom_up ? stored : height - 1 - stored;
        const unsigned char* p = rgb + static_cast<size_t>(source_row) * width * 3;
        for (int x = 0; x < width; ++x, p += 3) {
            // The file keeps each pixel as blue, green, red.
            out += static_cast<char>(p[2]);
            out += static_cast<char>(p[1]);
            out += static_cast<char>(p[0]);
        }
        out.append(row_bytes - static_cast<uint32_t>(width) * 3, '\0');
    }
    return replace_file(path, out);
}

bool write_argb_bitmap(const std::string& path, int width, int height, const uint32_t* argb) {
    if (width <= 0 || height <= 0 || !argb) return false;
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        rgb[i * 3] = static_cast<unsigned char>(argb[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(argb[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(argb[i]);
    }
    return write_rgb_bitmap(path, width, height, rgb.data(), false);
}

void install_frame_bitmap_hook(FrameSource source) {
    if (!source) {
        set_frame_bitmap_hook(nullptr);
        return;
    }
    // The hook keeps the source until it is replaced, so whatever the source refers to must live
    // as long.
    set_frame_bitmap_hook([source = std::move(source)](const std::string& path) {
        int width = 0, height = 0;
        std::vector<uint32_t> argb;
        // The size must match exactly, since write_argb_bitmap reads width x height pixels from a
        // bare pointer.
        if (!source(width, height, argb) || argb.size() != static_cast<size_t>(width) * height) return false;
        return write_argb_bitmap(path, width, height, argb.data());
    });
}

}  // namespace vant
