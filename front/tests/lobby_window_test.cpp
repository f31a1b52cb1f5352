// The lobby's windows over the real menu, with the program's own message boxes on the desktop:
// the hosting lobby after its question about publishing, its list's headings, and the main
// window's title once the lobby is gone.
#include <functional>

#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "front/tests/front_fixture.h"
#include "netlink/flight_link.h"
#include "testing/own_mount.h"

namespace vant::test {
namespace {

// A drawn club task of two turnpoints, so that "Host" is offered.
constexpr const char* kClubTask =
    "1\r\nDay 1\r\n21-Jun-2025\r\n"
    "Triangle       Start: Line      Turn: FAI_Sector  Finish: Line         1000 5000 500 1000\r\n"
    "Points:          Longitud/Latitud      Dis       Description\r\n"
    "2) WP2           E5*21.09' N38*05.40'   20.0km\r\n"
    "3) WP3           E5*15.46' N38*16.20'   20.0km\r\n"
    "4) Landing area  E5*08.43' N38*06.48'   20.6km\r\nWind 10, 240\r\n";

QWidget* visible_window(const std::function<bool(const QString&)>& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && title(w->windowTitle())) return w;
    return nullptr;
}

QPushButton* button_of(QWidget* w, const QString& text) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Left and right ends of the runs of dark pixels along a band of the picture; runs less than `gap`
// pixels apart are one (the letters of a word), further apart two (words and numbers a blank apart).
std::vector<std::pair<int, int>> ink_runs(const QImage& picture, const QRect& band, int gap) {
    std::vector<std::pair<int, int>> runs;
    for (int x = band.left(); x <= band.right(); ++x) {
        bool ink = false;
        for (int y = band.top(); y <= band.bottom() && !ink; ++y) ink = qGray(picture.pixel(x, y)) < 110;
        if (!ink) continue;
        if (!runs.empty() && x - runs.back().second <= gap) runs.back().second = x;
        else runs.emplace_back(x, x);
    }
    return runs;
}

// A TCP port of the loopback where nothing listens: one the system just gave out and took back.
uint16_t closed_tcp_port() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    uint16_t port = 0;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    if (s >= 0) ::close(s);
    return port;
}

class LobbyWindows : public MenuProgram {
protected:
    // The installation's boxes instead of the fixture's answers; the browser stays a stand-in.
    void show_real_boxes() {
        install_vantmenu();
        menu_hooks.open_web_page = [](const std::string&) { return true; };
    }

    // A logged-in pilot on the club's page with no server list, asked "Who are you?" of the lobby.
    void ask_who_without_a_server_list(QWidget*& choice) {
        folder.write("Clubs/VantiaClub.tmp", kClubTask);
        ASSERT_FALSE(folder.exists("QorbServers.txt"));
        start_and_log_in();
        show_real_boxes();
        FVantMenu& m = *vant_menu;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
        ASSERT_NO_FATAL_FAILURE(open("Clubs", "VantiaClub"));
        MiPiloto = 2;
        click(m.LMultiplayer);
        choice = visible_window([](const QString& t) { return t == "    Who are you?"; });
        ASSERT_NE(choice, nullptr);
    }

    // The pilot reads each box as it shows and presses its OK; what it said is kept in order.
    void read_every_box(QTimer& pilot, std::vector<std::string>& read,
                        const std::function<void(QMessageBox&)>& also = {}) {
        pilot.setInterval(50);
        QObject::connect(&pilot, &QTimer::timeout, [&read, also] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible() || !QTest::qWaitForWindowExposed(box)) continue;
                // Without the word joiners the box puts into paths so that they break at their slashes.
                read.push_back(box->text().remove(QChar(0x2060)).toStdString());
                if (also) also(*box);
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                return;
            }
        });
        pilot.start();
    }
};

