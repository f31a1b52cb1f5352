// Message boxes as a pilot sees them: the program's own boxes, shown for real over the main window
// on the desktop, and grabbed from the screen.
#include <algorithm>
#include <fstream>

#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTextLayout>
#include <QScreen>
#include <QTimer>

#include "front/tests/front_fixture.h"
#include "runtime/paths.h"

namespace vant::test {

class MessageBoxes : public MenuProgram {
protected:
    // The installation's boxes instead of the fixture's answers; the browser stays a stand-in.
    void show_real_boxes() {
        install_vantmenu();
        menu_hooks.open_web_page = [](const std::string&) { return true; };
    }
    // The message box on the screen; none while no box shows.
    static QMessageBox* shown_box() {
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
        return box;
    }
};

// "You must select a plane first" over the club screen: the box is the main window's (modal to it,
// above it), and its text is on the screen, dark on the box's light face.
TEST_F(MessageBoxes, ABoxOverTheMainWindowShowsItsText) {
    start_and_log_in();
    show_real_boxes();
    FVantMenu& m = *vant_menu;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    bool seen = false;
    QWidget* owner = nullptr;
    int light = 0, dark = 0, area = 0;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = shown_box();
        if (!box || seen) return;
        seen = true;
        owner = box->parentWidget();
        poll.stop();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        // A loaded machine may take a while to map and paint the box: look again until its face
        // shows or a generous time has passed.
        const QRect client = box->geometry();
        QImage shot;
        for (int tries = 0; tries < 300; ++tries) {
            QTest::qWait(100);
            shot = box->screen()->grabWindow(0).toImage().copy(client);
            area = shot.width() * shot.height();
            light = dark = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const int v = qGray(shot.pixel(x, y));
                    if (v > 200) ++light;
                    if (v < 80) ++dark;
                }
            if (dark >= 40 && light >= area / 2) break;
        }
        if (dark < 40 || light < area / 2)
            shot.save(QString::fromStdString((folder.root() / "box.png").string()));
        box->accept();
    });
    poll.start();
    click(entry(m.CMenu, "Clubs"));
    const QList<QListWidgetItem*> found = m.FClubs->findItems("VantiaClub", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    m.FClubs->setCurrentItem(found[0]);
    click(m.LGo);
    click(entry(m.CLClub, "Fly"));
    ASSERT_TRUE(seen) << "a box came up";
    EXPECT_EQ(owner, &m) << "the box is the main window's";

    ASSERT_GT(area, 0);
    EXPECT_GT(light, area / 2) << "the box's face is light";
    EXPECT_GT(dark, 40) << "its text is drawn";
}

// A box with a short text (the roster's "No list of pilots found", a missing task) is as wide
// as its title needs in the window manager's title bar: the title in a bold face beside the
// bar's icon and its three buttons, each about as wide as the bar is high.
TEST_F(MessageBoxes, AShortBoxHasRoomForItsWholeTitle) {
    start_and_log_in();
    show_real_boxes();
    FVantMenu& m = *vant_menu;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    for (const char* text : {"No task file defined", "OK?", "No list of pilots found"}) {
        SCOPED_TRACE(text);
        int frame_width = 0, bar_height = 0, title_width = 0;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QMessageBox* box = shown_box();
            if (!box || !QTest::qWaitForWindowExposed(box)) return;
            poll.stop();
            // The frame is the window manager's, said on the box's own window once it has framed it
            // (which on a busy machine may take it a while): asked of the X server, as Qt learns of
            // it only on some later events.
            int left = 0, right = 0, top = 0, bottom = 0;
            for (int tries = 0; tries < 250 && top == 0; ++tries) {
                QProcess xprop;
                // xprop is no program of ours: no leak check for it.
                xprop.start("env", {"-u", "LD_PRELOAD", "xprop", "-id", QString::number(box->winId()),
                                    "_NET_FRAME_EXTENTS"});
                xprop.waitForFinished(5000);
                const QString said = QString::fromLatin1(xprop.readAllStandardOutput());
                const QStringList extents = said.section('=', 1).split(',');
                if (extents.size() == 4) {
                    left = extents[0].trimmed().toInt(), right = extents[1].trimmed().toInt();
                    top = extents[2].trimmed().toInt(), bottom = extents[3].trimmed().toInt();
                }
                if (top == 0) QTest::qWait(20);
            }
            frame_width = box->width() + left + right;
            bar_height = top + bottom;
            QFont bold = box->font();
            bold.setBold(true);
            title_width = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
            keep(box->screen()->grabWindow(0).toImage().copy(box->frameGeometry()), "menu_short_box.png");
            box->accept();
        });
        poll.start();
        message_box(text, MessageButtons::Ok);
        ASSERT_GT(bar_height, 0) << "the window manager framed the box";
        EXPECT_GE(frame_width, title_width + 4 * bar_height) << "the title bar is " << bar_height << " pixels high";
    }
}

