/*
 * Checks how Lee_Keys fills the 31 button assignments in KeyDefs, from Keys.def if there is one
 * and from built-in defaults otherwise. A file's lines go to the buttons by position, and a line
 * that cannot be read makes the call return false. The table is global, so it is reset before each
 * test.
 */
#include "records/records.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class KeyMapping : public ::testing::Test {
protected:
    void SetUp() override { reset_records_globals(); }
    testing::TempProgramFolder folder;
};

// The button is the index in KeyDefs, counted from 1.
struct Want { int button; int16_t key_code; bool shift; bool ctrl; };

// Buttons that are not listed go unchecked, so tests name the last one, 31, to cover the end of
// the table.
void expect_keys(std::initializer_list<Want> wants) {
    for (const Want& w : wants) {
        EXPECT_EQ(KeyDefs[w.button].key_code, w.key_code) << "button " << w.button;
        EXPECT_EQ(KeyDefs[w.button].shift, w.shift) << "button " << w.button;
        EXPECT_EQ(KeyDefs[w.button].ctrl, w.ctrl) << "button " << w.button;
    }
}

// Defaults: F9 (120), F8 (119), Shift+F2 (113), F2; everything else unassigned.
TEST_F(KeyMapping, WithoutAFileTheFourDefaultButtonsApply) {
    EXPECT_TRUE(Lee_Keys());
    ASSERT_EQ(KeyDefs.size(), 31);
    expect_keys({{1, 120, false, false}, {2, 119, false, false}, {3, 113, true, false},
                 {4, 113, false, false}, {5, 0, false, false}, {31, 0, false, false}});
}

TEST_F(KeyMapping, FileLinesFillButtonsInOrderAndClearTheRest) {
    // The button number and the key name are ignored; only 1 sets a flag; "" reads as key 0.
    folder.write("Keys.def",
                 "7,\"A\",65,1,0\r\n"
                 "1,\"B\",66,2,1\r\n"
                 "3,0,\"\",0,0\r\n");
    // Button 4 has a default key, 113, yet must read 0 here: a file that was read completely
    // leaves no defaults behind.
    EXPECT_TRUE(Lee_Keys());
    expect_keys({{1, 65, true, false}, {2, 66, false, true}, {3, 0, false, false},
                 {4, 0, false, false}, {31, 0, false, false}});
}

TEST_F(KeyMapping, LinesBeyondTheLastButtonAreDropped) {
    std::string text;
    for (int b = 1; b <= 40; ++b) text += std::to_string(b) + ",\"K\"," + std::to_string(60 + b) + ",0,1\r\n";
    folder.write("Keys.def", text);
    EXPECT_TRUE(Lee_Keys());
    expect_keys({{1, 61, false, true}, {31, 91, false, true}});
}

TEST_F(KeyMapping, UnreadableLineIsReportedAndKeepsWhatWasRead) {
    folder.write("Keys.def", "1,\"A\",65,0,0\r\n2,\"B\",letter,0,0\r\n");
    EXPECT_FALSE(Lee_Keys());
    // Button 2 still has its default, 119, because the failed line stores nothing and the clearing
    // of unused buttons has not happened.
    expect_keys({{1, 65, false, false}, {2, 119, false, false}});

    reset_records_globals();
    folder.write("Keys.def", "1,\"A\",65\r\n");   // ends inside the first line
    EXPECT_FALSE(Lee_Keys());
}

}  // namespace
}  // namespace vant
