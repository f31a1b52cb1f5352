/*
 * Keeps two copies of a cloud shadow picture and cross-fades them into one texture.
 * Avanza_Sombras_Nubes runs a clock from PeriodoSombras down to its negative; the ratio of the two
 * becomes the fade, and each copy is rewritten when its own weight is about zero, so the swap does
 * not show. A rewrite lays cloud sprites over a work picture, taking them from a strip that
 * build_cloud_shadow_stamps must have filled first. cloud_shadow_picture blends both copies on the
 * device and reuses the result until the rounded fade or the count of rewrites changes.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

#include "flight/flight.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "terrain/session_textures.h"
#include "terrain/sky_textures.h"

namespace vant {

float RelojSombras = 0;
float FundidoSombras = 0;
float EdadTexturaShadow = 0;
float EdadTexturaShadow_Ant = 0;

namespace {

constexpr int32_t kSide = 512, kStamp = 16;

// Bumped whenever a copy is rewritten, so the blend of both is redone only when it changed.
uint32_t copies_written = 0;
int32_t mixed_fade = -1;
uint32_t mixed_copies = 0;

// The copy is put together on the device: the work copy first, then every stamp from the row of
// sprites in one call, so the copy's mip chain is made twice per rebuild and nothing is read
// back. The stamps still land in cloud order, later ones on top.
void rebuild(TextureHandle target, float age) {
    if (!SombraNubes || !gfx_device || target == 0 || TexShadowWork == 0) return;
    const TextureDesc work = gfx_device->texture_desc(TexShadowWork);
    if (work.width != kSide || work.height != kSide) return;
    if (!gfx_device->copy_rects(TexShadowWork, {Rect{0, 0, kSide, kSide}}, target, {Point{0, 0}})) return;
    // Counted as soon as the background lands, before the stamps: even a sky with no cloud to
    // stamp has changed the target, and the blend must be redone.
    ++copies_written;
    std::array<bool, 8> usable{};
    for (int32_t k = 0; k <= 7; ++k) {
        const TextureDesc sprite =
            SurfCloudShadow.contains(k) ? gfx_device->texture_desc(SurfCloudShadow[k]) : TextureDesc{};
        usable[k] = sprite.width >= kStamp && sprite.height >= kStamp;
    }
    const int32_t t = CeldasPorTesela;
    const float w = TamCeldaX, d = TamCeldaZ;
    // 13 T + origin is a 16-bit sum.
    const int16_t ox = static_cast<int16_t>(13 * t + OrigenVentanaC.x), oz = static_cast<int16_t>(13 * t + OrigenVentanaC.z);
    // World position that falls on the middle of the picture, moved by wind and sun offset.
    // Avanza_Sombras_Nubes sets the age to 0 before a rebuild, so on that path the wind term
    // vanishes.
    const float xc = (t / 2.0f + ox) * w + VientoX * age + SombraSolX + w / 2;
    const float zc = (t / 2.0f + oz) * d + VientoZ * age + SombraSolZ + d / 2;
    const float s = TamSombraNubes;
    std::vector<Rect> from;
    std::vector<Point> to;
    for (int32_t i = Nubes.lower1(); i <= Nubes.upper1(); ++i) {
        for (int32_t j = Nubes.lower2(); j <= Nubes.upper2(); ++j) {
            const Tipo_Nube& c = Nubes(i, j);
            if (!(c.state > 0)) continue;
            // The picture spans 2 s with xc at its middle. A cloud at xc gives 256 - 8 = 248,
            // which centres its 16-texel stamp; one at xc + s / 2 gives 384 - 8 = 376.
            const int32_t px = round_to_int32((s - (xc - c.x)) * kSide / (s + s) - kStamp / 2.0);
            // Rows run against z: a cloud at zc + s / 2 gives 512 - 384 - 8 = 120, above the
            // middle.
            const int32_t py = round_to_int32(kSide - (s - (zc - c.z)) * kSide / (s + s) - kStamp / 2.0);
            // A stamp must fit whole, at 0 to 496; one that crosses the border is dropped, not
            // clipped, so the rectangles stay inside the target.
            if (px < 0 || px > kSide - kStamp || py < 0 || py > kSide - kStamp) continue;
            const float growth = c.strength;
            // Strong clouds take the low sprite numbers: strength 1 gives 0, 0.6 gives 2.8 and so
            // 3, 0.1 gives 6.3 and so 6. Above 1 the result can turn negative and is held at 0.
            int32_t k = round_to_int32((1 - growth) * 7);
            if (k < 0) k = 0;
            if (!(growth > 0.05f) || k > 7 || !usable[k]) continue;
            from.push_back(Rect{kStamp * k, 0, kStamp * (k + 1), kStamp});
            to.push_back(Point{px, py});
        }
    }
    if (!from.empty() && TexShadowStamps != 0) gfx_device->copy_rects(TexShadowStamps, from, target, to);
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
    // Under the rules of Direct3D 9 and earlier, pixel centres lie on whole coordinates, so the
    // quad runs from -0.5 to 511.5 and each texel falls on exactly one pixel.
    const float e = kSide - 0.5f;
    const ScreenVertex quad[4] = {
        {-0.5f, -0.5f, 0, 1, 0, 0}, {e, -0.5f, 0, 1, 1, 0}, {-0.5f, e, 0, 1, 0, 1}, {e, e, 0, 1, 1, 1}};
    d.draw_primitive_up(PrimitiveType::TriangleStrip, 2, quad, sizeof(ScreenVertex));
}

}  // namespace

// Packs the sprites into a 128 x 16 strip, number k at x = 16 k, where rebuild looks for it. An
// existing strip is refilled, not made again.
bool build_cloud_shadow_stamps() {
    if (!gfx_device) return false;
    if (TexShadowStamps == 0)
        TexShadowStamps = gfx_device->create_texture(8 * kStamp, kStamp, 1, 0, Format::A8R8G8B8, Pool::Managed);
    if (TexShadowStamps == 0) return false;
    for (int32_t k = 0; k <= 7; ++k)
        if (SurfCloudShadow.contains(k) && SurfCloudShadow[k] != 0)
            gfx_device->copy_rects(SurfCloudShadow[k], {Rect{0, 0, kStamp, kStamp}}, TexShadowStamps,
                                   {Point{kStamp * k, 0}});
    return true;
}

// Returns the blended picture, or 0 with no device or no TexShadowMix. Drawing into it disturbs
// the device, so states, textures, vertex format and stream are read first and put back
// afterwards; any further state changed in here must join the kept lists.
TextureHandle cloud_shadow_picture() {
    if (!gfx_device || TexShadowMix == 0) return 0;
    // The sign is dropped: fades of 100 and -100 both weigh TexShadowNow by 100 and TexShadowPrev
    // by 155.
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
    // In Direct3D a draw from user memory leaves stream 0 unset, so the caller's buffer and stride
    // have to be kept too.
    uint32_t kept_stride = 0;
    const VertexBufferHandle kept_stream = d.stream_source(kept_stride);

    if (d.begin_render_to_surface(TexShadowMix, Viewport{0, 0, kSide, kSide, 0, 1})) {
        d.clear(clear_flags::Target, 0, 1, 0);
        const auto rs = [&d](RenderState s, auto v) { d.set_render_state(s, static_cast<uint32_t>(v)); };
        rs(RenderState::AlphaBlendEnable, 1);
        rs(RenderState::SrcBlend, Blend::One);
        // The stages have already multiplied the colour by its alpha, hence One for the source;
        // SrcAlpha would apply it twice.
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

// No rounded fade equals -1, so the next request blends again whatever else stayed the same.
void forget_cloud_shadow_picture() { mixed_fade = -1; }

void CreaTexturaShadow() { rebuild(TexShadowNow, EdadTexturaShadow); }
void CreaTexturaShadow_Ant() { rebuild(TexShadowPrev, EdadTexturaShadow_Ant); }

void Avanza_Sombras_Nubes() {
    const float p = PeriodoSombras;
    RelojSombras -= DeltaT;
    EdadTexturaShadow += DeltaT;
    EdadTexturaShadow_Ant += DeltaT;
    if (RelojSombras < -p) {
        // Adding two periods instead of setting one keeps the overshoot: with a period of 60,
        // -60.1 becomes 59.9. The new fade of 254.6 rounds to 255 and leaves the rewritten
        // TexShadowPrev at weight 0.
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
    // Must stay after the test above, which needs the former fade. A zero period gives 0 instead
    // of a division by zero.
    FundidoSombras = p != 0 ? RelojSombras / p * 255 : 0;
}

}  // namespace vant
