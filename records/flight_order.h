#pragma once
// The flight order: the menu program's whole instruction to the simulator for one session,
// written to "\Flight.txt" before each launch and read back item by item ("\QuickFlight.txt"
// has the same layout).
#include <cstdint>
#include <string>

#include "runtime/table.h"

namespace vant {

// A route point, world metres (12 bytes on file).
struct Tipo_Punto {
    float x = 0, y = 0, z = 0;
    bool operator==(const Tipo_Punto&) const = default;
    static void members(auto& self, auto&& field) { field(self.x); field(self.y); field(self.z); }
};

extern double FechaVuelo;            // session date and time of day (days since 30 Dec 1899)
extern bool VueloRapido;             // quick flight
extern int16_t DiaCompeticion;       // competition day
extern int16_t TipoVuelo;            // 1..8 training, 9 free, 10 contest day, 20 dogfight; < 0 re-fly
extern std::string NombrePiloto;     // own pilot name
extern std::string ListaPilotos;     // roster file name
extern std::string PlaneadorSesion;  // glider chosen for an on-line session, "" none
extern int16_t ModoRed;              // 1 host, 2 client, otherwise alone
extern std::string ServidorSesion;   // address of the session host
extern float BaseNubes;              // cloud base, m
extern float CeldaNubeX;             // cloud-field cell size along x, m
extern float CeldaNubeZ;             // cloud-field cell size along z, m
extern float VientoX;                // wind, m/s
extern float VientoZ;
extern std::string NombreEscenario;  // scenery name
extern std::string NombreClub;       // club or competition name
extern std::string RamaCarrera;      // "Clubs", "Competitions" or ""
extern int16_t NumVueltas;           // laps of a lap task, 0 none
extern int16_t NumPuntosRuta;        // turnpoints N
// The most route points a file may give NumPuntosRuta: the landing after them, at
// NumPuntosRuta + 1, must still be a 16-bit index.
constexpr int32_t kMostRoutePoints = 32766;
extern ZeroBasedTable<Tipo_Punto> Ruta;   // 0 take-off, 1..N turnpoints, N + 1 landing
extern std::string TipoSalida;       // start zone type
extern std::string TipoViraje;       // turnpoint zone type
extern std::string TipoLlegada;      // finish zone type
extern float RadioSalida;            // m
extern float RadioSector;            // m
extern float RadioCilindro;          // m
extern float RadioLlegada;           // m

// The writer's form of the order, for tests and for callers that keep it: the session date is
// written at 11:00:00; a free flight (kind 9 or -9) always carries day 1; a re-fly writes the
// flight kind negative.
std::string flight_order_text(bool refly);

// Writes backslash_path (normally "\Flight.txt") whole and atomically, then copies it to
// "\Results\" & NombrePiloto & "Flight.txt", the pilot name made safe as one file name. False
// when the order itself could not be written (the copy is best effort, as the menu only keeps
// it for the next login).
bool write_flight_order(const std::string& backslash_path, bool refly);

// Reads the order item by item into the globals above and sizes Ruta (0..N+1 when N > 0, else
// the single point 0). False when the file is missing or an item is missing or of the wrong
// type, or when a measure (cloud base and cells, wind, route, radii) is not finite or beyond
// 100,000 km; the items read before that keep their new values, the rest keep theirs.
bool read_flight_order(const std::string& backslash_path);
// The same on bytes already in memory (the fuzz target's entry).
bool read_flight_order_bytes(std::string bytes);

void reset_flight_order_globals();

}  // namespace vant
