#pragma once
// Lines of a list shown in a fixed-pitch font, with their values in columns. A value longer than
// its column would run into the next one, or be cut by it: on the screen each stands whole.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vant {

struct ScreenField {
    size_t column;           // from 1; a value placed at column 0 is not shown
    std::string_view text;
};

// Each text from its column, or one blank after the text before it when that one reaches the
// column; the line is padded with blanks to `width` and never cut.
std::string fields_in_columns(std::initializer_list<ScreenField> fields, size_t width = 0);

}  // namespace vant
