// The window states between the menu's routines, where a pilot's flight or data was lost: each
// case driven through the real widgets of the installed program on the starter world.
#include <QAbstractButton>
#include <QMediaPlayer>
#include <QVideoWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include "front/tests/front_fixture.h"
#include "lobby/forms.h"
#include "netlink/flight_link.h"
#include "platform/shm/shared_block.h"

namespace vant::test {

namespace {

QPushButton* button_of(const QString& text) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == text) return b;
    return nullptr;
}

}  // namespace

class MenuStates : public MenuProgram {
protected:
    int visible_task_rows() const {
        int n = 0;
        if (vant_menu->LTaskAux->isVisible()) n += vant_menu->LTaskAux->count();
        for (size_t i = 1; i < vant_menu->Label3.size(); ++i)
            if (vant_menu->Label3[i] && vant_menu->Label3[i]->isVisible()) ++n;
        return n;
    }
    // The club's lobby opened by the pilot as its host, unpublished; its "Ready" button.
    QPushButton* open_host_lobby() {
        start_and_log_in();
        open("Clubs", "VantiaClub");
        MiPiloto = 2;
        ModoRed = 1;
        messages.answer = MessageAnswer::Cancel;   // not published
        open_players();
        return button_of("Ready");
    }
};

// A greyed entry, or any entry of the window while a screen it opened has it disabled, does
// nothing when clicked.
TEST_F(MenuStates, GreyedEntriesAndADisabledWindowTakeNoClicks) {
    place_stand_in_simulator();
    start_and_log_in();
    FVantMenu& m = *vant_menu;
    // A resume order without its snapshot: "Resume" is greyed.
    folder.write("Flight.txt", folder.read("QuickFlight.txt"));
    QLabel* resume = entry(m.CMenu, "Resume");
    ASSERT_FALSE(resume->isEnabled());
    click(resume);
    EXPECT_EQ(simulator_starts(), 0);
    EXPECT_EQ(simulator_pid, -1);

    // The club page under an open screen: "Back", "Go", "[Multiplayer]" and the picture.
    open("Clubs", "VantiaClub");
    ASSERT_EQ(RamaCarrera, "Clubs");
    const int16_t gliders = NumGliders;
    ASSERT_GT(gliders, 0);
    m.setEnabled(false);
    click(m.LBack);
    EXPECT_EQ(NumGliders, gliders) << "the tables the open screen uses stay";
    EXPECT_EQ(RamaCarrera, "Clubs");
    m.LGo->show();
    click(m.LGo);
    m.LMultiplayer->show();
    click(m.LMultiplayer);
    QTest::mouseClick(m.Image3, Qt::RightButton);
    EXPECT_EQ(simulator_starts(), 0);
    EXPECT_EQ(button_of("Host"), nullptr) << "no lobby opened";
    EXPECT_EQ(NumGliders, gliders);
    m.setEnabled(true);
}

// Without its snapshot a resume is neither offered nor launched; the simulator refuses one too
// (its own tests).
TEST_F(MenuStates, AResumeWithoutItsSnapshotIsRefused) {
    place_stand_in_simulator();
    start_and_log_in();
    std::string order = folder.read("QuickFlight.txt");
    order.replace(order.find("#TRUE#"), 6, "#FALSE#");
    folder.write("Flight.txt", order);
    vant_menu->VuelveAVolar();
    EXPECT_EQ(simulator_starts(), 0);
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_EQ(messages.texts.back(), "There is no saved flight to resume.");
}

