// The lists of the club and competition pages on the real widgets: the pilot book and the contest
// report beside the sub-menu's entries, and the task text of a long club task above the bottom
// row, where "Back" and "Go" still take the pilot's clicks.
#include <QRegularExpression>
#include <QScrollBar>

#include "front/tests/front_fixture.h"

namespace vant::test {
namespace {

// A club task of `point_lines` point lines in the starter world's form: turnpoints "2) WP2"
// onwards, then the final point "N) Landing area" at the club's field.
std::string club_task(int point_lines) {
    static const char* const kPlaces[] = {"E5*21.09' N38*05.40'", "E5*15.46' N38*16.20'", "E5*35.14' N38*08.64'",
                                          "E5*21.09' N38*28.07'", "E5*32.33' N38*21.60'"};
    std::string text = "1\r\nDay 1\r\n21-Jun-2025\r\n"
                       "Triangle       Start: Line      Turn: FAI_Sector  Finish: Line         1000 5000 500 1000\r\n"
                       "Points:          Longitud/Latitud      Dis       Description\r\n";
    for (int k = 2; k <= point_lines; ++k)
        text += std::to_string(k) + ") WP" + std::to_string(k) + std::string(11, ' ') + kPlaces[k % 5] + "   20.0km\r\n";
    text += std::to_string(point_lines + 1) + ") Landing area  E5*08.43' N38*06.48'   20.6km\r\nWind 10, 240\r\n";
    return text;
}

// A point line of the task text: its number, name, both coordinates whole (the minute sign
// too), the leg and its unit, each apart from the next.
::testing::AssertionResult listed_apart(const QString& line, const QString& number, const QString& name) {
    QStringList fields = {number + ")", name};
    const QStringList words = line.mid(line.indexOf(name) + name.size()).split(' ', Qt::SkipEmptyParts);
    if (words.size() < 4) return ::testing::AssertionFailure() << "too few fields in \"" << line.toStdString() << "\"";
    for (int i = 0; i < 2; ++i)
        if (!QRegularExpression("^[EW]\\d+\\*\\d\\d\\.\\d\\d'$|^[NS]\\d+\\*\\d\\d\\.\\d\\d'$").match(words[i]).hasMatch())
            return ::testing::AssertionFailure() << "a coordinate is cut: \"" << line.toStdString() << "\"";
    if (!QRegularExpression("^\\d+\\.\\d$").match(words[2]).hasMatch() || words[3] != "km")
        return ::testing::AssertionFailure() << "no leg in \"" << line.toStdString() << "\"";
    fields << words[0] << words[1] << words[2] + " km";
    return fields_apart(line, fields);
}

class PageLists : public MenuProgram {
protected:
    // A click where the pilot sees the control: it goes to whatever the window shows there.
    void click_where_shown(QWidget* w) {
        QTest::mouseClick(vant_menu->windowHandle(), Qt::LeftButton, {}, w->geometry().center());
        QApplication::processEvents();
    }
    // The window shows the list itself at every point of it: its lines and its scroll bars.
    static void expect_uncovered(FVantMenu& m, QListWidget* list) {
        ASSERT_TRUE(list->isVisible());
        const QRect r = list->geometry();
        for (int y = r.top(); y <= r.bottom(); y += 2)
            for (int x = r.left(); x <= r.right(); x += 2) {
                QWidget* at = m.childAt(x, y);
                if (at != list && !list->isAncestorOf(at)) {
                    FAIL() << "at " << x << "," << y << " the window shows "
                           << (at ? at->metaObject()->className() + (" \"" + at->property("text").toString() + "\"").toStdString()
                                  : std::string("nothing"));
                }
            }
    }
    static std::vector<std::string> rows_of(const QListWidget* list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().trimmed().toStdString());
        return rows;
    }
};

// The pilot book of a pilot with many flights (it scrolls) and the contest report after a day.
TEST_F(PageLists, TheBookAndTheContestReportStandClearOfTheEntries) {
    std::string book = "\"Demo\"\r\n8\r\n0\r\n#2025-06-21 10:00:00#\r\n";
    for (int i = 0; i < 20; ++i)
        book += "#2026-05-01 17:00:00#,\"Trainer\",\"AB\",\"VantiaClub\",#1899-12-30 11:05:00#,"
                "#1899-12-30 12:47:00#,\"Flight " + std::to_string(i) + "\"\r\n";
    folder.write("PilotBooks/Demo.txt", book);
    start_and_log_in();
    FVantMenu& m = *vant_menu;

    ASSERT_NO_FATAL_FAILURE(open("Clubs", "VantiaClub"));
    click(entry(m.CLClub, "Pilot Book"));
    EXPECT_TRUE(m.LBook->verticalScrollBar()->isVisible()) << "a book longer than its list";
    expect_uncovered(m, m.LBook);
    // The club's ten letters fill its column: the time of the launch still stands apart.
    EXPECT_TRUE(fields_apart(m.LBook->item(0)->text(), {"01.05.26", "Trainer", "AB", "VantiaClub", "11:05", "01:42"}));
    keep(m.grab().toImage(), "menu_pilot_book.png");

    click(m.LBack);
    click(m.LBack);
    ASSERT_NO_FATAL_FAILURE(open("Competitions", "VantiaCup"));
    folder.write("day1.dat", results_after_day(1));
    folder.write("day1.txt", "Day 1\r\n  Standard Class:  Anna  won with 600\r\n  15 m Class:      Dora  won with 469\r\n"
                             "  Open Class:        no winner\r\n        Player order 1   (Standard Class)\r\n\r\n");
    place_stand_in_simulator("cp day1.dat Results/VantiaCup.dat; cp day1.txt Results/VantiaCup.txt");
    fly_with_first_glider(*vant_menu, entry(m.CLCompetition, "Fly"));
    ASSERT_TRUE(m.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts.back());
    click(m.LGo);
    wait_for_simulator();
    ASSERT_EQ(m.Label1->text().toStdString(), "VantiaCup    Day 2 (2)");
    click(entry(m.CLCompetition, "Contest"));
    const std::vector<std::string> rows = rows_of(m.LBook);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "15 m Class:      Dora  won with 469"), rows.end());
    expect_uncovered(m, m.LBook);
    keep(m.grab().toImage(), "menu_contest_report.png");
}

