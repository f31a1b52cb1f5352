// Trails and explosions: camera-facing squares of the shared 250 m quad, each placed relative to
// the eye and faded through the texture factor, or, for the trails of the first table, through the
// alpha of its own corners.
#include "frame/trails.h"

#include <algorithm>
#include <cmath>

#include "flight/flight.h"
#include "flight/trails.h"
#include "frame/frame_order.h"
#include "frame/square_batch.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "terrain/terrain.h"
#include "world/billboards.h"

namespace vant {

// Turns the trail tables and the explosion records into alpha-blended squares. Render_Trails draws
// the flames one by one, their fade in the texture factor, then collects the first table's squares
// between start_batch and end_batch. The collecting steps share puff_texture and puff_alpha:
// batch_texture and batch_alpha must run before the queue_at they are meant for, since queue_at
// takes the alpha of that moment. Render_Explosions moves its records on by DeltaT as it draws, so
// a second call in a frame would age them twice.
OneBasedTable<Tipo_Explosion> Explosiones{"Explosiones"};

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFlameRange2 = 90000;   // m^2: the second table beyond 300 m is not drawn
constexpr float kFlameLife = 3, kPuffLife = 10;   // s
constexpr float kExplosionRise = 0.07f, kFlashLife = 0.227f;

Vec3 vec(const Vector3& v) { return {v.x, v.y, v.z}; }

void set_alpha(float alpha) {
    // Clamped before the shift: 256 would lose its top bit there and come out as fully
    // transparent.
    const int32_t a = std::clamp(round_to_int32(alpha), 0, 255);
    gfx_device->set_render_state(RenderState::TextureFactor, static_cast<uint32_t>(a) << 24 | 0x00FFFFFF);
}

// The first table's squares in draw order, one draw per run of one texture; each square's fade
// goes into its corners' alpha, which the stage takes in place of the texture factor.
SquareBatch puffs;
// Texture of the squares now waiting in puffs; 0 until the pass meets its first trail.
TextureHandle puff_texture = 0;
int32_t puff_alpha = 0;

void batch_texture(TextureHandle t) {
    // The waiting squares belong to the old texture, so they are drawn before it changes. Depth
    // testing is off, so slot order decides what covers what: steam, smoke, steam, steam takes
    // three draws and is not regrouped into two.
    if (t != puff_texture) {
        gfx_device->set_texture(0, puff_texture);
        puffs.draw();
    }
    puff_texture = t;
}

void batch_alpha(float alpha) { puff_alpha = std::clamp(round_to_int32(alpha), 0, 255); }

// Queues the shared square turned by m and placed at p relative to the eye.
void queue_at(const Matrix& m, Vec3 p) { puffs.add(m, vec3_subtract(p, PosOjo), puff_alpha); }

void start_batch() {
    puffs.take_corners(QuadTextura);
    puff_texture = 0;
    gfx_device->set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::Diffuse);
}

void end_batch() {
    // The last run has no texture change after it to draw it, so it is drawn here.
    gfx_device->set_texture(0, puff_texture);
    puffs.draw();
    Device& d = *gfx_device;
    d.set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::TFactor);
    // Drawing from user memory leaves stream 0 unset in Direct3D, so the shared quad is bound
    // again for later draws.
    d.set_stream_source(0, QuadTextura, TamVertice);
}

// Places m at p relative to the eye and draws the quad.
void draw_at(Matrix m, Vec3 p) {
    // Row 3 is the translation. The eye is subtracted here, so the view matrix must turn the scene
    // without moving it.
    m.m[3][0] = p.x - PosOjo.x;
    m.m[3][1] = p.y - PosOjo.y;
    m.m[3][2] = p.z - PosOjo.z;
    m.m[3][3] = 1;
    gfx_device->set_transform(TransformState::World, m);
    gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
}

// Scaled square facing the view, spun by `spin` about its own axis.
Matrix facing(float sy, float sz, float spin) {
    // The quad lies in its own yz plane, so a turn about x spins it in place. Scaling comes first,
    // while sy and sz still run along its edges.
    return matrix_multiply(matrix_multiply(matrix_scaling(1, sy, sz), matrix_rotation_x(spin)), MatBillBoardFrontal);
}

