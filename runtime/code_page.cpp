/*
 * Converts between Windows-1252 bytes and Unicode code points, and builds the whole-text
 * conversions on those steps. Outgoing names go byte by byte through cp1252_to_unicode and
 * append_utf8; incoming text goes through next_utf8, which moves the index itself, and then
 * unicode_to_cp1252. The incoming conversions differ where a character has no byte:
 * file_name_from_utf8 rejects the whole name, while text_from_utf8 writes a question mark and goes
 * on.
 */
#include "runtime/code_page.h"

#include <langinfo.h>

#include <cstring>

namespace vant {

namespace {

// Indexed by byte minus 0x80. Only 0x80 to 0x9F need a table, since the other bytes equal their
// code points; 0 marks an unassigned byte.
constexpr uint16_t kHighHalf[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

uint32_t cp1252_to_unicode(uint8_t c) { return c >= 0x80 && c < 0xA0 ? kHighHalf[c - 0x80] : c; }

bool unicode_to_cp1252(uint32_t code_point, char& byte) {
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
        byte = static_cast<char>(code_point);
        return true;
    }
    for (unsigned b = 0x80; b < 0xA0; ++b)
        if (kHighHalf[b - 0x80] != 0 && kHighHalf[b - 0x80] == code_point) {
            byte = static_cast<char>(b);
            return true;
        }
    return false;
}

void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The caller keeps at below text.size(), as text[at] is read unchecked. For E2 82 AC the lead
// gives 2 and asks for two more bytes; 0x82 and 0xAC then add six bits each, making 0x20AC.
uint32_t next_utf8(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t extra = 0;
    uint32_t cp = 0, least = 0;
    if (lead < 0x80) return ++at, lead;
    if ((lead & 0xE0) == 0xC0) extra = 1, cp = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0) extra = 2, cp = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0) extra = 3, cp = lead & 0x07, least = 0x10000;
    else return ++at, kNotUtf8;
    if (text.size() - at <= extra) return ++at, kNotUtf8;
    for (size_t k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[at + k]);
        // Moving on by one byte, not past the offending one, lets that byte start the next
        // character.
        if (!continuation(c)) return ++at, kNotUtf8;
        cp = (cp << 6) | (c & 0x3F);
    }
    // least catches overlong forms: C0 80 decodes to 0, below the 0x80 where two-byte forms begin.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return ++at, kNotUtf8;
    at += extra + 1;
    return cp;
}

std::string file_name_in_utf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 4);
    for (char c : cp1252) {
        const auto byte = static_cast<uint8_t>(c);
        const uint32_t cp = cp1252_to_unicode(byte);
        // Byte 0 also maps to 0, and there both choices write the same character.
        append_utf8(out, cp == 0 ? byte : cp);
    }
    return out;
}

bool file_name_from_utf8(std::string_view utf8, std::string& cp1252) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const uint32_t cp = next_utf8(utf8, at);
        char byte = 0;
        if (unicode_to_cp1252(cp, byte)) out += byte;
        // The unassigned bytes' own control characters, as file_name_in_utf8 writes them.
        else if (cp >= 0x80 && cp < 0xA0 && cp1252_to_unicode(static_cast<uint8_t>(cp)) == 0) out += static_cast<char>(cp);
        else return false;
    }
    // Assigned only here, so a rejected name leaves the caller's string as it was.
    cp1252 = std::move(out);
    return true;
}

bool is_utf8(std::string_view text) {
    for (size_t at = 0; at < text.size();)
        if (next_utf8(text, at) == kNotUtf8) return false;
    return true;
}

std::string text_from_utf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        char byte = '?';
        // A failed lookup, kNotUtf8 included, leaves byte untouched, so the question mark stands.
        unicode_to_cp1252(next_utf8(utf8, at), byte);
        out += byte;
    }
    return out;
}

std::string system_words(const char* words) {
    if (words == nullptr) return {};
    // A locale of another encoding is one of ASCII's or Latin-1's, whose letters are the code page's.
    return std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0 ? text_from_utf8(words) : std::string(words);
}

}  // namespace vant
