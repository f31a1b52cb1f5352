#pragma once
// The number conversions the data files and the flight arithmetic were written against.
#include <cstdint>
#include <string_view>

namespace vant {

// To the nearest integer, halves to even (0.5 -> 0, 1.5 -> 2, -2.5 -> -2). Out-of-range values
// saturate at the type's limits instead of wrapping; where a caller depends on the exact
// overflow point it checks fits_int16 / fits_int32 first.
int16_t round_to_int16(double value);
int32_t round_to_int32(double value);
bool fits_int16(double value);   // true when round_to_int16 would not overflow
bool fits_int32(double value);

// Int: the integer part toward minus infinity (Int(-2.5) = -3). Fix: toward zero (Fix(-2.5) = -2).
double int_part(double value);
double fix_part(double value);

// Integer division truncating toward zero, with both operands rounded to integers first as the
// \ operator did. Division by zero is the caller's mistake and asserts; release builds give 0.
int32_t int_div(double numerator, double denominator);

// Val: the number at the start of a text (blanks, tabs and line feeds skipped anywhere; sign,
// digits, one point, exponent with E or D; &H and &O prefixes); 0 when there is none.
double val(std::string_view text);

}  // namespace vant
