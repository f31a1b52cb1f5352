// The frame in its fixed order. Each step is one plain function; the order of the calls in
// Render_Frame is the order on the screen, back to front.
#include "frame/frame_order.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "platform/random/random.h"
#include "frame/flight_computer.h"
#include "frame/frame_passes_internal.h"
#include "frame/sprite_instruments.h"
#include "frame/trails.h"
#include "records/records.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace vant {

FrameHooks frame_hooks;
bool EnSombraNube = false;
bool skip_drawing = false;
float FuerzaSombra = 0, FactorSombra = 1, PesoSombra = 0;
std::unique_ptr<Font> FuenteHUD, FuentePregunta;
Vec3 PosOjo, PosCamara, DesvioCamara, DirVista, PosObjetivo, PuntoMira, DirBillboard;
uint32_t ModoZ = 1;
bool HayWBuffer = false;
OneBasedTable<float> PosMotor{"PosMotor"}, AltMira{"AltMira"};
float RelojJadeo = 0;
OneBasedTable<Vector3> PosEstelaAlta{"PosEstelaAlta"};
int16_t NumEstelaAlta = 0;

namespace {

constexpr uint32_t kClearTarget = 1, kClearDepth = 2;
constexpr float kStratusAltitude = 5000;
constexpr float kContrailCeiling = 10000;   // m: from there up the strips would be seen from above
constexpr float kContrailSpeed = 250;       // m/s along +z
constexpr float kContrailReach = 60000;     // m ahead of the own glider before a strip starts over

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

void set_full_screen_viewport() {
    Device& d = device();
    d.set_viewport(Viewport{0, 0, d.back_buffer_width(), d.back_buffer_height(), 0, 1});
}

void clear_depth_buffer() { device().clear(kClearDepth, 0, 1.0f, 0); }

// The sky and the ground do not always meet: from low outside views a sliver of the horizon lies
// between the sky's lower rim and the ground's far edge. It shows the haze, not whatever the
// last frame or the cockpit left there.
void clear_to_haze() { device().clear(kClearTarget | kClearDepth, ColorNiebla, 1.0f, 0); }

void begin_scene_with_fog() {
    if (!device().begin_scene()) throw FrameError("begin scene");
    device().set_render_state(RenderState::FogEnable, 1);
}

// Keeps the padlocked look from dropping through the cockpit floor: the further the eye turns
// from straight ahead, the higher the lowest allowed look.
void limit_look_down(const Glider& g) {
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
    // The target label then shows even on screen (EtiquetasEnCabina is the Y key's EtiquetasAlternas).
    if (EtiquetasAlternas != 0) EtiquetaForzada = -1;
}

Matrix cockpit_view(const Glider& g, const ViewSelectors& sel) {
    if (sel.padlock) limit_look_down(g);
    PuntoMira = vec3_add(PosCamara, DirVista);
    DirBillboard = vec3_scale(DirVista, -1);
    return matrix_look_at_lh(PosCamara, PuntoMira, vec(g.EjeVertical));
}

Matrix padlock_view(const Glider& g, const ViewSelectors& sel) {
    const Vec3 p = vec(g.Posicion);
    if (sel.reverse) {
        DirVista = vec3_subtract(PosObjetivo, p), PuntoMira = PosObjetivo;
    } else if (sel.target_point) {
        const int16_t k = std::clamp<int16_t>(PuntoMostrado, 1, 11);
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

// The camera placement of the pass, and what the world and model drawers read of this frame's
// view: they place everything relative to the render origin, the eye.
void take_camera() {
    PosOjo = vec(CameraEye);
    PosCamara = vec(OjoCamara);
    DesvioCamara = vec(ReferenciaCabina);
    DirVista = vec(DireccionVista);
    PosObjetivo = vec(PuntoCandado);
    OrigenRender = CameraEye;
    AlturaCamara = CameraEye.y - SueloBajoOjo;
    AnguloVision = CampoVision;
}

void publish_view() {
    // The padlock views and the look-down limit turn the view; the next placement starts there.
    DireccionVista = {DirVista.x, DirVista.y, DirVista.z};
    CamaraDirInversa = DirBillboard;
    CamaraMira = {PuntoMira.x, PuntoMira.y, PuntoMira.z};
    CamaraDir = {DirVista.x, DirVista.y, DirVista.z};
}

void set_view_and_look_at() {
    EtiquetaForzada = 0;
    take_camera();
    const Matrix view = frame_view_matrix();
    device().set_transform(TransformState::View, view);
}

void draw_sky() {
    device().set_render_state(RenderState::ZEnable, 0);
    device().set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    // The staged terrain rebuild's timer (EtapaSuelo): no sky on the pass that commits at 0.01.
    if (TemporizadorSuelo != 0.01f) Render_Sky();
}

// The strips keep moving while hidden, so they are where they should be when the eye comes down.
void draw_high_contrails() {
    Device& d = device();
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_render_state(RenderState::FogEnable, 0);
    d.set_render_state(RenderState::Lighting, 0);
    d.set_texture_stage_state(0, TextureStageState::AddressU, static_cast<uint32_t>(TextureAddress::Wrap));
    d.set_texture_stage_state(0, TextureStageState::AddressV, static_cast<uint32_t>(TextureAddress::Wrap));
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    d.set_stream_source(0, TrailBuffer, TamVertice);
    d.set_vertex_shader(fvf::Lit);
    d.set_texture(0, TexTrail);
    const float own_z = Gliders.contains(1) ? Gliders[1].Posicion.z : 0;
    const bool shown = eye_altitude() < kContrailCeiling;
    for (int k = 1; k <= NumEstelaAlta && PosEstelaAlta.contains(k); ++k) {
        Vector3& p = PosEstelaAlta[k];
        p.z += kContrailSpeed * DeltaT;
        if (p.z > own_z + kContrailReach) p.z = own_z - (picture_random() + 1) * kContrailReach;
        if (!shown) continue;
        d.set_transform(TransformState::World, matrix_translation(p.x - PosOjo.x, p.y - PosOjo.y, p.z - PosOjo.z));
        d.draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    }
}

void set_fog_density(float density) {
    device().set_render_state(RenderState::FogDensity, std::bit_cast<uint32_t>(density));
}

void set_far_world_states() {
    Device& d = device();
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
    d.set_render_state(RenderState::FogEnable, 1);
    d.set_render_state(RenderState::Lighting, 1);
    d.set_texture_stage_state(0, TextureStageState::AddressU, static_cast<uint32_t>(TextureAddress::Clamp));
    d.set_texture_stage_state(0, TextureStageState::AddressV, static_cast<uint32_t>(TextureAddress::Clamp));
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
}

// The cloud pass draws each cloud once a frame and marks it; the marks start afresh every frame,
// and a cell without a cloud starts marked.
void reset_cloud_marks() {
    for (int32_t i = Nubes.lower1(); i <= Nubes.upper1(); ++i)
        for (int32_t j = Nubes.lower2(); j <= Nubes.upper2(); ++j) {
            Tipo_Nube& cloud = Nubes(i, j);
            cloud.drawn = cloud.state <= 0 ? -1 : 0;
        }
}

// The structure pass counts the records of each object it meets so that an object filed under
// several cells is drawn once; the counts start afresh every frame.
void reset_structure_counts() {
    for (int32_t k = 1; k <= GruposEstructuras.upper(); ++k) GruposEstructuras[k].drawn = 0;
}

void draw_far_world() {
    set_far_world_states();
    reset_cloud_marks();
    set_fog_density(FactorNiebla * 0.000119f);
    Render_Ground(matrix_translation(CentroSuelo[0] - PosOjo.x, -PosOjo.y, CentroSuelo[2] - PosOjo.z));
    reset_structure_counts();
    set_fog_density(FactorNiebla * 0.00003f);
}

void draw_stratus_from_above() {
    Device& d = device();
    d.set_render_state(RenderState::Lighting, 1);
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
    if (eye_altitude() > kStratusAltitude) Render_Stratus();
}

// The veil while the eye is well above the base of the nearest cloud, thicker deeper in it.
void draw_inside_cloud(const Tipo_Nube& cloud) {
    const float d = CosenoNubeCercana;
    if (!(d < 0.7f)) return;
    const float h = TechoTermica - AlturaCamara;
    if (!(h < -400)) return;
    const float s = cloud.strength;
    const float level = h < -700 ? (0.7f - d) * s / 0.4f : (0.7f - d) * s / ((h + 400) * 0.2f / 300 + 0.6f);
    float alpha = level * 255;
    Render_Dentro_Nube(alpha);
}

void test_cloud_shadow(const Tipo_Nube& cloud) {
    if (!Gliders.contains(CameraGlider)) return;
    const Glider& g = Gliders[CameraGlider];
    const float t = TechoTermica - (g.Posicion.y - SueloBajoOjo);
    if (!(t > 0)) return;
    const float dx = SolVector.x * t + (cloud.x - g.Posicion.x);
    const float dz = SolVector.z * t + (cloud.z - g.Posicion.z);
    const float r2 = dx * dx + dz * dz;
    if (!(r2 < 810000)) return;
    EnSombraNube = true;
    FuerzaSombra = (900 - std::sqrt(r2)) / 900 * cloud.strength;
    FactorSombra = 1 - 0.3f * FuerzaSombra;
    PesoSombra = 1 / (FuerzaSombra + 0.001f) - 0.999f;
}

// With a w-buffer the far world keeps it; the near world gets a fresh z-buffer and a short
// projection so that cockpit and gliders keep their depth precision.
void split_depth_buffer() {
    if (!HayWBuffer) return;
    ModoZ = 1;
    ZBufferMode = ModoZ;
    clear_depth_buffer();
    call(frame_hooks.Recupera_3DInit1);
}

void set_shadow_states() {
    Device& d = device();
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::Modulate));
    d.set_texture_stage_state(0, TextureStageState::AlphaArg1, texture_arg::Texture);
    d.set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::TFactor);
    d.set_stream_source(0, VB_Sombra, TamVertice);
    d.set_vertex_shader(0x1D2);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
}

