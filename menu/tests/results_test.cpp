// The competition's tables made from a hand-built results file: day rankings (ties, dogfight
// keys, pilots who did not start), the overall ranking with and without handicaps, the handicap
// lookup, the reset's files and the day report list.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "menu/menu.h"
#include "menu/results.h"
#include "menu/tests/results_file_builder.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "testing/temp_program_folder.h"

namespace vant::test {

namespace {

// Turns crafted competition files into tables and compares the resulting text with literal lines,
// so that order, column widths and number formats are fixed together. The ranking tests fill a
// ResultsFileBuilder, store its bytes in a temporary folder under the name held in NombreClub, and
// only then call day_table or overall_table, which find the file by that name. The flight type,
// the laps and the competition day reach those functions through globals. The fixture therefore
// resets the globals before each test, and a test changes them before its call.
const std::string kStandard = "Standard Class";

// Builds a pilot's day that counts as started, because the default start is noon on 2 June 2026
// and not 0. Passing 0 as the start makes a pilot who did not start. Elapsed time, distance, speed
// and penalty stay 0 until the test sets them.
PilotDay started(int16_t score, std::string reg, std::string name, std::string country, std::string glider,
                 std::string class_name, double start = at_time(12, 0, 0)) {
    PilotDay d;
    d.score = score;
    d.registration = std::move(reg);
    d.pilot = std::move(name);
    d.country = std::move(country);
    d.glider = std::move(glider);
    d.class_name = std::move(class_name);
    d.start = start;
    return d;
}

}  // namespace

// GoogleTest builds a new fixture object for each test, so files and recorded messages do not
// carry over from one test to the next. The globals do outlive it, which is why SetUp sets them
// again.
class Results : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets come before the assignments below, which would otherwise be lost.
        reset_records_globals();
        reset_menu_globals();
        messages.install();
        // This name is also the file name: write() stores "Results/Spring Cup.dat", so the two
        // must change together. The pilot's name plays the same part for "Demo.dat" in the reset
        // test.
        NombreClub = "Spring Cup";
        NombrePiloto = "Demo";
        TipoVuelo = 10;
        NumVueltas = 0;
        // The session date, 1 June, differs from the 2 June of at_time(), so a caption shows which
        // of them it was made from when there is no results file.
        FechaVuelo = date_serial(2026, 6, 1) + time_serial(10, 0, 0);
    }
    // The message recorder is a member and dies with the fixture. Clearing the hook keeps a later
    // message box from reaching a destroyed object.
    void TearDown() override { set_message_box_hook(nullptr); }
    void write(const ResultsFileBuilder& file) { folder.write("Results/Spring Cup.dat", file.bytes()); }

    // Two flown days of four pilots and a tow plane: Carl flies the 15 m class, Dora misses day 1.
    void two_days() {
        // Five pilots per day fix where the records lie: pilot 3 of day 2 goes to record (2 - 1) x
        // 5 + 3 = 8, at byte 8 x 179 = 1432. Every day must therefore keep the same pilot numbers.
        ResultsFileBuilder file(date_serial(2026, 6, 1), 5);
        file.day_values(1, 300000, 0.8f, 1000);
        file.pilot(1, 1, started(600, "D-1111", "Anna Berg", "Germany", "ASW28", kStandard));
        file.pilot(1, 2, started(500, "D-2222", "Bert Cole", "Austria", "Discus", kStandard));
        file.pilot(1, 3, started(700, "D-3333", "Carl Dahl", "Denmark", "LS8-18", "15 m Class"));
        // The start of 0, not the score of 0, marks the missed day. In the overall tables her day
        // 1 column is blank where a started day would show a number.
        PilotDay dora = started(0, "D-4444", "Dora Eck", "France", "LS4", kStandard, 0);
        file.pilot(1, 4, dora);
        file.pilot(1, 5, started(50, "D-EFGH", "Ernst Gil", "Italy", "Tug", "Motor"));
        file.pilot(2, 1, started(400, "D-1111", "Anna Berg", "Germany", "ASW28", kStandard));
        file.pilot(2, 2, started(550, "D-2222", "Bert Cole", "Austria", "Discus", kStandard));
        file.pilot(2, 3, started(650, "D-3333", "Carl Dahl", "Denmark", "LS8-18", "15 m Class"));
        file.pilot(2, 4, started(300, "D-4444", "Dora Eck", "France", "LS4", kStandard));
        file.pilot(2, 5, started(50, "D-EFGH", "Ernst Gil", "Italy", "Tug", "Motor"));
        write(file);
        // One past the last flown day: the overall tables made from this file have columns for
        // days 1 and 2. The dogfight test likewise sets 2 for its single day.
        DiaCompeticion = 3;
    }
    // Covers the forms an entry may take: a title line without a value, a name with a blank where
    // the roster has none, a name whose value stands on the following line, and an index of 0.
    void handicap_file() {
        folder.write("handicaps.txt", "Handicap list 2026\r\nASW 28 = 108\r\nDiscus\r\nLS4 = 104\r\nLS 8 = 0\r\n");
    }

    testing::TempProgramFolder folder;
    RecordedMessages messages;
};

