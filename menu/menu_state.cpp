/*
 * Defines the state the menu's screens share, puts it back to its start values, and sends web
 * pages up to the main window through a table of hooks. A global added here with a start value
 * needs its line in the reset too.
 */
#include "menu/menu.h"
#include "platform/ui/ui.h"

namespace vant {

std::string EstadoMenu;
int16_t MenuMarcado = -1;
bool SimEnMarcha = false;
pid_t simulator_pid = -1;
bool D3DDisponible = false;
float ReservadoLibro = 0;
SharedBlock MemoriaCompartida;
int16_t NumDiasTarea = 0;
bool FinCompeticion = false;
bool PuedeReanudar = false;
std::vector<std::string> LTask;
ZeroBasedTable<std::string> NombresTarea{"NombresTarea"};
int16_t MiBase = 0;
int16_t PlaneadorEscuela = 0, PlaneadorDistancia = 0, PlaneadorTriangulo = 0;
std::array<std::string, 2> CoordenadasTarea;
MenuHooks menu_hooks;

void say_no_browser(const std::string& url) {
    message_box("No web browser could be started to show " + url, MessageButtons::Ok);
}

void show_web_page(const std::string& url) {
    // The slot must be filled by now, since calling an empty std::function throws
    // std::bad_function_call.
    if (!menu_hooks.open_web_page(url)) say_no_browser(url);
}

bool menu_hooks_complete() {
    const MenuHooks& h = menu_hooks;
    // Slots are tested by name, so one added to MenuHooks goes unchecked until it is listed here.
    return h.give_back_main_window && h.stop_slide_show && h.back_to_main_menu && h.LGo_Click &&
           h.show_launch_entries && h.open_web_page;
}

// The slots of menu_hooks are not cleared here.
void reset_menu_globals() {
    EstadoMenu.clear();
    MenuMarcado = -1;
    SimEnMarcha = false;
    // Only the number is forgotten; this line does not end a running process.
    simulator_pid = -1;
    D3DDisponible = false;
    ReservadoLibro = 0;
    MemoriaCompartida.close();
    NumDiasTarea = 0;
    FinCompeticion = false;
    PuedeReanudar = false;
    LTask.clear();
    CoordenadasTarea = {};
    NombresTarea.redim(0);
    MiBase = 0;
    PlaneadorEscuela = PlaneadorDistancia = PlaneadorTriangulo = 0;
    RepiteVuelo = false;
    reset_launched_gliders();
    stop_nmea_relay();
    stop_head_tracking();
    CentroReferencia = 0;
    DesplazamientoCabeza = 0;
    PeticionCaptura = 0;
}

}  // namespace vant
