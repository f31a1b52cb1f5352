/*
 * Draws each glider's silhouette as seen from the sun and stores it in that glider's own shadow
 * texture. load_glider_shadow_textures creates the textures, after which Refresca_Sombras_Gliders
 * goes round the gliders and hands at most one per call to CreaShadowGliders. That renders the
 * model through the hooks into one shared target and copies the result out. The axes kept in each
 * glider's extra vectors decide when its picture is out of date.
 */
#include <cmath>

#include "flight/flight.h"
#include "platform/gfx/texture_files.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "terrain/ground_composition.h"
#include "terrain/sky_textures.h"
#include "terrain/vertices.h"

namespace vant {

OneBasedTable<TextureHandle> TexGliderShadow{"TexGliderShadow"};
// TexShadowTarget is the shared drawing target, TexGrey0 the picture it is filled with before each
// drawing, and TexGrey the texture set for the model.
TextureHandle TexShadowTarget = 0, TexGrey0 = 0, TexGrey = 0;
int16_t CursorSombras = 0;
int32_t TamSombraGlider = 512;
GliderShadowHooks glider_shadow_hooks;

namespace {

constexpr uint32_t kBlackKey = 0xFF000000;

Vec3 vec(const Vector3& v) { return {v.x, v.y, v.z}; }

// The part of the sun's direction across the glider's lateral axis and the vertical, pointing
// to the sun side; stretches the shadow as the sun gets low.
Vec3 sun_side(const Glider& g) {
    // With the lateral axis (1, 0, 0), sunlight along (0.8, -0.6, 0) gives (-0.8, 0.6, 0), while
    // sunlight along the nose, (0, -0.6, 0.8), gives (0, 1, 0) and so no stretch.
    const Vec3 s = sun_vector(), l = vec(g.EjeLateral);
    const float d = -vec3_dot(s, l);
    return vec3_normalize({d * l.x, -s.y, d * l.z});
}

}  // namespace

// Needs a device. A failure returns at once and leaves the textures made so far in their
// variables, where release_sky_textures finds them.
bool load_glider_shadow_textures() {
    TexGliderShadow.redim(NumGliders);
    for (int i = 1; i <= NumGliders; ++i) {
        TexGliderShadow[i] = create_texture_from_file_ex(*gfx_device, program_path("\\Aircrafts\\Misc\\ShadowGlider.dds"),
                                                         texture_loads::glider_shadow());
        if (TexGliderShadow[i] == 0) return false;
    }
    TamSombraGlider = 512;
    TexShadowTarget = gfx_device->create_texture(TamSombraGlider, TamSombraGlider, 1, usage::RenderTarget,
                                                 static_cast<Format>(FormatoPantalla), Pool::Default);
    TexGrey0 = create_texture_from_file(*gfx_device, program_path("\\Textures\\grey0.bmp"));
    TexGrey = create_texture_from_file(*gfx_device, program_path("\\Textures\\grey.bmp"));
    return TexShadowTarget != 0 && TexGrey0 != 0 && TexGrey != 0;
}

void CreaShadowGliders(int16_t glider) {
    Glider& g = Gliders[glider];
    const Vec3 v = sun_side(g);
    // A height of 0.5 gives a stretch of 2; 0.2 would give 5 and is capped at 3. A sun at or below
    // the horizon takes the cap too, which also avoids dividing by zero.
    g.EscalaSombra = v.y > 0 ? std::min(1 / v.y, 3.0f) : 3.0f;   // the shadow's stretch
    const Vec3 up{g.EjeFrontal.x, 0, g.EjeFrontal.z};
    // A glider pointing straight up or down has no nose direction to put at the top.
    if (vec3_length(up) == 0) return;
    const Matrix view = matrix_look_at_lh(vec3_scale(v, 19000), {0, 0, 0}, up);
    const Vector3 kept = OrigenRender;
    // The view looks at the origin, so the glider's position becomes the render origin while its
    // model is drawn.
    OrigenRender = g.Posicion;
    const AircraftDef& type = GliderTypes[g.Tipo];
    // The angle grows with the span so that gliders of different sizes fill the picture alike. A
    // half span of 7.5 gives about 0.00186 radians, which at distance 19000 covers 35.4 units,
    // 2.36 times the span. From so far away the rays are almost parallel, like sunlight.
    const float fov = 2 * type.SemiEnvergadura * 5900 / 47500000.0f;
    for (uint32_t stage : {0u, 1u}) {
        gfx_device->set_texture_stage_state(stage, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Linear));
        gfx_device->set_texture_stage_state(stage, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Linear));
        gfx_device->set_texture_stage_state(stage, TextureStageState::AddressU, static_cast<uint32_t>(TextureAddress::Clamp));
        gfx_device->set_texture_stage_state(stage, TextureStageState::AddressV, static_cast<uint32_t>(TextureAddress::Clamp));
    }
    gfx_device->set_transform(TransformState::Projection, matrix_perspective_fov_lh(fov, 1, 1, 30000));
    gfx_device->set_transform(TransformState::View, view);
    gfx_device->set_vertex_shader(fvf::Lit);
    gfx_device->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Cw));
    gfx_device->set_render_state(RenderState::AlphaBlendEnable, 1);
    const uint32_t side = static_cast<uint32_t>(TamSombraGlider);
    // Whatever the model leaves uncovered must read as opaque black: no shadow there.
    const bool ready = TexShadowTarget != 0 && TexGrey0 != 0 && TexGliderShadow.contains(glider) &&
                       gfx_device->load_surface_from_surface(TexShadowTarget, TexGrey0, {false, kBlackKey}) &&
                       gfx_device->begin_render_to_surface(TexShadowTarget, Viewport{0, 0, side, side, 0, 1});
    if (ready) {
        gfx_device->set_texture(0, TexGrey);
        // The two kinds of model have separate renderers, and the vertex stream is set here just
        // for the first kind. An unset hook is skipped, leaving the target with its fill alone.
        if (type.ModeloX == 0) {
            if (glider_shadow_hooks.model_buffer)
                gfx_device->set_stream_source(0, glider_shadow_hooks.model_buffer(g.Tipo), TamVertice);
            if (glider_shadow_hooks.Render_Glider) glider_shadow_hooks.Render_Glider(glider, true);
        } else {
            const int16_t kept_view = ViewMode;
            ViewMode = -1;
            if (glider_shadow_hooks.Render_xGlider) glider_shadow_hooks.Render_xGlider(glider, true);
            ViewMode = kept_view;
        }
    }
    OrigenRender = kept;
    // Beginning the render is the last condition of ready, so when that is false no target is open
    // to be ended, and the glider keeps its earlier picture.
    if (!ready) return;
    gfx_device->end_render_to_surface();
    gfx_device->load_surface_from_surface(TexGliderShadow[glider], TexShadowTarget, {true, kBlackKey});
}

