// What a pilot types for a name that becomes a file name is kept whole or refused in a box, and a
// file that cannot be written is said with the system's reason in a box that fits the screen:
// the real login and the real input box of the installed program, on the starter world.
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "front/tests/front_fixture.h"
#include "map/planning.h"
#include "runtime/paths.h"

namespace vant::test {

namespace {

size_t files_in(const std::filesystem::path& folder) {
    std::error_code ec;
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder, ec), {}));
}

// Types text into w key by key, as a keyboard of the pilot's language gives each letter: a key
// whose event carries the letter.
void type_into(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(w, QString(c));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// Answers the next input box with typed, as keys, and Return.
void answer_input_box(const QString& typed) {
    auto* poll = new QTimer();
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, typed] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        auto* edit = box ? box->findChild<QLineEdit*>() : nullptr;
        if (!edit || !box->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        type_into(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    poll->start();
}

}  // namespace

class KeptNames : public MenuProgram {
protected:
    // A flown track for the map's "Save as IGC", as a day's replay leaves it.
    static void fill_track() {
        NumPuntosRuta = 2;
        Ruta.redim(3);
        NumTraza = 2;
        Traza.redim(2);
        Traza[1] = {1000, 500, 1000, 46000.5, 1};
        Traza[2] = {1200, 520, 1100, 46000.5 + 4.0 / 86400, 1};
    }
};

// Typed at "Application for Entry": a name the pilot books can keep is booked and given back whole,
// in the book's first line and in the login's list; any other is refused in a box that says why,
// and no book is made nor anything flown under it.
TEST_F(KeptNames, TheLoginBooksANameWholeOrRefusesItInABox) {
    struct Case {
        QString typed;
        const char* refusal;   // a word of the box's reason; null: booked
    };
    const Case cases[] = {
        {QString(260, u'a'), "characters long"},
        {QString::fromUtf8("\xC5\x81ukasz"), "Windows-1252"},                         // Łukasz
        {QString::fromUtf8("J\xC3\xBCrgen \xC5\x81ukasz \xE6\x97\xA5\xE6\x9C\xAC"), "Windows-1252"},
        {"   ", "blanks"},
        {"a/b", "leave out"},
        {QString::fromUtf8("J\xC3\xBCrgen"), nullptr},                                 // Jürgen: in Windows-1252
        {QString::fromUtf8("Ju\xCC\x88rgen M\xC3\xBCller"), nullptr},                 // ü typed as u and its mark
        {"J. Lee", nullptr},
        {QString(200, u'b'), nullptr},
    };
    ASSERT_TRUE(Inicia_Menu());
    const std::filesystem::path books = folder.root() / "PilotBooks";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.left(40).toStdString());
        NombrePiloto.clear();
        if (!entry_form) new FEntry();
        // A login hides the form; the next pilot types into it shown again, as after a log-out.
        entry_form->show();
        const size_t books_before = files_in(books), boxes_before = messages.texts.size();
        entry_form->Text1->clear();
        type_into(entry_form->Text1, c.typed);
        QTest::keyClick(entry_form->Text1, Qt::Key_Return);
        QApplication::processEvents();
        if (c.refusal) {
            ASSERT_EQ(messages.texts.size(), boxes_before + 1) << "refused in a box";
            EXPECT_NE(messages.texts.back().find(c.refusal), std::string::npos) << messages.texts.back();
            EXPECT_TRUE(NombrePiloto.empty()) << "logged in as \"" << NombrePiloto << "\"";
            ASSERT_NE(entry_form, nullptr);
            EXPECT_TRUE(entry_form->isVisible()) << "the login stays for another name";
            EXPECT_EQ(files_in(books), books_before) << "no book made";
            continue;
        }
        ASSERT_EQ(messages.texts.size(), boxes_before) << messages.texts.back();
        // The name in the program's single-byte text, composed: what its book must hold.
        const std::string name = from_qt(c.typed);
        ASSERT_EQ(NombrePiloto, name);
        ASSERT_EQ(to_qt(name), c.typed.normalized(QString::NormalizationForm_C));
        ASSERT_TRUE(folder.exists("PilotBooks/" + name + ".txt"));
        EXPECT_EQ(folder.read("PilotBooks/" + name + ".txt").substr(0, name.size() + 4), "\"" + name + "\"\r\n");
        // The next login lists the book by the whole name, and picking it opens that book.
        auto* next = new FEntry();
        const QList<QListWidgetItem*> listed = next->List1->findItems(to_qt(name), Qt::MatchExactly);
        EXPECT_EQ(listed.size(), 1);
        delete next;
    }
}

