/*
 * Turns the glider names of the roster into a table of shared aircraft types and fills it from
 * files at session start. fill_glider_types drives the work: distinct names become rows, the side
 * tables are sized to match, each row's files are read, and the own glider is moved to the front.
 * The steps hand data on through global tables, so they depend on that order. Bird kinds sit past
 * NumTipos, out of reach of the loops that stop there, and must be added after the roster is
 * built, since building clears the table.
 */
#include "records/aircraft_types.h"
#include "records/program_names.h"

#include <algorithm>

#include "records/aircraft_config.h"
#include "records/flight_order.h"
#include "records/glider_definitions.h"
#include "records/glider_table.h"
#include "records/scenery_objects.h"
#include "records/waits_and_messages.h"
#include "runtime/paths.h"
#include "runtime/letter_case.h"

namespace vant {

OneBasedTable<AircraftDef> GliderTypes{"GliderTypes"};
int16_t NumTipos = 0;
int16_t MiAvion = 0;

OneBasedTable<Point4> RuedaPrincipal{"RuedaPrincipal"};
OneBasedTable<Point4> SegundaRueda{"SegundaRueda"};
OneBasedTable<Point4> PuntoCola{"PuntoCola"};
OneBasedTable<Point4> PosicionPiloto{"PosicionPiloto"};
OneBasedTable<Vector3> PosicionPanel{"PosicionPanel"};
OneBasedTable<float> DistanciaRueda{"DistanciaRueda"};
OneBasedTable<float> DistanciaPuntas{"DistanciaPuntas"};
OneBasedTable<float> CentroVerticalModelo{"CentroVerticalModelo"};
OneBasedTable<float> EjeHelice{"EjeHelice"};
OneBasedTable<float> RadioHelice{"RadioHelice"};
OneBasedTable<float> AlturaSombra{"AlturaSombra"};
OneBasedTable<int16_t> TieneAerofrenos{"TieneAerofrenos"};

namespace {

constexpr float kNewTypeGearLayout = 0.006f;
const char* const kFallbackType = kFallbackGliderType;

// An empty part is found at position 0, so it matches any text.
bool contains_ignoring_case(std::string_view text, std::string_view part) {
    return lower_case(text).find(lower_case(part)) != std::string::npos;
}

// Covers the same twelve tables as size_type_side_tables; a new side table has to be added to
// both, or birds would have no row in it.
void grow_side_tables_preserving(int32_t upper) {
    RuedaPrincipal.redim_preserve(upper);
    SegundaRueda.redim_preserve(upper);
    PuntoCola.redim_preserve(upper);
    PosicionPiloto.redim_preserve(upper);
    PosicionPanel.redim_preserve(upper);
    DistanciaRueda.redim_preserve(upper);
    DistanciaPuntas.redim_preserve(upper);
    CentroVerticalModelo.redim_preserve(upper);
    EjeHelice.redim_preserve(upper);
    RadioHelice.redim_preserve(upper);
    AlturaSombra.redim_preserve(upper);
    TieneAerofrenos.redim_preserve(upper);
}

// The definition is read before the model name is tested because it supplies that name. Finding
// its path may also rename the type, which changes the folder and gun file names built afterwards.
void read_type_files(int16_t type) {
    std::string def_path = definition_path_for_type(type);
    Lee_Def(type, def_path);
    AircraftDef& def = GliderTypes[type];
    // ".x" counts anywhere in the model name, and such a type skips the gun file.
    if (contains_ignoring_case(def.Modelo, ".x")) {
        def.ModeloX = Busca_Nombre1(def.Nombre);
        // The x-file model folder is named like the type.
        Lee_PlaneCfg(type, def.Nombre);
        return;
    }
    // The type name already passed definition_path_for_type, so it is one safe file name.
    const std::string gun_path = program_path("\\Aircrafts\\MODEL\\" + def.Nombre + ".gun");
    if (Existe_Fichero(gun_path)) Lee_Gun(type, gun_path);
}

}  // namespace

int16_t Busca_Tipo(std::string_view name) {
    for (int32_t t = 1; t <= NumTipos && GliderTypes.contains(t); ++t) {
        // A substring is enough and table order decides: with types Alfa and Beta, searching "ET"
        // gives 2.
        if (contains_ignoring_case(GliderTypes[t].Nombre, name)) return static_cast<int16_t>(t);
    }
    return 0;
}

// A roster of Alfa, Beta, Alfa gives two types and the Tipo values 1, 2, 1. Names that differ only
// in letter case become separate types.
void build_types_from_roster() {
    NumTipos = 0;
    GliderTypes.clear();
    for (int32_t g = 1; g <= NumGliders && Gliders.contains(g); ++g) {
        Glider& glider = Gliders[g];
        int16_t found = 0;
        for (int32_t t = 1; t <= NumTipos; ++t) {
            if (GliderTypes[t].Nombre == glider.Planeador) { found = static_cast<int16_t>(t); break; }
        }
        if (found == 0) {
            ++NumTipos;
            GliderTypes.redim_preserve(NumTipos);
            GliderTypes[NumTipos].Nombre = glider.Planeador;
            GliderTypes[NumTipos].DisposicionTren = kNewTypeGearLayout;
            found = NumTipos;
        }
        glider.Tipo = found;
    }
}

void size_type_side_tables(int32_t upper) {
    RuedaPrincipal.redim(upper);
    SegundaRueda.redim(upper);
    PuntoCola.redim(upper);
    PosicionPiloto.redim(upper);
    PosicionPanel.redim(upper);
    DistanciaRueda.redim(upper);
    DistanciaPuntas.redim(upper);
    CentroVerticalModelo.redim(upper);
    EjeHelice.redim(upper);
    RadioHelice.redim(upper);
    AlturaSombra.redim(upper);
    TieneAerofrenos.redim(upper);
}

std::string definition_path_for_type(int16_t type) {
    AircraftDef& def = GliderTypes[type];
    // The name comes from a pilot list; one that could leave the definitions folder is treated
    // like a missing definition.
    if (is_safe_file_name(def.Nombre)) {
        const std::string path = program_path("\\Aircrafts\\Def\\" + def.Nombre + ".def");
        if (Existe_Fichero(path)) return path;
    }
    // Renaming the row, not just choosing another path, makes the later model and gun lookups
    // follow the fallback. Rows are not merged, so two types can end up with this name.
    def.Nombre = kFallbackType;
    return program_path(std::string("\\Aircrafts\\Def\\") + kFallbackType + ".def");
}

bool own_glider_to_element_1() {
    if (MiPiloto > NumGliders) MiPiloto = NumGliders;
    if (!exchange_gliders(1, MiPiloto)) return false;
    if (!PlaneadorSesion.empty()) {
        // There is no break, so when several types carry the name after a fallback, the last one
        // is taken.
        for (int32_t t = 1; t <= NumTipos; ++t) {
            if (GliderTypes[t].Nombre == PlaneadorSesion) {
                Gliders[1].Tipo = static_cast<int16_t>(t);
                Gliders[1].Planeador = GliderTypes[t].Nombre;
            }
        }
    }
    MiAvion = Gliders[1].Tipo;
    return true;
}

bool fill_glider_types() {
    build_types_from_roster();
    size_type_side_tables(NumTipos);
    for (int t = 1; t <= NumTipos; ++t) read_type_files(t);
    // A glider whose definition was missing or redirected carries the name of the type it flies,
    // so that its polar and definition are found under that name later in the start-up.
    for (int32_t g = 1; g <= NumGliders && Gliders.contains(g); ++g) {
        if (GliderTypes.contains(Gliders[g].Tipo)) Gliders[g].Planeador = GliderTypes[Gliders[g].Tipo].Nombre;
    }
    return own_glider_to_element_1();
}

int16_t panel_type_of(std::string_view panel, std::string_view definition_second_item) {
    if (contains_ignoring_case(panel, "no_panel")) return 0;
    // The empty test guards front(), which is undefined on an empty view; empty text goes on to
    // the last line and gives 0.
    if (!panel.empty() && panel.front() == '\\') {
        return (definition_second_item == "none" || definition_second_item.empty()) ? 1 : 3;
    }
    return panel.empty() ? 0 : 2;
}

int16_t add_bird_type(const std::string& kind) {
    // With 5 roster types the first bird gets 6 and the second 7, because upper() has grown while
    // NumTipos stays 5.
    const int32_t index = std::max<int32_t>(GliderTypes.upper(), NumTipos) + 1;
    GliderTypes.redim_preserve(index);
    AircraftDef& bird = GliderTypes[index];
    bird = AircraftDef{};
    bird.Nombre = kind;
    bird.Modelo = kind + ".mod";
    bird.Masa = 320;
    bird.Superficie = 12;
    // Birds are flown through the same type lookups as gliders, so the side tables must reach
    // them too.
    grow_side_tables_preserving(index);
    return static_cast<int16_t>(index);
}

void reset_aircraft_types_globals() {
    GliderTypes.clear();
    NumTipos = 0;
    MiAvion = 0;
    size_type_side_tables(0);
}

}  // namespace vant
