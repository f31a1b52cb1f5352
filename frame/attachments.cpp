// The aircraft attachments pass. Every part is placed in the model frame (x along the fuselage,
// y up, z lateral): world = part x the glider's rotation, then moved by (position - PosOjo).
#include "frame/attachments.h"

#include <cmath>
#include <string>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "frame/frame_order.h"
#include "frame/frame_passes_internal.h"
#include "records/records.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace vant {

namespace {

// Draws the aircraft parts that move or are seen only close up, one kind at a time for the gliders
// in range. aircraft_attachments_pass() calls the drawers in a fixed order, and each walks the
// glider table, skips gliders by distance, type and crash state, builds a part matrix and usually
// hands it to set_world(). Render states carry over from one drawer to the next, so the order is
// part of the result. Wheel angles and the engine state of crashed gliders are written back along
// the way.
constexpr float kPi = 3.14159265f;

template <class T>
T entry(const OneBasedTable<T>& table, int32_t i) {
    // An index outside the table gives a zero value, so a type without an entry reads as "has no
    // such part" and the tests against 0 in the drawers skip it.
    return table.contains(i) ? table[i] : T{};
}

Device& dev() { return *gfx_device; }

// Clears the translation row, because set_world() adds the position itself, relative to the eye. A
// translation left in here would be counted twice.
Matrix rotation_of(const Glider& g) {
    Matrix m;
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = g.MatrizMundo.m[i];
    m.m[3][0] = m.m[3][1] = m.m[3][2] = 0;
    m.m[3][3] = 1;
    return m;
}

Vec3 vec(const Vector3& v) { return {v.x, v.y, v.z}; }

// part x rotation, moved to the glider relative to the eye (unless `in_place`) plus `extra`.
void set_world(const Matrix& part, const Glider& g, bool in_place = false, Vec3 extra = {}) {
    // The product also turns the part's own offset into world axes. `extra` is added afterwards
    // and is not turned, so it must already be in world axes. With `in_place` only the turned
    // offset remains, which puts the glider's origin at the eye.
    Matrix w = matrix_multiply(part, rotation_of(g));
    if (!in_place) {
        w.m[3][0] += g.Posicion.x - PosOjo.x + extra.x;
        w.m[3][1] += g.Posicion.y - PosOjo.y + extra.y;
        w.m[3][2] += g.Posicion.z - PosOjo.z + extra.z;
    }
    dev().set_transform(TransformState::World, w);
}

// Replaces the translation row instead of adding to it, so an offset already in `m` is lost. The
// matrix is taken by value and the caller's copy stays as it was.
Matrix with_translation(Matrix m, float x, float y, float z) {
    m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
    return m;
}

void strip(uint32_t start, uint32_t triangles) { dev().draw_primitive(PrimitiveType::TriangleStrip, start, triangles); }

bool own_cockpit(int16_t i) { return ViewMode == 0 && i == 1; }

// The glider's type when both the glider and its type are in their tables.
const AircraftDef* type_of(int16_t i) {
    // Both indices are tested before use. Callers must check for null before they read Gliders[i],
    // since null also covers a glider outside the table.
    if (!Gliders.contains(i)) return nullptr;
    const int16_t t = Gliders[i].Tipo;
    return GliderTypes.contains(t) ? &GliderTypes[t] : nullptr;
}

// A spin angle from the millisecond clock, wrapped in double so that single precision keeps it.
float clock_angle(double radians) { return static_cast<float>(std::fmod(radians, 2 * 3.14159265358979)); }

// Sets its states before the loop, even if no paddle is drawn, and competition_numbers() relies on
// them. The source blend factor is not set here, so it is the one in force when the pass begins.
void airbrakes() {
    Device& d = dev();
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    d.set_vertex_shader(fvf::Lit);
    // Starts at 1 and not at first_visible_glider(), so glider 1 is considered in the cockpit view
    // too; own_cockpit() then selects the placement at the eye.
    for (int i = 1; i <= NumGliders; ++i) {
        const AircraftDef* type = type_of(i);
        if (!type) continue;
        const Glider& g = Gliders[i];
        const int16_t k = entry(TieneAerofrenos, g.Tipo);
        const float b = g.Aerofrenos;
        const VertexBufferHandle vb = entry(VBFrenos, g.Tipo);
        if (!(b > 0) || g.DistanciaCamara > 500 || type->ModeloX > 0 || k <= 0 || g.Estrellado != 0 || vb == 0) continue;
        d.set_stream_source(0, vb, TamVertice);
        // Kind 2 has its own pair of textures; the other positive kinds share the first pair, and
        // kind 3 draws the upper paddles only.
        const TextureHandle up = k == 2 ? TexFreno2Arriba : TexFreno1Arriba;
        const TextureHandle down = k == 2 ? TexFreno2Abajo : TexFreno1Abajo;
        const float h = entry(FrenoCentroZ, g.Tipo), y0 = entry(FrenoCentroY, g.Tipo), f = entry(FlexAla, i);
        // The flexed wing tilts and lifts the paddles.
        const float a = std::atan(2 * f * h), bend = h * h * f;
        struct Paddle {
            TextureHandle texture;
            float tilt, y, z;
            uint32_t start;
            bool lower;
        };
        // Upper and lower paddles part by 0.12·b each way: at b = 0.5 they sit 0.06 above and
        // below the bent wing. The tilt changes sign with the side, and each side has its own four
        // vertices, from 4 at -h and from 0 at +h.
        const Paddle paddles[] = {{up, a, y0 + 0.12f * b + bend, -h, 4, false},
                                  {down, a, y0 - 0.12f * b + bend, -h, 4, true},
                                  {up, -a, y0 + 0.12f * b + bend, h, 0, false},
                                  {down, -a, y0 - 0.12f * b + bend, h, 0, true}};
        for (const Paddle& p : paddles) {
            if (p.lower && k == 3) continue;
            d.set_texture(0, p.texture);
            // The tilt comes before the translation, so a paddle turns about its own origin and
            // not about the fuselage.
            set_world(matrix_multiply(matrix_rotation_x(p.tilt), matrix_translation(0, p.y, p.z)), g, own_cockpit(i));
            strip(p.start, 2);
        }
    }
}

// Must follow airbrakes(): the vertex format and the alpha blending used here are the ones set
// there.
void competition_numbers() {
    Device& d = dev();
    d.set_stream_source(0, VB_Numero, TamVertice);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Cw));
    for (int i = first_visible_glider(); i <= NumGliders; ++i) {
        const AircraftDef* type = type_of(i);
        if (!type) continue;
        const Glider& g = Gliders[i];
        // The text length is a divisor below, so a glider with an empty number has to be skipped.
        const auto n = static_cast<float>(g.IdCompeticion.size());
        if (!(g.DistanciaCamara < 100) || type->ModeloX > 0 || n <= 0 || g.Estrellado != 0) continue;
        d.set_texture(0, entry(TexIDCompetit, i));
        const auto& v = type->ValoresModelo;
        const float x = v[0], y = v[1], z = v[2], s = v[3], yaw = v[4];
        const Vec3 l = vec(g.EjeFrontal), u = vec(g.EjeVertical), side = vec(g.EjeLateral);
        const Matrix rot = rotation_of(g);
        for (int sign : {1, -1}) {
            // The yaw is applied in the model frame, ahead of the glider's rotation, and its sign
            // follows the side so that both decals are angled symmetrically.
            const Matrix w = yaw != 0 ? matrix_multiply(matrix_rotation_y(sign * yaw), rot) : rot;
            // The width shrinks as the text grows, the height does not. With s = 0.8, two
            // characters give a width factor of 3/2·0.8 = 1.2 and three give 0.8, both with height
            // 1.04. The negative sign does the mirroring.
            Matrix m = matrix_multiply(matrix_scaling(sign * 3 / n * s, 1.3f * s, 1), w);
            // The far side's decal is mirrored so that it reads the right way round.
            const float along = sign > 0 ? x : x + 0.4f;
            const Vec3 at = vec3_add(vec3_add(vec3_subtract(vec3_subtract(vec(g.Posicion), PosOjo), vec3_scale(l, along)),
                                              vec3_scale(u, y)),
                                     vec3_scale(side, sign * z));
            m.m[3][0] = at.x, m.m[3][1] = at.y, m.m[3][2] = at.z;
            d.set_transform(TransformState::World, m);
            strip(0, 2);
        }
    }
}

