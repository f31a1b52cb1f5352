// The course-aligned thermal searches of the computer pilots.
#include "flight/thermal_field_internal.h"

namespace vant {
using namespace flight;

namespace {

constexpr float kCourseReachM = 15000;   // the searches aim at most this far along the course
constexpr float kStraightAhead = 0.996f;  // a score above this ends the walk at once

struct Point2 {
    float x = 0, z = 0;
};

Point2 unit(float x, float z) {
    const float n = std::hypot(x, z);
    return n > 0 ? Point2{x / n, z / n} : Point2{};
}

int32_t ring_limit() { return CeldaNubeX > 0 ? round_to_int32(kCourseReachM / CeldaNubeX) : 0; }

// Without the clouds on screen a glider does not pick a thermal right next to it, as it could not
// have seen it.
int32_t minimum_ring() { return VerNubes ? 0 : 2; }

bool ring_too_small(int16_t di, int16_t dk, int32_t m0) {
    return round_to_int32(std::sqrt(static_cast<double>(di * di + dk * dk))) < m0;
}

const Vector3& route_point(const Glider& g, int32_t m) {
    return g.PuntosRuta[static_cast<size_t>(std::clamp(m, 0, static_cast<int32_t>(g.PuntosRuta.size()) - 1))];
}

// The point the aligned search aims at: the caller's target, else 15 km along the course to the
// next point (the point itself when nearer). Stores the distance to the next point.
Point2 course_target(Glider& g, float target_x, float target_z) {
    if (target_x != 0 || target_z != 0) return {target_x, target_z};
    const int32_t m = g.PuntoTarea, n = g.NumPuntos;
    int32_t base = n, toward = n;
    if (m >= 1 && m <= n) base = toward = m;
    else if (m > n) toward = m;
    const Vector3& p = route_point(g, base);
    const Vector3& q = route_point(g, toward);
    const Point2 w0 = unit(q.x - g.Posicion.x, q.z - g.Posicion.z);
    const float d = horizontal_distance(g.Posicion.x, g.Posicion.z, p.x, p.z);
    g.DistanciaPunto = d;
    const float back = std::max(d - kCourseReachM, 0.0f);
    return {p.x - w0.x * back, p.z - w0.z * back};
}

// Direction to fly for the target, leaning into the wind for the time of the climb ahead.
Point2 desired_direction(const Glider& g, Point2 target) {
    const float lead = std::min(g.AlturaSuelo - 300, 500.0f);
    return unit(target.x - g.Posicion.x - lead * VientoX, target.z - g.Posicion.z - lead * VientoZ);
}

float alignment(const Glider& g, float x, float z, Point2 w) {
    const Point2 u = unit(x - g.Posicion.x, z - g.Posicion.z);
    return u.x * w.x + u.z * w.z;
}

bool can_glide_to(const Glider& g, float x, float z, float floor_m) {
    const float ratio = glide_ratio_of(g);
    if (!(ratio > 0)) return false;
    const float d = horizontal_distance(g.Posicion.x, g.Posicion.z, x, z);
    return d / ratio < g.Posicion.y - floor_m - 100;
}

void take_cloud(Glider& g, int32_t i, int32_t k) {
    const Tipo_Nube& n = Nubes(i, k);
    g.CeldaTermica = {static_cast<int16_t>(i), static_cast<int16_t>(k)};
    g.Objetivo.x = n.x;
    g.Objetivo.z = n.z;
    g.Objetivo.y = n.ground_plus_300 + 200;
    g.ObjetivoTermica = kTrue;
}

// Returns the best score kept, 0 when nothing was taken or the first taken was straight ahead.
float aligned_cloud(int16_t index, Glider& g, Point2 w) {
    int16_t i0 = 0, k0 = 0;
    Celda_Termica(g.Posicion.x, g.Posicion.y, g.Posicion.z, i0, k0);
    const int32_t n = ring_limit(), m0 = minimum_ring();
    float best = 0;
    bool chosen = false;
    int32_t ci = 0, ck = 0;
    int16_t di = 0, dk = 0;
    while (!Espiral_Paso(di, dk, n)) {
        const int32_t i = i0 + di, k = k0 + dk;
        if (i == g.CeldaTermica[0] && k == g.CeldaTermica[1]) continue;
        if (ring_too_small(di, dk, m0)) continue;
        if (!inside_grid(i, k) || Nubes(i, k).state <= 1) continue;
        const Tipo_Nube& c = Nubes(i, k);
        if (!can_glide_to(g, c.x, c.z, c.ground_plus_300)) continue;
        const float score = alignment(g, c.x, c.z, w);
        if (!(score > best)) continue;
        chosen = true;
        ci = i;
        ck = k;
        if (score > kStraightAhead) break;
        best = score;
    }
    if (chosen) take_cloud(g, ci, ck);
    else Termica_Glider(index);
    return best;
}

// No course yet: the first usable cloud in spiral order around the glider's thermal cell. Cell
// (0, 0) means the glider works no thermal; it is also the grid's far corner, some 40 km off, so
// a glider without a thermal looks around its own cell instead.
void nearest_usable_cloud(Glider& g) {
    int16_t i0 = g.CeldaTermica[0], k0 = g.CeldaTermica[1];
    if (i0 == 0 && k0 == 0) Celda_Termica(g.Posicion.x, g.Posicion.y, g.Posicion.z, i0, k0);
    int16_t di = 0, dk = 0;
    while (!Espiral_Paso(di, dk, ring_limit())) {
        const int32_t i = i0 + di, k = k0 + dk;
        if (!inside_grid(i, k)) continue;
        const Tipo_Nube& c = Nubes(i, k);
        if (c.state > 1 && c.ground_plus_300 < g.Posicion.y) {
            take_cloud(g, i, k);
            return;
        }
    }
}

// On the maps: candidates on the corners of the fixed world lattice, taken at once whenever one
// scores better than the last.
float aligned_map_thermal(int16_t index, Glider& g, Point2 w) {
    int16_t i0 = 1, k0 = 1;
    Celda_Activa(g.Posicion.x, g.Posicion.z, i0, k0);
    const int32_t cell_x = round_to_int32(CeldaNubeX), cell_z = round_to_int32(CeldaNubeZ);
    const float fx = cell_x != 0 ? static_cast<float>(round_to_int32(g.Posicion.x) % cell_x) / CeldaNubeX : 0;
    const float fz = cell_z != 0 ? static_cast<float>(round_to_int32(g.Posicion.z) % cell_z) / CeldaNubeZ : 0;
    const int32_t n = ring_limit(), m0 = minimum_ring();
    float best = 0;
    bool taken = false;
    int16_t di = 0, dk = 0;
    while (!Espiral_Paso(di, dk, n)) {
        if (ring_too_small(di, dk, m0)) continue;
        if (!(FuerzaNubes(wrap_map_index(i0 + di), wrap_map_index(k0 + dk)) > 0.2f)) continue;
        const float cx = g.Posicion.x + (di - fx) * CeldaNubeX, cz = g.Posicion.z + (dk - fz) * CeldaNubeZ;
        float ground_y = 0;
        const float h = Altura_Suelo(cx, ground_y, cz) + 300;
        if (!can_glide_to(g, cx, cz, h)) continue;
        const float score = alignment(g, cx, cz, w);
        if (!(score > best)) continue;
        g.Objetivo.x = cx;
        g.Objetivo.z = cz;
        g.Objetivo.y = h - 100;
        g.ObjetivoTermica = kTrue;
        taken = true;
        if (score > kStraightAhead) break;
        best = score;
    }
    if (!taken) Termica_Glider(index);
    return best;
}

}  // namespace

void Busca_Termica(int16_t glider, float target_x, float target_z) {
    if (!Gliders.contains(glider)) return;
    Glider& g = glider_at(glider);
    if (far_from_viewer(glider, g)) {
        Genera_Termica(glider, target_x, target_z);
        return;
    }
    g.ObjetivoTermica = kFalse;
    float best = 0;
    if (g.PuntoTarea == 0 && target_x == 0 && target_z == 0) {
        nearest_usable_cloud(g);
    } else {
        const Point2 target = course_target(g, target_x, target_z);
        best = aligned_cloud(glider, g, desired_direction(g, target));
    }
    if (best == 0) g.CuentaTermicas = 2;
}

void Genera_Termica(int16_t glider, float target_x, float target_z) {
    if (!Gliders.contains(glider)) return;
    Glider& g = glider_at(glider);
    float best = 0;
    if ((g.PuntoTarea == 0 && target_x == 0 && target_z == 0) || !maps_ready()) {
        Termica_Glider(glider);
    } else {
        const Point2 target = course_target(g, target_x, target_z);
        best = aligned_map_thermal(glider, g, desired_direction(g, target));
    }
    if (best == 0) g.CuentaTermicas = 2;
}

}  // namespace vant
