#pragma once
// The program folder of the menu's tests with the menu program's own installation: the main
// window's tests start it with Inicia_Menu or make its forms themselves. Message boxes are
// answered by the test, and web pages are recorded and not opened (the machine's browser, like
// the screen the boxes would show on).
#include <QApplication>
#include <QRect>
#include <QTest>

#include <string>
#include <vector>

#include "front/forms.h"
#include "front/install_menu.h"
#include "menu/tests/menu_fixture.h"
#include "testing/own_instance.h"

namespace vant::test {

// The frame the window manager gave a window once it stops moving: the window manager places a
// window after the program shows it.
inline QRect settled_frame(QWidget* window) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    QRect last = window->frameGeometry();
    for (int same = 0, i = 0; i < 200 && same < 4; ++i) {
        QTest::qWait(25);
        const QRect now = window->frameGeometry();
        same = now == last ? same + 1 : 0;
        last = now;
    }
    return last;
}

inline std::string text_of(const QRect& r) {
    return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " at " + std::to_string(r.x()) + ", " +
           std::to_string(r.y());
}

// The label of a one-based label array (the menu's entries) with this caption, or null.
inline QLabel* entry_of(const std::vector<QLabel*>& array, const QString& caption) {
    for (size_t i = 1; i < array.size(); ++i)
        if (array[i]->text() == caption) return array[i];
    return nullptr;
}

// The shown top-level window of a kind, or null.
template <class Window>
Window* top_level() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<Window*>(w); found && found->isVisible()) return found;
    return nullptr;
}

class MenuWindowFixture : public MenuFixture {
protected:
    void SetUp() override {
        testing::use_own_instance();
        install_vantmenu();
        MenuFixture::SetUp();
        menu_hooks.open_web_page = [this](const std::string& url) {
            pages.push_back(url);
            return true;
        };
    }
    void TearDown() override {
        delete entry_form;
        delete vant_menu;
        MenuFixture::TearDown();
        menu_hooks.open_web_page = nullptr;   // it answers into this test
    }

    // The starter world generated at build time, with the settings of a pilot who has flown
    // here before: an axis assigned (the login opens the settings dialog otherwise) and a
    // windowed menu of the given size in twips.
    void use_starter_world(int width = 12000, int height = 9000) {
        folder.copy_world(VANT_STARTER_WORLD);
        reset_records_globals();
        EjesJoystick[1] = 1;
        Windowed = true;
        MenuIzquierda = width;
        MenuArriba = height;
        ASSERT_TRUE(Escribe_Ini());
        reset_records_globals();
    }

    std::vector<std::string> pages;
};

}  // namespace vant::test