// Ten turnpoints and the final point: the listing keeps above the bottom row, every line of it
// can be scrolled to, and "Back" and "Go" answer where the pilot sees them.
TEST_F(PageLists, AnElevenPointTaskLeavesBackAndGoFree) {
    folder.write("Clubs/VantiaClub.tmp", club_task(11));
    place_stand_in_simulator();
    start_and_log_in();
    FVantMenu& m = *vant_menu;
    ASSERT_NO_FATAL_FAILURE(open("Clubs", "VantiaClub"));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "Back" : "Go");
        fly_with_first_glider(*vant_menu, entry(m.CLClub, "Fly"));
        ASSERT_TRUE(m.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts.back());
        ASSERT_EQ(std::count_if(LTask.begin(), LTask.end(), [](const std::string& l) { return l.find(") ") < 6; }), 11);
        QListWidget* text = m.LTaskAux;
        ASSERT_TRUE(text->isVisible());
        EXPECT_EQ(text->count(), static_cast<int>(LTask.size()) + 1) << "the lines and the row after the title";
        EXPECT_TRUE(m.rect().contains(text->geometry()));
        for (const QLabel* bottom : {m.LBack, m.LGo}) EXPECT_LT(text->geometry().bottom(), bottom->y());
        QListWidgetItem* last = text->item(text->count() - 1);
        EXPECT_EQ(last->text().left(16).toStdString(), "12) Landing area");
        EXPECT_TRUE(listed_apart(last->text(), "12", "Landing area"));
        EXPECT_TRUE(listed_apart(text->item(text->count() - 2)->text(), "11", "WP11"));
        text->scrollToItem(last);
        const QRect shown = text->visualItemRect(last);
        EXPECT_GE(shown.top(), 0);
        EXPECT_LE(shown.bottom(), text->viewport()->height() - 1);

        if (round == 0) {
            keep(m.grab().toImage(), "menu_eleven_point_task.png");
            click_where_shown(m.LBack);
            EXPECT_FALSE(m.LGo->isVisible()) << "the page was left";
            EXPECT_FALSE(text->isVisible());
            EXPECT_TRUE(entry(m.CLClub, "Fly")->isVisible());
        } else {
            click_where_shown(m.LGo);
            EXPECT_GT(simulator_pid, 0) << (messages.texts.empty() ? "" : messages.texts.back());
            wait_for_simulator();
            EXPECT_EQ(simulator_starts(), 1);
        }
    }
}

