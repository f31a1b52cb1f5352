// The menu's 3D views read the glider they show from its definition: the display name and model
// entry of a definition file, and the text model's header into a glider type.
#include <cctype>
#include <cmath>

#include "aircraft/models/model_file.h"
#include "aircraft/preview/glider_preview.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

namespace {
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
// Cuts at the first dot, so "a.b.def" gives "a"; without a dot the whole string is kept.
std::string up_to_dot(const std::string& s) { return s.substr(0, s.find('.')); }
}  // namespace

// Returns the display name and hands the definition's first item back in model_entry. On failure
// the name is empty.
std::string Nombre_Planeador(const std::string& def_file, std::string& model_entry) {
    TextReader in;
    model_entry.clear();
    // The name comes from a file list or a roster: it may only name a file of the folder.
    if (!is_safe_file_name(def_file)) return "";
    if (!in.open(program_path("\\Aircrafts\\Def\\" + def_file)) || !in.input(model_entry)) return "";
    // An entry naming plane.x does not tell gliders apart, so the definition's own file name is
    // used instead.
    if (lower(model_entry).find("plane.x") != std::string::npos) return up_to_dot(def_file);
    return up_to_dot(model_entry);
}

// Reads just the model's header. With i of zero or less it only checks that the files can be read
// and changes no type.
bool Glider_Tipo1(int16_t i, const std::string& definition) {
    const std::string def_path = program_path("\\Aircrafts\\Def\\" + definition + ".def");
    if (!Existe_Fichero(def_path)) {
        message_box(".def file doesn't exist");
        return false;
    }
    TextReader def;
    std::string model;
    if (!def.open(def_path) || !def.input(model) || model.empty()) {
        message_box("file " + shown_path(def_path) + " can't be read");
        return false;
    }
    ModelFileReader in;
    const std::string model_path = program_path("\\Aircrafts\\MODEL\\" + model);
    if (!in.open(model_path)) {
        message_box("file " + shown_path(model_path) + " can't be read");
        return false;
    }
    float max_speed = 0, fuel = 0;
    int16_t engine_kind = 0;
    // A first value of -219 announces extra header items; any other value is already main[0].
    const float first = in.single();
    if (first == -219) {
        in.skip(8);
        max_speed = in.single();
        fuel = -in.single();
        in.skip(2);
        engine_kind = in.integer();
        in.skip(7);
    }
    float main[10];
    main[0] = first == -219 ? in.single() : first;
    for (int k = 1; k < 10; ++k) main[k] = in.single();
    const int16_t flaps = in.integer();
    // One test covers all the reads above, before anything is written to the glider type.
    if (in.failed()) {
        message_box("file " + shown_path(model_path) + " is not a glider model");
        return false;
    }
    if (i > 0) {
        AircraftDef& t = GliderTypes[i];
        t.Modelo = model;
        t.SemiEnvergadura = main[1];
        t.Masa = main[2];
        t.CapacidadAgua = main[3];
        t.FinezaMaxima = main[4];
        t.Superficie = main[5];
        t.Potencia = main[9];
        t.Flaps = flaps;
        t.TipoMotor = engine_kind;
        t.VelLimite = max_speed;
        t.CapacidadCombustible = fuel;
        // A zero area would divide by zero, so VelMinima then keeps its value.
        if (t.Superficie > 0) {
            const float w = t.Masa / t.Superficie;
            // Below a loading of 20 the speed is a straight line in q: about 896.7 gives 52 / 3.6
            // = 14.4 and about 2537 gives 67.2 / 3.6 = 18.7. From 20 upwards it follows the square
            // root, so a loading of 25 gives 10.
            if (w < 20) {
                const float q = t.FinezaMaxima * t.Masa / t.Superficie;
                t.VelMinima = 52 / 3.6f + (q - 12375 / 13.8f) * (67.2f / 3.6f - 52 / 3.6f) / (42750 / 16.85f - 12375 / 13.8f);
            } else {
                t.VelMinima = 2 * std::sqrt(w);
            }
        }
    }
    return true;
}

}  // namespace vant
