// Where the menu's windows come on a pilot's desktop (the virtual screen with its window manager):
// the main window as "Exit" left it, never smaller than its entries nor off the screen, and every
// window it opens whole inside the screen's usable area, driven through real widgets.
#include <QScreen>
#include <QTest>

#include <string>
#include <tuple>
#include <vector>

#include "front/results_form.h"
#include "front/tests/menu_window_fixture.h"
#include "map/map_form.h"
#include "setup/designer/designer_form.h"
#include "setup/settings/settings_dialog.h"
#include "testing/installed_random.h"

namespace vant::test {
namespace {

class WindowPlacement : public MenuWindowFixture {
protected:
    void SetUp() override {
        if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no display";
        MenuWindowFixture::SetUp();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != vant_menu && w->isVisible()) w->close();
        QTest::qWait(10);
        MenuWindowFixture::TearDown();
    }

    // The usable area of the screen the main window is on: the whole 1280 x 1024 desktop here.
    static QRect area() { return vant_menu->screen()->availableGeometry(); }

    // A start of the program on its folder, after any earlier one in this test has gone.
    void start() {
        delete entry_form;
        delete vant_menu;
        MemoriaCompartida.close();
        reset_records_globals();
        ASSERT_TRUE(Inicia_Menu());
        ASSERT_NE(entry_form, nullptr);
    }
    void log_in() {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(entry_form));
        QTest::keyClicks(entry_form->Text1, "Demo");
        QTest::keyClick(entry_form->Text1, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(entry_form, nullptr);
    }
    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        QApplication::processEvents();
    }
    // "Clubs" or "Competitions", its only entry, and "Go": the sub-menu is up.
    void open_branch(const QString& branch) {
        FVantMenu& m = *vant_menu;
        click(entry_of(m.CMenu, branch));
        QListWidget* list = branch == "Clubs" ? m.FClubs : m.FCompetitions;
        ASSERT_EQ(list->count(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        click(m.LGo);
        ASSERT_EQ(EstadoMenu, "Fly") << (messages.texts.empty() ? "" : messages.texts[0]);
    }
    void expect_inside(QWidget* window, const char* name) {
        ASSERT_NE(window, nullptr) << name;
        const QRect frame = settled_frame(window);
        EXPECT_TRUE(area().contains(frame)) << name << ": " << text_of(frame) << " on " << text_of(area());
    }
    vant::testing::InstalledRandom random;   // the designer's and the map's loads draw numbers
};

// "Exit" stores the window's own size, framed; the next start opens the window at that size.
// The pilot had never stored a height, and made the window larger before leaving.
TEST_F(WindowPlacement, ExitAfterAResizeStoresTheWindowTheNextStartOpens) {
    use_starter_world(12000, 0);
    start();
    log_in();
    settled_frame(vant_menu);
    vant_menu->resize(1002, 750);
    ASSERT_TRUE(QTest::qWaitFor([] { return vant_menu->size() == QSize(1002, 750); }, 5000));
    const QSize framed = settled_frame(vant_menu).size();
    click(entry_of(vant_menu->CMenu, "Exit"));
    EXPECT_FALSE(vant_menu->isVisible());
    reset_records_globals();
    ASSERT_TRUE(Lee_Ini());
    EXPECT_EQ(MenuIzquierda, framed.width() * kTwipsPerPixel);
    EXPECT_EQ(MenuArriba, framed.height() * kTwipsPerPixel);

    start();
    EXPECT_EQ(vant_menu->size(), QSize(1002, 750));
    expect_inside(vant_menu, "main window");
    expect_inside(entry_form, "login");
}

// Whatever "\Vant.ini" holds, the window comes whole on the screen and large enough for every
// main-menu entry to show its caption whole; the login stands on the screen above it.
TEST_F(WindowPlacement, AStoredSizeNeverGivesAWindowOffTheScreenOrTooSmallForItsEntries) {
    const struct {
        int32_t width, height;   // twips, as stored
        const char* what;
    } cases[] = {
        {15030, 2250, "the 150 pixels the old Exit stored"},
        {60000, 60000, "larger than the screen"},
        {1500, 1500, "a hundred pixels square"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        use_starter_world(c.width, c.height);
        start();
        expect_inside(entry_form, "login");
        expect_inside(vant_menu, "main window");
        log_in();
        FVantMenu& m = *vant_menu;
        for (size_t i = 1; i < m.CMenu.size(); ++i) {
            const QLabel* e = m.CMenu[i];
            ASSERT_TRUE(e->isVisible());
            const QFontMetrics metrics(e->font());
            EXPECT_LE(metrics.horizontalAdvance(e->text()), e->width()) << e->text().toStdString();
            EXPECT_LE(metrics.height(), e->height()) << e->text().toStdString();
            EXPECT_TRUE(m.rect().contains(e->geometry())) << e->text().toStdString();
        }
    }
}

// Every window the menu opens comes whole inside the screen, over a window of 800 x 600 that the
// pilot has moved down and right; the club and competition lists stay inside the main window.
TEST_F(WindowPlacement, EverySecondaryWindowOpensInsideTheScreen) {
    use_starter_world(12000, 9000);
    start();
    log_in();
    FVantMenu& m = *vant_menu;
    settled_frame(&m);
    m.move(440, 390);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.frameGeometry().topLeft() == QPoint(440, 390); }, 5000));
    expect_inside(&m, "main window");

