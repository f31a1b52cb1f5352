/*
 * Prints short texts with a font into an off-screen target, reads the pixels back and turns them
 * into keyed textures, two for each glider. One NumberPrinter holds the font and target for the
 * whole run, and each print clears the target first, so nothing remains of the previous text.
 * InitializeNumbers needs Gliders and NumGliders filled beforehand, because it sizes both handle
 * tables from the count.
 */
#include <string>

#include "aircraft/lit_vertex.h"
#include "aircraft/textures/cockpit_textures.h"
#include "platform/gfx/font.h"
#include "platform/gfx/texture_files.h"
#include "records/records.h"

namespace vant {

VertexBufferHandle VB_Numero = 0;

namespace {

// The picture box the numbers were printed on: 46 pixels square, an 8.25-point bold face.
constexpr int kPictureSide = 46;
// Larger than the picture side, so the 46 x 46 picture can be cut whole from the target's top-left
// corner; text reaching beyond 46 pixels is clipped.
constexpr int kTargetSide = 64;
constexpr float kNumberPoints = 8.25f;

// Swaps the red and blue bytes, keeps green and forces full alpha: 0x00102030 becomes 0xFF302010.
// The top byte of the input is dropped.
uint32_t argb_from_bgr(int32_t bgr) {
    const auto c = static_cast<uint32_t>(bgr);
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

bool print_with(Font& font, TextureHandle target, const std::string& text, int32_t color_bgr, Image& out) {
    Device& d = *gfx_device;
    if (!d.begin_render_to_surface(target, {0, 0, kTargetSide, kTargetSide, 0, 1})) return false;
    d.clear(clear_flags::Target, 0xFF000000, 1, 0);
    font.draw_text(text, 0, 0, argb_from_bgr(color_bgr));
    d.end_render_to_surface();
    Image whole;
    // The target is read only after the render pass has ended. On either failure out is left
    // unchanged, since it is filled only from here on.
    if (!d.read_texture(target, whole)) return false;
    out.width = out.height = kPictureSide;
    out.has_alpha = false;
    out.pixels.assign(static_cast<size_t>(kPictureSide * kPictureSide), 0xFF000000);
    for (int y = 0; y < kPictureSide && y < whole.height; ++y)
        for (int x = 0; x < kPictureSide && x < whole.width; ++x)
            out.pixels[static_cast<size_t>(y * kPictureSide + x)] = whole.at(x, y) | 0xFF000000;
    return true;
}

// Owns the font and the render target for as long as printing lasts. The destructor releases the
// target even when ready() failed halfway, for instance with a target but no font.
struct NumberPrinter {
    std::unique_ptr<Font> font;
    TextureHandle target = 0;
    ~NumberPrinter() {
        if (target != 0) gfx_device->release_texture(target);
    }
    // Must return true before font or target is used, and is meant for one call per object: a
    // second would overwrite the target handle without releasing it.
    bool ready() {
        font = Font::create(*gfx_device, kNumberPoints, true);
        target = gfx_device->create_texture(kTargetSide, kTargetSide, 1, usage::RenderTarget, Format::X8R8G8B8,
                                            Pool::Default);
        return font && target != 0;
    }
};

void build_number_rectangle() {
    std::vector<LitVertex> v;
    // Strip order, right edge first. The v of 0.25 at the bottom edge shows the top 11.5 of the 46
    // picture rows, which is where the text stands.
    add_lit_vertex(v, 1.0f, 0, 0, 0x00FFFFFF, 1, 0, 0, 1.0f, 0.25f);
    add_lit_vertex(v, 1.0f, 0.25f, 0, 0x00FFFFFF, 1, 0, 0, 1.0f, 0);
    add_lit_vertex(v, 0, 0, 0, 0x00FFFFFF, 1, 0, 0, 0, 0.25f);
    add_lit_vertex(v, 0, 0.25f, 0, 0x00FFFFFF, 1, 0, 0, 0, 0);
    VB_Numero = upload_lit_vertices(*gfx_device, v);
}

// The printed picture as a keyed texture: black turns transparent, the letters stay.
TextureHandle number_texture(NumberPrinter& printer, const std::string& text, int32_t color_bgr, bool& device_error) {
    Image picture;
    if (!print_with(*printer.font, printer.target, text, color_bgr, picture)) {
        // A returned 0 can mean a failed print or a failed texture creation; this flag lets the
        // caller tell them apart, as only the second ends the program.
        device_error = true;
        return 0;
    }
    return create_texture_from_image_ex(*gfx_device, std::move(picture), texture_loads::keyed());
}

}  // namespace

bool print_number_picture(const std::string& text, int32_t color_bgr, Image& out) {
    NumberPrinter printer;
    return printer.ready() && print_with(*printer.font, printer.target, text, color_bgr, out);
}

bool InitializeNumbers() {
    build_number_rectangle();
    TexIDCompetit.redim(NumGliders);
    TexRegnumber.redim(NumGliders);
    NumberPrinter printer;
    // Without a face or a target nothing can be printed; the gliders go without numbers.
    if (!printer.ready()) return true;
    for (int i = 1; i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        bool device_error = false;
        TexIDCompetit[i] = number_texture(printer, g.IdCompeticion, g.Color, device_error);
        // The flag is tested before the handle, because a failed print also gives 0 and would
        // otherwise be taken for the fatal case.
        if (device_error) return true;
        if (TexIDCompetit[i] == 0) return false;
        TexRegnumber[i] = number_texture(printer, g.Matricula, g.Color, device_error);
        if (device_error) return true;
        if (TexRegnumber[i] == 0) return false;
    }
    return true;
}

}  // namespace vant
