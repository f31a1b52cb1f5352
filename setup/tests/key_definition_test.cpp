// The key-mapping editor on a fixture "\Readme.txt" and "\Keys.def": the command lists, the
// choices it shows, Save's ten lines against a golden file that the simulator's reader takes
// back, and the menu's own reader of "\Keys.def".
#include <gtest/gtest.h>

#include <QApplication>

#include <fstream>
#include <sstream>

#include "records/records.h"
#include "setup/settings/key_definition.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

// The modifier prefixes are dropped before the lookup, so "Shift+F2" gives the plain F2 code, 113.
// They match in either case and any order, as "shift+ctrl+Numpad5" shows, but the key name itself
// is case sensitive: "f1" gives 0. A prefix that is not recognised, such as "Alt+", or nothing
// left after the prefix also gives 0.
TEST(KeyRef, CodesOfCommandNames) {
    const struct {
        const char* name;
        int16_t code;
    } cases[] = {{"F1", 112},          {"F12", 123},          {"Shift+F2", 113},   {"Ctrl+A", 65},
                 {"Ctrl+Shift+F1", 112}, {"shift+ctrl+Numpad5", 101}, {"Numpad0", 96}, {"7", 55},
                 {"-NumPad", 109},     {"+NumPad", 107},      {"Space", 32},       {"PageDown", 34},
                 {"Return", 13},       {"f1", 0},             {"Alt+F1", 0},       {"", 0},
                 {"Shift+", 0}};
    for (const auto& c : cases) EXPECT_EQ(vbKeyRef(c.name), c.code) << c.name;
    EXPECT_EQ(key_name_table().size(), 69u);
    // The explicit length of 8 is needed because a plain C string would end at the first null. The
    // expected text shows that nulls are taken out of the middle too, not used as an end mark.
    EXPECT_EQ(Quita_Nulos(std::string("Cam\0era\0", 8)), "Camera");
}

// The list begins at the "This describes" line because "describes" contains "esc". Of the two
// remarks that start with "Keymap" in either case, the later one supplies the caption, and its
// leading blank stays.
TEST(ReadmeKeyMap, ListStartsAtEscAndRemarksSetTheCaption) {
    const ReadmeKeyMap map = parse_readme_key_map(
        "'Keymap first\r\nIntro line\r\n\r\nThis describes the keys\r\nF1 Help\r\n'KEYMAP of the simulator\r\n"
        "PageUp\r\nShift+F2 \t  View  two \r\n");
    EXPECT_EQ(map.caption, " KEYMAP of the simulator");
    EXPECT_EQ(map.names, (std::vector<std::string>{"This", "F1", "PageUp", "Shift+F2"}));
    // Blanks and tabs between name and description are skipped, while the double blank inside
    // "View  two " and its trailing blank survive. A name alone on its line gets an empty
    // description, which keeps both lists the same length.
    EXPECT_EQ(map.descriptions, (std::vector<std::string>{"describes the keys", "Help", "", "View  two "}));
    // With the default column the description starts at the twelfth character: three letters of
    // "Esc" plus eight blanks. A name too long for that is followed by one blank, and a name
    // without a description gets no padding.
    EXPECT_EQ(key_list_entry("Esc", "Ends the flight"), "Esc        Ends the flight");
    EXPECT_EQ(key_list_entry("VeryLongCommandName+X", "Long one"), "VeryLongCommandName+X Long one");
    EXPECT_EQ(key_list_entry("Shift+Insert", "Panel up"), "Shift+Insert Panel up");
    EXPECT_EQ(key_list_entry("PageUp", ""), "PageUp");
    EXPECT_EQ(key_list_entry("F1", std::string(100, 'x')), "F1         " + std::string(100, 'x'));
    // One column for the whole list: the twelfth, or two past its longest name.
    EXPECT_EQ(key_description_column({"Esc", "F1"}), 12u);
    // "Ctrl+Shift+F1" has 13 characters, so the column is 13 + 2 = 15 and the longest name still
    // has one blank after it.
    EXPECT_EQ(key_description_column({"Esc", "Shift+Insert", "Ctrl+Shift+F1"}), 15u);
    EXPECT_EQ(key_list_entry("Esc", "Exit prompt", 15), "Esc           Exit prompt");
    EXPECT_EQ(key_list_entry("Ctrl+Shift+F1", "Replay", 15), "Ctrl+Shift+F1 Replay");
}

// Each test gets its own temporary program folder with both input files, so a save in one test
// cannot reach another.
class KeyEditor : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        folder.write("Readme.txt",
                     "Vantoria read me\r\n'Keymap of the simulator\r\nSome words before the list.\r\n"
                     "Esc\tEnds the flight\r\nF1 Help\r\nShift+F10   Tenth view\r\nShift+F1\tFirst view\r\n"
                     "Ctrl+Shift+F1 Replay from start\r\nCtrl+A Autopilot\r\nPageUp\r\n"
                     "VeryLongCommandName+X Long one\r\nSpace Toggle the brakes\r\n");
        // The seven lines cover a modified key, a key the Readme does not list (F5) and an
        // unassigned button. Buttons 8 to 10 have no line at all.
        folder.write("Keys.def", "1,\"Shift+F1\",112,1,0\r\n2,\"Ctrl+Shift+F1\",112,1,1\r\n3,\"F1\",112,0,0\r\n"
                                 "4,\"Ctrl+A\",65,0,1\r\n5,\"F5\",116,0,0\r\n6,0,\"\",0,0\r\n7,\"PageUp\",33,0,0\r\n");
    }
    testing::TempProgramFolder folder;
};

