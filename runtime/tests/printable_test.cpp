#include "runtime/plausible.h"

#include <gtest/gtest.h>

namespace vant {
namespace {

// From the Windows-1252 code chart: the C0 controls and DEL are not drawn, nor the five codes the
// chart leaves empty; the euro sign, the accented letters and the no-break space are.
TEST(PrintableText, ControlBytesAndUnassignedCodesAreNotPrintable) {
    for (int b : {0, 1, 7, 9, 10, 13, 27, 31, 127, 0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_FALSE(printable_byte(static_cast<unsigned char>(b))) << b;
    for (int b : {32, int{'~'}, 0x80, 0x8E, 0x9F, 0xA0, 0xE9, 0xFF}) EXPECT_TRUE(printable_byte(static_cast<unsigned char>(b))) << b;
    EXPECT_TRUE(printable_text(""));
    EXPECT_TRUE(printable_text("Jos\xE9 (Ka-6)"));
    EXPECT_FALSE(printable_text(std::string("pilot\0name", 10)));
    EXPECT_EQ(printable_only(std::string("\x01" "Ann\x1B[2J\x00 \xE9\x7F", 12)), "Ann[2J \xE9");
}

}  // namespace
}  // namespace vant