// The rotation whose rows are a, b and c.
Matrix rows(Vec3 a, Vec3 b, Vec3 c) {
    Matrix r;
    r.m[0][0] = a.x, r.m[0][1] = a.y, r.m[0][2] = a.z;
    r.m[1][0] = b.x, r.m[1][1] = b.y, r.m[1][2] = b.z;
    r.m[2][0] = c.x, r.m[2][1] = c.y, r.m[2][2] = c.z;
    r.m[3][3] = 1;
    return r;
}

// A spin angle from a large product, wrapped in double so that single precision keeps turning.
float wrapped(double angle) { return static_cast<float>(std::fmod(angle, 2 * 3.14159265358979)); }

// Negative owners fail this test too, though they are valid sources without a glider; callers
// therefore ask for o > 0 before relying on it.
bool is_glider(int16_t o) { return o >= 1 && o <= NumGliders && Gliders.contains(o); }

// The camera's aircraft seen from its own seat: its smoke and flames lie round the pilot's eye and
// would fill the view, so they are left out there.
bool seen_from_its_seat(int16_t o) { return o == CameraGlider && ViewMode == 0; }

void set_common_states() {
    Device& d = *gfx_device;
    d.set_stream_source(0, QuadTextura, TamVertice);
    d.set_vertex_shader(fvf::Lit);
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_render_state(RenderState::ZEnable, 0);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::Modulate));
    d.set_texture_stage_state(0, TextureStageState::AlphaArg1, texture_arg::Texture);
    d.set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::TFactor);
}

void draw_flame_trails(bool sin_computadores) {
    gfx_device->set_texture(0, TexFlame);
    for (int16_t i = 1; i <= kTrails2 && i <= FuentesEstela2.upper(); ++i) {
        const Tipo_FuenteEstela& slot = FuentesEstela2[i];
        const int16_t o = slot.IndiceGlider;
        // Owner 0 marks a free slot and a negative one a source without a glider, which is still
        // drawn.
        if (o == 0 || (o > 0 && !is_glider(o))) continue;
        if (seen_from_its_seat(o)) continue;
        // Measured once for the slot, from its source and in the horizontal plane: height does not
        // count.
        const float dx = PosOjo.x - slot.X, dz = PosOjo.z - slot.Z;
        if (dx * dx + dz * dz >= kFlameRange2) continue;
        if (o > 1 && sin_computadores && Gliders[o].PorOrdenador != 0) Borra_Estela2(o);
        for (int16_t j = 1; j <= kParticles2; ++j) {
            if (!Estelas2.contains(i, j)) break;
            const Tipo_Estela& p = Estelas2(i, j);
            const float t = p.Edad;
            if (!(t > 0)) continue;
            const float fade = 1 - t / kFlameLife;
            set_alpha(255 * fade * fade);
            // The large factor gives particles of slightly different age unrelated angles; the
            // clock adds 5 radians a second. At 2.5 s the product is 2500000, where a float can
            // step only by 0.25 radian.
            const double spin = static_cast<double>(t) * 1000000 + NowMs / 200.0;
            draw_at(facing(p.Escala, p.Escala, wrapped(spin)), {p.X, p.Y, p.Z});
        }
    }
}

// The youngest particle that draw_ribbon has met, where the connector will end. The other two
// fields mean nothing until found is set.
struct Ribbon {
    bool found = false;
    float youngest_age = 0;
    Vec3 youngest{};
};

void draw_ribbon(const Tipo_Estela& p, const Tipo_Estela& before, const Glider& g, float f, bool pair, Ribbon& r) {
    const Vec3 at{p.X, p.Y, p.Z};
    const Vec3 d = vec3_subtract(vec(g.Posicion), at);
    const float d2 = vec3_dot(d, d);
    // At 40 m/s a single trail has f = 164286, so 50 m away (d2 = 2500) alpha is 66; a wing-tip
    // pair has a tenth of f and gets 7.
    const float a = d2 > 0 ? std::min(f / d2, 255.0f) : 255.0f;
    // Noted before the length test, so a segment too long to draw can still anchor the connector.
    if (!r.found || p.Edad < r.youngest_age) r = {true, p.Edad, at};
    batch_alpha(a);
    const Vec3 v = vec3_subtract({before.X, before.Y, before.Z}, at);
    const float length = 0.8f * vec3_length(v);
    // Gaps of 125 m or more get no ribbon, and coincident points give no direction to normalise.
    if (!(length < 100) || length == 0) return;
    const Vec3 u = vec3_normalize(v);
    const Vec3 w = vec3_normalize(vec3_cross(u, DirBillboard));
    // The quad reaches 125 m each way, so this scale makes the strip twice the gap long and
    // neighbours overlap. For a 15 m gap, length is 12, the strip 30 m, and it runs from 3 m
    // behind this particle to 27 m ahead.
    const Matrix m = matrix_multiply(matrix_scaling(1, p.Escala, length * 0.01f),
                                     rows(vec3_scale(DirBillboard, -1), w, vec3_scale(u, -1)));
    const Vec3 centre = vec3_add(at, vec3_scale(u, length));
    if (!pair) return queue_at(m, centre);
    const Vec3 side = vec3_scale(vec(g.EjeLateral), 3);
    queue_at(m, vec3_subtract(centre, side));
    queue_at(m, vec3_add(centre, side));
}

