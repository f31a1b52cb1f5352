// The four type models and the bird, lofted from a few shape numbers.
#include <cmath>

#include "starter/aircraft_set.h"
#include "starter/models_mesh.h"

namespace vant::starter {

namespace {

// Skin picture regions: fuselage and canopy on top, surfaces below.
constexpr UvBox kFuselageUv{0.0f, 0.5f, 0.0f, 0.5f};
constexpr UvBox kCanopyUv{0.5f, 1.0f, 0.0f, 0.25f};
constexpr UvBox kCockpitUv{0.5f, 1.0f, 0.25f, 0.5f};
constexpr UvBox kWingUv{0.0f, 0.5f, 0.5f, 1.0f};
constexpr UvBox kTailUv{0.5f, 1.0f, 0.5f, 1.0f};

struct PartRowOut {
    int first, code, sections;
};

// Everything a type model file holds besides its vertices.
struct TypeModel {
    std::vector<Vtx> v;
    std::vector<PartRowOut> rows;
    void row(int code, int16_t sections, size_t first) { rows.push_back({int(first), code, sections}); }
    float strut_top[4] = {0, 0, 0, 0};
    float retracted[4] = {0, 0, 0, 0};
    float fuel = 0;
    int16_t engine_kind = 0;
    float passenger[4] = {0, 0, 0, 0};
    float hinges[4][2][3] = {};   // flaps, ailerons, elevator, rudder: point, axis
    int16_t airbrakes = 1;
    float brake_corners[4][3] = {};
    float main_wheel[4] = {0, 0, 0, 0};
    float second_wheel[4] = {0, 0, 0, 0};
    float tail_skid[2] = {0, 0};
    float propeller_x = 0;
    float eye[4] = {0, 0, 0, 1};
    std::vector<std::array<float, 8>> bars;   // thickness, mirror, end 1, end 2
};

// The common cockpit of the three gliders: one panel layout fits them all. The session lowers the
// eye by 0.1 m, which leaves it just over the cockpit rim and the panel's top: the pilot sees the
// horizon over the coaming and the upper row of dials below it.
constexpr float kNoseX = -2.7f;
constexpr float kEyeX = -1.45f, kEyeY = 0.55f;

float planform_chord(float root, float tip, float z, float half_span) {
    return root + (tip - root) * std::fabs(z) / half_span;
}

// Main wing: the front of the chord as a fixed surface tip to tip, the rear as ailerons outboard
// and flaps or a fixed strip inboard.
void add_wing(TypeModel& m, float half_span, float root, float tip, float le_x, float y0, bool flaps,
              float aileron_from) {
    const float dihedral = 0.05f;
    auto at = [&](float z, float part) {
        const float c = planform_chord(root, tip, z, half_span);
        return Station{le_x + 0.02f * std::fabs(z) + part * c, y0 + dihedral * std::fabs(z), z, c};
    };
    std::vector<Station> box;
    for (float f : {-1.0f, -0.8f, -0.55f, -0.3f, 0.0f, 0.3f, 0.55f, 0.8f, 1.0f}) {
        Station s = at(f * half_span, 0);
        s.chord *= 0.75f;
        box.push_back(s);
    }
    size_t first = m.v.size();
    m.row(20, add_surface(m.v, box, false, 0.14f, kWingUv, half_span), first);

    auto rear = [&](float z) {
        Station s = at(z, 0.75f);
        s.chord = 0.25f * planform_chord(root, tip, z, half_span);
        return s;
    };
    const std::vector<Station> inner = {rear(0.35f), rear(0.5f * (0.35f + aileron_from)), rear(aileron_from)};
    if (flaps) {
        const Station& h = inner.front();
        first = m.v.size();
        m.row(101, add_hinged(m.v, inner, false, 0.1f, h.x_le, h.y, h.z, false, kWingUv, half_span), first);
        const Station& e = inner.back();
        m.hinges[0][0][0] = h.x_le, m.hinges[0][0][1] = h.y, m.hinges[0][0][2] = h.z;
        m.hinges[0][1][0] = e.x_le - h.x_le, m.hinges[0][1][1] = e.y - h.y, m.hinges[0][1][2] = e.z - h.z;
    } else {
        std::vector<Station> both;
        for (auto it = inner.rbegin(); it != inner.rend(); ++it) both.push_back({it->x_le, it->y, -it->z, it->chord});
        both.push_back(rear(0));
        both.insert(both.end(), inner.begin(), inner.end());
        first = m.v.size();
        m.row(20, add_surface(m.v, both, false, 0.5f, kWingUv, half_span), first);
    }
    const std::vector<Station> aileron = {rear(aileron_from), rear(0.5f * (aileron_from + half_span)),
                                          rear(half_span * 0.985f)};
    const Station& h = aileron.front();
    const Station& e = aileron.back();
    first = m.v.size();
    m.row(102, add_hinged(m.v, aileron, false, 0.1f, h.x_le, h.y, h.z, false, kWingUv, half_span), first);
    m.hinges[1][0][0] = h.x_le, m.hinges[1][0][1] = h.y, m.hinges[1][0][2] = h.z;
    const float l = std::hypot(e.x_le - h.x_le, e.y - h.y, e.z - h.z);
    m.hinges[1][1][0] = (e.x_le - h.x_le) / l, m.hinges[1][1][1] = (e.y - h.y) / l, m.hinges[1][1][2] = (e.z - h.z) / l;
    // Airbrake paddles on the upper surface at half chord, inboard of the ailerons.
    const float z0 = 0.3f * half_span, z1 = 0.45f * half_span;
    const Station a = at(z0, 0.45f), b = at(z1, 0.45f);
    const float top = 0.07f * a.chord;
    const float corners[4][3] = {{a.x_le, a.y + top, z0}, {b.x_le, b.y + top, z1},
                                 {b.x_le + 0.05f, b.y + top, z1}, {a.x_le + 0.05f, a.y + top, z0}};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) m.brake_corners[i][k] = corners[i][k];
}

// Tailplane and elevator at height y, fin and rudder from the fuselage to it.
void add_tail(TypeModel& m, float x, float fin_bottom, float y, float half_span, float chord, float fin_chord) {
    std::vector<Station> stab;
    for (float f : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
        stab.push_back({x + 0.1f * std::fabs(f), y, f * half_span, chord * 0.6f * (1 - 0.3f * std::fabs(f))});
    size_t first = m.v.size();
    m.row(20, add_surface(m.v, stab, false, 0.12f, kTailUv, half_span), first);

    std::vector<Station> fin = {{x - 0.25f * fin_chord, fin_bottom, 0, fin_chord * 0.65f},
                                {x - 0.05f * fin_chord, 0.5f * (fin_bottom + y), 0, fin_chord * 0.6f},
                                {x + 0.1f * fin_chord, y + 0.02f, 0, fin_chord * 0.55f}};
    first = m.v.size();
    m.row(20, add_surface(m.v, fin, true, 0.12f, kTailUv, y), first);

    auto elev = [&](float f) {
        const float c = chord * (1 - 0.3f * f);
        return Station{x + 0.1f * f + 0.6f * c, y, f * half_span, 0.4f * c};
    };
    const std::vector<Station> elevator = {elev(0.02f), elev(0.5f), elev(0.98f)};
    first = m.v.size();
    m.row(103, add_hinged(m.v, elevator, false, 0.08f, elevator[0].x_le, y, 0, false, kTailUv, half_span), first);
    m.hinges[2][0][0] = elevator[0].x_le, m.hinges[2][0][1] = y, m.hinges[2][0][2] = 0;
    m.hinges[2][1][0] = 0, m.hinges[2][1][1] = 0, m.hinges[2][1][2] = 1;

    std::vector<Station> rudder;
    for (size_t i = 0; i < fin.size(); ++i) {
        const Station& s = fin[i];
        rudder.push_back({s.x_le + s.chord, s.y + (i == 0 ? 0.03f : 0), 0, fin_chord * 0.35f});
    }
    const Station& h = rudder.front();
    first = m.v.size();
    m.row(104, add_hinged(m.v, rudder, true, 0.1f, h.x_le, h.y, 0, true, kTailUv, y), first);
    const float dx = rudder.back().x_le - h.x_le, dy = rudder.back().y - h.y, l = std::hypot(dx, dy);
    m.hinges[3][0][0] = h.x_le, m.hinges[3][0][1] = h.y, m.hinges[3][0][2] = 0;
    m.hinges[3][1][0] = dx / l, m.hinges[3][1][1] = dy / l, m.hinges[3][1][2] = 0;
}

// Canopy bubble over the cockpit and the rim of the opening below it.
void add_canopy_and_cockpit(TypeModel& m, float x0, float x1, float top_y, float half_width) {
    std::vector<Ring> canopy;
    const int n = 7;
    for (int i = 0; i < n; ++i) {
        const float s = float(i) / (n - 1);
        const float bulge = std::sin(3.14159265f * (0.08f + 0.84f * s));
        canopy.push_back({x0 + s * (x1 - x0), top_y - 0.02f, 0.05f + 0.22f * bulge, 0.05f + half_width * bulge});
    }
    size_t first = m.v.size();
    m.row(6, add_body(m.v, canopy, kCanopyUv, 0xFF9FB4C8), first);

    std::vector<Station> rim;
    const int k = 8;
    for (int i = 0; i < k; ++i) {
        const float s = float(i) / (k - 1);
        const float w = i == 0 ? 0.02f : i == k - 1 ? 0.005f : half_width * 0.9f * std::sin(3.14159265f * (0.1f + 0.8f * s));
        rim.push_back({x0 + 0.05f + s * (x1 - x0 - 0.1f), top_y - 0.06f, 0, w});
    }
    first = m.v.size();
    m.row(5, add_cockpit_section(m.v, rim, kCockpitUv), first);
}

std::vector<Ring> glider_fuselage(float length, float scale) {
    // Fraction of the length, centre height, half height, half width.
    const float shape[][4] = {{0.0f, -0.05f, 0.03f, 0.03f}, {0.03f, -0.02f, 0.2f, 0.18f}, {0.09f, 0.02f, 0.33f, 0.27f},
                              {0.17f, 0.05f, 0.42f, 0.31f}, {0.27f, 0.06f, 0.45f, 0.32f}, {0.37f, 0.05f, 0.42f, 0.3f},
                              {0.46f, 0.07f, 0.33f, 0.23f}, {0.56f, 0.11f, 0.24f, 0.17f}, {0.68f, 0.15f, 0.17f, 0.12f},
                              {0.8f, 0.18f, 0.13f, 0.09f},  {0.92f, 0.2f, 0.1f, 0.07f},   {1.0f, 0.21f, 0.04f, 0.04f}};
    std::vector<Ring> rings;
    for (const auto& s : shape) rings.push_back({kNoseX + s[0] * length, s[1], s[2] * scale, s[3] * scale});
    return rings;
}

std::string model_text(const TypeSpec& spec, const TypeModel& m) {
    ModelText t;
    t.numbers({-219});
    t.numbers({m.strut_top[0], m.strut_top[1], m.strut_top[2], m.strut_top[3]});
    t.numbers({m.retracted[0], m.retracted[1], m.retracted[2], m.retracted[3]});
    t.numbers({spec.top_speed_kmh / 3.6, m.fuel, 0, double(m.bars.size()), double(m.engine_kind), 0.4, 0,
               m.passenger[3], 0, 0, 0, 0});
    // The performance line: the half span is the second value (the menu's class rule reads it).
    t.numbers({spec.span_m / 4, spec.span_m / 2, spec.mass_kg, spec.water_kg, best_glide_ratio(spec), spec.area_m2,
               1, 1, 1, spec.power_hp});
    t.numbers({double(spec.flaps), spec.retractable ? 1.0 : 0.0});
    t.numbers({-0.25, 0.25, 0.45, 3.2, 0.6, 0.08, 0.45, 0});
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 2; ++j) t.numbers({double(k + 1), m.hinges[k][j][0], m.hinges[k][j][1], m.hinges[k][j][2]});
    t.numbers({double(m.airbrakes)});
    for (int i = 0; i < 4; ++i) t.numbers({double(i + 1), m.brake_corners[i][0], m.brake_corners[i][1], m.brake_corners[i][2]});
    t.numbers({double(m.rows.size() + 1), 0, 0, m.main_wheel[0], m.main_wheel[1], m.main_wheel[2], m.main_wheel[3],
               m.second_wheel[0], m.second_wheel[1], m.second_wheel[2], m.second_wheel[3], m.tail_skid[0],
               m.tail_skid[1], m.propeller_x, m.eye[0], m.eye[1], m.eye[2], m.eye[3]});
    if (m.passenger[3] > 0) t.numbers({m.passenger[0], m.passenger[1], m.passenger[2]});
    for (const auto& b : m.bars) t.numbers({b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]});
    for (const PartRowOut& r : m.rows) t.numbers({double(r.first), double(r.code), double(r.sections)});
    t.numbers({0, 0, 0});   // closes the part list
    t.vertices(m.v);
    return t.text();
}