float spin_rate(const Glider& g) { return g.VelocidadRuedas; }

// PosicionTren runs from 1 (down) to 0 (up), and at 0 nothing is drawn. A type with z = 0 has one
// centre wheel, perhaps with a door; any other z gives a pair mirrored about the centre line.
void main_wheels() {
    Device& d = dev();
    for (int i = first_visible_glider(); i <= NumGliders; ++i) {
        const AircraftDef* type = type_of(i);
        if (!type) continue;
        Glider& g = Gliders[i];
        const float range = type->Potencia > 0 ? 300 : 100, gear = g.PosicionTren;
        if (g.Estrellado != 0 || !(g.DistanciaCamara < range) || type->ModeloX > 0 || !(gear > 0)) continue;
        // Bound again for each glider because the door branch below switches the stream to
        // VB_Compuerta.
        d.set_stream_source(0, VB_Rueda, TamVertice);
        const Point4 p = entry(RuedaPrincipal, g.Tipo), q = entry(TrenRecogido, g.Tipo);
        const float w = p.w, out = 1 - gear;
        const Matrix scale = matrix_scaling(w, w, w * type->ValorMotor2);
        // Blends from the extended place p to the retracted place q. At gear = 0.25, `out` is
        // 0.75, so a height going from -0.6 to -0.2 stands at -0.3.
        const Matrix hub = with_translation(scale, p.x + out * (q.x - p.x), p.y + out * (q.y - p.y), p.z + out * (q.z - p.z));
        const bool spins = spin_rate(g) > 0;
        // Advanced once per glider, before either wheel of the pair is drawn, so both show the
        // same angle.
        if (p.z != 0 && spins) g.AnguloRuedas += DeltaT * spin_rate(g);
        // A centre wheel (z = 0) never spins.
        set_world(p.z != 0 && spins ? matrix_multiply(matrix_rotation_z(g.AnguloRuedas), hub) : hub, g);
        Dibuja_Rueda();
        if (p.z != 0) {
            const Matrix other = with_translation(scale, hub.m[3][0], hub.m[3][1], -p.z - out * (q.z - p.z));
            set_world(spins ? matrix_multiply(matrix_rotation_z(g.AnguloRuedas), other) : other, g);
            Dibuja_Rueda();
            const Point4 tail = entry(PuntoCola, g.Tipo);
            // A small tail wheel, a third of the main wheel's size, for types with no second wheel
            // of their own. Here `range == 300` stands for "the type has power", so changing the
            // distances above changes this test as well.
            if (type->DisposicionTren > 0 && range == 300 && entry(SegundaRueda, g.Tipo).w == 0) {
                set_world(with_translation(matrix_scaling(w / 3, w / 3, w / 3), tail.x + 0.35f, tail.y - 0.18f, 0), g);
                Dibuja_Rueda();
            }
            if (entry(TrenPata, g.Tipo).w > 0) Pone_Tren(i, -1);
        } else if (q.w <= 0 && type->TrenRetractil != 0) {
            // The door hangs at the extended wheel's height; fully down it keeps the wheel's place.
            if (gear < 1) {
                // Only the height differs from the wheel's matrix. With the gear fully down hub's
                // height is already p.y, so the transform left by the wheel serves for the door.
                Matrix door = hub;
                door.m[3][1] = p.y;
                set_world(door, g);
            }
            d.set_texture(0, TexCompuerta);
            d.set_stream_source(0, VB_Compuerta, TamVertice);
            strip(0, 4);
        }
        if (entry(TrenPata, g.Tipo).w > 0) Pone_Tren(i, 1);
    }
}