// Anna, Bert and Emil all have 600 points, so speed decides: Anna's 90.5 beats 88 although hers is
// the last of the five records. Dora's place shows that a pilot who did not start is still listed.
TEST_F(Results, DayTableRanksByScoreThenSpeedAndListsNonStartersWithoutTimes) {
    ResultsFileBuilder file(date_serial(2026, 6, 1), 5);
    file.day_values(1, 300000, 0.8f, 1000);
    file.day_values(2, 250000, 0.5f, 900);
    PilotDay anna = started(600, "D-1111", "Anna Berg", "Germany", "ASW28", kStandard, at_time(12, 0, 0));
    anna.elapsed = time_serial(1, 5, 3);
    anna.km = 300;
    anna.kmh = 90.5f;
    PilotDay bert = started(600, "D-2222", "Bert Cole", "Austria", "Discus", kStandard, at_time(12, 10, 0));
    // Ten hours fill all eight characters of the time column, so the expected line runs start and
    // time together as "12:10:0010:00:00". A shorter time such as 1:05:03 gets a leading blank.
    bert.elapsed = time_serial(10, 0, 0);
    bert.km = 300;
    bert.kmh = 88;
    // The only penalty in the file, and so the only expected line with a last column; a penalty of
    // 0 prints nothing.
    bert.penalty = 25;
    PilotDay emil = started(600, "D-5555", "Emil Falk", "Sweden", "Discus", kStandard, at_time(12, 20, 0));
    emil.elapsed = time_serial(3, 0, 0);
    emil.km = 300;
    emil.kmh = 88;
    // Without a start both time columns are blank, but distance and speed are still printed, here
    // 12.5 and 0.0.
    PilotDay dora = started(0, "D-4444", "Dora Eck", "France", "LS4", kStandard, 0);
    dora.km = 12.5f;
    // Emil ties with Bert and comes after him (roster order); Carl flies another class.
    file.pilot(1, 1, bert);
    file.pilot(1, 2, emil);
    file.pilot(1, 3, started(700, "D-3333", "Carl Dahl", "Denmark", "LS8-18", "15 m Class"));
    file.pilot(1, 4, dora);
    file.pilot(1, 5, anna);
    write(file);

    const DayTable table = day_table(1, 1, kStandard);
    EXPECT_EQ(table.day, 1);
    EXPECT_EQ(table.pilots_per_day, 5);
    // The header holds the distance in metres, so 300000 becomes 300.0 km. It carries 1 June and
    // names no day, while the caption for day 1 is expected to say 2 June.
    EXPECT_EQ(table.caption, "Day 1    02/06/2026      Distance =  300.0 km    Points = 1000    f =  0.80000");
    const std::vector<std::string> expected = {
        "  1   600   D-1111  Anna Berg    Germany ASW28       12:00:00 1:05:03  300.0   90.5",
        "  2   600   D-2222  Bert Cole    Austria Discus      12:10:0010:00:00  300.0   88.0   25.0",
        "  3   600   D-5555  Emil Falk    Sweden  Discus      12:20:00 3:00:00  300.0   88.0",
        "  4     0   D-4444  Dora Eck     France  LS4                            12.5    0.0",
    };
    // The countries are whole: their column is as wide as the longest and a blank, two more than
    // the layout's, and the heading's words from "Glider" on move with the columns.
    const std::string heading = day_heading();
    // A search with rfind from position 0 can match only at the start of the string, so this tests
    // the beginning of the heading and leaves its end open.
    EXPECT_EQ(heading.rfind("Place Score   Reg     Pilot    Country     Glider    Start    Time", 0), 0u) << heading;
    EXPECT_GE(heading.size(), expected[1].size()) << "the heading reaches as far as a line with a penalty";
    EXPECT_EQ(table.lines, expected);

    // Class index 2 picks the header's second values; the class name picks the records.
    const DayTable fifteen = day_table(1, 2, "15 m Class");
    EXPECT_EQ(fifteen.caption, "Day 1    02/06/2026      Distance =  250.0 km    Points =  900    f =  0.50000");
    ASSERT_EQ(fifteen.lines.size(), 1u);
    EXPECT_EQ(fifteen.lines[0].substr(0, 29), "  1   700   D-3333  Carl Dahl");
    // The class is matched with its letter case.
    EXPECT_TRUE(day_table(1, 1, "standard class").lines.empty());
}