TypeModel glider_model(const TypeSpec& spec) {
    TypeModel m;
    const float half = spec.span_m / 2;
    const float length = spec.two_seater ? 8.4f : 6.9f;
    size_t first = m.v.size();
    m.row(1, add_body(m.v, glider_fuselage(length, spec.two_seater ? 1.08f : 1.0f), kFuselageUv), first);
    const float canopy_end = spec.two_seater ? -0.35f : -1.0f;
    add_canopy_and_cockpit(m, -2.05f, canopy_end, 0.5f, 0.27f);
    const float root = spec.area_m2 / spec.span_m * 1.3f, tip = root * 0.4f;
    add_wing(m, half, root, tip, -0.6f, 0.22f, spec.flaps != 0, 0.55f * half);
    const float tail_x = kNoseX + length - 0.55f;
    add_tail(m, tail_x, 0.3f, 1.35f, spec.two_seater ? 1.7f : 1.45f, 0.75f, 1.0f);
    m.main_wheel[0] = -0.2f, m.main_wheel[1] = -0.5f, m.main_wheel[2] = 0, m.main_wheel[3] = 0.18f;
    if (spec.retractable) m.retracted[0] = -0.2f, m.retracted[1] = -0.15f, m.retracted[3] = 1;
    m.tail_skid[0] = kNoseX + length - 0.2f, m.tail_skid[1] = 0.12f;
    m.eye[0] = kEyeX, m.eye[1] = kEyeY;
    if (spec.two_seater) m.passenger[0] = -0.6f, m.passenger[1] = 0.5f, m.passenger[3] = 1;
    return m;
}

