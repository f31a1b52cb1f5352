/*
 * Converts raw stick readings, hat switches and force-feedback values between scales, in free
 * functions that share no state. map_axes_in_order makes up a code list and hands it to
 * map_axes_from_codes, so both ways of numbering axes follow the same slider rules. ff_level and
 * ff_period_ms clamp what is out of range, while ff_direction wraps it.
 */
#include "platform/input/joystick_law.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vant {

int32_t shape_axis(int32_t raw, int32_t raw_min, int32_t raw_max, int32_t dead_zone, int32_t saturation) {
    if (raw_max <= raw_min) return 5000;
    const double centre = (static_cast<double>(raw_min) + raw_max) / 2.0;
    const double half = (static_cast<double>(raw_max) - raw_min) / 2.0;
    double p = std::clamp((raw - centre) / half, -1.0, 1.0);
    const double dz = std::clamp(dead_zone, 0, 10000) / 10000.0;
    // Raising the saturation to at least the dead zone keeps sat - dz above zero wherever the
    // stretch below divides by it.
    const double sat = std::max(dz, std::clamp(saturation, 0, 10000) / 10000.0);
    const double a = std::fabs(p);
    if (a <= dz) {
        p = 0;
    } else if (a >= sat) {
        p = p < 0 ? -1 : 1;
    } else {
        // With a range of 0..10000, dead zone 2000 and saturation 10000, raw 7500 gives a = 0.5,
        // then 0.3 / 0.8 = 0.375, which reads 6875.
        p = std::copysign((a - dz) / (sat - dz), p);
    }
    return static_cast<int32_t>(std::lround(5000.0 + 5000.0 * p));
}

int32_t pov_from_directions(bool up, bool right, bool down, bool left) {
    if (up && down) up = down = false;
    if (left && right) left = right = false;
    if (up) return right ? 4500 : left ? 31500 : 0;
    if (down) return right ? 13500 : left ? 22500 : 18000;
    if (right) return 9000;
    if (left) return 27000;
    return -1;
}

AxisMap map_axes_from_codes(const std::vector<int>& abs_codes) {
    AxisMap map;
    int next_slider = 7;
    for (int i = 0; i < static_cast<int>(abs_codes.size()); ++i) {
        const int code = abs_codes[i];
        int number = 0;
        if (code >= 0 && code <= 5) {
            number = code + 1;
        } else if (next_slider <= 8) {
            number = next_slider++;
        }
        // A third slider still has number 0 here and is dropped; a repeated code keeps its first
        // SDL axis.
        if (number == 0 || map.sdl_axis[number] >= 0) continue;
        map.sdl_axis[number] = i;
        map.present[number] = true;
        if (number >= 7) map.present[7] = map.present[8] = true;
    }
    return map;
}

AxisMap map_axes_in_order(int axis_count) {
    std::vector<int> codes;
    for (int i = 0; i < axis_count; ++i) codes.push_back(i < 6 ? i : 6);
    return map_axes_from_codes(codes);
}

int16_t ff_level(int32_t value) {
    const double scaled = std::clamp(value, -10000, 10000) * 32767.0 / 10000.0;
    return static_cast<int16_t>(std::lround(scaled));
}

uint16_t ff_period_ms(int32_t period_us) {
    const int64_t ms = (static_cast<int64_t>(period_us) + 500) / 1000;
    return static_cast<uint16_t>(std::clamp<int64_t>(ms, 1, 65535));
}

uint32_t ff_length_ms(int32_t duration_us) {
    if (duration_us < 0) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>((static_cast<int64_t>(duration_us) + 500) / 1000);
}

uint16_t ff_direction(int32_t hundredths) {
    // The remainder keeps its sign in C++: -9000 stays -9000 and needs the turn added to become
    // 27000.
    int32_t d = hundredths % 36000;
    if (d < 0) d += 36000;
    return static_cast<uint16_t>(d);
}

int ff_gain_percent(int32_t gain) { return (std::clamp(gain, 0, 10000) + 50) / 100; }

}  // namespace vant
