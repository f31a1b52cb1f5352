#pragma once
// Text on the 3D device: a sans face rendered by FreeType into a glyph texture, drawn one line
// at a time from its top-left corner, never clipped or wrapped. Text is Windows-1252.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/state_saver.h"
#include "runtime/code_page.h"

namespace vant {

class Font {
public:
    // A font of the given point size (pixels = points x 96 / 72), bold or regular; nullptr when
    // no face file can be read or no texture made.
    static std::unique_ptr<Font> create(Device& device, float points, bool bold);
    ~Font();

    float point_size() const { return points_; }
    bool bold() const { return bold_; }
    int line_height() const { return line_height_; }
    // Width in pixels of one line as draw_text lays it out.
    int text_width(std::string_view text) const;
    // Draws one line with its cell's top-left corner at (left, top) in back-buffer pixels, in
    // the ARGB colour (alpha blends), with a one-pixel outline in outline_argb unless its alpha
    // is 0, over a band in backing_argb unless its alpha is 0. Sets the states it needs and puts
    // them back.
    void draw_text(std::string_view text, int left, int top, uint32_t color_argb, uint32_t outline_argb = 0,
                   uint32_t backing_argb = 0);
    // The band a backed line stands on: its cell widened by backing_margin() on every side.
    int backing_margin() const { return std::max(2, line_height_ / 8); }

    // The face files tried in order; the first one that opens is used.
    static std::vector<std::string> face_files(bool bold);

private:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;   // in the glyph texture
        int left = 0, top = 0;                     // bitmap offset from the pen and the baseline
        int advance = 0;
        bool present = false;
    };
    explicit Font(Device& device) : device_(device) {}

    Device& device_;
    float points_ = 0;
    bool bold_ = false;
    int ascender_ = 0, line_height_ = 0;
    Glyph glyphs_[256];
    TextureHandle texture_ = 0;
    int texture_width_ = 0, texture_height_ = 0;
    SavedStates saved_;
};

}  // namespace vant
