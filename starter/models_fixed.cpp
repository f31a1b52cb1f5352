// The parts every aircraft shares, the turn-point pylon and the windsock: plain vertex lists (some
// behind a header the reader skips) in the layouts their drawers walk.
#include <cmath>

#include "starter/aircraft_set.h"
#include "starter/models_mesh.h"

namespace vant::starter {

namespace {

constexpr float kTwoPi = 6.2831853f;

// A band of 17 pairs round the x axis between two rings (x, radius), u along the turn.
void add_band(std::vector<Vtx>& v, float x0, float r0, float x1, float r1, uint32_t colour = 0xFFFFFFFF) {
    for (int k = 0; k <= 16; ++k) {
        const float a = k * kTwoPi / 16;
        for (int e = 0; e < 2; ++e) {
            Vtx p;
            const float r = e == 0 ? r0 : r1;
            p.x = e == 0 ? x0 : x1, p.y = r * std::cos(a), p.z = r * std::sin(a);
            p.nx = 0, p.ny = std::cos(a), p.nz = std::sin(a);
            p.u = k / 16.0f, p.v = float(e);
            p.diffuse = colour;
            v.push_back(p);
        }
    }
}

// A fan of a hub and `rim` points on a circle in the plane z = z0 (a wheel face).
void add_disc(std::vector<Vtx>& v, float z0, float r, int rim, float nz) {
    Vtx hub;
    hub.z = z0, hub.nx = 0, hub.ny = 0, hub.nz = nz, hub.u = 0.5f, hub.v = 0.5f;
    v.push_back(hub);
    for (int k = 0; k < rim; ++k) {
        const float a = k * kTwoPi / (rim - 1) * (nz > 0 ? 1 : -1);
        Vtx p = hub;
        p.x = r * std::cos(a), p.y = r * std::sin(a);
        p.u = 0.5f + 0.5f * std::cos(a), p.v = 0.5f + 0.5f * std::sin(a);
        v.push_back(p);
    }
}

std::string list_text(const std::vector<Vtx>& v, bool normals_x100 = false, int header_numbers = 0) {
    ModelText t;
    for (int i = 0; i < header_numbers; ++i) t.numbers({0});
    t.vertices(v, normals_x100);
    return t.text();
}

// A unit wheel about the z axis: the tyre strip of 16 pairs, then the two hub faces.
std::vector<Vtx> wheel() {
    std::vector<Vtx> v;
    for (int k = 0; k < 16; ++k) {
        const float a = k * kTwoPi / 15;
        for (float z : {0.3f, -0.3f}) {
            Vtx p;
            p.x = std::cos(a), p.y = std::sin(a), p.z = z;
            p.nx = p.x, p.ny = p.y, p.nz = 0;
            p.u = k / 15.0f, p.v = z > 0 ? 0 : 1;
            v.push_back(p);
        }
    }
    add_disc(v, 0.3f, 0.95f, 16, 1);
    add_disc(v, -0.3f, 0.95f, 16, -1);
    return v;
}

std::vector<Vtx> gear_door() {
    std::vector<Vtx> v;
    for (int i = 0; i < 3; ++i)
        for (float z : {0.0f, 1.0f}) {
            Vtx p;
            p.x = i / 2.0f, p.y = 0, p.z = z, p.nx = 0, p.ny = 0, p.nz = 1, p.u = i / 2.0f, p.v = z;
            v.push_back(p);
        }
    return v;
}

// Engine nacelle: four bands from the spinner back.
std::vector<Vtx> engine() {
    std::vector<Vtx> v;
    const float rings[5][2] = {{-0.1f, 0.15f}, {0.0f, 0.42f}, {0.5f, 0.5f}, {1.2f, 0.48f}, {1.6f, 0.3f}};
    for (int i = 0; i < 4; ++i) add_band(v, rings[i][0], rings[i][1], rings[i + 1][0], rings[i + 1][1]);
    return v;
}

// A ring round the y axis: centre (cx, y), half sizes rx along x and rz along z, and the v of the
// figure's picture it takes (hair at the top, then face, then suit).
struct FigureRing {
    float cx, y, rx, rz, v;
};

Vtx figure_point(const FigureRing& r, float a, float u) {
    Vtx p;
    p.x = r.cx + r.rx * std::cos(a), p.y = r.y, p.z = -r.rz * std::sin(a);
    p.nx = std::cos(a), p.ny = 0, p.nz = -std::sin(a), p.u = u, p.v = r.v;
    return p;
}

// A band between two rings as `pieces` separate strips of `steps` quads, each strip a sector of
// the turn: the drawers step through the strips at a fixed stride, so no strip may lean on the
// vertices of the next one.
void add_sectors(std::vector<Vtx>& v, const FigureRing& low, const FigureRing& high, int pieces, int steps) {
    for (int s = 0; s < pieces; ++s)
        for (int k = 0; k <= steps; ++k) {
            const float f = float(s * steps + k) / float(pieces * steps);
            v.push_back(figure_point(low, f * kTwoPi, f));
            v.push_back(figure_point(high, f * kTwoPi, f));
        }
}

// A seated figure whose origin is the pilot's eye, the point the drawers place it at: the head
// round the origin, under the crown disc the drawers lay over it, and the reclined torso below
// it, down in the fuselage where the seat is. First the body as strips of three quads (8
// vertices), then the head as four strips of four quads (10 vertices) and a crown fan of 10: the
// layout the drawers walk.
std::vector<Vtx> pilot(int body_strips) {
    std::vector<Vtx> v;
    const FigureRing hips{-0.2f, -0.72f, 0.13f, 0.17f, 0.95f}, shoulders{0.05f, -0.2f, 0.1f, 0.2f, 0.6f};
    add_sectors(v, hips, shoulders, body_strips, 3);
    const FigureRing chin{0.0f, -0.17f, 0.08f, 0.07f, 0.36f}, brow{0.0f, 0.03f, 0.11f, 0.1f, 0.14f};
    add_sectors(v, chin, brow, 4, 4);
    Vtx crown;
    crown.y = 0.1f, crown.u = 0.5f, crown.v = 0.02f;
    v.push_back(crown);
    for (int k = 0; k <= 8; ++k) v.push_back(figure_point(brow, k * kTwoPi / 8, k / 8.0f));
    return v;
}

// The powered-aircraft figure: bands of body, arms and legs; 448 vertices.
std::vector<Vtx> pilot4() {
    std::vector<Vtx> v;
    for (int b = 0; b < 13; ++b) {
        std::vector<Vtx> band;
        const float y = 0.06f * b;
        add_band(band, y, 0.12f, y + 0.06f, 0.12f);
        for (Vtx& p : band) std::swap(p.x, p.y), std::swap(p.nx, p.ny);
        v.insert(v.end(), band.begin(), band.end());
    }
    while (v.size() < 448) v.push_back(v.back());
    return v;
}

std::vector<Vtx> prop_blade() {
    std::vector<Vtx> v;
    for (int i = 0; i < 8; ++i) {
        const float y = 0.05f + 0.95f * i / 7, w = 0.08f * (1 - 0.5f * i / 7);
        for (float s : {-1.0f, 1.0f}) {
            Vtx p;
            p.x = 0, p.y = y, p.z = s * w, p.nx = -1, p.ny = 0, p.nz = 0, p.u = s > 0 ? 1 : 0, p.v = i / 7.0f;
            v.push_back(p);
        }
    }
    return v;
}

// An old-form type header (performance line to part-count line) with the given part rows.
std::string old_header(const std::vector<std::array<int, 3>>& rows) {
    ModelText t;
    t.numbers({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    t.numbers({0, 0});
    t.numbers({0, 0, 0, 0, 0, 0, 0, 0});
    for (int k = 0; k < 8; ++k) t.numbers({double(k / 2 + 1), 0, 0, 0});
    t.numbers({0});
    for (int i = 0; i < 4; ++i) t.numbers({double(i + 1), 0, 0, 0});
    t.numbers({double(rows.size()), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (const auto& r : rows) t.numbers({double(r[0]), double(r[1]), double(r[2])});
    return t.text();
}

// Two legs of eight sections each, seen from the seat.
std::string legs90() {
    std::vector<Vtx> v;
    for (int leg = 0; leg < 2; ++leg) {
        std::vector<Ring> rings;
        for (int i = 0; i < 7; ++i) rings.push_back({0.09f * i, 0, 0.07f - 0.004f * i, 0.07f - 0.004f * i});
        add_body(v, rings, {0, 1, 0, 1});
    }
    ModelText t;
    t.vertices(v, true);
    return old_header({{{0, 1, 8}, {240, 1, 8}, {0, 0, 0}}}) + t.text();
}

// A striped column 13 m high: one body of three rings (104 vertices) along y.
std::string pylon() {
    std::vector<Vtx> v;
    add_body(v, {{0, 0, 0.5f, 0.5f}, {6.5f, 0, 0.4f, 0.4f}, {13, 0, 0.3f, 0.3f}}, {0, 1, 0, 1});
    for (Vtx& p : v) std::swap(p.x, p.y), std::swap(p.nx, p.ny), std::swap(p.u, p.v);
    ModelText t;
    t.vertices(v);
    return old_header({{{0, 1, 4}}}) + t.text();
}

// The windsock: four bands of a cone along x and a tip ring.
std::string windsock() {
    std::vector<Vtx> v;
    std::vector<Ring> rings;
    for (int i = 0; i <= 4; ++i) rings.push_back({0.9f * i, 0, 0.45f - 0.06f * i, 0.45f - 0.06f * i});
    add_body(v, rings, {0, 1, 0, 1});
    ModelText t;
    t.vertices(v);
    return old_header({{{0, 1, 6}}}) + t.text();
}

}  // namespace

void write_fixed_parts(Output& out) {
    const std::string m = "\\Aircrafts\\MODEL\\";
    write_text(out, m + "Wheel.mod", list_text(wheel()));
    write_text(out, m + "GearDoor.mod", list_text(gear_door()));
    write_text(out, m + "Engine.mod", list_text(engine(), true, 114));
    write_text(out, m + "Pilot.mod", list_text(pilot(4)));
    write_text(out, m + "Pilot2.mod", list_text(pilot(6)));
    write_text(out, m + "Pilot3.mod", list_text(pilot(6)));
    // From vertex 344 on the figure's records hold y and z exchanged, as its reader expects.
    std::vector<Vtx> p4 = pilot4();
    for (size_t i = 344; i < p4.size(); ++i) std::swap(p4[i].y, p4[i].z), std::swap(p4[i].nx, p4[i].nz);
    write_text(out, m + "PILOT4.mod", list_text(p4, true, 120));
    write_text(out, m + "PropBlade.mod", list_text(prop_blade()));
    write_text(out, m + "Legs90.mod", legs90());
    write_text(out, m + "pylon.mod", pylon());
    write_text(out, m + "manga.mod", windsock());
}

}  // namespace vant::starter
