// The viewed glider: padlock target, stepping by distance, cockpit view to the padlock point and
// clearing round the viewed glider. Distances here are three-dimensional.
#include "flight/view_selection.h"

#include <cmath>

#include "flight/flight_internal.h"
#include "platform/random/random.h"

namespace vant {
using namespace flight;

Vector3 DireccionVista{0, 0, 1};
Vector3 PuntoCandado;
float GiroVista = 0;
float InclinacionVista = 0;

namespace {

constexpr float kFar = 1e21f;
constexpr float kReach = 10000;   // m: gliders farther than this are not offered

float distance_from_own(int32_t j) { return length(vec(Gliders[j].Posicion) - vec(Gliders[1].Posicion)); }

int32_t last_aircraft() { return std::min<int32_t>(NumGliders + NumAves, Gliders.upper()); }
int32_t last_player() { return std::min<int32_t>(NumGliders, Gliders.upper()); }

// The nearest glider farther than r among 2..last; with airborne_only, gliders on the ground are
// left out and the reach is inclusive, as the first of the two searches has it.
int16_t nearest_beyond(float r, int32_t last, bool airborne_only) {
    int16_t choice = 0;
    float best = kFar;
    for (int32_t j = 2; j <= last; ++j) {
        const float d = distance_from_own(j);
        const bool within = airborne_only ? d <= kReach && Gliders[j].EnTierra == 0 : d < kReach;
        if (within && d < best && d > r) {
            choice = static_cast<int16_t>(j);
            best = d;
        }
    }
    return choice;
}

// The 1 m margin skips a glider at the same distance as the current one.
float start_distance(int16_t current) {
    return current > 0 && Gliders.contains(current) ? distance_from_own(current) + 1 : 0.0f;
}

// The own glider is never moved for a view, and the jump off a glider in the very same place
// draws from the view's stream: a change of camera leaves the own flight and its draws alone.
void push_clear(int32_t i, V3 c, float reach, float jump, float step) {
    Glider& g = Gliders[i];
    if (i == CameraGlider || is_own(i) || g.EnTierra != 0) return;
    const V3 v = c - vec(g.Posicion);
    const float d = length(v);
    if (!(d < reach)) return;
    if (d <= 0) {
        g.Posicion.x += picture_random() * jump;
        g.Posicion.y += picture_random() * jump;
        g.Posicion.z += picture_random() * jump;
    } else {
        store(g.Posicion, vec(g.Posicion) - v * (step / d));
    }
}

}  // namespace

int16_t Glider_En_Mira() {
    if (!Gliders.contains(1)) return 0;
    const V3 own = vec(Gliders[1].Posicion), dir = vec(DireccionVista);
    int16_t choice = 0;
    float best = kFar;
    for (int32_t j = 2; j <= last_aircraft(); ++j) {
        if (Gliders[j].Terminado != 0) continue;
        const float q = dot(dir, normalize(own - vec(Gliders[j].Posicion)));
        if (q < best) {
            choice = static_cast<int16_t>(j);
            best = q;
        }
    }
    return choice;
}

int16_t Siguiente_Por_Distancia(int16_t current) {
    if (!Gliders.contains(1)) return 1;
    float r = start_distance(current);
    while (true) {
        int16_t choice = nearest_beyond(r, last_player(), true);
        if (choice == 0) choice = nearest_beyond(r, last_player(), false);
        if (choice != 0) return choice;
        if (r <= 0) return 1;
        r = 0;   // past the farthest: round again from the nearest
    }
}

int16_t Siguiente_Por_Distancia1(int16_t current) {
    if (!Gliders.contains(1)) return 1;
    float r = start_distance(current);
    while (true) {
        const int16_t choice = nearest_beyond(r, last_aircraft(), true);
        if (choice != 0) return choice;
        if (r <= 0) return 1;
        r = 0;
    }
}

void Orienta_Camara() {
    const Glider& g = Gliders[1];
    const V3 l = vec(g.EjeFrontal), u = vec(g.EjeVertical), rr = vec(g.EjeLateral);
    const V3 d = normalize(vec(PuntoCandado) - vec(g.Posicion));
    const V3 p = project_out(d, u);
    const float a = dot(p, rr), b = dot(p, l);
    if (b != 0) {
        GiroVista = std::atan(a / b);
        if (b < 0) GiroVista += a >= 0 ? kPi : -kPi;
    }
    // Held inside [-1, 1]: a rounding step past 1 would make the arc cosine undefined.
    const double v = -Arco_Coseno(clampf(dot(d, u), -1, 1));
    InclinacionVista = static_cast<float>(v > 0 ? kPi / 2 - v : -kPi / 2 - v);
}

void Cambia_Camara() {
    if (!Gliders.contains(CameraGlider)) return;
    const V3 c = vec(Gliders[CameraGlider].Posicion);
    for (int32_t i = 1; i <= last_player(); ++i) push_clear(i, c, 10, 50, 20);
    for (int32_t i = NumGliders + 1; i <= last_aircraft(); ++i) push_clear(i, c, 5, 20, 10);
}

void reset_view_selection_globals() {
    DireccionVista = {0, 0, 1};
    PuntoCandado = {};
    GiroVista = InclinacionVista = 0;
}

}  // namespace vant
