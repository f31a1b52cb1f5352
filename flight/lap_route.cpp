// The lap racer: it aims 100 m to the side of the next pylon, 90 m above the ground, with the
// engine held below 80 % of the type's engine speed limit.
#include "flight/lap_route.h"

#include "flight/flight_internal.h"
#include "flight/racing_internal.h"

namespace vant {

using namespace flight;

namespace {

// A route point, or fallback when the route has no such point (a race with too few points, or
// the leg to point 0, which has no point before it: it then starts at the aircraft).
V3 route_point_or(int32_t n, V3 fallback) {
    if (!Ruta.contains(n)) return fallback;
    const Tipo_Punto& p = Ruta[n];
    return {p.x, p.y, p.z};
}

void run_engine(int16_t index, Glider& g, float demand) {
    const float dt = DeltaT;
    if (g.EstadoMotor == 2) {
        g.FuerzaMotor = (g.FuerzaMotor * 0.1f + dt * demand) / (dt + 0.1f);
    } else if (g.EstadoMotor != 1) {
        g.FuerzaMotor = 0;
        g.EstadoMotor = 1;
        if (CameraGlider == index) play_sound(kSoundStartEngine);
    }
}

// Roll target: toward the aim point, or, less than three seconds from it, already toward the
// pylon after it (the last point hands over to point 2, closing the lap).
float roll_target(const Glider& g, V3 aim) {
    if (g.Proximidad != 0) return -0.01f;
    if (g.PideSuelta != 0) return 8 * std::sin(OndaTriangular / 2);
    const V3 pos = vec(g.Posicion);
    const V3 lateral = vec(g.EjeLateral);
    const V3 d = aim - pos;
    if (3 * g.VelocidadAire > length(d)) {
        const int32_t k = g.PuntoTarea;
        const int32_t next = (k + 1 == NumPuntosRuta) ? 2 : k + 1;
        const V3 p = route_point_or(next, route_point_or(2, aim));
        const V3 ahead{p.x - pos.x, aim.y - pos.y, p.z - pos.z};
        return -dot(normalize(ahead), lateral);
    }
    if (dot(d, vec(g.EjeFrontal)) < 0) return -0.5f;
    return -dot(normalize(d), lateral);
}

}  // namespace

void Pilota_Ruta(int16_t glider) {
    Glider& g = glider_at(glider);
    const AircraftDef& type = type_of(g);
    const float dt = DeltaT;
    const float v = g.VelocidadAire;
    const float limit_speed = 0.8f * type.VelLimite;

    run_engine(glider, g, limited_thrust(g, g.EmpujeDisponible - (v - limit_speed) * 600));
    if (g.EnTierra != 0) {
        g.FuerzaMotor = 300;
        g.FrenoRueda = 0;
    }
    g.Flaps = 0;

    // Aim 100 m to the side of pylon k, on the normal of the leg that leads to it; with no such
    // pylon, straight ahead.
    const V3 pos = vec(g.Posicion);
    const int32_t k = g.PuntoTarea;
    V3 aim = pos + vec(g.EjeFrontal) * 1000;
    if (Ruta.contains(k)) {
        const V3 pk = route_point_or(k, pos);
        const V3 prev = route_point_or(k - 1, pos);
        const V3 n = normalize(V3{-(pk.z - prev.z), 0, pk.x - prev.x});
        aim = {pk.x + 100 * n.x, pk.y + 50, pk.z + 100 * n.z};
    }

    const float e = clampf(g.AlturaSuelo - 90, -50, 50);
    g.VelocidadCompensada = 100 * g.EjeFrontal.y + v + e;
    if (g.AnguloAtaque > 6) g.VelocidadCompensada += (g.AnguloAtaque - 10) * 3;
    const float q = elevator_for_speed(g.VelocidadCompensada, v);
    g.Profundidad = (2 * g.Profundidad + dt * q) / (dt + 2);

    float r = roll_target(g, aim);
    if (g.EnTierra != 0) g.Timon = 0;
    if (g.AlturaSuelo < 10) r = 0;
    if (v < 0.75f * limit_speed) r /= 4;

    if (std::fabs(r) > 0.2f)
        g.Alerones = (2 * g.Alerones - sign_of(r) * g.EjeVertical.y * dt) / (dt + 2);
    else
        g.Alerones = (20 * g.Alerones - (r - g.EjeLateral.y) * 30 * dt) / (dt + 20);
    g.Alerones = clampf(g.Alerones, -0.8f, 0.8f);
}

}  // namespace vant
