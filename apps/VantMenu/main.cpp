// The menu program: the pilot's home. Installs the clock, the random source and its services,
// then plays the intro, whose end starts the menu.
#include <QApplication>
#include <QSocketNotifier>
#include <QSurfaceFormat>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "front/install_menu.h"
#include "lobby/lobby.h"
#include "front/forms.h"
#include "menu/menu.h"
#include "platform/clock/clock.h"
#include "platform/gfx/device.h"
#include "platform/process/instance_names.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"

namespace {

int end_signal_pipe[2] = {-1, -1};

void on_end_signal(int) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(end_signal_pipe[1], &byte, 1);
}

// A desktop's log-out sends SIGTERM: the menu ends as "Exit" does, in
// whatever state it is, a message box open included. The handler only writes to a pipe; whichever
// event loop runs then, the main one or a box's own, reads it. The handler is given back at the
// first signal, so a second one ends the program at once if the orderly end does not come.
void end_on_signals(QObject* owner) {
    if (::pipe2(end_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("VantMenu: no pipe for the end signals");
        return;
    }
    auto* notifier = new QSocketNotifier(end_signal_pipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [notifier] {
        notifier->setEnabled(false);
        vant::end_menu_program();
    });
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // The 3D views draw through the same software renderer as the simulator where there is no
    // other: its rasterizing threads are left out here too.
    vant::rasterize_in_drawing_thread();
    // Every 3D view shares the window's contexts; they are all 3.3 core.
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(16);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);
    end_on_signals(&app);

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
    if (const std::string why = vant::instance_names().error; !why.empty()) {
        vant::report_fatal(why);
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