TEST_F(MenuStates, BackAndAResizeTakeTheTaskAndTheMovieAway) {
    start_and_log_in();
    FVantMenu& m = *vant_menu;
    folder.write("Movies/VantiaClub.mpg", "not a movie");
    struct Case { const char* shown; bool resize; };
    for (const Case c : {Case{"Site", false}, Case{"Site", true}, Case{"Fly", true}, Case{"Fly", false}}) {
        SCOPED_TRACE(std::string(c.shown) + (c.resize ? " resize" : " back"));
        open("Clubs", "VantiaClub");
        MiPiloto = 2;
        click(entry(m.CLClub, c.shown));
        if (std::string(c.shown) == "Site") ASSERT_TRUE(m.movie_view && m.movie_view->isVisible());
        else ASSERT_GT(visible_task_rows(), 0);
        if (c.resize) {
            m.resize(820, 600);
            QApplication::processEvents();
            EXPECT_TRUE(entry(m.CMenu, "Clubs")->isVisible());
        } else {
            click(m.LBack);
        }
        EXPECT_EQ(visible_task_rows(), 0);
        if (m.movie_view) {
            EXPECT_FALSE(m.movie_view->isVisible());
        }
        for (int i = 0; i < 3 && !entry(m.CMenu, "Clubs")->isVisible(); ++i) click(m.LBack);
        m.resize(800, 600);
        QApplication::processEvents();
    }
}

TEST_F(MenuStates, AClubThatCannotBeOpenedIsNotReadyToFly) {
    place_stand_in_simulator();
    start_and_log_in();
    folder.write("Clubs/Broken", "\"Broken\",\"VantiaClub.txt\",\"NoDot\",0,\"\",\"\",\"\"\r\n");
    folder.write("Results/Demo.dat", "snapshot");
    FVantMenu& m = *vant_menu;
    click(entry(m.CMenu, "Clubs"));
    const QList<QListWidgetItem*> found = m.FClubs->findItems("Broken", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    m.FClubs->setCurrentItem(found[0]);
    click(m.LGo);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "The definition of Broken could not be read.");
    EXPECT_EQ(EstadoMenu, "");
    EXPECT_TRUE(m.FClubs->isVisible());
    // The double-click that follows opens (and fails) again: nothing is flown or deleted.
    QTest::mouseDClick(m.FClubs->viewport(), Qt::LeftButton, {}, m.FClubs->visualItemRect(found[0]).center());
    QApplication::processEvents();
    EXPECT_EQ(simulator_starts(), 0);
    EXPECT_TRUE(folder.exists("Results/Demo.dat"));
}

TEST_F(MenuStates, AClubFreeFlightAsksForAGliderInsteadOfTakingTheSchoolOne) {
    start_and_log_in();
    ASSERT_EQ(TipoVuelo, 9);
    FVantMenu& m = *vant_menu;
    open("Clubs", "VantiaClub");
    ASSERT_EQ(MiPiloto, 0);
    click(entry(m.CLClub, "Fly"));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "You must select a plane first");
    EXPECT_EQ(MiPiloto, 0);
    EXPECT_TRUE(m.List1->isVisible());
    EXPECT_FALSE(m.LGo->isVisible());
}

