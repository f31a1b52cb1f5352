#include "runtime/code_page.h"

#include <gtest/gtest.h>

namespace vant {
namespace {

// Every Windows-1252 text has one UTF-8 name on disk and comes back from it unchanged.
TEST(CodePage, EveryByteGoesToUtf8AndBack) {
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    const std::string utf8 = file_name_in_utf8(all);
    EXPECT_TRUE(is_utf8(utf8));
    std::string back;
    ASSERT_TRUE(file_name_from_utf8(utf8, back));
    EXPECT_EQ(back, all);
    EXPECT_EQ(file_name_in_utf8("Zo\xEB \x80"), "Zo\xC3\xAB \xE2\x82\xAC");
}

TEST(CodePage, WhatIsNotUtf8OrNotOfTheCodePageIsNoName) {
    struct Case {
        const char* bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"J\xFCrgen", false},          // Windows-1252 bytes
        {"\xC3", false},               // cut short
        {"\xC0\xAF", false},           // overlong "/"
        {"\xED\xA0\x80", false},       // a surrogate
        {"\xF4\x90\x80\x80", false},   // past U+10FFFF
        {"\xC5\x81ukasz", true},       // Łukasz: UTF-8, but no letter of the code page
        {"\xF0\x9F\x98\x80", true},    // an emoji
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(is_utf8(c.bytes), c.utf8);
        std::string held = "kept";
        EXPECT_FALSE(file_name_from_utf8(c.bytes, held));
        EXPECT_EQ(held, "kept");
    }
}

// Words that came in UTF-8 (the system's in a German locale) as the programs hold them: a letter
// the code page lacks, and a byte that is no UTF-8, become "?".
TEST(CodePage, TextFromUtf8TakesTheCodePagesLetters) {
    EXPECT_EQ(text_from_utf8("Kein Platz mehr auf dem Ger\xC3\xA4t"), "Kein Platz mehr auf dem Ger\xE4t");
    EXPECT_EQ(text_from_utf8("\xE2\x82\xAC \xC5\x81\xC3\xB3" "d\xC5\xBA"), "\x80 ?\xF3""d?");
    EXPECT_EQ(text_from_utf8("Ger\xE4t"), "Ger?t");
    EXPECT_EQ(system_words("No space left on device"), "No space left on device");
}

}  // namespace
}  // namespace vant
