// The settings dialog as the pilot meets it: opened from the menu's "Configuration" entry on a
// fixture "\Vant.ini", edited through real widgets (a button's click() is the pilot's click), and
// left by OK, Cancel or the close box.
#include <QAbstractItemView>
#include <QOpenGLContext>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <tuple>

#include "front/tests/comma_locale.h"
#include "front/tests/front_fixture.h"
#include "front/tests/menu_window_fixture.h"
#include "platform/clock/clock.h"
#include "setup/settings/key_definition.h"
#include "setup/settings/settings_dialog.h"
#include "setup/setup.h"

namespace vant::test {

namespace {

// Takes off the carriage return but keeps empty lines, because a field of the settings file is
// known by its line number alone.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The 1-based field numbers whose lines differ.
std::vector<int> changed_fields(const std::string& before, const std::string& after) {
    const auto a = lines_of(before), b = lines_of(after);
    // A different number of lines is reported as a failure, and the comparison then goes on over
    // the lines both texts have.
    EXPECT_EQ(a.size(), b.size());
    std::vector<int> fields;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) fields.push_back(static_cast<int>(i + 1));
    return fields;
}

}  // namespace

// SetUp writes a settings file the dialog can show without altering a value, keeps its text in
// original and then resets the globals. A test that opens the dialog therefore works on what was
// read from the file, and any line that differs from original comes from the visit.
class SettingsDialog : public MenuWindowFixture {
protected:
    void SetUp() override {
        MenuWindowFixture::SetUp();
        // The menu's start-up waits on the real clock; other tests of this run install their own.
        old_clock = clock_source;
        clock_source = &clock;
        install_setup_hooks();
        // Every value the dialog shows as it is, so opening alone changes nothing.
        Lee_Ini();
        // Gives the pilot a roll axis; without one the login opens the settings dialog by itself.
        EjesJoystick[1] = 1;
        SinIntro = true;
        DistanciaVision = 12000;
        DistanciaArboles = 200;
        PuertoNMEA = 3;
        AjustesSerie = "4800,N,8,1";
        IntervaloNMEA = 1500;
        SalidaNMEA = true;
        // Sentences 1 and 3 of 6 are on, so the field starts as 1,0,1,0,0,0.
        NMEASentenceOn.redim(6);
        NMEASentenceOn[1] = 1;
        NMEASentenceOn[3] = 1;
        Dificultad = 1;
        TamTextura = 256;
        ZonaMuerta = 2;
        // A mode the screen offers, or opening would put the first one in its place.
        D3DInit_Lists();
        if (!Adapters[0].modes.empty()) {
            // The last mode is saved and not the first, so a list that merely fell back to its
            // first entry can be told apart wherever there are several modes.
            const DisplayMode& m = Adapters[0].modes.back();
            AnchoPantalla = static_cast<int32_t>(m.width);
            AltoPantalla = static_cast<int32_t>(m.height);
            FormatoPantalla = static_cast<int32_t>(m.format);
        }
        // The lists were needed only to choose the mode. They are emptied so that the dialog has
        // to fill them itself.
        Adapters.clear();
        ASSERT_TRUE(Escribe_Ini());
        original = folder.read("Vant.ini");
        reset_records_globals();
    }
    void TearDown() override {
        delete settings_dialog;
        MenuWindowFixture::TearDown();
        // The clock is a member of this fixture, so the global must not point to it once the
        // fixture is gone. It goes back last, after the menu has been torn down.
        clock_source = old_clock;
    }

