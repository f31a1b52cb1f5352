#pragma once
// Numbers that files give as measures of the world.

namespace vant {

// A distance, speed, radius or angle a file gives in metres (or km/h, or degrees): finite and
// within 100,000 km, more than once round the earth. Beyond that no place, wind or zone means
// anything, and the arithmetic on it (squares, sums of squares) would overflow a float.
bool plausible_measure(double value);

}  // namespace vant
