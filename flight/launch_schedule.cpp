// The contest day's launch schedule at the own airfield.
#include "flight/flight_internal.h"

#include "platform/random/random.h"

namespace vant {
using namespace flight;

float MinutosSalidas = 0;
int16_t NumeroSalida = 0;

namespace {

constexpr float kLaunchIntervalS = 120;
constexpr double kSecondsPerDay = 86400;
constexpr float kScatterM = 5000;   // gliders spread over 5 km around their place

float leg_length(int32_t k) { return LongitudesTramo.contains(k) ? LongitudesTramo[k] : 0.0f; }
float remaining_from(int32_t k) { return DistanciaRestante.contains(k) ? DistanciaRestante[k] : 0.0f; }

// Day 1 starts at glider 1, later days further down the list. Brought into 1..count however far
// the contest runs, so that every glider is still visited once.
int32_t rotation_start(int32_t count) {
    int32_t s = round_to_int32((DiaCompeticion - 1) * 2.0 * count / 7 + 1);
    if (ModoRed != 0) s = 1;
    while (s > count) s -= count;
    while (s < 1) s += count;
    return s;
}

// The first thermal a glider could reach from 600 m over the airfield, trying ever flatter glides.
void first_thermal(const BaseDef& b, float& x, float& z) {
    float strength = 0;
    float ratio = 20;
    do {
        Ciclo_Termica(1, ratio, b.position.x, b.position.y + 600, b.position.z, x, z, strength);
        ratio += 5;
    } while (!(strength > 0) && ratio <= 100);
}

bool scheduled(const Glider& g, const std::string& class_name) {
    return g.Base == BaseSesion && g.NumPuntos > 0 && GliderTypes.contains(g.Tipo) && type_of(g).Clase == class_name;
}

void finish(Glider& g, float typical_speed) {
    g.TareaTerminada = kTrue;
    // A type without its speeds finishes at its start rather than at an endless time.
    const double flown_s = typical_speed > 0 ? DistanciaTarea / typical_speed : 0.0;
    g.HoraLlegada = g.HoraUltimoVuelo = g.HoraSalida + flown_s / kSecondsPerDay;
    g.Terminado = kTrue;
    g.EnTierra = kTrue;
    g.PuntoTarea = -9;
}

// A glider that started its task `since_s` seconds ago, half its typical speed along the route.
void place_on_route(int16_t index, Glider& g, float since_s) {
    const float speed = type_of(g).VelTravesia;
    const float d = speed / 2 * since_s;
    const int32_t n = NumPuntosRuta;
    g.NuevoTramo = kTrue;
    int32_t k = 1;
    float c = leg_length(1);
    while (c < d) {
        ++k;
        if (k >= n) {
            finish(g, speed);
            return;
        }
        c += leg_length(k);
    }
    if (is_own(index)) k = 0;
    if (!Ruta.contains(k) || !Ruta.contains(k + 1)) return;
    const Tipo_Punto& a = Ruta[k];
    const Tipo_Punto& b = Ruta[k + 1];
    const V3 u = normalize(V3{b.x - a.x, b.y - a.y, b.z - a.z});
    const float r = d - (DistanciaTarea - remaining_from(k));
    const float rx = Rnd(), rz = Rnd();
    g.Posicion.x = a.x + u.x * r + kScatterM * (rx - 0.5f);
    g.Posicion.z = a.z + u.z * r + kScatterM * (rz - 0.5f);
    float y = 0;
    g.Posicion.y = Altura_Suelo(g.Posicion.x, y, g.Posicion.z) + TechoTermica - 300;
    g.AlturaSuelo = TechoTermica - 300;
    g.PuntoTarea = static_cast<int16_t>(k + 1);
    g.PuntoTareaGuardado = static_cast<int16_t>(k);
    g.DistanciaPunto = std::hypot(b.x - g.Posicion.x, b.z - g.Posicion.z);
    // Counted as far from the viewer, so the thermal it is given comes from the maps.
    g.DistanciaCamara = 1e21f;
    Busca_Termica(index, 0, 0);
}

// A glider still `wait_s` seconds from its start: up at the thermal when the day is already high
// enough for that, else in the launch queue.
void place_waiting(int16_t index, Glider& g, float wait_s, float thermal_x, float thermal_z) {
    if (!Bases.contains(g.Base)) return;
    const float base_y = Bases[g.Base].position.y;
    const float h = base_y + TechoTermica - 2.5f * wait_s;
    if (is_own(index) || h >= base_y + 400) {
        const float rx = Rnd(), rz = Rnd();
        g.Posicion.x = thermal_x + kScatterM * (rx - 0.5f);
        g.Posicion.z = thermal_z + kScatterM * (rz - 0.5f);
        g.Posicion.y = h;
        g.PuntoTarea = 1;
        g.HoraSalida = FechaVuelo;
    } else {
        Pon_En_Cola(index);
    }
}

}  // namespace

void Programa_Clase(const std::string& class_name) {
    const int32_t count = NumGliders;
    if (count < 1 || !Bases.contains(BaseSesion)) return;
    const int32_t s = rotation_start(count);
    float x = 0, z = 0;
    first_thermal(Bases[BaseSesion], x, z);
    for (int32_t step = 0; step < count; ++step) {
        const int32_t i = (s - 1 + step) % count + 1;
        if (!Gliders.contains(i) || !scheduled(Gliders[i], class_name)) continue;
        ++NumeroSalida;
        Programa_Salida(static_cast<int16_t>(i), NumeroSalida, x, z);
    }
}

void Programa_Salida(int16_t glider, int16_t launch_number, float thermal_x, float thermal_z) {
    if (!Gliders.contains(glider) || !GliderTypes.contains(Gliders[glider].Tipo)) return;
    Glider& g = glider_at(glider);
    const float t = MinutosSalidas * 60 - kLaunchIntervalS * (launch_number - 1);
    g.HoraSalida = FechaVuelo - t / kSecondsPerDay;
    if (t >= 0) place_on_route(glider, g, t);
    else place_waiting(glider, g, -t, thermal_x, thermal_z);
}

void reset_launch_schedule_globals() {
    MinutosSalidas = 0;
    NumeroSalida = 0;
}

}  // namespace vant
