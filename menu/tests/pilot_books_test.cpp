/*
 * Checks the pilot books by comparing whole files, byte for byte, with what login, qualification
 * and removal should leave behind. Each PilotBooks test gets a fresh program folder from the
 * fixture, which already holds a Demo book at level 8. A login sets NombrePiloto, NivelPiloto and
 * TipoVuelo, and pilot_book_lines then lists the book of NombrePiloto, so that name must be set
 * first. The last test needs no folder: it converts texts between the files' encoding and Qt's.
 */
#include <filesystem>

#include "menu/forms.h"
#include "menu/tests/menu_fixture.h"
#include "runtime/dates.h"

namespace vant::test {

using PilotBooks = MenuFixture;

TEST_F(PilotBooks, FirstLoginWritesAFourLineBookAndOffersTheFirstTask) {
    // Set before the login because a new book takes its fourth line from FechaVuelo. The serial is
    // whole days plus a fraction of a day.
    FechaVuelo = date_serial(2026, 12, 12) + time_serial(9, 30, 0);
    log_in_pilot("Anna Lee", false);
    EXPECT_EQ(folder.read("PilotBooks/Anna Lee.txt"), "\"Anna Lee\"\r\n0\r\n0\r\n#2026-12-12 09:30:00#\r\n");
    EXPECT_EQ(NivelPiloto, 0);
    EXPECT_EQ(TipoVuelo, 1);
}

// The flight kind offered is the level plus one, as level 0 gives 1 and level 5 gives 6 in the
// other tests, but level 9 stays at 9.
TEST_F(PilotBooks, LoginReadsTheHeaderAndCapsTheFlightKind) {
    folder.write("PilotBooks/Nine.txt", "\"NINE\"\r\n9\r\n0\r\n#2026-03-04 11:00:00#\r\n");
    log_in_pilot("Nine", false);
    EXPECT_EQ(NombrePiloto, "Nine") << "the checked typed name stays the pilot's";
    EXPECT_EQ(NivelPiloto, 9);
    EXPECT_EQ(TipoVuelo, 9);
    EXPECT_DOUBLE_EQ(FechaVuelo, date_serial(2026, 3, 4) + time_serial(11, 0, 0));
}

// The first line of a book is the file's say, not the pilot's: a path there leads nowhere.
TEST_F(PilotBooks, ABookWhoseFirstLineIsAPathIsRewrittenInPlace) {
    // Seen from PilotBooks, this path leads two folders up, beside the program folder. The login's
    // true also raises level 1 to 5, which forces the rewrite that could go astray.
    folder.write("PilotBooks/Low.txt", "\"..\\..\\notes\"\r\n1\r\n0\r\n#2026-03-04 11:00:00#\r\n");
    log_in_pilot("Low", true);
    EXPECT_EQ(NombrePiloto, "Low");
    EXPECT_EQ(folder.read("PilotBooks/Low.txt"), "\"Low\"\r\n5\r\n0\r\n#2026-03-04 11:00:00#\r\n");
    // Looks both beside the program folder and inside it, so a path followed only part of the way
    // is noticed too.
    EXPECT_FALSE(std::filesystem::exists(folder.root().parent_path() / "notes.txt"));
    EXPECT_FALSE(folder.exists("notes.txt"));
    // Listing opens the book again, so the name is checked once more afterwards: the first line
    // must not replace it there either.
    EXPECT_EQ(pilot_book_lines(), std::vector<std::string>{"No entry to the book"});
    EXPECT_EQ(NombrePiloto, "Low");
}

// The pilot's own order is kept as the name followed by "Flight.txt" in Results, and login copies
// it over the shared Flight.txt.
TEST_F(PilotBooks, LoginMakesThePilotsLastFlightOrderTheCurrentOne) {
    folder.write("Flight.txt", "old order\r\n");
    folder.write("Results/DemoFlight.txt", "Demo's last order\r\n");
    log_in_pilot("Demo", false);
    EXPECT_EQ(folder.read("Flight.txt"), "Demo's last order\r\n");
}

// With true as second argument a level below 5 becomes 5; a higher one stays. Only the second line
// of the book may change.
TEST_F(PilotBooks, FastQualificationRaisesALowLevelAndKeepsTheEntries) {
    // Three entries with different titles, one of them a failed training, so that a dropped or
    // reformatted line shows up in the comparison.
    const std::string entries =
        "#2026-05-01 17:00:00#,\"ASW20\",\"AB\",\"Alpine\",#1899-12-30 11:05:00#,#1899-12-30 12:47:00#,\"Training\"\r\n"
        "#2026-05-02 17:00:00#,\"ASW20\",\"AB\",\"Alpine\",#1899-12-30 12:00:00#,#1899-12-30 12:30:00#,\"Failed training\"\r\n"
        "#2026-05-03 17:00:00#,\"LS4\",\"CD\",\"Alpine\",#1899-12-30 13:00:00#,#1899-12-30 15:00:00#,\"First solo flight.\"\r\n";
    folder.write("PilotBooks/Two.txt", "\"Two\"\r\n2\r\n0\r\n#2026-05-03 12:00:00#\r\n" + entries);
    log_in_pilot("Two", true);
    EXPECT_EQ(folder.read("PilotBooks/Two.txt"), "\"Two\"\r\n5\r\n0\r\n#2026-05-03 12:00:00#\r\n" + entries);
    EXPECT_EQ(TipoVuelo, 6);
    // No temporary file may be left beside the book after the rewrite.
    EXPECT_FALSE(folder.exists("PilotBooks/Two.tmp"));

    // Level 6 is already above 5, so the file must come back unchanged.
    const std::string six = "\"Six\"\r\n6\r\n0\r\n#2026-05-03 12:00:00#\r\n" + entries;
    folder.write("PilotBooks/Six.txt", six);
    log_in_pilot("Six", true);
    EXPECT_EQ(folder.read("PilotBooks/Six.txt"), six);
    EXPECT_EQ(NivelPiloto, 6);
}

TEST_F(PilotBooks, RemovalDeletesABookButNeverDemos) {
    // The name begins with "Demo" on purpose: the protection must compare the whole name, not its
    // start.
    folder.write("PilotBooks/Demolition.txt", "\"Demolition\"\r\n0\r\n0\r\n#2026-05-03 12:00:00#\r\n");
    folder.write("PilotBooks/Demolition.tmp", "left over");
    EXPECT_TRUE(remove_pilot_book("Demolition"));
    EXPECT_FALSE(folder.exists("PilotBooks/Demolition.txt"));
    EXPECT_FALSE(folder.exists("PilotBooks/Demolition.tmp"));
    // Letter case makes no difference to the protection, so each spelling has to be refused.
    for (const char* demo : {"Demo", "DEMO", "dEmO"}) {
        EXPECT_TRUE(is_demo_pilot(demo)) << demo;
        EXPECT_FALSE(remove_pilot_book(demo)) << demo;
    }
    EXPECT_TRUE(folder.exists("PilotBooks/Demo.txt"));
}

// A typed name becomes a file name and a quoted value.
TEST_F(PilotBooks, NamesThatCouldLeaveTheFolderOrBreakTheFileAreRefused) {
    struct Case {
        const char* name;
        bool acceptable;
    };
    // One dot is fine, as in "J. Lee", but two in a row are refused anywhere in the name. Bytes
    // above 127 pass, while a name of blanks alone doesn't. The escape \xF6 ends before the r,
    // which isn't a hex digit.
    const Case cases[] = {{"Anna Lee", true}, {"J\xF6rg", true},   {"O'Neill", true}, {"", false},
                          {"../Vant", false}, {"a/b", false},      {"a\\b", false},   {"..", false},
                          {"x..y", false},    {"say \"hi\"", false}, {"Lee, Anna", false}, {"tab\there", false},
                          {"   ", false},     {"J. Lee", true}};
    for (const Case& c : cases) EXPECT_EQ(pilot_name_acceptable(c.name), c.acceptable) << c.name;
    // This file lies exactly where "../Vant" would lead from PilotBooks, so a removal that skipped
    // the name check would delete it.
    folder.write("Vant.txt", "keep");
    EXPECT_FALSE(remove_pilot_book("../Vant"));
    EXPECT_TRUE(folder.exists("Vant.txt"));
}

TEST_F(PilotBooks, TheBookListShowsOneLineOfColumnsAndTheTitlePerEntry) {
    NombrePiloto = "Demo";
    // The fixture's Demo book has its four header lines and no entries, which gives this single
    // line.
    EXPECT_EQ(pilot_book_lines(), std::vector<std::string>{"No entry to the book"});

    folder.write("PilotBooks/Demo.txt",
                 "\"Demo\"\r\n8\r\n0\r\n#2026-06-01 10:00:00#\r\n"
                 "#2026-05-01 17:00:00#,\"ASW20\",\"AB\",\"Alpine\",#1899-12-30 11:05:00#,#1899-12-30 12:47:00#,"
                 "\"Training\"\r\n");
    const std::vector<std::string> lines = pilot_book_lines();
    // One entry makes three lines: the columns, the title indented by three blanks, and an empty
    // one.
    ASSERT_EQ(lines.size(), 3u);
    // Each replacement is as long as the blanks it covers, so the line stays 80 wide. The last
    // column is the flight time: 12:47 less 11:05 is 01:42.
    std::string want(80, ' ');
    want.replace(0, 8, "01.05.26");
    want.replace(9, 5, "ASW20");
    want.replace(19, 2, "AB");
    want.replace(26, 6, "Alpine");
    want.replace(36, 5, "11:05");
    want.replace(42, 5, "01:42");
    EXPECT_EQ(lines[0], want);
    EXPECT_EQ(lines[1], "   Training");
    EXPECT_EQ(lines[2], "");
}

// Names come from the file names alone, so empty books count. The extension matches in any letter
// case, only the last dot is cut off, and sorting ignores case. Demo is the fixture's.
TEST_F(PilotBooks, TheLoginListsEveryBookByItsName) {
    folder.write("PilotBooks/anna.txt", "");
    folder.write("PilotBooks/Zed.TXT", "");
    folder.write("PilotBooks/notes.doc", "");
    folder.write("PilotBooks/J. Lee.txt", "");
    EXPECT_EQ(pilot_book_names(), (std::vector<std::string>{"anna", "Demo", "J. Lee", "Zed"}));
}

}  // namespace vant::test

namespace vant::test {

// Texts stay Windows-1252 in files; the widgets get their Unicode (the euro sign is 0x80).
TEST(TextAtTheWidgets, Cp1252RoundTripsThroughQt) {
    // 0x80 and 0x9C are printable in Windows-1252 but control codes in Latin-1, so a Latin-1
    // conversion would fail here; 0xF6 alone is the same in both.
    const std::string cp1252 = "J\xF6rg \x80 \x9C";
    const QString shown = to_qt(cp1252);
    EXPECT_EQ(shown, QString::fromUtf8("J\xC3\xB6rg \xE2\x82\xAC \xC5\x93"));
    EXPECT_EQ(from_qt(shown), cp1252);
    // A character that Windows-1252 lacks becomes a question mark, so that direction loses text.
    EXPECT_EQ(from_qt(QString::fromUtf8("\xE2\x9C\x88")), "?");
}

}  // namespace vant::test
