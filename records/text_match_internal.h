#pragma once
// Letter-case-blind matching and the "folder [key]" lines of the aircraft and panel files,
// shared by the readers of this folder only.
#include <cctype>
#include <string>
#include <string_view>

#include "records/aircraft_config.h"
#include "runtime/blanks.h"

namespace vant {

inline std::string lower_case_text(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

inline size_t find_ignoring_case(std::string_view text, std::string_view part) {
    return lower_case_text(text).find(lower_case_text(part));
}

inline bool contains_ignoring_case(std::string_view text, std::string_view part) {
    return find_ignoring_case(text, part) != std::string::npos;
}

// A folder named before a "[" key: tabs become blanks and "/" becomes "\"; a bare name lives
// under default_parent ("\Panels\", "\Instruments\"), otherwise the folder runs from the first
// "\" to the "[". False when the line is malformed (its folder would end before it starts).
inline bool folder_before_key(std::string_view line, std::string_view default_parent, std::string& folder) {
    const std::string text = Separadores_Ruta(Quita_Blancos(line));
    const size_t bracket = text.find('[');
    const size_t slash = text.find('\\');
    if (slash == std::string::npos) {
        folder = std::string(default_parent) + trim_blanks(std::string_view(text).substr(0, bracket));
        return true;
    }
    if (bracket < slash) return false;
    folder = trim_blanks(std::string_view(text).substr(slash, bracket - slash));
    return true;
}

}  // namespace vant
