#pragma once
// The launch service of the airfields: each airfield's launch queue of waiting gliders, its tow
// line of parked tow planes and its winch. Included from flight/flight.h.
//
// Launch states in PuntoTarea (gliders and tow planes give some values their own meanings):
//   glider     0 waiting in a queue (or launched without a task point), -30 self-launch roll,
//              -32 self-launch climb, -11 started in the air near the own glider;
//   tow plane  -10 on the ground (parked, taxiing, waiting at the lineup point), -20 take-off
//              roll with a glider hooked, -22 lift-off, -23/-24/-25 climb-out through the tow
//              climb points A, B, C, -6 released or joining the circuit, -26/-7/-8 circuit legs
//              and final, -9 landing roll, 0 off the ground without a phase.
#include <cstdint>

#include "records/records.h"

namespace vant {

// Once per pass for airfield `base` (0..NumBases - 1), after the gliders have been stepped:
// winds the winch in and hooks the first queued glider to it, withdraws a tow-plane call that
// no longer holds, empties the head of the queue once its glider is airborne, moves at most one
// waiting glider up one place, and starts the engine of a motor glider that reached the head.
void Atiende_Base(int16_t base);

// Puts glider `glider` into the first free place of its airfield's launch queue, at rest on the
// ground there facing the launch direction. A full queue leaves the glider as it was.
void Pon_En_Cola(int16_t glider);

// Parks tow plane `tow_plane` in the first free place of its airfield's tow line, at rest.
// A full line leaves it as it was.
void Aparca_Remolcador(int16_t tow_plane);

// Place (1-based) of tow plane `tow_plane` in its airfield's tow line, taking the first free
// place when it holds none; 0 when the line is full. Each call also closes one gap of the line
// by one place.
int16_t Puesto_Remolcador(int16_t tow_plane);

// Ground position of launch-queue place `slot` of airfield `base`.
void Punto_Cola(Vector3& point, int16_t base, int16_t slot);

}  // namespace vant
