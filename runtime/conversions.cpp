/*
 * Turns doubles into 16- and 32-bit integers and reads a number from the start of a text. One
 * half-even routine sits under the saturating conversions, the fit tests and the integer division,
 * so a value that passes a fit test converts without being clamped. The text reader hands &H and
 * &O prefixes to a radix reader and copies anything else, blanks removed, into a string for
 * from_chars.
 */
#include "runtime/conversions.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vant {

namespace {

// Banker's rounding done by hand, so that it does not depend on the floating-point rounding
// mode a library may have left behind.
double round_half_even(double value) {
    // With floor the fraction is not negative even below zero: -2.5 gives lower -3 and fraction
    // 0.5, and as -3 is odd the result is -2. An infinity makes the fraction NaN, fails both
    // comparisons and comes back as the same infinity.
    double lower = std::floor(value);
    double fraction = value - lower;
    if (fraction > 0.5) return lower + 1;
    if (fraction < 0.5) return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

template <class Int>
Int round_saturating(double value) {
    if (std::isnan(value)) return 0;
    double r = round_half_even(value);
    // The limits are tested before the cast, because casting a double outside the integer's range
    // is undefined.
    if (r <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (r >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(r);
}

template <class Int>
bool fits(double value) {
    if (std::isnan(value)) return false;
    // The rounded value is tested, not the raw one: 32767.4 fits 16 bits, while 32767.5 rounds to
    // 32768 and does not.
    double r = round_half_even(value);
    return r >= static_cast<double>(std::numeric_limits<Int>::min()) &&
           r <= static_cast<double>(std::numeric_limits<Int>::max());
}

bool is_skipped_by_val(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// &H and &O literals: up to 16 bits they are Integers (so &HFFFF is -1), above that Longs.
double val_radix(std::string_view digits, int radix) {
    uint64_t value = 0;
    bool any = false;
    for (char c : digits) {
        if (is_skipped_by_val(c)) continue;
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        if (d >= radix) break;
        value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
        any = true;
        if (value > 0xFFFFFFFFull) return 0;   // overflow: the runtime refused such literals
    }
    if (!any) return 0;
    // The value picks the width, not the digit count: &H0000FFFF is -1 too, and &H10000 is 65536.
    if (value <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(value));
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace

int16_t round_to_int16(double value) { return round_saturating<int16_t>(value); }
int32_t round_to_int32(double value) { return round_saturating<int32_t>(value); }
bool fits_int16(double value) { return fits<int16_t>(value); }
bool fits_int32(double value) { return fits<int32_t>(value); }

double int_part(double value) { return std::floor(value); }
double fix_part(double value) { return std::trunc(value); }

int32_t int_div(double numerator, double denominator) {
    int64_t n = round_to_int32(numerator);
    int64_t d = round_to_int32(denominator);
    // The rounded divisor counts, so 0.5 becomes 0 and fails here, just as a NaN does.
    assert(d != 0 && "integer division by zero: the caller must check the divisor");
    if (d == 0) return 0;
    int64_t q = n / d;   // 64 bits, so INT32_MIN \ -1 saturates below instead of trapping
    if (q > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(q);
}

double val(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && is_skipped_by_val(text[i])) ++i;
    if (i + 1 < text.size() && text[i] == '&') {
        char r = text[i + 1];
        if (r == 'H' || r == 'h') return val_radix(text.substr(i + 2), 16);
        if (r == 'O' || r == 'o') return val_radix(text.substr(i + 2), 8);
    }

    // Gather the number's characters with the skipped blanks removed, then let from_chars
    // (which ignores the locale) convert it.
    std::string number;
    bool negative = false, any_digit = false, point = false;
    size_t k = i;
    // Moves k past blanks to the next character without consuming it; the caller advances k once
    // it accepts the character. A '\0' marks the end of the text.
    auto next = [&]() -> char {
        while (k < text.size() && is_skipped_by_val(text[k])) ++k;
        return k < text.size() ? text[k] : '\0';
    };
    char c = next();
    if (c == '+' || c == '-') { negative = c == '-'; ++k; }
    for (c = next(); c != '\0'; c = next()) {
        if (c >= '0' && c <= '9') { number.push_back(c); any_digit = true; }
        else if (c == '.' && !point) { number.push_back('.'); point = true; }
        else break;
        ++k;
    }
    if (!any_digit) return 0;
    // Here c still holds the character that stopped the loop. D is written as e because from_chars
    // does not know it, and an exponent without digits is dropped, so "12D+" reads as 12.
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        ++k;
        std::string exponent = "e";
        char s = next();
        if (s == '+' || s == '-') { exponent.push_back(s); ++k; }
        bool exponent_digits = false;
        for (char e = next(); e >= '0' && e <= '9'; e = next()) { exponent.push_back(e); exponent_digits = true; ++k; }
        if (exponent_digits) number += exponent;
    }
    double value = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small is zero; too large keeps the largest double rather than infinity.
        value = number.find("e-") != std::string::npos ? 0.0 : std::numeric_limits<double>::max();
    }
    return negative ? -value : value;
}

}  // namespace vant
