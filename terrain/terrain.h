#pragma once
// All that other folders include from terrain/.
#include "terrain/cloud_types.h"
#include "terrain/landscape_textures.h"
#include "terrain/photo_tiles.h"
#include "terrain/scenery_definitions.h"
#include "terrain/session_textures.h"

namespace vant {

// Start values of every global of this folder.
void reset_terrain_globals();

}  // namespace vant