    // Logs in on the first call only; a later call in the same test uses the menu that is already
    // there. A failed ASSERT ends this helper but not the test that called it.
    void open_from_menu() {
        if (!vant_menu) {
            ASSERT_TRUE(Inicia_Menu());
            QTest::keyClicks(entry_form->Text1, "Demo");
            QTest::keyClick(entry_form->Text1, Qt::Key_Return);
            QApplication::processEvents();
        }
        QLabel* configuration = nullptr;
        // The entry is found by its text and not by its place in the menu, and the labels count
        // from 1.
        for (size_t i = 1; i < vant_menu->CMenu.size(); ++i)
            if (vant_menu->CMenu[i]->text() == "Configuration") configuration = vant_menu->CMenu[i];
        ASSERT_NE(configuration, nullptr);
        QTest::mouseClick(configuration, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_NE(settings_dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(settings_dialog));
        EXPECT_FALSE(vant_menu->isEnabled());
    }

    std::string original;
    SteadyClock clock;
    Clock* old_clock = nullptr;
};

TEST_F(SettingsDialog, OkWritesExactlyTheFieldsThatWereChanged) {
    open_from_menu();
    frmSelectDevice& d = *settings_dialog;
    EXPECT_EQ(d.windowTitle(), "  Game Configuration");
    EXPECT_EQ(d.LTreeGap->text().simplified(), "200 m - 656 ft");

    d.optRenderingMode[1]->click();        // 1: option
    EXPECT_TRUE(d.cboFullScreenMode->isEnabled());
    d.HScroll1->setValue(15000);                                      // 5: slider
    d.CClouds->click();                     // 7: check box
    d.HSensitivity[2]->setValue(3000);                                // 18: sensitivity
    // The typed keys are added to what the field holds, so the old port is cleared first;
    // otherwise "7" would join the 3.
    d.Port->clear();
    QTest::keyClicks(d.Port, "7");                                    // 21: number
    d.Settings->setText("19200,N,8,1");                               // 22: text
    // The list counts from 0, so item 1 is the second sentence and the field becomes 1,1,1,0,0,0.
    d.List1->item(1)->setSelected(true);                              // 31: sentence list
    d.CDifficulty->setCurrentIndex(2);                                // 34: list
    d.CMovie->click();                      // 37: inverted box, now unticked
    d.CFotos->setCurrentIndex(3);                                     // 38: "512x512"
    d.cmdOk->click();
    QApplication::processEvents();

    ASSERT_EQ(settings_dialog, nullptr) << (messages.texts.empty() ? "" : messages.texts.back());
    EXPECT_TRUE(vant_menu->isEnabled());
    const std::string written = folder.read("Vant.ini");
    // The list must match exactly: a missing number is a change that was not saved, and an extra
    // one a field the dialog rewrote without being asked. The trailing comments on the clicks give
    // the same field numbers.
    EXPECT_EQ(changed_fields(original, written), (std::vector<int>{1, 5, 7, 18, 21, 22, 31, 34, 37, 38}));
    const auto lines = lines_of(written);
    EXPECT_EQ(lines[0], "#FALSE#");
    EXPECT_EQ(lines[17], "1,1.25,1");
    EXPECT_EQ(lines[20], "7");
    EXPECT_EQ(lines[30], "1,1,1,0,0,0");
    EXPECT_EQ(lines[33], "2");
    EXPECT_EQ(lines[36], "#FALSE#");   // the movie box unticked: the intro is not skipped
    EXPECT_EQ(lines[37], "512");
}

// Cancel, the close box and Esc leave the dialog alike, Esc wherever the focus is.
TEST_F(SettingsDialog, CancelTheCloseBoxAndEscKeepNothingOfTheVisit) {
    enum class Way { Cancel, CloseBox, EscOnWindow, EscOnText, EscOnList, EscOnDeviceRow };
    for (const Way way : {Way::Cancel, Way::CloseBox, Way::EscOnWindow, Way::EscOnText, Way::EscOnList,
                          Way::EscOnDeviceRow}) {
        SCOPED_TRACE(static_cast<int>(way));
        // A sensitivity out of range is clamped as the dialog opens; that too must not survive.
        reset_records_globals();
        Lee_Ini();
        // 0.2 lies below what the slider can show, so it opens at 0. If opening stored the clamped
        // value, writing the globals after Cancel would give a different file.
        Sensibilidad[1] = 0.2f;
        ASSERT_TRUE(Escribe_Ini());
        const std::string before = folder.read("Vant.ini");
        open_from_menu();
        frmSelectDevice& d = *settings_dialog;
        EXPECT_EQ(d.HSensitivity[1]->value(), 0);
        d.cInvert->click();
        d.CNMEA->click();
        d.CSwapTrimmerLever->click();
        EXPECT_EQ(d.FrameDevice[4]->title(), "Brakes");
        d.CClouds->click();
        // These two globals change at the click and not at OK, so leaving the dialog has to put
        // them back and cannot simply skip the saving.
        EXPECT_TRUE(InvertirWebcam);
        EXPECT_FALSE(SalidaNMEA);
        switch (way) {
        case Way::Cancel: d.cmdCancel->click(); break;
        case Way::CloseBox: d.close(); break;
        case Way::EscOnWindow: QTest::keyClick(&d, Qt::Key_Escape); break;
        case Way::EscOnText: QTest::keyClick(d.Settings, Qt::Key_Escape); break;
        case Way::EscOnList: QTest::keyClick(d.List1, Qt::Key_Escape); break;
        case Way::EscOnDeviceRow: QTest::keyClick(d.lstJoySticks[1], Qt::Key_Escape); break;
        }
        QApplication::processEvents();

        EXPECT_EQ(settings_dialog, nullptr);
        EXPECT_TRUE(vant_menu->isEnabled());
        EXPECT_EQ(folder.read("Vant.ini"), before);
        // Every global as it was: writing them again gives the same file.
        ASSERT_TRUE(Escribe_Ini());
        EXPECT_EQ(folder.read("Vant.ini"), before);
    }
}

TEST_F(SettingsDialog, WithNo3DViewOpenTheListsShowTheScreensAndTheirModes) {
    open_from_menu();
    frmSelectDevice& d = *settings_dialog;
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_FALSE(screens.empty());
    ASSERT_EQ(d.cboAdapter->count(), screens.size());
    EXPECT_TRUE(d.cboAdapter->itemText(0).startsWith(screens[0]->name()));
    EXPECT_EQ(d.cboAdapter->currentIndex(), 0);
    ASSERT_FALSE(Adapters.empty());
    EXPECT_EQ(d.cboFullScreenMode->count(), static_cast<int>(Adapters[0].modes.size()));
    ASSERT_FALSE(Adapters[0].modes.empty());
    // The dialog must come up on the last mode of the first screen, the one SetUp saved.
    EXPECT_EQ(d.cboFullScreenMode->currentText().toStdString(), display_mode_text(Adapters[0].modes.back()));
    d.cmdCancel->click();
}

TEST_F(SettingsDialog, ALoginWithNoRollAxisOpensTheDialog) {
    Lee_Ini();
    EjesJoystick[1] = 0;
    ASSERT_TRUE(Escribe_Ini());
    // With the globals reset, the missing roll axis can reach the login only through the settings
    // file.
    reset_records_globals();
    ASSERT_TRUE(Inicia_Menu());
    QTest::keyClicks(entry_form->Text1, "Demo");
    QTest::keyClick(entry_form->Text1, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_NE(settings_dialog, nullptr);
    EXPECT_FALSE(vant_menu->isEnabled());
    settings_dialog->cmdCancel->click();
    EXPECT_TRUE(vant_menu->isEnabled());
}

// The vario limits come back as written under a comma locale, visit after visit.
TEST_F(SettingsDialog, VarioLimitsKeepTheirDecimalsUnderACommaLocale) {
    reset_records_globals();
    Lee_Ini();
    // Both limits have a fraction, as a comma locale would turn 2.5 into "2,5" or stop reading it
    // at the point.
    UmbralVarioBajada = -1.5f;
    UmbralVarioSubida = 2.5f;
    ASSERT_TRUE(Escribe_Ini());
    // The locale is changed after the file has been written with points, so the first visit has to
    // read a normal file.
    if (!use_comma_locale(folder.root() / "locales")) GTEST_SKIP() << "the comma locale cannot be made here";
    // Two visits, because a decimal spoilt in the writing of the first would come back as a
    // different value when the next one reads it.
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        open_from_menu();
        settings_dialog->cmdOk->click();
        QApplication::processEvents();
        ASSERT_EQ(settings_dialog, nullptr);
        reset_records_globals();
        ASSERT_TRUE(Lee_Ini());
        EXPECT_FLOAT_EQ(UmbralVarioBajada, -1.5f);
        EXPECT_FLOAT_EQ(UmbralVarioSubida, 2.5f);
    }
    // The locale belongs to the whole process and would reach the tests that run after this one.
    leave_comma_locale();
}

// A settings file that cannot be written is reported and the dialog stays; Cancel then leaves
// the values as they were.
TEST_F(SettingsDialog, ASaveThatFailsIsReportedAndTheDialogStays) {
    open_from_menu();
    frmSelectDevice& d = *settings_dialog;
    EXPECT_FALSE(d.cWebCam->text().isEmpty());
    // A folder under the file's name makes the write fail with EISDIR, whatever rights the user
    // running the test has.
    std::filesystem::remove(folder.root() / "Vant.ini");
    std::filesystem::create_directory(folder.root() / "Vant.ini");   // no file can take its place
    messages.texts.clear();
    d.CClouds->click();
    const bool clouds = d.CClouds->isChecked();
    d.cmdOk->click();
    QApplication::processEvents();
    ASSERT_EQ(settings_dialog, &d);
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "The settings file " + folder.root().string() + "/Vant.ini could not be written: " +
                                     std::strerror(EISDIR) + ".");
    d.cmdCancel->click();
    QApplication::processEvents();
    EXPECT_EQ(settings_dialog, nullptr);
    // clouds is the state after the click. The global must differ from it at the end, which shows
    // that Cancel still undoes the change after a failed save.
    EXPECT_NE(VerNubes, clouds);
}

