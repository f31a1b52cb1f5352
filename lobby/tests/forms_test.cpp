/*
 * Drives the lobby's Qt windows with simulated clicks and keys, then checks what they show, the
 * globals they set and the files they write. LobbyFormsTest builds on LobbyTest and makes each
 * yield to events run Qt's queue as well as move the fixed clock, so code that waits also lets the
 * windows react. Windows are found by title among the visible top-level widgets, so titles have to
 * match to the space. Each test ends with the windows closed before the globals are reset.
 */
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "lobby/forms.h"
#include "lobby/tests/lobby_fixture.h"
#include "menu/forms.h"

namespace vant::lobby_testing {
namespace {

// A field shows its whole text when, with the cursor at its end, the text still starts where it
// starts with the cursor at its beginning: nothing of it has scrolled out of sight. The field
// scrolls as it paints.
::testing::AssertionResult reads_whole(QLineEdit* field) {
    // A missing field becomes a failure with a message here, so callers can pass the result of
    // findChild unchecked.
    if (!field) return ::testing::AssertionFailure() << "no such field";
    const QString text = field->text();
    const auto cursor_at = [field](qsizetype position) {
        field->setCursorPosition(static_cast<int>(position));
        // repaint paints at once, where update would only queue it; without it the cursor
        // rectangle would still belong to the earlier scroll position.
        field->repaint();
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    const int start = cursor_at(0);
    // The distance the cursor travels from the first to the last position equals the width of the
    // text only if nothing scrolled. A text 100 pixels wide in a field with room for 60 moves the
    // cursor by about 60.
    const int shown = cursor_at(text.size()) - start, needed = QFontMetrics(field->font()).horizontalAdvance(text);
    // One pixel of slack absorbs rounding to whole pixels.
    if (shown >= needed - 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << field->objectName().toStdString() << " shows " << shown << " of the "
                                         << needed << " pixels of \"" << text.toStdString() << "\"";
}

class LobbyFormsTest : public LobbyTest {
protected:
    void SetUp() override {
        // The base class installs its own pump hook, so it has to run first or it would replace
        // the one set below.
        LobbyTest::SetUp();
        set_event_pump_hook([this] {
            // Keeps the base hook's step of 10 ms; without it, waits measured on the fixed clock
            // would not end.
            clock.ms += 10;
            QCoreApplication::processEvents();
        });
    }
    void TearDown() override {
        // Windows go first, while the hook and the globals they may use are still in place; the
        // base TearDown clears both.
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::processEvents();
        LobbyTest::TearDown();
    }
    // Returns null if no visible window has exactly this title. The visibility test matters
    // because a closed window can remain among the top-level widgets.
    static QWidget* window(const QString& title) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == title) return w;
        return nullptr;
    }
    static QPushButton* button(QWidget* w, const QString& text) {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
};

TEST_F(LobbyFormsTest, HostChoiceFollowsTheTaskAndTheBranch) {
    // "Valley" has a .tmp file in Clubs and "Hills" has none, which is what separates the second
    // case from the third.
    folder.write("Clubs/Valley.tmp", "task");
    NombreClub = "Valley";
    struct Case { int16_t points; const char* branch; const char* club; bool over; bool host; };
    // Host needs a route (0 points rules it out). In Clubs it also needs the club's .tmp file; in
    // Competitions it needs the competition not to be over. Client is offered in every case.
    const Case kCases[] = {{0, "Clubs", "Valley", false, false}, {3, "Clubs", "Valley", false, true},
                           {3, "Clubs", "Hills", false, false},  {3, "Competitions", "Cup", false, true},
                           {3, "Competitions", "Cup", true, false}};
    for (const Case& c : kCases) {
        NumPuntosRuta = c.points;
        RamaCarrera = c.branch;
        NombreClub = c.club;
        FinCompeticion = c.over;
        open_host_client();
        QWidget* w = window("    Who are you?");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(button(w, "Host")->isEnabled(), c.host) << c.branch << " " << c.club;
        EXPECT_TRUE(button(w, "Client")->isEnabled());
        // Closed in each pass, so that window() cannot find the window of the previous case.
        w->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(LobbyFormsTest, AddressBookAddConnectAndRemove) {
    ServidorSesion = "127.0.0.1";
    open_host_client();
    QTest::mouseClick(button(window("    Who are you?"), "Client"), Qt::LeftButton);
    // 2 is the client's role, set by the choice itself before any address is given.
    EXPECT_EQ(ModoRed, 2);
    QWidget* fip = window("Host IP");
    ASSERT_NE(fip, nullptr);
    auto* combo = fip->findChild<QComboBox*>();
    EXPECT_EQ(combo->currentText(), "127.0.0.1");
    combo->setEditText("127.0.0.5 Bea");
    QTest::mouseClick(button(fip, "Add List"), Qt::LeftButton);
    combo->setEditText("127.0.0.6");
    QTest::mouseClick(button(fip, "Add List"), Qt::LeftButton);
    // The typed single space becomes padding up to column 20: 9 characters of address, 10 spaces,
    // then "Bea". An entry without a name gets no padding.
    EXPECT_EQ(folder.read("PlayersIP.txt"), "127.0.0.5          Bea\r\n127.0.0.6\r\n");
    // Remove acts on the chosen entry. The file is rewritten at once, and the field moves on to
    // the entry that is left.
    combo->setCurrentIndex(0);
    QTest::mouseClick(button(fip, "Remove"), Qt::LeftButton);
    EXPECT_EQ(folder.read("PlayersIP.txt"), "127.0.0.6\r\n");
    EXPECT_EQ(combo->currentText(), "127.0.0.6");

    // Connect takes the address and opens the client's lobby, which asks at once.
    combo->setEditText("127.0.0.1          Hal");
    QTest::mouseClick(button(fip, "Connect"), Qt::LeftButton);
    // Only the address part of the entry is kept; the name "Hal" serves the pilot alone.
    EXPECT_EQ(ServidorSesion, "127.0.0.1");
    QWidget* players = window(" request connection to 127.0.0.1");
    ASSERT_NE(players, nullptr);
    auto* list = players->findChild<QListWidget*>();
    ASSERT_GE(list->count(), 1);
    // The request is looked for in the last row, as other lines may stand before it.
    EXPECT_TRUE(list->item(list->count() - 1)->text().startsWith("Request connection "));
}

// The host's field emptied and Return, as a pilot who means to fill it later does: the players'
// window says at once that no host is named and how to leave, where a host would be waited for.
TEST_F(LobbyFormsTest, ReturnOnAnEmptiedHostFieldSaysThatNoHostIsNamed) {
    ServidorSesion = "127.0.0.1";
    open_host_client();
    QTest::mouseClick(button(window("    Who are you?"), "Client"), Qt::LeftButton);
    QWidget* fip = window("Host IP");
    ASSERT_NE(fip, nullptr);
    QLineEdit* field = fip->findChild<QComboBox*>()->lineEdit();
    field->clear();
    // Return in the field does what Connect does: the address window closes and the players'
    // window opens.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(window("Host IP"), nullptr);
    // The title ends in a space because the address that would follow is empty.
    QWidget* players = window(" request connection to ");
    ASSERT_NE(players, nullptr);
    auto* list = players->findChild<QListWidget*>();
    ASSERT_GE(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(),
              "No host name or address is given: there is no host to wait for. Press Esc or Cancel to leave.");
    // A second row would be a "Request connection" line, so a count of one shows that no request
    // was made.
    EXPECT_EQ(list->count(), 1) << "nobody asked";
}

// Esc closes each lobby window, as it does every other window the menu opens: on the window
// itself and where the pilot is typing.
TEST_F(LobbyFormsTest, EscClosesTheChoiceTheAddressAndThePlayers) {
    ServidorSesion = "127.0.0.1";
    // Returns an assertion result and not a bool, so a failure names the window and tells whether
    // it never opened or stayed open.
    auto esc_closes = [&](const QString& title, bool on_field) {
        QWidget* w = window(title);
        if (!w) return ::testing::AssertionFailure() << title.toStdString() << " is not open";
        QWidget* target = w;
        if (on_field) {
            // Keys go to the combo box's inner line edit, where the typing happens, and not to the
            // combo itself. A window without a combo uses its list.
            if (auto* combo = w->findChild<QComboBox*>()) target = combo->lineEdit();
            else if (auto* list = w->findChild<QListWidget*>()) target = list;
        }
        QTest::keyClick(target, Qt::Key_Escape);
        // Lets a close that was only queued take effect before the window is looked for again.
        QCoreApplication::processEvents();
        if (window(title)) return ::testing::AssertionFailure() << "Esc left " << title.toStdString() << " open";
        return ::testing::AssertionSuccess();
    };
    for (const bool on_field : {false, true}) {
        SCOPED_TRACE(on_field ? "on a field" : "on the window");
        open_host_client();
        EXPECT_TRUE(esc_closes("    Who are you?", false));
        open_host_client();
        QTest::mouseClick(button(window("    Who are you?"), "Client"), Qt::LeftButton);
        EXPECT_TRUE(esc_closes("Host IP", on_field));
        // Opened directly and not through Connect, so the Esc test does not depend on the address
        // window's other paths.
        open_players(" request connection to 127.0.0.1");
        EXPECT_TRUE(esc_closes(" request connection to 127.0.0.1", on_field));
    }
}

TEST_F(LobbyFormsTest, WithoutAServerTheSessionsDialogSaysSo) {
    HoraValidada = true;
    open_sessions();
    EXPECT_TRUE(sessions_loaded());
    QWidget* w = window("   On-line Sessions");
    ASSERT_NE(w, nullptr);
    QListWidget* list = w->findChildren<QListWidget*>().front();
    // The list may first show a line starting with "waiting"; the answer is there once the first
    // row reads otherwise.
    const auto said = [list] { return list->count() > 0 && !list->item(0)->text().startsWith("waiting"); };
    // The result is dropped on purpose: after a timeout the assertions below fail and show what
    // the list held.
    static_cast<void>(QTest::qWaitFor(said, 60000));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(),
              "No session server is configured (" + folder.root().string() + "/QorbServers.txt)");
    EXPECT_FALSE(button(w, "Connect")->isEnabled());
    // "Servers" opens the panel of server names: without one it tells where the names go.
    QTest::mouseClick(button(w, "Servers"), Qt::LeftButton);
    QListWidget* servers = nullptr;
    // The servers' panel has no title to search by, so it is taken as the visible list that is not
    // the sessions list.
    for (QListWidget* l : w->findChildren<QListWidget*>())
        if (l != list && l->isVisible()) servers = l;
    ASSERT_NE(servers, nullptr);
    ASSERT_EQ(servers->count(), 1);
    EXPECT_EQ(servers->item(0)->text(), list->item(0)->text());
    // Item views take mouse events on their viewport, so the click goes there, at the middle of
    // the row.
    QTest::mouseClick(servers->viewport(), Qt::LeftButton, {}, servers->visualItemRect(servers->item(0)).center());
    // The row is a note and not a server name: clicking it must not add it to the servers.
    EXPECT_EQ(NumServidores, 0);
    EXPECT_FALSE(folder.exists("QorbServers.txt")) << "no server list is written from the note";
    unload_sessions();
    QCoreApplication::processEvents();
    EXPECT_FALSE(sessions_loaded());
}

// "Add" on the sessions dialog: the scheduling form shows its times whole and says beside each
// field what it takes. A Scenery it refuses (a terrain's name, with or without its extension)
// is said with what the field takes and the clubs there are; Return is its OK.
TEST_F(LobbyFormsTest, TheSchedulingFormShowsItsTimesWholeAndSaysWhatItsFieldsTake) {
    folder.write("Clubs/Valley", "\"Valley club\",\"Club1 Club3\",\"Alps.trn\"\r\n");
    folder.write("Clubs/Valley.tmp", "1\r\n");
    NombreClub = "Valley";
    RamaCarrera = "Clubs";
    open_schedule(false);
    QDialog* form = nullptr;
    // Found by its type, since no title is checked: it is the visible QDialog among the top-level
    // widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) form = d;
    ASSERT_NE(form, nullptr);
    // reads_whole relies on painting, so the form has to be on screen before its fields are
    // measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    auto* local = form->findChild<QLineEdit*>("TLocalTime");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->text(), "2026-12-12 10:30:00");
    for (const char* time : {"TLocalTime", "TGMTTime"}) EXPECT_TRUE(reads_whole(form->findChild<QLineEdit*>(time)));
    QStringList said;
    for (const QLabel* l : form->findChildren<QLabel*>()) said << l->text();
    EXPECT_TRUE(said.contains("the club or competition")) << said.join(" | ").toStdString();

    auto* scenery = form->findChild<QLineEdit*>("TScenery");
    ASSERT_NE(scenery, nullptr);
    EXPECT_EQ(scenery->text(), "Valley");
    for (const char* terrain : {"Alps", "Alps.trn"}) {
        scenery->setText(terrain);
        // Cleared in each pass, so the count of one below belongs to this terrain. The form stays
        // open after a refusal, which lets the second pass use the same field.
        messages.texts.clear();
        QTest::keyClick(scenery, Qt::Key_Return);
        ASSERT_EQ(messages.texts.size(), 1u) << terrain;
        EXPECT_EQ(messages.texts[0], "scenery doesn't exist\n\nThe Scenery field takes the name of a club, not of its "
                                     "terrain: there is no club \"" + std::string(terrain) + "\". The Clubs here: Valley.");
    }
    form->close();
}

// The sessions dialog's clocks run while it is open, and show the date and time whole.
TEST_F(LobbyFormsTest, TheSessionsDialogsClocksRunAndReadWhole) {
    HoraValidada = true;
    open_sessions();
    QWidget* w = window("   On-line Sessions");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    auto* local = w->findChild<QLineEdit*>("TLocalTime");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->text(), "12/12/2026 10:30:00");
    // The pump moves only clock.ms, so the time of day is advanced by hand: 1 minute 5 seconds
    // takes 10:30:00 to 10:31:05.
    clock.days += time_serial(0, 1, 5);
    // Nothing tells the dialog of the change; its own refresh has to pick it up within 5 seconds
    // of real time.
    EXPECT_TRUE(QTest::qWaitFor([local] { return local->text() == "12/12/2026 10:31:05"; }, 5000))
        << local->text().toStdString();
    for (const char* time : {"TLocalTime", "TGMTTime"}) EXPECT_TRUE(reads_whole(w->findChild<QLineEdit*>(time)));
    unload_sessions();
}

}  // namespace
}  // namespace vant::lobby_testing
