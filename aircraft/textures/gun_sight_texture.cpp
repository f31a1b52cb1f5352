/*
 * Renders the gun-sight cross into its own small texture, which can then be used like any other
 * picture. The pass needs the target, the square and TexGunCross from InitializeDesktop, and reads
 * the own glider's current load and slip from Gliders[1]. At its end it sets back only source
 * blend, blending and lighting; code drawing afterwards must set the transforms, cull mode, stream
 * and texture it needs.
 */
#include <cmath>

#include "aircraft/cockpit_values.h"
#include "aircraft/textures/cockpit_textures.h"
#include "records/records.h"

namespace vant {

namespace {

constexpr float kSightFov = 0.785f;   // radians; the pass was set up with this, not exactly pi/4
constexpr uint32_t kSightBackground = 0xFF141016;

}  // namespace

void Render_ATextura() {
    Device& d = *gfx_device;
    d.set_texture_stage_state(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Linear));
    d.set_texture_stage_state(0, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Linear));
    d.set_transform(TransformState::Projection, matrix_perspective_fov_lh(kSightFov, 1.0f, 1.0f, 200.0f));
    if (TexGunSight == 0 || VB_GunSightQuad == 0) return;
    const Viewport vp{0, 0, 128, 128, 0, 1};
    // At this distance the view spans exactly -1..1 in y and z around the origin.
    const float eye = 1 / std::tan(kSightFov / 2);
    d.set_transform(TransformState::View, matrix_look_at_lh({-eye, 0, 0}, {0, 0, 0}, {0, 1, 0}));
    if (!d.begin_render_to_surface(TexGunSight, vp)) return;
    d.clear(clear_flags::Target, kSightBackground, 1, 0);
    d.set_render_state(RenderState::Lighting, 0);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_vertex_shader(fvf::Lit);
    d.set_stream_source(0, VB_GunSightQuad, TamVertice);
    d.set_texture(0, TexGunCross);
    const Glider& own = Gliders[1];
    // The 125 half-side shrinks to 0.3 in y and 0.5 in z, so the cross covers about 38 by 64 of
    // the 128 pixels. The shifts go into the translation row after scaling and are thus in view
    // units of 64 pixels: a CargaVertical of 3 lowers the cross by 0.1, about 6 pixels, and a
    // positive Deslizamiento moves it left.
    Matrix world = matrix_scaling(1.0f, 0.0024f, 0.004f);
    world.m[3][0] = 0;
    world.m[3][1] = -own.CargaVertical / 30;
    world.m[3][2] = own.Deslizamiento / 3;
    d.set_transform(TransformState::World, world);
    d.draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
    d.set_render_state(RenderState::Lighting, 1);
    d.end_render_to_surface();
}

}  // namespace vant
