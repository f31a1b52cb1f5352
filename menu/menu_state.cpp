#include <QApplication>
#include <QDesktopServices>
#include <QInputDialog>
#include <QUrl>

#include "menu/forms.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"

namespace vant {

std::string EstadoMenu;
int16_t MenuMarcado = -1;
bool SimEnMarcha = false;
pid_t simulator_pid = -1;
bool D3DDisponible = false;
int32_t TopAlEntrar = 0;
float ReservadoLibro = 0;
SharedBlock MemoriaCompartida;
std::string shared_block_name = kSharedBlockName;
int16_t NumDiasTarea = 0;
bool FinCompeticion = false;
bool PuedeReanudar = false;
std::vector<std::string> LTask;
ZeroBasedTable<std::string> NombresTarea{"NombresTarea"};
int16_t MiBase = 0;
int16_t PlaneadorEscuela = 0, PlaneadorDistancia = 0, PlaneadorTriangulo = 0;
MenuHooks menu_hooks;

namespace {

// A screen not built yet: say so, and give the main window back as the screen's
// own closing would.
std::function<void()> not_available_yet(std::string what) {
    return [what] {
        message_box(what + " is not available yet.", MessageButtons::Ok);
        if (FVantMenu* menu = vant_menu) menu->give_back_after_dialog();
    };
}

}  // namespace

void install_unbuilt_screens() {
    // The lobby's reader of the server list lands with the lobby; nothing of it is used before.
    menu_hooks.Lee_Servidores = [] {};
    menu_hooks.frmSelectDevice = not_available_yet("The settings dialog");
    menu_hooks.FGliderDes = [] {
        message_box("The glider designer is not available yet.", MessageButtons::Ok);
        if (FVantMenu* menu = vant_menu) {
            menu->setEnabled(true);
            menu->Pone_Botones_Menu();
        }
    };
    menu_hooks.FSessions = [] {
        message_box("The on-line session list is not available yet.", MessageButtons::Ok);
        if (FVantMenu* menu = vant_menu) {
            menu->setEnabled(true);
            menu->Pone_Botones_Menu();
        }
    };
    menu_hooks.sessions_loaded = [] { return false; };
    menu_hooks.unload_sessions = [] {};
    menu_hooks.open_web_page = [](const std::string& url) {
        return QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromLatin1(url.c_str())));
    };
    menu_hooks.FMapa = [](const std::string&, std::function<void()>) { not_available_yet("The map")(); };
    menu_hooks.FHostClient = not_available_yet("The on-line session");
    // Without the map's reader no task can be read: the career then offers the training course
    // and nothing drawn.
    menu_hooks.Lee_Tarea_Menu = [](int16_t&) { return false; };
    menu_hooks.input_box = [](const std::string& prompt, const std::string& initial) {
        bool ok = false;
        const QString text = QInputDialog::getText(vant_menu, QString(), to_qt(prompt), QLineEdit::Normal,
                                                   to_qt(initial), &ok);
        return ok ? from_qt(text) : std::string();
    };
}

void say_no_browser(const std::string& url) {
    message_box("No web browser could be started to show " + url, MessageButtons::Ok);
}

void show_web_page(const std::string& url) {
    if (!menu_hooks.open_web_page(url)) say_no_browser(url);
}

bool menu_hooks_complete() {
    const MenuHooks& h = menu_hooks;
    return h.Lee_Servidores && h.frmSelectDevice && h.FGliderDes && h.FSessions && h.sessions_loaded &&
           h.unload_sessions && h.open_web_page && h.FMapa && h.FHostClient &&
           h.Lee_Tarea_Menu && h.input_box;
}

void reset_menu_globals() {
    EstadoMenu.clear();
    MenuMarcado = -1;
    SimEnMarcha = false;
    simulator_pid = -1;
    D3DDisponible = false;
    TopAlEntrar = 0;
    ReservadoLibro = 0;
    MemoriaCompartida.close();
    shared_block_name = kSharedBlockName;
    NumDiasTarea = 0;
    FinCompeticion = false;
    PuedeReanudar = false;
    LTask.clear();
    NombresTarea.redim(0);
    MiBase = 0;
    PlaneadorEscuela = PlaneadorDistancia = PlaneadorTriangulo = 0;
    RepiteVuelo = false;
    stop_nmea_relay();
    stop_head_tracking();
    CentroReferencia = 0;
    DesplazamientoCabeza = 0;
    PeticionCaptura = 0;
}

}  // namespace vant
