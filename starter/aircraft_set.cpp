/*
 * Holds the table of aircraft figures and derives polars, glide ratios and number text from it.
 * stall_speed_ms sets where polar_rows starts, and polar_sink_ms fills each row from there. A cd0
 * of zero marks a type without a drag law, which gets no rows and takes its glide ratio from the
 * table. write_aircraft checks the types first, then runs the writers in turn.
 */
#include "starter/aircraft_set.h"

#include <cmath>
#include <cstdio>

#include "records/records.h"
#include "starter/parts.h"

namespace vant::starter {

namespace {

constexpr double kAirDensity = 1.225;
constexpr double kGravity = 9.81;
constexpr double kPi = 3.14159265358979;

// Generic class-typical figures, not any real type's data. The 15 m racer stays at 500 kg so
// that its full water keeps it out of the Open Class (above 525 kg).
const std::vector<TypeSpec> kTypes = {
    {"Trainer", 17.0f, 560, 0, 17.8f, 0.0140f, 0.85f, 1.30f, 0, false, true, 0, 0, 200, "Open Class", 0xC02020},
    {"Club15", 15.0f, 330, 0, 10.5f, 0.0108f, 0.90f, 1.40f, 0, true, false, 0, 0, 250, "Standard Class",
     0x1060D0},
    {"Racer15", 15.0f, 500, 100, 10.0f, 0.0098f, 0.92f, 1.50f, 1, true, false, 0, 0, 270, "15 m Class", 0x10A040},
    {"Tug", 11.0f, 900, 0, 15.0f, 0, 0, 0, 0, false, false, 180, 10, 220, "Motor", 0xE08010},
};

}  // namespace

const std::vector<TypeSpec>& starter_types() { return kTypes; }

const TypeSpec& starter_type(const std::string& name) {
    for (const TypeSpec& t : kTypes)
        if (name == t.name) return t;
    // Relies on fail not returning, as there is no entry to refer to here.
    fail("no starter type " + name);
}

// Needs v and oswald above zero, since both are divisors.
double polar_sink_ms(const TypeSpec& t, double v) {
    const double aspect = double(t.span_m) * t.span_m / t.area_m2;
    const double cl = 2 * t.mass_kg * kGravity / (kAirDensity * t.area_m2 * v * v);
    const double cd = t.cd0 + cl * cl / (kPi * t.oswald * aspect);
    return -v * cd / cl;
}

double stall_speed_ms(const TypeSpec& t) {
    return std::sqrt(2 * t.mass_kg * kGravity / (kAirDensity * t.area_m2 * t.cl_max));
}

std::vector<PolarRow> polar_rows(const TypeSpec& t) {
    std::vector<PolarRow> rows;
    // For the Trainer the stall is about 19.7 m/s, 74.4 km/h with the margin, so its rows run from
    // 75 to 195 km/h.
    if (t.cd0 <= 0) return rows;
    // 5 % above the stall, so that the slowest row is still flyable.
    const double first_kmh = std::ceil(stall_speed_ms(t) * 1.05 * 3.6 / 5) * 5;
    for (int k = 0; k < 9; ++k) {
        const double kmh = first_kmh + 15.0 * k;
        const double sink = polar_sink_ms(t, kmh / 3.6);
        rows.push_back({float(kmh), float(std::round(sink * 100) / 100)});
    }
    return rows;
}

double best_glide_ratio(const TypeSpec& t) {
    if (t.cd0 <= 0) return t.glide_ratio;
    const double aspect = double(t.span_m) * t.span_m / t.area_m2;
    // Glide peaks where induced drag equals cd0; the Trainer comes to 27.8.
    return std::round(5 * std::sqrt(kPi * t.oswald * aspect / t.cd0)) / 10;   // 0.5 sqrt(...), one decimal
}

std::string number_text(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // Without this test "560" would be trimmed to "56".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A tiny negative value rounds to "-0.00" and is trimmed to "-0".
    if (s == "-0") s = "0";
    return s;
}

void write_aircraft(Output& out) {
    check_types();
    write_definitions(out);
    write_type_models(out);
    write_fixed_parts(out);
    write_aircraft_textures(out);
    write_desktop_images(out);
    write_panel(out);
    write_x_aircraft(out);
}

}  // namespace vant::starter
