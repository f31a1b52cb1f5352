#include "records/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "runtime/conversions.h"
#include "runtime/text_file.h"

namespace vant {

namespace {

constexpr size_t kMaxAsterisks = 23;
constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 15;

// The value as printf's "%.*e" writes it in the C locale, zero-terminated; the end is returned.
// The menu runs in the pilot's locale, where printf would write a decimal comma.
const char* scientific_text(char (&buffer)[64], double value, int significant_digits) {
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific,
                                      significant_digits - 1);
    *result.ptr = '\0';
    return result.ptr;
}

std::string asterisks(std::string_view mask) {
    return std::string(std::min(mask.size(), kMaxAsterisks), '*');
}

struct MaskShape {
    bool has_point = false;
    int min_integer_digits = 0;   // from the first "0" before the point to the point
    int decimals = 0;             // digit places after the point
    int min_decimals = 0;         // up to the last "0" after the point
};

MaskShape shape_of(std::string_view mask) {
    MaskShape shape;
    const size_t point = mask.find('.');
    const std::string_view integer_part = mask.substr(0, point);
    const size_t first_zero = integer_part.find('0');
    if (first_zero != std::string_view::npos) {
        shape.min_integer_digits = static_cast<int>(std::count_if(
            integer_part.begin() + static_cast<std::ptrdiff_t>(first_zero), integer_part.end(),
            [](char c) { return c == '0' || c == '#'; }));
    }
    if (point == std::string_view::npos) return shape;
    shape.has_point = true;
    const std::string_view decimal_part = mask.substr(point + 1);
    for (size_t i = 0; i < decimal_part.size(); ++i) {
        if (decimal_part[i] != '0' && decimal_part[i] != '#') continue;
        ++shape.decimals;
        if (decimal_part[i] == '0') shape.min_decimals = shape.decimals;
    }
    return shape;
}

// Adds one unit in the last place of a string of decimal digits.
void increment_digits(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') { ++digits[i]; return; }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// abs_value >= 0 and finite. The value is first written with significant_digits digits, then
// rounded in decimal, so that a half seen in print is rounded away from zero.
std::string format_by_mask(double abs_value, std::string_view mask, int significant_digits) {
    const MaskShape shape = shape_of(mask);
    char buffer[64];
    scientific_text(buffer, abs_value, significant_digits);
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e' && *p != '\0'; ++p) {
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    }
    const int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;

    int point = exponent + 1;   // digits before the decimal point
    if (point < 0) { digits.insert(0, static_cast<size_t>(-point), '0'); point = 0; }
    if (point > static_cast<int>(digits.size())) digits.append(static_cast<size_t>(point) - digits.size(), '0');

    const size_t keep = static_cast<size_t>(point + shape.decimals);
    if (digits.size() > keep) {
        const bool round_up = digits[keep] >= '5';
        digits.resize(keep);
        if (round_up) {
            const size_t before = digits.size();
            increment_digits(digits);
            if (digits.size() > before) ++point;
        }
    }
    if (digits.size() < keep) digits.append(keep - digits.size(), '0');

    std::string integer_digits = digits.substr(0, static_cast<size_t>(point));
    std::string decimal_digits = digits.substr(static_cast<size_t>(point));
    const size_t first_significant = integer_digits.find_first_not_of('0');
    integer_digits.erase(0, first_significant == std::string::npos ? integer_digits.size() : first_significant);
    if (static_cast<int>(integer_digits.size()) < shape.min_integer_digits) {
        integer_digits.insert(0, static_cast<size_t>(shape.min_integer_digits) - integer_digits.size(), '0');
    }
    while (static_cast<int>(decimal_digits.size()) > shape.min_decimals && decimal_digits.back() == '0') {
        decimal_digits.pop_back();
    }
    return shape.has_point ? integer_digits + "." + decimal_digits : integer_digits;
}

std::string fit_to_mask(std::string text, std::string_view mask) {
    if (text.size() > mask.size()) text.resize(mask.size());
    else text.insert(0, mask.size() - text.size(), ' ');
    return text;
}

// The plain number with no more digits than the type printed (a Single's last bits of noise,
// such as 0.33333334, are not shown).
std::string plain_text(double abs_value, int significant_digits) {
    char buffer[64];
    const char* end = scientific_text(buffer, abs_value, significant_digits);
    if (significant_digits == kSingleDigits) {
        float single = 0;
        std::from_chars(buffer, end, single);
        return TextWriter::number_text(single);
    }
    double rounded = 0;
    std::from_chars(buffer, end, rounded);
    return TextWriter::number_text(rounded);
}

std::string place_minus_sign(std::string text, std::string_view mask) {
    if (text.empty()) return asterisks(mask);
    if (text[0] == '0') { text[0] = '-'; return text; }
    // Without a mask there is no field to fit: the sign goes in front and the digits stay
    // (turning them into no asterisks at all would lose the number).
    if (mask.empty()) return "-" + text;
    if (text[0] == ' ') {
        const size_t first = text.find_first_not_of(' ');
        if (first != std::string::npos) text[first - 1] = '-';
        return text;
    }
    return asterisks(mask);
}

std::string format_number(double value, std::string_view mask, int significant_digits) {
    if (std::isnan(value)) return asterisks(mask);
    const int sign = value > 0 ? 1 : (value < 0 ? -1 : 0);
    const double abs_value = std::fabs(value);
    std::string text;
    if (abs_value > 1e20) {
        text = asterisks(mask);
    } else if (sign == 0) {
        text = mask.empty() ? std::string("1") : fit_to_mask(format_by_mask(1.0, mask, significant_digits), mask);
        const size_t one = text.find('1');
        if (one != std::string::npos) text[one] = '0';
    } else if (!mask.empty()) {
        text = fit_to_mask(format_by_mask(abs_value, mask, significant_digits), mask);
    } else {
        text = plain_text(abs_value, significant_digits);
    }
    if (sign < 0) text = place_minus_sign(std::move(text), mask);
    const size_t comma = text.find(',');
    if (comma != std::string::npos) text[comma] = '.';
    return text;
}

}  // namespace

std::string Formatea_Numero(double value, std::string_view mask) {
    return format_number(value, mask, kDoubleDigits);
}

std::string Formatea_Numero(float value, std::string_view mask) {
    return format_number(value, mask, kSingleDigits);
}

std::string_view line_field(std::string_view line, int32_t n) {
    if (line.empty() || n < 1) return {};
    size_t start = 0;
    for (int32_t field = 1; field < n; ++field) {
        const size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) return {};
        start = comma + 1;
    }
    const size_t end = line.find(',', start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

float Lee_Campo(std::string_view line, int32_t n) {
    return static_cast<float>(val(line_field(line, n)));
}

std::string Lee_Campo_Texto(std::string_view line, int32_t n) {
    std::string kept;
    for (const char c : line_field(line, n)) {
        const unsigned char code = static_cast<unsigned char>(c);
        if ((code >= 48 && code <= 122) || code == 32 || code == 45) kept.push_back(c);
    }
    const size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const size_t last = kept.find_last_not_of(' ');
    return kept.substr(first, last - first + 1);
}

}  // namespace vant
