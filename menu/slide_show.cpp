// The main menu's slide show over "\Pictures\": which picture comes next.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "menu/menu.h"
#include "runtime/paths.h"

namespace vant {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The club pictures' neighbours that are not slides: the splash, a results sheet, the glider
// designer's plain background (which the designer finds in any letter case, so it is skipped in
// any).
bool excluded(const std::string& name) {
    return lower(name) == "blanik.jpg" || lower(name).find("results.jpg") != std::string::npos ||
           name == "Vantoria.bmp";
}

}  // namespace

int next_slide(const std::vector<std::string>& files, int index) {
    const int count = static_cast<int>(files.size());
    // One full cycle at most: a folder of excluded names would otherwise be walked forever.
    for (int tries = 0; tries < count; ++tries) {
        index = index + 1 >= count ? 0 : index + 1;
        if (!excluded(files[index])) return index;
    }
    return -1;
}

std::vector<std::string> picture_folder_files() { return folder_file_names("\\Pictures"); }

std::vector<std::string> folder_file_names(const std::string& backslash_folder) {
    std::vector<std::string> files = folder_names(program_path(backslash_folder), FolderEntries::files);
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    return files;
}

}  // namespace vant
