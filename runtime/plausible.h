#pragma once
// Numbers that files give as measures of the world.

namespace vant {

// A distance, speed, radius or angle a file gives in metres (or km/h, or degrees): finite and
// within 10,000 km. Beyond that no scenery, wind or zone means anything, and the arithmetic on
// it (squares, sums of squares) would overflow a float.
bool plausible_measure(double value);

}  // namespace vant
