#include "runtime/plausible.h"

#include <cmath>

namespace vant {

bool plausible_measure(double value) { return std::isfinite(value) && std::abs(value) <= 1e8; }

}  // namespace vant
