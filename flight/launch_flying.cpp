// The launch as a computer glider flies it: self-launch, aerotow and winch.
#include "flight/launch_internal.h"

namespace vant {

using namespace flight;

namespace {

// Ailerons that keep the glider's turn pointed at q: the sideways part of the flight path
// against the line to q sets the bank, with a lag of 0.01 s.
void steer_ailerons_towards(Glider& g, V3 q) {
    if (DeltaT <= 0) return;
    const V3 u = normalize(q - vec(g.Posicion));
    const V3 c = cross(u, vec(g.Velocidad));
    const float k = 0.01f / DeltaT;
    const float a = (3 * (g.EjeLateral.y - c.y / 30) + k * g.Alerones) / (k + 1);
    g.Alerones = clampf(a, -0.8f, 0.8f);
}

float home_elevation(const Glider& g) {
    const BaseDef* b = base_of(g);
    return b ? b->position.y : g.CotaSuelo;
}

// The height the own glider aims for on aerotow, over its tow plane's. Its pilot holds position by
// the tow plane over the coaming: once climbing away the glider sits a little below the tow
// plane, on its climbing path and clear above its wake (8 m below). Aimed a metre above it, as the
// computer's gliders fly, the glider settled level with the rope's end, and from the seat the tow
// plane stood behind the coaming and the compass. Near the ground it aims a metre above, lifting
// off before its tow plane, and goes over to the tow position as it climbs.
constexpr float kTowAim = -2, kTowAimNearGround = 1;   // m
constexpr float kNearGround = 20, kClimbedAway = 60;    // m above the ground

float tow_aim(int16_t glider, const Glider& g) {
    if (!is_own(glider)) return kTowAimNearGround;
    const float k = clampf((g.AlturaSuelo - kNearGround) / (kClimbedAway - kNearGround), 0, 1);
    return kTowAimNearGround + k * (kTowAim - kTowAimNearGround);
}

// The elevator that holds the glider at height y behind its tow plane: the nose a little up,
// less the height above y and the vertical acceleration.
void tow_elevator(Glider& g, float y) {
    const float dt = DeltaT;
    const float dh = g.Posicion.y - y;
    const float a = g.Aceleracion.y;
    const Glider* tow = glider_or_null(g.Remolcador);
    float e = g.Profundidad;
    if (tow && tow->PuntoTarea == -20) e = (2 * e - (5 * g.EjeFrontal.y + dh / 10 + a / 20) * dt) / (dt + 2);
    else e = (2 * e + ((0.02f - g.EjeFrontal.y) * 5 - dh / 10 - a / 20) * dt) / (dt + 2);
    g.Profundidad = clampf(e, -0.2f, 0.2f);
    g.VelocidadCompensada = (1 - g.Profundidad) * g.VelocidadAire;
}

}  // namespace

void Pilota_Remolque(int16_t glider, float x, float y, float z) {
    Glider* gp = glider_or_null(glider);
    if (gp == nullptr) return;
    tow_elevator(*gp, y);
    steer_ailerons_towards(*gp, {x, y, z});
}

void hold_tow_position(int16_t glider) {
    Glider* g = glider_or_null(glider);
    const Glider* tow = g != nullptr && g->Remolcador > 0 ? glider_or_null(g->Remolcador) : nullptr;
    if (tow != nullptr && tow->VelocidadAire > 0) tow_elevator(*g, tow->Posicion.y + tow_aim(glider, *g));
}

void Pilota_Cable(int16_t glider) {
    Glider* gp = glider_or_null(glider);
    if (gp == nullptr) return;
    Glider& g = *gp;
    const BaseDef* b = base_of(g);
    if (b == nullptr) return;
    const float dt = DeltaT, v = g.VelocidadAire;
    const V3 winch = vec(b->winch_position);
    g.VelocidadObjetivo = 27;
    const V3 u = normalize(winch - vec(g.Posicion));
    if (g.AlturaSuelo > 2) {
        // Nose up until the cosine between nose and cable is 0.64 (about 50 degrees).
        const float e = clampf((dot(vec(g.EjeFrontal), u) - 0.64f) / 2, -0.2f, 0.2f);
        g.Profundidad = (dt * e + g.Profundidad) / (dt + 1);
        g.VelocidadCompensada = (1 - g.Profundidad) * 27;
    } else if (v > 22) {
        g.Profundidad = 0.1f;
        g.VelocidadCompensada = v;
    } else {
        g.Profundidad = 0;
        g.VelocidadCompensada = 1.1f * v;
    }
    steer_ailerons_towards(g, winch + V3{0, 500, 0});
}

void fly_self_launch(int16_t glider) {
    Glider* gp = glider_or_null(glider);
    if (gp == nullptr) return;
    Glider& g = *gp;
    const AircraftDef& t = type_of(g);
    const float dt = DeltaT, v = g.VelocidadAire;
    g.VelocidadObjetivo = t.VelCrucero;
    if (g.Posicion.y > home_elevation(g) + 500) {
        g.EstadoMotor = -1;
        play_sound_if_viewed(glider, kSoundStopEngine);
        g.FuerzaMotor = 10;
        g.PuntoTarea = 0;
    } else {
        const float pmax = g.EmpujeDisponible;
        const float p = clampf(pmax - (v - g.VelocidadObjetivo) * 600, 0, pmax);
        g.FuerzaMotor = (g.FuerzaMotor * 0.1f + dt * p) / (dt + 0.1f);
        if (g.PuntoTarea == 0) g.PuntoTarea = -30;
    }
    if (g.PuntoTarea == -30) {
        g.Velocidad.y = -0.1f;
        g.Posicion.y = g.CotaSuelo - wheel_offset(t) * g.EjeVertical.y;
        g.Profundidad = -g.EjeFrontal.y;
        g.VelocidadCompensada = v;
        if (has_flaps(t)) g.Flaps = 1;
        if (v > g.VelocidadObjetivo || v > 1.25f * t.VelMinima) {
            g.PuntoTarea = -32;
            g.Profundidad = 0;
        }
    } else if (g.PuntoTarea == -32) {
        g.Profundidad = clampf((0.04f - g.EjeFrontal.y) * 10, -0.2f, 0.2f);
        g.VelocidadCompensada = v - 2 * g.Profundidad;
    }
    g.Aerofrenos = 0;
    if (g.AlturaSuelo <= 200) {
        g.Timon = 0;
        g.Alerones = (g.Alerones + dt * g.EjeLateral.y) / (dt + 1);
    } else {
        // A climbing turn at the bank where the right wing's rise is 0.2.
        g.Alerones = (g.Alerones - (0.2f - g.EjeLateral.y) * 10 * dt) / (dt + 1);
    }
}

void fly_on_cable(int16_t glider) {
    Glider* gp = glider_or_null(glider);
    if (gp == nullptr) return;
    Glider& g = *gp;
    if (g.Remolcador < 0) {
        Pilota_Cable(glider);
        return;
    }
    Glider* tow = glider_or_null(g.Remolcador);
    if (tow == nullptr) return;
    if (tow->VelocidadAire > 0) Pilota_Remolque(glider, tow->Posicion.x, tow->Posicion.y + tow_aim(glider, g), tow->Posicion.z);
    if (tow->PideSuelta != 0) {
        g.TiempoSuelta += DeltaT;
        if (g.TiempoSuelta > 3) {
            part_from_rope(*tow, &g);
            play_sound(kSoundFree);
        }
    }
}

}  // namespace vant
