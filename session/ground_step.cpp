// Ground heights, contact and drawing matrices of every aircraft, and the lift that draws an
// aircraft near the ground on the ground the picture shows.
#include <algorithm>
#include <cmath>
#include <vector>

#include "flight/shots.h"
#include "flight/vector_math.h"
#include "session/glider_steps.h"
#include "session/session_internal.h"
#include "session/simulation_loop.h"
#include "session/world_steps.h"

namespace vant {
using namespace flight;
using namespace session;

namespace {

constexpr float kContactBelow = 10;
// The drawn lift is whole on the ground and gone from this height above the flight's ground up,
// or from twice the lift: a glider above the flight's ground is then drawn at least half its
// height above the drawn mesh, however far the two grounds part.
constexpr float kLiftFadeTop = 150;
// How fast (m/s) the drawn lift may change beyond the aircraft's own speed over the ground: a
// terrain commit changes the drawn mesh at once, and the aircraft slides to it instead of jumping.
constexpr float kLiftRate = 15;

// The glider stands on its main gear, tilted as its attitude says, or with the gear up on its
// belly: set on its wheels, a glider landed gear up stood 0.2 m above the ground it rolls on, its
// ground contact lifted off at once, and it hopped over the field until it stopped.
float resting_altitude(const Glider& g) {
    const float wheel_height = resting_contact_height(g);
    const float wheel_behind = DistanciaRueda.contains(g.Tipo) ? DistanciaRueda[g.Tipo] : 0.0f;
    return g.CotaSuelo - g.EjeVertical.y * wheel_height + wheel_behind * g.EjeFrontal.y;
}

void settle_on_ground(Glider& g) {
    if (g.EnTierra != 0) {
        g.Posicion.y = resting_altitude(g);
        g.AlturaSuelo = g.Posicion.y - g.CotaSuelo;
        if (g.Velocidad.y < 0) g.Velocidad.y = 0;
    } else {
        g.AlturaSuelo = g.Posicion.y - g.CotaSuelo;
    }
}

// The own glider and the computer's meet the ground here. Another player's glider does not: his
// touch-down and any crash are his own program's to say (his blocks carry them), and judged here
// on the copy the link eases between his blocks, a whole landing read as a crash.
void ground_contact(int16_t i, Glider& g) {
    if (!(g.AlturaSuelo < kContactBelow)) return;
    if (i > 1 && g.PorOrdenador == 0) {
        // A silent remote player that has sunk below the ground leaves the session.
        if (g.ActualizadoRed == 0 && g.AlturaSuelo < 0) g.Terminado = -1;
    } else if (i <= NumGliders) {
        Contacto_Suelo(i);
    }
}

void drawing_matrix(int16_t i, Glider& g) {
    V3 row1 = -vec(g.EjeFrontal);
    if (i == 1) row1 = row1 + VibracionCabina * vec(g.EjeVertical);
    Matrix4 m;
    m.m[0] = row1.x, m.m[1] = row1.y, m.m[2] = row1.z;
    m.m[4] = g.EjeVertical.x, m.m[5] = g.EjeVertical.y, m.m[6] = g.EjeVertical.z;
    m.m[8] = -g.EjeLateral.x, m.m[9] = -g.EjeLateral.y, m.m[10] = -g.EjeLateral.z;
    m.m[15] = 1;
    g.MatrizMundo = m;
}

// What each aircraft is drawn above (or below) its flight position, and the flight height put back
// after the world is drawn; rebuilt when the session's aircraft change.
struct DrawnLift {
    float lift = 0, flight_y = 0, drawn_y = 0;
    bool known = false, applied = false;
};
std::vector<DrawnLift> drawn_lifts;

// The drawn mesh round the camera can be coarser than the flight's ground: near the ground the
// aircraft is drawn at its height above the mesh the pilot sees.
float lift_wanted(const Glider& g) {
    // One standing on its wheels has the whole lift, whatever its wheel height.
    const float above = g.EnTierra != 0 ? 0.0f : g.AlturaSuelo;
    const float d = Altura_Terreno1(g.Posicion.x, g.Posicion.y, g.Posicion.z) - g.CotaSuelo;
    return std::clamp(1 - above / std::max(kLiftFadeTop, 2 * std::fabs(d)), 0.0f, 1.0f) * d;
}

}  // namespace

float drawn_lift(int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < drawn_lifts.size() ? drawn_lifts[static_cast<size_t>(i)].lift : 0.0f;
}

void lift_to_drawn_ground() {
    const int32_t last = NumGliders + NumAves;
    drawn_lifts.resize(static_cast<size_t>(std::max(last, 0) + 1));
    for (int i = 1; i <= last && Gliders.contains(i); ++i) {
        Glider& g = Gliders[i];
        DrawnLift& l = drawn_lifts[static_cast<size_t>(i)];
        l.applied = false;
        if (g.Terminado != 0) {
            l = {};
            continue;
        }
        const float wanted = lift_wanted(g);
        const float most = (kLiftRate + std::hypot(g.Velocidad.x, g.Velocidad.z)) * std::max(DeltaT, 0.0f);
        l.lift = l.known ? l.lift + std::clamp(wanted - l.lift, -most, most) : wanted;
        l.known = true;
        l.flight_y = g.Posicion.y;
        g.Posicion.y += l.lift;
        l.drawn_y = g.Posicion.y;
        l.applied = true;
    }
}

void back_to_flight_ground() {
    for (size_t i = 1; i < drawn_lifts.size() && Gliders.contains(static_cast<int32_t>(i)); ++i) {
        DrawnLift& l = drawn_lifts[i];
        if (!l.applied) continue;
        l.applied = false;
        // A position the drawing passes set anew (a state gone wrong put back) is the flight's own.
        Glider& g = Gliders[static_cast<int32_t>(i)];
        if (g.Posicion.y == l.drawn_y) g.Posicion.y = l.flight_y;
    }
}

void reset_drawn_lifts() { drawn_lifts.clear(); }

void ground_step() {
    const int32_t last = NumGliders + NumAves;
    for (int i = 1; i <= last && Gliders.contains(i); ++i) {
        Glider& g = Gliders[i];
        if (g.Terminado != 0) continue;
        g.CotaSuelo = flight_ground_height(g.Posicion.x, g.Posicion.z, g.NormalSuelo);
        settle_on_ground(g);
        ground_contact(i, g);
        drawing_matrix(i, g);
    }
    // The flight's ground is the scenery's own, not the mesh rebuilt round the camera: a commit of
    // a new mesh moves no glider, trail or puff.
    SueloCambiado = false;
}

}  // namespace vant