// These wheels do not follow PosicionTren; they stay at their extended place. For a type with a
// centre main wheel, which leaves AnguloRuedas alone, this is where the angle advances.
void second_wheels() {
    dev().set_stream_source(0, VB_Rueda, TamVertice);
    for (int i = first_visible_glider(); i <= NumGliders; ++i) {
        const AircraftDef* type = type_of(i);
        if (!type) continue;
        Glider& g = Gliders[i];
        const Point4 p = entry(SegundaRueda, g.Tipo);
        if (g.Estrellado != 0 || g.DistanciaCamara > 300 || p.w == 0 || type->ModeloX > 0) continue;
        const Matrix part = with_translation(matrix_scaling(p.w, p.w, p.w), p.x, p.y, p.z);
        if (spin_rate(g) > 0) {
            g.AnguloRuedas += DeltaT * spin_rate(g);
            set_world(matrix_multiply(matrix_rotation_z(g.AnguloRuedas), part), g);
        } else {
            set_world(part, g);
        }
        Dibuja_Rueda();
    }
}

void cables(bool sin_computadores) {
    Device& d = dev();
    d.set_texture(0, TexCable);
    d.set_stream_source(0, VB_Cable, TamVertice);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    // Comes after the state changes, so the device is left with the same texture, stream and
    // culling whether or not cables follow.
    if (sin_computadores) return;
    for (int16_t b = 0; b < NumBases && Bases.contains(b); ++b)
        if (Bases[b].winch_flag != 0) Render_Cable_Torno(b);
    for (int i = first_visible_glider(); i <= NumGliders; ++i)
        if (type_of(i) && Gliders[i].DistanciaCamara < 160 && Gliders[i].Remolcando != 0) Render_Cable(i);
}