// A high-wing tow plane: a deep cabin fuselage, a cowled nose, struts and a tailwheel.
TypeModel tug_model(const TypeSpec& spec) {
    TypeModel m;
    const float half = spec.span_m / 2;
    const float shape[][4] = {{-2.3f, 0.0f, 0.08f, 0.08f}, {-2.2f, 0.0f, 0.33f, 0.33f}, {-1.7f, 0.05f, 0.45f, 0.42f},
                              {-1.0f, 0.15f, 0.62f, 0.5f},  {0.0f, 0.15f, 0.62f, 0.5f},   {1.0f, 0.2f, 0.42f, 0.35f},
                              {2.2f, 0.28f, 0.27f, 0.22f},  {3.4f, 0.33f, 0.15f, 0.12f},  {4.4f, 0.36f, 0.06f, 0.06f}};
    std::vector<Ring> rings;
    for (const auto& s : shape) rings.push_back({s[0], s[1], s[2], s[3]});
    size_t first = m.v.size();
    m.row(1, add_body(m.v, rings, kFuselageUv), first);
    add_canopy_and_cockpit(m, -1.25f, 0.1f, 0.72f, 0.42f);
    add_wing(m, half, 1.45f, 1.3f, -0.8f, 0.85f, false, 0.5f * half);
    m.airbrakes = 0;
    for (auto& c : m.brake_corners) c[0] = c[1] = c[2] = 0;
    add_tail(m, 3.7f, 0.35f, 0.42f, 1.7f, 1.0f, 1.1f);
    // A stiff gear leg from the fuselage side to each main wheel.
    m.strut_top[0] = -1.0f, m.strut_top[1] = -0.3f, m.strut_top[2] = 0.35f, m.strut_top[3] = 1;
    m.main_wheel[0] = -1.0f, m.main_wheel[1] = -0.85f, m.main_wheel[2] = 0.9f, m.main_wheel[3] = 0.25f;
    m.second_wheel[0] = 4.1f, m.second_wheel[1] = 0.05f, m.second_wheel[2] = 0, m.second_wheel[3] = 0.1f;
    m.tail_skid[0] = 4.2f, m.tail_skid[1] = 0.0f;
    m.propeller_x = -2.45f;
    m.eye[0] = -0.6f, m.eye[1] = 0.55f;
    // An endurance in seconds at half power, as the x-file tug has it: a day of tows, where a
    // smaller figure stops the engine in the middle of the first climb-out.
    m.fuel = 7200;
    m.bars.push_back({0.05f, 1, -0.5f, -0.2f, 0.45f, -0.5f, 0.88f, 2.6f});
    return m;
}

