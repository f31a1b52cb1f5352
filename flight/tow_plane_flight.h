#pragma once
// Tow planes in the air: the tow climb-out to the release height, the circuit back to the
// airfield, the landing and roll-out, and the autopilot that flies each leg. Included from
// flight/flight.h.
#include <cstdint>

#include "records/records.h"

namespace vant {

extern float AlturaExtraSuelta;   // m added to every airfield's release height; only grows
extern int16_t PistaOcupada;      // flag: a tow plane rolls out in this pass; the loop clears it

// Once per pass after the flight-model step of a computer-flown tow plane that is not in state
// -10: climbs out through the airfield's tow climb points, asks its glider to release once it
// is over a thermal (or climbs 100 m more), then flies the circuit, lands and rolls out to -10.
void Pilota_Remolcador(int16_t tow_plane);

// Autopilot of a tow plane towards (x, y, z) at speed_kmh: sets engine force, elevator,
// ailerons, rudder, flaps and gear for the next flight-model step, and flies the take-off roll
// (-20 to -22) and the touch-down itself. Writes DistanciaPunto.
void Vuela_A_Punto(int16_t tow_plane, float speed_kmh, float x, float y, float z);

void reset_tow_plane_flight_globals();

}  // namespace vant