// Host on a club page: the question about publishing is answered Cancel with a click on the box,
// and then the keys are the lobby's: Esc closes it at once. Its headings stand over the figures of
// the host's own line, and the main window has its own title back when the lobby is gone.
TEST_F(LobbyWindows, TheHostsLobbyHasTheKeysAfterTheQuestionAndGivesBackTheTitle) {
    QWidget* choice = nullptr;
    ASSERT_NO_FATAL_FAILURE(ask_who_without_a_server_list(choice));
    FVantMenu& m = *vant_menu;

    std::string asked;
    QTimer pilot;
    pilot.setInterval(50);
    QObject::connect(&pilot, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible() || !QTest::qWaitForWindowExposed(box)) continue;
            asked = box->text().toStdString();
            pilot.stop();
            QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
            return;
        }
    });
    pilot.start();
    QTest::mouseClick(button_of(choice, "Host"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(asked, "Would you like to make public this session?");
    EXPECT_EQ(m.windowTitle().toStdString(), "Vant Menu - Host");
    QPointer<QWidget> players = visible_window([](const QString& t) { return t.startsWith("Players..."); });
    ASSERT_NE(players, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(players, 5000)) << "the window manager gives the lobby the focus";

    // The headings over the figures of the host's line: glide ratio, wing loading, power.
    auto* list = players->findChild<QListWidget*>();
    QLabel* heading = nullptr;
    for (QLabel* l : players->findChildren<QLabel*>())
        if (l->text().contains("kg/m2")) heading = l;
    ASSERT_TRUE(list && heading && list->count() >= 1);
    const QImage shot = players->grab().toImage();
    const int column = QFontMetrics(list->font()).horizontalAdvance(QLatin1Char('M'));
    const QRect row = list->visualItemRect(list->item(0)).translated(list->viewport()->mapTo(players, QPoint(0, 0)));
    const QRect head(heading->mapTo(players, QPoint(0, 0)), heading->size());
    const auto words = ink_runs(shot, head, column);
    auto figures = ink_runs(shot, row, column);
    ASSERT_EQ(words.size(), 3u) << "LD, kg/m2 and HP";
    ASSERT_GE(figures.size(), 3u);
    figures.erase(figures.begin(), figures.end() - 3);
    // The figures are right-aligned: their headings end where they end.
    const char* names[] = {"LD", "kg/m2", "HP"};
    for (size_t k = 0; k < 3; ++k)
        EXPECT_LE(std::abs(words[k].second - figures[k].second), column / 2)
            << names[k] << " ends at " << words[k].second << ", its figure at " << figures[k].second << " (a column is "
            << column << " pixels)";
    keep(shot, "menu_players_lobby.png");

    // The window manager may hand the focus back to the main window late, as the box's closing
    // reaches it: the lobby takes it back, and Esc goes where the pilot's keys then go.
    m.activateWindow();
    QTest::qWait(300);
    ASSERT_TRUE(QTest::qWaitForWindowActive(players, 5000)) << "the lobby keeps the focus";
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(keys, nullptr);
    QTest::keyClick(keys, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !players || !players->isVisible(); }, 5000)) << "Esc closed the lobby";
    EXPECT_EQ(m.windowTitle().toStdString(), "Vant Menu");
    EXPECT_TRUE(m.isEnabled());
}

