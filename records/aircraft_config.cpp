/*
 * Fills an aircraft type in GliderTypes from the keyed lines of its "plane.cfg" and the guns of a
 * type from a ".gun" file. For "plane.cfg", the path is found first, then each line is matched to
 * one key and its number stored, either in the type or in a side table under the same type number.
 * Terms that make sense only together wait in PlaneTerms until reading ends; a last step then
 * derives what the file left out. Both readers share the gun line parser. Pilot models found on
 * the way are numbered in ModelosPiloto, which lasts until the reset.
 */
#include "records/aircraft_config.h"

#include "platform/ui/ui.h"
#include "records/records.h"
#include "records/text_match_internal.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

ZeroBasedTable<ModeloPiloto> ModelosPiloto{"ModelosPiloto"};
int16_t NumModelosPiloto = 0;
bool HayDisparos = false;

namespace {

// Keys in the order a line is matched: the first one the line contains wins.
enum Key {
    // The order must stay that of kKeyTexts, since a key's value is its index there; kNoKey comes
    // last and doubles as the number of texts.
    kHasEngine, kHp, kTimeFuel, kSurW, kSpnW, kHasFlaps, kXCg, kMass, kCameraX0, kCameraY0, kCameraZ0,
    kYWingtip, kXLg1, kYLg1, kXLg2, kYLg2, kClaW, kAlInst, kCdiW, kXPanel, kYPanel, kZPanel,
    kPanelName, kEnd, kIPilot, kZPilot, kYPilot, kXPilot, kVMph, kVKmh, kLdMax, kRollS, kPitchS,
    kYawS, kCBending, kCSpecular, kZPropeler, kRPropeler, kZShadow, kVarPropPitch, kGun, kNoKey
};
constexpr const char* kKeyTexts[] = {
    "[has_engine]", "[hp]", "[time_fuel]", "[sur_w]", "[spn_w]", "[has_flaps]", "[x_cg]", "[mass]",
    "[camera_x0]", "[camera_y0]", "[camera_z0]", "[y_wingtip]", "[x_lg1]", "[y_lg1]", "[x_lg2]",
    "[y_lg2]", "[cla_w]", "[al_inst]", "[cdi_w]", "[x_panel]", "[y_panel]", "[z_panel]",
    "[panel_name]", "@", "[i_pilot]", "[z_pilot]", "[y_pilot]", "[x_pilot]", "[v_mph]", "[v_kmh]",
    "[LD_max]", "[roll_s]", "[pitch_s]", "[yaw_s]", "[c_bending]", "[c_specular]", "[z_propeler]",
    "[r_propeler]", "[z_shadow]", "[var_prop_pitch]", "[gun"};

// The key may stand anywhere in the line. Since "@" comes before "[i_pilot]" in the table, a line
// holding both ends the reading, while one with "[hp]" and "@" still sets the power. The key texts
// are lowered too, or "[LD_max]" would never match a lowered line.
Key key_of(const std::string& lowered_line) {
    for (int k = 0; k < kNoKey; ++k)
        if (lowered_line.find(lower_case_text(kKeyTexts[k])) != std::string::npos) return static_cast<Key>(k);
    return kNoKey;
}

// What the reader gathers beside the type's own fields, used once the file is read.
struct PlaneTerms {
    int16_t has_engine = 0;
    float lift = 0, incidence = 0, drag = 0;
};

// Side tables are sized by the session start-up; a reader used on its own (the designer) grows
// them to reach its type.
template <class T>
T& side(OneBasedTable<T>& table, int16_t type) {
    if (!table.contains(type)) table.redim_preserve(type);
    return table[type];
}

// On a value that does not fit, out keeps what it had; the callers pass the false on, which stops
// the reading.
bool to_int16(double value, int16_t& out) {
    if (!fits_int16(value)) return false;
    out = round_to_int16(value);
    return true;
}

// "[gunN?L": gun N (1..6), letter x, y, z (position) or m (kind). Other numbers address no gun.
bool apply_gun_line(AircraftDef& t, const std::string& line, size_t at, double value) {
    const char digit = at + 4 < line.size() ? line[at + 4] : '0';
    const int n = (digit >= '1' && digit <= '6') ? digit - '0' : 0;
    if (n == 0) return true;
    const char letter = at + 6 < line.size() ? line[at + 6] : ' ';
    const float v = static_cast<float>(value);
    switch (letter) {
    // The file's x and z change places here, as they do for the pilot's position but not for the
    // panel's.
    case 'x': t.Canones[n].z = v; break;
    case 'y': t.Canones[n].y = v; break;
    case 'z': t.Canones[n].x = v; break;
    case 'm':
        if (!to_int16(value, t.TipoCanon[n])) return false;
        break;
    default: break;
    }
    // A gun given only a position still needs a kind other than 0, so it gets -1; an "m" line read
    // later replaces that.
    if (t.TipoCanon[n] == 0) t.TipoCanon[n] = -1;
    HayDisparos = true;
    return true;
}

// One line; false ends the reading (the "@" line, or a value that does not fit its field).
bool apply_plane_line(int16_t type, const std::string& line, PlaneTerms& terms) {
    AircraftDef& t = GliderTypes[type];
    const std::string lowered = lower_case_text(line);
    const Key key = key_of(lowered);
    // The number is taken from the whole line, not from the text after the key.
    const double value = val(line);
    const float v = static_cast<float>(value);
    switch (key) {
    case kHasEngine: return to_int16(value, terms.has_engine);
    case kHp: t.Potencia = v; break;
    case kTimeFuel: t.CapacidadCombustible = -v; break;
    case kSurW: t.Superficie = v; break;
    // The file gives the full span and the type keeps half: 12 becomes 6.
    case kSpnW: t.SemiEnvergadura = v / 2; break;
    case kHasFlaps: return to_int16(value, t.Flaps);
    case kXCg: case kCameraX0: case kCameraY0: case kCameraZ0: break;
    case kMass: t.Masa = v; break;
    case kYWingtip: t.AlturaPuntaAla = v; break;
    case kXLg1: side(DistanciaRueda, type) = v; break;
    case kYLg1: t.AlturaRueda = -v; break;
    case kXLg2: t.PosicionDelantera = v; break;
    case kYLg2: t.AlturaDelantera = -v; break;
    case kClaW: terms.lift = v; break;
    case kAlInst: terms.incidence = v; break;
    case kCdiW: terms.drag = v; break;
    case kXPanel: side(PosicionPanel, type).x = v; break;
    case kYPanel: side(PosicionPanel, type).y = v; break;
    case kZPanel: side(PosicionPanel, type).z = v; break;
    case kPanelName: return folder_before_key(line, "\\Panels\\", t.Panel);
    case kEnd: return false;
    case kIPilot: return to_int16(value, t.TipoPiloto);
    // A position without a pilot kind picks figure 2. An "[i_pilot]" line further down still
    // overrides it, so the order of the lines matters only when that line gives 0.
    case kZPilot: side(PosicionPiloto, type).x = v; if (t.TipoPiloto == 0) t.TipoPiloto = 2; break;
    case kYPilot: side(PosicionPiloto, type).y = v; if (t.TipoPiloto == 0) t.TipoPiloto = 2; break;
    case kXPilot: side(PosicionPiloto, type).z = v; if (t.TipoPiloto == 0) t.TipoPiloto = 2; break;
    // Miles per hour to metres per second: 100 gives about 44.7. The value is a double, so the
    // division keeps its fraction.
    case kVMph: t.VelLimite = static_cast<float>(value * 1609 / 3600); break;
    case kVKmh: t.VelLimite = static_cast<float>(value / 3.6); break;
    case kLdMax: t.FinezaMaxima = v; break;
    case kRollS: t.FactorAlabeo = v; break;
    case kPitchS: t.FactorCabeceo = v; break;
    case kYawS: t.FactorGuinada = v; break;
    // Kept as the difference from 1, so a factor of 1 in the file becomes 0.
    case kCBending: t.FlexionAla = v - 1; break;
    case kCSpecular: t.Especular = v; break;
    case kZPropeler: side(EjeHelice, type) = v; break;
    case kRPropeler: side(RadioHelice, type) = v; break;
    case kZShadow: side(AlturaSombra, type) = v; break;
    case kVarPropPitch: if (value == 1) t.PasoVariable = -1; break;
    case kGun: return apply_gun_line(t, line, lowered.find("[gun"), value);
    case kNoKey: break;
    }
    return true;
}

void finish_plane_terms(int16_t type, const PlaneTerms& terms, const std::string& folder) {
    AircraftDef& t = GliderTypes[type];
    // A ratio already set is kept as it is, without the limit of 60. Otherwise incidence 4, lift
    // 0.1 and drag 0.02 give 4 * 0.1 / 0.02 = 20. Missing terms leave 0, which becomes 16; the
    // negated test catches a NaN as well.
    if (t.FinezaMaxima == 0) {
        if (terms.drag > 0) t.FinezaMaxima = terms.incidence * terms.lift / terms.drag;
        if (!(t.FinezaMaxima > 0)) t.FinezaMaxima = 16;
        if (t.FinezaMaxima > 60) t.FinezaMaxima = 60;
    }
    if (t.SemiEnvergadura == 0) {
        message_box("Wrong x-plane definition");
        t.SemiEnvergadura = 6.0f;
    }
    // Comes after the span check, so that a file without a span gets 3 from the substituted 6 and
    // not 0.
    if (t.DatoModelo == 0) t.DatoModelo = t.SemiEnvergadura / 2;
    // has_engine starts at 0, so a file that never mentions it loses its power and fuel too. This
    // must precede the Potencia test below, which would otherwise set the wheel for a type without
    // an engine.
    if (terms.has_engine == 0) {
        t.Potencia = 0;
        t.CapacidadCombustible = 0;
    }
    if (t.Potencia > 0) side(RuedaPrincipal, type).z = 1.0f;
    // A "pilot.x" in the folder overrides whatever pilot kind the lines chose, so this waits until
    // they have all been read.
    if (Existe_Fichero(program_path("\\xFiles\\aircraft\\" + folder + "\\pilot.x")))
        t.TipoPiloto = Anade_Clave(folder);
}

// Beside "\xFiles\aircraft\" of the program folder, or of the folder above an "Aircrafts"
// folder the program runs from.
std::string plane_cfg_path(const std::string& folder) {
    const std::string tail = "xFiles\\aircraft\\" + folder + "\\plane.cfg";
    const std::string path = program_path("\\" + tail);
    if (Existe_Fichero(path)) return path;
    const std::string& home = program_folder();
    const size_t at = lower_case_text(home).find("/aircrafts");
    if (at != std::string::npos) {
        // at + 1 keeps the slash: from "/games/Aircrafts/One" the search goes on in "/games/".
        const std::string other = real_path(home.substr(0, at + 1) + tail);
        if (Existe_Fichero(other)) return other;
    }
    message_box(shown_path(path) + " doesn't exist");
    return {};
}

}  // namespace

