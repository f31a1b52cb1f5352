// Rosters: the pilot list of the open club or competition loaded into Gliders and GliderTypes,
// the training gliders, the quick flight's pick and the list's lines.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "aircraft/models/glider_models.h"
#include "aircraft/models/model_file.h"
#include "menu/menu.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/program_names.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "runtime/screen_columns.h"

namespace vant {

namespace {

// Checks no index: it needs a valid entry whose Tipo load_roster_types has already set.
// pure_glider does its own checks instead.
const AircraftDef& type_of(int i) { return GliderTypes[Gliders[i].Tipo]; }

// An unsafe name and a missing definition both end at the fallback type's file, whose existence
// isn't tested here.
std::string definition_file(const std::string& name) {
    // The name comes from the roster, which a user may edit: it names a file of the folder only.
    if (is_safe_file_name(name)) {
        const std::string path = program_path("\\Aircrafts\\Def\\" + name + ".def");
        if (Existe_Fichero(path)) return path;
    }
    return program_path(std::string("\\Aircrafts\\Def\\") + kFallbackGliderType + ".def");
}

}  // namespace

// Only the arrays are reset; NumGliders and NumTipos keep their values.
void Reset_Memoria() {
    Gliders.redim(1);
    GliderTypes.redim(1);
}

// Fills the type from the start of its text model. The values have no names in the file, so the
// order of reads and skips is the format itself, and one read too many shifts all that follow. A
// failure shows only in the result at the end, when some fields may already be overwritten.
bool read_text_model_header(int16_t type) {
    AircraftDef& t = GliderTypes[type];
    ModelFileReader in;
    if (!is_safe_file_name(t.Modelo) || !in.open(program_path("\\Aircrafts\\MODEL\\" + t.Modelo))) return false;
    const float first = in.single();
    float a = 0, b = 0;
    // The first number tells the two layouts apart: -219 opens the longer header, while any other
    // value is already DatoModelo.
    if (first == -219) {
        in.skip(8);
        t.VelLimite = in.single();
        // The file holds this figure with the opposite sign: -120 there becomes 120 here.
        t.CapacidadCombustible = -in.single();
        if (in.single() > 0) t.PasoVariable = -1;
        in.skip(1);
        t.TipoMotor = in.integer();
        a = in.single();
        b = in.single();
        in.skip(5);
        t.DatoModelo = in.single();
    } else {
        t.DatoModelo = first;
    }
    t.SemiEnvergadura = in.single();
    read_flight_figures(in, t);
    t.Flaps = in.integer();
    // A zero becomes 1. The short layout leaves a and b at 0, so it gives ValorMotor2 = 1 and
    // ValorMotor1 = 0.
    t.ValorMotor2 = a == 0 ? 1 : a;
    t.ValorMotor1 = b;
    return !in.failed();
}

// Works in two passes: the first numbers the distinct type names and links each entry to its
// number, the second fills each type once. Entries ASW20, LS4, ASW20 get types 1, 2, 1 and
// NumTipos ends at 2.
void load_roster_types() {
    NumTipos = 0;
    for (int i = 1; i <= NumGliders; ++i) {
        int16_t found = 0;
        for (int k = 1; k <= NumTipos && found == 0; ++k)
            if (GliderTypes[k].Nombre == Gliders[i].Planeador) found = k;
        if (found == 0) {
            found = ++NumTipos;
            // Growing must preserve the types found so far, since the search above compares with
            // their names.
            GliderTypes.redim_preserve(NumTipos);
            GliderTypes[found] = AircraftDef{};
            GliderTypes[found].Nombre = Gliders[i].Planeador;
        }
        Gliders[i].Tipo = found;
    }
    // Comes after the first pass because only then is NumTipos final.
    size_type_side_tables(NumTipos);
    for (int k = 1; k <= NumTipos; ++k) {
        AircraftDef& t = GliderTypes[k];
        // A copy, not a reference, because Lee_Def works on the very record that holds the name.
        const std::string name = t.Nombre;
        std::string path = definition_file(name);
        Lee_Def(k, path);
        // The roster's entries find their type by this name.
        t.Nombre = name;
        // Modelo is known only after Lee_Def, so the choice of reader can't move above it.
        if (t.Modelo.find(".x") != std::string::npos) {
            t.ModeloX = Busca_Nombre1(t.Nombre);
            Lee_PlaneCfg(k, t.Nombre);
        } else {
            read_text_model_header(k);
        }
        // The class needs the span, flaps and engine values, which for a text model come from the
        // header just read.
        t.Clase = Clase_Glider(t.Potencia, t.TipoMotor, t.Masa, t.SemiEnvergadura, t.Flaps, t.FinezaMaxima,
                               t.Superficie);
        Define_Prestaciones(k);
    }
}

// Picks in two steps: the first loop finds fallbacks among the pure gliders, the second replaces
// them where a glider of middling performance exists. Without a pure glider all three picks are 0.
void choose_training_gliders() {
    int poorest = 0, lightest = 0;
    for (int i = 1; i <= NumGliders; ++i) {
        if (!pure_glider(i)) continue;
        // The strict comparison keeps the earlier entry on a tie.
        if (poorest == 0 || type_of(i).FinezaMaxima < type_of(poorest).FinezaMaxima) poorest = i;
        if (lightest == 0 || type_of(i).Masa < type_of(lightest).Masa) lightest = i;
    }
    PlaneadorEscuela = static_cast<int16_t>(poorest);
    PlaneadorDistancia = PlaneadorTriangulo = static_cast<int16_t>(lightest);
    for (int i = 1; i <= NumGliders; ++i) {
        const AircraftDef& t = type_of(i);
        // Both limits are excluded, and the last match wins. With a FinezaMaxima of 27, a Masa of
        // 400 sets PlaneadorEscuela and one of 350 sets PlaneadorDistancia. PlaneadorTriangulo
        // stays the lightest.
        if (!pure_glider(i) || t.FinezaMaxima <= 20 || t.FinezaMaxima >= 30) continue;
        if (t.Masa > 350) PlaneadorEscuela = static_cast<int16_t>(i);
        else PlaneadorDistancia = static_cast<int16_t>(i);
    }
}

// Checks the entry and its type against the arrays first, so any number may be passed. A Potencia
// of 0 or less counts as pure.
bool pure_glider(int32_t entry) {
    if (!Gliders.contains(entry)) return false;
    const int16_t type = Gliders[entry].Tipo;
    return GliderTypes.contains(type) && GliderTypes[type].Potencia <= 0;
}

int16_t quick_flight_pick() {
    bool any = false;
    for (int i = 1; i <= NumGliders && !any; ++i) any = pure_glider(i);
    // Without a pure glider the draw below would never end.
    if (!any) return 0;
    // Draws again until a pure glider comes up.
    for (;;) {
        int16_t pick = round_to_int16(NumGliders * static_cast<double>(Rnd()));
        // With 5 entries a draw of 0.05 gives 0.25, which rounds to 0; entries start at 1, so it
        // becomes 1.
        if (pick == 0) pick = 1;
        if (pure_glider(pick)) return pick;
    }
}

std::array<int, 5> roster_columns(double width_twips) {
    // The factor is 0 up to about 4167 twips and 1 from about 8333. A width of 6250 gives (3750 -
    // 2500) / 2500 = 0.5, which halves the columns.
    const double f = std::clamp((0.6 * width_twips - 2500) / 2500, 0.0, 1.0);
    std::array<int, 5> columns{};
    const int k[] = {4, 16, 24, 35, 53};
    for (size_t i = 0; i < columns.size(); ++i) columns[i] = round_to_int16(k[i] * f);
    return columns;
}

std::string roster_line(int i, const std::array<int, 5>& columns, const std::string& number) {
    const Glider& g = Gliders[i];
    const int16_t base = g.Base;
    // The own entry shows the logged-in pilot's name in place of the roster's.
    const std::string pilot = i == MiPiloto ? NombrePiloto : g.Piloto;
    const std::string airfield = Bases.contains(base) ? Bases[base].name : std::string();
    // The number takes the first columns and one blank; the values move right by what it needs
    // beyond the three columns a short list has.
    const size_t shift = number.size() + 1 > 3 ? number.size() + 1 - 3 : 0;
    // A three-character number needs four places, so the shift is 1 and column 4 becomes 5. A
    // column that shrank to 0 stays 0 and isn't shifted.
    const auto at = [&columns, shift](size_t k) { return columns[k] < 1 ? size_t{0} : columns[k] + shift; };
    return fields_in_columns({{1, number}, {at(0), g.Planeador}, {at(1), g.IdCompeticion}, {at(2), pilot},
                              {at(3), type_of(i).Clase}, {at(4), airfield}},
                             80);
}

}  // namespace vant