TEST_F(SettingsDialog, ABadPortOrIntervalIsRefusedAndTheDialogStaysOpen) {
    const struct {
        const char* field;
        // The limits are those of the types: 32768 is one above the largest 16-bit number and
        // 2147483648 one above the largest 32-bit one. The rest are text, a number with a letter
        // behind it, negative values and an empty field.
        const char* text;
    } cases[] = {{"port", "abc"}, {"port", "32768"}, {"port", "-1"}, {"interval", "12x"},
                 {"interval", "-5"}, {"interval", "2147483648"}, {"interval", ""}};
    open_from_menu();
    frmSelectDevice& d = *settings_dialog;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
        messages.texts.clear();
        // Both fields go back to good values before one is spoilt, so exactly one message is due
        // and it must name the right field.
        d.Port->setText("3");
        d.TtNMEA->setText("1500");
        (std::string(c.field) == "port" ? d.Port : d.TtNMEA)->setText(c.text);
        d.cmdOk->click();
        QApplication::processEvents();
        ASSERT_EQ(settings_dialog, &d);
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_NE(messages.texts[0].find(std::string(c.field) == "port" ? "port" : "interval"), std::string::npos);
        // A refusal must come before anything is stored: neither the file nor the two globals may
        // have changed.
        EXPECT_EQ(folder.read("Vant.ini"), original);
        EXPECT_EQ(PuertoNMEA, 3);
        EXPECT_EQ(IntervaloNMEA, 1500);
    }
    // The largest port that is still accepted, one below the refused 32768.
    d.Port->setText("32767");
    d.TtNMEA->setText("1500");
    d.cmdOk->click();
    EXPECT_EQ(PuertoNMEA, 32767);
}

}  // namespace vant::test

