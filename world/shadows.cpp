/*
 * Works out where the shadow and the crash mark lie on the ground and draws each as one flat
 * square. Both build a frame from the ground normal and a direction laid into the ground plane,
 * then pass it through placement() and draw(). Render_Shadow also slides the square along the
 * light ray, using the wheel height and pilot position of the glider type. Types absent from the
 * tables fall back to zero values.
 */
#include "world/shadows.h"

#include <cmath>

#include "flight/flight.h"
#include "records/records.h"
#include "world/frame_values.h"
#include "world/sun.h"

namespace vant {

namespace {
struct V3 {
    float x = 0, y = 0, z = 0;
};
V3 vec(const Vector3& v) { return {v.x, v.y, v.z}; }
V3 vec(const Vec3& v) { return {v.x, v.y, v.z}; }
// A zero vector comes back unchanged instead of being divided by zero; a zero ground normal then
// fails the slope test in Render_Shadow.
V3 normalize(V3 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 ? V3{v.x / l, v.y / l, v.z / l} : v;
}
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// The rows are where the local x, y and z axes and the origin end up, so the square's y axis
// follows the ground normal.
Matrix placement(V3 row1, V3 row2, V3 row3, V3 at) {
    Matrix m;
    m.m[0][0] = row1.x, m.m[0][1] = row1.y, m.m[0][2] = row1.z;
    m.m[1][0] = row2.x, m.m[1][1] = row2.y, m.m[1][2] = row2.z;
    m.m[2][0] = row3.x, m.m[2][1] = row3.y, m.m[2][2] = row3.z;
    m.m[3][0] = at.x, m.m[3][1] = at.y, m.m[3][2] = at.z, m.m[3][3] = 1;
    return m;
}

void draw(const Matrix& world) {
    gfx_device->set_transform(TransformState::World, world);
    gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
}

float type_value(const OneBasedTable<Point4>& table, int16_t type, float Point4::*field) {
    return table.contains(type) ? table[type].*field : 0;
}
}  // namespace

// A positive w marks a type that has a main wheel. An unknown type gets 0 + 1 = 1.
float PosicionRueda(int16_t type) {
    if (RuedaPrincipal.contains(type) && RuedaPrincipal[type].w > 0) return RuedaPrincipal[type].x;
    return type_value(PosicionPiloto, type, &Point4::x) + 1;
}

// With y = -0.6 and w = 2 the result is -0.6 - 0.3 = -0.9; an unknown type gives 0.
float wheel_contact_height(int16_t type) {
    if (!RuedaPrincipal.contains(type)) return 0;
    return RuedaPrincipal[type].y - 0.15f * RuedaPrincipal[type].w;
}

void Render_Shadow(int16_t i) {
    const Glider& g = Gliders[i];
    V3 l = vec(SolVector);
    // At night the moon casts the shadow from the mirrored direction.
    if (SolVector.y >= 0) l.x = -SolVector.x, l.z = -SolVector.z;
    const V3 n = normalize(vec(g.NormalSuelo));
    // NormalSuelo points down into the ground, so -n.y is the cosine of the slope and is 1 on
    // level ground.
    if (-n.y < 0.8f) return;
    const V3 r0 = vec(g.EjeFrontal), r1 = vec(g.EjeVertical);
    const float along = dot(r0, n);
    // The front axis with its part along the normal removed, so the shadow keeps the glider's
    // heading but lies flat on the slope.
    const V3 f = normalize({r0.x - along * n.x, r0.y - along * n.y, r0.z - along * n.z});
    const V3 s = cross(n, f);
    const float c = wheel_contact_height(g.Tipo);
    const float h = g.AlturaSuelo - c / 2;
    const float span = GliderTypes.contains(g.Tipo) ? 2 * GliderTypes[g.Tipo].SemiEnvergadura : 0;
    const float w = 2 * span * 1.16f;
    const float offset = (i == 1 && ViewMode == 0) ? type_value(PosicionPiloto, g.Tipo, &Point4::x) : 0.1f;
    // Distance along the light ray from the glider's height to the ground. In level flight with c
    // = -1 and AlturaSuelo = 9.5, h is 10 and the height is 9; with l.y = -0.5, k is 18, so l.x =
    // 0.6 moves the shadow 10.8 m.
    const float k = -(c * r1.y + h + offset * r0.y) / l.y;
    const V3 at{g.Posicion.x - OrigenRender.x + l.x * k - f.x * offset, g.CotaSuelo - OrigenRender.y,
                g.Posicion.z - OrigenRender.z + l.z * k - f.z * offset};
    // Reversing both in-plane axes is a half turn about the normal, so the picture is not
    // mirrored.
    const Matrix p = placement({-f.x, -f.y, -f.z}, n, {-s.x, -s.y, -s.z}, at);
    draw(matrix_multiply(matrix_scaling(w, 1, w * g.EscalaSombra), p));
}

void Render_Crash(int16_t i) {
    const Glider& g = Gliders[i];
    const V3 n = normalize(vec(g.NormalSuelo));
    // The world x axis laid on the ground: the mark stays squared to the map whatever the heading.
    const V3 a = normalize({1 - n.x * n.x, -n.x * n.y, -n.x * n.z});
    const V3 b = cross(n, a);
    const float r = PosicionRueda(g.Tipo);
    const V3 at{g.Posicion.x - OrigenRender.x - r * g.EjeFrontal.x, g.CotaSuelo - OrigenRender.y,
                g.Posicion.z - OrigenRender.z - r * g.EjeFrontal.z};
    const Matrix p = placement({-a.x, -a.y, -a.z}, n, {-b.x, -b.y, -b.z}, at);
    draw(matrix_multiply(matrix_scaling(40, 1, 40), p));
}

}  // namespace vant
