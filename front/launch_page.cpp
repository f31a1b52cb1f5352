// The launch from the main window: "Go" (the first click after a club or competition was picked
// in its list only opens it; every later one writes the flight order, arms the NMEA relay and
// head tracking, and starts the simulator without waiting for it), resume and quick flight, and
// the two timers that run beside a flight.
#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "front/forms.h"
#include "map/map.h"
#include "menu/menu.h"
#include "platform/process/process.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

namespace {

constexpr int16_t kClient = 2;
constexpr int kCompetitionResume = 5;   // "Resume" in the competition sub-menu

// A club free flight and a contest day fly the route of their task file; the training tasks
// build their own.
bool task_to_fly() { return std::abs(TipoVuelo) < 9 || NumPuntosRuta > 0; }

}  // namespace

void FVantMenu::LGo_Click() {
    // A flight that ended a moment ago is taken now: taken in one of the pumps below (the watch,
    // the window's activation) it would rebuild the page and change the kind this launch writes.
    take_flight_end();
    LGo->setFrameShadow(QFrame::Sunken);
    pump_events();
    const auto release = [this] {
        LGo->setFrameShadow(QFrame::Plain);
        pump_events();
    };
    if (EstadoMenu.empty() && ModoRed != kClient) {
        // Opening branch: the club or competition picked in the list.
        QListWidget* list = RamaCarrera == "Clubs" ? FClubs : FCompetitions;
        QListWidgetItem* item = list->currentItem();
        NombreClub = item && item->isSelected() ? from_qt(item->text()) : std::string();
        // Only an opened club or competition is ready to fly; one that failed leaves its list.
        const bool opened = !NombreClub.empty() && (RamaCarrera == "Clubs" ? Abre_Club() : Abre_Competition());
        if (opened) {
            Image3->hide();
            EstadoMenu = "Fly";
            LGo->hide();
        }
        release();
        return;
    }
    if (roster_refused()) {
        // The simulator would refuse the same list, and then have no pilot to fly.
        release();
        return;
    }
    if (simulator_running()) {
        // A second simulator would fly on the same order, snapshot and shared block.
        message_box(kFlightRunningMessage, MessageButtons::Ok);
        release();
        return;
    }
    if (EstadoMenu == "Fly" && ModoRed == 0 && !task_to_fly()) {
        // The task page shows an empty plan: a task file refused, or one without points. The
        // lobby's launches (host or client) are not the task page's.
        const std::string file = RamaCarrera == "Clubs" ? club_task_path() : competition_task_path();
        message_box("There is no task to fly: " + shown_path(file) + " holds no task that could be read.", MessageButtons::Ok);
        release();
        return;
    }
    if (EstadoMenu == "Fly") delete_resume_snapshot();

    if (MiPiloto == 0 || MiPiloto > NumGliders) MiPiloto = 1;
    BaseNubes = 1800;
    CeldaNubeX = 2100;
    CeldaNubeZ = 2100;
    if (!write_launch_order()) {
        // Without its order the simulator would fly the last one: nothing is started.
        say_not_written("The flight order", "\\Flight.txt", errno);
        release();
        return;
    }
    pump_events();
    const bool quick = VueloRapido;
    Vuelve_Atras();
    VueloRapido = quick;
    pump_events();

    if (start_nmea_relay()) {
        Timer2->setInterval(std::max<int32_t>(IntervaloNMEA, 1));
        Timer2->start();
    }
    if (UsarWebcam && start_head_tracking()) Timer3->start(50);

    if (start_simulator() < 0) {
        stop_nmea_relay();
        Timer2->stop();
        stop_head_tracking();
        Timer3->stop();
        message_box("The simulator " + shown_path(simulator_executable()) + " could not be started.", MessageButtons::Ok);
        release();
        return;
    }
    release();
    if (RamaCarrera == "Competitions") {
        Label1->hide();
        if (kCompetitionResume < static_cast<int>(CLCompetition.size()))
            CLCompetition[kCompetitionResume]->setEnabled(true);
    }
}

void FVantMenu::VuelveAVolar() {
    // The main menu's entries leave their caption in RamaCarrera; a failure returns there.
    const bool from_main_menu = RamaCarrera == "Quick Flight" || RamaCarrera == "Resume";
    // From the main menu the list is read afresh: a club's refusal was for that opening.
    if (from_main_menu) refused_roster_.clear();
    const auto give_up = [&](const std::string& text) {
        unsetCursor();
        message_box(text, MessageButtons::Ok);
        if (from_main_menu) Pone_Botones_Menu();
    };
    if (simulator_running()) {
        give_up(kFlightRunningMessage);
        return;
    }
    // As at "Go": the last flight's end is taken before the page is built, so that no pump below
    // rebuilds it and swaps the kind read from the order for the next one offered.
    take_flight_end();
    if (!VueloRapido && (NombrePiloto.empty() || !Existe_Fichero(snapshot_path()))) {
        // Without its snapshot the simulator has nothing to continue from.
        give_up("There is no saved flight to resume.");
        return;
    }
    setCursor(Qt::WaitCursor);
    const std::string order = VueloRapido ? "\\QuickFlight.txt" : "\\Flight.txt";
    int16_t day = 0, entry = 0;
    if (!read_order_for_resume(order, day, entry)) {
        // Launching anyway would fly whatever the globals held before.
        give_up("The flight order " + shown_path(order) + " could not be read.");
        return;
    }
    Lee_Datos_Club();
    if (!NombreEscenario.empty()) Lee_Terreno();
    if (VueloRapido) MiPiloto = 0;   // the roster's load draws the entry
    Lee_Pilotos(false);
    if (VueloRapido && !pure_glider(MiPiloto)) {
        MiPiloto = quick_flight_pick();
        if (MiPiloto == 0) {
            give_up("No glider without an engine in the list of pilots " + ListaPilotos + ".");
            return;
        }
    }
    Quita_Botones_Menu();
    if (RamaCarrera == "Competitions") {
        Lee_Dia_Competition();
        DiaCompeticion = day;
        MiPiloto = entry;
        paint_screen("\\Pictures\\Competitions.jpg");
        if (is_safe_file_name(NombreClub)) paint_screen("\\Pictures\\" + NombreClub + ".jpg");
        const std::string title = competition_caption();
        Label1->setText(to_qt(title));
        Pone_Botones_Competition();
    } else if (RamaCarrera == "Clubs") {
        NumTraza = 0;
        if (!resumable_kind(TipoVuelo)) NumPuntosRuta = 0;
        NumDiasTarea = 0;
        const std::string picture = "\\Pictures\\" + NombreClub + ".jpg";
        paint_screen(is_safe_file_name(NombreClub) && Existe_Fichero(program_path(picture)) ? picture
                                                                                            : "\\Pictures\\Clubs.jpg");
        Label1->setText(to_qt(NombreClub));
        Pone_Botones_Club();
    }
    Label1->adjustSize();
    LDescription->hide();
    LBack->show();
    LMultiplayer->show();
    LGo->hide();
    unsetCursor();
    pump_events();
    RepiteVuelo = true;
    EstadoMenu = "Contest";
    LGo_Click();
}

void FVantMenu::Timer2_Timer() {
    if (nmea_relay_tick() < 0) Timer2->stop();
}

void FVantMenu::Timer3_Timer() {
    if (!head_tracking_tick()) Timer3->stop();
}

}  // namespace vant