namespace vant::test {

// Opens the dialog directly, without the menu, on one made-up screen with five modes, so the texts
// and positions in the lists do not depend on the machine. Format 23 is shown as 16 bits and 22 as
// 32. A test that leaves by OK sets dialog to null, so that TearDown does not delete it a second
// time.
class DisplayLists : public MenuWindowFixture {
protected:
    void SetUp() override {
        MenuWindowFixture::SetUp();
        Lee_Ini();
        AdapterInfo a;
        a.description = "Screen A";
        for (auto [w, h, f] : {std::tuple{640u, 480u, 23}, {800u, 600u, 23}, {800u, 600u, 22}, {1024u, 768u, 23},
                               {1024u, 768u, 22}})
            a.modes.push_back(DisplayMode{w, h, 60, static_cast<Format>(f)});
        Adapters = {a};
        CurrentAdapter = 0;
    }
    void TearDown() override {
        delete dialog;
        // The lists are global, and the made-up screen would otherwise be found by later tests.
        Adapters.clear();
        MenuWindowFixture::TearDown();
    }
    frmSelectDevice& open() {
        dialog = new frmSelectDevice();
        dialog->Form_Load();
        dialog->show();
        return *dialog;
    }
    frmSelectDevice* dialog = nullptr;
};

TEST_F(DisplayLists, TheSavedModeIsShownAndKeptUnlessThePilotPicksOne) {
    AnchoPantalla = 1024, AltoPantalla = 768, FormatoPantalla = 22;
    Windowed = true;
    frmSelectDevice& d = open();
    EXPECT_EQ(d.cboAdapter->currentText(), "Screen A");
    EXPECT_EQ(d.cboDevice->count(), 2);
    EXPECT_EQ(d.cboFullScreenMode->itemText(0), "640 x 480 x 16");
    EXPECT_EQ(d.cboFullScreenMode->itemText(2), "800 x 600 x 32");
    EXPECT_EQ(d.cboFullScreenMode->currentText(), "1024 x 768 x 32");
    // A mode can be picked only for the full screen, so the list is shown but locked while the
    // windowed button is chosen.
    EXPECT_FALSE(d.cboFullScreenMode->isEnabled());
    d.optRenderingMode[1]->click();
    EXPECT_TRUE(d.cboFullScreenMode->isEnabled());
    d.cmdOk->click();
    dialog = nullptr;
    EXPECT_FALSE(Windowed);
    // Only the change to full screen is new; the mode must stay 1024 x 768 with format 22, not its
    // neighbour of the same size with format 23.
    EXPECT_EQ(std::tuple(AnchoPantalla, AltoPantalla, FormatoPantalla), std::tuple(1024, 768, 22));

    // The first mode, picked, is stored like any other.
    frmSelectDevice& again = open();
    again.cboFullScreenMode->setCurrentIndex(0);
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so the test sends it to act as the pilot's pick.
    emit again.cboFullScreenMode->activated(0);
    again.cmdOk->click();
    dialog = nullptr;
    EXPECT_EQ(std::tuple(AnchoPantalla, AltoPantalla, FormatoPantalla), std::tuple(640, 480, 23));
}

// The saved size is the simulator's window size too: a mode the screen lacks is shown and kept,
// in a window or over the screen, until the pilot picks one.
TEST_F(DisplayLists, AModeTheScreenLacksIsShownAndKept) {
    for (const bool full_screen : {false, true}) {
        SCOPED_TRACE(full_screen ? "full screen" : "windowed");
        AnchoPantalla = 1280, AltoPantalla = 1024, FormatoPantalla = 22;
        Windowed = !full_screen;
        frmSelectDevice& d = open();
        // 1280 x 1024 is not among the five modes, so the list has to show an entry that the
        // screen did not supply.
        EXPECT_EQ(d.cboFullScreenMode->currentText(), "1280 x 1024 x 32");
        EXPECT_EQ(std::tuple(AnchoPantalla, AltoPantalla, FormatoPantalla), std::tuple(1280, 1024, 22));
        d.cmdOk->click();
        dialog = nullptr;
        EXPECT_EQ(Windowed, !full_screen);
        EXPECT_EQ(std::tuple(AnchoPantalla, AltoPantalla, FormatoPantalla), std::tuple(1280, 1024, 22));
    }
}

}  // namespace vant::test

