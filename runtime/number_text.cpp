/*
 * Accepts a text only if all of it is one decimal number: a hand scan checks the shape, then
 * from_chars, which ignores the locale, converts it.
 */
#include "runtime/number_text.h"

#include <charconv>

namespace vant {

bool whole_number_text(std::string_view text, double& value) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        // from_chars takes no leading plus, so the sign is cut off here and applied at the end.
        text.remove_prefix(1);
    }
    // from_chars alone would also take "inf", "nan" and a second sign; a file number has digits.
    size_t digits = 0, points = 0, i = 0;
    for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'); ++i)
        (text[i] == '.' ? points : digits) += 1;
    if (digits == 0 || points > 1) return false;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return false;
        size_t k = i + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        if (k == text.size()) return false;
        for (; k < text.size(); ++k)
            if (text[k] < '0' || text[k] > '9') return false;
    }
    double parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
    if (result.ptr != text.data() + text.size()) return false;
    // from_chars reports too large and too small alike, so the exponent's sign decides: 1e-400
    // reads as 0, while 1e400 is refused. The caller's value stays untouched on every false
    // return.
    if (result.ec == std::errc::result_out_of_range) {
        const size_t e = text.find_first_of("eE");
        if (e == std::string_view::npos || text.find('-', e) == std::string_view::npos) return false;
        parsed = 0;
    } else if (result.ec != std::errc()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

}  // namespace vant
