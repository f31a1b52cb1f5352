/*
 * Draws soft-edged shapes and text into an ARGB image, and prepares finished images for black as
 * the cut-out colour. Each shape walks the pixels around it, works out how much of each one it
 * covers, and hands that to blend, which clips and mixes. Later calls therefore paint over earlier
 * ones. lift_black and finish_keyed work on the whole image, so they belong after the drawing.
 */
#include "starter/desktop_canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/gfx/font.h"

namespace vant::starter {

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Coverage of a pixel at signed distance d (negative inside) from an edge.
float edge_coverage(float d) { return clamp01(0.5f - d); }

}  // namespace

void Canvas::blend(int x, int y, uint32_t argb, float coverage) {
    // Clipping here lets the shapes loop past the image border without checks of their own.
    if (x < 0 || y < 0 || x >= img_.width || y >= img_.height || coverage <= 0) return;
    uint32_t& p = img_.at(x, y);
    const float a = coverage * float(argb >> 24) / 255.0f;
    auto mix = [&](int shift) {
        const float src = float((argb >> shift) & 0xFF), dst = float((p >> shift) & 0xFF);
        return uint32_t(std::lround(src * a + dst * (1 - a))) << shift;
    };
    const float dst_a = float(p >> 24) / 255.0f;
    // Alpha accumulates, while colour mixes as if the old pixel were opaque: half-covered white
    // over an empty black pixel gives alpha 128 and grey 128.
    const uint32_t out_a = uint32_t(std::lround(255 * (a + dst_a * (1 - a))));
    p = (out_a << 24) | mix(16) | mix(8) | mix(0);
}

void Canvas::fill(uint32_t argb) { std::fill(img_.argb.begin(), img_.argb.end(), argb); }

// The negative inner radius switches off the hole's edge, so the centre is filled too.
void Canvas::disc(float cx, float cy, float r, uint32_t argb) { ring(cx, cy, -1, r, argb); }

void Canvas::ring(float cx, float cy, float r_in, float r_out, uint32_t argb) {
    const int x0 = int(std::floor(cx - r_out - 1)), x1 = int(std::ceil(cx + r_out + 1));
    const int y0 = int(std::floor(cy - r_out - 1)), y1 = int(std::ceil(cy + r_out + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Distances are taken from the pixel's centre, hence the half added to x and y.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float c = std::min(edge_coverage(d - r_out), r_in < 0 ? 1.0f : edge_coverage(r_in - d));
            blend(x, y, argb, c);
        }
}

void Canvas::line(float x0, float y0, float x1, float y1, float width, uint32_t argb) {
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    const int bx0 = int(std::floor(std::min(x0, x1) - width)), bx1 = int(std::ceil(std::max(x0, x1) + width));
    const int by0 = int(std::floor(std::min(y0, y1) - width)), by1 = int(std::ceil(std::max(y0, y1) + width));
    for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x) {
            const float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // Clamping t to the segment gives the line round ends; a line of no length becomes a
            // dot.
            const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0;
            const float d = std::hypot(px - t * dx, py - t * dy);
            blend(x, y, argb, edge_coverage(d - width / 2));
        }
}

void Canvas::box(float x0, float y0, float x1, float y1, uint32_t argb) {
    for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
        for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) {
            // Overlap of the pixel with the box along x: an edge at 2.5 covers half of pixel 2.
            const float cx = std::min(x + 1.0f, x1) - std::max(float(x), x0);
            const float cy = std::min(y + 1.0f, y1) - std::max(float(y), y0);
            blend(x, y, argb, clamp01(cx) * clamp01(cy));
        }
}

void Canvas::rounded_box(float x0, float y0, float x1, float y1, float r, uint32_t argb) {
    // hx and hy are the half sizes of an inner box, which grows by r on all sides into the rounded
    // one; r should not exceed half the shorter side.
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    for (int y = int(std::floor(y0)) - 1; y <= int(std::ceil(y1)); ++y)
        for (int x = int(std::floor(x0)) - 1; x <= int(std::ceil(x1)); ++x) {
            const float qx = std::fabs(x + 0.5f - cx) - hx, qy = std::fabs(y + 0.5f - cy) - hy;
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            blend(x, y, argb, edge_coverage(outside + std::min(std::max(qx, qy), 0.0f) - r));
        }
}

// Centres the string on cx by measuring it in a first pass and drawing it in a second. The
// baseline lies half the height below cy, which centres capitals on cy.
void Canvas::text(const std::string& s, float cx, float cy, float height, uint32_t argb, bool bold) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) fail("FreeType does not start");
    FT_Face face = nullptr;
    for (const std::string& file : Font::face_files(bold))
        if (FT_New_Face(lib, file.c_str(), 0, &face) == 0) break;
    if (!face) fail("no DejaVu Sans face for the dial scales");
    // A capital of DejaVu Sans is about 0.73 of the em.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(4.0f, height / 0.73f)));
    int width = 0;
    // Unsigned, so that bytes above 127 do not turn negative before the code page lookup.
    for (unsigned char c : s) {
        // Advances come in 1/64 pixel; the drawing pass drops the fraction in the same way, so the
        // measured width matches the pen's path.
        if (FT_Load_Char(face, cp1252_to_unicode(c), FT_LOAD_DEFAULT) == 0) width += int(face->glyph->advance.x >> 6);
    }
    float pen = cx - width / 2.0f;
    const float baseline = cy + height / 2;
    for (unsigned char c : s) {
        if (FT_Load_Char(face, cp1252_to_unicode(c), FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const uint8_t a = g->bitmap.buffer[row * g->bitmap.pitch + col];
                // bitmap_top counts upwards from the baseline while image rows count downwards, so
                // it is subtracted.
                blend(int(std::lround(pen)) + g->bitmap_left + int(col),
                      int(std::lround(baseline)) - g->bitmap_top + int(row), argb, a / 255.0f);
            }
        pen += float(g->advance.x >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

// Angles are in radians, clockwise from the top: a quarter turn gives cx + r here and cy in
// dial_y.
float Canvas::dial_x(float cx, float r, float angle) { return cx + r * std::sin(angle); }
float Canvas::dial_y(float cy, float r, float angle) { return cy - r * std::cos(angle); }

void lift_black(Image& image) {
    for (uint32_t& p : image.argb) {
        if ((p >> 24) == 0) continue;
        // Visible black becomes the nearest non-black, with its alpha kept.
        if ((p & 0xFFFFFF) == 0) p |= 0x010101;
    }
}

}  // namespace vant::starter

namespace vant::starter {
void finish_keyed(Image& image) {
    for (uint32_t& p : image.argb) {
        const uint32_t a = p >> 24;
        // Alpha turns into a yes-or-no choice: 127 becomes the black key, 128 stays and is made
        // opaque.
        if (a < 128) {
            p = 0xFF000000u;
            continue;
        }
        p |= 0xFF000000u;
        // Drawn black would otherwise be the same as the key and be cut out with it.
        if ((p & 0xFFFFFF) == 0) p |= 0x010101;
    }
}
}  // namespace vant::starter
