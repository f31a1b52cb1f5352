#pragma once
// Numbers to fixed-width texts by a digit mask, and single fields cut from comma-separated lines.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace vant {

// Formats value by mask ("0" a digit always shown, "#" a digit shown only when significant, "."
// the decimal point) into a text exactly as wide as the mask, right-aligned. Decimals are
// rounded half away from zero; zero shows a 0 in the units place; digits beyond the mask are
// cut from the right; no room for the minus sign, or a value beyond 1e20, gives asterisks. The
// decimal separator is always a point. An empty mask gives the plain number, a negative one
// with its minus in front (or in place of a leading zero: -.74).
//
// A Single is read to 7 significant digits and a Double to 15 before rounding, as the numbers
// were printed when these masks were chosen (so 2.35 as a Single shows 2.4 with "0.0").
std::string Formatea_Numero(double value, std::string_view mask);
std::string Formatea_Numero(float value, std::string_view mask);
template <std::integral T>
std::string Formatea_Numero(T value, std::string_view mask) {
    return Formatea_Numero(static_cast<double>(value), mask);
}

// Field n (from 1) of a comma-separated line; no quoting, so a comma inside quotes still cuts.
// A missing field, or n below 1, is the empty field.
std::string_view line_field(std::string_view line, int32_t n);

// Field n read as a number (blanks skipped, the leading number taken, 0 when there is none).
float Lee_Campo(std::string_view line, int32_t n);

// Field n keeping only letters, digits, the signs coded 48..122, blanks and minus signs, with
// the blanks at both ends removed.
std::string Lee_Campo_Texto(std::string_view line, int32_t n);

}  // namespace vant
