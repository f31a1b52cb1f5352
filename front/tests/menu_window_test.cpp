// The menu as a pilot meets it: start-up, login, the main menu and its screens, driven through
// real widgets with QTest events.
#include <sys/stat.h>

#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QTest>

#include "front/tests/menu_window_fixture.h"
#include "lobby/forms.h"
#include "lobby/lobby.h"
#include "setup/settings/settings_dialog.h"
#include "platform/process/process.h"

namespace vant::test {

namespace {

// The tests look menu entries up by caption, so they do not depend on an entry's place in the
// array. The scan starts at 1 because the array is one-based, and an unknown caption gives null.
QLabel* entry(const std::string& caption) {
    for (size_t i = 1; i < vant_menu->CMenu.size(); ++i)
        if (vant_menu->CMenu[i]->text().toStdString() == caption) return vant_menu->CMenu[i];
    return nullptr;
}

// The event goes straight to the widget and is handled before sendEvent returns, so a test can
// check the hover's effect on its next line. The real pointer stays where it is, and the event may
// live on the stack because sendEvent does not take ownership.
void move_over(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

}  // namespace

// SetUp installs the hooks but does not start the menu. Each test calls for the start itself, so
// it can first write the settings or pictures that the start and login will find.
class MenuWindow : public MenuWindowFixture {
protected:
    // Start-up on the fixture's folder and the login of "Demo" as a pilot types it.
    void start_and_log_in() {
        ASSERT_TRUE(Inicia_Menu());
        ASSERT_NE(vant_menu, nullptr);
        ASSERT_NE(entry_form, nullptr);
        QVERIFY_EXPOSED(entry_form);
        QTest::keyClicks(entry_form->Text1, "Demo");
        // Return in the name field submits the login, as the form's button would. The events are
        // then processed so that what the login has queued is done before the caller looks at the
        // main window.
        QTest::keyClick(entry_form->Text1, Qt::Key_Return);
        QApplication::processEvents();
    }
    // A method, though it is named like a Qt test macro. It uses EXPECT, so a window that does not
    // show in time is recorded as a failure and the login is still tried.
    void QVERIFY_EXPOSED(QWidget* w) { EXPECT_TRUE(QTest::qWaitForWindowExposed(w)); }
};

TEST_F(MenuWindow, StartsLogsInDemoShowsTheMenuAndExitStoresTheWindowSize) {
    start_and_log_in();
    FVantMenu& menu = *vant_menu;
    EXPECT_EQ(menu.windowTitle(), "Vant Menu");
    // The settings count 15 twips to a pixel: 12000 / 15 = 800 wide and 9000 / 15 = 600 high.
    EXPECT_EQ(menu.frameGeometry().size(), QSize(800, 600));   // 12000 x 9000 twips from "\Vant.ini", framed
    EXPECT_EQ(NombrePiloto, "Demo");
    EXPECT_EQ(NivelPiloto, 8);
    EXPECT_EQ(TipoVuelo, 9);
    EXPECT_EQ(entry_form, nullptr);
    EXPECT_TRUE(messages.texts.empty());
    // The visible captions are gathered in array order, so the comparison checks their order as
    // well as which entries show.
    std::vector<std::string> shown;
    for (size_t i = 1; i < menu.CMenu.size(); ++i)
        if (menu.CMenu[i]->isVisible()) shown.push_back(menu.CMenu[i]->text().toStdString());
    EXPECT_EQ(shown, main_menu_captions());
    EXPECT_FALSE(entry("Resume")->isEnabled());

    // The height grew by 40 pixels since the login: the stored size is the window's, framed.
    menu.resize(menu.width(), menu.height() + 40);
    // The window manager carries out the resize in its own time, so the test waits until the frame
    // has gone from 600 to 640 pixels. A click on "Exit" before that could store the old height.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.frameGeometry().height() == 640; }, 5000));
    QTest::mouseClick(entry("Exit"), Qt::LeftButton);
    EXPECT_FALSE(menu.isVisible());
    // The globals are reset before the file is read, so the sizes checked below come from the file
    // and are not left over in memory. The height is 640 x 15 = 9600 twips.
    reset_records_globals();
    ASSERT_TRUE(Lee_Ini());
    EXPECT_EQ(MenuIzquierda, 12000);
    EXPECT_EQ(MenuArriba, 9600);
}

// With no height stored the window keeps its own at the start, and "Exit" stores that one.
TEST_F(MenuWindow, ExitWithNoStoredHeightStoresTheWindowsOwn) {
    // MenuArriba is left as the reset leaves it, which is what makes the written file one without
    // a height. The file has to be written before the start, which reads it.
    reset_records_globals();
    EjesJoystick[1] = 1;
    Windowed = true;
    MenuIzquierda = 12000;
    ASSERT_TRUE(Escribe_Ini());
    start_and_log_in();
    // Measured before "Exit", while the window still has its frame on the screen. The stored value
    // must be this number times 15, and no less than 480 pixels, which is 7200 twips.
    const int outer_height = vant_menu->frameGeometry().height();
    QTest::mouseClick(entry("Exit"), Qt::LeftButton);
    reset_records_globals();
    ASSERT_TRUE(Lee_Ini());
    EXPECT_EQ(MenuArriba, outer_height * 15);
    EXPECT_GE(MenuArriba, 480 * 15);
}

TEST_F(MenuWindow, StartUpMakesTheSharedBlockZeroedAndTheCaptionTables) {
    start_and_log_in();
    // A second handle opens the block by its name, as the simulator would from its own process, so
    // this succeeds only if the start-up has made the block. The two singles take bytes 0 to 7,
    // and the single byte follows at 8.
    SharedBlock simulator_side;
    ASSERT_TRUE(simulator_side.open_existing(shared_block_name));
    EXPECT_EQ(simulator_side.read_single(0), 0.0f);
    EXPECT_EQ(simulator_side.read_single(4), 0.0f);
    EXPECT_EQ(simulator_side.read_byte(8), 0);
    // Place 0 of these one-based arrays is counted too: size 7 means six club entries, the last at
    // 6, and size 8 means seven competition entries, the last at 7.
    ASSERT_EQ(vant_menu->CLClub.size(), 7u);
    ASSERT_EQ(vant_menu->CLCompetition.size(), 8u);
    EXPECT_EQ(vant_menu->CLClub[6]->text(), "Pilot Book");
    EXPECT_EQ(vant_menu->CLCompetition[7]->text(), "Results");
    EXPECT_FALSE(vant_menu->CLClub[1]->isVisible());
}

TEST_F(MenuWindow, UnsafeNamesAreRefusedAtTheLogin) {
    ASSERT_TRUE(Inicia_Menu());
    // Books lie at PilotBooks/<name>.txt, so this name would lead out to Vant.txt in the program
    // folder itself. The refusal must give one box, keep the login open, set no pilot and leave no
    // such file.
    QTest::keyClicks(entry_form->Text1, "../Vant");
    QTest::mouseClick(entry_form->Command1, Qt::LeftButton);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(entry_form, nullptr);
    EXPECT_TRUE(NombrePiloto.empty());
    EXPECT_FALSE(folder.exists("Vant.txt"));

    // The name is typed in lower case while the book is Demo.txt, so the protection of the Demo
    // pilot must not depend on case.
    entry_form->Text1->setText("demo");
    QTest::mouseClick(entry_form->Command2, Qt::LeftButton);
    EXPECT_EQ(messages.texts.back(), "Sorry, Demo user can't be removed.");
    EXPECT_TRUE(folder.exists("PilotBooks/Demo.txt"));
}

TEST_F(MenuWindow, WithNoAxisAssignedTheLoginOpensTheSettingsFirst) {
    reset_records_globals();
    ASSERT_TRUE(Escribe_Ini());   // every axis 0
    // The login goes through, but the settings dialog comes up with it, and the main window stays
    // disabled for as long as the dialog is open.
    start_and_log_in();
    ASSERT_NE(settings_dialog, nullptr);
    EXPECT_TRUE(settings_dialog->isVisible());
    EXPECT_FALSE(vant_menu->isEnabled());
    settings_dialog->close();
    EXPECT_TRUE(vant_menu->isEnabled());   // the dialog gives the window back when it closes
}

// name_of uses these values as indexes, so a new screen needs its name at the same place in that
// list.
enum class Screen { MainMenu, ClubList, CompetitionList, ClubSubMenu, CompetitionSubMenu, ClubView, CompetitionView, Site };

const char* name_of(Screen s) {
    const char* names[] = {"main menu", "club list", "competition list", "club sub-menu", "competition sub-menu",
                           "club view", "competition view", "site"};
    return names[static_cast<int>(s)];
}

// A failed case prints the gesture as its number in this list, counted from 0: gesture 3 is
// RightClick.
enum class Gesture { BackLabel, Esc, EscOnList, RightClick, LeftClick, RightClickPicture, Clubs, Competitions, EscAfterFlight,
                     BackAfterFlight };

// Adds what the table of cases needs: go_to puts the window in a state, perform makes one gesture,
// and screen tells from the visible widgets where the menu then is.
class Navigation : public MenuWindow {
protected:
    // The first match wins, so the order matters: the lists, the site and the views are tested
    // before the sub-menus. MainMenu is also the answer when nothing matches.
    Screen screen() const {
        FVantMenu& m = *vant_menu;
        for (size_t i = 1; i < m.CMenu.size(); ++i)
            if (m.CMenu[i]->isVisible()) return Screen::MainMenu;
        if (m.FClubs->isVisible()) return Screen::ClubList;
        if (m.FCompetitions->isVisible()) return Screen::CompetitionList;
        if (m.LDescription->isVisible()) return Screen::Site;
        // Both views use the same list widget, so RamaCarrera tells them apart. The list alone is
        // not enough: EstadoMenu must also name an open view.
        if (m.List1->isVisible() && !EstadoMenu.empty())
            return RamaCarrera == "Clubs" ? Screen::ClubView : Screen::CompetitionView;
        if (m.CLClub[1]->isVisible()) return Screen::ClubSubMenu;
        if (m.CLCompetition[1]->isVisible()) return Screen::CompetitionSubMenu;
        return Screen::MainMenu;
    }
    // The club screens are opened elsewhere; here the window is put in their state.
    void go_to(Screen s) {
        FVantMenu& m = *vant_menu;
        if (s == Screen::MainMenu) return;
        // Expects to start from the main menu, whose entry it clicks. That real click picks the
        // club or competition branch, which screen() later reads from RamaCarrera; the steps after
        // it set the state by hand.
        const bool club = s == Screen::ClubList || s == Screen::ClubSubMenu || s == Screen::ClubView || s == Screen::Site;
        QTest::mouseClick(entry(club ? "Clubs" : "Competitions"), Qt::LeftButton);
        if (s == Screen::ClubList || s == Screen::CompetitionList) return;
        NombreClub = "Alpine";
        EstadoMenu = "Fly";
        // What the list screen shows is hidden by hand, as no club is really opened. If FClubs
        // stayed visible, screen() would still answer ClubList, since it tests the lists before
        // the sub-menus.
        for (QWidget* w : std::initializer_list<QWidget*>{m.FClubs, m.FCompetitions, m.Image3, m.LGo}) w->hide();
        if (club) m.Pone_Botones_Club();
        else m.Pone_Botones_Competition();
        if (s == Screen::ClubView || s == Screen::CompetitionView) {
            EstadoMenu = club ? "Pilots" : "Contest";
            // Both sets of entries are taken off, so the same lines serve the club's view and the
            // competition's.
            m.Quita_Botones_Club();
            m.Quita_Botones_Competition();
            m.List1->show();
        }
        if (s == Screen::Site) {
            EstadoMenu = "Site";
            m.Quita_Botones_Club();
            m.LDescription->show();
        }
    }
    void perform(Gesture g) {
        FVantMenu& m = *vant_menu;
        // Half way across and a third of the way down, well below the tenth of the height where
        // the logo test points.
        const QPoint background(m.width() / 2, m.height() / 3);
        switch (g) {
        case Gesture::BackLabel: QTest::mouseClick(m.LBack, Qt::LeftButton); break;
        case Gesture::Esc: QTest::keyClick(&m, Qt::Key_Escape); break;
        case Gesture::EscOnList: QTest::keyClick(m.FClubs, Qt::Key_Escape); break;   // the window sees it first
        case Gesture::RightClick: QTest::mouseClick(&m, Qt::RightButton, {}, background); break;
        case Gesture::LeftClick: QTest::mouseClick(&m, Qt::LeftButton, {}, background); break;
        case Gesture::RightClickPicture: QTest::mouseClick(m.Image3, Qt::RightButton); break;
        case Gesture::Clubs: QTest::mouseClick(entry("Clubs"), Qt::LeftButton); break;
        case Gesture::Competitions: QTest::mouseClick(entry("Competitions"), Qt::LeftButton); break;
        case Gesture::EscAfterFlight:
            // The flag alone stands for a flight here, with no program started. The gesture must
            // find the flight over and clear the flag.
            SimEnMarcha = true;
            QTest::keyClick(&m, Qt::Key_Escape);
            EXPECT_FALSE(SimEnMarcha);
            break;
        case Gesture::BackAfterFlight:
            SimEnMarcha = true;
            QTest::mouseClick(m.LBack, Qt::LeftButton);
            EXPECT_FALSE(SimEnMarcha);
            break;
        }
        QApplication::processEvents();
    }
};

TEST_F(Navigation, EveryGestureLeadsToItsScreen) {
    struct Case {
        Screen from;
        Gesture gesture;
        Screen to;
    };
    // Each row reads: from this screen, this gesture leads to that screen. A new row needs a go_to
    // that can reach its first screen and a screen() that can recognise its last.
    const Case cases[] = {
        {Screen::MainMenu, Gesture::Esc, Screen::MainMenu},
        {Screen::MainMenu, Gesture::RightClick, Screen::MainMenu},
        {Screen::MainMenu, Gesture::LeftClick, Screen::MainMenu},
        {Screen::MainMenu, Gesture::Clubs, Screen::ClubList},
        {Screen::MainMenu, Gesture::Competitions, Screen::CompetitionList},
        {Screen::ClubList, Gesture::BackLabel, Screen::MainMenu},
        {Screen::ClubList, Gesture::Esc, Screen::MainMenu},
        {Screen::ClubList, Gesture::EscOnList, Screen::MainMenu},
        {Screen::ClubList, Gesture::RightClick, Screen::MainMenu},
        {Screen::ClubList, Gesture::RightClickPicture, Screen::MainMenu},
        {Screen::ClubList, Gesture::LeftClick, Screen::ClubList},
        {Screen::CompetitionList, Gesture::BackLabel, Screen::MainMenu},
        {Screen::CompetitionList, Gesture::RightClickPicture, Screen::MainMenu},
        {Screen::ClubSubMenu, Gesture::BackLabel, Screen::MainMenu},   // not the list
        {Screen::ClubSubMenu, Gesture::Esc, Screen::MainMenu},
        {Screen::CompetitionSubMenu, Gesture::RightClick, Screen::MainMenu},
        {Screen::ClubView, Gesture::BackLabel, Screen::ClubSubMenu},
        {Screen::ClubView, Gesture::Esc, Screen::ClubSubMenu},
        {Screen::ClubView, Gesture::RightClick, Screen::ClubSubMenu},
        {Screen::ClubView, Gesture::LeftClick, Screen::ClubSubMenu},   // the roster takes a left click as back
        {Screen::CompetitionView, Gesture::BackLabel, Screen::CompetitionSubMenu},
        {Screen::CompetitionView, Gesture::LeftClick, Screen::CompetitionView},
        {Screen::Site, Gesture::BackLabel, Screen::ClubSubMenu},
        // After a flight the first key only refreshes; "Back" refreshes and goes back.
        {Screen::ClubView, Gesture::EscAfterFlight, Screen::ClubView},
        {Screen::ClubView, Gesture::BackAfterFlight, Screen::ClubSubMenu},
    };
    start_and_log_in();
    // One window serves all the rows, so each begins by going back to the main menu. A start that
    // cannot be reached ends the test, while a wrong destination is recorded and the next rows
    // still run.
    for (const Case& c : cases) {
        vant_menu->LBack_Click();
        vant_menu->LBack_Click();   // from any screen, two backs reach the main menu
        ASSERT_EQ(screen(), Screen::MainMenu);
        go_to(c.from);
        ASSERT_EQ(screen(), c.from) << name_of(c.from);
        perform(c.gesture);
        EXPECT_EQ(screen(), c.to) << "from " << name_of(c.from) << " gesture " << static_cast<int>(c.gesture);
    }
}

TEST_F(Navigation, BackToTheMainMenuForgetsTheClub) {
    start_and_log_in();
    go_to(Screen::ClubList);
    // Values other than zero are planted first, so the zeros below prove that going back cleared
    // them.
    NumGliders = 5;
    NumTipos = 2;
    Celdas_NX = 10;
    perform(Gesture::BackLabel);
    EXPECT_EQ(NumGliders, 0);
    EXPECT_EQ(NumTipos, 0);
    EXPECT_EQ(Celdas_NX, 0);
    EXPECT_TRUE(RamaCarrera.empty());
}

TEST_F(Navigation, AResizeBringsBackTheMainPage) {
    start_and_log_in();
    go_to(Screen::ClubView);
    vant_menu->resize(900, 700);
    QApplication::processEvents();
    EXPECT_EQ(screen(), Screen::MainMenu);
    EXPECT_FALSE(vant_menu->List1->isVisible());
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(vant_menu->Label4[i]->isVisible());
    // The bottom row keeps its proportions: "Go" one of its widths after "Back".
    FVantMenu& m = *vant_menu;
    // With "Back" at x 10 and 60 wide, and "Go" 50 wide, "Go" starts at 10 + 60 + 50 = 120 and
    // ends at 170. LMultiplayer starts at 10 + 60 + 150 = 220, again one "Go" width further on.
    EXPECT_EQ(m.LGo->x(), m.LBack->x() + m.LBack->width() + m.LGo->width());
    EXPECT_EQ(m.LMultiplayer->x(), m.LBack->x() + m.LBack->width() + 3 * m.LGo->width());
}

// The refresh after a flight reads the competition's day again: a scored day moves the title on.
TEST_F(Navigation, TheRefreshAfterAFlightTitlesTheDayTheResultsLeave) {
    start_and_log_in();
    go_to(Screen::CompetitionSubMenu);
    // The first line of the task file gives the number of days, the 5 in the title's brackets. The
    // files are named after the club name that go_to sets.
    folder.write("Competitions/Alpine.task", "5\r\n");
    // The title shows the day after the last scored one: 2 scored of 5 gives day 3. With 5 scored
    // no day is left, and the title says the end.
    for (const auto& [scored, title] : {std::pair{2, "Alpine    Day 3 (5)"}, std::pair{5, "Alpine (End)"}}) {
        std::string header(179, '\0');
        header[8] = static_cast<char>(scored);   // the header's day, after its 8-byte date
        folder.write("Results/Alpine.dat", header);
        // Set again for each pass, because a refresh clears it.
        SimEnMarcha = true;
        vant_menu->Vuelta_Del_Vuelo();
        EXPECT_EQ(vant_menu->Label1->text(), title);
        EXPECT_TRUE(vant_menu->Label1->isVisible());
    }
}

TEST_F(Navigation, HoverMarksOneEntryAndTheBackgroundClearsIt) {
    start_and_log_in();
    // Two entries are hovered in turn, so the second must also take the underline off the first.
    // "Join on-line" is entry 5.
    move_over(entry("Competitions"), {2, 2});
    move_over(entry("Join on-line"), {2, 2});
    for (size_t i = 1; i < vant_menu->CMenu.size(); ++i)
        EXPECT_EQ(vant_menu->CMenu[i]->font().underline(), i == 5) << i;
    move_over(vant_menu, {vant_menu->width() / 2, vant_menu->height() / 3});
    for (size_t i = 1; i < vant_menu->CMenu.size(); ++i) EXPECT_FALSE(vant_menu->CMenu[i]->font().underline()) << i;
    EXPECT_EQ(MenuMarcado, -1);
}

TEST_F(Navigation, LogosAreFoundByPlaceAndOpenTheirPages) {
    start_and_log_in();
    FVantMenu& m = *vant_menu;
    const int y = m.height() / 10;
    // Logos are found by their share of the window's size: 65 hundredths across falls on none,
    // half way across falls on the planner's.
    move_over(&m, {m.width() * 65 / 100, y});
    EXPECT_EQ(m.logo_under_mouse, "");
    move_over(&m, {m.width() / 2, y});
    EXPECT_EQ(m.logo_under_mouse, "Planner");
    QTest::mouseClick(&m, Qt::LeftButton, {}, {m.width() / 2, y});
    EXPECT_EQ(pages, std::vector<std::string>{kPlannerMakerSite});
    QTest::keyClick(&m, Qt::Key_F2);
    EXPECT_EQ(pages.back(), kProductSite);
}

TEST_F(Navigation, JoinOnLineIsRefusedBelowTheLevelAndOpensTheSessionListAbove) {
    start_and_log_in();
    ServidorHora.clear();   // no clock check over the network
    // 6 and 7 lie on either side of the limit: the first is refused with a box, the second opens
    // the list and adds no box.
    TipoVuelo = 6;
    QTest::mouseClick(entry("Join on-line"), Qt::LeftButton);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Sorry, you must qualified for competitions...");
    EXPECT_FALSE(sessions_loaded());
    TipoVuelo = 7;
    QTest::mouseClick(entry("Join on-line"), Qt::LeftButton);
    EXPECT_EQ(messages.texts.size(), 1u);
    ASSERT_TRUE(sessions_loaded());
    EXPECT_FALSE(vant_menu->isEnabled());
    unload_sessions();
    EXPECT_TRUE(vant_menu->isEnabled());
    EXPECT_EQ(screen(), Screen::MainMenu);
}

// Esc on the session list, wherever the focus is, closes it as its Cancel does.
TEST_F(Navigation, EscClosesTheSessionList) {
    start_and_log_in();
    ServidorHora.clear();   // no clock check over the network
    TipoVuelo = 7;
    for (const bool on_list : {false, true}) {
        QTest::mouseClick(entry("Join on-line"), Qt::LeftButton);
        ASSERT_TRUE(sessions_loaded());
        QWidget* sessions = nullptr;
        // The window is found among the visible top-level ones by its exact title, leading spaces
        // included.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "   On-line Sessions") sessions = w;
        ASSERT_NE(sessions, nullptr);
        QWidget* target = on_list ? sessions->findChildren<QListWidget*>().front() : sessions;
        QTest::keyClick(target, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(sessions_loaded()) << (on_list ? "on the list" : "on the window");
        EXPECT_TRUE(vant_menu->isEnabled());
        // If Esc failed to close the list, it is unloaded here so that the next round starts from
        // an enabled main window.
        if (sessions_loaded()) unload_sessions();
    }
}

TEST_F(Navigation, TheAboutBoxGivesTheWindowBack) {
    start_and_log_in();
    QTest::mouseClick(entry("About"), Qt::LeftButton);
    EXPECT_FALSE(vant_menu->isEnabled());
    QWidget* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<About*>(w)) box = w;
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(static_cast<About*>(box)->Command1, Qt::LeftButton);
    EXPECT_TRUE(vant_menu->isEnabled());
    // "About" is no branch of the menu, so closing it leaves RamaCarrera empty, and the slide
    // show's timer must be running.
    EXPECT_TRUE(RamaCarrera.empty());
    EXPECT_TRUE(vant_menu->Timer1->isActive());
}

TEST_F(Navigation, TheSlideShowWalksThePictureFolder) {
    write_picture("Pictures/Blanik.jpg", Qt::blue);
    write_picture("Pictures/TeamResults.jpg", Qt::blue);
    start_and_log_in();
    // The timer's handler is called directly instead of being waited for, and the caption after
    // each call shows that the slide show has moved on.
    vant_menu->Timer1_Timer();
    EXPECT_EQ(vant_menu->Label2->text(), "Gamma");
    EXPECT_TRUE(vant_menu->Image2->isVisible());
    vant_menu->Timer1_Timer();
    EXPECT_EQ(vant_menu->Label2->text(), "Alpha");
}

TEST_F(Navigation, TheEndOfTheSimulatorRefreshesWithoutAFocusEvent) {
    start_and_log_in();
    go_to(Screen::ClubView);
    // Written after the login, which read level 8, so a level of 3 can only come from reading the
    // book again.
    folder.write("PilotBooks/Demo.txt", "\"Demo\"\r\n3\r\n0\r\n#2026-06-01 10:00:00#\r\n");
    SimEnMarcha = true;
    // This program ends at once and the test sends no key, click or focus event, so the menu has
    // to notice the end of the process by itself while the wait below runs the event loop.
    simulator_pid = start_program("/bin/true");
    ASSERT_GT(simulator_pid, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!SimEnMarcha, 10000);
    EXPECT_EQ(NivelPiloto, 3);   // the book's header was read again
    // One above the level, as at the login: 8 gave 9, and 3 gives 4.
    EXPECT_EQ(TipoVuelo, 4);
    EXPECT_TRUE(vant_menu->CLClub[1]->isVisible());
}

TEST_F(Navigation, TheMenuReachedMidFlightRefreshesOnlyAtTheFlightsEnd) {
    start_and_log_in();
    go_to(Screen::ClubView);
    // The flight writes the pilot's book only as it ends.
    folder.write("book.txt", "\"Demo\"\r\n3\r\n0\r\n#2026-06-01 10:00:00#\r\n");
    // The script sleeps for a second and then copies the prepared book over the pilot's. That
    // second is the flight, during which the old book is still in place.
    const auto flight = folder.write("flight.sh", "#!/bin/sh\nsleep 1\ncp '" + (folder.root() / "book.txt").string() +
                                                      "' '" + (folder.root() / "PilotBooks/Demo.txt").string() + "'\n");
    // The script is started as a program by its path, so it needs the execute permission.
    chmod(flight.c_str(), 0755);
    const int16_t level = NivelPiloto;
    SimEnMarcha = true;
    simulator_pid = start_program(flight.string());
    ASSERT_GT(simulator_pid, 0);
    // The window manager gives the menu the focus, and the pilot moves, clicks and types on it.
    vant_menu->Vuelta_Del_Vuelo();
    QTest::mouseMove(vant_menu->CLClub[1]);
    QTest::mouseClick(vant_menu, Qt::LeftButton);
    QTest::keyClick(vant_menu, Qt::Key_A);
    QApplication::processEvents();
    // Checked while the script still sleeps: a refresh now would clear the flag and read the old
    // book, and the new level would be missed at the real end.
    EXPECT_TRUE(SimEnMarcha);
    EXPECT_EQ(NivelPiloto, level);
    QTRY_VERIFY_WITH_TIMEOUT(!SimEnMarcha, 10000);
    EXPECT_EQ(NivelPiloto, 3) << "the book the flight wrote was read";
}

}  // namespace vant::test
