// The cable phase of the flight-model step: the aerotow rope seen from the tow plane and from the
// towed glider, and the winch cable.
#include "flight/flight_internal.h"

namespace vant::flight {

void part_from_rope(Glider& tow, Glider* towed) {
    if (towed != nullptr) {
        towed->Remolcador = 0;
        towed->TiempoSuelta = 0;
    }
    tow.Remolcado = 0;
    tow.PideSuelta = 0;
    tow.PuntoTarea = -6;
}

namespace {

// A tow or a winch launch the pilot did not end: the own pilot is told, as he would see the
// rope go, rather than find himself free by the sound of the wind.
void tell_own_pilot(int16_t index, const char* what) {
    if (is_own(index)) show_message(std::string("# # #  ") + what, 5);
}

}  // namespace

void let_rope_go(Glider& tow) {
    const int16_t towed = tow.Remolcado;
    Glider* g = Gliders.contains(towed) ? &Gliders[towed] : nullptr;
    part_from_rope(tow, g);
    if (g != nullptr && is_own(towed)) {
        play_sound(kSoundFree);
        tell_own_pilot(towed, "The tow plane let the rope go");
    }
}

// Left on the rope, a glider crashed on the take-off run was towed on as a wreck sitting on the
// runway for the tow plane's whole climb.
void let_go_of_wreck(int16_t index, Glider& g) {
    if (g.Remolcador > 0 && Gliders.contains(g.Remolcador) && glider_at(g.Remolcador).Remolcado == index) {
        let_rope_go(glider_at(g.Remolcador));
    } else if (g.Remolcador < 0 && is_own(index)) {
        play_sound(kSoundFree);
    }
    g.Remolcador = 0;
}

namespace {

// The rope is the flight's: it breaks here, from the ends' heights, whether or not any frame
// draws it. Stretched further in height than this between the tow plane and its glider, the
// rope goes; a glider let sink or climb far out of the tow position breaks it.
constexpr float kRopeBreakHeight = 30;   // m
// However hard the rope pulls, it turns the glider's nose no steeper than this toward the tow
// plane: pulling at the glider's pitch alone, the rope yanked a glider fallen far below its tow
// plane up through 60 degrees of pitch.
constexpr float kSteepestRopePitch = 0.5f;   // sine of 30 degrees
constexpr const char* kRopeGone = "The tow rope broke";

void tow_plane(Glider& g, StepState& s) {
    const int16_t k = g.Remolcado;
    Glider& towed = glider_at(k);
    if (towed.Estrellado != 0 && towed.Remolcador != 0 && g.Estrellado == 0) {
        let_go_of_wreck(k, towed);
    } else if (towed.Remolcador == 0 || g.Estrellado != 0) {
        if (towed.Remolcador != 0) tell_own_pilot(k, kRopeGone);
        towed.Remolcador = 0;
        towed.PuntoTarea = -6;
        g.Remolcado = 0;
    }
    if (g.AlturaSuelo < 10) {
        // Take-off roll: wings level, nose held along the launch direction.
        V3 lat = vec(g.EjeLateral);
        lat.y = 0;
        lat = normalize(lat);
        store(g.EjeLateral, lat);
        store(g.EjeVertical, cross(vec(g.EjeFrontal), lat));
        V3 fwd = vec(g.EjeFrontal);
        if (detail_distance(s.index, g) < 200) fwd.y += (1 - g.AlturaSuelo / 10) * type_of(g).DisposicionTren;
        if (Bases.contains(g.Base)) {
            const V3 dir = vec(Bases[g.Base].launch_direction);
            fwd.x = (DeltaT * dir.x + fwd.x) / (DeltaT + 1);
            fwd.z = (DeltaT * dir.z + fwd.z) / (DeltaT + 1);
        }
        fwd = normalize(fwd);
        lat = normalize(cross(vec(g.EjeVertical), fwd));
        store(g.EjeFrontal, fwd);
        store(g.EjeLateral, lat);
        store(g.EjeVertical, cross(fwd, lat));
    } else if (g.Remolcado > 0 && s.v < s.vs) {
        tell_own_pilot(k, kRopeGone);
        towed.Remolcador = 0;
        towed.PuntoTarea = -6;
        g.Remolcado = 0;
    }
}

float winch_demand(float v, float agl) {
    if (v >= 27) return 0;
    float p;
    if (agl >= 2) p = (27 - v) * 30;
    else if (v > 20) p = (27 - v) * 1.5f;
    else if (v > 10) p = (27 - v) * 0.6f;
    else p = 0.1f * v + 1.35f;
    return std::min(p, 60.0f);
}

void winch(int16_t index, Glider& g, StepState& s) {
    if (!Bases.contains(g.Base)) return;
    BaseDef& base = Bases[g.Base];
    V3 d = vec(base.winch_position) - vec(g.Posicion);
    base.cable_out = length(d);
    d = normalize(d);
    s.pull = winch_demand(s.v, g.AlturaSuelo);
    s.pull_dir = d;
    base.cable_tension = (s.pull * 0.0001f * DeltaT + base.cable_tension) / (DeltaT * 0.0001f + 1);
    const float e = dot(d, vec(g.EjeFrontal));
    bool breaks;
    if (g.PorOrdenador != 0) breaks = !(-d.y <= 0.75f && e >= 0);
    else breaks = base.cable_tension > 10 || e < 0.1f || g.Velocidad.y < -2;
    if (breaks) {
        if (base.cable_tension > 10) tell_own_pilot(index, "The winch cable broke");
        g.Remolcador = 0;
        base.cable_tension = 0;
        play_sound(kSoundFree);
        base.cable_out -= 10;
    }
    if (g.AlturaSuelo < 10) g.VelocidadObjetivo = (g.VelocidadObjetivo + 27) / 2;
    s.cable_yaw = dot(d, vec(g.EjeLateral)) * base.cable_tension / 5000;
    s.cable_pitch = (0.64f - e) * base.cable_tension * 4;
}

float rope_pull(float distance, float m) {
    if (distance > 49.3f) return 5000 / m;
    if (distance > 47) return 1000 / m;
    if (distance > 40) return 100 / m;
    return 0;
}

void aerotow_wake(int16_t index, Glider& g, Glider& tow, float c, StepState& s) {
    if (g.Contacto != 0) {
        s.gust += AzarPaso * std::sin(2 * OndaTriangular) / 30;
    } else if (tow.Posicion.y - g.Posicion.y > 8 && c < 20) {
        s.gust += AzarPaso * std::sin(2 * OndaTriangular) / 300;
        // Only the user's own joystick feels the wake it flies in.
        if (is_own(index) && force_feedback_available != 0 && flight_hooks.periodic_effect) {
            PeriodicEffect e;
            e.magnitude = round_to_int32(AzarPaso * 5000);
            e.period = 353100;
            e.direction = AzarPaso <= 0.5f ? 27000 : 9000;
            e.has_direction = true;
            flight_hooks.periodic_effect(e);
        }
    }
}

void towed_glider(int16_t index, Glider& g, StepState& s) {
    Glider& tow = glider_at(g.Remolcador);
    const AircraftDef& t = type_of(g);
    s.gust = 2 * Rafaga;
    if (g.VelocidadAire < t.VelReferencia) {
        g.VelocidadObjetivo = (tow.VelocidadAire + g.VelocidadObjetivo) / 2;
    } else if (DeltaT > 0) {
        const float k = 0.001f / DeltaT;
        g.VelocidadObjetivo = (tow.VelocidadAire * k + g.VelocidadObjetivo) / (k + 1);
    }
    V3 d = vec(tow.Posicion) - vec(g.Posicion);
    const float distance = length(d);
    const float w = dot(vec(tow.EjeFrontal), vec(g.Velocidad));
    if (std::fabs(d.y) > kRopeBreakHeight || (w - 1 < tow.VelocidadAire && distance > 75)) {
        g.PuntoTarea = -6;
        if (Bases.contains(g.Base)) {
            BaseDef& base = Bases[g.Base];
            if (int16_t* head = queue_head(base); head && *head == index) *head = 0;
        }
        part_from_rope(tow, &g);
        tell_own_pilot(index, kRopeGone);
        return;
    }
    if (w - 1 < tow.VelocidadAire) {
        s.pull = rope_pull(distance, s.m);
    } else {
        s.pull = tow.VelocidadAire > 0 ? 10 / s.m : 0;
    }
    if (distance > 0) {
        s.cable_yaw = dot(d, vec(g.EjeLateral)) * s.pull / distance / 1000;
        s.cable_pitch = -s.pull * dot(d, vec(g.EjeVertical)) / distance / 500;
        // A negative increment raises the nose.
        const float pitch = g.EjeFrontal.y;
        if ((s.cable_pitch < 0 && pitch > kSteepestRopePitch) || (s.cable_pitch > 0 && pitch < -kSteepestRopePitch))
            s.cable_pitch = 0;
    }
    const float c = length(cross(d, vec(g.EjeFrontal)));
    if (c > 100 || dot(d, vec(g.EjeFrontal)) < 0) {
        part_from_rope(tow, &g);
        tell_own_pilot(index, kRopeGone);
    } else {
        aerotow_wake(index, g, tow, c, s);
    }
    s.pull_dir = normalize(d);
}

}  // namespace

void cable_phase(Glider& g, StepState& s) {
    if (g.Remolcado > 0 && Gliders.contains(g.Remolcado)) tow_plane(g, s);
    else if (g.Remolcador < 0) winch(s.index, g, s);
    else if (g.Remolcador > 0 && Gliders.contains(g.Remolcador)) towed_glider(s.index, g, s);
}

}  // namespace vant::flight
