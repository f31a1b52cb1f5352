// The bookkeeping of a player glider before its step: gear, engine, laps and water ballast.
#include <algorithm>
#include <string>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "records/records.h"
#include "session/camera.h"
#include "session/glider_steps.h"
#include "session/session_internal.h"
#include "session/simulation_loop.h"

namespace vant {
using namespace session;

namespace {

constexpr int16_t kDamageBit1 = 1, kDamageBit2 = 2, kDamageBit4 = 4;
constexpr int16_t kEngineFailedPoint = -8, kTaskEndedPoint = -6;
constexpr float kMaxEngineHeat = 10;
constexpr float kBallastDrainPerS = 2;

// PosicionTren runs between 0 and 1, and TiempoTren is the time for the whole way: with 5 s, a
// pass of 0.05 s moves it by 0.01. Reaching either end clamps the position and clears the
// movement. A travel time of 0 or less leaves the gear alone and keeps the division valid.
void gear_travel(Glider& g) {
    const float travel = GliderTypes[g.Tipo].TiempoTren;
    if (travel <= 0) return;
    if (g.MovimientoTren == 1) {
        g.PosicionTren += DeltaT / travel;
        if (g.PosicionTren > 1) g.PosicionTren = 1, g.MovimientoTren = 0;
    } else if (g.MovimientoTren == -1) {
        g.PosicionTren -= DeltaT / travel;
        if (g.PosicionTren < 0) g.PosicionTren = 0, g.MovimientoTren = 0;
    }
}

// Only starts the shutdown: state -1 sends the following passes to engine_stopping, which runs the
// force of 10 down in about a second. The damage bit is added to those already set.
void engine_failure(int16_t i, Glider& g) {
    g.EstadoMotor = -1;
    if (i == CameraGlider) play(SonidoParoMotor);
    g.FuerzaMotor = 10;
    g.PuntoTarea = kEngineFailedPoint;
    g.Danos = static_cast<int16_t>(g.Danos | kDamageBit2);
}

// Damage heats the engine whatever its power: from cold, bit 4 reaches the limit of 10 in about 10
// s, bit 1 alone in about 50 s, and the engine then fails. Without damage, overheating ends the
// task but does not stop the engine here.
void engine_heat(int16_t i, Glider& g, const AircraftDef& t, float rated) {
    const bool damaged = (g.Danos & (kDamageBit4 | kDamageBit1)) != 0;
    if (damaged) {
        g.TemperaturaMotor += (g.Danos & kDamageBit4) != 0 ? DeltaT : 0.2f * DeltaT;
        if (g.TemperaturaMotor > kMaxEngineHeat) engine_failure(i, g);
        return;
    }
    if (t.TipoMotor == 1 || g.Remolcado > 0) return;
    // It heats only above 90 % of the rated power.
    g.TemperaturaMotor = std::max(g.TemperaturaMotor + (g.FuerzaMotor / rated - 0.9f) * DeltaT, 0.0f);
    if (g.TemperaturaMotor > kMaxEngineHeat) {
        g.PuntoTarea = kTaskEndedPoint;
        add_trail(i, true);
    }
}

// The angle the glider drawers turn the propeller by; the table grows with the gliders.
float& propeller_angle(int16_t i) {
    if (!AnguloHelice.contains(i)) AnguloHelice.redim_preserve(std::max<int32_t>(i, Gliders.upper()));
    return AnguloHelice[i];
}

void engine_running(int16_t i, Glider& g, const AircraftDef& t, float rated) {
    // Turns by the difference from rated power: at the rating the angle stands still, at 90 % it
    // goes back 10 per second.
    propeller_angle(i) += (g.FuerzaMotor - rated) * DeltaT / rated * 100;
    if (g.EnTierra != 0) return;
    // With Potencia 100 at rated power this is 2 * 300 / 18000, about 0.033 per second or 120 an
    // hour. Being on the ground returns earlier, so neither fuel nor heat changes there.
    g.Combustible -= 2 * g.FuerzaMotor / rated * (t.Potencia * 0.86f + 214) / 18000 * DeltaT;
    if (g.Combustible < 0) g.EstadoMotor = -1;
    engine_heat(i, g, t, rated);
}

// The force climbs by 10 per second and hands over to the running state once past 10, about a
// second. With TipoMotor 1 the mast first takes some 4 s from 1 to 0.
void engine_starting(int16_t i, Glider& g, const AircraftDef& t) {
    GliderSessionState& s = session_state_of(i);
    bool mast_out = true;
    if (t.TipoMotor == 1) {
        // An engine on a mast deploys it before it starts.
        if (s.mast_position > 0) {
            s.mast_position -= DeltaT / 4;
            mast_out = false;
        } else {
            // The last step can overshoot below 0; the next pass sets it right and lets the engine
            // turn.
            s.mast_position = 0;
        }
    }
    if (mast_out) {
        g.FuerzaMotor += 10 * DeltaT;
        if (g.FuerzaMotor > 10) g.EstadoMotor = 2;
    }
    propeller_angle(i) -= (150 - g.FuerzaMotor) * DeltaT;
}

void engine_stopping(int16_t i, Glider& g, const AircraftDef& t) {
    g.FuerzaMotor -= 10 * DeltaT;
    // Capping at 10 makes a stop from any power take about a second.
    if (g.FuerzaMotor > 10) g.FuerzaMotor = 10;
    if (g.FuerzaMotor < 0) {
        g.EstadoMotor = 0;
        g.FuerzaMotor = 0;
        if (t.TipoMotor > 1) Borra_Estela1(i);
    }
    propeller_angle(i) -= (150 - g.FuerzaMotor) * DeltaT;
}

// A number as decimal text with its leading blank, as the lap message shows it.
std::string with_blank(int32_t n) { return " " + std::to_string(n); }

void count_laps(int16_t i, Glider& g) {
    if (NumVueltas <= 0) return;
    if (g.PuntoTarea == 0) g.PuntoTarea = 2;
    // A lap counts when the task point reaches the last route point. Setting it back to 2 at once
    // keeps the next pass from counting the same lap again.
    if (g.PuntoTarea != NumPuntosRuta) return;
    g.PuntoTarea = 2;
    g.PuntoTareaGuardado = 2;
    if (i == 1) PuntoMostrado = 3;
    g.Vueltas = static_cast<int16_t>(g.Vueltas + 1);
    g.HoraLlegada = FechaVuelo;
    // With NumVueltas 3, the step from 2 to 3 laps ends the task.
    if (g.Vueltas >= NumVueltas) {
        g.TareaTerminada = -1;
        g.PuntoTarea = kTaskEndedPoint;
    }
    MensajeHUD = "# # #  " + g.Piloto + "(" + with_blank(g.Slot) + ") " + with_blank(g.Vueltas) + " laps";
    TiempoMensaje = 4;
}

void engine(int16_t i, Glider& g) {
    const AircraftDef& t = GliderTypes[g.Tipo];
    // The running engine divides by this value, so a missing thrust factor counts as 1.
    const float rated = t.FactorEmpuje != 0 ? t.FactorEmpuje : 1.0f;
    g.EmpujeDisponible = Calcula_Empuje(i, g.VelocidadAire, g.Posicion.y);
    switch (g.EstadoMotor) {
        case 2: engine_running(i, g, t, rated); break;
        case 1: engine_starting(i, g, t); break;
        case -1: engine_stopping(i, g, t); break;
        case 0: {
            GliderSessionState& s = session_state_of(i);
            // With the engine stopped the mast goes back in over about 4 s.
            if (t.TipoMotor == 1 && s.mast_position < 1) s.mast_position += DeltaT / 4;
            break;
        }
        default: break;
    }
    // Outside the switch, so laps count in every engine state, but only for gliders with an engine
    // class above 0.
    count_laps(i, g);
}

}  // namespace

void glider_systems(int16_t glider) {
    Glider& g = Gliders[glider];
    gear_travel(g);
    if (g.ClaseMotor > 0) engine(glider, g);
}

void dump_ballast(int16_t glider) {
    Glider& g = Gliders[glider];
    if (g.VaciaLastre == 0) return;
    // Touching down ends the dumping and keeps the ballast that is left.
    if (g.EnTierra != 0) {
        g.VaciaLastre = 0;
        Borra_Estela(glider);
        return;
    }
    g.Lastre -= kBallastDrainPerS * DeltaT;
    bool owns_slot = false;
    for (int s = 1; s <= kTrails1 && FuentesEstela.contains(s); ++s)
        if (FuentesEstela[s].IndiceGlider == glider) {
            FuentesEstela[s].Parada = 0;   // the water trail goes on
            owns_slot = true;
        }
    // A trail is added only when no slot belongs to this glider, so repeated passes renew the
    // existing one.
    if (!owns_slot) add_trail(glider, false);
    // Once empty, the amount is set to exactly 0 and the flag cleared, so later passes return at
    // the top.
    if (g.Lastre < 0) {
        g.Lastre = 0;
        g.VaciaLastre = 0;
        Borra_Estela(glider);
    }
}

}  // namespace vant