namespace vant::test {

TEST_F(DisplayLists, VarioGaugeDragsStopAtTheOtherLimitAndTheEnds) {
    UmbralVarioBajada = -3.5f;
    UmbralVarioSubida = 4.0f;
    frmSelectDevice& d = open();
    // The limits -3.5 and 4.0 lie 7.5 apart on the gauge and 1450 apart in position. The bar
    // between them starts 20 to the right of the lower marker and is 10 shorter than the gap,
    // 1440.
    EXPECT_EQ(d.CVarioLeft, (std::array<float, 2>{1588, 3038}));
    EXPECT_EQ(d.SVarioLeft[1], 1608);
    EXPECT_EQ(d.SVarioWidth[1], 1440);
    EXPECT_EQ(d.LVario[0]->text().trimmed(), "-3.5");
    EXPECT_EQ(d.LVario[1]->text().trimmed(), "4.0");

    d.Mueve_Umbral_Vario(2000);   // no drag: nothing moves
    EXPECT_EQ(d.CVarioLeft[0], 1588);
    // The nearer marker is taken; at 2313 both are equally near and the upper one wins.
    d.Elige_Umbral_Vario((1588 + 3038) / 2.0f);   // midway: the upper marker
    EXPECT_EQ(d.MarcadorVario, 1);
    // 9000 is beyond the gauge, so the marker stops at the end of the scale, 10.0.
    d.Mueve_Umbral_Vario(9000);
    EXPECT_EQ(d.LVario[1]->text().trimmed(), "10.0");
    d.Libera_Umbral_Vario();
    // The upper limit now stands at 10.0, and 1500 is close to the lower marker at 1588. The drag
    // that follows is stopped by the upper limit first and then, at 0, by the lower end of the
    // scale.
    d.Elige_Umbral_Vario(1500);
    d.Mueve_Umbral_Vario(5000);   // past the upper limit: stops there
    EXPECT_EQ(d.LVario[0]->text().trimmed(), "10.0");
    d.Mueve_Umbral_Vario(0);
    EXPECT_EQ(d.LVario[0]->text().trimmed(), "-10.0");
    // 1.26 is shown as 1.3, and the value saved is the one shown, so the pilot gets what the label
    // said.
    d.Mueve_Umbral_Vario(frmSelectDevice::VarioPos(1.26f));
    d.Libera_Umbral_Vario();
    d.HScroll1->setValue(30000);
    EXPECT_EQ(d.LDistanceVision->text().simplified(), "30.0 Km - 18.6 M");
    d.cmdOk->click();
    dialog = nullptr;
    EXPECT_FLOAT_EQ(UmbralVarioBajada, 1.3f);   // the value shown, one decimal
    EXPECT_FLOAT_EQ(UmbralVarioSubida, 10.0f);
}

}  // namespace vant::test