// Leaves alpha blending on, and propellers() counts on that because it sets only the blend factor
// before its discs.
void tail_skids() {
    Device& d = dev();
    d.set_texture(0, TexPatin);
    d.set_stream_source(0, VB_Patin, TamVertice);
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    for (int i = first_visible_glider(); i <= NumGliders; ++i) {
        const AircraftDef* type = type_of(i);
        if (!type) continue;
        const Glider& g = Gliders[i];
        const Point4 skid = entry(PuntoCola, g.Tipo);
        // Stricter than the other drawers: any nonzero ModeloX rules the skid out, not only a
        // positive one.
        if (!(g.DistanciaCamara < 50) || type->ModeloX != 0 || type->DisposicionTren < 0 || !(skid.w > 0)) continue;
        set_world(matrix_translation(skid.x, skid.y, 0), g);
        d.draw_primitive(PrimitiveType::TriangleList, 0, 2);
    }
}

// Half a metre behind the main wheel (or, for a type without one, behind the point a metre aft of
// the pilot), as the type's model places it, at the type's mast height.
Vector3 mast_foot(const Glider& g, const AircraftDef& type) {
    return {entry(DistanciaRueda, g.Tipo) + 0.5f, type.ValorMotor1, 0};
}

void retractable_engines(const AttachmentInputs& in) {
    Device& d = dev();
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    for (int i = first_visible_glider(); i <= NumGliders; ++i) {
        const AircraftDef* type = type_of(i);
        if (!type || type->TipoMotor != 1) continue;
        const Glider& g = Gliders[i];
        // Without a callback the mast counts as stowed (1), and a stowed mast is not drawn.
        const float fold = in.mast_position ? in.mast_position(i) : 1;
        if (g.DistanciaCamara > 300 || !(fold < 1)) continue;
        // The mast's lean from the vertical. Fully out it is π/16, about 0.20 rad; half folded it
        // is 0.20 + 0.55 = 0.75 rad; near stowed it approaches 1.30 rad.
        const float theta = kPi / 16 + 1.1f * fold;
        const Vector3 p0 = mast_foot(g, *type);
        const Vector3 p1{p0.x + 1.55f * std::sin(theta), p0.y + 1.55f * std::cos(theta), p0.z};
        d.set_texture(0, TexArc);
        Render_Bar(p0, p1, 0.06f, i);
        d.set_texture(0, TexMotor);
        // Vertex format and stream are set after Render_Bar(), so the engine does not depend on
        // what the bar leaves bound.
        d.set_vertex_shader(fvf::Lit);
        d.set_stream_source(0, VB_Motor, TamVertice);
        const Vector3 v{0.95f * (p1.x - p0.x), 0.95f * (p1.y - p0.y), 0.95f * (p1.z - p0.z)};
        set_world(with_translation(matrix_rotation_z(-theta), p0.x + v.x - 0.1f, p0.y + v.y, v.z), g);
        // A strip of 32 triangles takes 34 vertices, hence the step of 34 between the starts.
        for (uint32_t start : {0u, 34u, 68u, 102u}) strip(start, 32);
        d.set_texture(0, TexCompuerta);
        d.set_stream_source(0, VB_Compuerta, TamVertice);
        // The bay door stays put whatever the fold: it depends only on the mast foot. The -1 in
        // its scale turns it over and reverses its winding, which the disabled culling allows.
        const Vector3 bay{0.35f * 0.3f, 0.35f * 1.5f, 0};
        set_world(matrix_multiply(matrix_scaling(3, -1, 1.7f),
                                  with_translation(matrix_rotation_z(-0.1f), p0.x + bay.x + 0.8f, p0.y + bay.y, bay.z)),
                  g);
        strip(0, 4);
    }
}

