// Contact tests of the own glider: wing against wing, nose against tail, and the wing against a
// pylon of a lap race. They change nothing; the session loop applies the consequences.
#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

namespace {

V3 wing_root(const Glider& g, int16_t type) {
    return vec(g.Posicion) - DistanciaRueda[type] * vec(g.EjeFrontal) + (CentroVerticalModelo[type] - 1) * vec(g.EjeVertical);
}

float det3(V3 a, V3 b, V3 c) { return dot(a, cross(b, c)); }

constexpr float kAtRest = 2;      // m/s: a glider rolling slower than this is at rest
constexpr float kWingRoom = 5;    // m between the wing tips

}  // namespace

// Every rolling or landing aircraft asks this of every glider each step, and a club of thousands
// stands mostly at rest on its field: the glider's place along the lane is looked at first, and
// the types' spans only for one within reach.
AtRestInLane flight::glider_at_rest_in_lane(int16_t index, V3 from, V3 along, float reach) {
    AtRestInLane nearest;
    const V3 side{-along.z, 0, along.x};
    const int32_t last = std::min<int32_t>(NumGliders, Gliders.upper());
    if (last < 1) return nearest;
    const float own_span = type_of(glider_at(index)).SemiEnvergadura;
    const Glider* const first = &Gliders[1];
    for (int32_t i = 1; i <= last; ++i) {
        const Glider& o = first[i - 1];
        if (o.Terminado != 0 || o.EnTierra == 0) continue;
        const float ahead = (o.Posicion.x - from.x) * along.x + (o.Posicion.z - from.z) * along.z;
        if (ahead <= 0 || ahead > reach || i == index || o.VelocidadAire > kAtRest) continue;
        const float across = (o.Posicion.x - from.x) * side.x + (o.Posicion.z - from.z) * side.z;
        const float room = own_span + type_of(o).SemiEnvergadura + kWingRoom;
        if (std::fabs(across) > room) continue;
        if (nearest.glider == 0 || ahead < nearest.ahead) nearest = {ahead, across, room, static_cast<int16_t>(i)};
    }
    return nearest;
}

V3 flight::taxi_way_round(int16_t index, V3 from, V3 to, float look_ahead) {
    const float distance = std::hypot(to.x - from.x, to.z - from.z);
    const V3 along{(to.x - from.x) / distance, 0, (to.z - from.z) / distance};
    const AtRestInLane way = glider_at_rest_in_lane(index, from, along, std::min(distance, look_ahead));
    if (way.glider == 0) return to;
    const Glider& o = glider_at(way.glider);
    const float away = way.across > 0 ? -1.0f : 1.0f;
    const float beside = way.room + 1;
    return {o.Posicion.x - away * beside * along.z, to.y, o.Posicion.z + away * beside * along.x};
}

int16_t Choque_Alas(int16_t glider) {
    const Glider& own = glider_at(1);
    const Glider& other = glider_at(glider);
    const AircraftDef& own_type = GliderTypes[MiAvion];
    const V3 r1 = wing_root(own, MiAvion);
    const V3 u = normalize(own_type.SemiEnvergadura * vec(own.EjeLateral) + vec(own.EjeVertical));
    const float l1 = own_type.SemiEnvergadura;
    const V3 ri = wing_root(other, other.Tipo);
    const V3 side = vec(other.EjeLateral);
    const float li = type_of(other).SemiEnvergadura;
    const V3 w = vec(own.Velocidad) - vec(other.Velocidad);
    const V3 d = ri - r1;

    // d = t u - s side + tau w, by Cramer's rule on the columns u, -side, w.
    const V3 minus_side = -side;
    const float det = det3(u, minus_side, w);
    if (det == 0) return kFalse;
    const float t = det3(d, minus_side, w) / det;
    const float s = det3(u, d, w) / det;
    const float tau = det3(u, minus_side, d) / det;
    return (t >= 0 && t <= l1 && s >= 0 && s <= li && tau >= -DeltaT && tau <= DeltaT) ? kTrue : kFalse;
}

int16_t Choque_Fuselaje(int16_t glider) {
    const Glider& own = glider_at(1);
    const Glider& other = glider_at(glider);
    const V3 nose = vec(own.Posicion) - type_of(own).PosicionDelantera * vec(own.EjeFrontal);
    const V3 tail = vec(other.Posicion) - type_of(other).PosicionTrasera * vec(other.EjeFrontal);
    return length(nose - tail) < 2.3f ? kTrue : kFalse;
}

int16_t Comprueba_Contacto_Vueltas(int16_t glider, int16_t point) {
    const Glider& g = glider_at(glider);
    if (point < 0 || point > 10) return kFalse;
    const V3 p = vec(g.PuntosRuta[point]);
    const V3 right = vec(g.EjeLateral), v = vec(g.Velocidad);
    const float x = g.Posicion.x, z = g.Posicion.z;
    const float d = right.x * v.z - right.z * v.x;
    if (d == 0) return kFalse;
    const float a = ((p.x - x) * v.z - (p.z - z) * v.x) / d;
    const float tau = ((p.z - z) * right.x - (p.x - x) * right.z) / d;
    const float h = g.Posicion.y - p.y + a * right.y + tau * v.y;
    return (std::fabs(a) <= type_of(g).SemiEnvergadura + 2 && tau >= 0 && tau <= 2 * DeltaT && h >= 0 && h <= 130)
               ? kTrue : kFalse;
}

}  // namespace vant
