// What a pilot reads on the pages of the generated starter world in a menu of 800 x 600: every
// label of the results on its background, every value of the results and the rosters whole, and
// the box of a competition that does not take the pilot yet.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <map>

#include "front/results_form.h"
#include "front/tests/front_fixture.h"
#include "menu/forms.h"
#include "menu/tests/results_file_builder.h"

namespace vant::test {

namespace {

// How well a text reads where it stands: within its area of the window's picture, the commonest
// colour is the ground and the colour that stands out most from it is the ink.
double text_contrast(const QImage& window, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area & window.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[window.pixel(x, y) | 0xFF000000u];
    if (counts.empty()) return 0;
    const auto ground = std::max_element(counts.begin(), counts.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    double best = 1;
    for (const auto& [colour, n] : counts) best = std::max(best, contrast_ratio(QColor(ground->first), QColor(colour)));
    return best;
}

// The area of a widget's text on its window: a check box's text beside its indicator.
QRect text_area(const QWidget& w) {
    QRect area = w.rect();
    if (const auto* box = qobject_cast<const QCheckBox*>(&w)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        area = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    return QRect(w.mapTo(w.window(), area.topLeft()), area.size());
}

// Every line of a list is shown whole: none is wider than the room the list shows text in, so
// no value waits behind a sideways scroll.
::testing::AssertionResult lines_whole(const QAbstractScrollArea& list, const QStringList& lines, int margin) {
    const QFontMetrics metrics(list.font());
    const int room = list.viewport()->width() - 2 * margin;
    for (const QString& line : lines) {
        const int width = metrics.horizontalAdvance(line.trimmed());
        if (width > room)
            return ::testing::AssertionFailure() << "\"" << line.trimmed().toStdString() << "\" takes " << width
                                                 << " pixels of " << room;
    }
    if (list.horizontalScrollBar()->maximum() > 0) return ::testing::AssertionFailure() << "the list scrolls sideways";
    return ::testing::AssertionSuccess();
}

// How well a label's own ink reads on what lies behind it: the window grabbed with the label
// and without it, and, of the pixels its text changes, the contrast most of them reach (a few
// letters over a light patch of a dark picture do not make the text readable).
double ink_contrast(QWidget& label) {
    QWidget& window = *label.window();
    const QRect area(label.mapTo(&window, QPoint(0, 0)), label.size());
    const QImage with = window.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    label.hide();
    const QImage without = window.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    label.show();
    std::vector<double> ratios;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ratios.push_back(contrast_ratio(QColor(with.pixel(x, y)), QColor(without.pixel(x, y))));
    if (ratios.size() < 10) return 0;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() * 3 / 4];
}

QStringList items(const QListWidget& list) {
    QStringList lines;
    for (int i = 0; i < list.count(); ++i) lines << list.item(i)->text();
    return lines;
}

}  // namespace

class ReadablePages : public MenuProgram {
protected:
    // A day flown by every pilot of the open competition's roster, as the simulator would write
    // it: each with the registration, name, country and glider of the roster.
    void first_day_flown_by_the_roster() {
        const int16_t pilots = NumGliders;
        ResultsFileBuilder file(date_serial(2026, 6, 1), pilots);
        for (int c = 1; c <= 3; ++c) file.day_values(c, 120000, 0.9f, 1000);
        file.flown_day(1, date_serial(2026, 6, 1));
        for (int p = 1; p <= pilots; ++p) {
            PilotDay d;
            d.score = static_cast<int16_t>(400 + 10 * p);
            d.registration = Gliders[p].Matricula;
            d.pilot = Gliders[p].Piloto;
            d.country = Gliders[p].Pais;
            d.glider = Gliders[p].Planeador;
            d.class_name = GliderTypes[Gliders[p].Tipo].Clase;
            d.start = date_serial(2026, 6, 1) + time_serial(12, 0, 0);
            d.elapsed = time_serial(1, 30, 0);
            d.km = 120;
            d.kmh = 80;
            file.pilot(1, p, d);
        }
        folder.write("Results/VantiaCup.dat", file.bytes());
    }
};

// The results of a day flown by the contest roster of the starter world: on each class's day page
// and on the overall page, with and without handicaps, every label reads on the dark picture and
// every line shows its country, "Vantia", whole and apart from its neighbours.
TEST_F(ReadablePages, TheResultsShowEveryValueWholeAndEveryLabelReadsOnThePicture) {
    start_and_log_in();
    FVantMenu& m = *vant_menu;
    ASSERT_NO_FATAL_FAILURE(open("Competitions", "VantiaCup"));
    ASSERT_GT(NumGliders, 0);
    ASSERT_EQ(Gliders[1].Pais, "Vantia");
    first_day_flown_by_the_roster();
    click(m.LBack);
    ASSERT_NO_FATAL_FAILURE(open("Competitions", "VantiaCup"));
    ASSERT_EQ(DiaCompeticion, 2);
    click(entry(m.CLCompetition, "Results"));
    ASSERT_NE(results_form, nullptr);
    FReport& form = *results_form;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    int lines_seen = 0;
    const auto check_page = [&](const std::string& page) {
        SCOPED_TRACE(page);
        QApplication::processEvents();
        const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (QWidget* label : std::initializer_list<QWidget*>{form.Label1, form.Label2, form.Label3, form.CHandicap}) {
            if (!label->isVisible()) continue;
            EXPECT_GE(text_contrast(shot, text_area(*label)), 4.5) << label->objectName().toStdString() << " "
                                                                   << label->property("text").toString().toStdString();
        }
        const QStringList lines = form.List1->toPlainText().split('\n', Qt::SkipEmptyParts);
        EXPECT_TRUE(lines_whole(*form.List1, lines, static_cast<int>(form.List1->document()->documentMargin())));
        EXPECT_TRUE(lines_whole(*form.List1, {form.Label2->text()}, 0)) << "the heading is as wide as the table";
        for (const QString& line : lines) {
            EXPECT_TRUE(fields_apart(line, {"Vantia"})) << line.toStdString();
            ++lines_seen;
        }
        keep(shot, ("results_" + page + ".png").c_str());
    };
    for (int c = 1; c <= 3; ++c) {
        QTest::mouseClick(form.CClass[c], Qt::LeftButton);
        check_page("day_class_" + std::to_string(c));
    }
    QTest::mouseClick(form.CClass[1], Qt::LeftButton);
    QTest::mouseClick(form.CDay[11], Qt::LeftButton);
    ASSERT_TRUE(form.CHandicap->isVisible());
    check_page("overall");
    QTest::mouseClick(form.CHandicap, Qt::LeftButton);
    ASSERT_TRUE(form.CHandicap->isChecked());
    check_page("overall_handicaps");
    EXPECT_GE(lines_seen, 2 * NumGliders) << "every pilot on a day page and with handicaps";
}

// The club's and the competition's rosters list every value whole at 800 x 600 and in a larger
// window, the airfield "Vantia Field" in the last column included, without a sideways scroll; the
// hint over the list and the page's title read on the picture behind them.
TEST_F(ReadablePages, TheRostersShowEveryValueWhole) {
    start_and_log_in();
    FVantMenu& m = *vant_menu;
    for (const QSize size : {QSize(800, 600), QSize(1200, 900)})
    for (const char* branch : {"Clubs", "Competitions"}) {
        SCOPED_TRACE(std::string(branch) + " at " + std::to_string(size.width()));
        m.resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m.size() == size; }, 5000));
        ASSERT_NO_FATAL_FAILURE(open(branch, std::string(branch) == "Clubs" ? "VantiaClub" : "VantiaCup"));
        click(entry(std::string(branch) == "Clubs" ? m.CLClub : m.CLCompetition, "Pilots"));
        ASSERT_TRUE(m.List1->isVisible());
        QApplication::processEvents();
        const QStringList lines = items(*m.List1);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines_whole(*m.List1, lines, 2));
        for (const QString& line : lines) EXPECT_TRUE(fields_apart(line, {"Vantia Field"})) << line.toStdString();
        EXPECT_LE(m.List1->geometry().right(), m.width()) << "the list stays inside the window";
        for (QLabel* label : {m.Label5, m.Label1}) {
            ASSERT_TRUE(label->isVisible());
            EXPECT_GE(ink_contrast(*label), 4.5) << label->text().toStdString();
        }
        keep(m.grab().toImage(), (std::string("roster_") + branch + "_" + std::to_string(size.width()) + ".png").c_str());
        click(m.LBack);
    }
}

