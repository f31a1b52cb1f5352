#pragma once
// Tow planes on the ground: taxiing to their tow-line place or, once called, to the lineup point,
// and the hook-up of the first queued glider there. Included from flight/flight.h.
#include <cstdint>

#include "records/records.h"

namespace vant {

// Once per pass for a computer-flown tow plane in launch state -10 (not on a network client):
// starts its engine, taxis it to its tow-line place or, when its airfield has called it, to the
// lineup point, where it turns into the launch direction and hooks the first queued glider up.
// A plane waiting at its place makes the call when the airfield needs a tow plane.
void Rueda_Remolcador(int16_t tow_plane);

// Hooks the first glider of the tow plane's launch queue to it and starts the take-off roll
// (-20). Nothing on a network client, or when the head of the queue holds no glider waiting
// ready at the launch point: the tow plane then waits where it is.
void Engancha_Remolque(int16_t tow_plane);

}  // namespace vant
