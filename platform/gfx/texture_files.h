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
};

// The plain load: power-of-two size, stretched, full chain, the file's format, no key.
TextureHandle create_texture_from_file(Device& device, const std::string& path);
// 0 when the file is missing, truncated or not a picture; the caller decides the message.
TextureHandle create_texture_from_file_ex(Device& device, const std::string& path, const TextureLoad& how);
// The same for a picture already in memory.
TextureHandle create_texture_from_image_ex(Device& device, Image image, const TextureLoad& how);

}  // namespace vant