// A pilot who ended the day in the air has the day's estimate of distance and speed, and his points,
// but no time: he did not finish.
TEST_F(Results, AnUnfinishedPilotShowsHisStartAndNoTime) {
    ResultsFileBuilder file(date_serial(2026, 6, 1), 1);
    file.day_values(1, 123300, 1, 1000);
    // A start with an elapsed time of 0 blanks the time column alone; a start of 0 would blank the
    // start as well.
    PilotDay own = started(87, "D-1111", "Anna Berg", "Germany", "ASW28", kStandard, at_time(11, 0, 55));
    own.km = 123.3f;
    own.kmh = 124.7f;
    file.pilot(1, 1, own);
    write(file);
    const DayTable table = day_table(1, 1, kStandard);
    ASSERT_EQ(table.lines.size(), 1u);
    EXPECT_EQ(table.lines[0], "  1    87   D-1111  Anna Berg    Germany ASW28       11:00:55          123.3  124.7");
}

TEST_F(Results, NegativeScoresRankBelowSmallerNegativeOnesAndUnreadableKeysLast) {
    ResultsFileBuilder file(date_serial(2026, 6, 1), 4);
    // His 5 points are the best score of the four, so only the speed set on the next line can send
    // him to the last place.
    PilotDay damaged = started(5, "D", "Dan", "X", "G", kStandard);
    damaged.kmh = std::numeric_limits<float>::quiet_NaN();
    file.pilot(1, 1, damaged);
    file.pilot(1, 2, started(-3, "A", "Ann", "X", "G", kStandard));
    file.pilot(1, 3, started(-1, "B", "Ben", "X", "G", kStandard));
    // -10000 needs six characters and the score column has five, so the line shows asterisks. The
    // pilot is still ranked by his real score, below -3.
    file.pilot(1, 4, started(-10000, "C", "Cid", "X", "G", kStandard));
    write(file);
    std::vector<std::string> order;
    for (const std::string& line : day_table(1, 1, kStandard).lines) order.push_back(line.substr(0, 9));
    // A speed that is not a number leaves the key unreadable: that pilot goes last.
    EXPECT_EQ(order, (std::vector<std::string>{"  1    -1", "  2    -3", "  3 *****", "  4     5"}));
}

