#include "terrain/landscape_textures.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/texture_files.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"
#include "terrain/ground_composition.h"

namespace vant {

OneBasedTable<TextureHandle> TexLandscape{"TexLandscape"};
OneBasedTable<TextureHandle> TexLandscapeBaja{"TexLandscapeBaja"};
TextureHandle RTSuelo = 0, RTSueloBaja = 0;
int16_t TotalTexturasTerreno = 0;
int32_t ResolucionSuelo = 0;
int32_t ResolucionBaja = 64;
int16_t NumSlotsFoto = 0;
OneBasedTable<int16_t> TexturaPendiente{"TexturaPendiente"};

namespace {

constexpr int16_t kLandTypes = 6;
constexpr int16_t kWindowTextures = 27;
constexpr int32_t kLargestOfferedSize = 1024;   // texels, of the ground texture size setting

// Composed slots 14 and 23 (ground textures 20 and 29) cover no tile, so they get no texture.
bool slot_is_used(int16_t k) { return k != 14 && k != 23; }

// The land textures; the first one that cannot be loaded ends the series, and land type 6
// then borrows texture 1 so that a scenery with five land textures still draws.
void load_land_textures() {
    bool complete = true;
    for (int16_t n = 1; n <= kLandTypes; ++n) {
        const TextureHandle t =
            create_texture_from_file(*gfx_device, real_path(CarpetaEscenario + "landscape" + std::to_string(n) + ".bmp"));
        if (t == 0) {
            complete = false;
            break;
        }
        TexLandscape[n] = t;
    }
    if (!complete) TexLandscape[kLandTypes] = TexLandscape[1];
}

void count_photo_slots() {
    const int32_t side = 2 * static_cast<int32_t>(int_part(DistanciaVision / 4000.0));
    int32_t slots = side * side;
    if (ResolucionSuelo == 256) slots *= 4;
    NumSlotsFoto = static_cast<int16_t>(slots > 1024 ? 1024 : slots);
}

bool create_window_textures(Format format) {
    for (int i = NumTiposTerreno + 1; i <= NumTiposTerreno + kWindowTextures; ++i) {
        ++TotalTexturasTerreno;
        if (!slot_is_used(static_cast<int16_t>(i - NumTiposTerreno))) continue;
        TexLandscapeBaja[i] = gfx_device->create_texture(64, 64, 1, 0, format, Pool::Managed);
        TexLandscape[i] = gfx_device->create_texture(ResolucionSuelo, ResolucionSuelo, 1, 0, format, Pool::Managed);
        if (TexLandscapeBaja[i] == 0 || TexLandscape[i] == 0) return false;
    }
    RTSuelo = gfx_device->create_texture(ResolucionSuelo, ResolucionSuelo, 1, usage::RenderTarget, format, Pool::Default);
    RTSueloBaja = gfx_device->create_texture(64, 64, 1, usage::RenderTarget, format, Pool::Default);
    return RTSuelo != 0 && RTSueloBaja != 0;
}

}  // namespace

bool Lee_Texturas_Terreno(Format format) {
    NumTiposTerreno = kLandTypes;
    TotalTexturasTerreno = kLandTypes;
    TexLandscape.redim(kLandTypes);
    load_land_textures();
    if (TexLandscape[1] == 0) return false;
    const TextureDesc first = gfx_device->texture_desc(TexLandscape[1]);
    // The settings offer 128 to 1024 texels. A larger size (a damaged or hand-made file) is held to
    // 1024: the window's 25 composed textures are each its square, and 8192 asked for gigabytes.
    ResolucionSuelo = std::min(TamTextura, kLargestOfferedSize);
    ResolucionBaja = 64;
    if (TamTextura == -1) {
        ResolucionSuelo = static_cast<int32_t>(first.width);
        Lee_Resolucion();
    }
    // A size the device cannot make would fail every composed texture below.
    if (ResolucionSuelo <= 0) return false;
    count_photo_slots();

    TexLandscape.redim_preserve(UltimaTexturaVentana);
    if (TablaTexturasSuelo.upper() < UltimaTexturaVentana) TablaTexturasSuelo.redim_preserve(UltimaTexturaVentana);
    TexLandscapeBaja.redim(UltimaTexturaVentana);
    TexturaPendiente.redim(UltimaTexturaVentana);
    return create_window_textures(format);
}

void Lee_Resolucion() {
    const std::string path = CarpetaEscenario + "Resolution.txt";
    if (!Existe_Fichero(path)) return;
    TextReader in;
    std::string item;
    if (!in.open(real_path(path)) || !in.input(item)) return;
    const double v = val(item);
    if (!fits_int16(v)) return;
    const int16_t n = round_to_int16(v);
    if (n > 0) ResolucionSuelo = n;
}

void release_landscape_textures() {
    release_staged_ground_textures();
    if (gfx_device) {
        // Land type 6 may share texture 1: release each handle once. Photo slots come after
        // the window textures and go with them.
        for (int32_t i = 1; i <= TexLandscape.upper(); ++i) {
            const TextureHandle t = TexLandscape[i];
            const bool shared = i == kLandTypes && t == TexLandscape[1];
            if (t != 0 && !shared) gfx_device->release_texture(t);
        }
        for (int32_t i = 1; i <= TexLandscapeBaja.upper(); ++i)
            if (TexLandscapeBaja[i] != 0) gfx_device->release_texture(TexLandscapeBaja[i]);
        if (RTSuelo != 0) gfx_device->release_texture(RTSuelo);
        if (RTSueloBaja != 0) gfx_device->release_texture(RTSueloBaja);
    }
    TexLandscape.clear();
    TexLandscapeBaja.clear();
    RTSuelo = RTSueloBaja = 0;
}

void reset_landscape_textures_globals() {
    TexLandscape.clear();
    TexLandscapeBaja.clear();
    RTSuelo = RTSueloBaja = 0;
    TotalTexturasTerreno = 0;
    ResolucionSuelo = 0;
    ResolucionBaja = 64;
    NumSlotsFoto = 0;
    TexturaPendiente.clear();
}

}  // namespace vant
