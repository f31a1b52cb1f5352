#pragma once
// Numbers in the data files are written with a point for every pilot; the C library's readers
// follow the locale, which the menu takes from the pilot's desktop.
#include <string_view>

namespace vant {

// A whole text that is one number written with a point (optional sign, digits with at most one
// point, optional exponent with E), whatever the C locale says. False for anything else, and for
// a number beyond the largest double; a number too small to hold reads as 0.
bool whole_number_text(std::string_view text, double& value);

}  // namespace vant
