#pragma once
// Numbers that files give as measures of the world, and texts that peers give as names.
#include <string>
#include <string_view>

namespace vant {

// A distance, speed, radius or angle a file gives in metres (or km/h, or degrees): finite and
// within 100,000 km, more than once round the earth. Beyond that no place, wind or zone means
// anything, and the arithmetic on it (squares, sums of squares) would overflow a float.
bool plausible_measure(double value);

// A Windows-1252 byte that draws as a character: not a control byte (0..31, 127) and not one of
// the five codes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D), which turn into
// control characters on their way to the screen.
bool printable_byte(unsigned char byte);
// Every byte printable; an empty text is printable.
bool printable_text(std::string_view text);
// The text without the bytes that are not printable.
std::string printable_only(std::string_view text);

}  // namespace vant
