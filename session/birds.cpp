// The birds of a normal pass: soaring birds circle in the thermals, the others follow the route
// or chase the own glider, and far-behind birds are moved ahead of a pilot on a task.
#include <algorithm>
#include <cmath>

#include "flight/vector_math.h"
#include "platform/random/random.h"
#include "session/camera.h"
#include "session/glider_steps.h"
#include "session/session_internal.h"

namespace vant {
using namespace flight;
using namespace session;

namespace {

constexpr float kMoveAheadDistance = 4000;
constexpr double kMoveAheadDays = 0.007;   // about 10 minutes
constexpr float kBirdSpeed = 20;
constexpr float kCheapMoveFraction = 0.6f;   // covers 12 m/s while its velocity reads 20

// Birds are moved ahead in the cockpit view only, and a bird touches no aircraft: their draws
// come from a stream of their own, so that the view never moves the flight's draws. Kept between
// calls, as the flight's own stream is; the glider steps' reset starts it afresh.
SeededRandom bird_draws;

// The bird types file's first flag marks a soaring kind.
bool is_soaring(const Glider& b) {
    const int32_t kind = b.Tipo - NumTipos;
    return BirdTypes.contains(kind) && BirdTypes[kind].flag1 != 0;
}

void move_ahead(int16_t i, Glider& b) {
    const Glider& own = Gliders[1];
    GliderSessionState& s = session_state_of(i);
    if (!(ViewMode == 0 && own.PuntoTarea > 0 && b.DistanciaCamara > kMoveAheadDistance &&
          FechaVuelo - s.moved_ahead_days > kMoveAheadDays))
        return;
    if (!Ruta.contains(own.PuntoTarea)) return;
    s.moved_ahead_days = FechaVuelo;
    const float dx = Ruta[own.PuntoTarea].x - own.Posicion.x, dz = Ruta[own.PuntoTarea].z - own.Posicion.z;
    const float d = std::hypot(dx, dz);
    if (d <= 0) return;
    const float r1 = bird_draws.next(), r2 = bird_draws.next();
    b.Posicion.x = own.Posicion.x + dx / d * 2000 + 5000 * r1 + static_cast<float>(b.Tipo - NumTipos) * 100;
    b.Posicion.z = own.Posicion.z + dz / d * 2000 + 5000 * r2;
    b.Posicion.y = flight_ground_height(b.Posicion.x, b.Posicion.z) + 600;
    b.EnTermica = Termica_Glider(i) ? -1 : 0;
}

// The cheap move far from the viewer: straight toward (dx, dz) away.
void cheap_move(Glider& b, float dx, float dz) {
    const float d = std::hypot(dx, dz);
    if (d <= 0) return;
    store(b.Velocidad, V3{dx / d * kBirdSpeed, 0, dz / d * kBirdSpeed});
    const V3 first = normalize(vec(b.Velocidad));
    const V3 third{first.z, 0, -first.x};
    store(b.EjeFrontal, first);
    store(b.EjeLateral, third);
    store(b.EjeVertical, cross(first, third));
    b.Posicion.x += DeltaT * b.Velocidad.x * kCheapMoveFraction;
    b.Posicion.z += DeltaT * b.Velocidad.z * kCheapMoveFraction;
    b.Variometro = 0;
}

float distance_to_next_point(const Glider& b) {
    const Vector3& p = b.PuntosRuta[static_cast<size_t>(std::clamp<int32_t>(b.PuntoTarea, 0, 10))];
    return std::hypot(p.x - b.Posicion.x, p.z - b.Posicion.z);
}

void soaring_bird(int16_t i, Glider& b) {
    if (Gliders[1].PuntoTarea > 0) b.PuntoTarea = Gliders[1].PuntoTarea;
    if (i == CameraGlider && NumPuntosRuta > 0) b.DistanciaPunto = distance_to_next_point(b);
    if (b.ObjetivoTermica == 0) Termica_Glider(i);
    if (b.DistanciaCamara < 1000 || ModoRed == 1) {
        Modelo_Vuelo_Simple(i);
        Pilota_Centrado(i);
        return;
    }
    float cx = b.Posicion.x, cz = b.Posicion.z;
    if (Nubes.contains(b.CeldaTermica[0], b.CeldaTermica[1])) {
        cx = Nubes(b.CeldaTermica[0], b.CeldaTermica[1]).x;
        cz = Nubes(b.CeldaTermica[0], b.CeldaTermica[1]).z;
    }
    const float dx = cx - b.DesvioCentrado[0] - b.Posicion.x, dz = cz - b.DesvioCentrado[1] - b.Posicion.z;
    if (std::hypot(dx, dz) < 300) b.EnTermica = -1;
    cheap_move(b, dx, dz);
}

void follow_route(Glider& b) {
    if (NumPuntosRuta <= 0) return;
    if (b.PuntoTarea < 0) b.PuntoTarea = 0;
    b.DistanciaPunto = b.DistanciaObjetivo = distance_to_next_point(b);
    if (b.DistanciaPunto >= 1000) return;
    b.PuntoTarea = static_cast<int16_t>(b.PuntoTarea + 1);
    if (b.PuntoTarea > NumPuntosRuta) b.PuntoTarea = 1;
}

void other_bird(int16_t i, Glider& b) {
    follow_route(b);
    const Glider& own = Gliders[1];
    if (b.DistanciaCamara < 300 && ViewMode == 0 && ModoRed == 0) {
        Modelo_Vuelo_Simple(i);
        Pilota_Viraje(i, own.Posicion.x, own.Posicion.y + 10, own.Posicion.z);
    } else if (b.DistanciaPunto > 0) {
        const Vector3& p = b.PuntosRuta[static_cast<size_t>(std::clamp<int32_t>(b.PuntoTarea, 0, 10))];
        cheap_move(b, p.x - b.Posicion.x, p.z - b.Posicion.z);
    }
    // Its height eases over 10 s toward 600 m above the ground, 5 m higher per place in the list.
    const float w = 10 / DeltaT;
    b.Posicion.y = (b.Posicion.y * w + b.CotaSuelo + 600 + static_cast<float>(i - NumGliders) * 5) / (w + 1);
    b.Profundidad = 0;
}

}  // namespace

void reset_bird_draws() { bird_draws = SeededRandom(); }

void step_birds() {
    for (int i = NumGliders + 1; i <= NumGliders + NumAves && Gliders.contains(i); ++i) {
        Glider& b = Gliders[i];
        move_ahead(i, b);
        if (is_soaring(b))
            soaring_bird(i, b);
        else
            other_bird(i, b);
    }
}

}  // namespace vant
