/*
 * Supplies the starting values and lookups behind a device's persistent state, plus small format
 * and mode helpers that need no GL call. Constructing a DeviceState writes the defaults that
 * differ from zero; later calls overwrite single slots of the same arrays. Float-valued states
 * share the integer array as bit patterns, put there through bits and read back through get_float.
 */
#include "platform/gfx/device_state.h"

namespace vant {

// Null until a device is installed. It is a plain pointer, so it does not keep the device alive.
Device* gfx_device = nullptr;

bool format_has_alpha(Format f) {
    switch (f) {
        case Format::A8R8G8B8:
        case Format::A1R5G5B5:
        case Format::A4R4G4B4:
        case Format::DXT1:
        case Format::DXT3:
        case Format::DXT5:
            return true;
        default:
            return false;
    }
}

// Adds up the fields the code names: fvf::Lit (0x1D2) gives 12 + 12 + 4 + 4 + 8 = 40. Test for 0
// before using the result as a step or divisor.
uint32_t fvf_stride(uint32_t code) {
    uint32_t bytes = 0;
    // The masked position bits are compared as one value, so a code with both Xyz and XyzRhw set
    // (0x6) matches neither and yields 0.
    if ((code & 0xE) == fvf::Xyz) bytes += 12;
    else if ((code & 0xE) == fvf::XyzRhw) bytes += 16;
    else return 0;   // blend-weight positions are never drawn here
    if (code & fvf::Normal) bytes += 12;
    if (code & fvf::PSize) bytes += 4;
    if (code & fvf::Diffuse) bytes += 4;
    if (code & fvf::Specular) bytes += 4;
    uint32_t tex_count = (code & fvf::TexCountMask) >> 8;
    if (tex_count > 8) return 0;
    if (code >> 16) return 0;   // texture coordinate sizes other than two floats
    return bytes + tex_count * 8;
}

static constexpr uint32_t bits(float f) { return __builtin_bit_cast(uint32_t, f); }

DeviceState::DeviceState(uint32_t width, uint32_t height) {
    world = view = projection = matrix_identity();
    viewport = {0, 0, width, height, 0, 1};
    // The arrays are zeroed by their member initialisers, so a state left out below, such as
    // FogEnable, begins at 0. For FogStart those zero bits are also 0.0.
    auto rs = [this](RenderState s, uint32_t v) { set(s, v); };
    rs(RenderState::ZEnable, 1);
    rs(RenderState::FillMode, 3);
    rs(RenderState::ShadeMode, 2);
    rs(RenderState::ZWriteEnable, 1);
    rs(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
    rs(RenderState::DestBlend, static_cast<uint32_t>(Blend::Zero));
    rs(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
    rs(RenderState::ZFunc, static_cast<uint32_t>(CompareFunc::LessEqual));
    rs(RenderState::AlphaFunc, static_cast<uint32_t>(CompareFunc::Always));
    rs(RenderState::FogEnd, bits(1.0f));
    rs(RenderState::FogDensity, bits(1.0f));
    rs(RenderState::TextureFactor, 0xFFFFFFFF);
    rs(RenderState::Clipping, 1);
    rs(RenderState::Lighting, 1);
    rs(RenderState::ColorVertex, 1);
    rs(RenderState::LocalViewer, 1);
    rs(RenderState::DiffuseMaterialSource, 1);
    rs(RenderState::SpecularMaterialSource, 2);
    rs(RenderState::PointSize, bits(1.0f));
    rs(RenderState::PointSizeMin, bits(1.0f));
    rs(RenderState::PointScaleA, bits(1.0f));
    rs(RenderState::PointSizeMax, bits(64.0f));
    rs(RenderState::ColorWriteEnable, 0xF);
    rs(RenderState::BlendOp, 1);
    for (uint32_t s = 0; s < kTextureStages; ++s) {
        auto& st = stage[s];
        auto put = [&st](TextureStageState k, uint32_t v) { st[static_cast<uint32_t>(k)] = v; };
        // Stage 1 starts disabled, but its arguments are filled in too.
        put(TextureStageState::ColorOp, static_cast<uint32_t>(s == 0 ? TextureOp::Modulate : TextureOp::Disable));
        put(TextureStageState::ColorArg1, texture_arg::Texture);
        put(TextureStageState::ColorArg2, texture_arg::Current);
        put(TextureStageState::AlphaOp, static_cast<uint32_t>(s == 0 ? TextureOp::SelectArg1 : TextureOp::Disable));
        put(TextureStageState::AlphaArg1, texture_arg::Texture);
        put(TextureStageState::AlphaArg2, texture_arg::Current);
        put(TextureStageState::TexCoordIndex, s);
        put(TextureStageState::AddressU, static_cast<uint32_t>(TextureAddress::Wrap));
        put(TextureStageState::AddressV, static_cast<uint32_t>(TextureAddress::Wrap));
        put(TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Point));
        put(TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Point));
        put(TextureStageState::MipFilter, static_cast<uint32_t>(TextureFilter::None));
    }
}

float DeviceState::get_float(RenderState s) const { return dword_to_float(get(s)); }

Matrix& DeviceState::matrix(TransformState which) {
    switch (which) {
        case TransformState::View: return view;
        case TransformState::Projection: return projection;
        // World and any unlisted value both land here.
        default: return world;
    }
}
const Matrix& DeviceState::matrix(TransformState which) const {
    // The other overload only picks a member and writes nothing, so dropping const here changes no
    // state.
    return const_cast<DeviceState*>(this)->matrix(which);
}

std::string display_mode_text(const DisplayMode& mode) {
    uint32_t f = static_cast<uint32_t>(mode.format);
    const char* depth = (f == 20 || f == 21 || f == 22) ? "32" : "16";
    return std::to_string(mode.width) + " x " + std::to_string(mode.height) + " x " + depth;
}

}  // namespace vant
