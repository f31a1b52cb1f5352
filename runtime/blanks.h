#pragma once
// The language's Trim$: a text without its leading and trailing spaces. Fixed-width fields,
// lists and typed entries are padded with spaces, never with tabs, so only spaces go.
#include <string>
#include <string_view>

namespace vant {

std::string trim_blanks(std::string_view text);

}  // namespace vant
