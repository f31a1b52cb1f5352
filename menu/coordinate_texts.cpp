// The small text readers of club definitions, task files and player lists: coordinate texts
// such as "E5*40.20'" and the field splitter.
#include <cctype>

#include "menu/menu.h"
#include "runtime/conversions.h"

namespace vant {

std::string Separa_Campo(const std::string& text, int n, bool keep_point) {
    size_t pos = 0;
    std::string field;
    for (int k = 1;; ++k) {
        if (pos > text.size()) return "";
        const size_t end = text.find_first_of(", ", pos);
        if (k == n) {
            field = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            break;
        }
        if (end == std::string::npos) return "";
        // Blanks after a separator belong to it: a run of blanks, or ", ", is one separator.
        pos = text.find_first_not_of(' ', end + 1);
        if (pos == std::string::npos) pos = text.size();
    }
    std::string clean;
    for (const char c : field) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= 'z') || c == ' ' || c == '-' || c == '_' || (keep_point && c == '.')) clean.push_back(c);
    }
    const size_t first = clean.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}

namespace {

// Degrees and minutes after the hemisphere letter at letter_pos: "d*m" or just "d". A star
// before the letter is not looked at: such a text gives the degrees after the letter alone.
double degrees_after(const std::string& text, size_t letter_pos) {
    const size_t star = text.find('*', letter_pos + 1);
    if (star == std::string::npos) return val(std::string_view(text).substr(letter_pos + 1));
    const double d = val(std::string_view(text).substr(letter_pos + 1, star - letter_pos - 1));
    const double m = val(std::string_view(text).substr(star + 1));
    return d + m / 60;
}

size_t find_letter(const std::string& text, char upper) {
    for (size_t i = 0; i < text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) == upper) return i;
    return std::string::npos;
}

}  // namespace

float Lee_Longitud(const std::string& text) {
    if (const size_t e = find_letter(text, 'E'); e != std::string::npos)
        return static_cast<float>(-degrees_after(text, e));
    if (const size_t w = find_letter(text, 'W'); w != std::string::npos)
        return static_cast<float>(degrees_after(text, w));
    return 0;
}

float Lee_Latitud(const std::string& text) {
    if (const size_t n = find_letter(text, 'N'); n != std::string::npos)
        return static_cast<float>(degrees_after(text, n));
    if (const size_t s = find_letter(text, 'S'); s != std::string::npos)
        return static_cast<float>(-degrees_after(text, s));
    return 0;
}

}  // namespace vant
