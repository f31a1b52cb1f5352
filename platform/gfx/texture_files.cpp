#include "platform/gfx/texture_files.h"

#include <vector>

namespace vant {

namespace {

// The last picture made ready from a file. A file loaded again with the same bytes and options
// (a photo tile freed and taken back within one window rebuild) skips decoding and scaling.
struct PreparedFile {
    std::string path;
    std::vector<uint8_t> bytes;
    TextureLoad how;
    Image image;
    Format format = Format::Unknown;
};
PreparedFile last_prepared;
constexpr uint64_t kKeptPixels = 1024 * 1024;

// Keys and sizes the picture for the device; false when the size asked for is not one.
bool prepare(Image& image, const TextureLoad& how, Format& format) {
    if (image.width <= 0 || image.height <= 0) return false;
    format = how.format;
    if (format == Format::Unknown) {
        format = static_cast<Format>(image.format);
        // A keyed picture without alpha gets a format with alpha, so the key can show.
        if (how.color_key != 0 && !format_has_alpha(format)) format = Format::A8R8G8B8;
        if (format == Format::Unknown) format = image.has_alpha ? Format::A8R8G8B8 : Format::X8R8G8B8;
    }
    apply_color_key(image, how.color_key);
    image.has_alpha = format_has_alpha(format);
    const int w = how.width == kDefaultSize ? round_up_to_power_of_two(image.width) : how.width;
    const int h = how.height == kDefaultSize ? round_up_to_power_of_two(image.height) : how.height;
    if (w <= 0 || h <= 0) return false;
    if (w != image.width || h != image.height) image = resize_image(image, w, h, how.filter);
    return true;
}

}  // namespace

TextureHandle create_texture_from_file(Device& device, const std::string& path) {
    return create_texture_from_file_ex(device, path, TextureLoad{});
}

TextureHandle create_texture_from_file_ex(Device& device, const std::string& path, const TextureLoad& how) {
    PreparedFile& last = last_prepared;
    std::vector<uint8_t> bytes;
    if (!read_file_bytes(path, bytes)) return 0;
    if (last.path == path && last.how == how && last.bytes == bytes)
        return device.create_texture_from_image(last.image, how.levels, last.format);
    Image image;
    Format format = Format::Unknown;
    if (!decode_image(bytes.data(), bytes.size(), image) || !prepare(image, how, format)) return 0;
    const TextureHandle made = device.create_texture_from_image(image, how.levels, format);
    // Large pictures are not kept: they are loaded at start-up, once.
    if (static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height) <= kKeptPixels)
        last = {path, std::move(bytes), how, std::move(image), format};
    else
        last = PreparedFile{};
    return made;
}

TextureHandle create_texture_from_image_ex(Device& device, Image image, const TextureLoad& how) {
    Format format = Format::Unknown;
    if (!prepare(image, how, format)) return 0;
    return device.create_texture_from_image(image, how.levels, format);
}

}  // namespace vant
