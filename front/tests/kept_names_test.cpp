// What a pilot types for a name that becomes a file name is kept whole or refused in a box, and a
// file that cannot be written is said with the system's reason in a box that fits the screen:
// the real login and the real input box of the installed program, on the starter world.
#include <QCheckBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "front/tests/front_fixture.h"
#include "map/planning.h"
#include "runtime/code_page.h"
#include "runtime/paths.h"
#include "testing/own_mount.h"

namespace vant::test {

namespace {

size_t files_in(const std::filesystem::path& folder) {
    std::error_code ec;
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder, ec), {}));
}

// Every name in a folder is UTF-8, as the desktop's programs read and type names.
void expect_utf8_names(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_TRUE(is_utf8(entry.path().filename().string()))
            << folder.filename().string() << " holds a name that is not UTF-8: " << entry.path().filename().string();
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

// A pilot as the program holds the name (Windows-1252) and as the file system names it (UTF-8).
struct Pilot {
    const char* held;
    const char* on_disk;
};
const Pilot kPilots[] = {{"Demo", "Demo"}, {"Zo\xEB", "Zo\xC3\xAB"}};

std::string book_of(int level, const Pilot& p) {
    return std::string("\"") + p.held + "\"\r\n" + std::to_string(level) + "\r\n0\r\n#2025-06-21 10:00:00#\r\n" +
           "#2026-05-01 17:00:00#,\"ASW20\",\"AB\",\"VantiaClub\",#1899-12-30 11:05:00#,#1899-12-30 12:47:00#,"
           "\"Training\"\r\n";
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
    // Logs p in through the login form, the fast qualification ticked or not.
    void log_in(const Pilot& p, bool fast) {
        NombrePiloto.clear();
        if (!entry_form) new FEntry();
        entry_form->show();
        entry_form->Text1->setText(QString::fromUtf8(p.on_disk));
        entry_form->FastQualification->setChecked(fast);
        QTest::keyClick(entry_form->Text1, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Each text was said in a box, and on standard error and in the menu's log as the desktop
    // reads them, in UTF-8.
    void expect_said_everywhere(const std::vector<std::string>& texts, const std::string& error_output) {
        const std::string log = folder.read("VantMenu.log");
        for (const std::string& text : texts) {
            EXPECT_NE(std::find(messages.texts.begin(), messages.texts.end(), text), messages.texts.end())
                << "no box says: " << text << "\nlast box: " << (messages.texts.empty() ? "" : messages.texts.back());
            const std::string utf8 = file_name_in_utf8(text);
            EXPECT_NE(error_output.find(utf8), std::string::npos) << utf8 << "\non standard error:\n" << error_output;
            EXPECT_NE(log.find(utf8), std::string::npos) << utf8 << "\nin the log:\n" << log;
        }
    }
};

// Typed at "Application for Entry": a name the pilot books can keep is booked and given back whole,
// in the book's first line and in the login's list, under a file name in UTF-8; blanks before or
// after it are not part of it. Any other is refused in a box that says why, and no book is made
// nor anything flown under it.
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
        {"Anna", nullptr},
        {QString(200, u'b'), nullptr},
        {QString::fromUtf8("J\xC3\xBCrgen "), nullptr},                                // Jürgen's book again
        {" Anna", nullptr},
        // 130 letters, 260 bytes in UTF-8: more than a file's name holds.
        {QString(130, QChar(0xFC)), "characters long"},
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
        // The book's name is the desktop's UTF-8, which any other program can type.
        const QString typed = c.typed.trimmed().normalized(QString::NormalizationForm_C);
        const std::string book = "PilotBooks/" + typed.toStdString() + ".txt";
        const bool booked_before = !c.refusal && folder.exists(book);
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
        // The name in the program's single-byte text, composed, without the blanks round it: what
        // its book must hold.
        const std::string name = from_qt(typed);
        ASSERT_EQ(NombrePiloto, name);
        ASSERT_EQ(to_qt(name), typed);
        ASSERT_TRUE(folder.exists(book)) << book;
        EXPECT_EQ(files_in(books), books_before + (booked_before ? 0 : 1)) << "one book a pilot";
        EXPECT_EQ(folder.read(book).substr(0, name.size() + 4), "\"" + name + "\"\r\n");
        // The next login lists the book by the whole name, and picking it opens that book.
        auto* next = new FEntry();
        const QList<QListWidgetItem*> listed = next->List1->findItems(to_qt(name), Qt::MatchExactly);
        EXPECT_EQ(listed.size(), 1);
        delete next;
    }
}

// "Save as IGC": a name with letters of the code page is written whole, in UTF-8 on disk, without
// the blanks round it; one with letters outside it, or a character no file name holds (a folder
// typed in it too), is refused in a box and nothing is written.
TEST_F(KeptNames, AFlightRecordIsWrittenUnderItsWholeNameOrRefused) {
    struct Case {
        QString typed;
        const char* file;      // written under this name (UTF-8); null: refused
        const char* refusal;   // a word of the box's reason
    };
    const Case cases[] = {
        {QString::fromUtf8("J\xC3\xBCrgen \"Flug\" 1"), "J\xC3\xBCrgen \"Flug\" 1.igc", nullptr},
        {QString::fromUtf8("Gro\xC3\x9F" "e Runde.igc"), "Gro\xC3\x9F" "e Runde.igc", nullptr},
        {" Tag3 ", "Tag3.igc", nullptr},
        {"  ", nullptr, "blanks"},
        {QString::fromUtf8("\xC5\x81ukasz"), nullptr, "Windows-1252"},
        {"Day:1", nullptr, "leave out"},
        {"a/b", nullptr, "leave out"},
        {"Tag\\4.igc", nullptr, "leave out"},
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

// "Zoë" logs in with a book named in UTF-8 and picks it from the list again; "Jürgen", whose book
// was kept in Windows-1252 bytes, finds it, with his level, and it takes its UTF-8 name; "Jürgen "
// is Jürgen. One book a pilot throughout.
TEST_F(KeptNames, PilotBooksAreNamedInUtf8AndFoundUnderTheirPilot) {
    folder.write("PilotBooks/J\xFCrgen.txt", "\"J\xFC" "rgen\"\r\n3\r\n0\r\n#2025-06-21 10:00:00#\r\n");
    ASSERT_TRUE(Inicia_Menu());
    const std::filesystem::path books = folder.root() / "PilotBooks";
    const size_t before = files_in(books);
    const auto log_in_typing = [&](const QString& typed) {
        NombrePiloto.clear();
        if (!entry_form) new FEntry();
        entry_form->show();
        entry_form->Text1->clear();
        type_into(entry_form->Text1, typed);
        QTest::keyClick(entry_form->Text1, Qt::Key_Return);
        QApplication::processEvents();
    };
    const QString zoe = QString::fromUtf8("Zo\xC3\xAB"), juergen = QString::fromUtf8("J\xC3\xBCrgen");

    log_in_typing(zoe);
    ASSERT_EQ(NombrePiloto, "Zo\xEB");
    EXPECT_TRUE(folder.exists("PilotBooks/Zo\xC3\xAB.txt"));
    EXPECT_FALSE(folder.exists("PilotBooks/Zo\xEB.txt"));
    EXPECT_EQ(files_in(books), before + 1);
    // Picked from the list of the next login: the same book.
    NombrePiloto.clear();
    if (!entry_form) new FEntry();
    entry_form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(entry_form));
    entry_form->Muestra_Pilots();
    const QList<QListWidgetItem*> listed = entry_form->List1->findItems(zoe, Qt::MatchExactly);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(entry_form->List1->findItems(juergen, Qt::MatchExactly).size(), 1);
    QTest::mouseClick(entry_form->List1->viewport(), Qt::LeftButton, {},
                      entry_form->List1->visualItemRect(listed[0]).center());
    ASSERT_EQ(entry_form->Text1->text(), zoe);
    QTest::keyClick(entry_form->Text1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(NombrePiloto, "Zo\xEB");
    EXPECT_EQ(files_in(books), before + 1);

    for (const QString& typed : {juergen, juergen + " ", " " + juergen}) {
        SCOPED_TRACE("\"" + typed.toStdString() + "\"");
        log_in_typing(typed);
        EXPECT_EQ(NombrePiloto, "J\xFCrgen");
        EXPECT_EQ(NivelPiloto, 3) << "his own book";
        EXPECT_TRUE(folder.exists("PilotBooks/J\xC3\xBCrgen.txt"));
        EXPECT_FALSE(folder.exists("PilotBooks/J\xFCrgen.txt"));
        EXPECT_EQ(files_in(books), before + 1) << "no second book";
    }
    EXPECT_EQ(folder.read("PilotBooks/J\xC3\xBCrgen.txt").substr(0, 13), "\"J\xFC" "rgen\"\r\n3\r\n");
    expect_utf8_names(books);
}

// "Zoë" saves the flight record "Zoë Tag2": its name is UTF-8, so that another program opens it
// under the name the pilot types; the map lists it by that name and reads it back.
TEST_F(KeptNames, AFlightRecordIsOpenedByAnotherProgramUnderItsName) {
    ASSERT_TRUE(Inicia_Menu());
    type_into(entry_form->Text1, QString::fromUtf8("Zo\xC3\xAB"));
    QTest::keyClick(entry_form->Text1, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(NombrePiloto, "Zo\xEB");
    fill_track();
    answer_input_box(QString::fromUtf8("Zo\xC3\xAB Tag2 "));
    ASSERT_TRUE(MSaveIGC_Click()) << messages.texts.back();
    const QString typed_path = QString::fromStdString(folder.root().string()) + QString::fromUtf8("/Results/Zo\xC3\xAB Tag2.igc");
    const QString gpx = QString::fromStdString((folder.root() / "x.gpx").string());
    QProcess babel;
    babel.start("gpsbabel", {"-i", "igc", "-f", typed_path, "-o", "gpx", "-F", gpx});
    ASSERT_TRUE(babel.waitForFinished(60000));
    EXPECT_EQ(babel.exitCode(), 0) << babel.readAllStandardError().toStdString();
    QFile read(gpx);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray track = read.readAll();
    EXPECT_EQ(track.count("<trkpt"), 4) << "both fixes, in its pressure and its satellite track\n" << track.toStdString();
    const std::vector<std::string> listed = igc_file_names();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Zo\xEB Tag2.igc"), 1);
    NumTraza = 0;
    EXPECT_TRUE(File1_Click("Zo\xEB Tag2.igc"));
    EXPECT_EQ(NumTraza, 2);
    expect_utf8_names(folder.root() / "Results");
    expect_utf8_names(folder.root() / "PilotBooks");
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

// A pilot at level 0 ticks "Fast Qualification" where his book cannot be rewritten: the book stays
// as it was, the evening is flown at its level, and the book, its path in the pilot's letters and
// the reason are said.
TEST_F(KeptNames, AFastQualificationThatCannotBeBookedIsSaidAndNotFlown) {
    ASSERT_TRUE(Inicia_Menu());
    for (const Pilot& p : kPilots) {
        SCOPED_TRACE(p.held);
        const std::string book = "PilotBooks/" + std::string(p.on_disk) + ".txt";
        folder.write(book, book_of(0, p));
        testing::OwnMount read_only(folder.root() / "PilotBooks", testing::OwnMount::Kind::read_only);
        if (!read_only.failure().empty()) GTEST_SKIP() << read_only.failure();
        messages.texts.clear();
        ::testing::internal::CaptureStderr();
        log_in(p, true);
        const std::string error_output = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(NombrePiloto, p.held);
        EXPECT_EQ(folder.read(book), book_of(0, p)) << "the book unchanged";
        EXPECT_EQ(NivelPiloto, 0) << "the level the book holds";
        EXPECT_EQ(TipoVuelo, 1) << "the first training task is offered";
        const std::string path = (folder.root() / "PilotBooks").string() + "/" + p.held + ".txt";
        expect_said_everywhere({"The pilot book " + path + " could not be written: " + std::strerror(EROFS) +
                                ". The fast qualification is not booked."},
                               error_output);
    }
    // Where the book can be written, the fast qualification is booked and flown.
    log_in(kPilots[0], true);
    EXPECT_EQ(NivelPiloto, 5);
    EXPECT_EQ(folder.read("PilotBooks/Demo.txt").substr(0, 11), "\"Demo\"\r\n5\r\n");
}

// "Remove" at the login where the pilot books cannot be removed: the book stays, its name stays
// listed, and the book, its path in the pilot's letters and the reason are said.
TEST_F(KeptNames, APilotBookThatCannotBeRemovedIsSaidAndStaysListed) {
    ASSERT_TRUE(Inicia_Menu());
    ASSERT_NE(entry_form, nullptr);
    const Pilot anna{"Anna", "Anna"};
    for (const Pilot& p : {anna, kPilots[1]}) folder.write("PilotBooks/" + std::string(p.on_disk) + ".txt", book_of(3, p));
    testing::OwnMount read_only(folder.root() / "PilotBooks", testing::OwnMount::Kind::read_only);
    if (!read_only.failure().empty()) GTEST_SKIP() << read_only.failure();
    entry_form->Muestra_Pilots();
    for (const Pilot& p : {anna, kPilots[1]}) {
        SCOPED_TRACE(p.held);
        const QString name = QString::fromUtf8(p.on_disk);
        entry_form->Text1->setText(name);
        messages.texts.clear();
        messages.answer = MessageAnswer::Ok;   // "Are you sure ...?"
        ::testing::internal::CaptureStderr();
        QTest::mouseClick(entry_form->Command2, Qt::LeftButton);
        const std::string error_output = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(folder.exists("PilotBooks/" + std::string(p.on_disk) + ".txt"));
        EXPECT_EQ(entry_form->List1->findItems(name, Qt::MatchExactly).size(), 1) << "the name stays listed";
        const std::string path = (folder.root() / "PilotBooks").string() + "/" + p.held + ".txt";
        expect_said_everywhere({"The pilot book " + path + " could not be removed: " + std::strerror(EROFS) +
                                ". It stays listed."},
                               error_output);
    }
}

// The glider picked from VantiaCup's roster, the copy of the flight order for the next login and a
// flight record are kept where files stand in the way of each: each box says the file, in the
// pilot's letters, and the system's reason, and the flight is still started.
TEST_F(KeptNames, TheRosterChoiceTheLastOrderCopyAndARecordSayWhyTheyWereNotWritten) {
    place_stand_in_simulator();
    ASSERT_TRUE(Inicia_Menu());
    for (const Pilot& p : kPilots) {
        SCOPED_TRACE(p.held);
        folder.write("PilotBooks/" + std::string(p.on_disk) + ".txt", book_of(8, p));
        std::filesystem::create_directories(folder.root() / "Competitions" / "VantiaCup.entries");
        std::filesystem::remove_all(folder.root() / "Results");
        folder.write("Results", "a file where the folder should be\r\n");
        log_in(p, false);
        ASSERT_EQ(NombrePiloto, p.held);
        FVantMenu& m = *vant_menu;
        for (int i = 0; i < 3 && !entry(m.CMenu, "Competitions")->isVisible(); ++i) click(m.LBack);
        open("Competitions", "VantiaCup");
        messages.texts.clear();
        ::testing::internal::CaptureStderr();
        // The pilot picks the roster's first glider on "Pilots", then flies.
        click(entry(m.CLCompetition, "Pilots"));
        ASSERT_TRUE(m.List1->isVisible());
        pick_glider(m, 1);
        click(entry(m.CLCompetition, "Fly"));
        ASSERT_TRUE(m.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts.back());
        const int starts = simulator_starts();
        click(m.LGo);
        // Its name is the pilot's: the record cannot be written where the results folder is a file.
        fill_track();
        answer_input_box(QString::fromUtf8(p.on_disk) + " Tag2");
        EXPECT_FALSE(MSaveIGC_Click());
        const std::string error_output = ::testing::internal::GetCapturedStderr();
        wait_for_simulator();
        EXPECT_EQ(simulator_starts(), starts + 1) << "the flight is started";
        const std::string root = folder.root().string(), not_dir = std::strerror(ENOTDIR);
        expect_said_everywhere(
            {"Your choice of glider could not be kept for VantiaCup: the file " + root +
                 "/Competitions/VantiaCup.entries could not be written: " + std::strerror(EISDIR) + ".",
             "The copy of the flight order for your next login " + root + "/Results/" + p.held +
                 "Flight.txt could not be written: " + not_dir + ".",
             "The flight record " + root + "/Results/" + p.held + " Tag2.igc could not be written: " + not_dir + "."},
            error_output);
    }
}

}  // namespace vant::test
