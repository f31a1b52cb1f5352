#pragma once
// The pilot of a computer-flown aircraft in a lap task (a pylon race): engine, flaps, elevator
// and aileron so that it races round the task points low and fast.
#include <cstdint>

namespace vant {

// One pass for aircraft `glider`, right after its flight-model step, while its PuntoTarea is 0
// or above. Writes the controls the flight model reads in the next pass.
void Pilota_Ruta(int16_t glider);

}  // namespace vant
