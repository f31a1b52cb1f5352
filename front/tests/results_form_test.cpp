// The results form as a pilot uses it: opened from the competition's sub-menu, driven through its
// buttons with QTest, on a hand-built results file.
#include <QTest>

#include <cerrno>
#include <cstring>

#include "menu/results.h"
#include "front/results_form.h"
#include "front/tests/menu_window_fixture.h"
#include "menu/tests/results_file_builder.h"
#include "testing/own_mount.h"

namespace vant::test {

namespace {

// Only the score, the names and the class vary between pilots; the rest is fixed and consistent,
// 300 km in 2 hours giving 150 km/h. The expected table rows spell these values out ("12:00:00
// 2:00:00  300.0  150.0"), so a change here must be carried into them.
PilotDay flown(int16_t score, std::string reg, std::string name, std::string glider, std::string class_name) {
    PilotDay d;
    d.score = score;
    d.registration = std::move(reg);
    d.pilot = std::move(name);
    d.country = "Germany";
    d.glider = std::move(glider);
    d.class_name = std::move(class_name);
    d.start = at_time(12, 0, 0);
    d.elapsed = time_serial(2, 0, 0);
    d.km = 300;
    d.kmh = 150;
    return d;
}

// Empty parts are dropped, so an empty table gives an empty vector instead of one blank line. The
// blanks inside a row are kept, which lets the tests compare the column positions character by
// character.
std::vector<std::string> shown_lines(const FReport& form) {
    std::vector<std::string> lines;
    for (const QString& line : form.List1->toPlainText().split('\n', Qt::SkipEmptyParts)) lines.push_back(from_qt(line));
    return lines;
}

}  // namespace

// Puts the menu's globals in the state of a chosen competition, "Spring Cup" of 3 days with day 1
// next, and writes no results file. A test that needs flown days writes the file itself and moves
// DiaCompeticion on before it calls open(), since the window reads both as it opens.
class ResultsForm : public MenuWindowFixture {
protected:
    void SetUp() override {
        MenuWindowFixture::SetUp();
        // The pointer is not kept here: the tests reach the window through the global vant_menu.
        new FVantMenu();
        NombreClub = "Spring Cup";
        NombrePiloto = "Demo";
        RamaCarrera = "Competitions";
        TipoVuelo = 10;
        NumDiasTarea = 3;
        DiaCompeticion = 1;
        FechaVuelo = date_serial(2026, 6, 1);
    }
    void TearDown() override {
        // A test may end with the window open or already deleted by a reset. In the second case
        // the pointer is null and the delete does nothing.
        delete results_form;
        MenuWindowFixture::TearDown();
    }
    // Two flown days: Anna and Bert in the standard class, Carl in the 15 m class.
    void two_flown_days() {
        ResultsFileBuilder file(date_serial(2026, 6, 1), 3);
        // The first argument is the class, not the day: class 1 gets 300000 m, factor 0.8 and 1000
        // points, which the caption shows as 300.0 km, 1000 and 0.80000.
        file.day_values(1, 300000, 0.8f, 1000);
        file.day_values(2, 200000, 0.6f, 800);
        for (int day = 1; day <= 2; ++day) {
            // Anna is entered before Bert but scores less on both days, so a table in file order
            // would fail the tests. The totals are Anna 600 + 400 = 1000, Bert 700 + 500 = 1200
            // and Carl 900 + 900 = 1800.
            file.pilot(day, 1, flown(day == 1 ? 600 : 400, "D-1111", "Anna Berg", "ASW28", "Standard Class"));
            file.pilot(day, 2, flown(day == 1 ? 700 : 500, "D-2222", "Bert Cole", "Discus", "Standard Class"));
            file.pilot(day, 3, flown(900, "D-3333", "Carl Dahl", "LS8-18", "15 m Class"));
        }
        folder.write("Results/Spring Cup.dat", file.bytes());
        // The names are spaced differently from the pilots' gliders on purpose: "ASW 28" has to be
        // found for "ASW28", and "LS 8" for "LS8-18".
        folder.write("handicaps.txt", "ASW 28 = 108\r\nDiscus = 100\r\nLS 8 = 112\r\n");
        // Days 1 and 2 are flown, so the competition stands at day 3.
        DiaCompeticion = 3;
    }
    // Waits until the window is really on the screen, because the tests read sizes and visibility.
    // The checks are EXPECTs since an ASSERT cannot be used in a function that returns a value.
    // The reference is good only as long as the window lives, so it must not be used after a reset
    // that deletes it.
    FReport& open() {
        open_results_form();
        EXPECT_NE(results_form, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(results_form));
        return *results_form;
    }
    // The button arrays count from 1, so entry 0 is skipped. Each comparison adds 0 or 1, and a
    // result of 1 means the choice is exclusive.
    static int chosen_count(const std::array<QPushButton*, 4>& buttons) {
        int n = 0;
        for (int i = 1; i <= 3; ++i) n += FReport::button_colour(buttons[i]) == FReport::kChosen;
        return n;
    }
};

TEST_F(ResultsForm, DaysClassesAndTheOverallPageThroughTheButtons) {
    two_flown_days();
    FReport& form = open();
    EXPECT_FALSE(vant_menu->isEnabled());
    for (int i = 1; i <= 11; ++i) {
        // Button 11 is the overall page, not a day, so it is enabled along with the two flown days
        // while 3 to 10 are not.
        const bool flown_day = i <= 2 || i == 11;
        EXPECT_EQ(form.CDay[i]->isEnabled(), flown_day) << i;
        if (!flown_day) {
            EXPECT_EQ(FReport::button_colour(form.CDay[i]), FReport::kNotFlown) << i;
        }
    }
    EXPECT_EQ(form.CDay[11]->text(), "Overall");
    EXPECT_EQ(FReport::button_colour(form.CDay[1]), FReport::kChosen);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(form.CClass[i]->isVisible());
    EXPECT_EQ(chosen_count(form.CClass), 1);
    EXPECT_FALSE(form.CHandicap->isVisible());
    EXPECT_EQ(form.Label1->text(), "Standard Class - Spring Cup");
    // The day has no start recorded in this file, and its date then stands one day after the 1
    // June given to the builder. Where a test records the start with flown_day, the caption shows
    // that date instead.
    EXPECT_EQ(form.Label3->text(), "Day 1    02/06/2026      Distance =  300.0 km    Points = 1000    f =  0.80000");
    // The rows are in order of score within the class shown: Bert's 700 comes before Anna's 600,
    // and Carl is left out because he flies in the 15 m class.
    EXPECT_EQ(shown_lines(form),
              (std::vector<std::string>{
                  "  1   700   D-2222  Bert Cole    Germany Discus      12:00:00 2:00:00  300.0  150.0",
                  "  2   600   D-1111  Anna Berg    Germany ASW28       12:00:00 2:00:00  300.0  150.0"}));
    // The table box is as wide as the heading; the heading's columns stand over the table's.
    EXPECT_NEAR(form.width(), form.List1->width() * 1.2, 2);
    EXPECT_GT(form.Label2->x(), form.List1->x());

    QTest::mouseClick(form.CDay[2], Qt::LeftButton);
    EXPECT_EQ(form.DiaTabla, 2);
    EXPECT_EQ(FReport::button_colour(form.CDay[1]), FReport::kNotChosen);
    // The first 29 characters cover place, score, registration and name, which is enough to tell
    // the day: Bert has 500 on day 2 and 700 on day 1.
    EXPECT_EQ(shown_lines(form)[0].substr(0, 29), "  1   500   D-2222  Bert Cole");

    QTest::mouseClick(form.CClass[2], Qt::LeftButton);
    EXPECT_EQ(chosen_count(form.CClass), 1);
    EXPECT_EQ(FReport::button_colour(form.CClass[2]), FReport::kChosen);
    EXPECT_EQ(form.Label1->text(), "15 m Class - Spring Cup");
    ASSERT_EQ(shown_lines(form).size(), 1u);
    // Places are counted within the class, so Carl is first here although the file has him as
    // pilot 3.
    EXPECT_EQ(shown_lines(form)[0].substr(0, 29), "  1   900   D-3333  Carl Dahl");

    // Kept to compare twice: the overall page must be wider than this, and going back to a day
    // must bring the width back.
    const int day_width = form.width();
    QTest::mouseClick(form.CDay[11], Qt::LeftButton);
    EXPECT_TRUE(form.screen()->availableGeometry().contains(form.frameGeometry()));   // wider, still whole
    EXPECT_GT(form.width(), day_width);
    EXPECT_TRUE(form.CHandicap->isVisible());
    // The country column is as wide as "Germany" and a blank: the columns after it move on by two.
    EXPECT_TRUE(form.Label2->text().startsWith("Place Pnts  Reg     Pilot      Country   Glider   Day 1 Day 2"));
    EXPECT_TRUE(form.Label2->text().endsWith(" Day 9 Day 10"));
    // The class picked on the day page carries over to the overall page.
    EXPECT_EQ(form.Label3->text(), "15 m Class - Overall Results");
    EXPECT_EQ(shown_lines(form),
              std::vector<std::string>{"  1  1800 D-3333  Carl Dahl    Germany LS8-18      900   900"});

    // The handicap page merges the classes and divides scores by the handicap in percent. Carl's
    // 900 / 1.12 = 803.6 shows as 803 and his total 1800 / 1.12 = 1607.1 as 1607, so the total is
    // not the sum of the days shown. Anna's total, 1000 / 1.08 = 925.9, is rounded to 926 while
    // her days 555.6 and 370.4 are cut to 555 and 370.
    QTest::mouseClick(form.CHandicap, Qt::LeftButton);
    EXPECT_EQ(form.Label1->text(), "All Classes - Spring Cup");
    EXPECT_EQ(shown_lines(form),
              (std::vector<std::string>{"  1  1607 D-3333  Carl Dahl    Germany LS8-18 =112 803   803",
                                        "  2  1200 D-2222  Bert Cole    Germany Discus =100 700   500",
                                        "  3   926 D-1111  Anna Berg    Germany ASW28  =108 555   370"}));
    EXPECT_TRUE(messages.texts.empty());

    // The handicap button belongs to the overall page alone, so a return to a day must hide it,
    // and the size must shrink again.
    QTest::mouseClick(form.CDay[1], Qt::LeftButton);
    EXPECT_FALSE(form.CHandicap->isVisible());
    EXPECT_EQ(FReport::button_colour(form.CDay[11]), FReport::kNotChosen);
    EXPECT_EQ(FReport::button_colour(form.CDay[1]), FReport::kChosen);
    EXPECT_NEAR(form.width(), day_width, 1);

    form.close();
    EXPECT_TRUE(vant_menu->isEnabled());
}

// No results file is written, so the window has to open without a header to read: day 0, no day to
// pick, and the date that SetUp put in FechaVuelo.
TEST_F(ResultsForm, NoDayFlownOpensOnDayZeroWithAnEmptyTable) {
    FReport& form = open();
    for (int i = 1; i <= 10; ++i) EXPECT_FALSE(form.CDay[i]->isEnabled()) << i;
    EXPECT_TRUE(form.CDay[11]->isEnabled());
    EXPECT_TRUE(form.List1->toPlainText().isEmpty());
    EXPECT_EQ(form.DiaTabla, 0);
    EXPECT_TRUE(form.Label3->text().startsWith("Day 0    01/06/2026"));
    // "Overall" from day 0 shows the empty overall table.
    QTest::mouseClick(form.CDay[11], Qt::LeftButton);
    EXPECT_TRUE(form.List1->toPlainText().isEmpty());
    EXPECT_EQ(FReport::button_colour(form.CDay[11]), FReport::kChosen);
}

TEST_F(ResultsForm, DogfightShowsMotorWithoutClassesOrHandicaps) {
    TipoVuelo = 20;
    NumVueltas = 2;
    ResultsFileBuilder file(date_serial(2026, 6, 1), 2);
    // A score below zero must not drop the pilot from the table: both pages are checked for two
    // rows.
    file.pilot(1, 1, flown(-1, "W-1", "Red Baron", "Fokker", "Motor"));
    file.pilot(1, 2, flown(2, "W-2", "Blue Max", "Spad", "Motor"));
    folder.write("Results/Spring Cup.dat", file.bytes());
    DiaCompeticion = 2;
    FReport& form = open();
    EXPECT_EQ(form.NombreClase, "Motor");
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(form.CClass[i]->isVisible());
    EXPECT_TRUE(form.Label3->text().endsWith("km   Laps = 2"));
    EXPECT_EQ(shown_lines(form).size(), 2u);
    QTest::mouseClick(form.CDay[11], Qt::LeftButton);
    EXPECT_FALSE(form.CHandicap->isVisible());
    EXPECT_EQ(form.Label3->text(), "Motor - Overall Results");
    EXPECT_EQ(shown_lines(form).size(), 2u);
}

TEST_F(ResultsForm, ResetAsksDeletesClosesAndStartsTheCompetitionAgain) {
    two_flown_days();
    folder.write("Results/Spring Cup.txt", "report\r\n");
    folder.write("Results/Spring Cup.1", "track");
    // The resume snapshot is named after the pilot, "Demo", and not after the contest like the
    // other three files, but a reset has to remove it too.
    folder.write("Results/Demo.dat", "snapshot");
    // Set so that the check after the reset shows the flag being cleared.
    FinCompeticion = true;
    FReport& form = open();

    // Cancel comes first, while the files still exist: the question must be asked once and nothing
    // may be deleted or closed. The second click then answers Ok.
    messages.answer = MessageAnswer::Cancel;
    QTest::mouseClick(form.CReset, Qt::LeftButton);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Would you like to delete contest results?"});
    EXPECT_TRUE(folder.exists("Results/Spring Cup.dat"));
    EXPECT_TRUE(form.isVisible());

    messages.answer = MessageAnswer::Ok;
    QTest::mouseClick(form.CReset, Qt::LeftButton);
    for (const char* gone : {"Spring Cup.dat", "Spring Cup.txt", "Spring Cup.1", "Demo.dat"})
        EXPECT_FALSE(folder.exists(std::string("Results/") + gone)) << gone;
    // The window is deleted later, through a posted event, so the event has to be delivered before
    // results_form can be seen as null. From here on form refers to a deleted window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(results_form, nullptr);
    EXPECT_TRUE(vant_menu->isEnabled());
    EXPECT_EQ(DiaCompeticion, 1);
    EXPECT_FALSE(FinCompeticion);
    // The 3 in brackets is the number of days of the competition, NumDiasTarea.
    EXPECT_EQ(vant_menu->Label1->text(), "Spring Cup    Day 1 (3)");
    EXPECT_FALSE(vant_menu->Label1->isHidden());
    EXPECT_FALSE(vant_menu->LMultiplayer->isHidden());

    // The next opening finds no header.
    EXPECT_EQ(open().DiaTabla, 0);
}

// Reset where the results folder is read-only: every file that stays is said with its path and
// the system's reason, in a box, on standard error and in the menu's log; the results window
// stays with the results, and the main window names the day the files still give, not day 1.
TEST_F(ResultsForm, AResetThatCannotRemoveTheResultsSaysWhyAndShowsNoReset) {
    two_flown_days();
    folder.write("Results/Spring Cup.txt", "report\r\n");
    folder.write("Results/Spring Cup.1", "track");
    folder.write("Results/Demo.dat", "snapshot");
    folder.write("Competitions/Spring Cup.task", "3\r\n");
    // The header names the last day flown, as the simulator's write leaves it: day 3 is next.
    std::string results_bytes = folder.read("Results/Spring Cup.dat");
    const int16_t last_flown = 2;
    // The last flown day is a 16-bit number at bytes 8 and 9 of the file. It is copied bytewise
    // because the string's buffer is not an int16_t object.
    std::memcpy(&results_bytes[8], &last_flown, sizeof last_flown);
    folder.write("Results/Spring Cup.dat", results_bytes);
    // Set by hand to the text expected at the end, so a page that wrongly went back to day 1 would
    // show.
    vant_menu->Label1->setText("Spring Cup    Day 3 (3)");
    FReport& form = open();
    // Mounted only after the files are written and the window is open, as nothing can be written
    // to the folder from here on. Where the system does not allow the mount, the test is skipped.
    testing::OwnMount read_only(folder.root() / "Results", testing::OwnMount::Kind::read_only);
    if (!read_only.failure().empty()) GTEST_SKIP() << read_only.failure();
    messages.texts.clear();
    messages.answer = MessageAnswer::Ok;
    ::testing::internal::CaptureStderr();
    QTest::mouseClick(form.CReset, Qt::LeftButton);
    const std::string error_output = ::testing::internal::GetCapturedStderr();
    const std::string log = folder.read("VantMenu.log");
    // The reason is taken from the system for EROFS instead of being written out, so the test does
    // not depend on the wording of the C library.
    const std::string results = folder.root().string() + "/Results/", reason = std::strerror(EROFS);
    for (const std::string& said :
         {"The contest's report " + results + "Spring Cup.txt could not be removed: " + reason + ".",
          "The contest's results " + results + "Spring Cup.dat could not be removed: " + reason + ".",
          "The resume snapshot " + results + "Demo.dat could not be removed: " + reason + ".",
          "The day's track " + results + "Spring Cup.1 could not be removed: " + reason + "."}) {
        // The sentences are searched for and not compared as a list, since the boxes also hold the
        // question and their order does not matter.
        EXPECT_NE(std::find(messages.texts.begin(), messages.texts.end(), said), messages.texts.end())
            << "no box says: " << said;
        EXPECT_NE(error_output.find(said), std::string::npos) << said << "\non standard error:\n" << error_output;
        EXPECT_NE(log.find(said), std::string::npos) << said << "\nin the log:\n" << log;
    }
    for (const char* kept : {"Spring Cup.dat", "Spring Cup.txt", "Spring Cup.1", "Demo.dat"})
        EXPECT_TRUE(folder.exists(std::string("Results/") + kept)) << kept;
    // Delivers any pending deletion first; without it a window already marked for deletion would
    // still pass as kept.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(results_form, nullptr);
    EXPECT_TRUE(results_form->isVisible()) << "the results stay shown";
    EXPECT_EQ(DiaCompeticion, 3);
    EXPECT_EQ(vant_menu->Label1->text(), "Spring Cup    Day 3 (3)") << "the page shows no reset";
}

// A reset of which one file stays (the day's track, here a folder that is not empty): the results
// and the report are gone, and the window shows so at once: no day flown and an empty table. The
// competition starts again at day 1, and its page offers the multiplayer flight again.
TEST_F(ResultsForm, APartialResetShowsWhatTheFilesNowHold) {
    two_flown_days();
    folder.write("Results/Spring Cup.txt", "report\r\n");
    // Writing a file below "Spring Cup.1" makes that name a folder with something in it, which a
    // plain removal refuses. The other files can still go.
    folder.write("Results/Spring Cup.1/kept", "a file in the way");
    folder.write("Competitions/Spring Cup.task", "3\r\n");
    FinCompeticion = true;
    vant_menu->LMultiplayer->hide();   // as the page of a finished competition has it
    FReport& form = open();
    ASSERT_FALSE(shown_lines(form).empty());
    messages.texts.clear();
    messages.answer = MessageAnswer::Ok;
    QTest::mouseClick(form.CReset, Qt::LeftButton);
    // One text is the question, the other the single failure; the files that were removed give no
    // message.
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_NE(messages.texts[1].find("Spring Cup.1 could not be removed"), std::string::npos) << messages.texts[1];
    EXPECT_FALSE(folder.exists("Results/Spring Cup.dat"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(results_form, nullptr);
    EXPECT_TRUE(shown_lines(form).empty()) << shown_lines(form)[0];
    for (int i = 1; i <= 10; ++i) EXPECT_FALSE(form.CDay[i]->isEnabled()) << i;
    EXPECT_EQ(DiaCompeticion, 1);
    EXPECT_EQ(vant_menu->Label1->text(), "Spring Cup    Day 1 (3)");
    EXPECT_FALSE(vant_menu->LMultiplayer->isHidden());
}

// Each day's page gives its own day's distance, points and factor, as that day's records keep them:
// the header holds the last day's alone.
TEST_F(ResultsForm, EachDaysCaptionGivesThatDaysOwnFigures) {
    ResultsFileBuilder file(date_serial(2026, 6, 1), 2);
    file.flown_day(1, date_serial(2026, 6, 1) + time_serial(11, 0, 0));
    // The arguments are day, class, metres, factor and points. Both classes fly the same distance
    // but differ in factor and points, so a caption that took the wrong class would show.
    file.records_day_values(1, 1, 88100, 0.5f, 600);
    file.records_day_values(1, 2, 88100, 0.7f, 650);
    file.flown_day(2, date_serial(2026, 6, 2) + time_serial(11, 0, 0));
    file.records_day_values(2, 1, 123300, 0.9f, 1000);
    file.records_day_values(2, 2, 123300, 0.95f, 1050);
    // The header gets day 2's figures for both classes. A day 1 page that read them from here
    // would show 123.3 km instead of 88.1.
    file.day_values(1, 123300, 0.9f, 1000);
    file.day_values(2, 123300, 0.95f, 1050);
    for (int day = 1; day <= 2; ++day) {
        file.pilot(day, 1, flown(500, "D-1111", "Anna Berg", "ASW28", "Standard Class"));
        file.pilot(day, 2, flown(600, "D-3333", "Carl Dahl", "LS8-18", "15 m Class"));
    }
    folder.write("Results/Spring Cup.dat", file.bytes());
    DiaCompeticion = 3;
    FReport& form = open();
    struct Case { int day, class_button; const char* caption; };
    // The values written above, in the caption's formats.
    const Case cases[] = {
        {1, 1, "Day 1    01/06/2026      Distance =   88.1 km    Points =  600    f =  0.50000"},
        {2, 1, "Day 2    02/06/2026      Distance =  123.3 km    Points = 1000    f =  0.90000"},
        {1, 2, "Day 1    01/06/2026      Distance =   88.1 km    Points =  650    f =  0.70000"},
        {2, 2, "Day 2    02/06/2026      Distance =  123.3 km    Points = 1050    f =  0.95000"},
    };
    for (const Case& c : cases) {
        // Class and day are picked with separate clicks and each must leave the other alone, as
        // the cases go through all four pairs on one open window.
        QTest::mouseClick(form.CClass[c.class_button], Qt::LeftButton);
        QTest::mouseClick(form.CDay[c.day], Qt::LeftButton);
        EXPECT_EQ(form.Label3->text().toStdString(), c.caption) << "day " << c.day << ", class " << c.class_button;
    }
}

TEST_F(ResultsForm, ContestEntryListsTheDayReportAndSelectsItsLastLine) {
    folder.write("Results/Spring Cup.txt", "Day 1  Spring Cup\r\nWinner Bert Cole\r\n");
    Lee_Contest(*vant_menu);
    QListWidget* book = vant_menu->LBook;
    ASSERT_EQ(book->count(), 2);
    EXPECT_EQ(book->item(1)->text().trimmed(), "Winner Bert Cole");
    // The line has 17 characters and the list entry 80: the rows are filled up to a fixed width,
    // which is why the other check trims its text.
    EXPECT_EQ(book->item(0)->text().size(), 80);
    EXPECT_EQ(book->currentRow(), 1);
    EXPECT_FALSE(book->isHidden());
}

}  // namespace vant::test