namespace vant::test {

TEST(WebcamTest, BrightSpotsPullTheHeadHalfwayEachFrame) {
    VideoFrame frame{320, 240, std::vector<uint8_t>(320 * 240 * 3, 0)};
    std::array<float, 2> head{7, 9};
    // Without a bright spot the function reports false and leaves the head where it was, instead
    // of pulling it to a corner.
    EXPECT_FALSE(track_head(frame, false, head));   // black: the position stays
    EXPECT_EQ(head, (std::array<float, 2>{7, 9}));

    // One bright pixel at column 300 of row 120; a row has 320 pixels of 3 bytes.
    const size_t at = (120 * 320 + 300) * 3;
    frame.rgb[at] = frame.rgb[at + 1] = frame.rgb[at + 2] = 200;
    for (const bool invert : {false, true}) {
        SCOPED_TRACE(invert ? "mirrored" : "plain");
        std::array<float, 2> h{0, 0};
        ASSERT_TRUE(track_head(frame, invert, h));
        // The plain and the mirrored targets add up to the frame's width, 440 - 120 = 320. Each
        // frame covers half the way that is left: from 0 to 220 and then to 330, which is 3/4 of
        // 440. Downwards the first step is 65, half of 130.
        const float target = invert ? -120.0f : 440.0f;
        EXPECT_FLOAT_EQ(h[0], target / 2);
        EXPECT_FLOAT_EQ(h[1], 65);
        track_head(frame, invert, h);
        EXPECT_FLOAT_EQ(h[0], target * 3 / 4);
    }
}

TEST_F(DisplayLists, WithoutACameraTheTestSaysSoAndTheDialogGoesOn) {
    if (!VideoCapture::driver_names().empty()) GTEST_SKIP() << "a camera is attached";
    frmSelectDevice& d = open();
    EXPECT_EQ(d.CVideo->count(), 0);
    d.Command1->click();
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_EQ(messages.texts.back(), "No video capture device could be opened.");
    // The failed test must leave the page as it was: no empty picture, the device frame still
    // shown and no timer running for frames that will not come.
    EXPECT_FALSE(d.Picture1WebCam->isVisible());
    EXPECT_TRUE(d.FrameDevice[2]->isVisible());
    EXPECT_FALSE(d.Timer1->isActive());
    // A setting changed after the failed camera test must still be saved by OK.
    const bool clouds = VerNubes;
    d.CClouds->click();
    d.cmdOk->click();
    dialog = nullptr;
    EXPECT_EQ(VerNubes, !clouds);
}

}  // namespace vant::test

