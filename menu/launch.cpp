// The launch's career side: the simulator to start and whether it still runs, the flight order
// and the resume snapshot. The main window's "Go" is in front/launch_page.cpp.
#include <QString>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "menu/forms.h"
#include "menu/menu.h"
#include "menu/results.h"
#include "platform/process/process.h"
#include "platform/ui/ui.h"
#include "records/last_order_copy.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/code_page.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

bool RepiteVuelo = false;
const char* const kFlightRunningMessage = "A flight is running: close the simulator before starting another one.";

namespace {

// The own glider of each day this run launched, by club and day: the tracks the simulator keeps
// say nothing of the glider that flew them, and the menu's tables soon hold another roster.
struct LaunchedDay {
    std::string club;
    int16_t day = 0;
    FlownGlider glider;
};
std::vector<LaunchedDay> launched_days;

// An entry as the simulator reads it: that line of the pilot list. The menu's table may still
// hold another list's entries (a competition flown after a club keeps the club's entry number
// without reading its own list).
bool roster_entry(const std::string& list, int16_t entry, Glider& g) {
    if (!is_safe_file_name(list) || entry < 1) return false;
    TextReader in;
    if (!in.open(program_path("\\Pilots\\" + list))) return false;
    std::string line;
    for (int16_t n = 1; n <= entry; ++n)
        if (in.eof() || !in.line_input(line)) return false;
    read_roster_fields(line, g);
    g.Tipo = 0;
    for (int16_t t = 1; t <= GliderTypes.upper() && g.Tipo == 0; ++t)
        if (GliderTypes.contains(t) && GliderTypes[t].Nombre == g.Planeador) g.Tipo = t;
    return true;
}

void remember_launched_glider() {
    Glider own;
    if (!roster_entry(ListaPilotos, MiPiloto, own)) {
        if (!Gliders.contains(MiPiloto)) return;
        own = Gliders[MiPiloto];
    }
    FlownGlider g = flown_glider_of(own, MiPiloto);
    const auto same_day = [](const LaunchedDay& d) { return d.club == NombreClub && d.day == DiaCompeticion; };
    const auto at = std::find_if(launched_days.begin(), launched_days.end(), same_day);
    if (at != launched_days.end()) at->glider = std::move(g);
    else launched_days.push_back({NombreClub, DiaCompeticion, std::move(g)});
}

// How the simulator last started ended, and how long its log was when it started.
ProgramEnd simulator_end;
uintmax_t simulator_log_size = 0;

// What the simulator says on its standard error, kept in memory and not on the disk: a disk
// that is full keeps neither its log nor the menu's, and a pilot who starts the menu from the
// desktop sees no terminal. The menu passes it on to its own standard error as it comes.
int simulator_words = -1;
off_t simulator_words_passed_on = 0;

void forget_simulator_words() {
    if (simulator_words >= 0) ::close(simulator_words);
    simulator_words = -1;
    simulator_words_passed_on = 0;
}

std::string simulator_words_from(off_t offset) {
    std::string words;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::pread(simulator_words, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        words.append(buffer, static_cast<size_t>(n));
        offset += n;
    }
    return words;
}

void pass_on_simulator_words() {
    if (simulator_words < 0) return;
    const std::string words = simulator_words_from(simulator_words_passed_on);
    if (words.empty()) return;
    std::fwrite(words.data(), 1, words.size(), stderr);
    std::fflush(stderr);
    simulator_words_passed_on += static_cast<off_t>(words.size());
}

// Why the simulator could not keep its flight's result, from the heading on: what it said on
// its standard error, else (a simulator whose standard error went elsewhere) what it wrote to its
// log since it was started. Its other lines of the flight (a peer's, a type's missing data) are
// not about the result.
std::string from_heading(std::string said) {
    const size_t heading = said.rfind(kResultNotKeptText);
    if (heading == std::string::npos) return {};
    said.erase(0, heading);
    while (!said.empty() && (said.back() == '\r' || said.back() == '\n')) said.pop_back();
    return said;
}

std::string simulator_said() {
    std::string said = simulator_words >= 0 ? from_heading(simulator_words_from(0)) : std::string();
    std::string log;
    if (said.empty() && read_file(program_path("\\VantNow.log"), log) && log.size() > simulator_log_size)
        said = from_heading(log.substr(simulator_log_size));
    // Written for the desktop, in UTF-8.
    return text_from_utf8(said);
}

// A flight the menu started that left no result, or not all of it, is said: a simulator that
// could not write it has said why, and one that was killed could not say anything.
void say_lost_result() {
    if (!simulator_end.collected) return;
    std::string text;
    if (simulator_end.signal != 0) {
        text = "The flight left no result: the simulator was ended by signal " + std::to_string(simulator_end.signal) +
               " (" + system_words(strsignal(simulator_end.signal)) + ").";
    } else if (simulator_end.exit_status == kExitResultNotKept) {
        const std::string said = simulator_said();
        text = said.empty() ? "The flight's result could not all be kept: the simulator says why in " +
                                  shown_path("\\VantNow.log") + "."
                            : said;
    }
    simulator_end = ProgramEnd{};
    forget_simulator_words();
    if (!text.empty()) say_everywhere(text);
}

std::string own_executable_folder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

}  // namespace

