// Proximity of the gliders near the viewer, and the own glider's contacts with the others.
#include "flight/vector_math.h"
#include "session/glider_steps.h"
#include "session/session_internal.h"

namespace vant {
using namespace flight;
using namespace session;

int16_t TurnoProximidad = 0;

namespace {

constexpr float kNearViewer = 500;
constexpr float kTooClose = 20, kCloseInOneSecond = 10;
constexpr float kDestroyed = 1000;

void next_turn() { TurnoProximidad = next_turn_of(TurnoProximidad, NumGliders); }

// One glider near the viewer and in the air, in round robin; the far and grounded ones passed
// over on the way lose their flag.
int16_t proximity_candidate() {
    for (int32_t n = 1; n <= NumGliders; ++n) {
        next_turn();
        Glider& g = Gliders[TurnoProximidad];
        if (g.DistanciaCamara > kNearViewer || g.EnTierra != 0) {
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
        if (i == chosen || !(g.DistanciaCamara < kNearViewer) || g.Proximidad != 0) continue;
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
    for (int i = 2; i <= NumGliders; ++i)
        if (Gliders[i].DistanciaCamara - o.DistanciaCamara < 20) contact_with(i);
    if (NumVueltas > 0 && o.PuntoTarea > 1 && o.PuntoTarea < NumPuntosRuta &&
        Comprueba_Contacto_Vueltas(1, o.PuntoTarea) != 0) {
        crash(1);
        bump_own_glider();
    }
}

}  // namespace vant