void draw_connector(const Glider& g, const Ribbon& r) {
    batch_alpha(200);
    // A type without an entry starts its connector at the glider's own position.
    const float back = EjeHelice.contains(g.Tipo) ? EjeHelice[g.Tipo] : 0;
    const Vec3 tail = vec3_subtract(vec(g.Posicion), vec3_scale(vec(g.EjeFrontal), back));
    const Vec3 v = vec3_subtract(r.youngest, tail);
    const float half = vec3_length(v) / 2;
    if (half == 0) return;
    const Vec3 u = vec3_normalize(v);
    // Not normalised, unlike the ribbon's: the strip gets thinner as it turns towards the view
    // direction.
    const Vec3 w = vec3_cross(u, DirBillboard);
    // Spans the gap exactly: for 30 m, half is 15, the scale 0.12 and the strip 30 m long, centred
    // halfway.
    const Matrix m = matrix_multiply(matrix_scaling(1, 0.005f, half / 125),
                                     rows(vec3_scale(DirBillboard, -1), w, vec3_scale(u, -1)));
    queue_at(m, vec3_add(tail, vec3_scale(u, half)));
}

void draw_trail(int16_t i, bool sin_computadores) {
    const Tipo_FuenteEstela& slot = FuentesEstela[i];
    const int16_t o = slot.IndiceGlider;
    // Skipped slots leave before batch_texture, so they do not break a run of one texture.
    if (o == 0 || seen_from_its_seat(o)) return;
    if (o > 0 && !is_glider(o)) return;
    const bool damaged = slot.Humo != 0;
    // These values stand for a source without a glider: full ground strength and single puffs.
    bool grounded = true, pair = false;
    if (o > 0) {
        const Glider& g = Gliders[o];
        grounded = g.EnTierra != 0;
        // The own glider in "Automatic" is computer-flown, yet it is the pilot's and keeps its trail.
        if (sin_computadores && o != 1 && g.PorOrdenador != 0) {
            Borra_Estela1(o);
            // The flames go as well, because draw_flame_trails passes over distant slots before it
            // reaches its own clearing.
            Borra_Estela2(o);
        }
        pair = g.ClaseMotor < 2 && !damaged;
    }
    batch_texture(damaged ? TexSmoke : TexSteam);
    // A damaged glider's smoke is not dropped by a crash.
    if (!damaged && o > 0 && Gliders[o].Estrellado != 0) Borra_Estela1(o);
    const float f = o > 0 ? Gliders[o].VelocidadAire * 575000 / 140 / (pair ? 10 : 1) : 0;
    Ribbon ribbon;
    // One angle for the whole trail, turning half a radian a second.
    const float spin = wrapped(NowMs / 2000.0);
    for (int16_t j = 1; j <= kParticles1; ++j) {
        if (!Estelas.contains(i, j)) break;
        const Tipo_Estela& p = Estelas(i, j);
        const float t = p.Edad;
        if (!(t > 0)) continue;
        const float fade = 1 - t / kPuffLife;
        batch_alpha(fade * fade * (grounded ? 255 : 170));
        const float s = pair ? p.Escala / 2 : p.Escala;
        const Matrix puff = facing(s, s, spin);
        if (pair) {
            const Vec3 side = vec3_scale(vec(Gliders[o].EjeLateral), 3);
            queue_at(puff, vec3_subtract({p.X, p.Y, p.Z}, side));
            queue_at(puff, vec3_add({p.X, p.Y, p.Z}, side));
        } else {
            queue_at(puff, {p.X, p.Y, p.Z});
        }
        // A ribbon joins a particle to the entry before it, so the first has none. It follows the
        // puff because it changes the shared alpha.
        if (o > 0 && !damaged && t < 2 && j > 1) draw_ribbon(p, Estelas(i, j - 1), Gliders[o], f, pair, ribbon);
    }
    // A released trail is no longer tied to its glider, and wing-tip pairs have no single line to
    // join.
    if (o > 0 && ribbon.found && slot.Parada == 0 && !pair) draw_connector(Gliders[o], ribbon);
}

