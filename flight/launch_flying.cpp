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

// The elevator that holds the glider at height y behind its tow plane: the nose a little up,
// less the height above y and the vertical acceleration.
float elevator_target(const Glider& g, const Glider* tow, float y) {
    const float dh = g.Posicion.y - y;
    const float a = g.Aceleracion.y;
    if (tow && tow->PuntoTarea == -20) return -(5 * g.EjeFrontal.y + dh / 10 + a / 20);
    return (0.02f - g.EjeFrontal.y) * 5 - dh / 10 - a / 20;
}

void set_tow_elevator(Glider& g, float target) {
    const float dt = DeltaT;
    g.Profundidad = clampf((2 * g.Profundidad + target * dt) / (dt + 2), -0.2f, 0.2f);
    g.VelocidadCompensada = (1 - g.Profundidad) * g.VelocidadAire;
}

void tow_elevator(Glider& g, float y) { set_tow_elevator(g, elevator_target(g, glider_or_null(g.Remolcador), y)); }

// The own glider's pilot flies the tow by the picture he knows. On the roll and within a few
// metres of the ground he holds the glider a metre above the tow plane's height, clear of the
// runway. Climbing away he keeps the tow plane where he sees it, a little over the nose
// (kSightOverNose), and his climb with the tow plane's: from the seat it stands over the coaming
// and the compass, whatever attitude the type flies at on the rope, and the glider settles a few
// metres below the tow plane, on its climbing path and above its wake. Aimed at a height under the tow plane with the
// nose held near level, as the computer's gliders fly, a glider climbing nose-high sat lower than
// its aim by its pitch, with the tow plane behind the coaming.
constexpr float kTowAimNearGround = 1;                 // m over the tow plane
constexpr float kNearGround = 3, kClimbedAway = 8;     // m above the ground
constexpr float kSightOverNose = 0.02f;                // rad, a degree
// As firmly as the computer's law holds its height (a tenth per metre over the rope's 47 m) and its
// nose (5 per unit of pitch), here the picture and the climb against the tow plane's.
constexpr float kPictureGain = 4.7f, kClimbGain = 5;
// Near the ground, per metre under the aim, on top of the computer's tenth: that alone left a
// glider lifting off near its least speed sinking back onto the runway.
constexpr float kHeightGain = 0.05f;
constexpr float kMostNoseNearGround = 0.12f;   // sine of the pitch, some 7 degrees

float own_elevator_target(const Glider& g, const Glider& tow) {
    const float v = g.VelocidadAire;
    // Near the ground the height is held against the climb as well: held by the height and the
    // vertical acceleration alone, the glider lifted off with its nose swinging up to 13 degrees
    // and back under the horizon, rising metres over the runway and back onto it.
    const float climbing = v > 0 ? (g.Velocidad.y - tow.Velocidad.y) / v : 0.0f;
    const float aim = tow.Posicion.y + kTowAimNearGround;
    // Nor is the nose pulled up past a few degrees to follow the tow plane's first climb.
    const float nose_room = kClimbGain * (kMostNoseNearGround - g.EjeFrontal.y);
    const float near_ground =
        std::min(elevator_target(g, &tow, aim) - kClimbGain * climbing - kHeightGain * (g.Posicion.y - aim), nose_room);
    const float k = tow.PuntoTarea == -20 ? 0.0f : clampf((g.AlturaSuelo - kNearGround) / (kClimbedAway - kNearGround), 0, 1);
    const V3 d = vec(tow.Posicion) - vec(g.Posicion);
    if (k <= 0 || v <= 0) return near_ground;
    // Over the nose as the wings level would show it: in a bank toward the tow plane it stands
    // higher off the nose along the glider's own up, and pulled for by that the glider climbed
    // over it in the tow plane's turns.
    const float dist = length(d);
    if (dist <= 0) return near_ground;
    const float over_nose = std::asin(clampf(d.y / dist, -1, 1)) - std::asin(clampf(g.EjeFrontal.y, -1, 1));
    const float by_picture = kPictureGain * (over_nose - kSightOverNose) - kClimbGain * climbing - g.Aceleracion.y / 20;
    const float blended = (1 - k) * near_ground + k * by_picture;
    return k < 1 ? std::min(blended, nose_room) : blended;
}

}  // namespace

void Pilota_Remolque(int16_t glider, float x, float y, float z) {
    Glider* gp = glider_or_null(glider);
    if (gp == nullptr) return;
    const Glider* tow = gp->Remolcador > 0 ? glider_or_null(gp->Remolcador) : nullptr;
    if (is_own(glider) && tow != nullptr) set_tow_elevator(*gp, own_elevator_target(*gp, *tow));
    else tow_elevator(*gp, y);
    steer_ailerons_towards(*gp, {x, y, z});
}

void hold_tow_position(int16_t glider) {
    Glider* g = glider_or_null(glider);
    const Glider* tow = g != nullptr && g->Remolcador > 0 ? glider_or_null(g->Remolcador) : nullptr;
    if (tow != nullptr && tow->VelocidadAire > 0) set_tow_elevator(*g, own_elevator_target(*g, *tow));
}

namespace {

// The elevator of the winch launch: on the ground run level, then the nose a little up to lift
// off, and in the climb the nose held up until the cosine between nose and cable is 0.64 (about
// 50 degrees), the trimmed speed the flight model turns the nose by.
void winch_elevator(Glider& g, const BaseDef& b) {
    const float dt = DeltaT, v = g.VelocidadAire;
    const V3 u = normalize(vec(b.winch_position) - vec(g.Posicion));
    if (g.AlturaSuelo > 2) {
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
}

}  // namespace

void Pilota_Cable(int16_t glider) {
    Glider* gp = glider_or_null(glider);
    if (gp == nullptr) return;
    Glider& g = *gp;
    const BaseDef* b = base_of(g);
    if (b == nullptr) return;
    g.VelocidadObjetivo = 27;
    winch_elevator(g, *b);
    steer_ailerons_towards(g, vec(b->winch_position) + V3{0, 500, 0});
}

void hold_winch_climb(int16_t glider) {
    Glider* g = glider_or_null(glider);
    const BaseDef* b = g != nullptr && g->Remolcador < 0 ? base_of(*g) : nullptr;
    if (b != nullptr) winch_elevator(*g, *b);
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
    if (tow->VelocidadAire > 0) Pilota_Remolque(glider, tow->Posicion.x, tow->Posicion.y + 1, tow->Posicion.z);
    if (tow->PideSuelta != 0) {
        g.TiempoSuelta += DeltaT;
        if (g.TiempoSuelta > 3) {
            part_from_rope(*tow, &g);
            play_sound(kSoundFree);
        }
    }
}

}  // namespace vant
