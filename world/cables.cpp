/*
 * Draws the winch cable with its parachute and the aerotow rope as chains of flat strips. Both
 * drawing methods work out two end points, may bend the line between them when it is slack, and
 * pass the points to draw_segments. The cable mesh and texture must already be bound;
 * draw_parachute binds them again after using its own. Render_Cable_Torno also moves the free end
 * of a winch cable, so drawing changes the base's state.
 */
#include "world/cables.h"

#include <cmath>
#include <vector>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "terrain/terrain.h"
#include "world/frame_values.h"
#include "world/quads.h"
#include "world/shadows.h"

namespace vant {

VertexBufferHandle VBTorno = 0;

// A type without a main wheel entry gets the default geometry.
CableGeometry cable_geometry(int16_t type) {
    CableGeometry g;
    if (!RuedaPrincipal.contains(type)) return g;
    const Point4& main = RuedaPrincipal[type];
    g.extended_gear = g.retracted_gear = main;
    // With w at 0, aerotow_hook takes its second branch, which uses the hook height alone.
    g.retracted_gear.w = 0;
    // The hook sits at the main wheel's height, so a cable meets the glider at its belly, not at
    // its reference point. A second wheel at a smaller x than the main one is a nose wheel.
    g.hook_height = main.y;
    // Only the sign of the mark is read, by winch_hook.
    if (SegundaRueda.contains(type) && SegundaRueda[type].w > 0 && SegundaRueda[type].x < main.x)
        g.tail_wheel_mark = -0.006f;
    return g;
}

namespace {
constexpr float kPi = 3.14159265f;

struct V3 {
    float x = 0, y = 0, z = 0;
};
V3 vec(const Vector3& v) { return {v.x, v.y, v.z}; }
V3 add(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 scale(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float length(V3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
V3 normalize(V3 v) {
    const float l = length(v);
    // A zero vector comes back unchanged instead of being divided by its length.
    return l > 0 ? scale(v, 1 / l) : v;
}
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// In the cockpit view the hook follows the built-in panel (PanelX, the keys move it).
float hook_distance(const CableGeometry& g) { return ViewMode == 0 ? PanelX - 1 : g.hook_distance; }

V3 winch_hook(const Glider& glider);
}  // namespace

// The index is not tested here, so the caller must pass a glider that exists.
Vector3 winch_hook_point(int16_t glider) {
    const V3 h = winch_hook(Gliders[glider]);
    return {h.x, h.y, h.z};
}

namespace {
// Starts at the glider's position, goes up by a along its vertical axis and back by c along its
// frontal axis.
V3 winch_hook(const Glider& glider) {
    const CableGeometry g = cable_geometry(glider.Tipo);
    float a = g.hook_height, c = PosicionRueda(glider.Tipo) + hook_distance(g);
    // The wheel position counts twice in this case: 0.5 with a hook distance of 1 gives c = 2
    // instead of 1.5.
    if (g.tail_wheel_mark < 0) a += 0.2f, c += PosicionRueda(glider.Tipo);
    V3 hook = sub(add(vec(glider.Posicion), scale(vec(glider.EjeVertical), a)), scale(vec(glider.EjeFrontal), c));
    // This lift is along the world's y axis, not the glider's.
    hook.y += 0.1f;
    return hook;
}

// The towed glider's hook, and its distance back along the body (the rope length term).
V3 aerotow_hook(const Glider& glider, float& back) {
    const CableGeometry g = cable_geometry(glider.Tipo);
    back = PosicionRueda(glider.Tipo) + hook_distance(g);
    const V3 p = vec(glider.Posicion), up = vec(glider.EjeVertical), fwd = vec(glider.EjeFrontal);
    if (g.retracted_gear.w > 0) {
        const float a = g.hook_height + (g.retracted_gear.y - g.extended_gear.y) - 0.1f;
        return sub(add(p, scale(up, a)), scale(fwd, back));
    }
    V3 hook = sub(add(p, scale(up, g.hook_height)), scale(fwd, back));
    hook.y += 0.1f;
    return hook;
}

// Points 0..n from s to f: straight, or through (D / 2, middle) on a parabola when sagging.
std::vector<V3> cable_points(V3 s, V3 f, int n, bool sag, float middle) {
    // Horizontal distance only. It is a divisor below, as is n, so callers return early when d is
    // 0 and pass n of at least 1.
    const float d = std::sqrt((f.x - s.x) * (f.x - s.x) + (f.z - s.z) * (f.z - s.z));
    float a = 0, b = (f.y - s.y) / d;
    if (sag) {
        // Solves y = a s² + b s + s.y for a curve through both ends and the middle height. With
        // both ends at 100, middle 95 and d = 40, a is 0.0125 and b is -0.5, which gives 95 at s =
        // 20.
        a = 4 * ((f.y - s.y) / 2 - (middle - s.y)) / (d * d);
        b = ((f.y - s.y) - a * d * d) / d;
    }
    std::vector<V3> points;
    for (int j = 0; j <= n; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(n);
        const float sj = t * d;
        points.push_back({s.x + (f.x - s.x) * t, a * sj * sj + b * sj + s.y, s.z + (f.z - s.z) * t});
    }
    return points;
}

Matrix rows(V3 r1, V3 r2, V3 r3, V3 at) {
    Matrix m;
    m.m[0][0] = r1.x, m.m[0][1] = r1.y, m.m[0][2] = r1.z;
    m.m[1][0] = r2.x, m.m[1][1] = r2.y, m.m[1][2] = r2.z;
    m.m[2][0] = r3.x, m.m[2][1] = r3.y, m.m[2][2] = r3.z;
    m.m[3][0] = at.x, m.m[3][1] = at.y, m.m[3][2] = at.z, m.m[3][3] = 1;
    return m;
}

V3 relative(V3 p) { return {p.x - OrigenRender.x, p.y - OrigenRender.y, p.z - OrigenRender.z}; }

// Draws the strips between consecutive points; returns the last segment's direction X.
V3 draw_segments(const std::vector<V3>& points) {
    V3 last_x;
    for (size_t j = 1; j < points.size(); ++j) {
        const V3 p = points[j - 1], q = points[j];
        const float l = length(sub(q, p));
        const V3 x = normalize(sub(p, q));
        const V3 z = normalize({p.z - q.z, 0, q.x - p.x});
        const V3 y = cross(z, x);
        // The strip's y axis lies along the segment. After scaling by l, local y = 0 is at p and y
        // = -1 is at q.
        const Matrix place = rows(scale(y, -1), x, scale(z, -1), relative(p));
        gfx_device->set_transform(TransformState::World, matrix_multiply(matrix_scaling(1, l, 1), place));
        gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
        last_x = x;
    }
    return last_x;
}

void draw_parachute(V3 winch, V3 end, V3 last_x) {
    Device& d = *gfx_device;
    d.set_stream_source(0, VBTorno, TamVertice);
    d.set_texture(0, TexParaca);
    const V3 u = normalize(sub(winch, end));
    // A vertical line has no horizontal perpendicular, so the last segment's direction supplies
    // one.
    V3 v = std::fabs(u.y) == 1 ? normalize({last_x.x, last_x.y, 1}) : normalize({-u.z, 0, u.x});
    const V3 w = cross(u, v);
    d.set_transform(TransformState::World, rows(scale(u, -1), v, scale(w, -1), relative(end)));
    d.draw_primitive(PrimitiveType::TriangleStrip, 0, 82);
    // Puts the cable's mesh and texture back, because draw_segments relies on them for the next
    // cable.
    d.set_stream_source(0, VB_Cable, TamVertice);
    d.set_texture(0, TexCable);
}
}  // namespace

bool InitializeTorno() {
    std::vector<VerticeLuz> v;
    int32_t n = 0;
    // The funnel: a 0.4 m ring at x = -0.1 widening to 4 m at -1.6 and 6.5 m at -4.6; the normals
    // are left unnormalised as the light set-up expects them.
    for (int i = 0; i <= 20; ++i) {
        // Step 20 repeats the angle of step 0, which closes the ring.
        const float t = static_cast<float>(i) * 2 * kPi / 20, c = std::cos(t), s = std::sin(t);
        Add_Vertice(n, v, -0.1f, 0.4f * c, 0.4f * s, 0xFFFFFFFF, 1, 0.4f * c, 0.4f * s, 0, 0);
        Add_Vertice(n, v, -1.6f, 4 * c, 4 * s, 0xFFFFFFFF, 4, 4 * c, 4 * s, 0, 0);
    }
    // Repeats the middle ring, so the strip passes from one band to the next through triangles of
    // practically no area. The two loops add 84 vertices, enough for the 82 triangles
    // draw_parachute asks for.
    for (int i = 0; i <= 20; ++i) {
        const float t = static_cast<float>(i) * 2 * kPi / 20, c = std::cos(t), s = std::sin(t);
        Add_Vertice(n, v, -1.6f, 4 * c, 4 * s, 0xFFFFFFFF, 4, 4 * c, 4 * s, 0, 0);
        Add_Vertice(n, v, -4.6f, 6.5f * c, 6.5f * s, 0xFFFFFFFF, 6.5f, 6.5f * c, 6.5f * s, 0, 0);
    }
    return (VBTorno = upload_lit_vertices(v)) != 0;
}

void Render_Cable_Torno(int16_t k) {
    if (!Bases.contains(k)) return;
    BaseDef& base = Bases[k];
    if (base.cable_out <= 0) return;
    const V3 w = vec(base.winch_position);
    // Beyond this range the free end is not updated either; it stays where it was last stored.
    if (length(sub(vec(CameraEye), w)) > 1500) return;
    V3 end;
    const bool free_end = base.glider_on_winch == 0 || !Gliders.contains(base.glider_on_winch);
    if (free_end) {
        const V3 e = sub(w, vec(base.cable_end));
        const float len = length(e);
        // With the end at the winch there is no direction to hold it in, so the cable counts as
        // wound in.
        if (len == 0) {
            base.cable_out = 0;
            return;
        }
        // The free end is held at the length still out and drifts with the wind.
        end = add(sub(w, scale(e, base.cable_out / len)), {VientoX * DeltaT, 0, VientoZ * DeltaT});
        // Stored as the start for the next frame. If the end was 300 from the winch and cable_out
        // is now 290, it is drawn in to 290 before the wind moves it.
        base.cable_end = {end.x, end.y, end.z};
    } else {
        const Glider& g = Gliders[base.glider_on_winch];
        base.cable_end = g.Posicion;
        end = winch_hook(g);
    }
    const float d = std::sqrt((end.x - w.x) * (end.x - w.x) + (end.z - w.z) * (end.z - w.z));
    if (d == 0) return;
    const bool sag = d < 50;
    // At d = 30 the middle hangs 40 / 10 = 4 below the mean height. At d = 50 the dip is 0, so the
    // cable turns straight without a jump.
    const float middle = sag ? (end.y + w.y) / 2 - std::sqrt(50 * 50 - d * d) / 10 : 0;
    const V3 last_x = draw_segments(cable_points(w, end, 5, sag, middle));
    if (free_end) draw_parachute(w, end, last_x);
}

void Render_Cable(int16_t i) {
    if (!Gliders.contains(i)) return;
    const Glider& tow = Gliders[i];
    const float v = tow.VelocidadAire;
    // The free rope's direction is divided by v below, so nothing is drawn at zero airspeed.
    if (v == 0) return;
    const CableGeometry tg = cable_geometry(tow.Tipo);
    const V3 a = sub(add(vec(tow.Posicion), scale(vec(tow.EjeVertical), tg.rope_height)),
                     scale(vec(tow.EjeFrontal), PosicionRueda(tow.Tipo) + tg.rope_distance));
    const int16_t s = Gliders.contains(tow.Remolcado) ? tow.Remolcado : int16_t{0};
    V3 f;
    float towed_back = 0;
    if (s == 0) {
        // With nothing in tow the rope trails against the motion, 32.5 back when the horizontal
        // speed equals v, and hangs 22.5 down.
        f = add(a, {-tow.Velocidad.x / v * 50 * 0.65f, -22.5f, -tow.Velocidad.z / v * 50 * 0.65f});
    } else {
        f = aerotow_hook(Gliders[s], towed_back);
    }
    const float d = std::sqrt((f.x - a.x) * (f.x - a.x) + (f.z - a.z) * (f.z - a.z));
    if (d == 0) return;
    const float lr = d - (PosicionRueda(tow.Tipo) + tg.rope_distance) + towed_back;
    bool sag = false;
    float middle = 0;
    if (s > 0 && lr < 50) {
        // The dip shrinks as FuerzaMotor grows: 300 leaves 1 and 600 leaves none.
        float dip = std::max(0.0f, 2 - Gliders[s].FuerzaMotor / 300);
        // Caps the dip as the rope nears 50: at lr = 48 it is at most 14 / 20 = 0.7.
        dip = std::min(dip, std::sqrt(std::max(0.0f, 50 * 50 - lr * lr)) / 20);
        middle = (f.y + a.y) / 2 - dip - 0.1f;
        sag = true;
    }
    int n = 5;
    // Fewer segments with distance: 13 at 30 or nearer, 3 at 160, and none from about 193, where
    // the rope is no longer drawn.
    if (s > 0) n = std::min(round_to_int32((160 - Gliders[s].DistanciaCamara) / 13 + 3), 13);
    if (n < 1) return;
    draw_segments(cable_points(a, f, n, sag, middle));
}

// The handle is zeroed even without a device, so it cannot be used or released again.
void release_cables() {
    if (VBTorno != 0 && gfx_device != nullptr) gfx_device->release_vertex_buffer(VBTorno);
    VBTorno = 0;
}

void reset_cables_globals() {
    VBTorno = 0;
}

}  // namespace vant
