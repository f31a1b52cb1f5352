// The launch's career side: the simulator to start and whether it still runs, the flight order
// and the resume snapshot. The main window's "Go" is in front/launch_page.cpp.
#include <unistd.h>

#include <filesystem>

#include "menu/menu.h"
#include "platform/process/process.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

bool RepiteVuelo = false;
const char* const kFlightRunningMessage = "A flight is running: close the simulator before starting another one.";

namespace {

std::string own_executable_folder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

}  // namespace

void delete_resume_snapshot() {
    // The name is the pilot's: it must not lead out of the results folder.
    std::error_code ignored;
    std::filesystem::remove(program_path("\\Results\\" + safe_file_name(NombrePiloto + ".dat")), ignored);
}

bool simulator_running() {
    if (simulator_pid > 0 && program_running(simulator_pid)) return true;
    simulator_pid = -1;
    return false;
}

bool take_flight_end() {
    if (!SimEnMarcha || simulator_running()) return false;
    SimEnMarcha = false;
    return true;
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

}  // namespace vant