// "Save as IGC": a name with letters of the code page is written whole; one with letters outside
// it, or a character no file name holds, is refused in a box and nothing is written.
TEST_F(KeptNames, AFlightRecordIsWrittenUnderItsWholeNameOrRefused) {
    struct Case {
        QString typed;
        const char* file;      // written under this name (Windows-1252); null: refused
        const char* refusal;   // a word of the box's reason
    };
    const Case cases[] = {
        {QString::fromUtf8("J\xC3\xBCrgen \"Flug\" 1"), "J\xFCrgen \"Flug\" 1.igc", nullptr},
        {QString::fromUtf8("Gro\xC3\x9F" "e Runde.igc"), "Gro\xDF" "e Runde.igc", nullptr},
        {QString::fromUtf8("\xC5\x81ukasz"), nullptr, "Windows-1252"},
        {"Day:1", nullptr, "leave out"},
        {QString(240, u'c'), nullptr, "characters long"},
    };
    start_and_log_in();
    fill_track();
    const std::filesystem::path results = folder.root() / "Results";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.left(40).toStdString());
        const size_t before = files_in(results), boxes_before = messages.texts.size();
        answer_input_box(c.typed);
        const bool written = MSaveIGC_Click();
        ASSERT_GT(messages.texts.size(), boxes_before) << "every answer is said";
        if (c.file) {
            EXPECT_TRUE(written) << messages.texts.back();
            EXPECT_TRUE(folder.exists("Results/" + std::string(c.file))) << messages.texts.back();
            EXPECT_EQ(files_in(results), before + 1);
            continue;
        }
        EXPECT_FALSE(written);
        EXPECT_NE(messages.texts.back().find(c.refusal), std::string::npos) << messages.texts.back();
        EXPECT_EQ(files_in(results), before) << "nothing written";
    }
}

// A flight record that cannot be written (a file stands where its folder goes) is said with the
// system's own reason, in a real box that lies inside the screen and wraps its long path there.
TEST_F(KeptNames, AFileNotWrittenIsSaidWithItsReasonInABoxInsideTheScreen) {
    start_and_log_in();
    fill_track();
    const std::string name(200, 'd');
    std::filesystem::remove_all(folder.root() / "Results");
    folder.write("Results", "a file in the way");
    install_vantmenu();   // the installation's own boxes
    menu_hooks.open_web_page = [](const std::string&) { return true; };
    QString shown;
    QRect frame, screen;
    bool wraps = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
        const auto* label = box ? box->findChild<QLabel*>("qt_msgbox_label") : nullptr;
        if (!label || !QTest::qWaitForWindowExposed(box)) return;
        poll.stop();
        QTest::qWait(200);   // the window manager frames it
        shown = label->text().remove(QChar(0x2060)).remove(QChar(0x200B));
        frame = box->frameGeometry();
        screen = box->screen()->availableGeometry();
        // Every line of the text lies inside the label: none is wider than it, and the wrapped
        // text is no taller than the label.
        wraps = label->minimumSizeHint().width() <= label->width() &&
                label->heightForWidth(label->width()) <= label->height();
        keep(box->screen()->grabWindow(0).toImage().copy(frame), "menu_not_written_box.png");
        box->accept();
    });
    poll.start();
    answer_input_box(QString::fromStdString(name));
    EXPECT_FALSE(MSaveIGC_Click());
    ASSERT_FALSE(shown.isEmpty()) << "a box came up";
    const std::string path = (folder.root() / "Results" / (name + ".igc")).string();
    EXPECT_EQ(shown.toStdString(),
              "The flight record " + path + " could not be written: " + std::strerror(ENOTDIR) + ".");
    EXPECT_TRUE(screen.contains(frame)) << "box " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height() << " on " << screen.width() << "x" << screen.height();
    EXPECT_TRUE(wraps) << "the text runs past the box's edge";
}

}  // namespace vant::test
