#include "runtime/screen_columns.h"

namespace vant {

std::string fields_in_columns(std::initializer_list<ScreenField> fields, size_t width) {
    std::string line;
    for (const ScreenField& f : fields) {
        if (f.column == 0) continue;
        // Trailing blanks of the text before are not part of its value.
        const size_t end = line.find_last_not_of(' ') + 1;
        size_t at = f.column - 1;
        if (end > 0 && at < end + 1) at = end + 1;
        if (line.size() < at) line.resize(at, ' ');
        line.replace(at, std::string::npos, f.text);
    }
    if (line.size() < width) line.resize(width, ' ');
    return line;
}

}  // namespace vant
