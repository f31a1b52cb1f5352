// Where the stratus of the weather fronts lies seen from a place: the point of the nearest cold
// or warm front line square to it, the place itself between two opposed fronts, or none.
#include <cmath>

#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

namespace {

constexpr float kNone = 1e21f;

struct Point2 {
    float x = 0, z = 0;
};

// The nearest segment of the front lines of one kind (1 cold, 2 warm).
struct KindNearest {
    float distance_sq = kNone;
    Point2 a, b;
    bool found = false;
};

// A front line from its front F to its low L in four steps, each bent 0.3 rad away from the
// straight path, the way depending on the hemisphere.
void trace_front(Point2 f, Point2 l, Point2 place, KindNearest& kind) {
    const float sigma = sign_of(Lat0 + (l.z / 0.16f) * EscalaX / 111.12f);
    const float step = std::sqrt((l.x - f.x) * (l.x - f.x) + (l.z - f.z) * (l.z - f.z)) / 4;
    Point2 p[6];
    p[1] = f;
    for (int m = 1; m <= 4; ++m) {
        const float a = Angulo_Vector(l.x - p[m].x, l.z - p[m].z) + 0.3f * sigma;
        p[m + 1] = {p[m].x + step * std::sin(a), p[m].z + step * std::cos(a)};
    }
    for (int m = 1; m <= 5; ++m) {
        const float d2 = (place.x - p[m].x) * (place.x - p[m].x) + (place.z - p[m].z) * (place.z - p[m].z);
        if (d2 < kind.distance_sq) {
            kind.distance_sq = d2;
            kind.a = m < 5 ? p[m] : p[4];
            kind.b = m < 5 ? p[m + 1] : p[5];
            kind.found = true;
        }
    }
}

void trace_element(const Tipo_Meteo& front, Point2 place, KindNearest& kind) {
    if (!Meteo.contains(front.owning_low)) return;
    const Tipo_Meteo& low = Meteo[front.owning_low];
    const Point2 l{low.current_x, low.current_z};
    trace_front({front.current_x, front.current_z}, l, place, kind);
    // A low whose track starts off the map comes round again: its follow-up copy counts too.
    if (-320 / EscalaX > low.x_at(1) && front.points_used > 1 && low.points_used >= 1) {
        const Point2 l2{l.x - (low.x_at(low.points_used) - low.x_at(1)), low.z_at(1)};
        const Point2 f2{l2.x - (low.x_at(1) - front.x_at(1)), l2.z - (low.z_at(1) - front.z_at(1))};
        trace_front(f2, l2, place, kind);
    }
}

bool cross_front(const KindNearest& k, Point2 c, Point2& out) {
    const float dx = k.b.x - k.a.x, dz = k.b.z - k.a.z;
    SegmentCrossing s = Corta_Segmentos(k.a.x, k.a.z, k.b.x, k.b.z, c.x, c.z, c.x - 1000 * dz, c.z + 1000 * dx);
    if (s.t == -1) s = Corta_Segmentos(k.a.x, k.a.z, k.b.x, k.b.z, c.x, c.z, c.x + 1000 * dz, c.z - 1000 * dx);
    if (s.t == -1) return false;
    out = {s.x, s.z};
    return true;
}

}  // namespace

void stratus_point(float x, float z, float (&point)[2]) {
    // The fronts are kept in map units, 0.0002 of a world metre at scale 1.
    const float sx = 0.0002f / EscalaX, sz = 0.0002f / EscalaZ;
    const Point2 place{x * sx, z * sz};
    KindNearest kinds[2];
    for (int e = 1; e <= NumMeteo && Meteo.contains(e); ++e) {
        const Tipo_Meteo& m = Meteo[e];
        if (m.type != 3 && m.type != 4) continue;
        KindNearest& kind = kinds[m.type - 3];
        // The last front of each kind in the table decides for that kind.
        kind = KindNearest{};
        trace_element(m, place, kind);
    }
    const KindNearest& cold = kinds[0];
    const KindNearest& warm = kinds[1];
    const float dcx = cold.found ? cold.b.x - cold.a.x : 0, dcz = cold.found ? cold.b.z - cold.a.z : 0;
    const float dwx = warm.found ? warm.b.x - warm.a.x : 0, dwz = warm.found ? warm.b.z - warm.a.z : 0;
    if (dcx * dwx + dcz * dwz < 0) {
        point[0] = x;
        point[1] = z;
        return;
    }
    const KindNearest& k = cold.distance_sq < warm.distance_sq ? cold : warm;
    Point2 hit;
    if (k.found && cross_front(k, place, hit)) {
        point[0] = hit.x / sx;
        point[1] = hit.z / sz;
    } else {
        point[0] = point[1] = kNone;
    }
}

}  // namespace vant
