/*
 * Copies the span from the first to the last non-space; all-space or empty text gives empty.
 */
#include "runtime/blanks.h"

namespace vant {

std::string trim_blanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace vant