void delete_resume_snapshot() {
    // The name is the pilot's: it must not lead out of the results folder.
    remove_file_saying_why("The resume snapshot", program_path("\\Results\\" + safe_file_name(NombrePiloto + ".dat")));
}

void simulator_started(pid_t pid) {
    simulator_pid = pid;
    SimEnMarcha = true;
    simulator_end = ProgramEnd{};
    std::error_code none;
    const uintmax_t size = std::filesystem::file_size(program_path("\\VantNow.log"), none);
    simulator_log_size = none ? 0 : size;
}

bool simulator_running() {
    const bool running = simulator_pid > 0 && program_running(simulator_pid, &simulator_end);
    pass_on_simulator_words();
    if (running) return true;
    simulator_pid = -1;
    return false;
}

pid_t start_simulator() {
    forget_simulator_words();
    simulator_words = ::memfd_create("VantNow standard error", MFD_CLOEXEC);
    const pid_t pid = start_program(simulator_executable(), simulator_words);
    if (pid < 0) {
        forget_simulator_words();
        return -1;
    }
    simulator_started(pid);
    return pid;
}

bool take_flight_end() {
    if (!SimEnMarcha || simulator_running()) return false;
    SimEnMarcha = false;
    say_lost_result();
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
    int copy_error = 0;
    if (!write_flight_order("\\Flight.txt", RepiteVuelo, copy_error)) return false;
    if (copy_error != 0)
        say_not_written("The copy of the flight order for your next login", last_order_copy_path(), copy_error);
    RepiteVuelo = false;
    remember_launched_glider();
    return true;
}

FlownGlider flown_glider_of(const Glider& g, int16_t entry) {
    FlownGlider f;
    f.type = g.Planeador;
    // The type's index may stand for another roster's type by now: its name must agree.
    if (GliderTypes.contains(g.Tipo) && GliderTypes[g.Tipo].Nombre == g.Planeador) f.class_name = GliderTypes[g.Tipo].Clase;
    f.id = g.Matricula.empty() ? g.IdCompeticion : g.Matricula;
    f.entry = entry;
    f.roster = ListaPilotos;
    return f;
}

namespace {

// The own glider of a competition's day from its results: the roster line, type, registration
// and class that flew it. Its competition letters, which the results do not keep, come from that
// line of the list while the line still names the same glider.
bool glider_of_day_results(int16_t day, FlownGlider& f) {
    OwnDayRecord own;
    if (RamaCarrera != "Competitions" || !own_day_record(day, own)) return false;
    f = FlownGlider{own.type, own.class_name, own.registration, own.entry, ListaPilotos};
    Glider line;
    if (f.id.empty() && roster_entry(ListaPilotos, own.entry, line) && line.Planeador == own.type &&
        line.Matricula.empty())
        f.id = line.IdCompeticion;
    return true;
}

// The own glider of a day from the copy of the order that flew it: of the copies the pilots'
// launches keep, the newest that names this club or competition and day.
bool glider_of_flown_order(int16_t day, FlownGlider& f) {
    namespace fs = std::filesystem;
    std::error_code ec;
    OrderFlier newest;
    fs::file_time_type newest_time{};
    bool found = false;
    for (fs::directory_iterator it(program_path("\\Results"), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < 10 || name.compare(name.size() - 10, 10, "Flight.txt") != 0) continue;
        OrderFlier flier;
        std::error_code time_error;
        const fs::file_time_type written = fs::last_write_time(it->path(), time_error);
        if (time_error || !read_order_flier(it->path().string(), flier)) continue;
        if (flier.club != NombreClub || flier.branch != RamaCarrera || flier.day != day || flier.own_entry < 1) continue;
        if (found && written <= newest_time) continue;
        newest = flier, newest_time = written, found = true;
    }
    Glider own;
    if (!found || !roster_entry(newest.pilot_list, newest.own_entry, own)) return false;
    f = flown_glider_of(own, newest.own_entry);
    f.roster = newest.pilot_list;
    return true;
}

}  // namespace

FlownGlider day_glider(int16_t day) {
    FlownGlider f;
    if (glider_of_day_results(day, f) || glider_of_flown_order(day, f)) return f;
    return {};
}

const FlownGlider* launched_glider(const std::string& club, int16_t day) {
    for (const LaunchedDay& d : launched_days)
        if (d.club == club && d.day == day) return &d.glider;
    return nullptr;
}

void reset_launched_gliders() {
    launched_days.clear();
    simulator_end = ProgramEnd{};
    simulator_log_size = 0;
    forget_simulator_words();
}

}  // namespace vant