// The largest task the reader accepts shows as one list: no widget per line or per point.
TEST_F(PageLists, TheLargestAcceptedTaskShowsAsOneList) {
    constexpr int kPointLines = kMostRoutePoints - 2;
    folder.write("Clubs/VantiaClub.tmp", club_task(kPointLines));
    start_and_log_in();
    FVantMenu& m = *vant_menu;
    ASSERT_NO_FATAL_FAILURE(open("Clubs", "VantiaClub"));
    const qsizetype widgets_before = m.findChildren<QWidget*>().size();

    fly_with_first_glider(*vant_menu, entry(m.CLClub, "Fly"));
    ASSERT_TRUE(m.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts.back());
    for (const std::string& said : messages.texts) EXPECT_EQ(said, "You must select a plane first") << "the file is accepted";
    EXPECT_GE(NumPuntosRuta, kPointLines);
    ASSERT_EQ(m.LTaskAux->count(), static_cast<int>(LTask.size()) + 1);
    EXPECT_LT(m.LTaskAux->geometry().bottom(), m.LBack->y());
    // The names the plan has room for, and nothing per line of the text.
    EXPECT_LT(m.findChildren<QWidget*>().size() - widgets_before, 1000);
    QListWidgetItem* last = m.LTaskAux->item(m.LTaskAux->count() - 1);
    EXPECT_TRUE(last->text().startsWith(QString::number(kPointLines + 1) + ") Landing area"));
    EXPECT_TRUE(listed_apart(last->text(), QString::number(kPointLines + 1), "Landing area"));
    const QString before_last = QString::number(kPointLines);
    EXPECT_TRUE(listed_apart(m.LTaskAux->item(m.LTaskAux->count() - 2)->text(), before_last, "WP" + before_last));

    click_where_shown(m.LBack);
    EXPECT_FALSE(m.LTaskAux->isVisible());
    EXPECT_TRUE(entry(m.CLClub, "Fly")->isVisible());
}

// The competition's task listing as "Fly" shows it: the coordinates of every point stand under
// their title, and each description under its own, to the pixel.
TEST_F(PageLists, TheCompetitionsTaskListingLinesItsColumnsUp) {
    start_and_log_in();
    FVantMenu& m = *vant_menu;
    ASSERT_NO_FATAL_FAILURE(open("Competitions", "VantiaCup"));
    fly_with_first_glider(m, entry(m.CLCompetition, "Fly"));
    ASSERT_TRUE(m.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts.back());
    const QFontMetrics metrics(m.LTaskAux->font());
    const auto x_of = [&metrics](const QString& line, qsizetype column) { return metrics.horizontalAdvance(line.left(column)); };
    QString titles;
    int points = 0;
    for (int i = 0; i < m.LTaskAux->count(); ++i) {
        const QString line = m.LTaskAux->item(i)->text();
        if (line.startsWith("Points:")) titles = line;
        const QRegularExpressionMatch point = QRegularExpression("^\\d+\\) .*?([EW]\\d)[^k]*km *(\\S)?").match(line);
        if (titles.isEmpty() || !point.hasMatch()) continue;
        ++points;
        EXPECT_EQ(x_of(line, point.capturedStart(1)), x_of(titles, titles.indexOf("Longitud/Latitud")))
            << "the coordinates of \"" << line.toStdString() << "\"";
        if (point.hasCaptured(2)) {
            EXPECT_EQ(x_of(line, point.capturedStart(2)), x_of(titles, titles.indexOf("Description")))
                << "the description of \"" << line.toStdString() << "\"";
        }
    }
    EXPECT_GE(points, 3) << "the day's turnpoints and its finish";
    keep(m.grab().toImage(), "menu_competition_task.png");
}

}  // namespace
}  // namespace vant::test
