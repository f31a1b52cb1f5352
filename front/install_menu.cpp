#include "front/install_menu.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include <exception>

#include "aircraft/models/glider_models.h"
#include "front/forms.h"
#include "lobby/lobby.h"
#include "map/map_form.h"
#include "map/planning.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "runtime/fatal.h"
#include "runtime/paths.h"
#include "setup/setup.h"

namespace vant {

namespace {

MessageAnswer show_message(std::string_view text, MessageButtons buttons, std::string_view caption) {
    QMessageBox box;
    box.setWindowTitle(caption.empty() ? QStringLiteral("Vant Menu") : to_qt(std::string(caption)));
    box.setText(to_qt(std::string(text)));
    switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: return MessageAnswer::Ok;
    }
}

// Nothing ends the menu without saying why: a failed check of a table and an exception that
// no handler took both end here, in a box, on standard error and in the log.
void install_fatal_path() {
    set_program_log(program_path("\\VantMenu.log"));
    set_fatal_error_hook([](const std::string& text) { report_fatal(text); });
    std::set_terminate([] {
        std::string why = "Vant Menu ended on an unexpected error";
        try {
            if (std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
        } catch (const std::exception& e) {
            why += std::string(": ") + e.what();
        } catch (...) {
        }
        report_fatal(why + ".");
        std::abort();
    });
}

// The map, the settings, the designer and the results call back into the main window through
// these; the main window may be gone (at the end, or in a test of one screen): then nothing.
void install_main_window_hooks() {
    MenuHooks& h = menu_hooks;
    menu_hooks.give_back_main_window = [] {
        if (vant_menu) vant_menu->give_back_after_dialog();
    };
    h.stop_slide_show = [] {
        if (vant_menu && vant_menu->Timer1) vant_menu->Timer1->stop();
    };
    h.back_to_main_menu = [] {
        if (!vant_menu) return;
        vant_menu->setEnabled(true);
        vant_menu->Pone_Botones_Menu();
    };
    h.LGo_Click = [] {
        if (vant_menu) vant_menu->LGo_Click();
    };
    h.show_launch_entries = [] {
        if (!vant_menu) return;
        for (QLabel* l : {vant_menu->LBack, vant_menu->LGo, vant_menu->LMultiplayer})
            if (l) l->setVisible(true);
    };
    h.open_web_page = [](const std::string& url) {
        return QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromLatin1(url.c_str())));
    };
    install_setup_hooks();
    install_map_screen();
}

}  // namespace

void install_vantmenu() {
    set_message_box_hook(show_message);
    set_event_pump_hook([] { QCoreApplication::processEvents(); });
    install_fatal_path();
    install_main_window_hooks();
    install_lobby_hooks();
}

std::vector<std::string> empty_menu_hooks() {
    std::vector<std::string> empty;
    if (!menu_hooks_complete()) empty.push_back("menu_hooks");
    if (!lobby_hooks_complete()) empty.push_back("lobby_hooks");
    if (!aircraft_hooks.Render_Bar) empty.push_back("aircraft_hooks.Render_Bar");
    if (!map_input_box) empty.push_back("map_input_box");
    if (!message_box_hook_installed()) empty.push_back("message box");
    if (!event_pump_hook_installed()) empty.push_back("event pump");
    if (!fatal_error_hook_installed()) empty.push_back("fatal error");
    return empty;
}

}  // namespace vant
