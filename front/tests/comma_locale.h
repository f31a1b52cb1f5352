#pragma once
// The pilot's locale with a decimal comma, as a start under LANG=de_DE.UTF-8 sets it (QApplication
// calls setlocale(LC_ALL, "")). The locale is made for the test in a folder of its own and found
// through LOCPATH, so the machine needs only the locale sources of the "locales" package.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vant::test {

// False when the locale cannot be made or does not write a decimal comma.
inline bool use_comma_locale(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // localedef ends with 1 for warnings about the source alone; the locale made is checked below.
    if (std::system(command.c_str()) == -1) return false;
    setenv("LOCPATH", folder.c_str(), 1);
    // Named here, so that an LC_ALL of the test run does not stand in the way.
    return std::setlocale(LC_ALL, "de_DE.UTF-8") && std::string(std::localeconv()->decimal_point) == ",";
}

inline void leave_comma_locale() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}

}  // namespace vant::test
