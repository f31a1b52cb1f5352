// The start-up after the intro: the main form and its load, the caption tables, the settings and
// the window they describe, the server list, the login.
#include <QApplication>
#include <QDeadlineTimer>
#include <QWindow>

#include "front/forms.h"
#include "lobby/lobby.h"
#include "menu/menu.h"
#include "platform/clock/clock.h"
#include "records/records.h"

namespace vant {

const std::vector<std::string>& main_menu_captions() {
    static const std::vector<std::string> captions{"Quick Flight", "Clubs",    "Competitions",
                                                   "Resume",       "Join on-line", "Planes",
                                                   "Configuration", "About",   "Exit"};
    return captions;
}
const std::vector<std::string>& club_menu_captions() {
    static const std::vector<std::string> captions{"Site", "Map", "Pilots", "Fly", "Resume", "Pilot Book"};
    return captions;
}
const std::vector<std::string>& competition_menu_captions() {
    static const std::vector<std::string> captions{"Site", "Map", "Pilots", "Fly", "Resume", "Contest", "Results"};
    return captions;
}

namespace {
// The session host asked for when no other was chosen: this machine.
constexpr const char* kDefaultSessionServer = "127.0.0.1";

// Fields 35 and 36 hold the window's outer width and height in twips; 0 or less: not stored.
// Whatever they say, the window comes no smaller than its entries need (its minimum size) and
// inside the screen's usable area, centred there.
void restore_window_size(FVantMenu& menu) {
    QSize size = menu.size();
    const QSize frame = menu.frameGeometry().size() - menu.size();
    if (MenuIzquierda > 0) size.setWidth(px(MenuIzquierda) - frame.width());
    if (MenuArriba > 0) size.setHeight(px(MenuArriba) - frame.height());
    menu.resize(size.expandedTo(menu.minimumSize()));
    place_window(menu);
}
}

bool Inicia_Menu() {
    // The main form's first use loads it, before any caption is set.
    if (!vant_menu) new FVantMenu();
    FVantMenu& menu = *vant_menu;
    if (!menu.Form_Load()) return false;
    const std::vector<std::string>* tables[] = {&main_menu_captions(), &club_menu_captions(),
                                                &competition_menu_captions()};
    std::vector<QLabel*>* arrays[] = {&menu.CMenu, &menu.CLClub, &menu.CLCompetition};
    for (int t = 0; t < 3; ++t)
        for (size_t i = 0; i < tables[t]->size(); ++i)
            add_menu_entry(*arrays[t], static_cast<int>(i + 1), (*tables[t])[i]);
    Windowed = true;
    Lee_Ini();
    restore_window_size(menu);
    Lee_Servidores();
    if (Windowed) {
        menu.setWindowTitle(kMenuCaption);
        menu.setWindowState(Qt::WindowNoState);
    } else {
        menu.setWindowTitle(QString());
        menu.setWindowState(Qt::WindowMaximized);
    }
    Espera(100);
    menu.show();
    if (Windowed) {
        // The stored size is the framed one, and the frame is known once the window manager has
        // put the window on screen: only then is the inner size right.
        QDeadlineTimer framed(2000);
        while (!framed.hasExpired() && !(menu.windowHandle() && menu.windowHandle()->isExposed()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        restore_window_size(menu);
    }
    if (NombrePiloto.empty()) {
        auto* entry = new FEntry();
        entry->adjustSize();
        // The main window takes no clicks before the login, but a click on it still raises it:
        // the window manager keeps the form above it until it is answered.
        place_window(*entry);
        entry->show();
        entry->raise();
        entry->activateWindow();
    }
    FechaVuelo = clock_source->now_days();
    ServidorSesion = kDefaultSessionServer;
    BaseNubes = 1800;
    CeldaNubeX = 2100;
    CeldaNubeZ = 2100;
    return true;
}

}  // namespace vant
