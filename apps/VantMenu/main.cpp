// The menu program: the pilot's home. Installs the clock, the random source and its services,
// then plays the intro, whose end starts the menu.
#include <QApplication>
#include <QSurfaceFormat>
#include <QTimer>

#include <cstdio>

#include "front/install_menu.h"
#include "lobby/lobby.h"
#include "front/forms.h"
#include "menu/menu.h"
#include "platform/clock/clock.h"
#include "platform/random/random.h"
#include "records/records.h"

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
    vant::reset_lobby_globals();
    vant::SteadyClock clock;
    vant::clock_source = &clock;
    vant::SeededRandom random(static_cast<uint32_t>(clock.milliseconds()));
    vant::random_source = &random;
    vant::install_vantmenu();
    if (const std::vector<std::string> empty = vant::empty_menu_hooks(); !empty.empty()) {
        std::fprintf(stderr, "VantMenu: not installed: %s\n", empty.front().c_str());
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
