// The designer's polar: glider 1 flown with the simulator's own flight-model step in a windless
// world of one glider, trimmed at each target speed of a sweep until its sink settles, each
// accepted point tabulated and plotted; or, for a type with a measured polar, that polar.
#include <cmath>

#include "flight/flight.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/blanks.h"
#include "setup/setup.h"

namespace vant {

std::string NombreGlider;
bool ModeloX = false;
bool InterrumpePolar = false;
std::string PolarEnCurso;
float EscalaPolar = 1;
bool SinLastre = false;
bool no_joystick_told = false;
PolarView polar_view;
const char* const kPolarHeader = "v(km/h)   vy(m/s)   L/D    vy0(m/s)";

namespace {
int run_rows = 0;

}  // namespace

void reset_setup_globals() {
    NombreGlider.clear();
    ModeloX = false;
    InterrumpePolar = false;
    PolarEnCurso.clear();
    EscalaPolar = 1;
    SinLastre = false;
    no_joystick_told = false;
    polar_view = {};
    run_rows = 0;
    reset_preview_globals();
}

int last_run_rows() { return run_rows; }

bool motor_class() { return GliderTypes.contains(1) && GliderTypes[1].Clase == "Motor"; }

float PolarX(float v) {
    const float x = (v * 3.6f - 30) * EscalaPolar;
    return motor_class() ? x / 2 : x;
}

float PolarY(float w) { return motor_class() ? -w * 200 : -w * 1000; }

std::string mask_number(float value, const char* mask) { return trim_blanks(Formatea_Numero(value, mask)); }

void Inicia_Polar() {
    DeltaT = 0.01f;
    BaseNubes = 1300;
    SinLastre = false;
    MiAvion = 1;
    Plot_Speeds();
}

void Plot_Speeds() { plot_speeds(false); }

void plot_speeds(bool sweep_measured_type) {
    PolarEnCurso = NombreGlider.empty() ? std::string(" ") : NombreGlider;
    polar_view.List1 = {kPolarHeader};
    run_rows = 0;
    DeltaT = 0.01f;
    VientoX = VientoZ = 0;
    Rafaga = 0;

    const bool motor = motor_class();
    const float end_sink = motor ? -10.0f : -5.0f;
    const float least_glide = motor ? 0.0f : 10.0f;

    Gliders[1].Tipo = 1;
    AircraftDef& t = GliderTypes[1];
    bool read = true;
    if (t.ModeloX > 0) {
        if (xModelos.contains(1)) read = Lee_PlaneCfg(1, xModelos[1].name);
    } else {
        read = Glider_Tipo1(1, Gliders[1].Planeador);
    }
    Define_Prestaciones(1);
    // A definition that cannot be read or has no wing is no glider to fly: no run, no ".pol".
    if (!read || !(t.Superficie > 0)) {
        PolarEnCurso.clear();
        return;
    }

    const float vd = Factor_Clase(1);
    polar_view.LMDS = "Max. Dive Speed = " + mask_number(vd * 3.6f, "##0") + " km/h";
    const PenStyle style = SinLastre ? PenStyle::Dashed : PenStyle::Dotted;
    const float ld = t.FinezaMaxima;
    const float k = ld != 0 ? 0.5f / ld : 0.0f;

    float vmin = 12;
    if (t.VelMinima < 12) vmin = t.VelMinima;
    if (t.NumPuntosPolar > 0) vmin = t.VelMinima;
    polar_view.LMinSpeed = "Stalling Speed = " + mask_number(vmin * 3.6f, "##0") + " km/h";
    polar_view.LVmin = "at " + mask_number(vmin * 3.6f, "##0") + " km/h";
    polar_view.LVymin = "Min. sink. speed = " + mask_number(ld != 0 ? vmin / ld : 0.0f, "##0.0") + " m/s";
    polar_view.LVmx = "at " + mask_number(vmin * 3.6f, "##0") + " km/h";
    polar_view.LCoef = "Max. L/D  = " + mask_number(ld, "##0");

    float min_sink = -1e21f, stall = 1e21f, best = 0, best_v = 0, best_w = 0;
    float prev_vk = 0, prev_w = 0;
    bool swept = false;

    if (t.NumPuntosPolar > 0 && !sweep_measured_type) {
        polar_view.check1_visible = false;
        const PlaResult r = Pinta_Pla(Lee_Pla(), t.NumPuntosPolar + 1, style);
        min_sink = r.min_sink;
        best_v = r.best_v;
        best_w = r.best_w;
    } else {
        polar_view.check1_visible = true;
        swept = true;
        PolarStroke curve{style, {}};
        Glider& g = Gliders[1];
        for (float v = vmin; v <= 0.8f * vd; v += 0.3f) {
            g.Tipo = 1;
            Inicia_Glider(1);
            reset_flight_model_state();
            g.Profundidad = g.Alerones = g.Timon = 0;
            if (SinLastre) g.Lastre = 0;
            bool runaway = false;
            float e = 0;
            for (int pass = 1; pass <= 2 && !runaway && !InterrumpePolar; ++pass) {
                for (int step = 0; step < 1000; ++step) {
                    // The trim follows the nose's climb against half the best glide slope, and
                    // the trimmed speed moves with it: the speed hold alone swings about its speed
                    // for minutes. It settles a few hundredths off neutral, which on the elevator
                    // would be charged as drag (up to a fifth of the sink at speed): it stays a
                    // trim of the speed hold, and the elevator neutral, so each row is the glide
                    // the type flies with its controls neutral.
                    e = (3 * e - 2 * (k + g.EjeFrontal.y)) / 5 * g.VelocidadCompensada / g.VelocidadAire;
                    g.AnguloAtaqueFiltrado -= g.Aceleracion.y * 0.01f;
                    g.Velocidad.y += g.Aceleracion.y * 0.01f;
                    if (std::fabs(e) > 1000 || !std::isfinite(e)) {
                        runaway = true;
                        break;
                    }
                    g.VelocidadCompensada = (1 - e / 2) * v;
                    g.EnPerdida = 0;
                    g.AlturaSuelo = 99;
                    g.Posicion.y = 1000;
                    AzarPaso = 0.5f;
                    Modelo_Vuelo(1);
                    if (InterrumpePolar) break;
                }
                if (runaway || InterrumpePolar || pass == 2) break;
                const float lift = Comprueba_Perdida(1);
                // The drag the step itself used: a type with a measured polar flies its table.
                const float drag = t.NumPuntosPolar > 0 ? Interpola_Polar(1) : Calcula_Resistencia(1);
                const float steady = lift != 0 ? drag / lift * g.VelocidadAire : 0.0f;
                if (std::fabs(steady + g.Velocidad.y) <= 0.01f) break;
            }
            if (InterrumpePolar) break;
            if (runaway) continue;
            const float w = g.Velocidad.y, a = g.VelocidadAire;
            const float glide = w != 0 ? -g.Velocidad.z / w : 0.0f;
            pump_events();
            if (InterrumpePolar) break;
            if (w < end_sink && run_rows > 2) break;
            if (!(std::fabs(g.VelocidadCompensada - a) < 2 && glide > least_glide && w < 0)) continue;
            if (a > 540) break;
            if (a < stall) {
                stall = a;
                polar_view.LMinSpeed = "Stalling Speed = " + mask_number(a * 3.6f, "##0") + " km/h";
            }
            if (a > std::floor(stall) + static_cast<float>(run_rows) &&
                static_cast<int>(std::floor(a - stall)) != run_rows) {
                curve.points.emplace_back(a, w);
                ++run_rows;
                const float vk = a * 3.6f;
                const float l = -vk / w / 3.6f;
                std::string text = Formatea_Numero(vk, "##0.0") + "  " + Formatea_Numero(w, "###0.00") + "    " +
                                   Formatea_Numero(l, "###0") + "    ";
                if (run_rows > 1 && vk != prev_vk)
                    text += Formatea_Numero((w - prev_w) / (vk - prev_vk) * vk - w, "###0.0");
                prev_vk = vk;
                prev_w = w;
                polar_view.List1.push_back(text);
            }
            if (w > min_sink) {
                min_sink = w;
                polar_view.LVmin = "at " + mask_number(a * 3.6f, "##0") + " km/h";
                polar_view.LVymin = "Min. sink. speed = " + mask_number(w, "##0.0") + " m/s";
            }
            if (glide > best) {
                best = glide;
                best_v = a;
                best_w = w;
                polar_view.LVmx = "at " + mask_number(a * 3.6f, "##0") + " km/h";
                polar_view.LCoef = "Max. L/D  = " + mask_number(glide, "##0");
            }
        }
        if (!curve.points.empty()) polar_view.strokes.push_back(curve);
    }

    if (min_sink > -1000) {
        polar_view.strokes.push_back({PenStyle::Dashed, {{0.0f, min_sink}, {40.0f, min_sink}}, StrokeKind::MinSink});
        polar_view.strokes.push_back(
            {PenStyle::Dashed, {{0.0f, 0.0f}, {3 * best_v, 3 * best_w}}, StrokeKind::BestGlide});
    }
    if (swept && !InterrumpePolar && !SinLastre) Salva_Polar(run_rows);
    PolarEnCurso.clear();
    Inicia_Glider(1);
}

}  // namespace vant
