#include "starter/parts.h"

namespace vant::starter {

void read_back(const Output&) {}

}  // namespace vant::starter
