#pragma once
// Textures from picture files, with the sizing, levels, format and colour key of each creation
// mode the drawing code uses.
#include <string>

#include "platform/gfx/device.h"

namespace vant {

constexpr int kDefaultSize = -1;   // the file's size rounded up to a power of two

struct TextureLoad {
    int width = kDefaultSize;
    int height = kDefaultSize;
    uint32_t levels = 0;               // 0: full chain
    Format format = Format::Unknown;   // Unknown: the file's (with alpha when a key is given)
    bool filter = true;                // false: no stretching; the picture sits top-left
    uint32_t color_key = 0;            // 0xFF000000 makes opaque black transparent
    bool operator==(const TextureLoad&) const = default;
};

// The creation modes the drawing code uses, by name.
namespace texture_loads {
constexpr uint32_t kBlackKey = 0xFF000000;
// Keyed sprites and overlays: file size (power of two), one level, no stretching, black keyed.
inline TextureLoad keyed() { return {kDefaultSize, kDefaultSize, 1, Format::Unknown, false, kBlackKey}; }
// Keyed with five linearly filtered levels (buildings).
inline TextureLoad keyed_five_levels() { return {kDefaultSize, kDefaultSize, 5, Format::Unknown, true, kBlackKey}; }
// Keyed with five levels, not stretched (cloud pictures).
inline TextureLoad clouds() { return {kDefaultSize, kDefaultSize, 5, Format::Unknown, false, kBlackKey}; }
// Keyed with the full chain (scenery structures).
inline TextureLoad structure() { return {kDefaultSize, kDefaultSize, 0, Format::Unknown, true, kBlackKey}; }
// Photo tiles: scaled to side x side, one level, 16-bit colour (so the key cannot make alpha).
inline TextureLoad photo_tile(int side) { return {side, side, 1, Format::R5G6B5, true, kBlackKey}; }
// Glider shadows: 128 x 128, one level, not stretched.
inline TextureLoad glider_shadow() { return {128, 128, 1, Format::Unknown, false, kBlackKey}; }
}  // namespace texture_loads

// The plain load: power-of-two size, stretched, full chain, the file's format, no key.
TextureHandle create_texture_from_file(Device& device, const std::string& path);
// 0 when the file is missing, truncated or not a picture; the caller decides the message.
TextureHandle create_texture_from_file_ex(Device& device, const std::string& path, const TextureLoad& how);
// The same for a picture already in memory.
TextureHandle create_texture_from_image_ex(Device& device, Image image, const TextureLoad& how);

}  // namespace vant
