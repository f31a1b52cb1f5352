/*
 * Reads the airfields of a scenery and works out where aircraft launch, queue, circle and climb at
 * each one. Lee_Bases turns text lines into Bases rows; Prepara_Bases later completes those rows
 * from terrain and wind, then registers the layout, windsock and runway as structures. Launch
 * points follow the launch direction, which depends on the wind, while the structures follow the
 * fixed runway direction. Both stages share Bases and NumBases, so reading has to come before
 * preparing.
 */
#include "records/airfields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "records/files_internal.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

ZeroBasedTable<BaseDef> Bases{"Bases"};
int16_t NumBases = 0;
ZeroBasedTable<int16_t> NumRemolcadores{"NumRemolcadores"};

namespace {

constexpr double kPi = 3.14159265;   // the value the stored directions were computed with

Vector3 point(double x, double y, double z) {
    return Vector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

bool contains_true(const std::string& text) {
    // Adding 4 to k, rather than subtracting it from the unsigned size, keeps texts shorter than
    // four characters from wrapping round.
    for (size_t k = 0; k + 4 <= text.size(); ++k) {
        bool same = true;
        // Setting bit 0x20 turns "T" (0x54) into "t" (0x74), so letter case does not matter.
        for (size_t c = 0; c < 4 && same; ++c) same = (text[k + c] | 0x20) == "true"[c];
        if (same) return true;
    }
    return false;
}

BaseDef airfield_from_line(const std::string& line) {
    BaseDef base;
    base.name = Lee_Campo_Texto(line, 1);
    base.position.x = Lee_Campo(line, 2);
    base.position.z = Lee_Campo(line, 3);
    base.direction_deg = Lee_Campo(line, 4);
    base.layout_number = round_to_int16(Lee_Campo(line, 5));
    base.runway_length = Lee_Campo(line, 6);
    base.layout_along = Lee_Campo(line, 7);
    base.layout_across = Lee_Campo(line, 8);
    base.layout_rotation = Lee_Campo(line, 9);
    base.width_factor = Lee_Campo(line, 10);
    base.flag = contains_true(Lee_Campo_Texto(line, 11)) ? -1 : 0;
    // Needs x and z from the fields above; prepare_airfield replaces this height once the final
    // position is known.
    base.position.y = Altura_Suelo(base.position.x, base.position.y, base.position.z);
    const double d = base.direction_deg * kPi / 180;
    // 0 degrees gives (0, 0, 1) and 90 degrees gives (1, 0, 0).
    base.runway_direction = point(std::sin(d), 0, std::cos(d));
    if (base.width_factor == 0) base.width_factor = 1.0f;
    return base;
}

void add_default_airfield() {
    NumBases = 1;
    Bases.redim(0);
    Bases[0].name = "Base_0";
    // On a terrain narrower than 194.4 km, prepare_airfield moves this x to the middle.
    Bases[0].position = point(194400, 0, 87500);
    NumRemolcadores.redim(0);
}

// The airfield area: from the airfield cell 500 m towards +x and +z, within 1000 m of that cell.
// It keeps trees, buildings and field searches off the airfield.
void mark_airfield_cells(const BaseDef& base) {
    // With 500 m cells this is a block of 2 by 2 cells, whose far corner at 1.41 cells is within
    // the reach of 2.
    const int32_t last_i = round_to_int32(base.cell_i + 500 / TamCeldaX);
    const int32_t last_j = round_to_int32(base.cell_j + 500 / TamCeldaX);
    const double reach_cells = 1000 / TamCeldaX;
    for (int32_t i = base.cell_i; i <= last_i; ++i) {
        for (int32_t j = base.cell_j; j <= last_j; ++j) {
            const double di = i - base.cell_i, dj = j - base.cell_j;
            // The grid test has to precede the Celdas access, because an airfield near the edge
            // reaches past the last cell.
            if (std::sqrt(di * di + dj * dj) > reach_cells || !files::cell_in_grid(i, j)) continue;
            Celdas(i, j).land_type = 1;
        }
    }
}

// Circuit, queue, tow and winch points around the airfield point along u and p.
void set_derived_points(BaseDef& base) {
    const Vector3& a = base.position;
    const Vector3& u = base.launch_direction;
    const double px = -u.z, pz = u.x;
    // Heights are added to the airfield's own height. For a field at (5000, 200, 8000) launching
    // along (0, 0, 1), at(30, -1000, 100) is (4970, 300, 7000).
    auto at = [&](double across, double along, double height) {
        return point(a.x + across * px + along * u.x, a.y + height, a.z + across * pz + along * u.z);
    };
    base.circuit1 = at(30, -1000, 100);
    base.circuit2 = at(270, -1000, 300);
    base.circuit3 = at(30, -230, 0);
    base.tow_lineup = at(0, 10, 0);
    base.queue_head = at(0, -50, 0);
    base.tow_line_head = at(30, -50, 0);
    base.winch_position = at(0, 1200, 0);
}

// Aerotow climb-out: straight out, then a turn to the side that keeps clear of the ground.
void set_tow_climb(BaseDef& base) {
    const Vector3& a = base.position;
    const Vector3& u = base.launch_direction;
    const double px = -u.z, pz = u.x;
    // Ground distance covered while climbing h metres: 100 m takes 50 s and about 1583 m.
    auto D = [](float h) { return static_cast<double>(Distancia_Velocidad(h, 2, 114)); };
    const Vector3 A = point(a.x + D(150) * u.x, a.y + 150, a.z + D(160) * u.z);
    auto turn = [&](double side) { return point(A.x + side * D(100) * px, a.y + 250, A.z + side * D(100) * pz); };
    auto out_from = [&](const Vector3& B) { return point(B.x - D(250) * u.x, a.y + 500, B.z - D(250) * u.z); };
    // Side 1 is kept only when both A to B and B to C are clear; a failure of either leads to side
    // -1. C lies back against the launch direction, 250 m higher than B.
    Vector3 B = turn(1);
    if (!Tramo_Despejado(A, B)) B = turn(-1);
    Vector3 C = out_from(B);
    if (!Tramo_Despejado(B, C)) {
        B = turn(-1);
        C = out_from(B);
    }
    base.tow_climb = {A, B, C};
}

void prepare_airfield(BaseDef& base) {
    // A coordinate beyond the terrain goes to its middle: 194400 on a 100 km width becomes 50000.
    // This comes before the height and cell lookups, which use the result.
    if (base.position.x > AnchoTerrenoKm * 1000) base.position.x = AnchoTerrenoKm * 1000 / 2;
    if (base.position.z > LargoTerrenoKm * 1000) base.position.z = LargoTerrenoKm * 1000 / 2;
    Vector3 normal;
    base.position.y = Altura_Terreno_Base(base.position.x, base.position.y, base.position.z, normal);
    // The sign of this dot product tells whether the wind blows against the runway direction. Wind
    // (-5, 0) on a runway along +x gives -5, so the launch goes along +x; calm air gives 0 and
    // takes the reverse direction.
    const float w = VientoX * base.runway_direction.x + VientoZ * base.runway_direction.z;
    base.launch_direction = w < 0 ? base.runway_direction
                                  : point(-base.runway_direction.x, 0, -base.runway_direction.z);
    base.launch_direction.y = 0;
    const int32_t ci = files::cell_index(base.position.x, TamCeldaX);
    const int32_t cj = files::cell_index(base.position.z, TamCeldaZ);
    // The clamp keeps the index within what the 16-bit member can hold.
    base.cell_i = static_cast<int16_t>(std::clamp<int32_t>(ci, INT16_MIN, INT16_MAX));
    base.cell_j = static_cast<int16_t>(std::clamp<int32_t>(cj, INT16_MIN, INT16_MAX));
    // These three calls rely on the cell, position and launch direction set above.
    mark_airfield_cells(base);
    set_derived_points(base);
    set_tow_climb(base);
}

void add_airfield_objects(int16_t index) {
    const BaseDef& base = Bases[index];
    const double x = base.position.x, z = base.position.z;
    const double s = base.runway_direction.x, c = base.runway_direction.z;
    const double d = base.direction_deg;
    if (base.layout_number >= 0 && base.layout_along < 10000) {
        // The across axis is (-c, s): at direction 0, 200 along and 50 across lands at x - 50, z +
        // 200.
        const double cx = x + s * base.layout_along - c * base.layout_across;
        const double cz = z + c * base.layout_along + s * base.layout_across;
        StructureRecord layout;
        layout.x = static_cast<float>(cx);
        layout.z = static_cast<float>(cz);
        layout.angle = static_cast<float>((base.layout_rotation + d) * kPi / 180);
        layout.kind = kKindAirfieldLayout;
        const int16_t group = new_structure_group();
        // The same layout is registered at four corners, 63 m from its centre and 89 m apart along
        // each side, while its own x and z stay at the centre.
        for (double corner : {kPi / 4, kPi / 4 + kPi / 2, kPi / 4 + kPi, kPi / 4 - kPi / 2}) {
            const double phi = layout.angle + corner;
            add_structure_record(static_cast<float>(cx + 63 * std::cos(phi)), static_cast<float>(cz + 63 * std::sin(phi)),
                                 layout, group);
        }
    }
    // Windsock and runway are added even when the layout above is skipped.
    StructureRecord windsock;
    windsock.x = static_cast<float>(x - 100 * c);
    windsock.z = static_cast<float>(z + 100 * s);
    windsock.kind = kKindWindsock;
    windsock.index = index;
    add_structure_record(windsock.x, windsock.z, windsock, new_structure_group());

    // The runway registered along its length, from one end to the other.
    const int16_t group = new_structure_group();
    const double length = base.runway_length;
    // Twenty points include both ends: a 1900 m runway is registered every 100 m from -950 to
    // +950.
    for (int k = 0; k <= 19; ++k) {
        StructureRecord runway;
        runway.x = static_cast<float>(x - length * s / 2 + k * length * s / 19);
        runway.z = static_cast<float>(z - length * c / 2 + k * length * c / 19);
        runway.kind = kKindRunway;
        runway.index = index;
        add_structure_record(runway.x, runway.z, runway, group);
    }
}

}  // namespace

bool Lee_Bases() {
    NumBases = 0;
    Bases.redim(0);
    TextReader in;
    if (!in.open(files::scenery_path("Bases.txt"))) return false;
    std::string line;
    while (!in.eof() && in.line_input(line) && !line.empty()) {
        // Stops before the increment could overflow the 16-bit count.
        if (NumBases == std::numeric_limits<int16_t>::max()) break;
        // The count before the increment is the index of the new row, so it is also the upper
        // bound needed.
        Bases.redim_preserve(NumBases);
        Bases[NumBases] = airfield_from_line(line);
        ++NumBases;
    }
    if (NumBases > 0) NumRemolcadores.redim(NumBases - 1);
    return true;
}

void Prepara_Bases() {
    if (AnchoTerrenoKm <= 0) return;
    if (NumBases == 0) add_default_airfield();
    // All positions are settled before objects are registered, because add_airfield_objects copies
    // coordinates that this loop may move.
    for (int16_t i = 0; i < NumBases; ++i) prepare_airfield(Bases[i]);
    for (int16_t i = 0; i < NumBases; ++i) add_airfield_objects(i);
    // The flight's ground is flattened round the fields where they now stand.
    forget_flight_ground();
}

int16_t Tramo_Despejado(const Vector3& p, const Vector3& q) {
    const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Samples every 50 m and goes up to 100 m past q, where f exceeds 1 and the line is extended
    // at the same slope.
    for (double s = 0; s <= length + 100; s += 50) {
        // A path of no length is only its start point.
        const double f = length > 0 ? s / length : 0;
        const float x = static_cast<float>(p.x + dx * f), y = static_cast<float>(p.y + dy * f),
                    z = static_cast<float>(p.z + dz * f);
        // Exactly 100 m counts as clear: over ground at 200, a height of 300 passes and 299 fails.
        if (Altura_Suelo(x, y, z) + 100 > y) return 0;
    }
    return -1;
}

// climb_ms must not be 0. Climbing 150 m at 2 m/s takes 75 s, which at 114 km/h covers 2375 m.
float Distancia_Velocidad(float height_m, float climb_ms, float speed_kmh) {
    const float climb_time_s = height_m / climb_ms;
    return static_cast<float>(climb_time_s * speed_kmh / 3.6);
}

void reset_airfields_globals() {
    Bases.clear();
    NumBases = 0;
    NumRemolcadores.clear();
}

}  // namespace vant
