/*
 * Builds the vertex strips of lofted shapes and writes vertices out as comma-separated text. Each
 * add_ function appends to the caller's list and returns the section count for that part's row, so
 * a caller takes the list's size before the call as the part's first vertex. Neighbouring sections
 * are interleaved point by point, which makes the push order part of the layout. ModelText then
 * prints the finished list in that same order.
 */
#include "starter/models_mesh.h"

#include <cmath>

#include "starter/aircraft_set.h"

namespace vant::starter {

namespace {

constexpr float kTwoPi = 6.2831853f;

// Round the section: fraction of the chord, thickness as a fraction of the chord.
struct AirfoilPoint {
    float f, t;
};
// Runs over the top to the trailing edge and back underneath. The extremes 0.7 and -0.3 span 1, so
// thickness is roughly the full depth: 0.14 gives 0.098 of the chord above and 0.042 below.
constexpr AirfoilPoint kAirfoil[8] = {{0, 0},     {0.06f, 0.45f}, {0.3f, 0.7f},  {0.7f, 0.35f},
                                      {1, 0},     {0.6f, -0.2f},  {0.2f, -0.3f}, {0, 0}};
constexpr AirfoilPoint kHingedSection[4] = {{0, 0.5f}, {1, 0}, {0, -0.5f}, {0, 0.5f}};

void normalise(Vtx& p) {
    const float l = std::sqrt(p.nx * p.nx + p.ny * p.ny + p.nz * p.nz);
    if (l > 0) p.nx /= l, p.ny /= l, p.nz /= l;
}

Vtx ring_point(const Ring& r, int k, float xmin, float xmax, UvBox uv, uint32_t colour) {
    const float a = (k - 1) * kTwoPi / 16;
    Vtx p;
    p.x = r.x;
    p.y = r.cy + r.ry * std::cos(a);
    p.z = r.rz * std::sin(a);
    // An ellipse's normal divides each component by its own half axis; the 0.01 floor avoids a
    // division by zero on a ring shrunk to a point.
    p.nx = 0, p.ny = std::cos(a) / std::max(r.ry, 0.01f), p.nz = std::sin(a) / std::max(r.rz, 0.01f);
    normalise(p);
    // The first and last rings must differ in x, or this divides by zero.
    p.u = uv.u0 + (r.x - xmin) / (xmax - xmin) * (uv.u1 - uv.u0);
    p.v = uv.v0 + (k - 1) / 16.0f * (uv.v1 - uv.v0);
    p.diffuse = colour;
    return p;
}

Vtx section_point(const Station& s, AirfoilPoint a, bool vertical, float thickness, UvBox uv, float span) {
    Vtx p;
    p.x = s.x_le + a.f * s.chord;
    const float off = a.t * thickness * s.chord;
    p.y = s.y + (vertical ? 0 : off);
    p.z = s.z + (vertical ? off : 0);
    // Points with no thickness are the edges and face straight fore or aft; the others face
    // outward with a slight lean.
    const float side = a.t > 0 ? 1.0f : a.t < 0 ? -1.0f : 0.0f;
    const float along = a.f < 0.5f ? -1.0f : 1.0f;
    p.nx = side == 0 ? along : 0.15f * along;
    p.ny = vertical ? 0 : side;
    p.nz = vertical ? side : 0;
    normalise(p);
    p.u = uv.u0 + a.f * (uv.u1 - uv.u0);
    const float reach = vertical ? s.y : std::fabs(s.z);
    // Height or distance from the centre plane picks v, so left and right wings share one picture
    // area; beyond the span it stays at the far edge.
    p.v = uv.v0 + std::min(1.0f, std::fabs(reach) / span) * (uv.v1 - uv.v0);
    return p;
}

}  // namespace

int16_t add_body(std::vector<Vtx>& v, const std::vector<Ring>& rings, UvBox uv, uint32_t colour) {
    const float xmin = rings.front().x, xmax = rings.back().x;
    for (size_t b = 0; b + 1 < rings.size(); ++b)
        for (int k = 1; k <= 17; ++k) {
            v.push_back(ring_point(rings[b], k, xmin, xmax, uv, colour));
            v.push_back(ring_point(rings[b + 1], k, xmin, xmax, uv, colour));
        }
    for (int end = 0; end < 2; ++end) {
        const Ring& r = end == 0 ? rings.front() : rings.back();
        Vtx hub = ring_point(r, 1, xmin, xmax, uv, colour);
        hub.x = r.x + (end == 0 ? -0.02f : 0.02f);
        hub.y = r.cy, hub.z = 0;
        hub.nx = end == 0 ? -1.0f : 1.0f, hub.ny = 0, hub.nz = 0;
        v.push_back(hub);
        // The rear cap walks the ring backwards, 17 down to 1, so that both caps face outward.
        for (int k = 1; k <= 17; ++k) v.push_back(ring_point(r, end == 0 ? k : 18 - k, xmin, xmax, uv, colour));
    }
    // Counts strips plus two caps: five rings give 4 * 34 + 36 = 172 vertices and 6 sections.
    return static_cast<int16_t>(rings.size() + 1);
}

int16_t add_surface(std::vector<Vtx>& v, const std::vector<Station>& stations, bool vertical, float thickness,
                    UvBox uv, float span_for_uv) {
    for (size_t s = 0; s + 1 < stations.size(); ++s)
        for (const AirfoilPoint& a : kAirfoil) {
            v.push_back(section_point(stations[s], a, vertical, thickness, uv, span_for_uv));
            v.push_back(section_point(stations[s + 1], a, vertical, thickness, uv, span_for_uv));
        }
    return static_cast<int16_t>(stations.size());
}

int16_t add_hinged(std::vector<Vtx>& v, const std::vector<Station>& stations, bool vertical, float thickness,
                   float hx, float hy, float hz, bool one_side, UvBox uv, float span_for_uv) {
    for (int side = 0; side < (one_side ? 1 : 2); ++side)
        for (size_t s = 0; s + 1 < stations.size(); ++s)
            for (const AirfoilPoint& a : kHingedSection)
                for (size_t k = s; k <= s + 1; ++k) {
                    Vtx p = section_point(stations[k], a, vertical, thickness, uv, span_for_uv);
                    // Texture coordinates are already set from the unshifted position. Mirroring
                    // follows the shift, so with hz 0.35 a station at z 3 lands at 2.65 and -2.65.
                    p.x -= hx, p.y -= hy, p.z -= hz;
                    if (side == 1) p.z = -p.z, p.nz = -p.nz;
                    v.push_back(p);
                }
    return static_cast<int16_t>(stations.size());
}

int16_t add_cockpit_section(std::vector<Vtx>& v, const std::vector<Station>& rim, UvBox uv) {
    for (size_t i = 0; i < rim.size(); ++i) {
        const Station& s = rim[i];
        for (float side : {-1.0f, 1.0f}) {
            Vtx p;
            p.x = s.x_le, p.y = s.y, p.z = side * s.chord;   // chord: the half width of the opening
            // The simulator builds the cockpit shell from the right side of the opening, from its
            // first vertex at or right of the centre plane, and mirrors it: the front vertex on the
            // right lies on that plane, so the two sides meet at the nose and the coaming has no
            // slot there. Its left twin stays off the plane, where the walk passes it by.
            if (i == 0 && side > 0) p.z = 0;
            p.nx = 0, p.ny = 1, p.nz = 0;
            p.u = side < 0 ? uv.u0 : uv.u1;
            // Needs at least two rim stations, since one would divide zero by zero.
            p.v = uv.v0 + (uv.v1 - uv.v0) * float(i) / float(rim.size() - 1);
            p.diffuse = 0xFF505860;
            v.push_back(p);
        }
    }
    return static_cast<int16_t>(rim.size() + 1);
}

void ModelText::numbers(std::initializer_list<double> values) {
    bool first = true;
    for (double d : values) {
        if (!first) text_ += ',';
        text_ += number_text(d);
        first = false;
    }
    text_ += "\r\n";
}

void ModelText::vertex(const Vtx& p, bool normals_x100) {
    const float k = normals_x100 ? 100.0f : 1.0f;
    // The colour goes out as a signed number, so opaque white 0xFFFFFFFF is written as -1.
    numbers({p.x, p.y, p.z, double(int32_t(p.diffuse)), 0.0, p.nx * k, p.ny * k, p.nz * k, p.u, p.v});
}

}  // namespace vant::starter
