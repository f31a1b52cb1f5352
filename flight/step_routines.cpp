// Ground alignment, setting down, giving up slow tasks, and the wind's slope lift.
#include "flight/step_routines.h"

#include <cmath>

#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

namespace {

constexpr int16_t kPointInLaunchQueue = -10;

// Heading with its vertical part dropped, so it can be shorter than unit length and callers
// normalise where that matters. A glider whose Base is not in the table faces +z.
V3 take_off_direction(const Glider& g) {
    if (!Bases.contains(g.Base)) return {0, 0, 1};
    const Vector3& u = Bases[g.Base].launch_direction;
    return {u.x, 0, u.z};
}

// Base must be replaced before the route is touched, as the circuit3 point copied into the slot
// after the last task point belongs to the new base. With ten or more task points the route stays
// as it was.
void give_up(int16_t i, Glider& g, int16_t new_next) {
    g.PuntoTarea = new_next;
    g.Base = Base_Cercana(i);
    const int32_t finish = g.NumPuntos + 1;
    if (Bases.contains(g.Base) && finish <= 10) store(g.PuntosRuta[static_cast<size_t>(finish)], vec(Bases[g.Base].circuit3));
}

// The next point a slow computer glider gives up for, or -1 while it keeps to its task.
int32_t gives_up_for(const Glider& g, double hours) {
    const int16_t k = g.PuntoTarea, n = g.NumPuntos;
    if (k >= 2) {
        // The glide ratio serves directly as a least average speed in km/h: at 40, a glider with
        // 30 km behind it after one hour gives up. An unknown type yields 0, so it keeps going.
        const float speed_term = GliderTypes.contains(g.Tipo) ? type_of(g).FinezaMaxima : 0.0f;
        return (g.DistanciaRecorrida / 1000) / hours < speed_term ? n + 1 : -1;
    }
    if (k == 1) return g.DistanciaPunto > 0 && (g.DistanciaPunto / 1000) / hours < 10 ? n + 1 : -1;
    return hours > 2 ? n : -1;
}

float slope_lift(int32_t i, int32_t k) {
    const float gx = (Celdas(i + 1, k).height - Celdas(i - 1, k).height) / (2 * TamCeldaX);
    const float gz = (Celdas(i, k + 1).height - Celdas(i, k - 1).height) / (2 * TamCeldaZ);
    // This normal points down into the ground, so wind blowing up a slope gives a positive value.
    // Dividing by FuerzaViento cancels the wind's strength: a 45 degree slope facing the wind
    // gives 0.707 * 3.33 = 2.36, and its lee, halved below, -1.18.
    const V3 n = normalize(V3{gx, -1, gz});
    float s = dot(n, V3{VientoX, 0, VientoZ}) / FuerzaViento;
    s = clampf(s, -6, 6);
    return s < 0 ? s / 2 : s;
}

}  // namespace

void Alinea_En_Pista(int16_t glider) {
    Glider& g = glider_at(glider);
    V3 l = vec(g.EjeFrontal), u = vec(g.EjeVertical), r = vec(g.EjeLateral);
    // Upside down, the old axes are of no use for levelling, so all three are rebuilt.
    if (u.y < 0) {
        u = {0, 1, 0};
        l = take_off_direction(g);
        r = cross(u, l);
    }
    // Flattening the lateral axis takes out the bank but leaves the nose's pitch alone.
    r.y = 0;
    r = normalize(r);
    u = cross(l, r);
    const bool near_own = length(vec(g.Posicion) - vec(Gliders[1].Posicion)) < 200;
    if (g.PuntoTarea == kPointInLaunchQueue && near_own && GliderTypes.contains(g.Tipo)) {
        // A step of 0.02 s adds DisposicionTren once, a step of 0.01 s half of it.
        l.y += DeltaT * type_of(g).DisposicionTren / 0.02f;
        l = normalize(l);
        u = cross(l, r);
    }
    store(g.EjeFrontal, l);
    store(g.EjeVertical, u);
    store(g.EjeLateral, r);
}

void Coloca_En_Base() {
    for (int32_t i = 1; i <= NumGliders && Gliders.contains(i); ++i) {
        Glider& g = Gliders[i];
        g.CotaSuelo = flight_ground_height(g.Posicion.x, g.Posicion.z, g.NormalSuelo);
        if (!(g.AlturaSuelo < 0 || g.VelocidadObjetivo < 1)) continue;
        g.AlturaSuelo = 0;
        g.EnTierra = kTrue;
        g.VelocidadCompensada = g.VelocidadObjetivo = g.VelocidadAire = 0.01f;
        // The main wheel on the ground, from the axes as they were before the reset below.
        const float wheel_height = GliderTypes.contains(g.Tipo) ? type_of(g).AlturaRueda : 0.0f;
        const float wheel_behind = DistanciaRueda.contains(g.Tipo) ? DistanciaRueda[g.Tipo] : 0.0f;
        g.Posicion.y = g.CotaSuelo - wheel_height * g.EjeVertical.y + wheel_behind * g.EjeFrontal.y;
        const V3 l = normalize(take_off_direction(g));
        const V3 r = normalize(V3{l.z, 0, -l.x});
        store(g.EjeFrontal, l);
        store(g.EjeLateral, r);
        store(g.EjeVertical, cross(l, r));
        store(g.Velocidad, g.VelocidadAire * l);
    }
}

void Paso_Bases() {
    for (int32_t i = 1; i <= NumGliders && Gliders.contains(i); ++i) {
        Glider& g = Gliders[i];
        // Negative points are phases outside the task; one beyond NumPuntos includes gliders that
        // have already given up.
        if (g.PorOrdenador == 0 || g.PuntoTarea < 0 || g.PuntoTarea > g.NumPuntos) continue;
        const double hours = (FechaVuelo - g.HoraSalida) * 24;
        // Also keeps the divisions by hours in gives_up_for away from zero.
        if (!(hours > 0.5)) continue;
        const int32_t next = gives_up_for(g, hours);
        if (next >= 0) give_up(static_cast<int16_t>(i), g, static_cast<int16_t>(next));
    }
}

void Campo_Viento_Terreno() {
    VientoModulo = std::sqrt(VientoX * VientoX + VientoZ * VientoZ);
    // Negated to give the bearing the wind comes from: a wind of (0, -5) gives 0 degrees.
    VientoRumbo = Angulo_Vector(-VientoX, -VientoZ) * 180 / 3.14159265f;
    FuerzaViento = VientoModulo / 3.331957f;
    // Without wind there is no slope lift (and nothing to divide by).
    const bool calm = FuerzaViento == 0;
    // Border cells are left out because slope_lift reads the neighbours on both sides.
    for (int32_t i = 1; i <= Celdas_NX - 1; ++i)
        for (int32_t k = 1; k <= Celdas_NZ - 1; ++k) {
            CeldaTerreno& cell = Celdas(i, k);
            cell.slope_wind = cell.own_slope_wind = calm ? 0.0f : slope_lift(i, k);
        }
}

}  // namespace vant
