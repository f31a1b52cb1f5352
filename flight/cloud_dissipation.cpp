// The day's course of the thermal strengths on the 6 x 6 map.
#include "flight/cloud_dissipation.h"

#include <cmath>

#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/dates.h"

namespace vant {

namespace {

// Cells locked at 0.99 or more keep their strength once the lock threshold has passed them.
constexpr float kLockedStrength = 0.99f;
constexpr double kReplayStepDays = 0.001;   // 86.4 s between replayed updates

}  // namespace

void Dissipate_Clouds() {
    const int32_t p = PeriodoNubes;
    if (p <= 0 || !ActividadNubes.contains(p, p) || !FuerzaNubes.contains(p, p)) return;
    const DateParts t = split_date(FechaVuelo);
    const int32_t lock = (t.hour - 8) * 2;
    const double s = (t.hour * 60.0 + t.minute) * 60.0 + t.second;
    for (int32_t i = 1; i <= p; ++i) {
        for (int32_t k = 1; k <= p; ++k) {
            if (ActividadNubes(i, k) <= 0) continue;
            const float v = static_cast<float>(std::sin(s / (50.0 * i) + i + k));
            if (lock > i + k && FuerzaNubes(i, k) >= kLockedStrength) continue;
            FuerzaNubes(i, k) = (v + 1) / 2;
        }
    }
}

void Dissipate_Clouds_t0() {
    const double session = FechaVuelo;
    const double start = int_part(session) + time_serial(9, 0, 0);
    for (FechaVuelo = start; FechaVuelo <= session; FechaVuelo += kReplayStepDays) Dissipate_Clouds();
    FechaVuelo = session;
}

}  // namespace vant
