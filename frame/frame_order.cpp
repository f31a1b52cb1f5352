// The frame in its fixed order. Each step is one plain function; the order of the calls in
// Render_Frame is the order on the screen, back to front.
#include "frame/frame_order.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "flight/flight.h"
#include "records/records.h"

namespace vant {

FrameHooks frame_hooks;
Vec3 PosOjo, PosCamara, DesvioCamara, DirVista, PosObjetivo, PuntoMira, DirBillboard;
bool MiradaLimitada = false;
uint32_t ModoZ = 1;
bool HayWBuffer = false;
float EtapaSuelo = 0;
OneBasedTable<float> PosMotor{"PosMotor"}, AltMira{"AltMira"};
float RelojJadeo = 0;

namespace {

constexpr uint32_t kClearDepth = 2;   // the depth buffer only; the colour buffer is kept
constexpr float kStratusAltitude = 5000;

template <typename Hook, typename... Args>
void call(const Hook& hook, Args... args) {
    if (hook) hook(args...);
}

Device& device() {
    if (!gfx_device) throw FrameError("no device");
    return *gfx_device;
}

Vec3 vec(const Vector3& v) { return {v.x, v.y, v.z}; }


float eye_altitude() { return PosCamara.y + DesvioCamara.y; }

void clear_depth_buffer() { device().clear(kClearDepth, 0, 1.0f, 0); }

void begin_scene_with_fog() {
    if (!device().begin_scene()) throw FrameError("begin scene");
    device().set_render_state(RenderState::FogEnable, 1);
}

// Keeps the padlocked look from dropping through the cockpit floor: the further the eye turns
// from straight ahead, the higher the lowest allowed look.
void limit_look_down(const Glider& g, bool labels_in_cockpit) {
    const Vec3 up = vec(g.EjeVertical), side = vec(g.EjeLateral), front = vec(g.EjeFrontal);
    const Vec3 flat = vec3_subtract(DirVista, vec3_scale(up, vec3_dot(DirVista, up)));
    const float a = vec3_dot(flat, side), b = vec3_dot(flat, front);
    if (b == 0) return;
    float yaw = std::atan(a / b);
    if (b < 0) yaw += a >= 0 ? std::numbers::pi_v<float> : -std::numbers::pi_v<float>;
    const float limit = 0.6f - 0.5f * std::fabs(yaw);
    if (-std::sin(limit) <= vec3_dot(DirVista, up)) return;
    const Vec3 pitched = vec3_transform_normal(front, matrix_rotation_axis(side, limit));
    DirVista = vec3_transform_normal(pitched, matrix_rotation_axis(up, yaw));
    if (labels_in_cockpit) MiradaLimitada = true;
}

Matrix cockpit_view(const Glider& g, const ViewSelectors& sel) {
    if (sel.padlock) limit_look_down(g, sel.labels_in_cockpit);
    PuntoMira = vec3_add(PosCamara, DirVista);
    DirBillboard = vec3_scale(DirVista, -1);
    return matrix_look_at_lh(PosCamara, PuntoMira, vec(g.EjeVertical));
}

Matrix padlock_view(const Glider& g, const ViewSelectors& sel) {
    const Vec3 p = vec(g.Posicion);
    if (sel.reverse) {
        DirVista = vec3_subtract(PosObjetivo, p), PuntoMira = PosObjetivo;
    } else if (sel.target_point) {
        const int16_t k = std::clamp<int16_t>(sel.task_point, 1, 11);
        DirVista = vec3_subtract(p, vec(g.PuntosRuta[k - 1])), PuntoMira = p;
    } else if (sel.target_airfield) {
        DirVista = vec3_subtract(p, sel.airfield), PuntoMira = p;
    } else if (sel.tower) {
        DirVista = vec3_subtract(sel.airfield, p), PuntoMira = sel.airfield;
    } else {
        DirVista = vec3_subtract(p, PosObjetivo), PuntoMira = p;
    }
    DirVista = vec3_normalize(vec3_transform_normal(DirVista, matrix_rotation_x(0.1f)));
    DirBillboard = vec3_subtract(PosOjo, PuntoMira);
    return matrix_look_at_lh(vec3_subtract(PosCamara, PosOjo), vec3_subtract(p, PosCamara), {0, 1, 0});
}

Matrix outside_view(const Glider& g, const ViewSelectors& sel) {
    if (sel.free_camera) {
        DirVista = vec3_normalize(DirVista);
        PuntoMira = vec3_add(PosOjo, DirVista);
        DirBillboard = vec3_scale(DirVista, -1);
        return matrix_look_at_lh(vec3_subtract(PosCamara, PosOjo), DirVista, {0, 1, 0});
    }
    const Vec3 p = vec(g.Posicion), front = vec(g.EjeFrontal), up = vec(g.EjeVertical);
    PuntoMira = p;
    DirBillboard = vec3_subtract(PosOjo, p);
    float engine = 0, aim = 0;
    if (PosMotor.contains(g.Tipo)) engine = PosMotor[g.Tipo];
    if (AltMira.contains(g.Tipo)) aim = AltMira[g.Tipo];
    const Vec3 target = vec3_add(vec3_subtract(vec3_subtract(p, PosCamara), vec3_scale(front, engine)),
                                 vec3_scale(up, aim));
    const Vec3 world_up = sel.leaning ? Vec3{2 * up.x / 3, (2 * up.y + 1) / 3, 2 * up.z / 3} : Vec3{0, 1, 0};
    return matrix_look_at_lh(vec3_subtract(PosCamara, PosOjo), target, world_up);
}

void set_view_and_look_at() {
    MiradaLimitada = false;
    call(frame_hooks.take_camera);
    device().set_transform(TransformState::View, frame_view_matrix());
}

void draw_sky() {
    device().set_render_state(RenderState::ZEnable, 0);
    device().set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    if (EtapaSuelo != 0.01f) call(frame_hooks.Render_Sky);
}

void draw_high_contrails() { call(frame_hooks.high_contrails); }

void draw_ground() {
    call(frame_hooks.Render_Ground,
         matrix_translation(CentroSuelo[0] - PosOjo.x, -PosOjo.y, CentroSuelo[2] - PosOjo.z));
}

void draw_trails() { call(frame_hooks.Render_Trails); }

void draw_stratus_from_above() {
    if (eye_altitude() > kStratusAltitude) call(frame_hooks.Render_Stratus);
}

// With a w-buffer the far world keeps it; the near world gets a fresh z-buffer and a short
// projection so that cockpit and gliders keep their depth precision.
void split_depth_buffer() {
    if (!HayWBuffer) return;
    ModoZ = 1;
    clear_depth_buffer();
    call(frame_hooks.Recupera_3DInit1);
}

void draw_low_glider_shadows() {
    for (int16_t i = 1; i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        const float h = g.AlturaSuelo;
        if (!(g.DistanciaCamara < 1500 && h < 300)) continue;
        const bool x_model = g.Tipo >= 1 && g.Tipo <= GliderTypes.upper() && GliderTypes[g.Tipo].ModeloX > 0;
        const float alpha = (x_model ? 170 : 200) - h / 2;
        device().set_render_state(RenderState::TextureFactor,
                                  static_cast<uint32_t>(std::clamp(std::lround(alpha), 0L, 255L)) << 24 | 0xFFFFFF);
        if (g.Estrellado == 0) {
            if (frame_hooks.glider_shadow_texture) device().set_texture(0, frame_hooks.glider_shadow_texture(i));
            call(frame_hooks.Render_Shadow, i);
        } else if (g.EnTierra != 0) {
            if (frame_hooks.crash_texture) device().set_texture(0, frame_hooks.crash_texture());
            if (HayWBuffer) device().set_render_state(RenderState::ZEnable, ModoZ);
            call(frame_hooks.Render_Crash, i);
            device().set_render_state(RenderState::ZEnable, 0);
        }
    }
}

void draw_explosions() { call(frame_hooks.Render_Explosions); }
void draw_cockpit_interiors_and_pilots() { call(frame_hooks.cockpit_interiors); }
void draw_aircraft_and_near_objects() { call(frame_hooks.aircraft_pass); }
void draw_aircraft_attachments() { call(frame_hooks.attachments_pass); }
void draw_panel_map_sounds_and_instruments() {
    call(frame_hooks.panel_and_map);
    load_overlay_and_gasp();
    call(frame_hooks.instruments);
}
void draw_load_overlay(uint32_t argb) { call(frame_hooks.load_overlay, argb); }

void silence_gasp_while_timer_runs() {
    if (RelojJadeo >= 0) {
        call(frame_hooks.set_gasp_volume, -10000);
        RelojJadeo -= DeltaT;
    }
}

void draw_hud_text() { call(frame_hooks.hud_text); }
void draw_message_lines() { call(frame_hooks.message_lines); }

void draw_cockpit_labels() {
    if (ViewMode != 0 || !frame_hooks.view_selectors) return;
    if (VerEtiquetas || frame_hooks.view_selectors().labels_in_cockpit) call(frame_hooks.Pone_Labels);
}

void draw_exit_prompt() {
    if (EstadoSalida >= 1) call(frame_hooks.exit_prompt);
}

void present_frame() {
    if (frame_hooks.present) {
        frame_hooks.present();
    } else {
        device().present();
    }
}

}  // namespace

void load_overlay_and_gasp() {
    if (ViewMode != 0 || CameraGlider != 1 || !Gliders.contains(1)) {
        silence_gasp_while_timer_runs();
        return;
    }
    const Glider& own = Gliders[1];
    const float load = own.CargaVertical;
    if (own.EnTierra != 0) {
        call(frame_hooks.set_gasp_volume, -10000);
        RelojJadeo -= DeltaT;
    } else if (load > 30) {
        const long c = std::min(std::lround((load - 30) * 5), 255L);
        draw_load_overlay(c < 255 ? static_cast<uint32_t>(c) << 24 | 0x00FFFF : 0xFF000000u);
        if (RelojJadeo <= 0) call(frame_hooks.set_gasp_volume, 0);
        RelojJadeo = 2;
    } else if (load < -20) {
        const long c = std::min(std::lround(-(load + 20) / 20 * 255), 255L);
        draw_load_overlay(static_cast<uint32_t>(c) << 24 | 0xFFFFFF);
    } else {
        silence_gasp_while_timer_runs();
    }
}

Matrix frame_view_matrix() {
    const ViewSelectors sel = frame_hooks.view_selectors ? frame_hooks.view_selectors() : ViewSelectors{};
    static const Glider none{};
    const Glider& g = CameraGlider >= 1 && CameraGlider <= Gliders.upper() ? Gliders[CameraGlider] : none;
    Matrix view = ViewMode == 0 ? cockpit_view(g, sel) : sel.padlock ? padlock_view(g, sel) : outside_view(g, sel);
    DirBillboard = vec3_normalize(DirBillboard);
    call(frame_hooks.Calcula_BillBoards);
    return view;
}

void Render_Frame() {
    if (!gfx_device) return;   // nothing to draw on before the device is made
    try {
        if (HayWBuffer) ModoZ = 2;
        clear_depth_buffer();
        begin_scene_with_fog();
        set_view_and_look_at();
        draw_sky();
        draw_high_contrails();
        draw_ground();
        draw_trails();
        draw_stratus_from_above();
        split_depth_buffer();
        draw_low_glider_shadows();
        draw_explosions();
        draw_cockpit_interiors_and_pilots();
        draw_aircraft_and_near_objects();
        draw_aircraft_attachments();
        draw_panel_map_sounds_and_instruments();
        draw_hud_text();
        draw_message_lines();
        draw_cockpit_labels();
        draw_exit_prompt();
    } catch (...) {
        // A frame that failed part-way is dropped; the next pass draws a new one.
        device().end_scene();
        return;
    }
    device().end_scene();
    present_frame();
}

void reset_frame_order_globals() {
    frame_hooks = FrameHooks{};
    PosOjo = PosCamara = DesvioCamara = DirVista = PosObjetivo = PuntoMira = DirBillboard = Vec3{};
    MiradaLimitada = false;
    ModoZ = 1;
    HayWBuffer = false;
    EtapaSuelo = 0;
    RelojJadeo = 0;
    PosMotor.redim(0), AltMira.redim(0);
}

}  // namespace vant