void draw_low_glider_shadows() {
    set_shadow_states();
    for (int i = 1; i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        const float h = g.AlturaSuelo;
        if (!(g.DistanciaCamara < 1500 && h < 300)) continue;
        const bool x_model = g.Tipo >= 1 && g.Tipo <= GliderTypes.upper() && GliderTypes[g.Tipo].ModeloX > 0;
        const float alpha = (x_model ? 170 : 200) - h / 2;
        device().set_render_state(RenderState::TextureFactor,
                                  static_cast<uint32_t>(std::clamp(std::lround(alpha), 0L, 255L)) << 24 | 0xFFFFFF);
        if (g.Estrellado == 0) {
            device().set_texture(0, TexGliderShadow.contains(i) ? TexGliderShadow[i] : 0);
            Render_Shadow(i);
        } else if (g.EnTierra != 0) {
            device().set_texture(0, TexTreeShadow);
            if (HayWBuffer) device().set_render_state(RenderState::ZEnable, ModoZ);
            Render_Crash(i);
            device().set_render_state(RenderState::ZEnable, 0);
        }
    }
}

void draw_panel_map_sounds_and_instruments(const HudValues& values) {
    draw_panel_and_map();
    // The map hangs over the panel in the own cockpit view, drawn without depth after it.
    if (MapaVisible != 0 && ViewMode == 0 && CameraGlider == 1 && Gliders.contains(1)) {
        MapView view = frame_hooks.map_view ? frame_hooks.map_view() : MapView{};
        view.assistance_level = values.assistance_level;
        Render_Mapa(view);
    }
    load_overlay_and_gasp();
    draw_instruments(values.assistance_level);
}

