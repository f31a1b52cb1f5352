/*
 * Rasterises the Windows-1252 characters from 32 up of one face into a single texture when a font
 * is created, then draws lines of text as textured triangles from it. Creation copies metrics and
 * coverage out of FreeType, packs the glyphs and uploads the atlas; nothing of FreeType is kept
 * afterwards. Measuring and drawing walk the same glyph table by raw byte value, so their widths
 * agree. Drawing gathers band, outline and text in one vertex list, whose order is the painting
 * order. The device is held by reference and must outlive the font.
 */
#include "platform/gfx/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <fstream>

namespace vant {

// Bold lists the regular face second, so a machine without the bold file still gets text; bold()
// then still reports what was asked for.
std::vector<std::string> Font::face_files(bool bold) {
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    if (bold) return {dir + "DejaVuSans-Bold.ttf", dir + "DejaVuSans.ttf"};
    return {dir + "DejaVuSans.ttf"};
}

namespace {

// Texels of the solid block's side; its middle is sampled with point filtering.
constexpr int kSolidBlock = 4;

// Cleans up on every return path of create. The face goes first, because FT_Done_FreeType also
// destroys the faces its library still owns.
struct FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeType() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

}  // namespace

std::unique_ptr<Font> Font::create(Device& device, float points, bool bold) {
    // The negated comparison refuses NaN as well.
    if (!(points > 0) || points > 500) return nullptr;
    FreeType ft;
    if (FT_Init_FreeType(&ft.library) != 0) return nullptr;
    for (const std::string& file : face_files(bold))
        if (FT_New_Face(ft.library, file.c_str(), 0, &ft.face) == 0) break;
    if (!ft.face) return nullptr;
    // 12 points give 16 pixels, and 10 points give 13 (13.33 rounded); a size that rounds to 0 is
    // raised to 1 below.
    int pixels = static_cast<int>(std::lround(points * 96.0f / 72.0f));
    if (FT_Set_Pixel_Sizes(ft.face, 0, std::max(pixels, 1)) != 0) return nullptr;

    std::unique_ptr<Font> font(new Font(device));
    font->points_ = points;
    font->bold_ = bold;
    // FreeType gives these metrics in 1/64 pixel, hence the shift by 6.
    font->ascender_ = static_cast<int>(ft.face->size->metrics.ascender >> 6);
    font->line_height_ = static_cast<int>(ft.face->size->metrics.height >> 6);

    // Glyphs packed in rows into a texture 512 wide (wider for huge sizes).
    struct Bitmap {
        std::vector<uint8_t> coverage;
    };
    // FreeType reuses its glyph slot at the next load, and the atlas height is known only after
    // packing, so the coverage waits here.
    std::vector<Bitmap> bitmaps(256);
    int width = 512;
    while (width < 4 * pixels) width *= 2;
    // A solid block at the start of the first row: the band under a backed line samples it.
    int pen_x = 1 + kSolidBlock + 1, pen_y = 1, row_height = kSolidBlock;
    for (int c = 32; c < 256; ++c) {
        uint32_t code = cp1252_to_unicode(static_cast<uint8_t>(c));
        // A skipped character keeps its default glyph, with no size and advance 0, so it neither
        // draws nor moves the pen.
        if (code == 0 || FT_Load_Char(ft.face, code, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = ft.face->glyph;
        Glyph& glyph = font->glyphs_[c];
        glyph.width = static_cast<int>(g->bitmap.width);
        glyph.height = static_cast<int>(g->bitmap.rows);
        glyph.left = g->bitmap_left;
        glyph.top = g->bitmap_top;
        glyph.advance = static_cast<int>(g->advance.x >> 6);
        glyph.present = true;
        // A glyph that does not fit with its one-texel gap starts a new row below the tallest
        // glyph of the current one.
        if (pen_x + glyph.width + 1 > width) pen_x = 1, pen_y += row_height + 1, row_height = 0;
        glyph.x = pen_x, glyph.y = pen_y;
        pen_x += glyph.width + 1;
        row_height = std::max(row_height, glyph.height);
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x)
                bitmaps[c].coverage.push_back(g->bitmap.buffer[y * g->bitmap.pitch + x]);
    }
    // White texels whose alpha is the coverage: the vertex colour tints them.
    Image atlas;
    atlas.width = width;
    atlas.height = round_up_to_power_of_two(pen_y + row_height + 1);
    atlas.has_alpha = true;
    atlas.pixels.assign(static_cast<size_t>(atlas.width) * atlas.height, 0x00FFFFFF);
    for (int y = 1; y <= kSolidBlock; ++y)
        for (int x = 1; x <= kSolidBlock; ++x) atlas.pixels[static_cast<size_t>(y) * width + x] = 0xFFFFFFFF;
    for (int c = 32; c < 256; ++c) {
        const Glyph& glyph = font->glyphs_[c];
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x)
                atlas.pixels[static_cast<size_t>(glyph.y + y) * width + glyph.x + x] =
                    static_cast<uint32_t>(bitmaps[c].coverage[y * glyph.width + x]) << 24 | 0x00FFFFFF;
    }
    font->texture_ = device.create_texture_from_image(atlas, 1, Format::A8R8G8B8);
    if (!font->texture_) return nullptr;
    font->texture_width_ = atlas.width;
    font->texture_height_ = atlas.height;
    return font;
}

Font::~Font() {
    if (texture_) device_.release_texture(texture_);
}

int Font::text_width(std::string_view text) const {
    int width = 0;
    // char may be signed: the cast keeps bytes from 0x80 up from becoming negative indices.
    for (char ch : text) width += glyphs_[static_cast<uint8_t>(ch)].advance;
    return width;
}

namespace {
// The layout must match the vertex format draw_text sets: position and rhw take 16 bytes, colour 4
// and texture coordinates 8, 28 in all.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
}  // namespace

void Font::draw_text(std::string_view text, int left, int top, uint32_t colour, uint32_t outline, uint32_t backing) {
    std::vector<ScreenVertex> v;
    const bool outlined = (outline >> 24) != 0;
    // Six vertices per glyph, nine copies when outlined (eight offsets and the line itself), plus
    // six for the band.
    v.reserve(text.size() * 6 * (outlined ? 9 : 1) + 6);
    const float tw = static_cast<float>(texture_width_), th = static_cast<float>(texture_height_);
    if ((backing >> 24) != 0 && !text.empty()) {
        const int m = backing_margin();
        const float x0 = static_cast<float>(left - m) - 0.5f, y0 = static_cast<float>(top - m) - 0.5f;
        const float x1 = static_cast<float>(left + text_width(text) + m) - 0.5f;
        const float y1 = static_cast<float>(top + line_height_ + m) - 0.5f;
        const float u = (1 + kSolidBlock / 2.0f) / tw, w = (1 + kSolidBlock / 2.0f) / th;
        const ScreenVertex a{x0, y0, 0, 1, backing, u, w}, b{x1, y0, 0, 1, backing, u, w};
        const ScreenVertex c{x0, y1, 0, 1, backing, u, w}, d{x1, y1, 0, 1, backing, u, w};
        v.insert(v.end(), {a, b, c, b, d, c});
    }
    // Appends one copy of the line. With line_top 10, ascender 15 and a glyph top of 12, the
    // bitmap's first row lands on pixel row 13. A glyph without pixels, such as a space, only
    // advances the pen.
    auto add_line = [&](int line_left, int line_top, uint32_t c) {
        int pen = line_left;
        const int baseline = line_top + ascender_;
        for (char ch : text) {
            const Glyph& g = glyphs_[static_cast<uint8_t>(ch)];
            if (g.width > 0 && g.height > 0) {
                // Corners half a pixel before the pixel centres: texels land on pixels one to one.
                float x0 = pen + g.left - 0.5f, y0 = baseline - g.top - 0.5f;
                float x1 = x0 + g.width, y1 = y0 + g.height;
                float u0 = g.x / tw, v0 = g.y / th, u1 = (g.x + g.width) / tw, v1 = (g.y + g.height) / th;
                ScreenVertex a{x0, y0, 0, 1, c, u0, v0}, b{x1, y0, 0, 1, c, u1, v0};
                ScreenVertex cc{x0, y1, 0, 1, c, u0, v1}, d{x1, y1, 0, 1, c, u1, v1};
                v.insert(v.end(), {a, b, cc, b, d, cc});
            }
            pen += g.advance;
        }
    };
    // The outline: the line in the outline colour one pixel off in each of eight directions,
    // under the line itself.
    if (outlined)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0) add_line(left + dx, top + dy, outline);
    add_line(left, top, colour);
    // Spaces without a band leave nothing to draw, so the device state is not touched.
    if (v.empty()) return;
    saved_.save(device_, k2dRenderStates, k2dStageStates);
    set_2d_states(device_);
    // Set after set_2d_states, so point sampling holds whatever filter that call chose.
    device_.set_texture_stage_state(0, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Point));
    device_.set_texture_stage_state(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Point));
    device_.set_texture(0, texture_);
    device_.set_vertex_shader(fvf::XyzRhw | fvf::Diffuse | fvf::Tex1);
    device_.draw_primitive_up(PrimitiveType::TriangleList, static_cast<uint32_t>(v.size() / 3), v.data(),
                              sizeof(ScreenVertex));
    saved_.restore(device_);
}

}  // namespace vant