// A session flies 4000 pilots at most (the README says so): a club's pilot list of 32768 lines or
// more used to end the menu as the "Pilots" page opened, one of 32767 the flight. Up to the limit
// every pilot is listed; a longer list is refused with its name, in one box as the club opens,
// and "Pilots" shows that box again, once, in place of the list it cannot show: the page stays
// empty, "Fly" is greyed and no "Go" is offered, so that no simulator is started on a list it
// would refuse too.
TEST_F(MenuStates, APilotListOfTheMostPilotsIsListedAndALongerOneRefusedOnce) {
    place_stand_in_simulator();
    start_and_log_in();
    FVantMenu& m = *vant_menu;
    const std::string line = "1,\"Club15\",\"D-V01\",\"EXPERT\",\"Ann\",\"\",\"Vantia\",0,0,\"V1\"\r\n";
    for (const int32_t lines : {3999, 4000, 4001, 32767, 65536}) {
        SCOPED_TRACE(std::to_string(lines) + " lines");
        std::string text;
        text.reserve(static_cast<size_t>(lines) * line.size());
        for (int32_t i = 0; i < lines; ++i) text += line;
        const std::string path = folder.write("Pilots/VantiaClub.txt", text).string();
        m.LBack_Click();
        m.LBack_Click();
        messages.texts.clear();
        open("Clubs", "VantiaClub");
        click(entry(m.CLClub, "Pilots"));
        if (lines <= 4000) {
            EXPECT_TRUE(messages.texts.empty());
            EXPECT_EQ(NumGliders, lines);
            EXPECT_TRUE(m.List1->isVisible());
            EXPECT_EQ(m.List1->count(), lines);
            EXPECT_TRUE(entry(m.CLClub, "Fly")->isEnabled());
            continue;
        }
        EXPECT_EQ(NumGliders, 0);
        EXPECT_EQ(EstadoMenu, "Pilots");
        EXPECT_FALSE(m.List1->isVisible());
        QLabel* fly = entry(m.CLClub, "Fly");
        EXPECT_FALSE(fly->isEnabled());
        click(fly);
        // Even a "Fly" that took the click prepares nothing and offers no "Go".
        ASSERT_EQ(m.CLClub[4], fly);
        m.CLClub_Click(4);
        EXPECT_FALSE(m.LGo->isVisible());
        m.LGo_Click();
        EXPECT_EQ(simulator_starts(), 0);
        EXPECT_EQ(simulator_pid, -1);
        // The true box, at the opening and at "Pilots": the list is there, it is refused.
        ASSERT_EQ(messages.texts.size(), 2u);
        for (const std::string& text : messages.texts)
            EXPECT_EQ(text, "The pilot list " + path + " has more than 4000 pilots: it is not read.");
    }
}

// Each row of the "Pilots" list starts with its number whole: the number column is as wide as the
// largest row number (three at least, as a short list has it), and the glider's name follows it
// after a blank. A pilot's name longer than its column stands whole before the class.
TEST_F(MenuStates, TheRosterRowNumbersAreWholeInAColumnAsWideAsTheLargest) {
    start_and_log_in();
    FVantMenu& m = *vant_menu;
    const std::string line =
        "1,\"Club15\",\"D-V01\",\"EXPERT\",\"Annabella Kowalski\",\"\",\"Vantia\",0,0,\"V1\"\r\n";
    struct Case { int rows; int width; };
    for (const Case c : {Case{3, 3}, Case{1000, 4}, Case{kMostPilots, 4}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows");
        std::string text;
        for (int i = 0; i < c.rows; ++i) text += line;
        folder.write("Pilots/VantiaClub.txt", text);
        m.LBack_Click();
        m.LBack_Click();
        open("Clubs", "VantiaClub");
        click(entry(m.CLClub, "Pilots"));
        ASSERT_EQ(m.List1->count(), c.rows);
        for (const int row : {1, 9, 10, 99, 100, 999, 1000, static_cast<int>(kMostPilots)}) {
            if (row > c.rows) continue;
            const QString shown = m.List1->item(row - 1)->text();
            EXPECT_EQ(shown.left(c.width).toStdString(), QString::number(row).leftJustified(c.width).toStdString());
            EXPECT_TRUE(shown.mid(c.width).startsWith(" Club15")) << shown.toStdString();
            const QString type_class = QString::fromStdString(GliderTypes[Gliders[row].Tipo].Clase);
            ASSERT_FALSE(type_class.isEmpty());
            QStringList fields = {QString::number(row), "Club15", "V1", "Annabella Kowalski", type_class};
            if (Bases.contains(0)) fields << QString::fromStdString(Bases[0].name);
            EXPECT_TRUE(fields_apart(shown, fields));
        }
        if (c.rows == kMostPilots) {
            m.List1->scrollToBottom();
            keep(m.grab().toImage(), "menu_pilots_list_end.png");
        }
    }
}

// One snapshot slot: a quick flight would replace the flight "Resume" offers, so it asks.
TEST_F(MenuStates, AQuickFlightAsksBeforeReplacingAResumableFlight) {
    place_stand_in_simulator();
    start_and_log_in();
    FVantMenu& m = *vant_menu;
    // The club's free flight, interrupted in the air: its order and its snapshot.
    open("Clubs", "VantiaClub");
    MiPiloto = 2;
    click(entry(m.CLClub, "Fly"));
    click(m.LGo);
    wait_for_simulator();
    ASSERT_TRUE(Gliders.contains(1));
    Gliders[1].EnTierra = 0;
    folder.write("Results/Demo.dat", snapshot_bytes());
    click(m.LBack);
    if (!entry(m.CMenu, "Resume")->isVisible()) click(m.LBack);
    ASSERT_TRUE(entry(m.CMenu, "Resume")->isEnabled());

    const int starts = simulator_starts();
    messages.texts.clear();
    messages.answer = MessageAnswer::No;
    click(entry(m.CMenu, "Quick Flight"));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("can still be resumed"), std::string::npos);
    EXPECT_EQ(simulator_starts(), starts);
    EXPECT_TRUE(entry(m.CMenu, "Resume")->isEnabled());

    messages.answer = MessageAnswer::Yes;
    click(entry(m.CMenu, "Quick Flight"));
    EXPECT_GT(simulator_pid, 0);
}

