// The task route and the events of every glider along it. Every distance here is horizontal.
#include "flight/route_events.h"

#include <cmath>
#include <string>

#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

int16_t PuntoMostrado = 0;

namespace {

// The glider's route copy holds points 0..10.
constexpr int32_t kLastCopyPoint = 10;

float horizontal(float x1, float z1, float x2, float z2) {
    const float dx = x2 - x1, dz = z2 - z1;
    return std::sqrt(dx * dx + dz * dz);
}

bool has_copy_point(int32_t k) { return k >= 0 && k <= kLastCopyPoint; }
const Vector3& copy_point(const Glider& g, int32_t k) { return g.PuntosRuta[static_cast<size_t>(k)]; }

float distance_to_point(const Glider& g, int32_t k) {
    if (!has_copy_point(k)) return 0;
    const Vector3& p = copy_point(g, k);
    return horizontal(g.Posicion.x, g.Posicion.z, p.x, p.z);
}

float distance_home(const Glider& g) {
    if (!Bases.contains(g.Base)) return 0;
    const Vector3& b = Bases[g.Base].position;
    return horizontal(g.Posicion.x, g.Posicion.z, b.x, b.z);
}

std::string about(const Glider& g, const char* what) {
    return "# # #  " + g.Piloto + "(" + std::to_string(g.Slot) + ")" + what;
}

// Messages about a computer-flown glider stay hidden while only players are shown.
bool shown(int16_t glider) { return !left_out_with_only_players(glider); }

void set_pass(int32_t point) {
    if (PasoRuta.contains(point)) PasoRuta[point] = NumTraza;
}

float remaining_from(int32_t k) { return DistanciaRestante.contains(k) ? DistanciaRestante[k] : 0.0f; }

// --- Route preparation ---------------------------------------------------------------------

void close_route_at_home(const BaseDef& b, int32_t n) {
    const Vector3& u = b.launch_direction;
    Ruta[n].x = b.position.x - 1000 * u.x;
    Ruta[n].z = b.position.z - 1000 * u.z;
    Ruta[n + 1] = {b.circuit3.x, b.circuit3.y, b.circuit3.z};
}

// The distance task finishes 1 m beyond its last point, in the direction of the first leg.
void finish_beyond_last_point(int32_t n) {
    const V3 w = normalize(vec(Ruta[2]) - vec(Ruta[1]));
    Ruta[n + 1].x = Ruta[n].x + w.x;
    Ruta[n + 1].z = Ruta[n].z + w.z;
}

void measure_route(int32_t n) {
    DistanciaRestante.redim(n + 1);
    PasoRuta.redim(n + 1);
    for (int32_t i = n; i >= 0; --i)
        DistanciaRestante[i] = DistanciaRestante[i + 1] + horizontal(Ruta[i].x, Ruta[i].z, Ruta[i + 1].x, Ruta[i + 1].z);
    DistanciaTarea = DistanciaRestante[1];
    LongitudesTramo.redim(n + 1);
    for (int32_t i = 1; i <= n; ++i) LongitudesTramo[i] = DistanciaRestante[i] - DistanciaRestante[i + 1];
}

// --- Zones ---------------------------------------------------------------------------------

enum class Zone { kStart, kFinish, kTurnpoint };
enum class Shape { kCylinder, kLine, kSector, kCylinderOrSector };

struct ZoneTest {
    Zone zone = Zone::kTurnpoint;
    Shape shape = Shape::kSector;
    float radius = 500;
};

ZoneTest zone_of(const Glider& g) {
    ZoneTest z;
    if (g.PuntoTarea == 1) {
        z.zone = Zone::kStart;
        z.radius = RadioSalida;
        z.shape = (TipoSalida == "Line" || TipoSalida == "Arc") ? Shape::kLine
                  : TipoSalida == "FAI"                        ? Shape::kSector
                                                               : Shape::kCylinder;
    } else if (g.PuntoTareaGuardado == g.NumPuntos) {
        z.zone = Zone::kFinish;
        z.radius = RadioLlegada;
        z.shape = TipoLlegada == "Cylinder" ? Shape::kCylinder : TipoLlegada == "FAI" ? Shape::kSector : Shape::kLine;
    } else {
        z.zone = Zone::kTurnpoint;
        const bool sector_radius = TipoViraje == "Both" || TipoViraje == "FAI_Sector";
        z.radius = sector_radius ? RadioSector : RadioCilindro;
        z.shape = TipoViraje == "Cylinder"     ? Shape::kCylinder
                  : TipoViraje == "FAI_Sector" ? Shape::kSector
                  : TipoViraje == "Both"       ? Shape::kCylinderOrSector
                                               : Shape::kSector;
    }
    if (z.radius <= 0) z.radius = 500;
    return z;
}

// The glider's path over the next two steps crosses the line from a through b, or its
// extension beyond b (the parameter along a-b has no upper bound).
bool path_crosses(const Glider& g, V3 a, V3 b) {
    const float x = g.Posicion.x, z = g.Posicion.z;
    const SegmentCrossing c = Corta_Segmentos(a.x, a.z, b.x, b.z, x, z, x + 2 * DeltaT * g.Velocidad.x,
                                              z + 2 * DeltaT * g.Velocidad.z);
    return c.t > 0;
}

// Unit vector (-dz, dx) across a leg (dx, dz).
V3 across(V3 leg) { return normalize(V3{-leg.z, 0, leg.x}); }

bool line_crossed(const Glider& g, const ZoneTest& z) {
    const int32_t n = g.NumPuntos;
    V3 c, leg;
    if (z.zone == Zone::kStart) {
        if (!has_copy_point(2)) return false;
        c = vec(copy_point(g, 1));
        leg = vec(copy_point(g, 2)) - c;
    } else {
        if (!has_copy_point(n + 1)) return false;
        c = vec(copy_point(g, n + 1));
        leg = c - vec(copy_point(g, n));
    }
    const V3 u = across(leg);
    return path_crosses(g, c - z.radius * u, c + z.radius * u);
}

// Degrees of the horizontal direction (x, z).
float bearing_deg(float x, float z) { return Angulo_Vector(x, z) * 180 / 3.14159265f; }

// The axis of the sector of the point being rounded: the bisector of the turn, pointing away
// from its inside. The start sector has no incoming leg and the finish sector no outgoing one:
// both are centred on the reciprocal of their one leg, the side the glider comes from.
V3 sector_axis(const Glider& g, const ZoneTest& z, int32_t c) {
    const int32_t n = g.NumPuntos;
    if (z.zone == Zone::kStart) return vec(copy_point(g, 1)) - vec(copy_point(g, 2));
    if (z.zone == Zone::kFinish) return vec(copy_point(g, n)) - vec(copy_point(g, n + 1));
    const V3 a = normalize(vec(copy_point(g, c)) - vec(copy_point(g, c - 1)));
    const V3 b = normalize(vec(copy_point(g, c + 1)) - vec(copy_point(g, c)));
    const float sx = a.x + b.x, sz = a.z + b.z;
    const float t = a.z * b.x - a.x * b.z;
    return t <= 0 ? V3{sz, 0, -sx} : V3{-sz, 0, sx};
}

bool inside_sector(const Glider& g, const ZoneTest& z) {
    const int32_t c = z.zone == Zone::kStart ? 1 : z.zone == Zone::kFinish ? g.NumPuntos + 1 : g.PuntoTareaGuardado + 1;
    const int32_t last = z.zone == Zone::kStart ? 2 : z.zone == Zone::kFinish ? c : c + 1;
    if (c < 1 || !has_copy_point(last)) return false;
    const Vector3& pc = copy_point(g, c);
    const float beta = bearing_deg(g.Posicion.x - pc.x, g.Posicion.z - pc.z);
    const V3 axis = sector_axis(g, z, c);
    const float alpha = bearing_deg(axis.x, axis.z);
    float d = std::fmod(std::fabs(beta - alpha), 360.0f);
    if (d > 180) d = 360 - d;
    return d < 45;
}

bool zone_achieved(const Glider& g, const ZoneTest& z) {
    if (!(g.DistanciaPunto < z.radius)) return false;
    switch (z.shape) {
    case Shape::kCylinder: return true;
    case Shape::kLine: return line_crossed(g, z);
    case Shape::kSector: return inside_sector(g, z);
    case Shape::kCylinderOrSector: return g.DistanciaPunto < RadioCilindro || inside_sector(g, z);
    }
    return false;
}

// --- Events --------------------------------------------------------------------------------

void finish_event(int16_t glider, Glider& g) {
    g.TareaTerminada = kTrue;
    g.HoraLlegada = FechaVuelo;
    g.DistanciaRecorrida = DistanciaTarea;
    if (g.PuntoTarea == kPointLandingApproach) g.PuntoTarea = kPointTaskDone;
    if (is_own(glider)) {
        play_sound(kSoundPlayerEnds);
        show_message("# # #  Player ends", 8);
        set_pass(g.NumPuntos + 1);
    } else if (shown(glider)) {
        show_message(about(g, " ends"), 4);
    }
}

void start_event(int16_t glider, Glider& g) {
    g.HoraSalida = FechaVuelo;
    if (is_own(glider)) {
        PuntoMostrado = 3;
        play_sound(kSoundPlayerStarts);
        show_message("*** Player starts", 4);
        set_pass(1);
    } else if (shown(glider)) {
        show_message(about(g, " starts"), 4);
    }
}

void turnpoint_event(int16_t glider, int16_t k) {
    if (!is_own(glider)) return;
    if (k == 2) play_sound(kSoundFirstWP);
    else if (k == 3) play_sound(kSoundSecondWP);
    PuntoMostrado = static_cast<int16_t>(k + 2);
    show_message("*** Player turning point " + std::to_string(k), 6);
    set_pass(k);
}

void go_on_to_next_point(int16_t glider, Glider& g, int16_t k) {
    g.PuntoTareaGuardado = k;
    g.PuntoTarea = static_cast<int16_t>(k + 1);
    if (g.PuntoTarea > g.NumPuntos && g.PorOrdenador != 0) g.PuntoTarea = kPointLandingApproach;
    if (g.PuntoTarea > 0) g.DistanciaPunto = distance_to_point(g, g.PuntoTarea);
    else if (g.PuntoTarea == kPointLandingApproach) g.DistanciaPunto = distance_to_point(g, g.NumPuntos + 1);
    // No target given: the search looks along the route from the new next point.
    float x = 0, z = 0;
    Busca_Termica(glider, x, z);
    g.TiempoCrucero = 0;
}

}  // namespace