// A trainee's club roster is greyed (the training glider is chosen for him), and still reads: its
// lines, the chosen one's too, at 4.5:1 or better on the greyed list.
TEST_F(ReadablePages, TheGreyedRosterOfATraineeReads) {
    folder.write("PilotBooks/Eva.txt", "\"Eva\"\r\n0\r\n0\r\n#2026-06-01 10:00:00#\r\n");
    start_and_log_in("Eva");
    FVantMenu& m = *vant_menu;
    ASSERT_NO_FATAL_FAILURE(open("Clubs", "VantiaClub"));
    ASSERT_EQ(TipoVuelo, 1);
    click(entry(m.CLClub, "Pilots"));
    ASSERT_TRUE(m.List1->isVisible());
    ASSERT_FALSE(m.List1->isEnabled()) << "the trainee does not choose";
    ASSERT_GT(m.List1->count(), 1);
    QApplication::processEvents();
    const QImage shot = m.grab().toImage().convertToFormat(QImage::Format_RGB32);
    keep(shot, "roster_training.png");
    bool chosen_seen = false;
    for (int row = 0; row < m.List1->count(); ++row) {
        chosen_seen = chosen_seen || m.List1->item(row)->isSelected();
        const QRect line = m.List1->visualItemRect(m.List1->item(row));
        const QRect area(m.List1->viewport()->mapTo(&m, line.topLeft()), line.size());
        EXPECT_GE(text_contrast(shot, area), 4.5) << m.List1->item(row)->text().toStdString()
                                                  << (m.List1->item(row)->isSelected() ? " (chosen)" : "");
    }
    EXPECT_TRUE(chosen_seen) << "the training glider is marked";
}

