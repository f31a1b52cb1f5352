#pragma once
// The session's task: the route prepared once at start-up, and every glider's progress along it
// (distances, observation zones, start, turnpoint and finish events).
//
// The route tables live in records/ beside the results and the snapshot that read them:
// `Ruta` (points 0..N + 1), `DistanciaRestante` (D), `LongitudesTramo` (the legs, L),
// `DistanciaTarea` and `PasoRuta` (track index at which the own glider reached each point).
// Messages go to the in-flight line `MensajeHUD` with its time `TiempoMensaje`.
#include <cstdint>

#include "records/records.h"

namespace vant {

// Sound slots of the task events, fixed by the session's sound load order.
constexpr int16_t kSoundPlayerStarts = 26;   // "PlayerStarts.wav"
constexpr int16_t kSoundPlayerEnds = 27;     // "PlayerEnds.wav"
constexpr int16_t kSoundFirstWP = 28;        // "FirstWP.wav"
constexpr int16_t kSoundSecondWP = 29;       // "SecondWP.wav"

// Next-point values a computer glider takes after its last task point.
constexpr int16_t kPointLandingApproach = -12;
constexpr int16_t kPointTaskDone = -2;

extern int16_t PuntoMostrado;   // route point the HUD marks for the own glider: its next point + 1

// Once at start-up when NumPuntosRuta > 0, after the flight order and the airfields are read:
// the start at the own glider's home airfield, the closing points, every point's ground height,
// and the distance tables.
void Prepara_Ruta();
// Copies the route into the glider's own route copy (gliders of kind below 2, or any in a lap
// task). A route longer than the copy holds keeps its first 9 task points and its finish.
void Punto_Ruta_Actual(int16_t glider);
// Per pass, airborne gliders, tasks without laps: distances, landing call, zone test.
void Comprueba_Llegada(int16_t glider);
// Per pass, airborne gliders, lap tasks: distance and the crossing of the point's half-line.
void Comprueba_Ruta(int16_t glider);
// Tests the observation zone of the glider's next point; raises Evento_Ruta when achieved.
void Sector_Ruta(int16_t glider);
// Start, turnpoint or finish event of the glider.
void Evento_Ruta(int16_t glider);

void reset_route_events_globals();

}  // namespace vant
