// A new pilot's first evening on the smallest screen the menu is made for, 800 x 600 with its
// window manager: every window that evening opens lies inside the screen, every control of it can
// be reached (scrolled to where the window scrolls), and Return presses its default button.
// The test command's own desktop is larger: front.SmallScreen runs these tests on a desktop of
// 800 x 600 of their own, and they skip on any other.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "front/results_form.h"
#include "front/tests/menu_window_fixture.h"
#include "lobby/forms.h"
#include "map/map_form.h"
#include "menu/forms.h"
#include "menu/tests/results_file_builder.h"
#include "platform/process/process.h"
#include "setup/designer/designer_form.h"
#include "setup/settings/key_definition.h"
#include "setup/settings/settings_dialog.h"
#include "testing/installed_random.h"

namespace vant::test {
namespace {

std::string name_of(const QWidget* w) {
    const QString text = w->property("text").toString();
    return w->metaObject()->className() + (text.isEmpty() ? std::string() : " \"" + text.toStdString() + "\"");
}

// Every control of a window the pilot can reach: inside the window, or inside a scroll area of it
// once the area has scrolled it into sight.
::testing::AssertionResult every_control_reachable(QWidget* window) {
    for (QWidget* c : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) ||
                             qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractSlider*>(c) ||
                             qobject_cast<QAbstractItemView*>(c);
        if (!control || !c->isVisibleTo(window)) continue;
        QRect seen = window->rect();
        for (QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(c)) {
                const QRect in_page(c->mapTo(area->widget(), QPoint()), c->size());
                area->ensureVisible(in_page.center().x(), in_page.center().y(), c->width() / 2 + 1, c->height() / 2 + 1);
                QApplication::processEvents();
                seen = QRect(area->viewport()->mapTo(window, QPoint()), area->viewport()->size());
                break;
            }
        const QRect at(c->mapTo(window, QPoint()), c->size());
        if (!seen.contains(at) || !window->rect().contains(seen))
            return ::testing::AssertionFailure() << name_of(c) << " at " << text_of(at) << " is out of reach in "
                                                 << text_of(seen) << " of a window of " << text_of(window->rect());
    }
    return ::testing::AssertionSuccess();
}

class SmallScreen : public MenuWindowFixture {
protected:
    void SetUp() override {
        if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no display";
        if (QGuiApplication::primaryScreen()->size() != QSize(800, 600))
            GTEST_SKIP() << "runs on the 800 x 600 desktop of front.SmallScreen";
        MenuWindowFixture::SetUp();
        // A first start: no joystick axis (the login opens the settings), no window size stored.
        folder.copy_world(VANT_STARTER_WORLD);
        reset_records_globals();
        EjesJoystick[1] = 0;
        Windowed = true;
        MenuIzquierda = 0;
        MenuArriba = 0;
        ASSERT_TRUE(Escribe_Ini());
        reset_records_globals();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != vant_menu && w->isVisible()) w->close();
        QTest::qWait(10);
        MenuWindowFixture::TearDown();
    }
    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The window lies inside the screen with every control in reach; Return, where the focus
    // stands when it opens, presses its default button (none for a window without one).
    void expect_usable(QWidget* window, QAbstractButton* default_button, const char* name) {
        SCOPED_TRACE(name);
        ASSERT_NE(window, nullptr);
        const QRect frame = settled_frame(window);
        const QRect area = window->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(frame)) << text_of(frame) << " on " << text_of(area);
        EXPECT_TRUE(every_control_reachable(window));
        // The screen as the pilot sees it, beside the test program, for a person to look at.
        window->screen()->grabWindow(0).save(QCoreApplication::applicationDirPath() + "/small_screen_" +
                                             QString(name).replace(' ', '_') + ".png");
        if (!default_button) return;
        window->activateWindow();
        // The keys go to the focus wherever the window manager left the activation.
        (void)QTest::qWaitForWindowActive(window, 2000);
        QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
        // Said before the key: the window may be gone after it.
        const std::string what = "Return on " + name_of(focus) + " presses " + default_button->text().toStdString();
        QSignalSpy pressed(default_button, &QAbstractButton::clicked);
        QTest::keyClick(focus, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(pressed.count(), 1) << what;
    }
    // A modal window runs a loop of its own: it is looked at from inside that loop, once shown.
    template <class Window>
    void when_shown(std::function<void(Window*)> look) {
        auto* poll = new QTimer(vant_menu);
        poll->setInterval(50);
        QObject::connect(poll, &QTimer::timeout, [poll, look] {
            Window* w = top_level<Window>();
            if (!w) return;
            poll->stop();
            poll->deleteLater();
            look(w);
        });
        poll->start();
    }

