/*
 * Defines write_x_aircraft with an empty body, so it writes nothing.
 */
#include "starter/aircraft_set.h"
namespace vant::starter {
void write_x_aircraft(Output&) {}
}