void Prepara_Ruta() {
    const int32_t n = NumPuntosRuta;
    if (n < 1 || !Gliders.contains(1) || !Bases.contains(Gliders[1].Base)) return;
    const BaseDef& b = Bases[Gliders[1].Base];
    Ruta.redim_preserve(n + 1);
    Ruta[0].x = Ruta[1].x = b.position.x;
    Ruta[0].z = Ruta[1].z = b.position.z;
    const float d = horizontal(Ruta[n].x, Ruta[n].z, b.position.x, b.position.z);
    const bool distance_task = std::abs(TipoVuelo) == 6;
    if (d > 10000 && !distance_task) close_route_at_home(b, n);
    if (distance_task) finish_beyond_last_point(n);
    for (int32_t i = 0; i <= n + 1; ++i) Ruta[i].y = Altura_Suelo(Ruta[i].x, 0, Ruta[i].z);
    measure_route(n);
}

void Punto_Ruta_Actual(int16_t glider) {
    Glider& g = glider_at(glider);
    if (!(g.ClaseMotor < 2 || NumVueltas > 0)) return;
    if (NumPuntosRuta < 0 || !Ruta.contains(NumPuntosRuta + 1)) return;
    // A route longer than the copy keeps its first task points and its own finish.
    const int32_t n = std::min<int32_t>(NumPuntosRuta, kLastCopyPoint - 1);
    auto copy = [&g](int32_t to, const Tipo_Punto& p) { g.PuntosRuta[static_cast<size_t>(to)] = {p.x, p.y, p.z}; };
    for (int32_t k = 0; k <= n; ++k) copy(k, Ruta[k]);
    copy(n + 1, Ruta[NumPuntosRuta + 1]);
    g.NumPuntos = static_cast<int16_t>(n);
}

