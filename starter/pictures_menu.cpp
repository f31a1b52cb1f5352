#include "starter/parts.h"
namespace vant::starter {
void write_pictures(Output&) {}
}
