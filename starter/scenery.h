#pragma once
// Pieces of the scenery writer that other files of the generator and its tests call on their own.
#include "starter/output.h"

namespace vant::starter {

// "Birds.txt", only once the bird's model and texture are among the files written.
void write_birds(Output& out);
// The hangar structure: its .x model, its texture and "Structures.txt".
void write_scenery_structures(Output& out);

}  // namespace vant::starter