TEST_F(KeyEditor, ShowsTheSavedChoicesAndSavesTenLinesTheSimulatorReadsBack) {
    FKeyDefinition form;
    form.Form_Load();
    EXPECT_EQ(form.windowTitle(), " Keymap of the simulator");
    ASSERT_EQ(form.Combo1[1]->count(), 10);
    EXPECT_EQ(form.Combo1[1]->itemText(0), "");
    // One column for every action: two past the longest name of the list.
    EXPECT_EQ(form.Combo1[1]->itemText(1), "Esc                   Ends the flight");
    EXPECT_EQ(form.Combo1[10]->itemText(8), "VeryLongCommandName+X Long one");
    EXPECT_EQ(form.Label1[10]->text(), "Button 10");
    // Shift+F1 shows as itself although Shift+F10 comes first; F5 is not listed; 8..10 are cleared.
    const int shown[] = {4, 5, 2, 6, 0, 0, 7, 0, 0, 0};
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(form.Combo1[i]->currentIndex(), shown[i - 1]) << "button " << i;

    // Button 8 takes entry 9, "Space", and button 9 takes entry 8, "VeryLongCommandName+X", whose
    // key has no code. Reading back therefore gives 32 for the first and 0 for the second.
    form.Combo1[8]->setCurrentIndex(9);
    form.Combo1[9]->setCurrentIndex(8);
    form.Command1->click();
    // Binary mode keeps the line ends as they are, so the comparison covers them as well.
    std::ifstream golden(VANT_TEST_DATA "/keys_golden.def", std::ios::binary);
    std::stringstream want;
    want << golden.rdbuf();
    EXPECT_EQ(folder.read("Keys.def"), want.str());

    ASSERT_TRUE(Lee_Keys());
    const int16_t codes[] = {112, 112, 112, 65, 0, 0, 33, 32, 0, 0};
    const bool shifts[] = {true, true, false, false, false, false, false, false, false, false};
    const bool ctrls[] = {false, true, false, true, false, false, false, false, false, false};
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(KeyDefs[i].key_code, codes[i - 1]) << "button " << i;
        EXPECT_EQ(KeyDefs[i].shift, shifts[i - 1]) << "button " << i;
        EXPECT_EQ(KeyDefs[i].ctrl, ctrls[i - 1]) << "button " << i;
    }
}

TEST_F(KeyEditor, DiscardWritesNothingAndNoReadmeListsNothing) {
    const std::string before = folder.read("Keys.def");
    {
        // The inner scope destroys this form before the Readme is removed and a second form is
        // opened.
        FKeyDefinition form;
        form.Form_Load();
        form.Combo1[1]->setCurrentIndex(3);
        form.Command2->click();
    }
    EXPECT_EQ(folder.read("Keys.def"), before);

    std::filesystem::remove(folder.root() / "Readme.txt");
    FKeyDefinition form;
    form.Form_Load();
    EXPECT_EQ(form.Combo1[1]->count(), 1);   // only the unassigned entry
    // Saving with an empty list replaces the earlier choices: every button shows the unassigned
    // entry, so the old "F1" line is gone.
    form.Command1->click();
    EXPECT_EQ(folder.read("Keys.def").find("\"F1\""), std::string::npos);
    EXPECT_EQ(folder.read("Keys.def").substr(0, 12), "1,0,\"\",0,0\r\n");
}

// The number that opens a line is not used: the line "7,"F5",116,1,0" is third in its file and
// fills entry 3. On the bad line the code 113 is stored before the "x" in the shift field stops
// the reading, so entry 2 keeps it and entry 3 stays 0.
TEST(MenuKeyReader, FillsByLinePositionAndStopsAtABadLine) {
    const struct {
        const char* what;
        const char* file;   // null: no file
        std::vector<int16_t> codes;   // entries 1..6
        bool shift3;
    } cases[] = {
        {"missing file: defaults, the rest kept", nullptr, {120, 119, 113, 113, 77, 77}, true},
        {"empty file: all cleared", "", {0, 0, 0, 0, 0, 0}, true},
        {"line position decides", "1,\"F1\",112,0,0\r\n2,0,\"\",0,0\r\n7,\"F5\",116,1,0\r\n", {112, 0, 116, 0, 0, 0}, true},
        {"a bad line ends the reading and counts",
         "1,\"F1\",112,0,0\r\n2,\"F2\",113,x,0\r\n3,\"F3\",114,0,0\r\n", {112, 113, 0, 0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempProgramFolder folder;
        reset_records_globals();
        // 77 marks entries the reader leaves alone: with no file only entries 1 to 4 get defaults,
        // while an existing file, even an empty one, clears entry 31 too.
        for (int i = 1; i <= kJoystickButtons; ++i) KeyDefs[i].key_code = 77;
        if (c.file) folder.write("Keys.def", c.file);
        Lee_Keys_Menu();
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(KeyDefs[i].key_code, c.codes[static_cast<size_t>(i - 1)]) << i;
        EXPECT_EQ(KeyDefs[3].shift, c.shift3);
        EXPECT_EQ(KeyDefs[31].key_code, c.file ? 0 : 77);
    }
}

}  // namespace
}  // namespace vant