// Host with no server list: OK to the question about publishing is answered by a box that says
// why nothing can be published, as the sessions dialog says it, and so does the log; the Publish
// button says "no connection", and pressed again it says why again.
TEST_F(LobbyWindows, PublishingWithoutAServerListSaysWhy) {
    QWidget* choice = nullptr;
    ASSERT_NO_FATAL_FAILURE(ask_who_without_a_server_list(choice));
    std::vector<std::string> read;
    QTimer pilot;
    read_every_box(pilot, read);
    QTest::mouseClick(button_of(choice, "Host"), Qt::LeftButton);
    QApplication::processEvents();
    const std::string why = "No session server is configured (" + (folder.root() / "QorbServers.txt").string() + ")";
    ASSERT_EQ(read.size(), 2u) << ::testing::PrintToString(read);
    EXPECT_EQ(read[0], "Would you like to make public this session?");
    EXPECT_EQ(read[1], why);
    QPointer<QWidget> players = visible_window([](const QString& t) { return t.startsWith("Players..."); });
    ASSERT_NE(players, nullptr);
    QPushButton* publish = button_of(players, "no connection");
    ASSERT_NE(publish, nullptr) << "the Publish button does not say \"no connection\"";
    EXPECT_NE(folder.read("VantMenu.log").find("The session was not published. " + why), std::string::npos)
        << folder.read("VantMenu.log");

    QTest::mouseClick(publish, Qt::LeftButton);
    QApplication::processEvents();
    pilot.stop();
    ASSERT_EQ(read.size(), 3u) << ::testing::PrintToString(read);
    EXPECT_EQ(read[2], why);
    EXPECT_EQ(publish->text().toStdString(), "no connection");

    // The help shown after a publication names the ports this installation talks on (the test's
    // own, not the usual pair).
    ASSERT_NE(PuertoCliente, 9231);
    const std::string ports = "ports " + std::to_string(PuertoCliente) + " and " + std::to_string(PuertoHost) + " ";
    EXPECT_NE(publish_help_text().find(ports), std::string::npos) << publish_help_text();
}

