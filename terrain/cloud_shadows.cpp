#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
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

// Bumped whenever a copy is rewritten, so the blend of both is redone only when it changed.
uint32_t copies_written = 0;
int32_t mixed_fade = -1;
uint32_t mixed_copies = 0;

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
    ++copies_written;
}

struct ScreenVertex {
    float x, y, z, rhw, u, v;
};
constexpr uint32_t kScreenFormat = fvf::XyzRhw | fvf::Tex1;

// Lays one copy over the blend at its fade, premultiplied: colour x alpha, and the alpha that
// lets through what lies below, so that the two layers add up as two blended draws would.
void lay_copy(TextureHandle copy, int32_t alpha) {
    Device& d = *gfx_device;
    d.set_texture(0, copy);
    d.set_texture(1, copy);
    d.set_render_state(RenderState::TextureFactor, static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFF);
    const float e = kSide - 0.5f;
    const ScreenVertex quad[4] = {
        {-0.5f, -0.5f, 0, 1, 0, 0}, {e, -0.5f, 0, 1, 1, 0}, {-0.5f, e, 0, 1, 0, 1}, {e, e, 0, 1, 1, 1}};
    d.draw_primitive_up(PrimitiveType::TriangleStrip, 2, quad, sizeof(ScreenVertex));
}


}  // namespace

TextureHandle cloud_shadow_picture() {
    if (!gfx_device || TexShadowMix == 0) return 0;
    const int32_t a = std::clamp(round_to_int32(std::fabs(FundidoSombras)), 0, 255);
    if (a == mixed_fade && copies_written == mixed_copies) return TexShadowMix;
    Device& d = *gfx_device;
    using S = TextureStageState;
    static const RenderState kStates[] = {RenderState::AlphaBlendEnable, RenderState::SrcBlend, RenderState::DestBlend,
                                          RenderState::BlendOp, RenderState::AlphaTestEnable, RenderState::ZEnable,
                                          RenderState::ZWriteEnable, RenderState::CullMode, RenderState::FogEnable,
                                          RenderState::SpecularEnable, RenderState::ColorWriteEnable,
                                          RenderState::TextureFactor};
    static const S kStageStates[] = {S::ColorOp,   S::ColorArg1, S::ColorArg2,     S::AlphaOp,
                                     S::AlphaArg1, S::AlphaArg2, S::TexCoordIndex, S::MagFilter,
                                     S::MinFilter, S::MipFilter, S::AddressU,      S::AddressV};
    uint32_t kept[std::size(kStates)], kept_stage[2][std::size(kStageStates)];
    for (size_t i = 0; i < std::size(kStates); ++i) kept[i] = d.render_state(kStates[i]);
    for (uint32_t s = 0; s < 2; ++s)
        for (size_t i = 0; i < std::size(kStageStates); ++i)
            kept_stage[s][i] = d.texture_stage_state(s, kStageStates[i]);
    const TextureHandle kept_texture[2] = {d.texture(0), d.texture(1)};
    const uint32_t kept_format = d.vertex_shader();
    uint32_t kept_stride = 0;
    const VertexBufferHandle kept_stream = d.stream_source(kept_stride);

    if (d.begin_render_to_surface(TexShadowMix, Viewport{0, 0, kSide, kSide, 0, 1})) {
        d.clear(clear_flags::Target, 0, 1, 0);
        const auto rs = [&d](RenderState s, auto v) { d.set_render_state(s, static_cast<uint32_t>(v)); };
        rs(RenderState::AlphaBlendEnable, 1);
        rs(RenderState::SrcBlend, Blend::One);
        rs(RenderState::DestBlend, Blend::InvSrcAlpha);
        rs(RenderState::BlendOp, 1);
        rs(RenderState::AlphaTestEnable, 0);
        rs(RenderState::ZEnable, 0);
        rs(RenderState::ZWriteEnable, 0);
        rs(RenderState::CullMode, Cull::None);
        rs(RenderState::FogEnable, 0);
        rs(RenderState::SpecularEnable, 0);
        rs(RenderState::ColorWriteEnable, 0xF);
        const auto tss = [&d](uint32_t stage, S s, auto v) {
            d.set_texture_stage_state(stage, s, static_cast<uint32_t>(v));
        };
        // Stage 0: colour x fade and alpha x fade; stage 1 multiplies the colour by the alpha.
        tss(0, S::ColorOp, TextureOp::Modulate);
        tss(0, S::ColorArg1, texture_arg::Texture);
        tss(0, S::ColorArg2, texture_arg::TFactor | texture_arg::AlphaReplicate);
        tss(0, S::AlphaOp, TextureOp::Modulate);
        tss(0, S::AlphaArg1, texture_arg::Texture);
        tss(0, S::AlphaArg2, texture_arg::TFactor);
        tss(1, S::ColorOp, TextureOp::Modulate);
        tss(1, S::ColorArg1, texture_arg::Current);
        tss(1, S::ColorArg2, texture_arg::Texture | texture_arg::AlphaReplicate);
        tss(1, S::AlphaOp, TextureOp::SelectArg1);
        tss(1, S::AlphaArg1, texture_arg::Current);
        for (uint32_t s = 0; s < 2; ++s) {
            tss(s, S::TexCoordIndex, 0);
            tss(s, S::MagFilter, TextureFilter::Point);
            tss(s, S::MinFilter, TextureFilter::Point);
            tss(s, S::MipFilter, TextureFilter::None);
            tss(s, S::AddressU, TextureAddress::Clamp);
            tss(s, S::AddressV, TextureAddress::Clamp);
        }
        d.set_vertex_shader(kScreenFormat);
        // The newer copy fades in as the older one fades out; the older lies on top.
        lay_copy(TexShadowNow, a);
        lay_copy(TexShadowPrev, 255 - a);
        d.end_render_to_surface();
    }

    for (size_t i = 0; i < std::size(kStates); ++i) d.set_render_state(kStates[i], kept[i]);
    for (uint32_t s = 0; s < 2; ++s)
        for (size_t i = 0; i < std::size(kStageStates); ++i)
            d.set_texture_stage_state(s, kStageStates[i], kept_stage[s][i]);
    d.set_texture(0, kept_texture[0]);
    d.set_texture(1, kept_texture[1]);
    d.set_vertex_shader(kept_format);
    d.set_stream_source(0, kept_stream, kept_stride);
    mixed_fade = a;
    mixed_copies = copies_written;
    return TexShadowMix;
}

void forget_cloud_shadow_picture() { mixed_fade = -1; }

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
