#pragma once
// Shared by the built-in panel's drawing files only.
#include <cmath>

#include "platform/gfx/device.h"
#include "records/records.h"

namespace vant {

constexpr float kPanelPi = 3.14159265f;

inline Matrix to_matrix(const Matrix4& m4) {
    Matrix m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = m4.m[static_cast<size_t>(r * 4 + c)];
    return m;
}

// The own glider's world matrix exactly as stored (its translation row included).
inline Matrix own_glider_matrix() { return to_matrix(Gliders[1].MatrizMundo); }

// Bank angle from the lateral body axis: the angle of that axis above the horizontal, pi/2
// when it stands exactly vertical.
inline float bank_angle(const Vector3& lateral) {
    if (lateral.x == 0 && lateral.z == 0) return kPanelPi / 2;
    return std::atan(lateral.y / std::sqrt(lateral.x * lateral.x + lateral.z * lateral.z));
}

// Bearing used by the radio compasses: arctangent of the east component over the horizontal
// distance, folded into 0..pi; pi/2 straight above the airfield.
inline float home_bearing(const Glider& g) {
    if (!Bases.contains(g.Base)) return kPanelPi / 2;
    const Vector3 p = Bases[g.Base].position;
    const float dx = p.x - g.Posicion.x, dz = p.z - g.Posicion.z;
    if (dx == 0 && dz == 0) return kPanelPi / 2;
    float b = std::atan(dx / std::sqrt(dx * dx + dz * dz));
    if (b < 0) b += kPanelPi;
    return b;
}

// Hours of the day of the session's date and time, whole seconds as the clock keeps them.
inline float session_hours(double date_days) {
    const double frac = date_days - std::floor(date_days);
    const long seconds = std::lround(frac * 86400.0) % 86400;
    return static_cast<float>(seconds / 3600) + static_cast<float>((seconds / 60) % 60) / 60.0f +
           static_cast<float>(seconds % 60) / 3600.0f;
}

}  // namespace vant
