#pragma once
// Windows-1252, the programs' single-byte text, and Unicode: where a text leaves the programs
// (a file's name, a window's caption, a glyph) or comes in (typed text, a folder's names).
#include <cstdint>
#include <string>
#include <string_view>

namespace vant {

// The code point of a Windows-1252 byte; 0 for the five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D).
uint32_t cp1252_to_unicode(uint8_t c);
// The byte of a code point; false when the code page has none.
bool unicode_to_cp1252(uint32_t code_point, char& byte);

// Appends code_point as UTF-8.
void append_utf8(std::string& out, uint32_t code_point);
// The code point of the UTF-8 character at text[at], at moved past it; kNotUtf8, at moved one
// byte on, where no well-formed character starts (a stray or missing continuation byte, an
// overlong form, a surrogate, a code point past U+10FFFF).
constexpr uint32_t kNotUtf8 = 0xFFFFFFFF;
uint32_t next_utf8(std::string_view text, size_t& at);

// A file's name as the desktop names it: the Windows-1252 text in UTF-8. An unassigned byte
// becomes the control character of its value (0x81 is U+0081), so that every name has one form
// on disk and comes back from it.
std::string file_name_in_utf8(std::string_view cp1252);
// A name read from a folder as the programs hold it: true with the Windows-1252 text when the
// name is UTF-8 of characters the code page has (file_name_in_utf8's reverse).
bool file_name_from_utf8(std::string_view utf8, std::string& cp1252);
// True when text is well-formed UTF-8 throughout.
bool is_utf8(std::string_view text);

// A text that came in UTF-8 (another program's words) as the programs hold it: a character the
// code page does not have, or a byte that is no UTF-8, becomes "?".
std::string text_from_utf8(std::string_view utf8);
// The system's words (an error's reason, a signal's name) as the programs hold them: they come in
// the locale's encoding, UTF-8 on the desktop ("Kein Platz mehr auf dem Ger\xC3\xA4t" in German).
std::string system_words(const char* words);

}  // namespace vant
