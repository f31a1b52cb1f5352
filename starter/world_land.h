#pragma once
// The land of the globe for the weather view's world map: the land polygons of a TopoJSON file
// (the build takes Natural Earth's 1:110m land from the world-atlas package) and their cover of
// the pixels of a map that spans 360 degrees of longitude by 180 of latitude.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "starter/output.h"

namespace vant::starter {

// One closed ring of a polygon: (longitude east, latitude north) in degrees.
using LandRing = std::vector<std::pair<double, double>>;

// The rings of the file's object "land" (outer rings and holes alike); false with a reason when
// the text is not such a file.
bool read_land_rings(std::string_view topojson, std::vector<LandRing>& rings, std::string& why);

// Land cover of each pixel, 0 to 1, row by row from the north: x from 180 W eastward, y from
// 90 N southward, each pixel sampled 4 x 4 times. A point inside an odd number of rings is land,
// so a lake (a hole) is water.
std::vector<float> land_cover(const std::vector<LandRing>& rings, int width, int height);

// The path of the land file the build found.
std::string land_file_path();

// The world map of the weather view and the clubs' list ("\Textures\World.bmp"): land and sea
// from the land file, a graticule, and the starter scenery marked where it lies. A land file that
// cannot be read ends the generator.
Image world_map();

}  // namespace vant::starter