// A pilot list longer than a session flies is refused as the club opens, in one box, the one that
// says why: no second box claims that no list was found. "Pilots" asks for the list and is shown
// the same box once; the greyed "Fly" says nothing.
TEST_F(MessageBoxes, ARefusedPilotListGivesOneBoxAtTheOpeningAndOneAtPilots) {
    const std::string line = "1,\"Club15\",\"D-V01\",\"EXPERT\",\"Ann\",\"\",\"Vantia\",0,0,\"V1\"\r\n";
    std::string roster;
    for (int i = 0; i <= kMostPilots; ++i) roster += line;
    const std::string path = folder.write("Pilots/VantiaClub.txt", roster).string();
    start_and_log_in();
    show_real_boxes();
    FVantMenu& m = *vant_menu;
    std::vector<std::string> boxes;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = shown_box();
        if (!box) return;
        boxes.push_back(box->text().remove(QChar(0x2060)).toStdString());
        box->accept();
    });
    poll.start();
    open("Clubs", "VantiaClub");
    QTest::qWait(300);
    ASSERT_EQ(boxes.size(), 1u) << (boxes.empty() ? "" : boxes.back());
    click(entry(m.CLClub, "Pilots"));
    click(entry(m.CLClub, "Fly"));
    // Time for a third box to come up, were there one.
    QTest::qWait(300);
    poll.stop();
    ASSERT_EQ(boxes.size(), 2u) << (boxes.empty() ? "" : boxes.back());
    for (const std::string& box : boxes)
        EXPECT_EQ(box, "The pilot list " + path + " has more than 4000 pilots: it is not read.");
    EXPECT_FALSE(m.List1->isVisible());
    EXPECT_FALSE(entry(m.CLClub, "Fly")->isEnabled());
    EXPECT_FALSE(m.LGo->isVisible());
}

// A settings file that does not read is named in its box by its whole path, and each path stays
// whole on one line of the box, wherever the line ends happen to fall: program folders of
// several lengths move them along the text. The folders lie where their paths have lengths the
// test knows: under a long temporary folder a path no longer fits on a line of the box, and
// rightly breaks.
TEST_F(MessageBoxes, TheDamagedSettingsBoxNamesTheFileWholeOnOneLine) {
    show_real_boxes();
    const vant::testing::TempProgramFolder homes{vant::testing::TempProgramFolder::OfKnownLength{}};
    for (int pad = 1; pad <= 24; ++pad) {
        const std::string home = homes.root().string() + "/" + std::string(static_cast<size_t>(pad), 'h');
        std::filesystem::create_directories(home);
        std::ofstream(home + "/Vant.ini") << "not a settings file\r\n";
        set_program_folder(home);
        QStringList lines;
        QString shown;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QMessageBox* box = shown_box();
            const auto* label = box ? box->findChild<QLabel*>("qt_msgbox_label") : nullptr;
            if (!label || !label->isVisible()) return;
            poll.stop();
            // The label's lines, laid out as it lays them out: its text, font and width.
            QTextLayout layout(label->text(), label->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(label->contentsRect().width());
                lines << label->text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060));
            }
            layout.endLayout();
            shown = label->text().remove(QChar(0x2060));
            box->accept();
        });
        poll.start();
        Lee_Ini();
        SCOPED_TRACE(home);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(shown.toStdString(), "The settings file " + home + "/Vant.ini could not be read; it is kept as " +
                                           home + "/Vant.ini.bad and the default settings are used.");
        EXPECT_GT(lines.size(), 1) << "the text is wrapped";
        for (const std::string& path : {home + "/Vant.ini ", home + "/Vant.ini.bad "}) {
            const bool whole = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
                return (line + " ").contains(QString::fromStdString(path));
            });
            EXPECT_TRUE(whole) << path << " in:\n" << lines.join("|\n").toStdString();
        }
    }
    set_program_folder(folder.root().string());
}

}  // namespace vant::test
