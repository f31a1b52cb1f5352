// The frame rate and the render-to-texture work spread over the passes, then the frame.
#include "flight/flight.h"
#include "flight/vector_math.h"
#include "platform/gfx/device.h"
#include "records/records.h"
#include "session/camera.h"
#include "session/startup.h"
#include "session/glider_steps.h"
#include "session/simulation_loop.h"
#include "session/world_steps.h"
#include "aircraft/aircraft.h"
#include "frame/frame.h"
#include "session/device_setup.h"
#include "terrain/terrain.h"

namespace vant {
using namespace flight;

int16_t TurnoSombra = 0;

namespace {

constexpr int32_t kCloudShadowMs = 4000;
constexpr uint32_t kLitVertexFormat = 0x1D2;
constexpr float kShadowDistance = 300, kShadowViewHeight = 250;

void render_state(RenderState s, uint32_t v) {
    if (gfx_device) gfx_device->set_render_state(s, v);
}

void frame_rate(uint32_t t) {
    const int32_t ms = static_cast<int32_t>(t - MarcaFrameRate);
    if (ms > 0) FrameRate = (20 * FrameRate + 1000.0f / static_cast<float>(ms)) / 21;
    MarcaFrameRate = t;
}

// The colour function is handed components above 1; each saturates at full intensity.
void states_before_texture_passes() {
    render_state(RenderState::Ambient, 0xFFFFFFFF);
    render_state(RenderState::ColorVertex, 1);
    render_state(RenderState::Lighting, 1);
}

bool shadow_is_due(int16_t i) {
    const Glider& g = Gliders[i];
    const GliderSessionState& s = session_state_of(i);
    if (s.shadow_axis2.y == 0) return true;
    if (!(g.DistanciaCamara < kShadowDistance && AlturaVista < kShadowViewHeight)) return false;
    // The tolerance widens with distance and height.
    const float t = 0.999f - (AlturaVista + g.DistanciaCamara) / 20000;
    return !(dot(vec(g.EjeVertical), vec(s.shadow_axis2)) >= t && dot(vec(g.EjeFrontal), vec(s.shadow_axis1)) >= t);
}

void draw_shadow(int16_t i) {
    Glider& g = Gliders[i];
    const float kept = g.DistanciaCamara;
    g.DistanciaCamara = 50;   // picks the model the shadow is drawn from
    CreaShadowGliders(i);
    GliderSessionState& s = session_state_of(i);
    s.shadow_axis2 = g.EjeVertical;
    s.shadow_axis1 = g.EjeFrontal;
    g.DistanciaCamara = kept;
}

void one_glider_shadow() {
    for (int32_t n = 1; n <= NumGliders; ++n) {
        TurnoSombra = next_turn_of(TurnoSombra, NumGliders);
        if (!Gliders.contains(TurnoSombra)) continue;
        if (shadow_is_due(TurnoSombra)) {
            draw_shadow(TurnoSombra);
            return;
        }
    }
}

void cloud_shadow_texture(uint32_t t) {
    if (static_cast<int32_t>(t - UltimaTexturaNubes) <= kCloudShadowMs) return;
    UltimaTexturaNubes = NowMs;
    CreaTexturaNubes();
}

}  // namespace

void texture_passes(uint32_t t) {
    frame_rate(t);
    states_before_texture_passes();
    one_glider_shadow();
    render_state(RenderState::SpecularEnable, 0);
    if (gfx_device) gfx_device->set_vertex_shader(kLitVertexFormat);
    cloud_shadow_texture(t);
    // The near tiles' textures are composed only while no staged rebuild is running, and only
    // once the window has its tiles.
    if (TemporizadorSuelo <= 0 && !TexturasSuelo.empty()) upkeep_ground_textures();
    Recupera_3DInit();
    // The x-file panel shows the rendered gun-sight texture (PanelConTextura).
    if (xPanelConMira && ViewMode == 0) {
        Render_ATextura();
        Recupera_3DInit();
    }
    Render_Frame();
}

}  // namespace vant