    // A pilot's second evening: an axis assigned, so that the login opens no settings.
    void set_an_axis() {
        ASSERT_TRUE(Lee_Ini());
        EjesJoystick[1] = 1;
        ASSERT_TRUE(Escribe_Ini());
        reset_records_globals();
    }
    void log_in_demo() {
        ASSERT_TRUE(Inicia_Menu());
        ASSERT_NE(entry_form, nullptr);
        QTest::keyClicks(entry_form->Text1, "Demo");
        QTest::keyClick(entry_form->Text1, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(entry_form, nullptr);
    }

    vant::testing::InstalledRandom random;   // the designer's and the map's loads draw numbers
};

TEST_F(SmallScreen, EveryWindowOfAFirstEveningFitsAndAnswersReturn) {
    ASSERT_TRUE(Inicia_Menu());
    ASSERT_NE(entry_form, nullptr);
    QTest::keyClicks(entry_form->Text1, "Demo");
    expect_usable(entry_form, entry_form->Command1, "login");
    QApplication::processEvents();
    ASSERT_EQ(entry_form, nullptr) << "Return logs in";
    FVantMenu& m = *vant_menu;
    const QRect main_frame = settled_frame(&m);
    EXPECT_TRUE(m.screen()->availableGeometry().contains(main_frame)) << "main window: " << text_of(main_frame);

    // Without an axis the login opens the settings; Return there is OK, which saves them.
    ASSERT_NE(settings_dialog, nullptr) << "the first login opens the settings";
    const auto saved = std::filesystem::last_write_time(folder.root() / "Vant.ini");
    expect_usable(settings_dialog, settings_dialog->cmdOk, "settings");
    EXPECT_EQ(settings_dialog, nullptr) << "Return is its OK";
    EXPECT_NE(std::filesystem::last_write_time(folder.root() / "Vant.ini"), saved) << "OK writes the settings";
    EXPECT_TRUE(m.isEnabled());

    // "Configuration" opens them again, and "Key Definition" the key mapping over them.
    click(entry_of(m.CMenu, "Configuration"));
    ASSERT_NE(settings_dialog, nullptr);
    const auto keys_saved = std::filesystem::last_write_time(folder.root() / "Keys.def");
    when_shown<FKeyDefinition>([this](FKeyDefinition* keys) { expect_usable(keys, keys->Command1, "key definition"); });
    settings_dialog->CKeyDefinition->click();
    EXPECT_EQ(top_level<FKeyDefinition>(), nullptr) << "Return is its Save";
    EXPECT_NE(std::filesystem::last_write_time(folder.root() / "Keys.def"), keys_saved) << "Save writes the keys";
    settings_dialog->cmdCancel->click();
    EXPECT_TRUE(m.isEnabled());

    // A box of the program's own, shown for real.
    install_vantmenu();
    when_shown<QMessageBox>([this](QMessageBox* box) { expect_usable(box, box->button(QMessageBox::Ok), "message box"); });
    EXPECT_EQ(message_box("You must select a plane first", MessageButtons::OkCancel), MessageAnswer::Ok);
    messages.install();

    click(entry_of(m.CMenu, "About"));
    About* about = top_level<About>();
    expect_usable(about, about ? about->Command1 : nullptr, "About box");
    QTest::qWait(10);
    EXPECT_EQ(top_level<About>(), nullptr) << "Return is its OK";
    EXPECT_TRUE(m.isEnabled());

    click(entry_of(m.CMenu, "Planes"));
    ASSERT_NE(glider_designer, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return glider_designer->loaded(); }, 60000));
    expect_usable(glider_designer, nullptr, "designer");
    glider_designer->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return glider_designer == nullptr; }, 10000));

    click(entry_of(m.CMenu, "Clubs"));
    ASSERT_EQ(m.FClubs->count(), 1);
    QTest::mouseClick(m.FClubs->viewport(), Qt::LeftButton, {}, m.FClubs->visualItemRect(m.FClubs->item(0)).center());
    click(m.LGo);
    click(entry_of(m.CLClub, "Map"));
    FMapa* map = top_level<FMapa>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return map->loaded(); }, 30000));
    expect_usable(map, nullptr, "map");
    map->close();
    QTest::qWait(10);
    m.LBack_Click();
    m.LBack_Click();

    // The lobby: the sessions dialog, and over it the scheduling form its "Add" opens.
    click(entry_of(m.CMenu, "Join on-line"));
    QWidget* sessions = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "   On-line Sessions") sessions = w;
    expect_usable(sessions, nullptr, "sessions");
    open_schedule(false);
    QDialog* schedule = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) schedule = d;
    expect_usable(schedule, schedule ? schedule->findChild<QPushButton*>("COk") : nullptr, "scheduling");
    if (schedule) schedule->close();
}

