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

namespace vant {
using namespace flight;

ZeroBasedTable<int16_t> TeselasSinTextura;
int16_t TurnoSombra = 0;
uint32_t RelojSombraNubes = 0;
float AlcanceTexturas2 = 8e7f;
bool PanelConTextura = false;

namespace {

constexpr int32_t kTilesPerSide = 27, kCentreTile = 13;
constexpr int32_t kCloudShadowMs = 4000;
constexpr uint32_t kLitVertexFormat = 0x1D2;
constexpr float kShadowDistance = 300, kShadowViewHeight = 250;

void call(const std::function<void()>& hook) {
    if (hook) hook();
}
void compose(int32_t k) {
    if (session_hooks.CreaTexturaGround) session_hooks.CreaTexturaGround(k, k);
}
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
    if (session_hooks.CreaShadowGliders) session_hooks.CreaShadowGliders(i);
    GliderSessionState& s = session_state_of(i);
    s.shadow_axis2 = g.EjeVertical;
    s.shadow_axis1 = g.EjeFrontal;
    g.DistanciaCamara = kept;
}

void one_glider_shadow() {
    for (int32_t n = 1; n <= NumGliders; ++n) {
        TurnoSombra = static_cast<int16_t>(TurnoSombra + 1);
        if (TurnoSombra > NumGliders) TurnoSombra = 1;
        if (!Gliders.contains(TurnoSombra)) continue;
        if (shadow_is_due(TurnoSombra)) {
            draw_shadow(TurnoSombra);
            return;
        }
    }
}

void cloud_shadow_texture(uint32_t t) {
    if (static_cast<int32_t>(t - RelojSombraNubes) <= kCloudShadowMs) return;
    RelojSombraNubes = NowMs;
    call(session_hooks.CreaTexturaNubes);
}

// The terrain window numbers its tiles from the centre: column - 13 + 27 x (row - 13).
int16_t texture_of_tile(int32_t n) {
    const int32_t k = n - kCentreTile - kTilesPerSide * kCentreTile;
    return TexturasSuelo.contains(k) ? TexturasSuelo[k].Textura : 0;
}

// Two tiles that share a texture are served by one composition.
void compose_tile_texture(int16_t k) {
    compose(k);
    for (int32_t n = 0; n <= TeselasSinTextura.upper(); ++n)
        if (texture_of_tile(n) == k) TeselasSinTextura[n] = 0;
}

void ground_textures_near_camera() {
    if (TemporizadorSuelo > 0 || TeselasSinTextura.upper() < kTilesPerSide * kTilesPerSide - 1) return;
    for (int32_t dx = -3; dx <= 3; ++dx)
        for (int32_t dz = -3; dz <= 3; ++dz) {
            const int32_t col = kCentreTile + dx, row = kCentreTile + dz;
            const int32_t n = col + kTilesPerSide * row;
            if (TeselasSinTextura[n] == 0) continue;
            const float x = static_cast<float>(col * CeldasPorTesela + OrigenVentanaC.x) * TamCeldaX + 2000;
            const float z = static_cast<float>(row * CeldasPorTesela + OrigenVentanaC.z) * TamCeldaZ + 2000;
            const float d2 = (x - PuntoVista.x) * (x - PuntoVista.x) + (z - PuntoVista.z) * (z - PuntoVista.z);
            if (d2 < AlcanceTexturas2) compose_tile_texture(texture_of_tile(n));
        }
    for (int16_t k = 1; k <= NumTexturasSuelo; ++k)
        if (TexturaPendiente.contains(k) && TexturaPendiente[k] != 0) compose(k);
}

}  // namespace

void texture_passes(uint32_t t) {
    frame_rate(t);
    states_before_texture_passes();
    one_glider_shadow();
    render_state(RenderState::SpecularEnable, 0);
    if (gfx_device) gfx_device->set_vertex_shader(kLitVertexFormat);
    cloud_shadow_texture(t);
    ground_textures_near_camera();
    call(session_hooks.Recupera_3DInit);
    if (PanelConTextura && ViewMode == 0) {
        call(session_hooks.Render_ATextura);
        call(session_hooks.Recupera_3DInit);
    }
    call(session_hooks.Render_Frame);
}

}  // namespace vant
