#pragma once
// Vector-style drawing on the generator's pictures: soft-edged discs, rings, thick lines, boxes
// and text in DejaVu Sans through FreeType. Colours are 0xAARRGGBB; coverage blends over what is
// there, alpha included.
#include <cstdint>
#include <string>

#include "starter/output.h"

namespace vant::starter {

class Canvas {
public:
    explicit Canvas(Image& image) : img_(image) {}
    void fill(uint32_t argb);
    void disc(float cx, float cy, float r, uint32_t argb);
    void ring(float cx, float cy, float r_in, float r_out, uint32_t argb);
    void line(float x0, float y0, float x1, float y1, float width, uint32_t argb);
    void box(float x0, float y0, float x1, float y1, uint32_t argb);
    // A box whose corners are rounded with radius r.
    void rounded_box(float x0, float y0, float x1, float y1, float r, uint32_t argb);
    // Text centred on (cx, cy), height in pixels of a capital.
    void text(const std::string& s, float cx, float cy, float height, uint32_t argb, bool bold = false);
    // A tick or label position on a dial: angle clockwise from 12 o'clock, radians.
    static float dial_x(float cx, float r, float angle);
    static float dial_y(float cy, float r, float angle);
    void blend(int x, int y, uint32_t argb, float coverage);

private:
    Image& img_;
};

// Keyed pictures: opaque black is cut out, so opaque dark pixels must stay at least (1,1,1).
void lift_black(Image& image);

}  // namespace vant::starter

namespace vant::starter {
// A keyed picture drawn on a transparent canvas made ready for a file: what is mostly
// transparent becomes opaque black (cut out at load), the rest opaque and at least (1,1,1).
void finish_keyed(Image& image);
// A picture of w x h, transparent.
inline Image blank(int w, int h) { return Image(w, h, 0x00000000u); }
}  // namespace vant::starter
