#pragma once
// Paths of the data files are written as the system knows them: relative to the program folder
// and with backslashes ("\Results\Pilot.dat"). program_path turns one into a real path.
#include <string>
#include <string_view>
#include <vector>

namespace vant {

// The program folder: set_program_folder's value, else $VANT_HOME, else the executable's folder.
void set_program_folder(const std::string& folder);
const std::string& program_folder();

// "\Results\x.dat" -> "<program folder>/Results/x.dat". The program's names are Windows-1252 and
// the file system's UTF-8, the desktop's convention, so that other programs can name the files:
// each component is its name in UTF-8 where that exists; else the same name in Windows-1252
// bytes, as files were named before, which is renamed to UTF-8 there and then (or used where it
// is when that fails); else what the folder holds under the name ignoring letter case. Components
// that match nothing are the name in UTF-8, so that a file is created under it. Every open,
// creation, replacement, removal and test for a file of the program goes through here.
std::string program_path(std::string_view backslash_path);
// The same for a path that already carries the program folder or is absolute. The program
// folder's own name, and any name outside it, is the system's: taken as it is where it exists,
// and never renamed.
std::string real_path(std::string_view path_with_backslashes);

// A file as a message names it to the pilot: the whole path as his system shows it, from the
// root and with forward slashes ("/home/ann/vant/WPs/Waypoints.cup"). Takes a path of the
// program folder ("\WPs\Waypoints.cup") or one that already carries a folder. Every message that
// names a file names it so. The text is the message's, Windows-1252.
std::string shown_path(std::string_view path);

// A name that came from a user or a peer (pilot, club, competition, glider, a file picked in a
// list) and becomes one component of a path: true only when it cannot leave its folder (no "/",
// "\", ":", no control character, not empty, not "." or "..").
bool is_safe_file_name(std::string_view name);
// The same name made safe: separators and control characters become "_", "." and ".." become
// "_". Used where the original would have written a file regardless of the name.
std::string safe_file_name(std::string_view name);

// The names of a folder's files, or of its folders (folder: a real path), as the program calls
// them (Windows-1252), in no particular order: a name kept both in UTF-8 and in its older
// Windows-1252 bytes is listed once, and a name in UTF-8 with letters the code page does not have
// is left out, as the program could neither show nor name it.
enum class FolderEntries { files, folders };
std::vector<std::string> folder_names(const std::string& folder, FolderEntries kind);

bool file_exists(std::string_view path);   // a file or a folder; any failure is false

}  // namespace vant