void age_and_draw_explosion(Tipo_Explosion& e) {
    Device& d = *gfx_device;
    e.Edad += DeltaT;
    const float t = e.Edad;
    const float v = 200 - 300 * t;
    if (v < 0) {
        // Frees the record but leaves age and scale as they were; a new burst must reset them, or
        // it would be freed on its first pass.
        e.Intensidad = 0;
        return;
    }
    // Grows by 2 a second up to 0.07 s, to about 0.14, then shrinks by 0.05 a second.
    e.Escala += t < kExplosionRise ? 2 * DeltaT : -DeltaT / 20;
    set_alpha(v);
    const float size = e.Intensidad;
    const Vec3 centre = vec(e.Posicion);
    if (t < kFlashLife && size > 1) {
        const float k = t * size / 2;
        d.set_texture(0, TexBlast);
        // The quarter turn about z lays the upright quad level. At 0.1 s a burst of size 4 has k =
        // 0.2, a flash 50 m across.
        draw_at(matrix_multiply(matrix_scaling(1, k, k), matrix_rotation_z(kPi / 2)), centre);
    }
    // A first step of 0.07 s or longer skips the growth and leaves the scale below zero: 0.1 s
    // gives -0.005.
    if (e.Escala > 0) {
        const float k = e.Escala * size / 2;
        d.set_texture(0, TexBlast1);
        // Raised by half its height so that its foot stays at the centre: k = 0.05 gives 12.5 m,
        // lifted by 6.25 m.
        draw_at(matrix_multiply(matrix_scaling(1, k, k), MatBillBoardVertical), vec3_add(centre, {0, 125 * k, 0}));
    }
    if (size > 1) {
        d.set_texture(0, TexSmoke);
        const Matrix puff = matrix_multiply(matrix_scaling(1, 0.01f, 0.01f), MatBillBoardFrontal);
        for (size_t n = 0; n < e.Particulas.size(); ++n) {
            Vector3& p = e.Particulas[n];
            Vector3& s = e.Velocidades[n];
            // Height moves before the test, so fallen debris keeps sinking at its last speed and
            // stays hidden.
            p.y += s.y * DeltaT;
            // Debris that has fallen below the centre stops and is no longer shown.
            if (!(p.y > e.Posicion.y)) continue;
            p.x += s.x * DeltaT;
            p.z += s.z * DeltaT;
            // Gravity acts after the move: with steps of 0.05 s, debris launched at 10 m/s first
            // rises 0.5 m, then continues at 9.5 m/s.
            s.y -= 10 * DeltaT;
            draw_at(puff, vec(p));
        }
    }
}

}  // namespace

void Render_Trails(bool sin_computadores) {
    set_common_states();
    draw_flame_trails(sin_computadores);
    // With lighting on, the vertex alpha would be replaced by the lit material's. The flames come
    // before this and before start_batch, as they fade through the texture factor.
    gfx_device->set_render_state(RenderState::Lighting, 0);
    start_batch();
    for (int16_t i = 1; i <= kTrails1 && i <= FuentesEstela.upper(); ++i) draw_trail(i, sin_computadores);
    end_batch();
    gfx_device->set_render_state(RenderState::Lighting, 1);
}

void Render_Explosions() {
    Device& d = *gfx_device;
    d.set_stream_source(0, QuadTextura, TamVertice);
    d.set_vertex_shader(fvf::Lit);
    // Unlike the trails, bursts follow the frame's depth mode. The other states are set again too,
    // so this pass does not depend on Render_Trails having run.
    d.set_render_state(RenderState::ZEnable, ModoZ);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::Modulate));
    d.set_texture_stage_state(0, TextureStageState::AlphaArg1, texture_arg::Texture);
    d.set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::TFactor);
    for (int32_t e = 1; e <= kExplosiones && e <= Explosiones.upper(); ++e)
        if (Explosiones[e].Intensidad > 0) age_and_draw_explosion(Explosiones[e]);
}

}  // namespace vant
