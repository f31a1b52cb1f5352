#pragma once
// The generator's parts, called by main.cpp in this order.
#include "starter/output.h"

namespace vant::starter {

void write_aircraft(Output& out);        // types, models, skins, polars, panels, desktop images, fixed parts
void write_program_files(Output& out);   // root files, clubs, competition, rosters, books, textures, clouds, sounds
void write_scenery(Output& out);         // Terrain\Vantia\...
void write_pictures(Output& out);        // Pictures, Screens, Doc
void read_back(const Output& out);       // every file written above, through the programs' readers

// Runs every part into root (main.cpp's whole work; tests call it too).
void generate(const std::filesystem::path& root);

}  // namespace vant::starter
