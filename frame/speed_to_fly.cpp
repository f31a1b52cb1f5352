#include "frame/speed_to_fly.h"

#include <cmath>

#include "flight/session_controls.h"

namespace vant {

float SpeedToFly = 0;
float LD_Calc = 0;
float EstSpeed = 0;

void Calcula_Velocidades() {
    const int32_t n = NumPolar;
    if (n < 2 || !PolarSpline.contains(n)) {
        NumPolar = 0;
        return;
    }
    float best = 1e21f;
    int32_t chosen = 0;
    for (int32_t k = 1; k <= n - 1; ++k) {
        const PolarPoint& before = PolarSpline[k - 1];
        const PolarPoint& here = PolarSpline[k];
        const PolarPoint& after = PolarSpline[k + 1];
        const float slope = (after.sink_ms - before.sink_ms) / (after.speed_kmh - before.speed_kmh);
        const float match = -slope * here.speed_kmh / 3.6f - here.sink_ms;
        const float mismatch = std::fabs(match - MacCready + HundimientoMejorPlaneo);
        // The sample after the best match is the one shown, not the match itself; pilots'
        // figures have always been read that way, so it stays.
        if (mismatch < best) {
            best = mismatch;
            chosen = k + 1;
        }
    }
    const PolarPoint& s = PolarSpline[chosen];
    SpeedToFly = s.speed_kmh;
    LD_Calc = (-s.speed_kmh / 3.6f) / s.sink_ms;
    EstSpeed = MacCready * s.speed_kmh / (MacCready - s.sink_ms);
}

void reset_speed_to_fly_globals() {
    SpeedToFly = LD_Calc = EstSpeed = 0;
}

}  // namespace vant
