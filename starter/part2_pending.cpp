// Aircraft and pictures come with the second half of the generator; until then these write nothing.
#include "starter/parts.h"

namespace vant::starter {

void write_aircraft(Output&) {}
void write_pictures(Output&) {}

}  // namespace vant::starter
