#pragma once
// The fixed landing circuit a computer glider flies once it has decided to land (states -2 and
// below): a holding racetrack while too high, a base leg, a final along an offset centre line
// with the airbrakes against the height, touchdown and roll.
#include <cstdint>

namespace vant {

// landing_circuit.cpp
// One pass of the circuit for glider `glider`: moves its state, stores the point it aims at in
// its Objetivo and sets its airbrakes and gear; steers toward the point unless decide_only.
void fly_landing_circuit(int16_t glider, int16_t decide_only);

}  // namespace vant