// Host with no server list, then a list written while the lobby is open that names a server where
// nothing listens: the next Publish reads the new list and says, in a box and in the log, which
// server cannot be reached and why.
TEST_F(LobbyWindows, PublishingToAServerThatDoesNotAnswerSaysWhichAndWhy) {
    QWidget* choice = nullptr;
    ASSERT_NO_FATAL_FAILURE(ask_who_without_a_server_list(choice));
    std::vector<std::string> read;
    QTimer pilot;
    read_every_box(pilot, read, [&read](QMessageBox& box) {
        if (read.size() == 3) keep(box.grab().toImage(), "menu_server_unreachable.png");
    });
    QTest::mouseClick(button_of(choice, "Host"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(read.size(), 2u) << ::testing::PrintToString(read);
    EXPECT_EQ(read[1].rfind("No session server is configured (", 0), 0u) << read[1];
    QPointer<QWidget> players = visible_window([](const QString& t) { return t.startsWith("Players..."); });
    ASSERT_NE(players, nullptr);
    QPushButton* publish = button_of(players, "no connection");
    ASSERT_NE(publish, nullptr);

    folder.write("QorbServers.txt", "127.0.0.1\r\n");
    PuertoFTP = closed_tcp_port();
    ASSERT_NE(PuertoFTP, 0);
    QTest::mouseClick(publish, Qt::LeftButton);
    QApplication::processEvents();
    pilot.stop();
    ASSERT_EQ(read.size(), 3u) << ::testing::PrintToString(read);
    const std::string said = "The session server 127.0.0.1 cannot be reached (";
    EXPECT_EQ(read[2].rfind(said, 0), 0u) << read[2];
    EXPECT_GT(read[2].size(), said.size() + 2) << "no reason given: " << read[2];
    EXPECT_EQ(publish->text().toStdString(), "no connection");
    const std::string log = folder.read("VantMenu.log");
    EXPECT_NE(log.find("The session was not published. " + read[2] + "."), std::string::npos) << log;
    players->close();
}

// The client's address book closed without connecting (Esc, its title bar's close box): the
// main window is the pilot's own again, under its own title.
TEST_F(LobbyWindows, TheAddressBookClosedGivesBackTheTitle) {
    start_and_log_in();
    FVantMenu& m = *vant_menu;
    ASSERT_NO_FATAL_FAILURE(open("Clubs", "VantiaClub"));
    MiPiloto = 2;
    for (const bool by_escape : {true, false}) {
        SCOPED_TRACE(by_escape ? "Esc" : "close box");
        click(m.LMultiplayer);
        QWidget* choice = visible_window([](const QString& t) { return t == "    Who are you?"; });
        ASSERT_NE(choice, nullptr);
        QTest::mouseClick(button_of(choice, "Client"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(m.windowTitle().toStdString(), "Vant Menu - Client");
        QPointer<QWidget> book = visible_window([](const QString& t) { return t == "Host IP"; });
        ASSERT_NE(book, nullptr);
        if (by_escape) QTest::keyClick(book, Qt::Key_Escape);
        else book->close();
        QApplication::processEvents();
        EXPECT_TRUE(!book || !book->isVisible());
        EXPECT_EQ(m.windowTitle().toStdString(), "Vant Menu");
        EXPECT_TRUE(m.isEnabled());
    }
}

// On a full disk the pilot adds an address to the lobby's address book, connects (the host's
// address goes into the settings) and ends the menu (its window's size goes there too): each file
// not written is said in a box and on standard error with its path and the system's reason, and
// the address the book could not keep is not listed as kept.
TEST_F(LobbyWindows, OnAFullDiskTheAddressBookConnectAndTheEndSayWhatWasNotKept) {
    start_and_log_in();
    FVantMenu& m = *vant_menu;
    ASSERT_NO_FATAL_FAILURE(open("Clubs", "VantiaClub"));
    MiPiloto = 2;
    click(m.LMultiplayer);
    QWidget* choice = visible_window([](const QString& t) { return t == "    Who are you?"; });
    ASSERT_NE(choice, nullptr);
    QTest::mouseClick(button_of(choice, "Client"), Qt::LeftButton);
    QWidget* book = visible_window([](const QString& t) { return t == "Host IP"; });
    ASSERT_NE(book, nullptr);
    auto* addresses = book->findChild<QComboBox*>();
    ASSERT_NE(addresses, nullptr);
    const int listed = addresses->count();

    uintmax_t world = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(folder.root()))
        if (f.is_regular_file()) world += f.file_size() + 4096;
    testing::OwnMount disk(folder.root(), testing::OwnMount::Kind::small_disk, world + (8 << 20));
    if (!disk.failure().empty()) GTEST_SKIP() << disk.failure();
    disk.fill();
    ASSERT_EQ(disk.free_bytes(), 0u);

    messages.texts.clear();
    ::testing::internal::CaptureStderr();
    addresses->setEditText("127.0.0.5 Bea");
    QTest::mouseClick(button_of(book, "Add List"), Qt::LeftButton);
    EXPECT_EQ(addresses->count(), listed) << "an address the book did not keep is not listed";
    EXPECT_EQ(addresses->findText("127.0.0.5          Bea"), -1);
    addresses->setEditText("127.0.0.1");
    QTest::mouseClick(button_of(book, "Connect"), Qt::LeftButton);
    EXPECT_EQ(ServidorSesion, "127.0.0.1");
    EXPECT_NE(visible_window([](const QString& t) { return t == " request connection to 127.0.0.1"; }), nullptr)
        << "the connection goes ahead";
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &m && w->isVisible()) w->close();
    QApplication::processEvents();
    m.close();
    QApplication::processEvents();
    const std::string error_output = ::testing::internal::GetCapturedStderr();

    const std::string root = folder.root().string(), full = std::string(" could not be written: ") + std::strerror(ENOSPC) + ".";
    for (const std::string& said :
         {"The address book " + root + "/PlayersIP.txt" + full + " The address is not added.",
          "The settings file " + root + "/Vant.ini" + full + " The host's address is not offered again at the next start.",
          "The settings file " + root + "/Vant.ini" + full + " The window's size is not kept for the next start."}) {
        EXPECT_NE(std::find(messages.texts.begin(), messages.texts.end(), said), messages.texts.end())
            << "no box says: " << said << "\nthe boxes:\n" << ::testing::PrintToString(messages.texts);
        EXPECT_NE(error_output.find(said), std::string::npos) << said << "\non standard error:\n" << error_output;
    }
}

}  // namespace
}  // namespace vant::test
