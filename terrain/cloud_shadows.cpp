#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "flight/flight.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "terrain/session_textures.h"
#include "terrain/sky_textures.h"

namespace vant {

float RelojSombras = 0;
float PeriodoSombras = 0;
float FundidoSombras = 0;
float EdadTexturaShadow = 0;
float EdadTexturaShadow_Ant = 0;

namespace {

constexpr int32_t kSide = 512, kStamp = 16;

// The copy is put together in memory and written once: a stamp at a time on the device would
// regenerate the copy's mip chain for every cloud, which made the commit pass of a ground rebuild
// take the better part of a second. The stamps still land in cloud order, later ones on top.
void rebuild(TextureHandle target, float age) {
    if (!SombraNubes || !gfx_device || target == 0 || TexShadowWork == 0) return;
    Image copy;
    if (!gfx_device->read_texture(TexShadowWork, copy) || copy.width != kSide || copy.height != kSide) return;
    std::array<std::optional<Image>, 8> sprites;
    const auto sprite = [&sprites](int32_t k) -> const Image* {
        if (!sprites[k]) {
            sprites[k].emplace();
            if (!gfx_device->read_texture(SurfCloudShadow[k], *sprites[k])) sprites[k]->width = 0;
        }
        return sprites[k]->width >= kStamp && sprites[k]->height >= kStamp ? &*sprites[k] : nullptr;
    };
    const int32_t t = CeldasPorTesela;
    const float w = TamCeldaX, d = TamCeldaZ;
    // 13 T + origin is a 16-bit sum.
    const int16_t ox = static_cast<int16_t>(13 * t + OrigenVentanaC.x), oz = static_cast<int16_t>(13 * t + OrigenVentanaC.z);
    const float xc = (t / 2.0f + ox) * w + VientoX * age + SombraSolX + w / 2;
    const float zc = (t / 2.0f + oz) * d + VientoZ * age + SombraSolZ + d / 2;
    const float s = TamSombraNubes;
    for (int32_t i = Nubes.lower1(); i <= Nubes.upper1(); ++i) {
        for (int32_t j = Nubes.lower2(); j <= Nubes.upper2(); ++j) {
            const Tipo_Nube& c = Nubes(i, j);
            if (!(c.state > 0)) continue;
            const int32_t px = round_to_int32((s - (xc - c.x)) * kSide / (s + s) - kStamp / 2.0);
            const int32_t py = round_to_int32(kSide - (s - (zc - c.z)) * kSide / (s + s) - kStamp / 2.0);
            if (px < 0 || px > kSide - kStamp || py < 0 || py > kSide - kStamp) continue;
            const float growth = c.strength;
            int32_t k = round_to_int32((1 - growth) * 7);
            if (k < 0) k = 0;
            if (!(growth > 0.05f) || k > 7 || !SurfCloudShadow.contains(k)) continue;
            const Image* stamp = sprite(k);
            if (stamp == nullptr) continue;
            for (int32_t y = 0; y < kStamp; ++y)
                std::copy_n(&stamp->pixels[static_cast<size_t>(y) * stamp->width], kStamp,
                            &copy.pixels[static_cast<size_t>(py + y) * copy.width + px]);
        }
    }
    gfx_device->write_texture(target, copy);
}

}  // namespace

float shadow_half_period(float wind_speed) {
    if (!(wind_speed > 0)) return 60;
    const float p = 480 / wind_speed;
    return p > 60 ? 60 : p;
}

void CreaTexturaShadow() { rebuild(TexShadowNow, EdadTexturaShadow); }
void CreaTexturaShadow_Ant() { rebuild(TexShadowPrev, EdadTexturaShadow_Ant); }

void Avanza_Sombras_Nubes() {
    const float p = PeriodoSombras;
    RelojSombras -= DeltaT;
    EdadTexturaShadow += DeltaT;
    EdadTexturaShadow_Ant += DeltaT;
    if (RelojSombras < -p) {
        RelojSombras += 2 * p;
        Genera_Campo_Nubes();
        EdadTexturaShadow_Ant = 0;
        CreaTexturaShadow_Ant();
    }
    // FundidoSombras still holds the last pass's value: this fires once, as the clock crosses 0.
    if (RelojSombras < 0 && FundidoSombras > 0) {
        Genera_Campo_Nubes();
        EdadTexturaShadow = 0;
        CreaTexturaShadow();
    }
    FundidoSombras = p != 0 ? RelojSombras / p * 255 : 0;
}

}  // namespace vant
