// The launch: the one place where the menu hands a flight to the simulator. The first click
// after a club or competition was picked in its list only opens it; every later call writes the
// flight order, arms the NMEA relay and head tracking, and starts the simulator without
// waiting for it.
#include <unistd.h>

#include <filesystem>

#include "menu/forms.h"
#include "menu/menu.h"
#include "platform/process/process.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

bool RepiteVuelo = false;
const char* const kFlightRunningMessage = "A flight is running: close the simulator before starting another one.";

namespace {

constexpr int16_t kClient = 2;
constexpr int kCompetitionResume = 5;   // "Resume" in the competition sub-menu

std::string own_executable_folder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

void delete_resume_snapshot() {
    // The name is the pilot's: it must not lead out of the results folder.
    std::error_code ignored;
    std::filesystem::remove(program_path("\\Results\\" + safe_file_name(NombrePiloto + ".dat")), ignored);
}

}  // namespace

bool simulator_running() {
    if (simulator_pid > 0 && program_running(simulator_pid)) return true;
    simulator_pid = -1;
    return false;
}

std::string simulator_executable() {
    const std::string folder = own_executable_folder();
    if (!folder.empty()) {
        const std::string beside = folder + "/VantNow";
        if (access(beside.c_str(), X_OK) == 0) return beside;
    }
    return program_path("\\VantNow");
}

bool write_launch_order() {
    if (!write_flight_order("\\Flight.txt", RepiteVuelo)) return false;
    RepiteVuelo = false;
    return true;
}

void FVantMenu::LGo_Click() {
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
    if (simulator_running()) {
        // A second simulator would fly on the same order, snapshot and shared block.
        message_box(kFlightRunningMessage, MessageButtons::Ok);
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
        message_box("The flight order " + program_path("\\Flight.txt") + " could not be written.",
                    MessageButtons::Ok);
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

    const std::string simulator = simulator_executable();
    const pid_t pid = start_program(simulator);
    if (pid < 0) {
        stop_nmea_relay();
        Timer2->stop();
        stop_head_tracking();
        Timer3->stop();
        message_box("The simulator " + simulator + " could not be started.", MessageButtons::Ok);
        release();
        return;
    }
    simulator_pid = pid;
    SimEnMarcha = true;
    release();
    if (RamaCarrera == "Competitions") {
        Label1->hide();
        if (kCompetitionResume < static_cast<int>(CLCompetition.size()))
            CLCompetition[kCompetitionResume]->setEnabled(true);
    }
}

}  // namespace vant
