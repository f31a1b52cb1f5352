#pragma once
// Helpers shared by the lap racer and the dogfight pilots; no other folder includes this.
#include <cmath>

#include "flight/flight_internal.h"

namespace vant::flight {

// Elevator step toward a target speed: 4 (1 - target / airspeed), held to +-0.2. An aircraft
// standing still with no speed asked for gets none rather than a NaN.
inline float elevator_for_speed(float target_speed, float airspeed) {
    const float q = 4 * (1 - target_speed / airspeed);
    if (std::isnan(q)) return 0;
    return clampf(q, -0.2f, 0.2f);
}

// A thrust demand held to what the engine gives: 0 .. available thrust, or, once the damage
// timer has passed 5 s, at most 80 % of it (with no lower bound).
inline float limited_thrust(const Glider& g, float demand) {
    const float available = g.EmpujeDisponible;
    if (g.TiempoDano > 5) return std::min(demand, 0.8f * available);
    return clampf(demand, 0, available);
}

}  // namespace vant::flight