void Comprueba_Llegada(int16_t glider) {
    Glider& g = glider_at(glider);
    const int16_t k = g.PuntoTarea, n = g.NumPuntos;
    if (g.EnTierra != 0 || (!is_own(glider) && g.EnTermica != 0)) return;
    if (k == 0 || n == 0) {
        g.DistanciaPunto = distance_home(g);
        return;
    }
    if (k > n || k == -1) {
        // Past the last turnpoint the distance is measured to the finish itself, the point the
        // finish line is centred on and the remaining task distance counts from. A computer
        // glider on its final glide aims at the last task point instead, which lies a kilometre
        // short of the finish when the route closes at the airfield: measured to the finish it
        // would never come within the landing call, circle there and never finish.
        const bool final_glide = k == -1 && g.PorOrdenador != 0;
        const float e = distance_to_point(g, final_glide ? n : n + 1);
        g.DistanciaPunto = e;
        g.DistanciaRecorrida = DistanciaTarea - (final_glide ? remaining_from(n) : 0.0f) - e;
        if (g.PorOrdenador == 0) {
            if (g.TareaTerminada == 0) Sector_Ruta(glider);
        } else if (e < 200) {
            g.PuntoTarea = kPointLandingApproach;
            g.PuntoTareaGuardado = n;
        } else if (e > 6700 && e < 7000 && shown(glider)) {
            show_message(about(g, " calls for landing"), 4);
        }
        // Point n keeps the moment it was rounded; only a track without it gets it here.
        if (is_own(glider) && PasoRuta.contains(n) && PasoRuta[n] < 1) set_pass(n);
        return;
    }
    if (k >= 1) {
        const float e = distance_to_point(g, k);
        g.DistanciaPunto = e;
        if (k > 1) g.DistanciaRecorrida = DistanciaTarea - remaining_from(k) - e;
        if (g.NuevoTramo != 0) Sector_Ruta(glider);
        return;
    }
    if (g.PuntoTareaGuardado >= n) {
        if (g.TareaTerminada == 0) Sector_Ruta(glider);
    } else {
        g.DistanciaPunto = distance_home(g);
    }
}

