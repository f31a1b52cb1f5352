#include "records/performance.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/ui/ui.h"
#include "records/polars_internal.h"
#include "records/records.h"

namespace vant {

namespace {

// Types already reported as incomplete in this run; each is named once however often its terms
// are derived.
std::set<std::string> reported_incomplete;

// A 15 m glider of ordinary build stands in for whatever a type's files did not give.
constexpr float kDefaultMass = 350;
constexpr float kDefaultArea = 10.5f;
constexpr float kDefaultGlideRatio = 40;
constexpr float kDefaultHalfSpan = 7.5f;
constexpr float kLowestDragBase = 0.01f;
constexpr int kMaxExtraPasses = 100;

// Reference points of the minimum-speed interpolation: glide ratio × mass / area of a light and
// a heavy glider, flying at 52 and 67.2 km/h.
constexpr double kLightLoading = 33.0 * 375.0 / 13.8;
constexpr double kHeavyLoading = 57.0 * 750.0 / 16.85;

double minimum_speed_by_loading(double L, double m, double S) {
    return 52 / 3.6 + (L * m / S - kLightLoading) * (67.2 / 3.6 - 52 / 3.6) / (kHeavyLoading - kLightLoading);
}

void set_slopes(AircraftDef& t, double k0) {
    t.PendienteSust = {static_cast<float>(k0), static_cast<float>(0.7 * k0), static_cast<float>(0.6 * k0),
                       static_cast<float>(0.5 * k0), static_cast<float>(-0.3 * k0)};
}

// `used` says what the type flies on instead.
void report_incomplete(const AircraftDef& t, const std::string& used = "default performance is used") {
    if (!reported_incomplete.insert(t.Nombre).second) return;
    message_box("Incomplete glider definition: " + t.Nombre + " (" + used + ")");
}

void report_polar_without_table(const AircraftDef& t, PlaResult polar) {
    if (polar == PlaResult::NoPoint)
        report_incomplete(t, "its polar file has no usable point; the performance computed from its definition is used");
    else if (polar == PlaResult::NoTable)
        report_incomplete(t, "its polar file gives no drag table; the speeds from that polar and the drag computed "
                             "from its definition are used");
}

// Steps 5 to 7: characteristic speeds by class.
void set_speeds(AircraftDef& t) {
    const double m = t.Masa, S = t.Superficie, L = t.FinezaMaxima, Vl = t.VelLimite;
    double vmin, vref, cross, cruise;
    if (t.Clase == "Motor") {
        vmin = std::min(2 * std::sqrt(m / S), Vl / 2);
        vref = std::min((2 * vmin + Vl) / 3, Vl);
        cross = std::min((vmin + Vl) / 2, Vl);
        cruise = std::min(0.8 * Vl, Vl);
    } else {
        vmin = minimum_speed_by_loading(L, m, S);
        // An engine's limit caps the minimum speed before the other speeds are built on it.
        if (t.Potencia > 0) vmin = std::min(vmin, Vl / 2);
        vref = vmin + (L / S) * 9 / 48 * 26.6 / 3.6;
        cross = vmin + L / 3.6;
        cruise = vmin + 2 * L / 3.6;
        if (t.Potencia > 0) {
            vref = std::min(vref, Vl);
            cross = std::min(cross, Vl);
            cruise = std::min(cruise, Vl);
        }
    }
    t.VelMinima = static_cast<float>(vmin);
    t.VelReferencia = static_cast<float>(vref);
    t.VelTravesia = static_cast<float>(cross);
    t.VelCrucero = static_cast<float>(cruise);
}

// Step 9: a small model aircraft flies with fixed figures.
void set_model_aircraft_terms(AircraftDef& t) {
    t.FinezaMaxima = 23;
    t.Masa = 10;
    t.VelMinima = static_cast<float>(33 / 3.6);
    t.VelReferencia = static_cast<float>(t.VelMinima + 12 / 3.6);
    t.VelTravesia = static_cast<float>(t.VelMinima + 11 / 3.6);
    t.VelCrucero = static_cast<float>(t.VelMinima + 11 / 3.6);
    t.Incidencia = 1.7f;
}

void set_fuel(AircraftDef& t) {
    if (t.CapacidadCombustible < 0)
        t.CapacidadCombustible = static_cast<float>((0.86 * t.Potencia + 214) / 18000 * -t.CapacidadCombustible);
    else if (t.CapacidadCombustible == 0)
        t.CapacidadCombustible = t.Potencia / 2;
}

// Steps 3 to 12, one pass; returns the drag base it reached.
float derive_terms_once(int16_t type) {
    AircraftDef& t = GliderTypes[type];
    t.Clase = Clase_Glider(t.Potencia, t.TipoMotor, t.Masa, t.SemiEnvergadura, t.Flaps, t.FinezaMaxima,
                           t.Superficie);
    if (t.VelLimite == 0 && t.Potencia > 0) t.VelLimite = Prestaciones_Aux(t.Potencia);
    set_speeds(t);
    t.Incidencia = 2.6f;
    if (t.Masa < 50) set_model_aircraft_terms(t);

    const double P = t.Potencia, Vl = t.VelLimite, i = t.Incidencia;
    if (t.Clase == "Motor") {
        t.FactorEmpuje = static_cast<float>(t.TipoMotor > 1 ? 10 * P : 736 * P / (0.65 * Vl));
        t.ResistenciaBase = static_cast<float>((t.FactorEmpuje / (Vl * Vl)) / i);
        t.VelReferencia = static_cast<float>(5 * std::sqrt(t.Masa / (i * t.Superficie)));
    }
    set_fuel(t);

    const double vref = t.VelReferencia;
    const double k0 = 13.0 * t.Masa * 9.8 / (vref * vref * i * t.Superficie);
    set_slopes(t, k0);
    if (t.Clase != "Motor") t.ResistenciaBase = static_cast<float>((k0 - i) / t.FinezaMaxima);
    if (t.Clase == "Motor Glider") t.FactorEmpuje = static_cast<float>(736 * P / (0.65 * Vl));
    return t.ResistenciaBase;
}

Point4 side_entry(const OneBasedTable<Point4>& table, int16_t type) {
    return table.contains(type) ? table[type] : Point4{};
}

// Step 15: wheel heights and offsets along the fuselage from the text model's wheel points.
void set_contact_geometry(int16_t type) {
    AircraftDef& t = GliderTypes[type];
    if (t.ModeloX != 0) return;
    if (type > NumTipos) {
        t.AlturaRueda = 0.1f;
        t.AlturaDelantera = t.AlturaRueda + 0.05f;
        t.AlturaTrasera = 0;
        t.PosicionDelantera = -0.2f;
        t.PosicionTrasera = 0.3f;
    } else {
        const Point4 W = side_entry(RuedaPrincipal, type);
        const Point4 F = side_entry(SegundaRueda, type);
        const Point4 T = side_entry(PuntoCola, type);
        const float D = DistanciaRueda.contains(type) ? DistanciaRueda[type] : 0;
        t.AlturaRueda = W.y - 0.15f * W.w;
        if (t.DisposicionTren > 0) {
            t.AlturaDelantera = t.AlturaRueda + 0.1f;
            t.PosicionDelantera = D - 1;
            if (F.w == 0) {
                t.AlturaTrasera = T.y - 0.2f;
                t.PosicionTrasera = T.x - D + 0.3f;
            } else {
                t.AlturaTrasera = F.y - 0.15f * F.w;
                t.PosicionTrasera = F.x - D;
            }
        } else {
            t.AlturaDelantera = F.y - 0.15f * F.w;
            t.AlturaTrasera = T.y;
            t.PosicionDelantera = F.x - D;
            t.PosicionTrasera = T.x - D;
        }
    }
    if (t.PosicionDelantera > 0) t.PosicionDelantera = -t.PosicionDelantera;
}

// A number too large for a float (a mistyped exponent) counts as missing, like a zero.
bool usable(float value) {
    return std::isfinite(value) && value > 0;
}

void fill_missing_with_defaults(AircraftDef& t) {
    if (!usable(t.Masa)) t.Masa = kDefaultMass;
    if (!usable(t.Superficie)) t.Superficie = kDefaultArea;
    if (!usable(t.FinezaMaxima)) t.FinezaMaxima = kDefaultGlideRatio;
    if (!usable(t.SemiEnvergadura)) t.SemiEnvergadura = kDefaultHalfSpan;
}

bool has_physical_numbers(const AircraftDef& t) {
    return usable(t.Superficie) && usable(t.FinezaMaxima) && usable(t.Masa) && usable(t.SemiEnvergadura);
}

}  // namespace

void Define_Prestaciones(int16_t type) {
    AircraftDef& t = GliderTypes[type];
    // Without these every later term is a division by zero, and the flight model would carry
    // the NaN into the glider's state.
    if (!has_physical_numbers(t)) {
        report_incomplete(t);
        fill_missing_with_defaults(t);
    }
    const float mass = t.Masa, area = t.Superficie, glide = t.FinezaMaxima;
    bool settled = false;
    for (int pass = 0; pass <= kMaxExtraPasses; ++pass) {
        if (derive_terms_once(type) >= kLowestDragBase) {
            settled = true;
            break;
        }
        t.Superficie *= 0.95f;
        t.Masa *= 1.05f;
        t.FinezaMaxima *= 0.95f;
    }
    if (!settled) {
        // A hundred adjustments leave a caricature of the type (a hundredth of its wing area);
        // it keeps its own numbers and flies on the lowest drag base instead.
        report_incomplete(t);
        t.Masa = mass;
        t.Superficie = area;
        t.FinezaMaxima = glide;
        derive_terms_once(type);
        t.ResistenciaBase = std::max(t.ResistenciaBase, kLowestDragBase);
        if (!std::isfinite(t.ResistenciaBase)) t.ResistenciaBase = kLowestDragBase;
    }
    t.VelNuncaExceder = Factor_Clase(type);
    set_contact_geometry(type);
    if (t.TiempoTren == 0) t.TiempoTren = t.Clase == "Motor" ? 7.0f : 0.25f;
    // A polar file that gives no table leaves the type on its formula drag: the pilot hears of it.
    report_polar_without_table(t, read_pla_drag_table(type));
}

void Define_Prestaciones_Ave(int16_t type) {
    AircraftDef& t = GliderTypes[type];
    t.Masa = 320;
    t.Superficie = 12;
    const double L = t.FinezaMaxima;
    const double vmin = minimum_speed_by_loading(L, t.Masa, t.Superficie);
    t.VelMinima = static_cast<float>(vmin);
    t.VelReferencia = static_cast<float>(vmin + 15 / 3.6);
    t.Incidencia = 2.6f;
    t.VelTravesia = static_cast<float>(vmin + L / 3.6);
    t.VelCrucero = static_cast<float>(vmin + 2 * L / 3.6);
    const double vref = t.VelReferencia, i = t.Incidencia;
    const double k0 = 13.0 * t.Masa * 9.8 / (vref * vref * i * t.Superficie);
    set_slopes(t, k0);
    // A bird with a poor glide ratio comes out with no drag at all (or a negative one); it is
    // held at the lowest drag base a glider type may have.
    const double rb = (k0 - i) / L;
    t.ResistenciaBase = std::isfinite(rb) && rb >= kLowestDragBase ? static_cast<float>(rb) : kLowestDragBase;
    t.VelNuncaExceder = Factor_Clase(type);
    t.AlturaRueda = 0;
    t.AlturaDelantera = 0.1f;
    t.AlturaTrasera = 0;
    t.PosicionDelantera = -1.0f;
    t.PosicionTrasera = 0;
}

std::string Clase_Glider(float power_hp, int16_t engine_kind, float mass_kg, float half_span_m,
                         int16_t flaps, float, float area_m2) {
    if (power_hp > 0) return mass_kg / area_m2 >= 20 && engine_kind != 1 ? "Motor" : "Motor Glider";
    if (mass_kg > 525) return "Open Class";
    if (2 * half_span_m > 15.1f) return "Open Class";
    return flaps == 0 ? "Standard Class" : "15 m Class";
}

int16_t Clase_Motor(int16_t type) {
    const AircraftDef& t = GliderTypes[type];
    if (t.Potencia == 0) return 0;
    if (t.TipoMotor > 1) return 2;
    if (t.Masa / t.Superficie < 20) return 1;
    if (t.TipoMotor <= 0) return 2;
    return 1;
}

float Prestaciones_Aux(float power_hp) {
    // The parabola through (150 hp, 200 km/h), (1000, 500) and (2000, 750).
    const double a = 87500.0 / ((1000.0 * 1000 - 150.0 * 150) * 1850 - (2000.0 * 2000 - 150.0 * 150) * 850);
    const double b = (300 - (1000.0 * 1000 - 150.0 * 150) * a) / 850;
    const double c = 200 - 150.0 * 150 * a - 150 * b;
    const double P = power_hp;
    return static_cast<float>((a * P * P + b * P + c) / 3.6);
}

float Factor_Clase(int16_t type) {
    const AircraftDef& t = GliderTypes[type];
    if (t.Clase == "Motor") return 3 * t.VelLimite;
    return static_cast<float>(std::pow((t.Masa / t.Superficie) / t.ResistenciaBase, 0.3333) * 27 / 3.6);
}

int16_t Nivel_Dificultad(std::string_view level) {
    if (level == "EXPERT") return 1;
    if (level == "EXPERIENCE") return 2;
    if (level == "BEGINNER") return 3;
    return 0;
}

void reset_performance_globals() {
    reported_incomplete.clear();
}

}  // namespace vant
