// Proximity of the gliders near the own glider, and the own glider's contacts with the others.
#include <cmath>

#include "flight/vector_math.h"
#include "session/glider_steps.h"
#include "session/session_internal.h"

namespace vant {
using namespace flight;
using namespace session;

int16_t TurnoProximidad = 0;

namespace {

constexpr float kNearOwn = 500;
constexpr float kTooClose = 20, kCloseInOneSecond = 10;
constexpr float kDestroyed = 1000;
constexpr float kOutOfSight = 1e21f;

// How far glider i is from the own glider, as its cockpit measures the viewer's distance: the
// round and the contacts are the own glider's neighbourhood whatever the camera looks at, or
// the view would change who avoids whom.
float from_own(int16_t i) {
    const Glider& g = Gliders[i];
    if (g.Terminado != 0 || left_out_with_only_players(i)) return kOutOfSight;
    return i == 1 ? 0.0f : length(vec(g.Posicion) - vec(Gliders[1].Posicion));
}

constexpr float kContactReach = 20;

bool beyond_on_an_axis(const Glider& g, const Glider& o, float reach) {
    return std::fabs(g.Posicion.x - o.Posicion.x) >= reach || std::fabs(g.Posicion.y - o.Posicion.y) >= reach ||
           std::fabs(g.Posicion.z - o.Posicion.z) >= reach;
}

void next_turn() { TurnoProximidad = next_turn_of(TurnoProximidad, NumGliders); }

// One glider near the own glider and in the air, in round robin; the far and grounded ones
// passed over on the way lose their flag.
int16_t proximity_candidate() {
    for (int32_t n = 1; n <= NumGliders; ++n) {
        next_turn();
        Glider& g = Gliders[TurnoProximidad];
        // The ground test first: most of a large club stands on its field, and it spares them the
        // distance.
        if (g.EnTierra != 0 || from_own(TurnoProximidad) > kNearOwn) {
            g.Proximidad = 0;
            continue;
        }
        return TurnoProximidad;
    }
    // All rejected: one more step ends on the first one tried, which is taken.
    next_turn();
    return TurnoProximidad;
}

bool someone_close_to(int16_t chosen) {
    const Glider& c = Gliders[chosen];
    const int16_t first = Gliders[1].PorOrdenador != 0 ? 1 : 2;
    for (int i = first; i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        // One a round's reach away along an axis is out of it: most of a club of thousands is, and
        // is passed over without its distance.
        if (i == chosen || g.Proximidad != 0 || beyond_on_an_axis(g, Gliders[1], kNearOwn) ||
            !(from_own(static_cast<int16_t>(i)) < kNearOwn))
            continue;
        const V3 d = vec(g.Posicion) - vec(c.Posicion);
        if (length(d) < kTooClose) return true;
        if (length(d - vec(c.Velocidad)) < kCloseInOneSecond) return true;
    }
    return false;
}

void crash(int16_t i) {
    Glider& g = Gliders[i];
    g.Estrellado = -1;
    if (g.ClaseMotor > 0) add_hit_trails(i);
    g.PenalizacionEntrenamiento = kDestroyed;
}

void bump_own_glider() {
    play(SonidoChoque);
    Gliders[1].Velocidad.x *= 0.8f;
    Gliders[1].Velocidad.z *= 0.8f;
}

void contact_with(int16_t i) {
    Glider& o = Gliders[1];
    const bool other_intact = Gliders[i].Estrellado == 0;
    if (Choque_Alas(i) != 0) {
        if (other_intact) bump_own_glider();
        if (o.Estrellado == 0) crash(1);
        if (other_intact) crash(i);
    } else if (Choque_Fuselaje(i) != 0) {
        if (other_intact) bump_own_glider();
        o.Contacto = -1;
        o.PenalizacionEntrenamiento += 10;
        crash(i);
    }
}

}  // namespace

void proximity_round() {
    if (NumGliders < 1) return;
    int16_t chosen = proximity_candidate();
    if (chosen == 1 && Gliders[1].PorOrdenador == 0) chosen = 2;
    if (chosen > NumGliders) return;
    Gliders[chosen].Proximidad = someone_close_to(chosen) ? -1 : 0;
}

void own_contacts() {
    Glider& o = Gliders[1];
    o.Contacto = 0;
    const float own_distance = from_own(1);
    for (int i = 2; i <= NumGliders; ++i) {
        // Every step asks this of every glider: one 20 m or more away along any axis is at least
        // that far in all, so the distance itself is worked out only for the few near by.
        if (own_distance == 0 && beyond_on_an_axis(Gliders[i], o, kContactReach)) continue;
        if (from_own(static_cast<int16_t>(i)) - own_distance < kContactReach) contact_with(i);
    }
    if (NumVueltas > 0 && o.PuntoTarea > 1 && o.PuntoTarea < NumPuntosRuta &&
        Comprueba_Contacto_Vueltas(1, o.PuntoTarea) != 0) {
        crash(1);
        bump_own_glider();
    }
}

}  // namespace vant
