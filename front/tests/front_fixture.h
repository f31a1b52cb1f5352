#pragma once
// The menu program as main sets it up, on a copy of the generated starter world: the program's
// own installation, then the test answers the message boxes and stands in for the browser (the
// machine's, like the screen the boxes would show on). A stand-in simulator script takes the
// place of VantNow; the pilot is logged in through the login form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "front/install_menu.h"
#include "lobby/lobby.h"
#include "front/forms.h"
#include "menu/menu.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/binary_record.h"
#include "runtime/fatal.h"
#include "testing/own_instance.h"
#include "setup/setup.h"
#include "testing/temp_program_folder.h"

namespace vant::test {

// What the simulator leaves after flying a contest day to the finish: the competition's results
// file whose header names the day scored.
inline std::string results_after_day(int16_t day) {
    Tipo_Resultado header;
    header.Dia = day;
    header.PilotoPropio = 1;
    BinaryWriter out;
    out.put(header);
    return out.bytes();
}

// Keeps a picture of what a test saw beside the test program, for a person to look at.
inline void keep(const QImage& shot, const char* name) {
    shot.save(QCoreApplication::applicationDirPath() + "/" + name);
}

// The roster shown: the pilot clicks its nth glider.
inline void pick_glider(FVantMenu& m, int nth) {
    for (int row = 0; row < m.List1->count(); ++row) {
        QListWidgetItem* glider = m.List1->item(row);
        if (glider->data(Qt::UserRole).toInt() <= 0 || --nth > 0) continue;
        m.List1->setCurrentItem(glider);
        QTest::mouseClick(m.List1->viewport(), Qt::LeftButton, {}, m.List1->visualItemRect(glider).center());
        break;
    }
    QApplication::processEvents();
}

// "Fly" on a page; when the roster is offered first, its nth glider and "Fly" again.
inline void fly_with_glider(FVantMenu& m, QLabel* fly_entry, int nth) {
    QTest::mouseClick(fly_entry, Qt::LeftButton);
    QApplication::processEvents();
    if (!m.List1->isVisible()) return;
    pick_glider(m, nth);
    // Still on the roster: the pick is made, "Fly" goes on to the task page.
    if (m.List1->isVisible()) QTest::mouseClick(fly_entry, Qt::LeftButton);
    QApplication::processEvents();
}
inline void fly_with_first_glider(FVantMenu& m, QLabel* fly_entry) { fly_with_glider(m, fly_entry, 1); }

// A line of a fixed-pitch list as the pilot reads it: each value in order, whole, with a blank (or
// the line's edge) on either side, so that no two run into each other.
inline ::testing::AssertionResult fields_apart(const QString& line, const QStringList& values) {
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype at = line.indexOf(value, from);
        const qsizetype end = at + value.size();
        if (at < 0)
            return ::testing::AssertionFailure() << "\"" << value.toStdString() << "\" is not whole in \""
                                                 << line.toStdString() << "\"";
        if ((at > 0 && line[at - 1] != ' ') || (end < line.size() && line[end] != ' '))
            return ::testing::AssertionFailure() << "\"" << value.toStdString() << "\" touches its neighbour in \""
                                                 << line.toStdString() << "\"";
        from = end + 1;
    }
    return ::testing::AssertionSuccess();
}

class MenuProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The world is generated once at build time; each test flies on its own copy.
        folder.copy_world(VANT_STARTER_WORLD);
        reset_records_globals();
        reset_menu_globals();
        reset_lobby_globals();
        reset_setup_globals();
        random_source = &random;
        // Tests run side by side, and beside the pilot's own menu: each process has a block and
        // ports of its own, which the installation takes.
        testing::use_own_instance();
        install_vantmenu();
        messages.install();
        menu_hooks.open_web_page = [this](const std::string& url) {
            pages.push_back(url);
            return browser_opens;
        };
        // An axis is assigned and the intro is skipped: the login goes straight to the menu.
        SinIntro = true;
        Windowed = true;
        MenuIzquierda = 12000;   // 800 x 600 pixels
        MenuArriba = 9000;
        EjesJoystick[1] = 1;
        ASSERT_TRUE(Escribe_Ini());
        reset_records_globals();
    }
    void TearDown() override {
        if (simulator_pid > 0) wait_for_simulator();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != vant_menu) w->close();
        QApplication::processEvents();
        delete entry_form;
        delete vant_menu;
        QApplication::processEvents();
        set_message_box_hook(nullptr);
        set_fatal_error_hook(nullptr);
        reset_menu_globals();
        random_source = nullptr;
    }

    void start_and_log_in(const std::string& pilot = "Demo") {
        ASSERT_TRUE(Inicia_Menu());
        ASSERT_NE(entry_form, nullptr);
        QTest::keyClicks(entry_form->Text1, QString::fromStdString(pilot));
        QTest::keyClick(entry_form->Text1, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(NombrePiloto, pilot);
    }
    // The stand-in simulator: runs in the program folder, then does what body says.
    void place_stand_in_simulator(const std::string& body = "") {
        const auto script = folder.write("VantNow", "#!/bin/sh\necho started >> started.txt\n" + body + "\n");
        chmod(script.c_str(), 0755);
    }
    int simulator_starts() const {
        if (!folder.exists("started.txt")) return 0;
        const std::string s = folder.read("started.txt");
        return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
    }
    // Until the menu has noticed the simulator's end and refreshed: a stand-in is a shell, which
    // on a crowded machine may take seconds to start and end.
    void wait_for_simulator() {
        static_cast<void>(QTest::qWaitFor([] { return simulator_pid <= 0; }, 60000));
        EXPECT_EQ(simulator_pid, -1) << "the menu collects the simulator it started";
    }
    static QLabel* entry(const std::vector<QLabel*>& array, const std::string& caption) {
        for (size_t i = 1; i < array.size(); ++i)
            if (array[i]->text().toStdString() == caption) return array[i];
        return nullptr;
    }
    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The list screen of branch ("Clubs", "Competitions") with name picked and "Go" clicked.
    void open(const std::string& branch, const std::string& name) {
        FVantMenu& m = *vant_menu;
        click(entry(m.CMenu, branch));
        QListWidget* list = branch == "Clubs" ? m.FClubs : m.FCompetitions;
        const QList<QListWidgetItem*> found = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        list->setCurrentItem(found[0]);
        click(m.LGo);
    }
    // The n-th line (from 1) of the flight order.
    std::string order_line(int n) const {
        const std::string text = folder.read("Flight.txt");
        size_t at = 0;
        for (int i = 1; i < n && at != std::string::npos; ++i) {
            at = text.find('\n', at);
            if (at != std::string::npos) ++at;
        }
        if (at == std::string::npos) return {};
        return text.substr(at, text.find('\r', at) - at);
    }

    testing::TempProgramFolder folder;
    SeededRandom random{7};
    RecordedMessages messages;
    std::vector<std::string> pages;
    bool browser_opens = true;
};

}  // namespace vant::test
