/*
 * Folds Windows-1252 capitals byte by byte and compares names by their trimmed, folded forms.
 */
#include "runtime/letter_case.h"

#include "runtime/blanks.h"

namespace vant {

namespace {

char fold_case(char c) {
    // Where plain char is signed, bytes from 0x80 up are negative and would miss the ranges below;
    // 0xC9 becomes 0xE9.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
    if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 16);
    if (u == 0x9F) return static_cast<char>(0xFF);
    return c;
}

}  // namespace

std::string lower_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = fold_case(c);
    return out;
}

bool same_name(std::string_view a, std::string_view b) {
    return lower_case(trim_blanks(a)) == lower_case(trim_blanks(b));
}

}  // namespace vant
