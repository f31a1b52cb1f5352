#pragma once
// All that other folders include from aircraft/: the looks of every aircraft of a session (text
// and .x models, fixed parts, meshes built in code, the own cockpit shell) and their drawers, and
// the own cockpit (built-in and x-file panels, cockpit textures, numbers and gun sight).
#include "aircraft/cockpit_values.h"
#include "aircraft/draw/glider_draw.h"
#include "aircraft/meshes/cockpit_shell.h"
#include "aircraft/meshes/code_meshes.h"
#include "aircraft/models/fixed_parts.h"
#include "aircraft/models/glider_models.h"
#include "aircraft/models/model_file.h"
#include "aircraft/panel/built_in_panel.h"
#include "aircraft/textures/cockpit_textures.h"
#include "aircraft/xfiles/x_models.h"
#include "aircraft/xpanel/x_panel.h"

namespace vant {
// Start-up values of every global of aircraft/; test fixtures call it.
void reset_aircraft_globals();
}  // namespace vant
