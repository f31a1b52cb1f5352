#pragma once
// All that other folders include from world/: the ground pass, sun and light, billboards, the
// shared quads, clouds, stratus, sky and horizon, glider shadows and launch cables.
#include "world/airbrake_quads.h"
#include "world/bars.h"
#include "world/buildings.h"
#include "world/billboards.h"
#include "world/cities.h"
#include "world/birds.h"
#include "world/cables.h"
#include "world/clouds.h"
#include "world/cockpit_arrows.h"
#include "world/flash.h"
#include "world/frame_values.h"
#include "world/ground_pass.h"
#include "world/labels.h"
#include "world/pylon.h"
#include "world/quads.h"
#include "world/runway.h"
#include "world/shadows.h"
#include "world/sky.h"
#include "world/stratus.h"
#include "world/structure_models.h"
#include "world/structures.h"
#include "world/sun.h"
#include "world/trail_dust.h"
#include "world/wind_arrow.h"
#include "world/tree_pass.h"
#include "world/trees.h"
#include "world/windsock.h"

namespace vant {

// Releases every vertex buffer this folder built (the session's teardown).
void release_world_buffers();

// Start values of every global of this folder; test fixtures call it.
void reset_world_globals();

// Installs this folder's drawers and scene values in the hooks of the aircraft and terrain
// folders below it (the program's installation calls it).
void install_world_services();

}  // namespace vant