// False comes only before any field is touched. A reading cut short by "@" or by an unfit value
// still gets its derived terms and returns true, with the fields set so far kept.
bool Lee_PlaneCfg(int16_t type, const std::string& folder) {
    const std::string path = plane_cfg_path(folder);
    if (path.empty()) return false;
    TextReader in;
    if (!in.open(path)) return false;
    PlaneTerms terms;
    std::string line;
    while (!in.eof() && in.line_input(line))
        if (!apply_plane_line(type, line, terms)) break;
    finish_plane_terms(type, terms, folder);
    return true;
}

// Lines without "[gun" are passed over, and "@" has no meaning here; only a gun kind that does not
// fit ends the reading early, and the result is still true.
bool Lee_Gun(int16_t type, const std::string& path) {
    TextReader in;
    if (!in.open(path)) return false;
    AircraftDef& t = GliderTypes[type];
    std::string line;
    while (!in.eof() && in.line_input(line)) {
        const size_t at = lower_case_text(line).find("[gun");
        if (at != std::string::npos && !apply_gun_line(t, line, at, val(line))) break;
    }
    return true;
}

// Does not look for an earlier entry, so the same folder added twice gets two numbers. The first
// entry after a reset has index 1 and number 5.
int16_t Anade_Clave(const std::string& folder) {
    ++NumModelosPiloto;
    ModelosPiloto.redim_preserve(NumModelosPiloto);
    ModelosPiloto[NumModelosPiloto] = {static_cast<int16_t>(NumModelosPiloto + 4), folder};
    return ModelosPiloto[NumModelosPiloto].number;
}

std::string Separadores_Ruta(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

std::string Quita_Blancos(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\t') c = ' ';
    return out;
}

// Table and counter go back together, because the next entry's index is taken from the counter.
// HayDisparos is lowered here and not by the readers, which only raise it.
void reset_aircraft_config_globals() {
    ModelosPiloto.redim(0);
    NumModelosPiloto = 0;
    HayDisparos = false;
}

}  // namespace vant