namespace vant::test {

// A 3D view of the menu is open while the settings are applied: a new screen or device type
// makes its device again, on that screen, in a window or over the whole screen.
class DeviceReset : public MenuWindowFixture {
protected:
    void SetUp() override {
        MenuWindowFixture::SetUp();
        Lee_Ini();
        Windowed = true;
        // The view is a child of this window, so deleting host deletes the view with it.
        host = new QWidget();
        host->resize(200, 150);
        view = new D3DView(host);
        view->setGeometry(10, 10, 64, 48);
        // Clears to opaque blue, the colour the test looks for later to see that the view draws
        // through a working device.
        view->draw = [] { D3DDevice->clear(clear_flags::Target | clear_flags::ZBuffer, 0xFF0000FF, 1.0f, 0); };
        view->device_lost = [this] {
            // The owner's things go while the old device stands, in the view's context.
            EXPECT_NE(D3DDevice, nullptr);
            EXPECT_EQ(QOpenGLContext::currentContext(), view->context());
            ++lost;
        };
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
        // Grabbing the picture forces a draw, so the device exists before the checks below and
        // before a test opens the dialog.
        view->grabFramebuffer();
        ASSERT_TRUE(view->device_ready());
        ASSERT_EQ(D3DWindow, view);
    }
    void TearDown() override {
        // The dialog goes first, then the window with the view; after that no view may be left in
        // D3DWindow.
        delete dialog;
        delete host;
        EXPECT_EQ(D3DWindow, nullptr);
        MenuWindowFixture::TearDown();
    }
    frmSelectDevice& open() {
        dialog = new frmSelectDevice();
        dialog->Form_Load();
        dialog->show();
        return *dialog;
    }
    QWidget* host = nullptr;
    D3DView* view = nullptr;
    frmSelectDevice* dialog = nullptr;
    int lost = 0;
};

TEST_F(DeviceReset, ANewScreenOrDeviceTypeMakesTheViewsDeviceAgain) {
    // A second screen as a second adapter, so that a change of screen can be picked.
    ASSERT_FALSE(Adapters.empty());
    // A copy of the first screen is enough, as only the choice of another adapter matters here.
    Adapters.push_back(Adapters[0]);
    Adapters[1].description = "Second screen";
    const struct {
        const char* what;
        int adapter;
        bool reference, full_screen, remade;
    } cases[] = {
        {"nothing changed", 0, false, false, false},
        {"full screen alone is kept for the flight", 0, false, true, false},
        {"reference device, windowed", 0, true, false, true},
        {"reference device, full screen", 0, true, true, true},
        {"another screen", 1, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have left the window over the whole screen, so each one starts from
        // a normal window and a count of 0.
        host->showNormal();
        QApplication::processEvents();
        Windowed = true;
        lost = 0;
        frmSelectDevice& d = open();
        ASSERT_EQ(d.cboAdapter->count(), 2);
        d.cboAdapter->setCurrentIndex(c.adapter);
        if (c.reference) d.cboDevice->setCurrentIndex(1);
        if (c.full_screen) d.optRenderingMode[1]->click();
        if (c.full_screen && d.cboFullScreenMode->count() > 0) {
            d.cboFullScreenMode->setCurrentIndex(d.cboFullScreenMode->count() - 1);
            emit d.cboFullScreenMode->activated(d.cboFullScreenMode->count() - 1);
        }
        d.cmdOk->click();
        dialog = nullptr;
        QApplication::processEvents();

        EXPECT_EQ(Windowed, !c.full_screen);
        // Exactly one notice for each device made again; a second one would have the owner give up
        // its things twice.
        EXPECT_EQ(lost, c.remade ? 1 : 0);
        EXPECT_EQ(CurrentAdapter, c.adapter);
        // The window fills the screen only when the device was made again and full screen was
        // chosen, so the second case must leave it as it is.
        EXPECT_EQ(host->isFullScreen(), c.remade && c.full_screen);
        if (c.remade && c.full_screen && !Adapters[0].modes.empty()) {
            EXPECT_EQ(Adapters[0].CurrentMode, static_cast<int32_t>(Adapters[0].modes.size()) - 1);
        }
        // The view draws through the new device.
        ASSERT_TRUE(view->device_ready());
        EXPECT_EQ(D3DWindow, view);
        const QImage frame = view->grabFramebuffer();
        // The point lies in the middle of the 64 x 48 view, away from its edges.
        EXPECT_EQ(frame.pixelColor(32, 24), QColor(0, 0, 255));
        // The device's width is in real pixels, so the widget's width is multiplied by the
        // screen's scale: 64 at a scale of 2 gives 128.
        EXPECT_EQ(WindowWidth, static_cast<int32_t>(view->width() * view->devicePixelRatio()));
        // Back to the first screen for the next case.
        CurrentAdapter = 0;
    }
    // A view whose owner cannot make its things again (no device_lost) keeps its device.
    view->device_lost = nullptr;
    const Device* kept = D3DDevice.get();
    // The call still reports success: keeping the device is not an error here, and the pointer
    // compared below shows that it is the same one.
    EXPECT_TRUE(D3DInit_ResetWindowed(0, 2));
    EXPECT_EQ(D3DDevice.get(), kept);
}

}  // namespace vant::test

namespace vant::test {

// "Key Definition" lists the keys of the world's read-me: each key and its action stand whole, a
// blank between them, and every action starts at the same place in the drop-down list, the long
// names ("Shift+Insert", "Shift+Delete") included: one column, in a fixed-pitch font.
TEST_F(SettingsDialog, TheKeyListShowsEachKeyAndItsActionWholeInOneColumn) {
    std::filesystem::copy_file(std::filesystem::path(VANT_STARTER_WORLD) / "Readme.txt", folder.root() / "Readme.txt",
                               std::filesystem::copy_options::overwrite_existing);
    open_from_menu();
    QStringList shown;
    QFont list_font;
    bool seen = false;
    // The timer is set before the click because the key editor runs its own event loop and the
    // click returns only once it is closed. The function runs inside that loop, reads the list and
    // closes the editor with reject().
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* keys = dynamic_cast<FKeyDefinition*>(w); keys && keys->isVisible()) {
                seen = true;
                EXPECT_TRUE(QTest::qWaitForWindowExposed(keys));
                for (int i = 0; i < keys->Combo1[1]->count(); ++i) shown << keys->Combo1[1]->itemText(i);
                // The font is taken from the drop-down list, not the box, since that is where the
                // columns have to line up.
                list_font = keys->Combo1[1]->view()->font();
                keys->Combo1[1]->showPopup();
                // Gives the list time to be drawn before its picture is saved beside the test
                // program.
                QTest::qWait(50);
                keys->Combo1[1]->view()->window()->grab().save(QCoreApplication::applicationDirPath() +
                                                               "/key_definition_list.png");
                keys->Combo1[1]->hidePopup();
                keys->grab().save(QCoreApplication::applicationDirPath() + "/key_definition.png");
                keys->reject();
            }
    });
    settings_dialog->CKeyDefinition->click();
    // Without this check an editor that never opened would leave shown empty and the reason
    // hidden.
    ASSERT_TRUE(seen) << "the key editor opened";
    for (const auto& [key, action] : {std::pair{"Shift+Insert", "Panel up"}, std::pair{"Shift+Delete", "Panel down"},
                                      std::pair{"Esc", "Exit prompt"}}) {
        // The filter finds text anywhere in an entry. The blank after the key keeps longer words
        // out, and the check on the start of the entry makes sure the match is the key and not
        // part of an action.
        const QStringList found = shown.filter(QString(key) + " ");
        ASSERT_FALSE(found.isEmpty()) << key;
        EXPECT_TRUE(fields_apart(found[0], {key, action})) << key;
        EXPECT_TRUE(found[0].startsWith(key)) << found[0].toStdString();
    }
    // Where each action starts on the screen, in the list's own font: one place for all.
    EXPECT_TRUE(QFontInfo(list_font).fixedPitch()) << QFontInfo(list_font).family().toStdString();
    const QFontMetrics metrics(list_font);
    std::map<int, QStringList> starts;
    for (const QString& entry : shown) {
        // Matches the key and the blanks after it, up to the first letter of the action. The width
        // of that text in the list's font is the place where the action starts.
        const QRegularExpressionMatch m = QRegularExpression(R"(^\S+ +(?=\S))").match(entry);
        // Entries are grouped by that place, so a list in one column leaves a single group. An
        // entry without an action behind its key does not count.
        if (m.hasMatch()) starts[metrics.horizontalAdvance(m.captured(0))] << entry;
    }
    // A list with few entries could line up by chance, so more than 20 are required.
    EXPECT_GT(shown.size(), 20);
    // On failure the message gives one entry for each place found, which shows the line that is
    // out of step.
    EXPECT_EQ(starts.size(), 1u) << [&] {
        std::string where;
        for (const auto& [x, entries] : starts) where += std::to_string(x) + " px: " + entries[0].toStdString() + "\n";
        return where;
    }();
}

}  // namespace vant::test
