#include "starter/parts.h"

namespace vant::starter {

void write_scenery(Output&) {}

}  // namespace vant::starter