void draw_load_overlay(uint32_t argb) {
    if (!Sprite2D || TexRedVision == 0) return;
    const TextureDesc desc = device().texture_desc(TexRedVision);
    if (desc.width == 0 || desc.height == 0) return;
    // The bitmap stretched over the whole back buffer.
    const Vec2 scaling{static_cast<float>(device().back_buffer_width()) / static_cast<float>(desc.width),
                       static_cast<float>(device().back_buffer_height()) / static_cast<float>(desc.height)};
    Sprite2D->begin();
    Sprite2D->draw(TexRedVision, scaling, {0, 0}, 0, {0, 0}, argb);
    Sprite2D->end();
}

void silence_gasp_while_timer_runs() {
    if (RelojJadeo >= 0) {
        call(frame_hooks.set_gasp_volume, -10000);
        RelojJadeo -= DeltaT;
    }
}

// The HUD lines, then the message lines and the cockpit labels it hands on, then the exit
// question over all of them. Without the start-up's fonts there is no text to draw.
void draw_texts(HudValues values) {
    if (!FuenteHUD || !FuentePregunta || !Sprite2D) return;
    Device& d = device();
    const OverlayTarget target =
        make_overlay_target(static_cast<int32_t>(d.back_buffer_width()), static_cast<int32_t>(d.back_buffer_height()),
                            *Sprite2D, *FuenteHUD, *FuentePregunta, TexInsideCloud);
    values.point_size = FuenteHUD->point_size();
    values.labels = VerEtiquetas != 0 || EtiquetasAlternas != 0;
    values.message_lines = [&target] { draw_message_lines(target); };
    values.instrument_sprite = InstrumentSprite;
    values.put_labels = Pone_Labels;
    draw_hud_text(target, values);
    if (EstadoSalida >= 1) draw_exit_prompt(target);
}

}  // namespace

