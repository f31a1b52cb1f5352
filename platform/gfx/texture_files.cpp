#include "platform/gfx/texture_files.h"

namespace vant {

TextureHandle create_texture_from_file(Device& device, const std::string& path) {
    return create_texture_from_file_ex(device, path, TextureLoad{});
}

TextureHandle create_texture_from_file_ex(Device& device, const std::string& path, const TextureLoad& how) {
    Image image;
    if (!load_image_file(path, image)) return 0;
    return create_texture_from_image_ex(device, std::move(image), how);
}

TextureHandle create_texture_from_image_ex(Device& device, Image image, const TextureLoad& how) {
    if (image.width <= 0 || image.height <= 0) return 0;
    Format format = how.format;
    if (format == Format::Unknown) {
        format = static_cast<Format>(image.format);
        // A keyed picture without alpha gets a format with alpha, so the key can show.
        if (how.color_key != 0 && !format_has_alpha(format)) format = Format::A8R8G8B8;
        if (format == Format::Unknown) format = image.has_alpha ? Format::A8R8G8B8 : Format::X8R8G8B8;
    }
    apply_color_key(image, how.color_key);
    image.has_alpha = format_has_alpha(format);
    int w = how.width == kDefaultSize ? round_up_to_power_of_two(image.width) : how.width;
    int h = how.height == kDefaultSize ? round_up_to_power_of_two(image.height) : how.height;
    if (w <= 0 || h <= 0) return 0;
    if (w != image.width || h != image.height) image = resize_image(image, w, h, how.filter);
    return device.create_texture_from_image(image, how.levels, format);
}

}  // namespace vant