TEST_F(MenuStates, AResultsHeaderAtTheLargestDayEndsTheCompetition) {
    start_and_log_in();
    folder.write("Results/VantiaCup.dat", results_after_day(32767));
    open("Competitions", "VantiaCup");
    EXPECT_EQ(vant_menu->Label1->text().toStdString(), "VantiaCup (End)");
    EXPECT_TRUE(FinCompeticion);
    EXPECT_FALSE(entry(vant_menu->CLCompetition, "Fly")->isEnabled());
}

TEST_F(MenuStates, ASecondMenuSaysOneRunsAndLeavesTheFirstOnesBlock) {
    SharedBlock first;   // the menu that runs already
    ASSERT_TRUE(first.create(shared_block_name));
    first.write_byte(8, 1);
    EXPECT_FALSE(Inicia_Menu());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], kAlreadyRunningMessage);
    SharedBlock simulator;
    ASSERT_TRUE(simulator.open_existing(shared_block_name));
    EXPECT_EQ(simulator.read_byte(8), 1);
}

// Two quick clicks on the host lobby's "Ready" launch one simulator.
TEST_F(MenuStates, TwoQuickReadyClicksStartOneSimulator) {
    place_stand_in_simulator("sleep 2");
    QPushButton* ready = open_host_lobby();
    ASSERT_NE(ready, nullptr);
    ASSERT_TRUE(ready->isEnabled());
    QTimer::singleShot(300, [] {
        if (QPushButton* again = button_of("Ready")) QTest::mouseClick(again, Qt::LeftButton);
    });
    QTest::mouseClick(ready, Qt::LeftButton);
    // The stand-in notes its start before it sleeps: once the menu has collected it (and any
    // second one started after it), every start is noted.
    wait_for_simulator();
    EXPECT_EQ(simulator_starts(), 1);
    EXPECT_EQ(button_of("Ready"), nullptr) << "the lobby's window has closed";
}

// The simulator that the host's lobby starts binds the port the lobby held: the lobby has let go
// of it, and the started program did not inherit it.
TEST_F(MenuStates, TheSimulatorTheHostsLobbyStartsBindsThePortTheLobbyHeld) {
    // Outside the sanitizer the tests' programs run under.
    place_stand_in_simulator(
        "env -u LD_PRELOAD python3 -c \"import os, socket\n"
        "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
        "try:\n    s.bind(('', int(os.environ['VANT_PORT_BASE']) + 1))\n    print('bound')\n"
        "except OSError:\n    print('taken')\n\" > bind.txt");
    QPushButton* ready = open_host_lobby();
    ASSERT_NE(ready, nullptr);
    QTest::mouseClick(ready, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return simulator_pid == -1; }, 60000)) << "the simulator is still running";
    wait_for_simulator();
    ASSERT_EQ(simulator_starts(), 1);
    EXPECT_EQ(folder.read("bind.txt"), "bound\n");
}