void draw_inside_cloud_and_test_shadow() {
    device().set_render_state(RenderState::ZEnable, 0);
    EnSombraNube = false;
    if (NubeCercana[0] == 0 || !VerNubes || !Nubes.contains(NubeCercana[0], NubeCercana[1])) return;
    const Tipo_Nube& cloud = Nubes(NubeCercana[0], NubeCercana[1]);
    draw_inside_cloud(cloud);
    test_cloud_shadow(cloud);
}

uint32_t load_overlay_colour(float load) {
    if (load > 30) {
        const long c = std::min(std::lround((load - 30) * 5), 255L);
        return c < 255 ? static_cast<uint32_t>(c) << 24 | 0x00FFFF : 0xFF000000u;
    }
    if (load < -20) {
        const long c = std::min(std::lround(-(load + 20) / 20 * 255), 255L);
        return static_cast<uint32_t>(c) << 24 | 0xFFFFFF;
    }
    return 0;
}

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
        draw_load_overlay(load_overlay_colour(load));
        if (RelojJadeo <= 0) call(frame_hooks.set_gasp_volume, 0);
        RelojJadeo = 2;
    } else if (load < -20) {
        draw_load_overlay(load_overlay_colour(load));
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
    publish_view();
    Calcula_BillBoards();
    return view;
}

void Render_Frame() {
    if (!gfx_device || skip_drawing) return;   // nothing to draw on before the device is made
    try {
        if (HayWBuffer) ModoZ = 2;
        ZBufferMode = ModoZ;
        // The texture compositions of the pass leave their own small viewport behind.
        set_full_screen_viewport();
        clear_to_haze();
        begin_scene_with_fog();
        set_view_and_look_at();
        keep_scene_above_panel();
        draw_sky();
        // A software renderer only starts on what it was handed: the sky, which fills the screen,
        // is drawn while the world is prepared, the world while the cockpit is.
        device().flush();
        draw_high_contrails();
        const AttachmentInputs inputs = frame_hooks.attachment_inputs ? frame_hooks.attachment_inputs() : AttachmentInputs{};
        draw_far_world();
        device().flush();
        Render_Trails(inputs.sin_computadores);
        draw_stratus_from_above();
        draw_inside_cloud_and_test_shadow();
        split_depth_buffer();
        draw_low_glider_shadows();
        Render_Explosions();
        draw_cockpit_interiors();
        draw_aircraft_and_near_objects();
        aircraft_attachments_pass(inputs);
        call(frame_hooks.scene_drawn);
        device().flush();
        const HudValues values = frame_hooks.hud_values ? frame_hooks.hud_values() : HudValues{};
        device().set_scissor(std::nullopt);
        draw_panel_map_sounds_and_instruments(values);
        draw_texts(values);
    } catch (...) {
        // A frame that failed part-way is dropped; the next pass draws a new one.
        device().set_scissor(std::nullopt);
        device().end_scene();
        return;
    }
    device().end_scene();
    device().present();
}

void create_text_font(int n, float point_size, bool bold) {
    if (!gfx_device) return;
    std::unique_ptr<Font> font = Font::create(*gfx_device, point_size, bold);
    switch (n) {
    case 1: FuenteHUD = std::move(font); break;
    case 2: FuenteReferencias = std::move(font); break;
    case 3: FuenteEtiquetas = std::move(font); break;
    case 4: FuenteComputador = std::move(font); break;
    case 5: FuentePregunta = std::move(font); break;
    default: break;
    }
}

void release_text_fonts() {
    FuenteHUD.reset(), FuenteReferencias.reset(), FuenteEtiquetas.reset();
    FuenteComputador.reset(), FuentePregunta.reset();
}

void reset_frame_order_globals() {
    frame_hooks = FrameHooks{};
    EnSombraNube = false;
    skip_drawing = false;
    FuerzaSombra = 0, FactorSombra = 1, PesoSombra = 0;
    FuenteHUD.reset(), FuentePregunta.reset();
    PosOjo = PosCamara = DesvioCamara = DirVista = PosObjetivo = PuntoMira = DirBillboard = Vec3{};
    ModoZ = 1;
    HayWBuffer = false;
    RelojJadeo = 0;
    PosEstelaAlta.clear();
    NumEstelaAlta = 0;
    PosMotor.redim(0), AltMira.redim(0);
}

}  // namespace vant