void Refresca_Sombras_Gliders() {
    // The cursor outlives the call, so the next call goes on after the last glider tried and each
    // gets its turn.
    for (int16_t step = 0; step < NumGliders; ++step) {
        CursorSombras = next_turn_of(CursorSombras, NumGliders);
        Glider& glider = Gliders[CursorSombras];
        // extra_vector_2 holds the up axis at the last shadow render (its height 0 marks the
        // glider for a new one), extra_vector_1 the forward axis.
        bool taken = glider.extra_vector_2.y == 0;
        if (!taken && glider.DistanciaCamara < 300 && AlturaCamara < 250) {
            // The tolerance widens with distance: camera height 100 and distance 100 give 0.989,
            // so a unit axis must turn by about 8.5 degrees before the shadow is redrawn; close to
            // 0 for both, about 2.6 degrees is enough.
            const float t = 0.999f - (AlturaCamara + glider.DistanciaCamara) / 20000;
            taken = vec3_dot(vec(glider.EjeVertical), vec(glider.extra_vector_2)) < t ||
                    vec3_dot(vec(glider.EjeFrontal), vec(glider.extra_vector_1)) < t;
        }
        if (!taken) continue;
        const float distance = glider.DistanciaCamara;
        glider.DistanciaCamara = 50;   // the model renderers draw the detail of a glider 50 m away
        CreaShadowGliders(CursorSombras);
        // A glider whose up axis is level at this moment stores height 0 and so stays marked for
        // another render.
        glider.extra_vector_2 = glider.EjeVertical;
        glider.extra_vector_1 = glider.EjeFrontal;
        glider.DistanciaCamara = distance;
        return;
    }
}

void release_sky_textures() {
    if (gfx_device) {
        for (int32_t i = 1; i <= TexGliderShadow.upper(); ++i)
            if (TexGliderShadow[i] != 0) gfx_device->release_texture(TexGliderShadow[i]);
        for (TextureHandle t : {TexShadowTarget, TexGrey0, TexGrey})
            if (t != 0) gfx_device->release_texture(t);
    }
    // The handles are forgotten once released, so a second call has nothing left to release.
    TexGliderShadow.clear();
    TexShadowTarget = TexGrey0 = TexGrey = 0;
}

// Drops the handles without releasing them, so release_sky_textures comes first. The hooks are
// emptied as well and have to be installed again.
void reset_sky_textures_globals() {
    RelojSombras = FundidoSombras = 0;
    forget_cloud_shadow_picture();
    EdadTexturaShadow = EdadTexturaShadow_Ant = 0;
    CieloClaro = RumboCieloClaro = AlturaHorizonte = 0;
    UltimaTexturaNubes = 0;
    TexGliderShadow.clear();
    TexShadowTarget = TexGrey0 = TexGrey = 0;
    CursorSombras = 0;
    TamSombraGlider = 512;
    glider_shadow_hooks = GliderShadowHooks{};
}

}  // namespace vant