// A lobby on a port that another program holds says which port and why: the host's in a box, its
// window closing, the client's in its list, asking no more. The menu's log keeps it.
TEST_F(MenuStates, ALobbyOnAPortAnotherProgramHoldsSaysSo) {
    start_and_log_in();
    open("Clubs", "VantiaClub");
    MiPiloto = 2;
    ServidorSesion = "127.0.0.1";
    for (const int16_t role : {1, 2}) {
        SCOPED_TRACE(role == 1 ? "host" : "client");
        const uint16_t port = role == 1 ? PuertoHost : PuertoCliente;
        const std::string said = "UDP port " + std::to_string(port) + " is held by another program.";
        const std::unique_ptr<DatagramPort> other = make_udp_port();
        ASSERT_TRUE(other->bind(port)) << other->why_unbound();
        ModoRed = role;
        messages.texts.clear();
        open_players();
        QApplication::processEvents();
        if (role == 1) {
            EXPECT_EQ(messages.texts, std::vector<std::string>{said + " The players' window closes."});
            EXPECT_EQ(button_of("Ready"), nullptr) << "the lobby's window has closed";
        } else {
            QPushButton* ready = button_of("Ready");
            ASSERT_NE(ready, nullptr);
            QListWidget* list = ready->window()->findChild<QListWidget*>();
            ASSERT_EQ(list->count(), 1);
            EXPECT_EQ(list->item(0)->text().toStdString(), said);
            ready->window()->close();
            QApplication::processEvents();
        }
        EXPECT_TRUE(vant_menu->isEnabled());
        EXPECT_NE(folder.read("VantMenu.log").find(said), std::string::npos);
    }
}

