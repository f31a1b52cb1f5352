#include "runtime/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// The entry of folder whose name equals component ignoring letter case; the component itself
// when there is none. Entries are compared in a fixed (sorted) order so that a folder holding
// both "Pilot.dat" and "PILOT.DAT" always resolves to the same one.
std::string match_component(const std::string& folder, std::string_view component) {
    std::string exact = folder + "/" + std::string(component);
    if (exists(exact)) return std::string(component);
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) return std::string(component);
    std::string best;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (equal_ignoring_case(name, component) && (best.empty() || name < best)) best = name;
    }
    ::closedir(dir);
    return best.empty() ? std::string(component) : best;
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
std::string resolve_below(std::string base, std::string_view rest) {
    for (std::string_view component : split_components(rest)) {
        if (component == ".") continue;
        std::string name = component == ".." ? std::string("..") : match_component(base, component);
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
    return resolve_below(program_folder(), backslash_path);
}

std::string real_path(std::string_view path_with_backslashes) {
    if (!path_with_backslashes.empty() && is_separator(path_with_backslashes.front()))
        return resolve_below("/", path_with_backslashes);
    std::string resolved = resolve_below(".", path_with_backslashes);
    return resolved.size() > 2 && resolved.starts_with("./") ? resolved.substr(2) : resolved;
}

std::string shown_path(std::string_view path) {
    const std::string real = !path.empty() && path.front() == '\\' ? program_path(path) : real_path(path);
    if (real.empty() || real.front() == '/') return real;
    std::error_code failed;
    const std::filesystem::path whole = std::filesystem::absolute(real, failed);
    return failed ? real : whole.string();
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

bool file_exists(std::string_view path) {
    struct stat st;
    return ::stat(std::string(path).c_str(), &st) == 0;
}

}  // namespace vant