// Day 1 flown on 21 June, day 2 on 23 June: each day shows the date it was flown, also from a
// header that names day 1 only.
TEST_F(Results, EachDayShowsTheDateItWasFlown) {
    // The builder starts with a date of 0 and the pilots' starts lie in June 2026, so the 2025
    // dates expected below can come only from what flown_day() writes.
    ResultsFileBuilder file(0, 1);
    file.day_values(1, 300000, 0.8f, 1000);
    file.pilot(1, 1, started(600, "D-1111", "Anna Berg", "Germany", "ASW28", kStandard));
    file.flown_day(1, date_serial(2025, 6, 21) + time_serial(11, 0, 0));
    write(file);
    EXPECT_EQ(day_table(1, 1, kStandard).caption.substr(0, 19), "Day 1    21/06/2025");

    file.pilot(2, 1, started(500, "D-1111", "Anna Berg", "Germany", "ASW28", kStandard));
    // This call renames the header to day 2 and gives it the new date. Record 1 keeps 21 June, and
    // that is what lets day 1 still show its own date afterwards.
    file.flown_day(2, date_serial(2025, 6, 23) + time_serial(11, 0, 0));
    write(file);
    EXPECT_EQ(day_table(1, 1, kStandard).caption.substr(0, 19), "Day 1    21/06/2025");
    EXPECT_EQ(day_table(2, 1, kStandard).caption.substr(0, 19), "Day 2    23/06/2025");

    // A header without its records' dates: the header's date is that of the day it names.
    ResultsFileBuilder bare(date_serial(2025, 6, 21), 1);
    bare.day_values(1, 300000, 0.8f, 1000);
    bare.pilot(1, 1, started(600, "D-1111", "Anna Berg", "Germany", "ASW28", kStandard));
    // The day number is patched into a copy of the bytes, at offset 8 of the header, because
    // flown_day() would also write the date into the records, which this case has to leave without
    // one.
    std::string bytes = bare.bytes();
    const int16_t one = 1;
    std::memcpy(&bytes[8], &one, sizeof one);
    folder.write("Results/Spring Cup.dat", bytes);
    EXPECT_EQ(day_table(1, 1, kStandard).caption.substr(0, 19), "Day 1    21/06/2025");
}

TEST_F(Results, DogfightDayRanksByScorePlusHundredWithTheLapsCaption) {
    // Flight type 20 is the dogfight here and 10 the soaring contest. It must be set before
    // day_table() is called, as the caption then gives the laps in place of points and factor.
    TipoVuelo = 20;
    NumVueltas = 3;
    ResultsFileBuilder file(date_serial(2026, 6, 1), 3);
    file.day_values(1, 12345, 0, 0);
    // The scores -1, 3 and 0 stand in roster order and must come out as 3, 0, -1: a negative score
    // ranks below zero and is not dropped.
    file.pilot(1, 1, started(-1, "W-1", "Red Baron", "Germany", "Fokker", "Motor"));
    file.pilot(1, 2, started(3, "W-2", "Blue Max", "France", "Spad", "Motor"));
    file.pilot(1, 3, started(0, "W-3", "Snoop", "England", "Camel", "Motor"));
    write(file);
    const DayTable table = day_table(1, 1, "Motor");
    EXPECT_EQ(table.caption, "Day 1    02/06/2026      Distance =   12.3 km   Laps = 3");
    ASSERT_EQ(table.lines.size(), 3u);
    EXPECT_EQ(table.lines[0].substr(0, 28), "  1     3   W-2     Blue Max");
    EXPECT_EQ(table.lines[1].substr(0, 28), "  2     0   W-3     Snoop   ");
    EXPECT_EQ(table.lines[2].substr(0, 29), "  3    -1   W-1     Red Baron");
}