// A client lobby waiting for its host heads its list with what it waits for, the host and its
// UDP port, and how to leave: for a host that is silent, and for one whose name cannot be found,
// which the menu's log hears once while every tick asks again, in case the network comes up. Esc
// then leaves, as the list says.
TEST_F(MenuStates, AWaitingClientLobbyNamesItsHostAndPortAndHowToLeave) {
    start_and_log_in();
    open("Clubs", "VantiaClub");
    const std::string port = ", UDP port " + std::to_string(PuertoHost);
    struct Case { const char* host; std::string waits; bool requests; };
    const Case cases[] = {
        {"127.0.0.1", "Waiting for answer from the host 127.0.0.1" + port, true},
        {"no.such.host.invalid",
         "Waiting for answer from the host no.such.host.invalid" + port + ": the host name cannot be found, trying again",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        MiPiloto = 2;
        ModoRed = 2;
        ServidorSesion = c.host;
        open_players();
        QPushButton* ready = button_of("Ready");
        ASSERT_NE(ready, nullptr);
        QPointer<QWidget> window = ready->window();
        QListWidget* list = window->findChild<QListWidget*>();
        const QString said = QString::fromStdString(c.waits + ". Press Esc or Cancel to leave.");
        const auto says = [&] { return list->count() >= 1 && list->item(0)->text() == said; };
        EXPECT_TRUE(QTest::qWaitFor(says, 10000)) << (list->count() > 0 ? list->item(0)->text().toStdString() : "");
        // Past the next tick (the lobby's timer of 3 s) it still asks, and still says what it waits for.
        QTimer* tick = nullptr;
        for (QTimer* t : window->findChildren<QTimer*>())
            if (t->interval() == 3000) tick = t;
        ASSERT_NE(tick, nullptr) << "the lobby's tick";
        QSignalSpy ticked(tick, &QTimer::timeout);
        ASSERT_TRUE(ticked.wait(60000)) << "the lobby ticks";
        EXPECT_TRUE(says());
        EXPECT_EQ(list->count() > 1, c.requests) << "a request line under it for each tick";
        if (c.requests) {
            EXPECT_TRUE(list->item(list->count() - 1)->text().startsWith("Request connection "));
        }
        EXPECT_EQ(button_of("Ready"), ready) << "the window stays";
        // Read whole in the window: the line goes on below, not out of sight to the right.
        const QRect shown = list->visualItemRect(list->item(0));
        const QRect needs = QFontMetrics(list->font()).boundingRect(QRect(0, 0, shown.width() - 8, 10000), Qt::TextWordWrap, said);
        EXPECT_LE(shown.right(), list->viewport()->width());
        EXPECT_GE(shown.height(), needs.height()) << "cut: " << shown.height() << " pixels high of " << needs.height();
        keep(window->grab().toImage(), c.requests ? "menu_client_waits.png" : "menu_client_host_not_found.png");
        QTest::keyClick(window, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(!window || !window->isVisible()) << "Esc left";
        EXPECT_TRUE(vant_menu->isEnabled());
    }
    const std::string log = folder.read("VantMenu.log");
    EXPECT_NE(log.find("The host name no.such.host.invalid cannot be found ("), std::string::npos) << log;
    EXPECT_EQ(log.find("cannot be found", log.find("cannot be found") + 1), std::string::npos) << "said once: " << log;
}

// Small things a pilot sees.
TEST_F(MenuStates, ConfigurationSaysNoJoystickOnce) {
    start_and_log_in();
    for (int i = 0; i < 2; ++i) {
        click(entry(vant_menu->CMenu, "Configuration"));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != vant_menu && w->isVisible()) w->close();
        QApplication::processEvents();
    }
    const auto said = std::count(messages.texts.begin(), messages.texts.end(), "No joystick attached.");
    if (said == 0) GTEST_SKIP() << "a joystick is attached";
    EXPECT_EQ(said, 1);
}

TEST_F(MenuStates, ThePilotBookShowsItsLinesFromTheLeft) {
    std::string book = "\"Demo\"\r\n8\r\n0\r\n#2025-06-21 10:00:00#\r\n";
    for (const char* title : {"Training", "Failed training", "First solo flight."})
        book += std::string("#2026-05-01 17:00:00#,\"ASW20\",\"AB\",\"VantiaClub\",#1899-12-30 11:05:00#,"
                            "#1899-12-30 12:47:00#,\"") + title + "\"\r\n";
    folder.write("PilotBooks/Demo.txt", book);
    start_and_log_in();
    open("Clubs", "VantiaClub");
    click(entry(vant_menu->CLClub, "Pilot Book"));
    QListWidget* b = vant_menu->LBook;
    ASSERT_TRUE(b->isVisible());
    EXPECT_GE(b->viewport()->height(), 5 * b->sizeHintForRow(0)) << "more than two lines show";
    EXPECT_EQ(b->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(QFontInfo(vant_menu->List1->font()).fixedPitch()) << "the roster's columns line up";
}

TEST_F(MenuStates, TheSlideCaptionEscAndF1) {
    start_and_log_in();
    FVantMenu& m = *vant_menu;
    m.Timer1_Timer();
    ASSERT_FALSE(m.Label2->text().isEmpty());
    EXPECT_GE(m.Label2->width(), m.Label2->fontMetrics().horizontalAdvance(m.Label2->text()));

    click(entry(m.CMenu, "About"));
    QPointer<QWidget> about;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "About ") about = w;
    ASSERT_NE(about, nullptr);
    QTest::keyClick(about, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!about || !about->isVisible());
    EXPECT_TRUE(m.isEnabled());

    browser_opens = false;
    messages.texts.clear();
    QTest::keyClick(&m, Qt::Key_F1);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].rfind("No web browser could be started", 0), 0u);
}

// The installation leaves no slot empty and ends the program through a box and standard error.
TEST_F(MenuStates, AFatalErrorIsShownAndSaid) {
    ASSERT_TRUE(empty_menu_hooks().empty());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            set_message_box_hook([](std::string_view text, MessageButtons, std::string_view) {
                std::fprintf(stderr, "box: %.*s\n", static_cast<int>(text.size()), text.data());
                return MessageAnswer::Ok;
            });
            fatal_error("Index 1 outside table Ruta (0 to 0)");
        },
        "box: Index 1 outside table Ruta");
}

}  // namespace vant::test