void Comprueba_Ruta(int16_t glider) {
    Glider& g = glider_at(glider);
    const int16_t k = g.PuntoTarea;
    if (g.EnTierra == 0 && k > 0) g.DistanciaPunto = distance_to_point(g, k);
    if (g.NuevoTramo == 0 || k < 1 || !has_copy_point(k)) return;
    V3 leg;
    if (k == 1) {
        if (!Ruta.contains(2)) return;
        leg = vec(Ruta[2]) - vec(Ruta[1]);
    } else {
        leg = vec(copy_point(g, k)) - vec(copy_point(g, k - 1));
    }
    const V3 a = vec(copy_point(g, k));
    if (path_crosses(g, a, a + 2000 * across(leg))) Evento_Ruta(glider);
}

void Sector_Ruta(int16_t glider) {
    Glider& g = glider_at(glider);
    if (zone_achieved(g, zone_of(g))) Evento_Ruta(glider);
}

void Evento_Ruta(int16_t glider) {
    Glider& g = glider_at(glider);
    const int16_t n = g.NumPuntos;
    if (g.PorOrdenador == 0) g.PuntoTarea = static_cast<int16_t>(g.PuntoTareaGuardado + 1);
    const int16_t k = g.PuntoTarea;
    if (k == kPointLandingApproach || k > n) {
        finish_event(glider, g);
        return;
    }
    if (k < 1) return;
    if (k == 1) start_event(glider, g);
    else turnpoint_event(glider, k);
    go_on_to_next_point(glider, g, k);
}

void reset_route_events_globals() { PuntoMostrado = 0; }

}  // namespace vant