TEST_F(Results, WithoutAHeaderTheDayIsZeroOnTheSessionDate) {
    // The missing file has to be tried first, since the second round creates an empty one. Both
    // must give the same table: day 0 although day 1 is asked for, and -1 pilots per day.
    for (bool empty_file : {false, true}) {
        if (empty_file) folder.write("Results/Spring Cup.dat", "");
        const DayTable table = day_table(1, 1, kStandard);
        EXPECT_EQ(table.day, 0);
        EXPECT_EQ(table.pilots_per_day, -1);
        EXPECT_TRUE(table.lines.empty());
        EXPECT_EQ(table.caption, "Day 0    01/06/2026      Distance =    0.0 km    Points =    0    f =  0.00000");
    }
}

TEST_F(Results, OverallOfAClassSumsStartedDaysAndTakesTheIdentityFromDayOne) {
    two_days();
    const OverallTable table = overall_table(5, kStandard, false);
    EXPECT_EQ(table.title, "Standard Class - Spring Cup");
    EXPECT_EQ(table.caption, "Standard Class - Overall Results");
    // Carl (another class) and Ernst (the tow plane) total 0 and are left out.
    const std::vector<std::string> expected = {
        "  1  1050 D-2222  Bert Cole    Austria Discus      500   550",
        "  2  1000 D-1111  Anna Berg    Germany ASW28       600   400",
        "  3   300 D-4444  Dora Eck     France  LS4               300",
    };
    // Bert's 500 + 550 = 1050 puts him ahead of Anna's 600 + 400 = 1000, although she won day 1.
    EXPECT_EQ(table.lines, expected);
    // No handicap table exists in this test; with handicaps turned off that must not raise a
    // message.
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(Results, OverallWithHandicapsRanksAllScoredClassesTogether) {
    two_days();
    handicap_file();
    const OverallTable table = overall_table(5, kStandard, true);
    EXPECT_EQ(table.title, "All Classes - Spring Cup");
    EXPECT_EQ(table.caption, "All Classes - Overall Results");
    // LS8-18 is listed as "LS 8" with index 0: it counts as flown. ASW28 is "ASW 28" at 108,
    // Discus takes the next line's 104, the tow plane's "Motor" adds nothing.
    const std::vector<std::string> expected = {
        "  1  1350 D-3333  Carl Dahl    Denmark LS8-18 =100 700   650",
        "  2  1010 D-2222  Bert Cole    Austria Discus =104 480   528",
        "  3   926 D-1111  Anna Berg    Germany ASW28  =108 555   370",
        "  4   288 D-4444  Dora Eck     France  LS4               288",
    };
    EXPECT_EQ(table.lines, expected);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(Results, OverallWithoutAHandicapTableSaysSoOnceAndCountsEveryGliderAsFlown) {
    two_days();
    const OverallTable table = overall_table(5, kStandard, true);
    const std::string said = "The handicap table " + folder.root().string() +
                             "/handicaps.txt was not found: every glider counts with factor 1.";
    // Comparing the whole list also checks the count: one message, however many gliders are looked
    // up.
    EXPECT_EQ(messages.texts, std::vector<std::string>{said});
    ASSERT_EQ(table.lines.size(), 4u);
    EXPECT_EQ(table.lines[0], "  1  1350 D-3333  Carl Dahl    Denmark LS8-18 =100 700   650");
    // With factor 1 Bert keeps his raw 500 + 550 = 1050, where the table's 104 would make it 1010.
    EXPECT_EQ(table.lines[1].substr(0, 9), "  2  1050");
}

TEST_F(Results, DogfightOverallKeepsPilotsWithoutPoints) {
    TipoVuelo = 20;
    ResultsFileBuilder file(date_serial(2026, 6, 1), 3);
    file.pilot(1, 1, started(0, "W-1", "Snoop", "England", "Camel", "Motor"));
    file.pilot(1, 2, started(-1, "W-2", "Red Baron", "Germany", "Fokker", "Motor"));
    file.pilot(1, 3, started(3, "W-3", "Blue Max", "France", "Spad", "Motor"));
    write(file);
    DiaCompeticion = 2;
    std::vector<std::string> heads;
    for (const std::string& line : overall_table(3, "Motor", false).lines) heads.push_back(line.substr(0, 27));
    EXPECT_EQ(heads, (std::vector<std::string>{"  1     3 W-3     Blue Max ", "  2     0 W-1     Snoop    ",
                                               "  3    -1 W-2     Red Baron"}));
    // A soaring contest leaves a pilot without points out.
    TipoVuelo = 10;
    // The same file gives one line now: the pilot with 0 and the one with -1 are both left out,
    // and only the 3 points remain.
    EXPECT_EQ(overall_table(3, "Motor", false).lines.size(), 1u);
}

TEST_F(Results, HandicapLooksUpTheNameOrItsVariant) {
    // Asked once before the table exists. The values expected further down hold only if this first
    // miss is not remembered.
    EXPECT_FLOAT_EQ(Handicap("ASW28"), 1.0f);   // no table at all
    folder.write("handicaps.txt",
                 "Club handicaps\r\nASW 28 = 108\r\nDiscus\r\nLS4 = 104\r\nDG 808 =  118.5 (flapped)\r\n"
                 "LS 8 = 0\r\nZero = -5\r\nNothing =\r\n");
    // Blanks round the name, letter case, and a hyphen in place of a blank do not prevent a match,
    // and text after the number is ignored. An index of 0, a negative or absent one, and an
    // unknown or empty name all give 1. An index of 108 gives 100 / 108, about 0.926.
    const struct {
        const char* name;
        float factor;
    } cases[] = {
        {"ASW28", 100.0f / 108},   {"  asw28  ", 100.0f / 108}, {"Discus", 100.0f / 104},
        {"LS4", 100.0f / 104},     {"DG-808", 100.0f / 118.5f}, {"LS8-18", 1.0f},
        {"Zero", 1.0f},            {"Nimbus", 1.0f},            {"", 1.0f},
        {"Nothing", 1.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Handicap(c.name), c.factor) << c.name;
}

TEST_F(Results, ResetDeletesTheCompetitionsFilesAndTheResumeSnapshotOnly) {
    // The number of task days bounds the numbered files: .1 and .2 are deleted, while .3 lies
    // beyond the range and has to survive.
    NumDiasTarea = 2;
    for (const char* name : {"Spring Cup.txt", "Spring Cup.dat", "Spring Cup.1", "Spring Cup.2", "Spring Cup.3",
                             "Demo.dat", "Other.dat"})
        folder.write(std::string("Results/") + name, "x");
    delete_contest_results();
    for (const char* gone : {"Spring Cup.txt", "Spring Cup.dat", "Spring Cup.1", "Spring Cup.2", "Demo.dat"})
        EXPECT_FALSE(folder.exists(std::string("Results/") + gone)) << gone;
    EXPECT_TRUE(folder.exists("Results/Spring Cup.3"));
    EXPECT_TRUE(folder.exists("Results/Other.dat"));
    delete_contest_results();   // nothing left to delete: no failure
}

TEST_F(Results, DayReportLinesAreEightyCharacters) {
    // Without a report file the list is one placeholder line, which is not padded to the width of
    // the others.
    EXPECT_EQ(contest_report_lines(), std::vector<std::string>{"No entry to the book"});
    folder.write("Results/Spring Cup.txt", "Day 1\r\n" + std::string(85, 'x') + "\r\n");
    const std::vector<std::string> lines = contest_report_lines();
    // The line break that ends the file adds no third, empty line, and the carriage returns are
    // not part of the text.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Day 1" + std::string(75, ' '));
    EXPECT_EQ(lines[1], std::string(80, 'x'));
}

}  // namespace vant::test
