#pragma once
// The program folder of the menu's tests with the menu program's own installation: the main
// window's tests start it with Inicia_Menu or make its forms themselves. Message boxes are
// answered by the test, and web pages are recorded and not opened (the machine's browser, like
// the screen the boxes would show on).
#include "front/forms.h"
#include "front/install_menu.h"
#include "menu/tests/menu_fixture.h"

namespace vant::test {

class MenuWindowFixture : public MenuFixture {
protected:
    void SetUp() override {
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

    std::vector<std::string> pages;
};

}  // namespace vant::test
