// Levels, pitches and pans of the looped sounds after the frame, and the own glider's one-shots.
// The looped sounds run for the whole session; they are silenced by volume, never stopped.
#include <algorithm>
#include <cmath>

#include "flight/vector_math.h"
#include "runtime/conversions.h"
#include "session/camera.h"
#include "session/joystick.h"
#include "session/session_internal.h"
#include "session/simulation_loop.h"
#include "session/world_steps.h"
#include "session/glider_steps.h"

namespace vant {
using namespace flight;
using namespace session;

namespace {

constexpr int32_t kSilent = -10000;

// Remembered between passes on the main form.
float flaps_heard = 0;
// Sign of the load at the last creak: -1, 0 or 1. It stays when the load falls back, so only a
// change of sign makes the structure creak again.
float load_sign_heard = 0;

int32_t to_int(double v) { return round_to_int32(v); }
int32_t clamp_volume(double v) { return std::clamp(to_int(v), -10000, 0); }

void ground_roll(const Glider& o) {
    if (o.EnTierra != 0 && o.VelocidadAire >= 6) {
        set_volume(SonidoAterrizaje, 0);
        set_frequency(SonidoAterrizaje, std::min(to_int(o.VelocidadAire * 1000.0 + 20000), 170000));
        if (force_feedback_available != 0) play_square_effect(PeriodicEffect{1000, 0, 53100});
    } else {
        set_volume(SonidoAterrizaje, kSilent);
    }
}

void airbrake_buffet(const Glider& o) {
    const bool heard = o.VelocidadAire >= 10 && o.Aerofrenos > 0;
    set_volume(SonidoVibraFrenos, heard ? 0 : kSilent);
}

// Compares with the position last heard, so the lever sounds once per change; flaps_heard has to
// follow each time, or the sound would be played again on every pass.
void flap_lever(const Glider& o) {
    if (o.Flaps == flaps_heard) return;
    play(SonidoFreno);
    flaps_heard = o.Flaps;
}

void whoosh_of_nearest() {
    double f = 500;
    int32_t v = 0;
    const bool fast = Gliders.contains(GliderCercano) && Gliders[GliderCercano].VelocidadAire >= 6;
    if (ViewMode != 0 && fast && DistanciaCercano > 0) {
        const double half = DistanciaCercano / 2.0;
        // The test for a distance above 0 protects this division. At 100 the sum is 5640, played
        // at 8460; below about 21 the cap holds it at 19776. The level stays at 0 up to a distance
        // of 50 and is -100 at 100.
        f = std::min(to_int(1600000 / (half * half) + 5000), 19776);
        v = clamp_volume(100 - 2.0 * DistanciaCercano);
    }
    set_frequency(SonidoViento2, to_int(f * 1.5));
    set_volume(SonidoViento2, v);
}

// Pan of a sound at `source` heard in the cockpit of the own glider: positive on the right.
int32_t cockpit_pan(const Glider& o, V3 source) {
    const V3 a = cross(vec(DireccionVista), vec(o.EjeVertical));
    const V3 u = normalize(vec(o.Posicion) - source);
    return to_int(1000 * dot(a, u));
}

void nearest_engine(const Glider& o) {
    const int16_t e = GliderMotor1;
    if (!(e > 0 && Gliders.contains(e))) {
        set_volume(SonidoHelice, kSilent);
        set_volume(SonidoReactor, kSilent);
        return;
    }
    const Glider& g = Gliders[e];
    const AircraftDef& t = GliderTypes[g.Tipo];
    const float de = DistanciaMotor1;
    double f = 5000, v = -5000;
    if (de <= 1500) {
        const float factor = t.FactorEmpuje != 0 ? t.FactorEmpuje : 1.0f;
        // Half of factor gives 10800; full force gives 15600, which the clamp further down cuts to
        // 14000. Above VelLimite the pitch follows Gases in place of the force.
        f = g.FuerzaMotor * 9600.0 / factor + 6000;
        if (g.VelocidadAire > t.VelLimite) f = g.Gases * 9600.0 + 6000;
        if (VistaPasada) {
            // A receding engine sounds up to 2/13 lower.
            const float c = dot(normalize(vec(g.Posicion) - vec(PosicionOjo)), vec(g.EjeFrontal));
            f = (12 - c) * f / 13;
        }
        // After clamping this is full level up to a distance of about 110; at 200 it is -1400, or
        // -350 for a FactorEmpuje above 5000.
        v = 600 - static_cast<double>(de) * de / 20;
        if (t.FactorEmpuje > 5000) v /= 4;
    }
    int16_t sound = SonidoHelice;
    if (t.TipoMotor > 1)
        sound = SonidoReactor;
    else if (g.FuerzaMotor > 600)
        sound = SonidoHelice1;
    // The choice can change from one pass to the next, as when FuerzaMotor crosses 600, and the
    // loops keep running; the one left behind would stay audible.
    for (int16_t other : {SonidoReactor, SonidoHelice1, SonidoHelice})
        if (other != sound) set_volume(other, kSilent);
    f = std::clamp(f, 100.0, 14000.0);
    set_frequency(sound, to_int(ViewMode != 0 ? 0.9 * f : f));
    set_volume(sound, clamp_volume(v));
    int32_t pan = 0;
    if (ViewMode == 0 && e == 1) {
        const int32_t p = to_int(1000 * dot(vec(DireccionVista), vec(o.EjeLateral)));
        pan = GliderTypes[o.Tipo].TipoMotor == 1 ? p : -p;
    } else if (ViewMode == 0) {
        pan = cockpit_pan(o, vec(g.Posicion));
    }
    set_pan(sound, pan);
}

void second_engine(const Glider& o) {
    const int16_t e = GliderMotor2;
    if (!(e > 0 && Gliders.contains(e) && GliderTypes[Gliders[e].Tipo].TipoMotor <= 1)) {
        set_volume(SonidoHeliceB, kSilent);
        return;
    }
    const Glider& g = Gliders[e];
    const AircraftDef& t = GliderTypes[g.Tipo];
    const float d2 = DistanciaMotor2;
    double f = 5000, v = -5000;
    if (d2 <= 1500) {
        f = g.FuerzaMotor * 20000.0 / (t.FactorEmpuje != 0 ? t.FactorEmpuje : 1.0f) + 5000;
        v = 600 - 8.0 * d2;
    }
    set_frequency(SonidoHeliceB, to_int(std::clamp(f, 100.0, 13000.0)));
    set_volume(SonidoHeliceB, clamp_volume(v));
    int32_t pan = 0;
    if (ViewMode != 0) {
        // DireccionVista points from the viewed point back to the eye, hence the sign.
        const V3 a = cross(vec(DireccionVista), vec(g.EjeVertical));
        const V3 u = normalize(vec(PosicionOjo) - vec(g.Posicion));
        pan = to_int(-1000 * dot(a, u));
    } else {
        pan = cockpit_pan(o, vec(g.Posicion));
    }
    set_pan(SonidoHeliceB, pan);
}

// Marks a glider with ClaseMotor up to 1 as crashed; for a higher class under PilotajeTeclado it
// moves Profundidad against the sign of the load instead. As structure_loads requires Estrellado
// to be 0, the crash sound is not repeated while the mark stands.
void overload(Glider& o) {
    const float g = o.CargaVertical;
    if (o.ClaseMotor <= 1) {
        o.Estrellado = -1;
        o.CargaVertical = 0;
        o.EnPerdida = -1;
        if (o.ClaseMotor == 1) add_hit_trails(1);
        play(SonidoChoque);
    } else if (PilotajeTeclado) {
        o.Profundidad += (g > 0 ? -1 : 1) * DeltaT / 20;
    }
    flight::let_go_of_wreck(1, o);
    o.PenalizacionEntrenamiento = 1000;
}

void structure(Glider& o) {
    const float g = o.CargaVertical;
    if (!(std::fabs(g) >= 15 || std::fabs(VibracionCabina) >= 0.01f)) return;
    const float sign = g > 0 ? 1.0f : (g < 0 ? -1.0f : 0.0f);
    // The limits are tested only when the sign is unchanged: a jump from 0 to 60 creaks on the
    // first pass and calls overload on the second, if the load is still above 55.
    if (sign != load_sign_heard) {
        load_sign_heard = sign;
        play(SonidoVibraEstructura);
        o.PenalizacionEntrenamiento += 0.5f;
    } else if (g > 55 || g < -30) {
        overload(o);
    }
}

void cockpit_sounds(Glider& o) {
    if (!(ViewMode == 0 && o.Estrellado == 0)) {
        set_frequency(SonidoViento, 1000);
        set_volume(SonidoMotorElectrico, kSilent);
        set_volume(SonidoZumbador, kSilent);
        return;
    }
    set_volume(SonidoZumbador, o.TemperaturaMotor > 9 ? 0 : kSilent);
    const float mast = session_state_of(1).mast_position;
    set_volume(SonidoMotorElectrico, mast > 0.1f && mast < 0.9f ? 0 : kSilent);
    const AircraftDef& t = GliderTypes[o.Tipo];
    const double slip = std::fabs(o.AnguloDerrape);
    // A speed 10 above VelMinima gives 14000 without slip and 24000 at a slip of 5. Well below
    // VelMinima the sum drops under 1000 and the clamp takes over.
    const double f = (o.VelocidadAire - t.VelMinima) * 1000.0 * (slip / 5 + 1) + 4000;
    set_frequency(SonidoViento, to_int(std::clamp(f, 1000.0, 25000.0)));
    // Levels below full are negative, so dividing raises them: -600 becomes -200 at a slip of 1.
    set_volume(SonidoViento, to_int(VolumenGeneral / (2 * slip + 1)));
}

void tow_radio_call(Glider& o) {
    if (!(o.Remolcador > 0 && Gliders.contains(o.Remolcador))) return;
    const Glider& tow = Gliders[o.Remolcador];
    if (tow.EnTermica != 0) return;
    // With a unit nose axis, the length of w is the distance of the tow plane from the line
    // through the own nose: 40 to the side counts as 40 however far ahead it is.
    const V3 w = cross(vec(tow.Posicion) - vec(o.Posicion), vec(o.EjeFrontal));
    if (!(length(w) > 30 && TiempoMensaje < 0)) return;
    if (o.VelocidadAire > 0) {
        play(SonidoRadio);
        play(SonidoMantenDetras);
        o.PenalizacionEntrenamiento += 1;
    }
    TiempoMensaje = 17;   // spaces the calls at least 17 s apart
}

}  // namespace

// Works on glider 1, the own one. Each step drives sounds that no other step here touches, so none
// depends on running before another.
void sound_mixing() {
    if (!Gliders.contains(1)) return;
    Glider& o = Gliders[1];
    ground_roll(o);
    airbrake_buffet(o);
    flap_lever(o);
    whoosh_of_nearest();
    nearest_engine(o);
    second_engine(o);
    cockpit_sounds(o);
    tow_radio_call(o);
}

void structure_loads() {
    if (!Gliders.contains(1)) return;
    Glider& o = Gliders[1];
    // In other views the load is not examined here at all, so it neither creaks nor reaches
    // overload.
    if (ViewMode == 0 && o.Estrellado == 0) structure(o);
}

void reset_sound_mixing_state() {
    flaps_heard = 0;
    load_sign_heard = 0;
}

}  // namespace vant
