/*
 * Fills the lobby's table of upward calls with functions that act on the main window through
 * vant_menu. Each one reads that pointer when it is called, not when it is installed, and does
 * nothing while it is null. The two page builders draw a joined club or competition from
 * NombreClub, so that must be set before they run.
 */
#include "lobby/forms.h"
#include "lobby/lobby.h"
#include "map/map.h"
#include "front/forms.h"
#include "front/install_menu.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/flight_order.h"
#include "records/waits_and_messages.h"
#include "runtime/paths.h"

namespace vant {

namespace {

// The page of a joined club: its picture (or the clubs' one), its title and entries.
void club_page() {
    FVantMenu* m = vant_menu;
    if (m == nullptr) return;
    m->FClubs->hide();
    m->Quita_Botones_Menu();
    pump_events();
    const std::string own = "\\Pictures\\" + NombreClub + ".jpg";
    m->paint_screen(Existe_Fichero(program_path(own)) ? own : "\\Pictures\\Clubs.jpg");
    pump_events();
    m->Label1->setText(to_qt(NombreClub));
    m->Label1->show();
    m->Pone_Botones_Club();
    m->LDescription->hide();
    m->LMultiplayer->setEnabled(true);
    m->LBack->show();
}

// The page of a joined competition, with the day to fly in its title.
void competition_page() {
    FVantMenu* m = vant_menu;
    if (m == nullptr) return;
    m->paint_screen("\\Pictures\\Competitions.jpg");
    pump_events();
    m->LBack->show();
    m->LMultiplayer->show();
    m->Label1->setText("Competitions");
    m->Label1->show();
    m->Quita_Botones_Menu();
    pump_events();
    m->paint_screen("\\Pictures\\" + NombreClub + ".jpg");
    const std::string title = competition_caption();
    m->Label1->setText(to_qt(title));
    m->Label1->hide();
    m->Pone_Botones_Competition();
    m->LDescription->hide();
    m->LMultiplayer->setEnabled(true);
    m->LBack->show();
}

}  // namespace

void install_lobby_hooks() {
    // LGo_Click goes on towards a launch only when EstadoMenu is filled or ModoRed is 2; otherwise
    // it takes the click as opening the entry picked in a list.
    lobby_hooks.lobby_launch = [] {
        if (vant_menu == nullptr) return;
        vant_menu->LGo->show();
        vant_menu->LGo_Click();
    };
    lobby_hooks.Abre_Club = [] {
        if (vant_menu != nullptr) vant_menu->Abre_Club();
    };
    lobby_hooks.Abre_Competition = [] {
        if (vant_menu != nullptr) vant_menu->Abre_Competition();
    };
    lobby_hooks.Vuelve_Atras = [] {
        if (vant_menu != nullptr) vant_menu->Vuelve_Atras();
    };
    lobby_hooks.show_club_page = club_page;
    lobby_hooks.show_competition_page = competition_page;
    // CMenu_Click disables the main window before it opens the sessions; this hook makes it usable
    // again.
    lobby_hooks.set_menu_enabled_true = [] {
        if (vant_menu != nullptr) vant_menu->setEnabled(true);
    };
    lobby_hooks.set_menu_enabled_false = [] {
        if (vant_menu != nullptr) vant_menu->setEnabled(false);
    };
    lobby_hooks.show_main_menu = [] {
        if (vant_menu == nullptr) return;
        vant_menu->show();
        // The caption CMenu_Click left is still there, so the main menu's entries go back up. On
        // another branch Pone_Botones_Menu would clear RamaCarrera and NombreClub under the page
        // shown.
        if (RamaCarrera == "Join on-line") vant_menu->Pone_Botones_Menu();
    };
    lobby_hooks.set_menu_caption = [](const std::string& text) {
        if (vant_menu != nullptr) vant_menu->setWindowTitle(to_qt(text));
    };
}

}  // namespace vant
