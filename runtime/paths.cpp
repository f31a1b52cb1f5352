#include "runtime/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "runtime/code_page.h"

namespace vant {

namespace {

// Found once and kept: the folder does not move while the program runs, and every data-file
// path is built from it.
std::string program_folder_value;

std::string executable_folder() {
    std::string buffer(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return ".";
    buffer.resize(static_cast<size_t>(n));
    size_t slash = buffer.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : buffer.substr(0, slash);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    return true;
}

// What the program calls an entry of a folder: the name in Windows-1252 where it is UTF-8 of
// the code page's letters; else the bytes as they are (a name written in Windows-1252 bytes
// before names were kept in UTF-8, or one of letters the code page does not have).
std::string held_name(std::string_view on_disk) {
    std::string held;
    return file_name_from_utf8(on_disk, held) ? held : std::string(on_disk);
}

// An entry named in Windows-1252 bytes, found for a name the program now keeps in UTF-8, takes
// its UTF-8 name (never over a file that has it) so that other programs can name it too; where it
// cannot be renamed, or may not be (outside the program folder), it is used where it is.
std::string adopted(const std::string& folder, const std::string& old_name, bool rename_old) {
    if (!rename_old || is_utf8(old_name)) return old_name;
    const std::string new_name = file_name_in_utf8(old_name);
    const std::string from = folder + "/" + old_name, to = folder + "/" + new_name;
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? new_name : old_name;
}

// The entry of folder that component (Windows-1252) names: its UTF-8 name, else the same name
// in Windows-1252 bytes, else an entry whose name equals it ignoring letter case; the UTF-8 name
// when there is none (so that a file can be created there). Entries are compared in a fixed
// (sorted) order so that a folder holding both "Pilot.dat" and "PILOT.DAT" always resolves to
// the same one.
std::string match_component(const std::string& folder, std::string_view component, bool rename_old) {
    const std::string wanted = file_name_in_utf8(component);
    if (exists(folder + "/" + wanted)) return wanted;
    const std::string as_written(component);
    if (as_written != wanted && exists(folder + "/" + as_written)) return adopted(folder, as_written, rename_old);
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) return wanted;
    std::string best;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (!best.empty() && name >= best) continue;
        // A name in UTF-8 is longer than the program's of it wherever the two differ.
        if (name.size() == component.size() ? equal_ignoring_case(name, component)
                                            : name.size() > component.size() && equal_ignoring_case(held_name(name), component))
            best = name;
    }
    ::closedir(dir);
    return best.empty() ? wanted : adopted(folder, best, rename_old);
}

std::vector<std::string_view> split_components(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Appends each component to base, matched against what the folders hold.
std::string resolve_below(std::string base, std::string_view rest, bool rename_old) {
    for (std::string_view component : split_components(rest)) {
        if (component == ".") continue;
        std::string name = component == ".." ? std::string("..") : match_component(base, component, rename_old);
        if (base != "/") base += "/";
        base += name;
    }
    if (!rest.empty() && (rest.back() == '\\' || rest.back() == '/') && base.back() != '/') base += "/";
    return base;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

void set_program_folder(const std::string& folder) {
    program_folder_value = folder;
    while (program_folder_value.size() > 1 && program_folder_value.back() == '/') program_folder_value.pop_back();
}

const std::string& program_folder() {
    if (program_folder_value.empty()) {
        const char* home = std::getenv("VANT_HOME");
        set_program_folder(home && *home ? std::string(home) : executable_folder());
    }
    return program_folder_value;
}

std::string program_path(std::string_view backslash_path) {
    return resolve_below(program_folder(), backslash_path, true);
}

std::string real_path(std::string_view path_with_backslashes) {
    // The program folder's own name is the system's, taken as it is; below it the program's.
    const std::string& home = program_folder();
    if (path_with_backslashes.size() > home.size() && path_with_backslashes.starts_with(home) &&
        is_separator(path_with_backslashes[home.size()]))
        return resolve_below(home, path_with_backslashes.substr(home.size()), true);
    if (!path_with_backslashes.empty() && is_separator(path_with_backslashes.front()))
        return resolve_below("/", path_with_backslashes, false);
    std::string resolved = resolve_below(".", path_with_backslashes, false);
    return resolved.size() > 2 && resolved.starts_with("./") ? resolved.substr(2) : resolved;
}

std::string shown_path(std::string_view path) {
    // A path of the program's text is matched as program_path and real_path match it; one with
    // only forward slashes is the file system's already (program_path's), its names UTF-8, each
    // converted once. Matched again, as the program's, a name no file has yet would be taken for
    // Windows-1252 and its UTF-8 bytes shown as letters of their own ("Zo\xC3\xAB" for "Zo\xEB").
    std::string real = !path.empty() && path.front() == '\\' ? program_path(path)
                       : path.find('\\') != std::string_view::npos ? real_path(path)
                                                                     : std::string(path);
    if (!real.empty() && real.front() != '/') {
        std::error_code failed;
        const std::filesystem::path whole = std::filesystem::absolute(real, failed);
        if (!failed) real = whole.string();
    }
    // The message is Windows-1252 text: each name as the program calls it.
    std::string shown;
    for (size_t start = 0; start <= real.size();) {
        size_t slash = real.find('/', start);
        if (slash == std::string::npos) slash = real.size();
        shown += held_name(std::string_view(real).substr(start, slash - start));
        if (slash < real.size()) shown += '/';
        start = slash + 1;
    }
    return shown;
}

bool is_safe_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 32 || u == 127) return false;
    }
    return true;
}

std::string safe_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return "_";
    std::string out(name);
    for (char& c : out) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 32 || u == 127) c = '_';
    }
    return out;
}

std::vector<std::string> folder_names(const std::string& folder, FolderEntries kind) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // The entry's kind as the folder gives it spares a look-up of each name (a results folder
        // holds thousands); a link, or a file system that does not tell, is looked up.
        if (entry->d_type == DT_REG || entry->d_type == DT_DIR) {
            if ((entry->d_type == DT_REG) != (kind == FolderEntries::files)) continue;
        } else {
            struct stat st;
            if (::stat((folder + "/" + std::string(name)).c_str(), &st) != 0) continue;
            if (kind == FolderEntries::files ? !S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode)) continue;
        }
        std::string held;
        if (!file_name_from_utf8(name, held)) {
            if (is_utf8(name)) continue;   // letters the program's text has no place for
            held = name;
        }
        if (seen.insert(held).second) names.push_back(std::move(held));
    }
    ::closedir(dir);
    return names;
}

bool file_exists(std::string_view path) {
    struct stat st;
    return ::stat(std::string(path).c_str(), &st) == 0;
}

}  // namespace vant
