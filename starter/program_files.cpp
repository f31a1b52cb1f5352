// The program folder's own files: settings, keys, the key list, handicaps, the quick flight,
// the club and the competition with their tasks, the rosters and the built-in pilot's book.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "records/flight_order.h"
#include "records/glider_table.h"
#include "records/settings_file.h"
#include "runtime/dates.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"
#include "starter/parts.h"
#include "starter/program_files.h"
#include "starter/scenery_plan.h"

namespace vant::starter {

using namespace vantia;

// One line per command: the name, a tab, what it does. The key editor lists the lines from the
// first one holding "esc"; remarks start with an apostrophe.
constexpr KeyLine kKeyList[] = {
    {"Esc", "Exit prompt"},
    {"P", "Pause"},
    {"Ctrl+P", "Screenshot"},
    {"4", "Master volume up"},
    {"Shift+4", "Master volume down"},
    {"R", "Relaunch, or declare ready to start"},
    {"M", "In-flight map on or off"},
    {"-", "MacCready down, map or outside zoom out (numeric keypad)"},
    {"+", "MacCready up, map or outside zoom in (numeric keypad)"},
    {"End", "Cockpit layout back to the loaded one"},
    {"Insert", "Eye up"},
    {"Shift+Insert", "Panel up"},
    {"Delete", "Eye down"},
    {"Shift+Delete", "Panel down"},
    {"PageUp", "Next computer page, or eye forward"},
    {"PageDown", "Previous computer page, or eye back"},
    {"Y", "Alternative labels on or off"},
    {"U", "Artificial horizon on or off"},
    {"T", "North arrow"},
    {"Shift+T", "Arrow relative to the present heading"},
    {"W", "Frame-rate line"},
    {"Ctrl+W", "Head tracking"},
    {"I", "Information level"},
    {"Shift+I", "Imperial units"},
    {"L", "Task-point labels"},
    {"Ctrl+L", "Geographic labels"},
    {"Enter", "Padlock on the glider in sight, or off"},
    {"C", "Flight computer"},
    {"F1", "Cockpit front view"},
    {"Shift+F1", "Padlock an airfield"},
    {"F2", "Padlock cycle, free camera"},
    {"Shift+F2", "Padlock the next task point"},
    {"F3", "Outside view"},
    {"Ctrl+F3", "Padlock the previous task point"},
    {"F4", "F4 view on or off"},
    {"F5", "Fly-by view"},
    {"F6", "F6 view on or off"},
    {"F7", "Target view, or tower view from a padlock"},
    {"F8", "Padlock the next glider by distance"},
    {"F9", "Padlock the next glider by distance, from the cockpit"},
    {"F10", "Tower view; again: next glider"},
    {"F11", "Automatic view tour on or off"},
    {"S", "Accelerated time on or off"},
    {"E", "Vario volume"},
    {"Ctrl+E", "Engine"},
    {"H", "View the next bird"},
    {"N", "View the next glider"},
    {"J", "Keep speed"},
    {"A", "Automatic flight"},
    {"Shift+A", "Flying assists"},
    {"Z", "Rudder left"},
    {"X", "Rudder right"},
    {"B", "Air brakes out a step"},
    {"V", "Air brakes in a step"},
    {"F", "Flaps a step up"},
    {"D", "Flaps a step down"},
    {"Q", "Dump water ballast"},
    {"G", "Landing gear"},
    {"2", "Trim faster, or throttle up with the engine running"},
    {"1", "Trim slower, or throttle down with the engine running"},
    {"Right", "Bank right: held, up to 45 degrees; a tap, 15 degrees (45, 30, 15, level)"},
    {"Left", "Bank left: held, up to 45 degrees; a tap, 15 degrees (45, 30, 15, level)"},
    {"Down", "Pitch up; nothing in a glider without a running engine: trim with 1 and 2"},
    {"Up", "Pitch down; nothing in a glider without a running engine: trim with 1 and 2"},
    {"Space", "Tow release, wheel brake"},
    {"K", "Network session: computer-flown gliders on or off"},
    {"Tab", "Network session: type a chat line"},
    {"O", "Network session: players list"},
};

std::span<const KeyLine> key_list() { return kKeyList; }

namespace {

// ---- settings, keys, key list -------------------------------------------------------------------

void write_settings(Output& out) {
    // The settings reader's defaults are what a missing file gives: read from a place that
    // cannot hold the file (a folder named like it), so an earlier generation's or the pilot's
    // settings do not leak in.
    reset_settings_file_globals();
    set_program_folder((out.root / "Vant.ini").string());
    Lee_Ini();
    Windowed = true;
    AnchoPantalla = 1024;
    AltoPantalla = 768;
    DistanciaVision = 10000;   // keeps 16 samples per tile, above the 8 cells per tile
    TamTextura = -1;
    UsarMeteo = true;
    SinIntro = true;           // no movies ship
    // The settings writer writes to the program folder; point it at the one being generated.
    set_program_folder(out.root.string());
    if (!Escribe_Ini()) fail("Cannot write " + real_path(out, "\\Vant.ini").string());
    out.written.emplace_back("\\Vant.ini");
}

void write_keys(Output& out) {
    // The key editor's form of the defaults: ten buttons, four assigned.
    std::string text = "1,\"F9\",120,0,0\r\n2,\"F8\",119,0,0\r\n3,\"Shift+F2\",113,1,0\r\n4,\"F2\",113,0,0\r\n";
    for (int button = 5; button <= 10; ++button) text += std::to_string(button) + ",0,\"\",0,0\r\n";
    write_text(out, "\\Keys.def", text);
}

void write_readme(Output& out) {
    std::string text;
    text += "Vantoria\r\n\r\n";
    text += "Start VantMenu, log in (the pilot \"Demo\" has passed every training flight), open the club\r\n";
    text += "VantiaClub and fly. A joystick is set up in the settings dialog after the first login.\r\n\r\n";
    // Before the key list: the key editor takes every line from the first holding "esc" as a key.
    text += "Without a joystick the arrow keys fly the glider. A held arrow banks it up to 45 degrees,\r\n";
    text += "and let go, the glider holds the bank it has; let go within 10 degrees of level, the wings\r\n";
    text += "are held level. A tap (a press under 0.3 s) moves the held bank 15 degrees toward its arrow:\r\n";
    text += "from a 45-degree turn, three taps of the other arrow level the wings.\r\n\r\n";
    text += "'Keymap - simulator keys\r\n";
    for (const KeyLine& key : kKeyList) text += std::string(key.keys) + "\t" + key.action + "\r\n";
    write_text(out, "\\Readme.txt", text);
}

void write_root_files(Output& out) {
    // Overall results with handicaps look each type up by name; the factor is 100 / index.
    write_text(out, "\\handicaps.txt", "Trainer = 86\r\nClub15 = 100\r\nRacer15 = 106\r\n");
    write_settings(out);
    write_keys(out);
    write_readme(out);
}

// ---- tasks -------------------------------------------------------------------------------------

std::string fit(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string one_decimal(double v, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%*.1f", width, std::floor(v * 10 + 0.5) / 10);
    return text;
}

std::string point_text(double x, double z) {
    double lat = 0, lon_w = 0;
    degrees_of(x, z, lat, lon_w);
    return longitude_text(lon_w) + " " + latitude_text(lat);
}

// One day block of a task file: the header's columns as the map's task writer makes them, a
// point line per turnpoint and the landing line back at the airfield.
std::string day_block(int day, const TaskDay& task) {
    std::string header = fit(task.name, 15) + "Start:           Turn:             Finish:             ";
    // Each type overwrites the template from its column, keeping the line's length.
    auto overwrite = [&header](size_t column, std::string_view text) { header.replace(column - 1, text.size(), text); };
    overwrite(23, task.start);
    overwrite(39, task.turn);
    overwrite(59, task.finish);
    header.resize(70, ' ');
    header += " 1000 5000 500 1000";

    std::string text = "Day " + std::to_string(day) + "\r\n" + kTaskDate + "\r\n" + header + "\r\n";
    text += "Points:          Longitud/Latitud      Dis       Description\r\n";
    double px = kFieldX, pz = kFieldZ;
    int k = 2;
    for (const TaskPoint& p : task.points) {
        const double leg = std::sqrt((p.x - px) * (p.x - px) + (p.z - pz) * (p.z - pz)) / 1000;
        text += std::to_string(k) + ") WP" + std::to_string(k) + "           " + point_text(p.x, p.z) + " " +
                one_decimal(leg, 6) + "km   " + p.description + "\r\n";
        px = p.x, pz = p.z;
        ++k;
    }
    const double home = std::sqrt((kFieldX - px) * (kFieldX - px) + (kFieldZ - pz) * (kFieldZ - pz)) / 1000;
    text += std::to_string(k) + ") Landing area  " + point_text(kFieldX, kFieldZ) + " " + one_decimal(home, 6) + "km\r\n";
    text += "Wind " + std::to_string(task.wind_kmh) + ", " + std::to_string(task.wind_deg) + "\r\n";
    return text;
}

// ---- clubs, competition, rosters, books ------------------------------------------------------

// The seven values of a club or competition definition, then its description lines.
std::string definition(const char* roster, const std::string& far_point, const std::string& second_point,
                       const char* note, std::initializer_list<const char*> description) {
    TextWriter w;
    w.write("Vantia", roster, kTerrainFile, int16_t(0), far_point, second_point, note);
    for (const char* line : description) w.print_line(line);
    return w.bytes();
}

struct RosterEntry {
    const char* type;
    const char* level;
    const char* pilot;
    int32_t colour;   // red in the low byte
};

std::string roster(const std::vector<RosterEntry>& entries, char letter) {
    TextWriter w;
    int16_t n = 0;
    for (const RosterEntry& e : entries) {
        ++n;
        char registration[16], letters[8];
        std::snprintf(registration, sizeof registration, "D-%c%02d", letter, n);
        std::snprintf(letters, sizeof letters, "%c%d", letter, n);
        w.write(n, e.type, registration, e.level, e.pilot, "", "Vantia", int16_t(0), e.colour, letters);
    }
    return w.bytes();
}

int32_t colour(int r, int g, int b) { return r + 256 * g + 65536 * b; }

void write_clubs_and_competition(Output& out) {
    write_text(out, "\\Clubs\\VantiaClub",
               definition("VantiaClub.txt", point_text(kFarPoint.x, kFarPoint.z), point_text(kSecondPoint.x, kSecondPoint.z),
                          "Thermals are best over the ridge north-east of the field.",
                          {"Vantia Field lies in the green south-west of the island, on a flat meadow",
                           "with a long grass runway. The club flies aerotows every day; the ridge to",
                           "the north-east works in a southerly wind and the lake north of the field",
                           "is the place to avoid when the day gets late."}));
    write_text(out, "\\Clubs\\VantiaClub.tmp", "1\r\n" + day_block(1, kClubTask));

    write_text(out, "\\Competitions\\VantiaCup",
               definition("VantiaCup.txt", "", "", "Two-day regional contest.",
                          {"Two days over the island: a triangle round the ridge and an",
                           "out-and-return to the hills, started from Vantia Field."}));
    std::string cup = "2\r\n";
    for (size_t d = 0; d < kCupDays.size(); ++d) cup += day_block(int(d + 1), kCupDays[d]);
    write_text(out, "\\Competitions\\VantiaCup.task", cup);

    const std::string club_roster = roster({{"Trainer", "EXPERT", "Anna", colour(230, 40, 40)},
                                            {"Club15", "EXPERIENCE", "Bruno", colour(40, 90, 230)},
                                            {"Club15", "BEGINNER", "Clara", colour(240, 200, 30)},
                                            {"Club15", "EXPERT", "Dario", colour(40, 180, 60)},
                                            {"Club15", "EXPERIENCE", "Elena", colour(250, 130, 20)},
                                            {"Racer15", "EXPERT", "Felix", colour(150, 40, 200)},
                                            {"Racer15", "EXPERIENCE", "Greta", colour(20, 190, 200)},
                                            {"Trainer", "BEGINNER", "Hugo", colour(240, 240, 240)},
                                            {"Trainer", "EXPERIENCE", "Ines", colour(200, 60, 140)},
                                            {"Tug", "EXPERT", "Jonas", colour(220, 30, 30)}},
                                           'V');
    write_text(out, "\\Pilots\\VantiaClub.txt", club_roster);
    write_text(out, "\\Pilots\\Pilots1.txt", club_roster);
    write_text(out, "\\Pilots\\VantiaCup.txt",
               roster({{"Club15", "EXPERT", "Karl", colour(230, 40, 40)},
                       {"Club15", "EXPERIENCE", "Lena", colour(40, 90, 230)},
                       {"Club15", "EXPERT", "Marco", colour(240, 200, 30)},
                       {"Club15", "BEGINNER", "Nina", colour(40, 180, 60)},
                       {"Club15", "EXPERIENCE", "Oskar", colour(250, 130, 20)},
                       {"Racer15", "EXPERT", "Paula", colour(150, 40, 200)},
                       {"Racer15", "EXPERT", "Quentin", colour(20, 190, 200)},
                       {"Racer15", "EXPERIENCE", "Rosa", colour(240, 240, 240)},
                       {"Racer15", "BEGINNER", "Stefan", colour(200, 60, 140)},
                       {"Trainer", "EXPERIENCE", "Tina", colour(120, 120, 40)},
                       {"Trainer", "BEGINNER", "Ugo", colour(60, 60, 60)},
                       {"TugX", "EXPERT", "Vera", colour(220, 30, 30)}},
                      'C'));
}

void write_pilot_book(Output& out) {
    // The built-in pilot has passed every training flight: free flight, competitions and the
    // lobby are open to a first-time user.
    TextWriter w;
    w.write("Demo");
    w.write(int16_t(8));
    w.write(int16_t(0));
    w.write(DateItem{date_serial(2025, 6, 21) + time_serial(10, 0, 0)});
    write_text(out, "\\PilotBooks\\Demo.txt", w.bytes());
}

void write_quick_flight(Output& out) {
    // A random glider of the club roster over the club's scenery, no task, calm (so random) wind.
    reset_flight_order_globals();
    FechaVuelo = date_serial(2025, 6, 21);
    VueloRapido = true;
    DiaCompeticion = 1;
    TipoVuelo = 9;
    MiPiloto = 1;
    ListaPilotos = "VantiaClub.txt";
    BaseNubes = 1800;
    CeldaNubeX = CeldaNubeZ = 2100;
    NombreEscenario = kTerrainFile;
    NombreClub = "VantiaClub";
    RamaCarrera = "Clubs";
    TipoSalida = "Line";
    TipoViraje = "FAI_Sector";
    TipoLlegada = "Line";
    RadioSalida = 1000;
    RadioSector = 5000;
    RadioCilindro = 500;
    RadioLlegada = 1000;
    write_text(out, "\\QuickFlight.txt", flight_order_text(false));
}

void make_program_folders(Output& out) {
    // Nothing in the programs creates these, yet results, books, the slide show and panel
    // state files are written or listed there.
    for (const char* folder : {"\\Results", "\\PilotBooks", "\\Pictures", "\\Aircrafts\\Panels"})
        make_folder(out, folder);
}

}  // namespace

void write_program_files(Output& out) {
    calibrate_geography();
    make_program_folders(out);
    write_root_files(out);
    write_clubs_and_competition(out);
    write_pilot_book(out);
    write_quick_flight(out);
    write_textures(out);
    write_clouds(out);
    write_sounds(out);
}

}  // namespace vant::starter
