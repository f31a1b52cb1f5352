// How the menu comes up: the intro, the window the settings describe, the shared block, and the
// end of the program from the login.
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <vector>

#include "front/tests/menu_window_fixture.h"
#include "front/tests/window_stacking.h"
#include "lobby/lobby.h"

namespace vant::test {

using StartUp = MenuWindowFixture;

// Without movies, or with the intro switched off, the main window and the login come up at once.
TEST_F(StartUp, TheIntroGivesWayToTheMenuWhenThereIsNothingToPlay) {
    for (bool skip_setting : {true, false}) {
        reset_records_globals();
        SinIntro = skip_setting;
        Windowed = true;
        ASSERT_TRUE(Escribe_Ini());
        auto* intro = new Movie();
        intro->Form_Load();
        QApplication::processEvents();
        ASSERT_NE(vant_menu, nullptr) << skip_setting;
        EXPECT_TRUE(vant_menu->isVisible()) << skip_setting;
        ASSERT_NE(entry_form, nullptr) << skip_setting;
        EXPECT_TRUE(entry_form->isVisible()) << skip_setting;
        delete entry_form;
        delete vant_menu;
        QApplication::processEvents();
    }
}

TEST_F(StartUp, TheWindowTakesTheStoredSizeAndMode) {
    struct Case {
        bool windowed;
        int32_t width_twips, height_twips;
        QSize want;   // when windowed: the framed size, as stored
    };
    const Case cases[] = {{true, 12000, 8010, QSize(800, 534)}, {true, 10500, 9000, QSize(700, 600)}, {false, 12000, 9000, {}}};
    for (const Case& c : cases) {
        reset_records_globals();
        Windowed = c.windowed;
        MenuIzquierda = c.width_twips;
        MenuArriba = c.height_twips;
        SinIntro = true;
        ASSERT_TRUE(Escribe_Ini());
        ASSERT_TRUE(Inicia_Menu());
        if (c.windowed) {
            EXPECT_EQ(vant_menu->windowTitle(), "Vant Menu");
            EXPECT_EQ(vant_menu->frameGeometry().size(), c.want);
        } else {
            EXPECT_EQ(vant_menu->windowTitle(), "");
            EXPECT_TRUE(vant_menu->windowState() & Qt::WindowMaximized);
        }
        delete entry_form;
        delete vant_menu;
        QApplication::processEvents();
    }
}

TEST_F(StartUp, ABlockThatCannotBeMadeIsReportedOnceAndTheMenuGoesOn) {
    shared_block_name = std::string(300, 'x');   // longer than any name the system takes
    ASSERT_TRUE(Inicia_Menu());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_FALSE(MemoriaCompartida.is_open());
    MemoriaCompartida.write_single(0, 1.5f);   // the copies are skipped, not faulted
    EXPECT_TRUE(vant_menu->isVisible());
}

// At the first start the pilot clicks on the main window beside "Application for Entry": the
// window manager brings the main window forward, and keeps the form above it all the same.
TEST_F(StartUp, TheLoginStaysAboveTheMainWindowUntilItIsAnswered) {
    ASSERT_TRUE(Inicia_Menu());
    ASSERT_NE(entry_form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(entry_form));
    const uint64_t form_id = entry_form->winId(), menu_id = vant_menu->winId();
    const auto form_above = [&] {
        const std::vector<uint64_t> order = window_stacking_order();
        const auto form_at = std::find(order.begin(), order.end(), form_id);
        const auto menu_at = std::find(order.begin(), order.end(), menu_id);
        return form_at != order.end() && menu_at != order.end() && form_at > menu_at;
    };
    if (window_stacking_order().empty()) GTEST_SKIP() << "no window manager";
    ASSERT_TRUE(QTest::qWaitFor(form_above, 5000)) << "the form opens above the main window";
    for (int click = 0; click < 2; ++click) {
        activate_by_window_manager(menu_id);
        // The window manager works on its own time: the order is read again until it settles.
        for (int i = 0; i < 20; ++i) QTest::qWait(25);
        EXPECT_TRUE(form_above()) << "the main window came over the form, click " << click;
    }
    EXPECT_TRUE(entry_form->isVisible());
}

// The same click on the main window (or Alt-Tab to it): the form that stays on top keeps the
// keyboard, and the name the pilot types goes into it.
TEST_F(StartUp, TheLoginOnTopKeepsTheKeyboard) {
    ASSERT_TRUE(Inicia_Menu());
    ASSERT_NE(entry_form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(entry_form));
    if (window_stacking_order().empty()) GTEST_SKIP() << "no window manager";
    ASSERT_TRUE(QTest::qWaitForWindowActive(entry_form, 5000));
    activate_by_window_manager(vant_menu->winId());
    // The window manager works on its own time: the activation is read again until it settles,
    // the main window's first, which the form then takes back.
    static_cast<void>(QTest::qWaitFor([] { return QApplication::activeWindow() == vant_menu; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == entry_form; }, 5000))
        << "the keyboard is the main window's";
    ASSERT_NE(entry_form, nullptr);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClicks(focused, "Demo");
    EXPECT_EQ(entry_form->Text1->text(), "Demo");
}

TEST_F(StartUp, ClosingTheLoginWithoutAPilotEndsTheProgram) {
    ASSERT_TRUE(Inicia_Menu());
    ASSERT_TRUE(MemoriaCompartida.is_open());
    entry_form->close();
    QApplication::processEvents();
    EXPECT_FALSE(MemoriaCompartida.is_open());
    EXPECT_TRUE(NombrePiloto.empty());
}

}  // namespace vant::test

namespace vant::test {

// main installs the same, then checks before anything starts.
TEST(MenuInstallation, FillsEverySlot) {
    menu_hooks = MenuHooks{};
    lobby_hooks = LobbyHooks{};
    EXPECT_FALSE(menu_hooks_complete());
    EXPECT_FALSE(lobby_hooks_complete());
    install_vantmenu();
    EXPECT_EQ(empty_menu_hooks(), std::vector<std::string>{});
    set_message_box_hook(nullptr);
}

}  // namespace vant::test
