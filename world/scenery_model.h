#pragma once
// The windsock and pylon meshes are kept in the glider-model file layout: a header that is
// skipped whole, then one lit vertex record per vertex to the end of the file.
#include <string>
#include <vector>

#include "terrain/vertices.h"

namespace vant {

// Reads the program-folder file (backslash path) into out; false when it is missing or any
// value is not a number where one is due.
bool read_scenery_model(const std::string& backslash_path, std::vector<VerticeLuz>& out);

}  // namespace vant
