#include "runtime/text_file.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/atomic_file.h"
#include "runtime/conversions.h"
#include "runtime/dates.h"

namespace vant {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// Where the line end at p ends: CR LF, LF or CR; p itself when no line end stands there.
size_t past_line_end(std::string_view bytes, size_t p) {
    if (p < bytes.size() && bytes[p] == '\r') {
        ++p;
        if (p < bytes.size() && bytes[p] == '\n') ++p;
    } else if (p < bytes.size() && bytes[p] == '\n') {
        ++p;
    }
    return p;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// The text between # signs of an unquoted item such as #TRUE# or #2026-12-12#, or false.
bool hash_literal(std::string_view raw, bool quoted, std::string_view& inner) {
    if (quoted || raw.size() < 2 || raw.front() != '#' || raw.back() != '#') return false;
    inner = raw.substr(1, raw.size() - 2);
    return true;
}

bool truth_word(std::string_view word, bool& value) {
    if (equal_ignoring_case(word, "TRUE")) { value = true; return true; }
    if (equal_ignoring_case(word, "FALSE")) { value = false; return true; }
    return false;
}

// True when Val would find a number at the start of the text (and not just return 0 for
// having found none).
bool starts_with_number(std::string_view text) {
    size_t i = 0;
    auto skip = [&] { while (i < text.size() && (is_blank(text[i]) || text[i] == '\n')) ++i; };
    skip();
    if (i + 2 < text.size() && text[i] == '&') {
        char r = text[i + 1], d = text[i + 2];
        if (r == 'H' || r == 'h') return std::isxdigit(static_cast<unsigned char>(d)) != 0;
        if (r == 'O' || r == 'o') return d >= '0' && d <= '7';
        return false;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) { ++i; skip(); }
    if (i < text.size() && text[i] == '.') { ++i; skip(); }
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// An item as a number: its leading number, a truth value as -1 / 0, or a date's day count.
bool item_number(std::string_view raw, bool quoted, double& value) {
    std::string_view inner;
    if (hash_literal(raw, quoted, inner)) {
        bool truth;
        if (truth_word(inner, truth)) { value = truth ? -1 : 0; return true; }
        return parse_date_literal(inner, value);
    }
    // An empty item ("" or nothing between two commas) reads as 0, as the original runtime did;
    // any other text that holds no number is a bad file.
    if (raw.find_first_not_of(" \t") == std::string_view::npos) { value = 0; return true; }
    if (!starts_with_number(raw)) return false;
    value = val(raw);
    return std::isfinite(value);
}

// Shortest decimal digits of a value that read back as the same value, and the power of ten of
// the first digit (1.5e-05: digits "15", exponent -5).
template <class F>
void shortest_digits(F value, bool& negative, std::string& digits, int& exponent) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    size_t e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.') digits.push_back(c);
    exponent = 0;
    std::string_view exponent_text = text.substr(e + 1);
    if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
}

// Numbers as the old runtime wrote them: plain decimals while the value needs no more than the
// type's display digits before the point and no more than four zeros after it, otherwise a
// mantissa with E, a sign and at least two exponent digits (1E+20, 1.5E-05).
template <class F>
std::string number_form(F value, int display_digits) {
    if (std::isnan(value) || value == 0) return "0";
    // A file must read back, and no form of infinity does: the largest value stands in.
    if (std::isinf(value)) value = value > 0 ? std::numeric_limits<F>::max() : std::numeric_limits<F>::lowest();
    bool negative;
    std::string digits;
    int exponent;
    shortest_digits(value, negative, digits, exponent);

    std::string out = negative ? "-" : "";
    const int n = static_cast<int>(digits.size());
    if (exponent < -4 || exponent >= display_digits) {
        out += digits[0];
        if (n > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (n <= exponent + 1) {
        out += digits + std::string(static_cast<size_t>(exponent + 1 - n), '0');
    } else {
        out += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
    }
    return out;
}

}  // namespace

bool TextReader::open(const std::string& path) {
    std::string bytes;
    if (!read_file(path, bytes)) return false;
    open_bytes(std::move(bytes));
    return true;
}

void TextReader::open_bytes(std::string bytes) {
    bytes_ = std::move(bytes);
    pos_ = 0;
    failed_ = false;
}

bool TextReader::eof() const { return pos_ >= bytes_.size(); }

// One line end of any of the three kinds: CR LF, LF or CR.
void TextReader::skip_line_end() { pos_ = past_line_end(bytes_, pos_); }

bool TextReader::next_item(std::string& raw, bool& quoted) {
    if (failed_ || pos_ >= bytes_.size()) {
        failed_ = true;
        return false;
    }
    const size_t n = bytes_.size();
    while (pos_ < n && is_blank(bytes_[pos_])) ++pos_;
    quoted = pos_ < n && bytes_[pos_] == '"';
    if (quoted) {
        size_t close = bytes_.find('"', pos_ + 1);
        if (close == std::string::npos) close = n;   // an unclosed text runs to the end
        raw.assign(bytes_, pos_ + 1, close - pos_ - 1);
        pos_ = close < n ? close + 1 : n;
        // Anything between the closing quote and the separator is not part of the item.
        while (pos_ < n && bytes_[pos_] != ',' && !is_line_end(bytes_[pos_])) ++pos_;
    } else {
        size_t start = pos_;
        while (pos_ < n && bytes_[pos_] != ',' && !is_line_end(bytes_[pos_])) ++pos_;
        size_t end = pos_;
        while (end > start && is_blank(bytes_[end - 1])) --end;
        raw.assign(bytes_, start, end - start);
    }
    if (pos_ < n && bytes_[pos_] == ',') ++pos_;
    else skip_line_end();
    return true;
}

bool TextReader::input(std::string& text) {
    std::string raw;
    bool quoted;
    if (!next_item(raw, quoted)) return false;
    text = std::move(raw);
    return true;
}

bool TextReader::input(double& value) {
    std::string raw;
    bool quoted;
    double v;
    // A number skips the blank lines before it, as the original runtime did: a polar or a list
    // with an empty line in it keeps its pairs together.
    while (pos_ < bytes_.size() && (is_blank(bytes_[pos_]) || is_line_end(bytes_[pos_]))) ++pos_;
    if (!next_item(raw, quoted) || !item_number(raw, quoted, v)) {
        failed_ = true;
        return false;
    }
    value = v;
    return true;
}

bool TextReader::input(float& value) {
    double v = value;
    if (!input(v)) return false;
    // The largest Single is written with its shortest digits (3.4028235E+38), a little above
    // its exact value; anything that still rounds to it is it. Halfway to the next power of
    // two would round to infinity.
    constexpr float kMax = std::numeric_limits<float>::max();
    const double halfway = static_cast<double>(kMax) + std::ldexp(1.0, 103);
    if (!(std::fabs(v) < halfway)) {
        failed_ = true;
        return false;
    }
    value = std::fabs(v) >= kMax ? std::copysign(kMax, static_cast<float>(v > 0 ? 1 : -1)) : static_cast<float>(v);
    return true;
}

bool TextReader::input(int16_t& value) {
    double v = value;
    if (!input(v)) return false;
    if (!fits_int16(v)) {
        failed_ = true;
        return false;
    }
    value = round_to_int16(v);
    return true;
}

bool TextReader::input(int32_t& value) {
    double v = value;
    if (!input(v)) return false;
    if (!fits_int32(v)) {
        failed_ = true;
        return false;
    }
    value = round_to_int32(v);
    return true;
}

bool TextReader::input(bool& value) {
    std::string raw;
    bool quoted;
    if (!next_item(raw, quoted)) return false;
    std::string_view inner;
    bool truth;
    if ((hash_literal(raw, quoted, inner) && truth_word(inner, truth)) || truth_word(raw, truth)) {
        value = truth;
        return true;
    }
    double number;
    if (item_number(raw, quoted, number)) {
        value = number != 0;
        return true;
    }
    failed_ = true;
    return false;
}

bool TextReader::input_date(double& days) {
    std::string raw;
    bool quoted;
    if (!next_item(raw, quoted)) return false;
    std::string_view inner = raw;
    hash_literal(raw, quoted, inner);
    double d;
    if (!parse_date_literal(inner, d)) {
        failed_ = true;
        return false;
    }
    days = d;
    return true;
}

bool TextReader::line_input(std::string& line) {
    if (failed_ || pos_ >= bytes_.size()) {
        failed_ = true;
        return false;
    }
    const size_t n = bytes_.size();
    size_t start = pos_;
    while (pos_ < n && !is_line_end(bytes_[pos_])) ++pos_;
    line.assign(bytes_, start, pos_ - start);
    skip_line_end();
    return true;
}

int32_t TextReader::lines_left(int32_t most) const {
    const size_t n = bytes_.size();
    int32_t lines = 0;
    size_t p = pos_;
    while (p < n && lines <= most) {
        ++lines;
        while (p < n && !is_line_end(bytes_[p])) ++p;
        p = past_line_end(bytes_, p);
    }
    return lines;
}

std::string too_many_items_message(std::string_view what, std::string_view path, int32_t most,
                                   std::string_view items) {
    std::string text = "The ";
    text.append(what).append(" ").append(path).append(" has more than ");
    text.append(std::to_string(most)).append(" ").append(items).append(": it is not read.");
    return text;
}

void TextWriter::print_line(std::string_view text) {
    text_.append(text);
    text_.append("\r\n");
}

bool TextWriter::save(const std::string& path) const { return replace_file(path, text_); }

// The old runtime showed 7 significant digits of a Single and 15 of a Double before it
// switched to the exponent form.
std::string TextWriter::number_text(float value) { return number_form(value, 7); }
std::string TextWriter::number_text(double value) { return number_form(value, 15); }

void TextWriter::item(std::string_view text) {
    // A double quote inside a text would end the item early on reading and shift every item
    // after it (a pilot may type one into a name), so it is written as a single quote.
    text_.push_back('"');
    for (char c : text) text_.push_back(c == '"' ? '\'' : c);
    text_.push_back('"');
}

void TextWriter::item(bool value) { text_.append(value ? "#TRUE#" : "#FALSE#"); }
void TextWriter::item(DateItem date) { text_.append("#" + date_literal(date.days) + "#"); }
void TextWriter::item(float value) { text_.append(number_text(value)); }
void TextWriter::item(double value) { text_.append(number_text(value)); }
void TextWriter::item(int16_t value) { text_.append(std::to_string(value)); }
void TextWriter::item(int32_t value) { text_.append(std::to_string(value)); }

}  // namespace vant
