// The designer's glider list, the one-glider world of a chosen type and
// its data sheet.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"
#include "setup/setup.h"

namespace vant {

namespace {
// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for accented letters.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
// Cuts at the first dot, so "a.b.txt" gives "a"; with no dot, find returns npos and the whole
// string stays.
std::string up_to_dot(const std::string& s) { return s.substr(0, s.find('.')); }
}  // namespace

std::vector<GliderEntry> Muestra_Gliders() {
    std::vector<GliderEntry> list;
    std::vector<std::string> files = folder_names(program_path("\\Aircrafts\\Def"), FolderEntries::files);
    // Both sides are lowered so that "b" sorts before "C"; plain byte order would put capitals
    // first.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    for (const std::string& f : files) {
        std::string name = up_to_dot(f).substr(0, 60);
        std::string model;
        const std::string shown = Nombre_Planeador(f, model);
        const bool x = lower(model).find(".x") != std::string::npos;
        // An entry whose model is an .x file is kept whatever its shown name; another must show
        // exactly its file name. The test has to precede the padding below, or shorter names would
        // never match.
        if (!x && (shown.empty() || shown != name)) continue;
        name.resize(60, ' ');
        list.push_back({name, x});
    }
    return list;
}

// Each table is resized before its element 1 is written. Only the names and indices of the type
// are set here; its figures have to be loaded afterwards.
void reset_one_glider_world(const std::string& name) {
    GliderTypes.redim(1);
    NumTipos = 1;
    GliderTypes[1].Nombre = name;
    size_type_side_tables(1);
    Gliders.redim(1);
    NumGliders = 1;
    Gliders[1].Slot = 1;
    Gliders[1].Tipo = 1;
    Gliders[1].Planeador = name;
    Bases.redim(0);
    NumBases = 1;
    BaseNubes = 1300;
    RadioNubes = 1;
    Nubes.redim(0, 2, 0, 2);
    CeldaNubeX = CeldaNubeZ = 2100;
    TamCeldaX = TamCeldaZ = 1000;
    Celdas.redim(0, 1, 0, 1);
    Celdas_NX = Celdas_NZ = 0;
    VientoX = VientoZ = 0;
    MiAvion = 1;
}

// Reads type 1 as it stands, so its definition must be loaded first. Speeds are held in m/s and
// shown in km/h: 20 becomes 72.0.
std::vector<std::string> data_sheet_lines() {
    const AircraftDef& t = GliderTypes[1];
    std::vector<std::string> lines;
    const auto line = [&](const char* label, float v, const char* mask, const std::string& unit) {
        lines.push_back(label + mask_number(v, mask) + unit);
    };
    line("All-Up Mass   =  ", t.Masa, "###0", " kg");
    line("Wing Area     =  ", t.Superficie, "###0.0", " m2");
    if (t.CapacidadCombustible > 0) line("Fuel          =  ", t.CapacidadCombustible, "###0", " liters");
    if (t.Clase != "Motor") {
        line("Water Ballast =  ", t.CapacidadAgua, "###0", " kg");
        line("L/D Initial   =  ", t.FinezaMaxima, "###0.0", "");
    }
    line("Stalling Speed=  ", t.VelMinima * 3.6f, "##0.0", " km/h");
    line("Span          =  ", t.SemiEnvergadura * 2, "##0.0", " m");
    // Tested on power, not class, so a type outside "Motor" that has an engine gets both the
    // ballast and the engine rows.
    if (t.Potencia > 0) {
        line("Engine        =  ", t.Potencia, "##0.0", t.TipoMotor < 2 ? " HP" : " kg");
        line("Max. Speed    =  ", t.VelLimite * 3.6f, "##0.0", " km/h");
        // The closer the two speeds, the lower the result: 20 and 40 m/s give about 3676, equal
        // speeds 0. A zero top speed skips the division.
        const float ceiling =
            t.VelLimite > 0 ? 374.4f / 0.0065f * (1 - std::pow(t.VelMinima / t.VelLimite, 1 / 10.51f)) : 0.0f;
        line("Altitude      =  ", ceiling, "####0", " mts");
    }
    lines.push_back(t.Clase);
    return lines;
}

// Returns no lines when the text for NombreGlider cannot be opened.
std::vector<std::string> Lee_Description() {
    std::vector<std::string> lines;
    TextReader in;
    if (!in.open(program_path("\\Aircrafts\\Description\\" + NombreGlider + ".txt"))) return lines;
    std::string line;
    while (!in.eof() && in.line_input(line)) lines.push_back(line);
    return lines;
}

}  // namespace vant
