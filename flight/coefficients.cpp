// Lift, drag and thrust coefficients from a glider's state and its type's data.
#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

namespace {

constexpr float kBandEdges[6] = {0, 3, 5, 7, 10, 15};   // degrees; one lift slope per band

// The own glider bent past -15 degrees breaks up.
void break_up(int16_t index, Glider& g) {
    g.EnPerdida = kTrue;
    g.Estrellado = kTrue;
    let_go_of_wreck(index, g);
    if (g.ClaseMotor > 0) add_trail(index, -1, 0, 0, 0);
    g.PenalizacionEntrenamiento = 1000;
    play_sound(kSoundCrash);
}

float lift_integral(const AircraftDef& t, float a) {
    float c = 0;
    for (int band = 0; band < 5; ++band) {
        const float lo = kBandEdges[band], hi = kBandEdges[band + 1];
        if (a >= hi) {
            c += t.PendienteSust[band] * (hi - lo);
        } else {
            if (a > lo) c += t.PendienteSust[band] * (a - lo);
            break;
        }
    }
    return c;
}

// The angle the drag is read at: a stall, or flow past 15 degrees, reads 15..18.
float drag_angle(const Glider& g) {
    float x = std::fabs(g.AnguloAtaque);
    if (g.EnPerdida != 0 || x > 15) x = clampf(x, 15, 18);
    return x;
}

float control_and_gear_factors(const Glider& g, const AircraftDef& t, float c) {
    c *= (1 + std::fabs(g.AnguloDerrape) / 40) *
         (1 + 3 * g.Aerofrenos + 0.3f * g.Flaps + 2 * std::fabs(g.Profundidad) +
          0.1f * (std::fabs(g.Alerones) + std::fabs(g.Timon)));
    if (g.PosicionTren > 0 && t.TrenRetractil != 0) c *= 1.06f;
    return c;
}

}  // namespace

float Comprueba_Perdida(int16_t glider) {
    Glider& g = glider_at(glider);
    const AircraftDef& t = type_of(g);
    float a = g.AnguloAtaque;
    if (is_own(glider)) {
        // A glider at rest on the ground has no flow over its wings: the angle read from the
        // step's rounding noise means nothing, and no air load can break the wing.
        const bool at_rest = g.EnTierra != 0 && g.VelocidadAire < 1;
        // Nor can a flow slower than the stall speed, which lifts the aircraft by less than its
        // weight whatever the angle: at the top of a zoom a tow plane pulled to the vertical slid
        // back on its tail at 20 km/h and broke up, in the air 700 m up.
        const bool too_slow_to_load = g.VelocidadAire < t.VelMinima;
        if (a < -15 && !at_rest && !too_slow_to_load) break_up(glider, g);
        else if (a < -10) g.EnPerdida = kTrue;
    } else if (a < -2) {
        a = -2;
    }
    if (g.EnPerdida != 0 || a > 15) return 0.0001f;
    if (a < 0) return a * t.PendienteSust[0];
    float c = lift_integral(t, a) * (1 + 0.3f * g.Flaps) * (1 - kAirbrakeLiftLoss * g.Aerofrenos);
    if (g.AlturaSuelo < 5) c *= 1.1f;   // ground effect
    return c;
}

float Calcula_Resistencia(int16_t glider) {
    const Glider& g = glider_at(glider);
    const AircraftDef& t = type_of(g);
    float x = drag_angle(g);
    if (g.EnTierra != 0) x /= 3;
    const float c = x * x / t.FinezaMaxima + t.Incidencia * t.ResistenciaBase;
    return control_and_gear_factors(g, t, c);
}

float Interpola_Polar(int16_t glider) {
    const Glider& g = glider_at(glider);
    const AircraftDef& t = type_of(g);
    const float x = drag_angle(g);
    if (t.NumPuntosPolar < 1) return Calcula_Resistencia(glider);
    // NumPuntosPolar is the last entry that starts an interval: the table runs one entry
    // further, and the interval it starts also carries the extrapolation beyond.
    const int last = std::min<int>(t.NumPuntosPolar + 1, 9);
    int k = 1;
    while (k <= last && t.PolarAngulo[k] <= x) ++k;
    if (k > last) k = last;
    const float a0 = t.PolarAngulo[k - 1], a1 = t.PolarAngulo[k];
    const float c0 = t.PolarResistencia[k - 1], c1 = t.PolarResistencia[k];
    const float c = a1 != a0 ? c0 + (c1 - c0) * (x - a0) / (a1 - a0) : c1;
    return control_and_gear_factors(g, t, c);
}

float air_density_ratio(float altitude) { return std::pow((288 - 0.0065f * altitude) / 288, 1.31f); }

float Calcula_Empuje(int16_t glider, float airspeed, float altitude) {
    const Glider& g = glider_at(glider);
    if (g.Danos & 0x02) return 0;   // engine destroyed
    const AircraftDef& t = type_of(g);
    const float k = air_density_ratio(altitude);
    const float vm = t.VelLimite, p = t.FactorEmpuje;
    if (airspeed < vm) return k * p * (airspeed / vm + 3) / 4;
    if (airspeed < 1.2f * vm) return k * p;
    return k * p + (1.2f * vm - airspeed) * 230;
}

}  // namespace vant
