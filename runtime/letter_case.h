#pragma once
// Letter case in the single-byte code page names are kept in (Windows-1252).
#include <string>
#include <string_view>

namespace vant {

// The text with its capitals made small: ASCII, the accented capitals 0xC0..0xDE (but the
// multiplication sign), and the four capitals the code page keeps at 0x8A, 0x8C, 0x8E and 0x9F.
std::string lower_case(std::string_view text);

// Whether two names a person typed are the same to a reader: letter case and the blanks around
// them do not count.
bool same_name(std::string_view a, std::string_view b);

}  // namespace vant
