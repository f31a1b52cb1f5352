#pragma once
// The speed to fly for the pilot's MacCready setting, read off the own type's sampled polar.
// Run at session start once the polar is built and after every MacCready step, never per frame.
#include "records/records.h"

namespace vant {

extern float SpeedToFly;   // km/h, airspeed of the chosen polar sample
extern float LD_Calc;      // glide ratio at that sample
extern float EstSpeed;     // km/h, estimated cross-country speed at the MacCready setting

// Reads PolarSpline, NumPolar, HundimientoMejorPlaneo and MacCready. A polar of fewer than three
// samples is dropped (NumPolar becomes 0) and the three figures keep their values.
void Calcula_Velocidades();

void reset_speed_to_fly_globals();

}  // namespace vant
