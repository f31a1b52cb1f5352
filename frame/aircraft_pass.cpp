// The aircraft and near objects of the frame: birds, the gliders grouped by model kind and type,
// the bars of the text models, the shots of the dogfight and their gun smoke, the dust blown up
// by engines on the ground and the canopy flashes of gliders seen from ahead and above. Every
// world transform is relative to the eye.
#include <cmath>
#include <numbers>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "frame/frame_order.h"
#include "frame/frame_passes_internal.h"
#include "frame/square_batch.h"
#include "records/records.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace vant {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int16_t kTrue = -1;
constexpr float kGunClockPeriod = 1.0f / 8;   // s: a gun sounds only when its clock reads 0
// White: the puffs keep the smoke texture's colours.
constexpr uint32_t kGunSmokeFactor = 10u << 24 | 0xFFFFFF;

// The side of the next tracer; it alternates across frames so that the guns take turns.
int16_t tracer_side = 1;
// Up to 500 gun-smoke puffs a frame, drawn in one call.
SquareBatch smoke;

Device& device() { return *gfx_device; }

void set_state(RenderState s, uint32_t v) { device().set_render_state(s, v); }
void set_cull(Cull c) { set_state(RenderState::CullMode, static_cast<uint32_t>(c)); }

void set_wrap(TextureAddress a) {
    device().set_texture_stage_state(0, TextureStageState::AddressU, static_cast<uint32_t>(a));
    device().set_texture_stage_state(0, TextureStageState::AddressV, static_cast<uint32_t>(a));
}

int16_t model_of(int16_t type) {
    return type >= 1 && type <= GliderTypes.upper() ? GliderTypes[type].ModeloX : 0;
}

void bind_type(int16_t type) {
    device().set_texture(0, TexGlider.contains(type) ? TexGlider[type] : 0);
    device().set_stream_source(0, VB_Modelo.contains(type) ? VB_Modelo[type] : 0, TamVertice);
}

// A flock is the leader and four followers behind it, the outer two rising and sinking with
// the loop's oscillator.
void draw_flock(int16_t b) {
    Glider& bird = Gliders[b];
    bird.EnTermica = 0;
    const float o = OndaTriangular;
    const float x = bird.Posicion.x, y = bird.Posicion.y, z = bird.Posicion.z;
    const float lx = bird.EjeFrontal.x, lz = bird.EjeFrontal.z, sx = bird.EjeLateral.x, sz = bird.EjeLateral.z;
    Render_Bird(b, x, y, z, 0);
    Render_Bird(b, x - (o / 30 + 2) * lx + 2 * sx, y + o / 20, z - 2 * lz + 2 * sz, kPi / 2);
    Render_Bird(b, x - (o / 30 + 2) * lx - 2 * sx, y, z - 2 * lz - 2 * sz, kPi / 3);
    Render_Bird(b, x - 4 * lx + 4 * sx, y, z - 4 * lz + 4 * sz, kPi / 5);
    Render_Bird(b, x - 6 * lx + 6 * sx, y + o / 20, z - 6 * lz + 6 * sz, kPi / 2);
}

void draw_birds() {
    set_cull(Cull::None);
    for (int t = 1; t <= NumBirdTypes; ++t) {
        const int16_t type = static_cast<int16_t>(NumTipos + t);
        bind_type(type);
        const bool flock = BirdTypes[t].flag2 != 0;
        for (int b = NumGliders + 1; b <= NumGliders + NumAves; ++b) {
            if (!Gliders.contains(b)) break;
            const Glider& bird = Gliders[b];
            if (bird.Tipo != type || !(bird.DistanciaCamara < 1000)) continue;
            if (flock) draw_flock(b);
            else Render_Bird(b, bird.Posicion.x, bird.Posicion.y, bird.Posicion.z, 0);
        }
    }
}

