/*
 * Paints the cockpit in layers, where call order more than depth decides what covers what: wings
 * and tail, canopy glass, shell, dials, arc, compass, face, yaw string, shadow, gun sight, legs.
 * Render_Panel runs the sequence; its helpers set texture, stream, blending and culling on the
 * shared device and mostly leave them set, so a moved step meets other states. PanelZp has to be
 * set before the dials read it, and LegRudderSmooth carries over from one frame to the next.
 */
#include <cmath>

#include "aircraft/cockpit_values.h"
#include "aircraft/meshes/code_meshes.h"
#include "aircraft/meshes/cockpit_shell.h"
#include "aircraft/models/fixed_parts.h"
#include "aircraft/models/glider_models.h"
#include "aircraft/panel/built_in_panel.h"
#include "aircraft/panel/panel_internal.h"
#include "aircraft/textures/cockpit_textures.h"
#include "flight/flight.h"
#include "platform/random/random.h"
#include "records/records.h"
#include "terrain/terrain.h"

namespace vant {

float LegRudderSmooth = 0;
float PanelZp = 0;

namespace {

Device& dev() { return *gfx_device; }
void state(RenderState s, uint32_t v) { dev().set_render_state(s, v); }
uint32_t state_of(RenderState s) { return dev().render_state(s); }
void depth(bool on) { state(RenderState::ZEnable, on ? ZBufferMode : 0); }
void cull(Cull c) { state(RenderState::CullMode, static_cast<uint32_t>(c)); }
void blend(bool on) { state(RenderState::AlphaBlendEnable, on ? 1 : 0); }
void dest_blend(Blend b) { state(RenderState::DestBlend, static_cast<uint32_t>(b)); }
void stream(VertexBufferHandle vb) { dev().set_stream_source(0, vb, TamVertice); }
void world(const Matrix& m) { dev().set_transform(TransformState::World, m); }
void strip(uint32_t start, uint32_t triangles) { dev().draw_primitive(PrimitiveType::TriangleStrip, start, triangles); }

bool own_type_has_x_model() { return GliderTypes[MiAvion].ModeloX >= 1; }

// Also fixes the lateral reference that dial_centre subtracts later in the frame. A mirrored panel
// moves it by half the texture width: PanelZ 0.1 with width 0.6 gives -0.2.
void draw_own_aircraft(const Matrix& g) {
    PanelZp = PanelMirror != 0 ? PanelZ - PanelTexWidth / 2 : PanelZ;
    cull(Cull::Cw);
    world(g);
    draw_own_glider_seat_view();
}

void draw_glass_and_shell(const Matrix& g) {
    stream(VB_Glass);
    dev().set_texture(0, TexVidrio);
    cull(Cull::None);
    blend(true);
    dest_blend(Blend::InvSrcColor);
    world(g);
    // A ground-texture refresh is under way in exactly this state of the countdown; the glass is
    // left out for that one frame. Without a canopy part there is nothing to draw from.
    // The staged terrain rebuild's timer (CuentaTexturaSuelo): no glass on its 0.01 commit pass.
    if (TemporizadorSuelo != 0.01f && VB_Glass != 0 && NumGlassSections >= 3) {
        // The shell next paints over the glass in its band; glass that leaves no depth behind
        // need not be shaded there.
        const bool leaves_depth = state_of(RenderState::ZEnable) != 0 && state_of(RenderState::ZWriteEnable) != 0;
        if (PanelCoverTop && !leaves_depth)
            dev().set_scissor(Rect{0, 0, static_cast<int32_t>(dev().back_buffer_width()), static_cast<int32_t>(*PanelCoverTop)});
        // Each strip takes 18 vertices and the closing fan follows the last one: with 5 sections
        // the strips start at 0, 18 and 36, the fan at 54.
        for (int j = 2; j <= NumGlassSections - 1; ++j) strip(static_cast<uint32_t>(18 * (j - 2)), 16);
        dev().draw_primitive(PrimitiveType::TriangleFan, static_cast<uint32_t>(18 * (NumGlassSections - 2)), 16);
        dev().set_scissor(std::nullopt);
    }
    blend(false);
    cull(Cull::Cw);
    dev().set_texture(0, TexCabina);
    stream(VB_Cockpit);
    // panel_cover_top counts on the shell being opaque and untested; with blending or depth on
    // here, the rows kept unshaded could show through.
    depth(false);
    cull(Cull::None);
    if (VB_Cockpit != 0 && NumCockpitPoints >= 2) {
        // Four strips of 4 * NumCockpitPoints - 2 vertices lie one after another: 10 points give
        // 36 triangles each, starting at 0, 38, 76 and 114. find_cover_top cuts CockpitShellPoints
        // by the same length, so the two must change together.
        const auto m = static_cast<uint32_t>(4 * NumCockpitPoints - 4);
        for (uint32_t band = 0; band < 4; ++band) strip(band * (m + 2), m);
    }
}

void draw_face(const Matrix& g) {
    if (PanelNoDepth != 0) depth(false);
    cull(Cull::None);
    dev().set_texture(0, TexPanel);
    stream(VB_Panel);
    const Matrix at = matrix_multiply(matrix_translation(PanelFaceShift + PanelX, PanelY, 0), g);
    world(at);
    blend(true);
    dest_blend(Blend::InvSrcAlpha);
    // Two vertices per outline point: 10 points make 18 triangles. With no points the value wraps
    // below zero, so the count is tested before any draw uses it.
    const auto triangles = static_cast<uint32_t>(2 * PanelOutlineCount - 2);
    if (PanelOutlineCount < 2 || VB_Panel == 0) return;
    strip(0, triangles);
    if (PanelMirror != 0) {
        dev().set_texture(0, TexPanelRight);
        world(matrix_multiply(matrix_scaling(1, 1, -1), at));
        strip(0, triangles);
    }
}

void draw_yaw_string(const Glider& own, const Matrix& g) {
    depth(false);
    stream(VB_Needle);
    blend(true);
    dest_blend(Blend::InvSrcColor);
    dev().set_texture(0, TexThread);
    const float a = (AzarPaso - 0.5f) / 4 + own.AnguloDerrape / 20;
    const Matrix s = matrix_scaling(1, 2, 1);
    const float top = PanelTexTop + PanelY + 0.05f;
    Matrix m = matrix_multiply(matrix_multiply(s, matrix_rotation_x(a)), matrix_translation(PanelX - 0.3f, top, 0));
    world(matrix_multiply(m, g));
    strip(0, 1);
    const float r = picture_random();
    // The second piece starts 0.049 m from the first's origin in the direction of a, so it follows
    // the swing, and it flutters by itself: a random 0.9 adds 0.4 / 8 = 0.05 rad.
    m = matrix_multiply(matrix_multiply(s, matrix_rotation_x((r - 0.5f) / 8 + a)),
                        matrix_translation(PanelX - 0.3f, top + 0.049f * std::cos(a), 0.049f * std::sin(a)));
    world(matrix_multiply(m, g));
    strip(0, 2);
    dev().set_texture(0, TexTape);
    stream(VB_Tape);
    world(matrix_multiply(matrix_translation(PanelX - 0.3f, top, 0.004f), g));
    strip(0, 2);
}

void draw_shadow(const Matrix& g) {
    // Comes first because it rebuilds VB_PanelShadow, bound below, and sets the culling for this
    // strip; hence no cull call here.
    Actualiza_PanelBuffer();
    depth(false);
    dev().set_texture(0, TexPanelShadow);
    stream(VB_PanelShadow);
    // The shadow drops with the panel's own height shift (the Home key's, kept in the layout file).
    const Matrix at = matrix_multiply(matrix_translation(PanelFaceShift + PanelX, PanelY + AlturaPanel, 0), g);
    world(at);
    blend(true);
    state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    dest_blend(Blend::InvSrcAlpha);
    if (PanelOutlineCount < 2 || VB_PanelShadow == 0) return;
    const auto triangles = static_cast<uint32_t>(2 * PanelOutlineCount - 2);
    strip(0, triangles);
    if (PanelMirror != 0) {
        world(matrix_multiply(matrix_scaling(1, 1, -1), at));
        strip(0, triangles);
    }
}

// Left leg then right leg; the first four bands of each are drawn over everything.
void draw_legs(const Glider& own, const Matrix& g) {
    cull(Cull::Cw);
    dev().set_texture(0, TexPiernas);
    stream(VB_Piernas);
    if (own.TimonAutomatico == 0 && own.PorOrdenador == 0) {
        LegRudderSmooth = own.Timon / 15;
    } else {
        // Moves the old value the share DeltaT / (DeltaT + 1) of the way to Timon / 3, so a long
        // frame cannot overshoot: from 0, Timon 0.3 and DeltaT 0.25 give 0.025 / 1.25 = 0.02.
        LegRudderSmooth = (own.Timon / 3 * DeltaT + LegRudderSmooth) / (DeltaT + 1);
    }
    if (own.ClaseMotor > 1) LegRudderSmooth /= 2;
    const float q = LegRudderSmooth;
    if (VB_Piernas == 0) return;
    // Draws one leg and advances s by 34 vertices per band. The first loop runs four times
    // whatever the count, so sections must be at least 6 for s to end 34 * (sections - 2) further
    // on.
    const auto leg = [&](float turn, float yaw, float z, int sections, uint32_t& s) {
        Matrix m = matrix_multiply(matrix_rotation_x(-kPanelPi / 2), matrix_rotation_z(turn));
        m = matrix_multiply(matrix_multiply(m, matrix_rotation_y(yaw)), matrix_translation(LegPosX, LegPosY, z));
        world(matrix_multiply(m, g));
        depth(false);
        for (int j = 2; j <= 5; ++j, s += 34) strip(s, 32);
        depth(true);
        for (int j = 6; j <= sections - 1; ++j, s += 34) strip(s, 32);
    };
    uint32_t s = 0;
    leg(-q - LegAngle, kPanelPi / 14, 0.13f - LegPosZ, SeccionesPierna1, s);
    // Steps over the 36 vertices that follow the left leg's bands; with 10 sections the right leg
    // starts at 8 * 34 + 36 = 308.
    s += 36;
    float right_z = -LegPosZ;
    if (PosicionPiloto.contains(MiAvion) && PosicionPiloto[MiAvion].z == 0) right_z -= 0.11f;
    leg(q - LegAngle, -kPanelPi / 12, right_z, SeccionesPierna2, s);
}

}  // namespace

void Render_Panel() {
    const Glider& own = Gliders[1];
    const Matrix g = own_glider_matrix();
    dev().set_texture_stage_state(0, TextureStageState::AddressU, static_cast<uint32_t>(TextureAddress::Clamp));
    dev().set_texture_stage_state(0, TextureStageState::AddressV, static_cast<uint32_t>(TextureAddress::Clamp));
    world(g);
    depth(true);
    PanelZp = 0;
    if (PanelType != 3) {
        if (!own_type_has_x_model() && own.Contacto == 0) {
            draw_own_aircraft(g);
        }
        if (!own_type_has_x_model()) draw_glass_and_shell(g);
        // With depth off the dials cover the shell and leave nothing in the depth buffer to hold
        // back the face, which is blended over them afterwards.
        depth(false);
        cull(Cull::Cw);
        stream(VB_DialFace);
        world(g);
        draw_panel_dials();
        blend(false);
        if (PanelArcKind > 0 && VB_PanelArc != 0) {
            dev().set_texture(0, TexArc);
            stream(VB_PanelArc);
            world(g);
            strip(0, 24);
        }
        depth(true);
        draw_panel_compass();
        draw_face(g);
    }
    if (own.ClaseMotor < 2) draw_yaw_string(own, g);
    if (SombraPanel) draw_shadow(g);
    if (DialGunSight.Size > 0.02f) {
        cull(Cull::Cw);
        // The needles and the yaw string have changed the stream, and the gun sight does not bind
        // one itself.
        stream(VB_DialFace);
        draw_panel_gun_sight();
    }
    blend(false);
    if (PanelType != 3 && LegAngle >= -1) draw_legs(own, g);
}

// Buffer handles are set to 0 here without releasing the buffers they named.
void reset_built_in_panel_globals() {
    PanelMirror = PanelNoDepth = PanelRimCut = 0;
    PanelTexWidth = PanelTexTop = 0;
    PanelX = PanelY = PanelZ = 0;
    for (int s = 1; s <= 13; ++s) *panel_dial_slot(s) = {};
    PanelArcKind = 0;
    PanelArcX = LegAngle = PanelFaceShift = 0;
    PanelOutlineCount = 0;
    PanelOutline.clear();
    VB_Panel = 0;
    VB_PanelShadow = 0;
    LegRudderSmooth = 0;
    PanelZp = 0;
    PanelCoverTop.reset();
}

}  // namespace vant