// The bird: old header, a translucent body, a head and wings of 19 sections.
std::string hawk_text() {
    std::vector<Vtx> v;
    std::vector<PartRowOut> rows;
    const std::vector<Ring> body = {{-0.25f, 0, 0.02f, 0.02f}, {-0.15f, 0, 0.07f, 0.07f}, {0.0f, 0, 0.08f, 0.08f},
                                    {0.2f, 0.01f, 0.05f, 0.05f}, {0.45f, 0.02f, 0.02f, 0.06f}};
    rows.push_back({0, 9, add_body(v, body, {0, 0.5f, 0, 0.5f}, 0xFFFFFFFF)});
    const size_t head_first = v.size();
    const std::vector<Ring> head = {{-0.38f, -0.01f, 0.01f, 0.01f}, {-0.33f, 0, 0.04f, 0.035f},
                                    {-0.25f, 0.01f, 0.05f, 0.045f}};
    rows.push_back({int(head_first), 1, add_body(v, head, {0, 0.5f, 0, 0.5f})});
    std::vector<Station> wing;
    for (int i = 0; i < 19; ++i) {
        const float z = -0.6f + 1.2f * i / 18;
        const float c = 0.22f * (1 - 0.6f * std::fabs(z) / 0.6f) + 0.05f;
        wing.push_back({-0.08f, 0.02f, z, c});
    }
    const size_t wing_first = v.size();
    rows.push_back({int(wing_first), 20, add_surface(v, wing, false, 0.06f, {0.5f, 1, 0, 1}, 0.6f)});
    ModelText t;
    // Performance line of the old header: first value, span (unused), mass, water, glide, area,
    // the three control factors, power.
    t.numbers({0.3, 1.2, 1.2, 0, 12, 0.25, 1, 1, 1, 0});
    t.numbers({0, 0});
    t.numbers({0, 0, 0, 0, 0, 0, 0, 0});
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 2; ++j) t.numbers({double(k + 1), 0, 0, 0});
    t.numbers({0});
    for (int i = 0; i < 4; ++i) t.numbers({double(i + 1), 0, 0, 0});
    t.numbers({double(rows.size()), 0, 0, 0, 0, 0, 0, 0.4, 0, 0, -0.2, 0.05, 0, 1});
    for (const PartRowOut& r : rows) t.numbers({double(r.first), double(r.code), double(r.sections)});
    t.vertices(v);
    return t.text();
}

}  // namespace

void write_type_models(Output& out) {
    for (const TypeSpec& spec : starter_types()) {
        const TypeModel m = spec.power_hp > 0 ? tug_model(spec) : glider_model(spec);
        // The wing tip is the model's largest z: the half span the header gives.
        float widest = 0;
        for (const Vtx& p : m.v) widest = std::max(widest, p.z);
        if (std::fabs(widest - spec.span_m / 2) > 1e-4f)
            fail(std::string("model ") + spec.name + ": largest z " + number_text(widest) + " is not the half span");
        write_text(out, std::string("\\Aircrafts\\MODEL\\") + spec.name + ".mod", model_text(spec, m));
    }
    write_text(out, "\\Aircrafts\\MODEL\\Hawk.mod", hawk_text());
}

}  // namespace vant::starter
