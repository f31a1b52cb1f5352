// Names the pilot types that the program makes file names of, and files that could not be
// written: one rule for what a name may be, one form for saying why a file was not written.
#include <QString>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "menu/forms.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/settings_file.h"
#include "runtime/atomic_file.h"
#include "runtime/code_page.h"
#include "runtime/paths.h"

namespace vant {

namespace {

// The longest name the program folder's file system gives a file.
size_t longest_file_name() {
    errno = 0;
    const long most = ::pathconf(program_folder().c_str(), _PC_NAME_MAX);
    return most > 0 ? static_cast<size_t>(most) : NAME_MAX;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\xA0'; }

bool holds_refused_character(std::string_view name, std::string_view also_refused) {
    if (name.find("..") != std::string_view::npos) return true;
    return std::any_of(name.begin(), name.end(), [also_refused](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == ':' || u < 32 || u == 127 ||
               also_refused.find(c) != std::string_view::npos;
    });
}

}  // namespace

std::string without_outer_blanks(std::string_view name) {
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    return std::string(name);
}

std::string file_name_refusal(std::string_view name, bool letters_whole, const FileNameUse& use) {
    const std::string start = "This name cannot be used for a " + std::string(use.what);
    if (!letters_whole)
        return start + ": it holds letters outside the Western European character set (Windows-1252) the "
                       "program keeps its files in.";
    if (std::all_of(name.begin(), name.end(), blank)) return start + ": it holds nothing but blanks.";
    if (holds_refused_character(name, use.also_refused)) {
        std::string listed = "\\ / :";
        for (char c : std::string_view(use.also_refused)) listed += std::string(" ") + c;
        return start + ". Please leave out " + listed + " \"..\" and control characters.";
    }
    // The file system counts the bytes of the name's UTF-8, two or three for a letter past ASCII.
    const size_t most = longest_file_name(), bytes = file_name_in_utf8(name).size();
    if (bytes + use.longest_ending > most) {
        const size_t room = most > use.longest_ending ? most - use.longest_ending : 0;
        const std::string length = std::to_string(name.size()) + " characters long" +
                                   (bytes == name.size() ? "" : ", " + std::to_string(bytes) + " bytes in a file's name");
        return start + ": it is " + length + ", and the files named after it hold " + std::to_string(room) +
               (bytes == name.size() ? "" : " bytes") + " at most.";
    }
    return {};
}

std::string typed_file_name(const QString& typed, const FileNameUse& use, std::string& name) {
    bool whole = true;
    name = without_outer_blanks(from_qt(typed, whole));
    return file_name_refusal(name, whole, use);
}

namespace {
// The system's words come in the locale's encoding; the box takes Windows-1252.
std::string reason_of(int error) { return system_words(std::strerror(error)); }

void say_with(std::string text, std::string_view after) {
    if (!after.empty()) text += " " + std::string(after);
    // A pilot who starts the menu from the desktop reads the box; the terminal and the log keep it.
    say_everywhere(text);
}
}  // namespace

void say_not_written(std::string_view what, std::string_view path, int error, std::string_view after) {
    say_with(not_written_text(what, path, reason_of(error)), after);
}

void say_not_removed(std::string_view what, std::string_view path, int error, std::string_view after) {
    say_with(std::string(what) + " " + shown_path(path) + " could not be removed: " + reason_of(error) + ".", after);
}

bool remove_file_saying_why(std::string_view what, const std::string& path, std::string_view after) {
    std::error_code error;
    std::filesystem::remove(path, error);
    // A file that is not there is as good as removed.
    if (!error || error == std::errc::no_such_file_or_directory) return true;
    say_not_removed(what, path, error.value(), after);
    return false;
}

bool write_settings_saying_why(std::string_view after) {
    if (Escribe_Ini()) return true;
    say_not_written("The settings file", "\\Vant.ini", errno, after);
    return false;
}

}  // namespace vant
