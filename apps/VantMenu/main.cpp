// The menu program: the pilot's home. Installs the clock, the message boxes and the screens,
// then plays the intro, whose end starts the menu.
#include <QApplication>
#include <QMessageBox>
#include <QSurfaceFormat>
#include <QTimer>

#include <cstdio>

#include "lobby/forms.h"
#include "lobby/lobby.h"
#include "map/map_form.h"
#include "menu/forms.h"
#include "menu/menu.h"
#include "platform/clock/clock.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "setup/setup.h"

namespace {

vant::MessageAnswer show_message(std::string_view text, vant::MessageButtons buttons, std::string_view caption) {
    QMessageBox box;
    box.setWindowTitle(caption.empty() ? QStringLiteral("Vant Menu") : vant::to_qt(std::string(caption)));
    box.setText(vant::to_qt(std::string(text)));
    switch (buttons) {
    case vant::MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case vant::MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case vant::MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case vant::MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel: return vant::MessageAnswer::Cancel;
    case QMessageBox::Yes: return vant::MessageAnswer::Yes;
    case QMessageBox::No: return vant::MessageAnswer::No;
    default: return vant::MessageAnswer::Ok;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Every 3D view shares the window's contexts; they are all 3.3 core.
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(16);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);

    vant::reset_records_globals();
    vant::reset_menu_globals();
    vant::SteadyClock clock;
    vant::clock_source = &clock;
    vant::SeededRandom random(static_cast<uint32_t>(clock.milliseconds()));
    vant::random_source = &random;
    vant::set_message_box_hook(show_message);
    vant::set_event_pump_hook([] { QCoreApplication::processEvents(); });
    vant::install_unbuilt_screens();
    vant::install_setup_screens();
    vant::install_map_screen();
    vant::menu_hooks.Lee_Servidores = vant::Lee_Servidores;
    vant::menu_hooks.FSessions = vant::open_sessions;
    vant::menu_hooks.sessions_loaded = vant::sessions_loaded;
    vant::menu_hooks.unload_sessions = vant::unload_sessions;
    vant::menu_hooks.FHostClient = vant::open_host_client;
    vant::reset_lobby_globals();
    vant::install_lobby_hooks();
    if (!vant::menu_hooks_complete() || !vant::lobby_hooks_complete()) {
        std::fprintf(stderr, "VantMenu: a screen of the menu is not installed.\n");
        return 1;
    }

    QTimer::singleShot(0, [] {
        auto* intro = new vant::Movie();
        intro->Form_Load();
    });
    const int status = app.exec();
    delete vant::vant_menu;
    return status;
}
