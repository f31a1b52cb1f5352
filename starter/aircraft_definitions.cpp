// The type definitions, descriptions and polars, and the check every type passes before any of
// them is written.
#include <cmath>

#include "records/program_names.h"
#include "records/records.h"
#include "starter/aircraft_set.h"

namespace vant::starter {

namespace {

// The roster order of the club (trainers first, the tow plane last), which the picks below see.
const char* const kPickOrder[] = {"Trainer", "Club15", "Racer15", "Tug"};

struct TrainingPicks {
    std::string school, distance, triangle;
};

// The menu's choice of training gliders over the pure gliders of a roster, in roster order:
// the poorest glide first, the lightest for distance and triangle, then the school and distance
// gliders of glide ratio 20 to 30 by mass.
TrainingPicks training_picks() {
    TrainingPicks p;
    float best_glide = 0, best_mass = 0;
    for (const char* name : kPickOrder) {
        const TypeSpec& t = starter_type(name);
        if (t.power_hp > 0) continue;
        const float glide = float(best_glide_ratio(t));
        if (p.school.empty() || glide < best_glide) {
            p.school = p.distance = p.triangle = name;
            best_glide = glide;
        }
    }
    for (const char* name : kPickOrder) {
        const TypeSpec& t = starter_type(name);
        if (t.power_hp > 0) continue;
        if (best_mass == 0 || t.mass_kg < best_mass) {
            p.distance = p.triangle = name;
            best_mass = t.mass_kg;
        }
    }
    for (const char* name : kPickOrder) {
        const TypeSpec& t = starter_type(name);
        const float glide = float(best_glide_ratio(t));
        if (t.power_hp > 0 || glide <= 20 || glide >= 30) continue;
        (t.mass_kg > 350 ? p.school : p.distance) = name;
    }
    return p;
}

void check_one_type(const TypeSpec& spec) {
    GliderTypes.redim(1);
    AircraftDef& t = GliderTypes[1];
    t.Nombre = spec.name;
    t.Masa = spec.mass_kg;
    t.CapacidadAgua = spec.water_kg;
    t.FinezaMaxima = float(best_glide_ratio(spec));
    t.Superficie = spec.area_m2;
    t.SemiEnvergadura = spec.span_m / 2;
    t.Flaps = spec.flaps;
    t.Potencia = spec.power_hp;
    t.VelLimite = spec.top_speed_kmh / 3.6f;
    Define_Prestaciones(1);
    // The derivation shrinks mass, area and glide ratio while the drag base stays low; a type
    // that needed that is not the type that was designed.
    if (!(t.ResistenciaBase >= 0.01f) || t.Masa != spec.mass_kg || t.Superficie != spec.area_m2)
        fail(std::string("aircraft type ") + spec.name + ": drag base " + number_text(t.ResistenciaBase) +
             " below 0.01");
    if (t.Clase != spec.expected_class)
        fail(std::string("aircraft type ") + spec.name + ": class \"" + t.Clase + "\", meant \"" +
             spec.expected_class + "\"");
    if (spec.power_hp > 0 && Clase_Motor(1) != 2)
        fail(std::string("aircraft type ") + spec.name + ": not a powered aircraft");
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string description(const TypeSpec& t) {
    std::string s;
    auto line = [&](const std::string& l) { s += l + "\r\n"; };
    if (t.power_hp > 0) {
        line(std::string(t.name) + ": high-wing tow plane of the club.");
        line("Span " + number_text(t.span_m, 1) + " m, mass " + number_text(t.mass_kg, 0) + " kg, engine " +
             number_text(t.power_hp, 0) + " hp.");
        line("Tows one glider at a time to the release height.");
        line("Glide ratio about " + number_text(t.glide_ratio, 0) + " with the engine idle.");
        line("Fixed taildragger gear.");
        return s;
    }
    const std::vector<PolarRow> rows = polar_rows(t);
    if (t.two_seater) line(std::string(t.name) + ": two-seat school glider with fixed gear.");
    else if (t.flaps) line(std::string(t.name) + ": 15 m contest glider with flaps and water ballast.");
    else line(std::string(t.name) + ": 15 m club glider for distance and triangle flights.");
    line("Span " + number_text(t.span_m, 1) + " m, wing area " + number_text(t.area_m2, 1) + " m2.");
    line("All-up mass " + number_text(t.mass_kg, 0) + " kg" +
         (t.water_kg > 0 ? " (with " + number_text(t.water_kg, 0) + " kg of water)." : "."));
    line("Best glide about " + number_text(best_glide_ratio(t), 1) + ".");
    line("Slowest polar point " + number_text(rows.front().speed_kmh, 0) + " km/h.");
    line(t.retractable ? "Retractable main wheel." : "Fixed main wheel.");
    line("Polar derived from a parabolic drag model.");
    return s;
}

}  // namespace

void check_types() {
    reset_records_globals();
    for (const TypeSpec& t : starter_types()) check_one_type(t);
    reset_records_globals();
    const TrainingPicks p = training_picks();
    if (p.school != "Trainer") fail("training pick: the school glider would be " + p.school + ", not Trainer");
    if (p.distance != "Club15") fail("training pick: the distance glider would be " + p.distance + ", not Club15");
    if (p.triangle != "Club15") fail("training pick: the triangle glider would be " + p.triangle + ", not Club15");
}

void write_definitions(Output& out) {
    for (const TypeSpec& t : starter_types()) {
        const std::string name = t.name;
        // The three pictures go in the order the simulator reads them: cockpit shell, canopy glass,
        // panel face.
        const std::string def = t.power_hp > 0
                                    ? quoted(name + ".mod") + ",\"no_panel\",\"none\",\"none\",\"none\"\r\n"
                                    : quoted(name + ".mod") + ",\"Std.pnl\",\"Cockpit.bmp\",\"Glass.bmp\",\"PanelStd.bmp\"\r\n";
        write_text(out, "\\Aircrafts\\Def\\" + name + ".def", def);
        write_text(out, "\\Aircrafts\\Description\\" + name + ".txt", description(t));
        const std::vector<PolarRow> rows = polar_rows(t);
        if (rows.empty()) continue;
        std::string pla;
        for (const PolarRow& r : rows) pla += number_text(r.speed_kmh, 0) + "," + number_text(r.sink_ms, 2) + "\r\n";
        write_text(out, "\\Aircrafts\\Polars\\" + name + ".pla", pla);
    }
    // The x-file tow plane: same figures, its model and gear under its own folder.
    write_text(out, "\\Aircrafts\\Def\\TugX.def", "\"TugX.x\",\"no_panel\",\"none\",\"none\",\"none\"\r\n");
    // A roster naming a missing definition flies the club glider.
    write_text(out, std::string("\\Aircrafts\\Def\\") + kFallbackGliderType + ".def", "\"Club15.def\"\r\n");
}

}  // namespace vant::starter