uint32_t scaled_colour(uint32_t argb, float k) {
    auto channel = [&](int shift) {
        const float c = static_cast<float>(argb >> shift & 0xFF) * k;
        return static_cast<uint32_t>(std::clamp(std::lround(c), 0L, 255L)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

void draw_text_model_gliders() {
    set_cull(Cull::Cw);
    set_state(RenderState::SpecularEnable, 1);
    set_state(RenderState::LocalViewer, 1);
    device().set_vertex_shader(0x1D2);
    for (int t = 1; t <= NumTipos; ++t) {
        if (model_of(t) != 0) continue;
        bind_type(t);
        for (int i = first_visible_glider(); i <= NumGliders; ++i) {
            if (Gliders[i].Tipo != t || Gliders[i].DistanciaCamara > 2000) continue;
            if (i == CameraGlider && EnSombraNube) {
                set_state(RenderState::Ambient, scaled_colour(ColorSol, FactorSombra));
                Render_Glider(i, false);
                set_state(RenderState::Ambient, ColorSol);
            } else {
                Render_Glider(i, false);
            }
        }
    }
}

void draw_bars() {
    device().set_texture(0, TexArc);
    for (int i = 1; i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        if (!(g.DistanciaCamara < 1000) || model_of(g.Tipo) > 0 || !GliderTypes.contains(g.Tipo)) continue;
        const AircraftDef& type = GliderTypes[g.Tipo];
        for (int32_t r = type.PrimeraLineaModelo; r < type.PrimeraLineaModelo + type.LineasModelo; ++r) {
            if (!Barras.contains(r)) break;
            const Tipo_Barra& bar = Barras[r];
            Render_Bar(bar.Extremo1, bar.Extremo2, bar.Grosor, i);
            if (bar.Espejo > 0) {
                const Vector3 a{bar.Extremo1.x, bar.Extremo1.y, -bar.Extremo1.z};
                const Vector3 b{bar.Extremo2.x, bar.Extremo2.y, -bar.Extremo2.z};
                Render_Bar(a, b, bar.Grosor, i);
            }
        }
    }
}

void set_sun_specular(float k) {
    LuzSol.specular = {k, k, k, 1};
    device().set_light(0, LuzSol);
}

void draw_x_model_gliders() {
    set_state(RenderState::AlphaBlendEnable, 1);
    set_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    set_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    set_cull(Cull::Ccw);
    set_wrap(TextureAddress::Wrap);
    for (int i = 1; i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        if (!(g.DistanciaCamara < 2000) || model_of(g.Tipo) <= 0) continue;
        const float k = GliderTypes[g.Tipo].Especular;
        set_sun_specular(k > 0 ? k : 1.5f);
        Render_xGlider(i, false);
    }
    set_sun_specular(2);
    set_wrap(TextureAddress::Clamp);
}

void restore_lighting() {
    Device& d = device();
    d.set_vertex_shader(0x1D2);
    d.set_material(MaterialEstandar);
    d.set_light(0, LuzSol);
    d.light_enable(0, true);
    set_state(RenderState::Lighting, 1);
    set_state(RenderState::Ambient, ColorSol);
    set_state(RenderState::ZEnable, ModoZ);
}

void modulate_by_factor(uint32_t factor) {
    Device& d = device();
    d.set_texture_stage_state(0, TextureStageState::ColorOp, static_cast<uint32_t>(TextureOp::Modulate));
    d.set_texture_stage_state(0, TextureStageState::ColorArg1, texture_arg::Texture);
    d.set_texture_stage_state(0, TextureStageState::ColorArg2, texture_arg::TFactor);
    set_state(RenderState::TextureFactor, factor);
}

void draw_sprite_at(const Matrix& shape, float x, float y, float z) {
    Matrix world = shape;
    world.m[3][0] = x - PosOjo.x, world.m[3][1] = y - PosOjo.y, world.m[3][2] = z - PosOjo.z;
    device().set_transform(TransformState::World, world);
    device().draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
}

// The guns' clocks run on every frame; a clock past 1/8 s returns to 0, the only reading at which
// its gun may sound again.
void run_gun_clocks() {
    RelojDisparoPropio += DeltaT;
    if (kGunClockPeriod < RelojDisparoPropio) RelojDisparoPropio = 0;
    RelojDisparoOtros += DeltaT;
    if (kGunClockPeriod < RelojDisparoOtros) RelojDisparoOtros = 0;
    TemporizadorImpacto -= DeltaT;
}

void draw_shots() {
    if (!HayDisparos) return;
    Device& d = device();
    d.set_vertex_shader(fvf::Lit);
    d.set_material(MaterialEstandar);
    ShotDrawing drawing;
    drawing.device = &d;
    give_shot_meshes(drawing);
    drawing.shot_texture = TexShot;
    drawing.impact_texture = TexGroundShot;
    drawing.billboard = MatBillBoardFrontal;
    drawing.world_origin = PosOjo;
    drawing.tracer_side = tracer_side;
    for (int i = 1; i <= NumGliders; ++i)
        if (Disparando.contains(i) && Disparando[i] != 0) ShootList(i, drawing);
    tracer_side = drawing.tracer_side;
    set_cull(Cull::Ccw);
    run_gun_clocks();
}

// The puffs age here; the flag stays up while one lives, so the frame after the last one dies
// still walks the table once and then stops looking. A spent puff reads 0 again: the shots look
// for entries at 0 to leave new smoke in, and a table of small negative lives would stay full.
void draw_gun_smoke() {
    if (HumoDisparoActivo == 0) return;
    HumoDisparoActivo = 0;
    Device& d = device();
    d.set_stream_source(0, QuadTextura, TamVertice);
    d.set_vertex_shader(fvf::Lit);
    d.set_material(MaterialEstandar);
    modulate_by_factor(kGunSmokeFactor);
    d.set_texture(0, TexSmoke);
    // The shared square is half the smoke square's side, hence the doubled scale. The mirrored
    // camera basis turns the square's front to the eye under the gliders' counter-clockwise culling.
    const float spin = static_cast<float>(std::fmod(NowMs / 2000.0, 2 * 3.14159265358979));
    const Matrix spin_facing = matrix_multiply(matrix_rotation_x(spin), MatBillBoardFrontal);
    smoke.take_corners(QuadTextura);
    for (int32_t k = 1; k <= kGunSmokeEntries && HumoDisparoVida.contains(k); ++k) {
        float& life = HumoDisparoVida[k];
        if (!(life > 0)) continue;
        life -= DeltaT;
        if (!(life > 0)) {
            life = 0;
            continue;
        }
        HumoDisparoActivo = kTrue;
        const float s = 2 * life * life / 1500;
        const Vector3& p = HumoDisparoPos[k];
        smoke.add(matrix_multiply(matrix_scaling(1, s, s), spin_facing),
                  {p.x - PosOjo.x, p.y - PosOjo.y, p.z - PosOjo.z});
    }
    smoke.draw();
    d.set_stream_source(0, QuadTextura, TamVertice);
    d.set_texture_stage_state(0, TextureStageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
}

bool raises_dust(const Glider& g) {
    return g.EstadoMotor > 0 && g.DistanciaCamara < 300 && g.EnTierra != 0 && g.FuerzaMotor > 100 &&
           g.VelocidadRuedas > 1;
}

// The ten puff phases are shared, so every dusty glider advances them again.
void draw_prop_wash_dust() {
    if (!(AlturaCamara < 50)) return;
    set_cull(Cull::None);
    set_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    set_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    const float a = std::clamp(250 - 5 * AlturaCamara, 0.0f, 255.0f);
    modulate_by_factor(static_cast<uint32_t>(std::lround(a)) << 24 | 0xFFFFFF);
    // The factor's alpha thins the dust; without it every puff showed at the texture's full
    // alpha, so that dust by the eye browned the whole view.
    Device& d = device();
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::Modulate));
    d.set_texture_stage_state(0, TextureStageState::AlphaArg1, texture_arg::Texture);
    d.set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::TFactor);
    for (int i = first_visible_glider(); i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        if (!raises_dust(g)) continue;
        device().set_texture(0, TexPolvo);
        device().set_stream_source(0, PolvoBuffer, TamVertice);
        for (int32_t k = 1; k <= 10 && FasePolvo.contains(k); ++k) {
            const float size = FasePolvo[k] * 25;
            FasePolvo[k] += DeltaT * 0.7f;
            if (FasePolvo[k] > 1) FasePolvo[k] -= 1;
            if (FasePolvo[k] > 2) FasePolvo[k] = 0;
            const Matrix shape = matrix_multiply(matrix_scaling(1, size / 4, size / 2), MatBillBoardInclinado);
            const float x = g.Posicion.x - size * g.EjeFrontal.x, z = g.Posicion.z - size * g.EjeFrontal.z;
            // A puff close enough to fill the view would cover it whole: it thins out as the eye
            // nears it, as a pilot rolling behind the tow plane looks through the dust, not at it.
            const float dx = x - PosOjo.x, dy = g.CotaSuelo + size / 8 - PosOjo.y, dz = z - PosOjo.z;
            const float eye = std::sqrt(dx * dx + dy * dy + dz * dz);
            const float inside = std::clamp((eye - size / 2) / (1.5f * size + 1), 0.0f, 1.0f);
            set_state(RenderState::TextureFactor, static_cast<uint32_t>(std::lround(a * inside)) << 24 | 0xFFFFFF);
            draw_sprite_at(shape, x, g.CotaSuelo - size / 10, z);
        }
    }
    d.set_texture_stage_state(0, TextureStageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
}

// A glint off the canopy of a glider coming toward the viewer from below; at most five a frame.
// The tilted basis keeps the square full face to the eye and its front toward it under the
// clockwise culling.
void draw_canopy_flashes() {
    Device& d = device();
    d.set_stream_source(0, VBFlash, TamVertice);
    d.set_texture(0, TexFlash);
    set_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcColor));
    set_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
    set_state(RenderState::FogEnable, 0);
    set_cull(Cull::Cw);
    int flashes = 0;
    for (int i = first_visible_glider(); i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        const float dist = g.DistanciaCamara;
        if (g.EnTierra != 0 || !(dist < 6000 && dist > 30)) continue;
        const Vec3 v{g.Posicion.x - PosCamara.x - DesvioCamara.x, g.Posicion.y - PosCamara.y - DesvioCamara.y,
                     g.Posicion.z - PosCamara.z - DesvioCamara.z};
        const Vec3 l{g.EjeFrontal.x, g.EjeFrontal.y, g.EjeFrontal.z}, u{g.EjeVertical.x, g.EjeVertical.y, g.EjeVertical.z};
        const float a = vec3_dot(l, v);
        if (!(a < 0 && vec3_dot(u, v) < 0)) continue;
        if (++flashes > 5) break;
        const float s = (4 * a / vec3_length(v) + dist / 16) * AzarPaso;
        const Point4 pilot = PosicionPiloto.contains(g.Tipo) ? PosicionPiloto[g.Tipo] : Point4{};
        const Matrix shape = matrix_multiply(matrix_scaling(0, s, s), MatBillBoardInclinado);
        draw_sprite_at(shape, g.Posicion.x - (pilot.x - 0.4f) * l.x + pilot.y * u.x,
                       g.Posicion.y - (pilot.x - 0.4f) * l.y + pilot.y * u.y,
                       g.Posicion.z - (pilot.x - 0.4f) * l.z + pilot.y * u.z);
    }
}

void set_closing_states() {
    set_state(RenderState::FogEnable, 1);
    set_state(RenderState::AlphaBlendEnable, 1);
    set_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    set_cull(Cull::None);
    set_state(RenderState::ZEnable, ModoZ);
}

}  // namespace

void reset_aircraft_pass_globals() { tracer_side = 1; }

int16_t first_visible_glider() { return ViewMode == 0 && CameraGlider == 1 ? 2 : 1; }

void draw_aircraft_and_near_objects() {
    draw_birds();
    draw_text_model_gliders();
    draw_bars();
    draw_x_model_gliders();
    draw_shots();
    set_state(RenderState::ZEnable, 0);
    set_state(RenderState::Lighting, 0);
    draw_gun_smoke();
    restore_lighting();
    draw_prop_wash_dust();
    draw_canopy_flashes();
    set_closing_states();
}

}  // namespace vant
