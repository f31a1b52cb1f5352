#pragma once
// Helpers shared by the readers and writers of the session, results and scenery files. Not
// included outside records/.
#include <cstdint>
#include <string>
#include <string_view>

namespace vant::files {

// "\Results\" & name & suffix as a real path; the name (pilot, club, competition) is made safe
// first, so a name from the roster or the flight order can never leave the folder.
std::string results_path(std::string_view name, std::string_view suffix);
// "\PilotBooks\" & pilot & ".txt", the pilot name made safe the same way.
std::string pilot_book_path(std::string_view pilot);
// A file of the scenery folder (CarpetaEscenario & name) as a real path.
std::string scenery_path(std::string_view name);

// Appends bytes to a text file (created when missing) by replacing it whole, so that a failed
// write leaves the old contents. False when the folder is missing or the write fails.
bool append_to_file(const std::string& path, std::string_view bytes);

// The largest integer not above position / cell size, kept within 32 bits; a grid that is not
// loaded (size 0) gives a cell no table contains.
int32_t cell_index(float position, float cell_size);
// True when Celdas holds cell (i, j).
bool cell_in_grid(int32_t i, int32_t j);

}  // namespace vant::files
