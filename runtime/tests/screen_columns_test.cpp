#include <gtest/gtest.h>

#include "runtime/screen_columns.h"

namespace vant {
namespace {

// Lines worked out by hand: a value that fits stands at its column, a longer one pushes the next
// value one blank past its end, and nothing is cut.
TEST(ScreenColumns, EachValueStandsWholeWithABlankBeforeTheNext) {
    struct Case { std::string a, b; size_t b_column, width; std::string want; };
    const Case cases[] = {
        {"Esc", "Ends the flight", 12, 0, "Esc        Ends the flight"},
        {"Shift+Insert", "Panel up", 12, 0, "Shift+Insert Panel up"},
        {"Shift+Inser", "Panel up", 12, 0, "Shift+Inser Panel up"},   // just one too long
        {"Shift+Inse", "Panel up", 12, 0, "Shift+Inse Panel up"},     // ends one before the column
        {"4000", "Club15", 5, 0, "4000 Club15"},
        {"999", "Club15", 5, 0, "999 Club15"},
        {"", "Club15", 5, 8, "    Club15"},
        {"PageUp", "", 12, 0, "PageUp     "},   // an empty value still has its column
        {"F1", "Help", 12, 20, "F1         Help     "},
        {"trailing  ", "next", 5, 0, "trailing next"},
    };
    for (const Case& c : cases) {
        const std::string line = fields_in_columns({{1, c.a}, {c.b_column, c.b}}, c.width);
        EXPECT_EQ(line, c.want) << c.a << " | " << c.b;
    }
    EXPECT_EQ(fields_in_columns({{0, "hidden"}, {3, "shown"}}), "  shown");
}

}  // namespace
}  // namespace vant
