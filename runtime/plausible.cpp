/*
 * Range and byte tests for numbers and texts; both text functions decide through printable_byte,
 * so they agree on which bytes count.
 */
#include "runtime/plausible.h"

#include <algorithm>
#include <cmath>

namespace vant {

// Both limits are included: 1e8 and -1e8 pass, NaN and the infinities do not.
bool plausible_measure(double value) { return std::isfinite(value) && std::abs(value) <= 1e8; }

bool printable_byte(unsigned char byte) {
    if (byte < 32 || byte == 127) return false;
    return byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D;
}

bool printable_text(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return printable_byte(static_cast<unsigned char>(c)); });
}

std::string printable_only(std::string_view text) {
    std::string kept;
    for (char c : text)
        if (printable_byte(static_cast<unsigned char>(c))) kept.push_back(c);
    return kept;
}

}  // namespace vant
