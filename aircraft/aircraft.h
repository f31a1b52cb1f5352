#pragma once
// All that other folders include from aircraft/: aircraft models and the cockpit, one header
// per topic.
#include "aircraft/cockpit_values.h"
#include "aircraft/panel/built_in_panel.h"
#include "aircraft/textures/cockpit_textures.h"
#include "aircraft/xpanel/x_panel.h"

namespace vant {
// Start-up values of every global of aircraft/; test fixtures call it.
void reset_aircraft_globals();
}  // namespace vant