    click(entry_of(m.CMenu, "Configuration"));
    expect_inside(settings_dialog, "settings");
    settings_dialog->close();
    ASSERT_TRUE(m.isEnabled());

    click(entry_of(m.CMenu, "About"));
    expect_inside(top_level<About>(), "About box");
    click(top_level<About>()->Command1);
    ASSERT_TRUE(m.isEnabled());

    click(entry_of(m.CMenu, "Planes"));
    expect_inside(glider_designer, "designer");
    ASSERT_TRUE(QTest::qWaitFor([] { return glider_designer->loaded() && glider_designer->Timer2->isActive(); }, 60000));
    glider_designer->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return glider_designer == nullptr; }, 10000));
    ASSERT_TRUE(m.isEnabled());

    for (const QString branch : {"Clubs", "Competitions"}) {
        click(entry_of(m.CMenu, branch));
        QListWidget* list = branch == "Clubs" ? m.FClubs : m.FCompetitions;
        ASSERT_TRUE(list->isVisible());
        EXPECT_TRUE(m.rect().contains(list->geometry())) << branch.toStdString() << " list: " << text_of(list->geometry());
        m.LBack_Click();
    }

    open_branch("Clubs");
    click(entry_of(m.CLClub, "Map"));
    FMapa* map = top_level<FMapa>();
    expect_inside(map, "map");
    ASSERT_TRUE(QTest::qWaitFor([&] { return map->loaded(); }, 30000));
    map->close();
    QTest::qWait(10);
    ASSERT_TRUE(m.isEnabled());
    m.LBack_Click();

    open_branch("Competitions");
    click(entry_of(m.CLCompetition, "Results"));
    expect_inside(results_form, "results");
    // The overall page is wider than a day's: it too stays on the screen.
    ASSERT_NE(results_form, nullptr);
    click(results_form->CDay[11]);
    expect_inside(results_form, "overall results");
    results_form->close();
    ASSERT_TRUE(m.isEnabled());
}

// Three starts on a fresh folder, "Exit" between them: the first one has no size stored, the later
// ones the framed size the first "Exit" stored. Each lays its pages out at the same place in the
// window (the main menu's entries, the list screen's world map, list, "Back" and "Go"), and on
// the list screen "Back" and "Go" stand below the world map, inside the window.
TEST_F(WindowPlacement, EveryStartLaysThePagesOutAtTheSamePlace) {
    use_starter_world(0, 0);
    struct Layout {
        QSize inner;
        QRect first_entry, last_entry, map, list, back, go;
    };
    std::vector<Layout> starts;
    QSize framed;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("start " + std::to_string(run));
        start();
        log_in();
        FVantMenu& m = *vant_menu;
        framed = settled_frame(&m).size();
        Layout l;
        l.inner = m.size();
        l.first_entry = m.CMenu[1]->geometry();
        l.last_entry = m.CMenu.back()->geometry();
        click(entry_of(m.CMenu, "Clubs"));
        ASSERT_TRUE(m.Image3->isVisible() && m.LBack->isVisible() && m.LGo->isVisible());
        l.map = m.Image3->geometry();
        l.list = m.FClubs->geometry();
        l.back = m.LBack->geometry();
        l.go = m.LGo->geometry();
        m.grab().save(QCoreApplication::applicationDirPath() + "/menu_clubs_start_" + QString::number(run) + ".png");
        for (const QRect& label : {l.back, l.go}) {
            EXPECT_FALSE(label.intersects(l.map)) << text_of(label) << " over the map at " << text_of(l.map);
            EXPECT_TRUE(m.rect().contains(label)) << text_of(label);
        }
        starts.push_back(l);
        m.LBack_Click();
        click(entry_of(m.CMenu, "Exit"));
        ASSERT_FALSE(m.isVisible());
    }
    reset_records_globals();
    ASSERT_TRUE(Lee_Ini());
    EXPECT_EQ(MenuIzquierda, framed.width() * kTwipsPerPixel);
    EXPECT_EQ(MenuArriba, framed.height() * kTwipsPerPixel);
    for (size_t i = 1; i < starts.size(); ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1) + " against the first");
        EXPECT_EQ(starts[i].inner, starts[0].inner);
        for (const auto& [what, rect, first] :
             {std::tuple{"first entry", starts[i].first_entry, starts[0].first_entry},
              std::tuple{"last entry", starts[i].last_entry, starts[0].last_entry},
              std::tuple{"world map", starts[i].map, starts[0].map}, std::tuple{"club list", starts[i].list, starts[0].list},
              std::tuple{"Back", starts[i].back, starts[0].back}, std::tuple{"Go", starts[i].go, starts[0].go}})
            EXPECT_EQ(rect, first) << what << ": " << text_of(rect) << ", first " << text_of(first);
    }
}

}  // namespace
}  // namespace vant::test