// A pilot who has passed two training tasks opens the starter competition: the box says what
// takes a pilot into a competition and which training tasks are still to pass.
TEST_F(ReadablePages, TheQualificationBoxSaysWhatIsMissing) {
    folder.write("PilotBooks/Eva.txt", "\"Eva\"\r\n2\r\n0\r\n#2026-06-01 10:00:00#\r\n");
    start_and_log_in("Eva");
    ASSERT_EQ(NivelPiloto, 2);
    messages.texts.clear();
    open("Competitions", "VantiaCup");
    ASSERT_EQ(messages.texts.size(), 1u);
    const std::string& box = messages.texts[0];
    EXPECT_EQ(box.rfind("Sorry, you are not qualified for glider competitions...", 0), 0u) << box;
    EXPECT_NE(box.find("training tasks 1 to 6"), std::string::npos) << box;
    EXPECT_NE(box.find("passed tasks 1 to 2"), std::string::npos) << box;
    for (const char* missing : {"3. Landing", "4. Take-off and Landing", "5. Get height!!", "6. Silver 'C' Distance"})
        EXPECT_NE(box.find(missing), std::string::npos) << missing << " in " << box;
    for (const char* passed : {"1. Steady-flight", "2. Take-off\n", "7. "})
        EXPECT_EQ(box.find(passed), std::string::npos) << passed << " in " << box;
    EXPECT_FALSE(entry(vant_menu->CLCompetition, "Fly")->isVisible()) << "the competition did not open";
}

}  // namespace vant::test