// VantiaCup after its two days, on a pilot's second evening (an axis assigned, so no settings at
// the login): "Results" opens on the first day's page, whole on the screen with every button in
// reach, and so do the second day's page and the overall one.
TEST_F(SmallScreen, EveryPageOfTheResultsFits) {
    ASSERT_NO_FATAL_FAILURE(set_an_axis());
    constexpr int16_t kPilots = 12;
    const double first_day = date_serial(2026, 7, 1);
    ResultsFileBuilder file(first_day, kPilots);
    const char* names[] = {"Karl", "Lena", "Marco", "Nina", "Oskar", "Paula", "Quentin", "Rosa", "Stefan", "Tina", "Ugo", "Demo"};
    for (int16_t day = 1; day <= 2; ++day) {
        file.flown_day(day, first_day + day - 1);
        for (int16_t p = 1; p <= kPilots; ++p) {
            PilotDay d;
            d.score = static_cast<int16_t>(1000 - 37 * p);
            d.registration = "D-C" + std::string(p < 10 ? "0" : "") + std::to_string(p);
            d.pilot = names[p - 1];
            d.country = "Vantia";
            d.glider = p <= 5 ? "Club15" : "Racer15";
            d.class_name = p <= 5 ? "Standard Class" : "15 m Class";
            d.start = first_day + day - 1 + time_serial(13, 0, 0);
            d.elapsed = time_serial(2, 10, p);
            d.km = 180, d.kmh = 83;
            file.pilot(day, p, d);
        }
    }
    file.day_values(1, 180000, 0.9f, 1000);
    file.day_values(2, 180000, 0.9f, 1000);
    folder.write("Results/VantiaCup.dat", file.bytes());

    ASSERT_NO_FATAL_FAILURE(log_in_demo());
    FVantMenu& m = *vant_menu;
    click(entry_of(m.CMenu, "Competitions"));
    const QList<QListWidgetItem*> cup = m.FCompetitions->findItems("VantiaCup", Qt::MatchExactly);
    ASSERT_EQ(cup.size(), 1);
    m.FCompetitions->setCurrentItem(cup[0]);
    click(m.LGo);
    click(entry_of(m.CLCompetition, "Results"));
    ASSERT_NE(results_form, nullptr);
    ASSERT_EQ(results_form->DiaTabla, 1);
    expect_usable(results_form, nullptr, "results day 1");
    click(results_form->CDay[2]);
    ASSERT_EQ(results_form->DiaTabla, 2);
    expect_usable(results_form, nullptr, "results day 2");
    click(results_form->CDay[11]);
    expect_usable(results_form, nullptr, "results overall");
}

// The box the menu shows after a flight whose files could not all be kept: the simulator's heading
// and a sentence for each of five files, each naming its whole path. It lies inside the screen,
// and it breaks only the lines too wide for it: the heading stays one line, and a sentence breaks
// between its words, each path whole on a line. The paths are in a program folder of a length the
// test knows, as a pilot's may be named: in the test's temporary folder, a long one would leave
// them too wide for a line, and rightly broken.
TEST_F(SmallScreen, TheBoxOfALostResultFitsAndBreaksOnlyItsLongLines) {
    ASSERT_NO_FATAL_FAILURE(set_an_axis());
    ASSERT_NO_FATAL_FAILURE(log_in_demo());
    const std::string home = "/home/pilot/Vantoria";
    const std::string results = home + "/Results/";
    const std::string full = " could not be written: No space left on device.";
    const std::vector<std::string> paths = {results + "Zo\xEB.dat", results + "VantiaCup.1", results + "VantiaCup.dat",
                                            results + "VantiaCup.txt",
                                            home + "/PilotBooks/Zo\xEB.txt"};
    const std::vector<std::string> said = {kResultNotKeptText,
                                           "The flight's resume snapshot " + paths[0] + full,
                                           "The day's track " + paths[1] + full,
                                           "The day's results " + paths[2] + full,
                                           "The day report " + paths[3] + full,
                                           "The flight's line in the pilot book " + paths[4] + full};
    std::string text;
    for (const std::string& line : said) text += (text.empty() ? "" : "\r\n") + line;
    install_vantmenu();
    QStringList shown;
    int width = 0;
    QFont font;
    when_shown<QMessageBox>([&](QMessageBox* box) {
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        width = label->contentsRect().width();
        font = label->font();
        // The label's lines, laid out as it lays them out: each of its paragraphs in its font and width.
        for (QString paragraph : label->text().split(u'\n')) {
            paragraph.remove(u'\r');
            QTextLayout layout(paragraph, label->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                QString part = paragraph.mid(line.textStart(), line.textLength());
                shown << part.remove(QChar(0x2060)).remove(QChar(0x200B)).trimmed();
            }
            layout.endLayout();
        }
        expect_usable(box, box->button(QMessageBox::Ok), "lost result box");
    });
    EXPECT_EQ(message_box(text), MessageAnswer::Ok);
    messages.install();
    ASSERT_GT(width, 0) << "no box came up";
    const QFontMetrics metrics(font);
    for (const std::string& line : said) {
        const QString whole = to_qt(line);
        if (metrics.horizontalAdvance(whole) <= width) {
            EXPECT_TRUE(shown.contains(whole)) << line << " is broken";
        }
    }
    EXPECT_TRUE(shown.contains(to_qt(kResultNotKeptText))) << shown.join("|\n").toStdString();
    EXPECT_GT(shown.size(), static_cast<qsizetype>(said.size())) << "the sentences too wide for the box are broken";
    for (const std::string& path : paths)
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString& l) { return l.contains(to_qt(path)); }))
            << path << " in:\n" << shown.join("|\n").toStdString();
}

}  // namespace
}  // namespace vant::test
