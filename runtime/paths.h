#pragma once
// Paths of the data files are written as the system knows them: relative to the program folder
// and with backslashes ("\Results\Pilot.dat"). program_path turns one into a real path.
#include <string>
#include <string_view>

namespace vant {

// The program folder: set_program_folder's value, else $VANT_HOME, else the executable's folder.
void set_program_folder(const std::string& folder);
const std::string& program_folder();

// "\Results\x.dat" -> "<program folder>/Results/x.dat". Each component that does not exist with
// its exact name is matched ignoring letter case against what the folder holds; components that
// match nothing are kept as written (so a file can be created there).
std::string program_path(std::string_view backslash_path);
// The same for a path that already carries the program folder or is absolute.
std::string real_path(std::string_view path_with_backslashes);

// A file as a message names it to the pilot: the whole path as his system shows it, from the
// root and with forward slashes ("/home/ann/vant/WPs/Waypoints.cup"). Takes a path of the
// program folder ("\WPs\Waypoints.cup") or one that already carries a folder. Every message that
// names a file names it so.
std::string shown_path(std::string_view path);

// A name that came from a user or a peer (pilot, club, competition, glider, a file picked in a
// list) and becomes one component of a path: true only when it cannot leave its folder (no "/",
// "\", ":", no control character, not empty, not "." or "..").
bool is_safe_file_name(std::string_view name);
// The same name made safe: separators and control characters become "_", "." and ".." become
// "_". Used where the original would have written a file regardless of the name.
std::string safe_file_name(std::string_view name);

bool file_exists(std::string_view path);   // a file or a folder; any failure is false

}  // namespace vant
