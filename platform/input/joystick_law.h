#pragma once
// The arithmetic between raw device values and what the programs read: axis range, dead zone
// and saturation, hat direction, axis numbering from the kernel's axis codes, and the
// force-feedback unit conversions. Kept apart from SDL so tables of cases can check it.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/input/input.h"

namespace vant {

// A raw reading in raw_min..raw_max to 0..10000 (centre 5000). With p the deflection in -1..1:
// |p| <= dead zone reads 0, |p| >= saturation reads full, and in between the travel is
// stretched linearly, so the output still covers the whole range. Zones are 0..10000.
int32_t shape_axis(int32_t raw, int32_t raw_min, int32_t raw_max, int32_t dead_zone, int32_t saturation);

// Hat as hundredths of a degree clockwise from north; -1 when centred or contradictory.
int32_t pov_from_directions(bool up, bool right, bool down, bool left);

// The axes of a device in the order SDL numbers them, given as the kernel's absolute-axis codes
// (ABS_X = 0 .. ABS_RZ = 5, anything else counts as a slider). For each axis number 1..8,
// which SDL axis it reads (-1 none). One slider makes both slider numbers present, but only
// slider 0 reads it.
struct AxisMap {
    std::array<int, kAxisNumbers + 1> sdl_axis{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<bool, kAxisNumbers + 1> present{};
};
AxisMap map_axes_from_codes(const std::vector<int>& abs_codes);
// Devices whose codes are unknown: axes in the order X, Y, Z, Rx, Ry, Rz, slider, slider.
AxisMap map_axes_in_order(int axis_count);

// Force feedback: -10000..10000 to the device's 16-bit level, clamped.
int16_t ff_level(int32_t value);
// Microseconds to milliseconds for a period, at least 1 ms, at most 65535 ms.
uint16_t ff_period_ms(int32_t period_us);
// Microseconds to milliseconds for a duration; kInfiniteDuration stays infinite (returned as
// UINT32_MAX).
uint32_t ff_length_ms(int32_t duration_us);
// Hundredths of a degree into 0..35999.
uint16_t ff_direction(int32_t hundredths);
// Gain 0..10000 to percent.
int ff_gain_percent(int32_t gain);

}  // namespace vant
