/*
 * Takes a snapshot of the device before 2-D drawing, switches it to unlit, alpha-blended textured
 * drawing, and later writes the snapshot back. Save stores each key beside its value, so restore
 * can replay the pairs without the key lists. A drawer saves first, then calls set_2d_states,
 * draws and restores; with the first two swapped, the 2-D states themselves would be recorded as
 * the ones to return to.
 */
#include "platform/gfx/state_saver.h"

namespace vant {

// This list has to cover each render state set_2d_states writes: one added there but not here
// would stay changed after restore.
const std::vector<RenderState> k2dRenderStates = {
    RenderState::AlphaBlendEnable, RenderState::SrcBlend,  RenderState::DestBlend, RenderState::AlphaTestEnable,
    RenderState::Lighting,         RenderState::ZEnable,   RenderState::CullMode,  RenderState::FogEnable,
    RenderState::SpecularEnable,   RenderState::ZWriteEnable};
const std::vector<TextureStageState> k2dStageStates = {
    TextureStageState::ColorOp,   TextureStageState::ColorArg1, TextureStageState::ColorArg2,
    TextureStageState::AlphaOp,   TextureStageState::AlphaArg1, TextureStageState::AlphaArg2,
    TextureStageState::MagFilter, TextureStageState::MinFilter, TextureStageState::MipFilter,
    TextureStageState::AddressU,  TextureStageState::AddressV};

void SavedStates::save(Device& d, const std::vector<RenderState>& render, const std::vector<TextureStageState>& stage0) {
    render_.clear();
    stage0_.clear();
    for (RenderState s : render) render_.push_back({s, d.render_state(s)});
    for (TextureStageState s : stage0) stage0_.push_back({s, d.texture_stage_state(0, s)});
    // The lists only reach stage 0, but set_2d_states disables stage 1, so its colour operation is
    // kept apart.
    stage1_colour_op_ = d.texture_stage_state(1, TextureStageState::ColorOp);
    // Sprite::draw replaces texture 0 and the vertex format, which the state lists cannot name.
    texture0_ = d.texture(0);
    fvf_ = d.vertex_shader();
    stream_ = d.stream_source(stride_);
    active_ = true;
}

void SavedStates::restore(Device& d) {
    // Without a save, or on a second restore, the device is left alone.
    if (!active_) return;
    for (auto& [s, v] : render_) d.set_render_state(s, v);
    for (auto& [s, v] : stage0_) d.set_texture_stage_state(0, s, v);
    d.set_texture_stage_state(1, TextureStageState::ColorOp, stage1_colour_op_);
    d.set_texture(0, texture0_);
    d.set_vertex_shader(fvf_);
    d.set_stream_source(0, stream_, stride_);
    active_ = false;
}

void set_2d_states(Device& d) {
    using S = TextureStageState;
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    // Source times alpha plus destination times one minus alpha: at alpha 0.25 three quarters of
    // the old pixel stays.
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_render_state(RenderState::AlphaTestEnable, 0);
    d.set_render_state(RenderState::Lighting, 0);
    d.set_render_state(RenderState::ZEnable, 0);
    d.set_render_state(RenderState::ZWriteEnable, 0);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    d.set_render_state(RenderState::FogEnable, 0);
    d.set_render_state(RenderState::SpecularEnable, 0);
    d.set_texture_stage_state(0, S::ColorOp, static_cast<uint32_t>(TextureOp::Modulate));
    d.set_texture_stage_state(0, S::ColorArg1, texture_arg::Texture);
    d.set_texture_stage_state(0, S::ColorArg2, texture_arg::Diffuse);
    d.set_texture_stage_state(0, S::AlphaOp, static_cast<uint32_t>(TextureOp::Modulate));
    d.set_texture_stage_state(0, S::AlphaArg1, texture_arg::Texture);
    d.set_texture_stage_state(0, S::AlphaArg2, texture_arg::Diffuse);
    d.set_texture_stage_state(0, S::MagFilter, static_cast<uint32_t>(TextureFilter::Linear));
    d.set_texture_stage_state(0, S::MinFilter, static_cast<uint32_t>(TextureFilter::Linear));
    d.set_texture_stage_state(0, S::MipFilter, static_cast<uint32_t>(TextureFilter::None));
    d.set_texture_stage_state(0, S::AddressU, static_cast<uint32_t>(TextureAddress::Clamp));
    d.set_texture_stage_state(0, S::AddressV, static_cast<uint32_t>(TextureAddress::Clamp));
    d.set_texture_stage_state(1, S::ColorOp, static_cast<uint32_t>(TextureOp::Disable));
}

}  // namespace vant