// A disc at the mast head of a kind-1 engine: its part matrix for spin R.
Matrix mast_disc(const Glider& g, const AircraftDef& type, const Matrix& spin) {
    const Vector3 p0 = mast_foot(g, type);
    // Fixed numbers for a raised mast: at fold 0 the 1.55 mast reaches about (0.30, 1.52) from its
    // foot and leans 0.196 rad, close to the 0.3, 1.5 and 0.2 used here. The mast position is not
    // consulted.
    const Vector3 v{0.95f * 0.3f, 0.95f * 1.5f, 0};
    const Matrix m = matrix_multiply(matrix_multiply(matrix_scaling(0, 0.8f, 0.8f), spin), matrix_rotation_z(-0.2f));
    return with_translation(m, p0.x + v.x - 0.1f, p0.y + v.y, v.z);
}

void propeller_discs(int16_t i, const AircraftDef& type, float ks) {
    Device& d = dev();
    const Glider& g = Gliders[i];
    const int16_t e = type.TipoMotor;
    const float axis = entry(EjeHelice, g.Tipo), blade = entry(AnguloHelice, i);
    d.set_stream_source(0, VB_Helice, TamVertice);
    for (int disc = 0; disc < 2; ++disc) {
        d.set_texture(0, TexHelice.contains(disc) ? TexHelice[disc] : 0);
        // The first disc spins with the clock and a random jitter, the second with the blades.
        const Matrix spin = disc == 0 ? matrix_rotation_x(clock_angle(AzarPaso - NowMs / 10.0)) : matrix_rotation_x(-blade);
        if (e == 1) {
            set_world(mast_disc(g, type, spin), g);
        } else {
            // The zero x scale flattens the disc into the plane across the propeller axis before
            // it spins about that axis.
            Matrix part = matrix_multiply(matrix_scaling(0, ks, ks), spin);
            if (own_cockpit(i)) part.m[3][1] += AlturaPanel;
            // The second disc is moved along the axis, by 0.1 through `extra` and a further 0.05
            // in the own cockpit, so the two flat discs do not share a plane.
            part.m[3][0] += axis + (disc == 1 && own_cockpit(i) ? 0.05f : 0);
            set_world(part, g, false, disc == 1 ? vec3_scale(vec(g.EjeFrontal), 0.1f) : Vec3{});
        }
        strip(0, 2);
    }
}

void propeller_blades(int16_t i) {
    Device& d = dev();
    const Glider& g = Gliders[i];
    const float blade = entry(AnguloHelice, i), axis = entry(EjeHelice, g.Tipo);
    // The blades are drawn opaque. Blending has to be turned on again at the end, since the next
    // glider in the loop may need discs.
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
    d.set_stream_source(0, VB_Pala, TamVertice);
    d.set_texture(0, TexPala);
    // One blade mesh drawn twice, half a turn apart.
    for (float angle : {-blade, -blade + kPi}) {
        Matrix part = matrix_rotation_x(angle);
        if (own_cockpit(i)) part = matrix_multiply(matrix_scaling(0, 1.2f, 1.2f), part);
        part.m[3][0] += axis;
        set_world(part, g);
        strip(0, 14);
    }
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
}

void propellers() {
    Device& d = dev();
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcColor));
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    for (int i = 1; i <= NumGliders; ++i) {
        const AircraftDef* type = type_of(i);
        if (!type) continue;
        const Glider& g = Gliders[i];
        const float scale = entry(RadioHelice, g.Tipo);
        const int16_t e = type->TipoMotor;
        // A type with no propeller radius and a positive ModeloX is left out here because
        // x_bodies_and_propellers() draws its propeller.
        if (!(scale != 0 || type->ModeloX <= 0) || g.ClaseMotor == 0 || g.DistanciaCamara > 150 || e >= 2) continue;
        // Engine state 2 gives the spinning discs, with a radius of 1 where the table has 0. In
        // any other state only kind 0 with ModeloX 0 shows its still blades.
        if (g.EstadoMotor == 2) propeller_discs(i, *type, scale != 0 ? scale : 1);
        else if (e == 0 && type->ModeloX == 0) propeller_blades(i);
    }
}

// Puts back the standard material, sun light and ambient colour, both after the own .x body and at
// the end of the pass, so later drawing starts from known lighting.
void scene_light() {
    Device& d = dev();
    d.set_vertex_shader(fvf::Lit);
    d.set_material(MaterialEstandar);
    d.set_light(0, LuzSol);
    d.light_enable(0, true);
    d.set_render_state(RenderState::Lighting, 1);
    d.set_render_state(RenderState::Ambient, ColorSol);
}

bool own_x_model() { return GliderTypes.contains(MiAvion) && GliderTypes[MiAvion].ModeloX > 0; }

void x_bodies_and_propellers() {
    Device& d = dev();
    if (ViewMode == 0 && entry(EjeHelice, MiAvion) != 0 && own_x_model()) {
        d.set_render_state(RenderState::SpecularEnable, 0);
        d.set_render_state(RenderState::LocalViewer, 0);
        Render_xPlane();
        scene_light();
    }
    d.set_render_state(RenderState::SpecularEnable, 0);
    d.set_render_state(RenderState::LocalViewer, 0);
    d.set_render_state(RenderState::ZEnable, ModoZ);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    d.set_render_state(RenderState::Lighting, 1);
    for (int i = 1; i <= NumGliders; ++i) {
        const AircraftDef* type = type_of(i);
        if (!type) continue;
        Glider& g = Gliders[i];
        if (!(g.DistanciaCamara < 2000)) continue;
        // The engine is stopped after propellers() has run, so that drawer first sees the change
        // in the next frame. A crashed glider gets no .x propeller.
        if (g.Estrellado != 0) g.EstadoMotor = 0;
        else if (entry(RadioHelice, g.Tipo) == 0 && type->ModeloX > 0) Render_xPropeler(i);
    }
    // A type that meets both conditions is drawn twice, as it always has been.
    if (ViewMode == 0 && entry(RadioHelice, MiAvion) == 0 && own_x_model()) Render_xPlane();
}

}  // namespace

// The caller must already have bound VB_Rueda and set the world transform. The buffer holds 66
// vertices: 0 to 31 for the tyre's 30 triangles, then 17 for each hub fan, from 32 and from 49.
void Dibuja_Rueda() {
    Device& d = dev();
    d.set_texture(0, TexRueda2);
    d.draw_primitive(PrimitiveType::TriangleStrip, 0, 30);
    d.draw_primitive(PrimitiveType::TriangleFan, 32, 15);
    d.draw_primitive(PrimitiveType::TriangleFan, 49, 15);
}

void aircraft_attachments_pass(const AttachmentInputs& in) {
    Device& d = dev();
    airbrakes();
    competition_numbers();
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    // The source factor set here serves the skids and propellers further down; none of the drawers
    // in this pass sets it itself.
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    main_wheels();
    second_wheels();
    cables(in.sin_computadores);
    tail_skids();
    retractable_engines(in);
    propellers();
    x_bodies_and_propellers();
    // propellers() leaves the inverse source colour factor and blending switched on; both are put
    // back for whatever is drawn after the pass.
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
    scene_light();
}

}  // namespace vant
