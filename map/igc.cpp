#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <filesystem>

#include "map/map.h"
#include "map/planning.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/blanks.h"
#include "runtime/conversions.h"
#include "runtime/dates.h"
#include "runtime/paths.h"
#include "runtime/screen_columns.h"
#include "runtime/text_file.h"

namespace vant {

std::string NombreIGC;
int16_t DiaIGC = 0, JugadorIGC = 0;
std::string EscenarioIGC, PilotosIGC;
float VientoXIGC = 0, VientoZIGC = 0;
ZeroBasedTable<std::string> DescripcionesIGC{"DescripcionesIGC"};
bool File1Visible = false;
bool igc_day_switched = false;
FlownGlider igc_glider;

namespace {

constexpr float kUnsetPoint = 1e21f;   // a task point whose record held no position
// The format names a recorder's maker by three letters, XXX for a maker it does not list, and
// keeps L records, led by the maker's letters, for what a maker adds: the program's own fields
// (day, player, scenery, pilot list, wind) go there, where the format's readers pass them by.
constexpr std::string_view kMaker = "XXX";
constexpr std::string_view kOwnFieldRecord = "LXXX";
constexpr std::string_view kDayKey = "DAYVANT:", kPlayerKey = "PLAYER:", kSceneryKey = "SCENERY:",
                           kPilotsKey = "PILOTS:", kWindXKey = "XWIND:", kWindZKey = "ZWIND:";
constexpr double kMetresPerMinuteListing = 1852.28;
// The fixes of the file being read, moved into Traza at its end (Traza keeps no spare room).
std::vector<Tipo_Traza> fixes_read;
// Task records of the file being read, counted past what NumPuntosRuta can hold so that a file
// from another pilot cannot wrap it; set into NumPuntosRuta at the end of the read.
int32_t task_points_read = 0;
// Header, take-off and landing come with the turnpoints.
constexpr int32_t kMaxTaskRecords = kMostRoutePoints + 3;

std::string from_column(const std::string& line, size_t column) {
    return column - 1 < line.size() ? line.substr(column - 1) : "";
}

bool starts_with(const std::string& line, std::string_view prefix) { return line.compare(0, prefix.size(), prefix) == 0; }

// ---- writing ----

// Geographic texts of a world point, converted afresh for each record. On a degree grid the
// record takes the scenery's north-south scale, as its reader and the NMEA stream do; the map's
// own texts leave it out, so the two name one point a little apart.
std::string igc_position(float x, float z) {
    double lat = 0, lon = 0;
    if (MarcaProyeccion == 12345) {
        float lat_f = 0, lon_f = 0;
        mundo_a_geo(x, z, lon_f, lat_f);
        lat = lat_f, lon = lon_f < 0 ? lon_f + 360.0 : lon_f;
    } else {
        world_to_degrees(x, z, lat, lon);
    }
    return IGClat(lat) + IGClon(lon);
}

std::string c_point(const Tipo_Punto& p, const std::string& description) {
    return "C" + igc_position(p.x, p.z) + description;
}

std::string b_record(const Tipo_Traza& fix) {
    const std::string altitude = Formatea_Numero(std::round(fix.y), "00000");
    return "B" + format_date(fix.time, "hhmmss") + igc_position(fix.x, fix.z) + "A" + altitude + altitude;
}

void add(std::string& text, const std::string& line) { text += line + "\r\n"; }

// ---- reading ----

// A fix of columns 2-35; false (the record skipped) when its time or position is not digits.
bool read_fix(const std::string& line, Tipo_Traza& fix) {
    double h = 0, m = 0, s = 0;
    for (auto [column, value] : {std::pair{size_t{1}, &h}, std::pair{size_t{3}, &m}, std::pair{size_t{5}, &s}}) {
        if (line.size() < column + 2 || !std::isdigit(static_cast<unsigned char>(line[column])) ||
            !std::isdigit(static_cast<unsigned char>(line[column + 1])))
            return false;
        *value = (line[column] - '0') * 10 + (line[column + 1] - '0');
    }
    const std::string lat_text = line.substr(7, 8), lon_text = line.size() > 15 ? line.substr(15, 9) : "";
    double lat = 0, lon = 0;
    if (!igc_latitude_degrees(lat_text, lat) || !igc_longitude_degrees(lon_text, lon)) return false;
    if (MarcaProyeccion == 12345) {
        float lon_w = static_cast<float>(lon);
        int16_t zone = 0;
        Geo_A_Mundo(static_cast<float>(lat), lon_w, fix.x, fix.z, zone);
    } else {
        fix.z = zLat(lat_text);
        fix.x = xLon(lon_text);
    }
    fix.y = static_cast<float>(val(line.size() > 25 ? std::string_view(line).substr(25, 5) : std::string_view()));
    fix.time = time_serial(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s));
    fix.flag = 0;
    return true;
}

void store_fixes() {
    NumTraza = static_cast<int32_t>(fixes_read.size());
    CapacidadTraza = NumTraza;
    Traza.redim(NumTraza);
    for (int32_t i = 1; i <= NumTraza; ++i) Traza[i] = fixes_read[static_cast<size_t>(i - 1)];
    fixes_read.clear();
}

void grow_task(int32_t upper) {
    Ruta.redim_preserve(upper);
    PasoRuta.redim_preserve(upper);
    DescripcionesIGC.redim_preserve(upper);
}

void read_task_point(const std::string& line) {
    if (task_points_read == 0) {
        task_points_read = 1;
        Ruta.redim(2);
        PasoRuta.redim(2);
        DescripcionesIGC.redim(2);
        return;
    }
    // A route that is too long is refused at the end; its points are not kept meanwhile.
    if (task_points_read >= kMaxTaskRecords) {
        ++task_points_read;
        return;
    }
    const int32_t p = task_points_read - 1;
    Tipo_Punto& point = Ruta[p];
    point = {kUnsetPoint, 0, kUnsetPoint};
    const std::string lat_text = line.substr(1, 8), lon_text = line.size() > 9 ? line.substr(9, 9) : "";
    double lat = 0, lon = 0;
    const bool zeros = lat_text.compare(0, 7, "0000000") == 0 || lon_text.compare(0, 7, "0000000") == 0;
    if (!zeros && igc_latitude_degrees(lat_text, lat) && igc_longitude_degrees(lon_text, lon)) {
        if (MarcaProyeccion == 12345) {
            float lon_w = static_cast<float>(lon);
            int16_t zone = 0;
            Geo_A_Mundo(static_cast<float>(lat), lon_w, point.x, point.z, zone);
        } else {
            point.z = zLat(lat_text);
            point.x = xLon(lon_text);
        }
    }
    DescripcionesIGC[p] = from_column(line, 19);
    ++task_points_read;
    grow_task(task_points_read + 1);
}

// The day list follows a day record, without reading that day's task again.
void switch_day() {
    if (RamaCarrera != "Competitions" || DiaIGC < 1 || DiaIGC > NumDiasTarea || DiaMapa <= 0) return;
    DiaMapa = DiaIGC;
    igc_day_switched = true;
}

// One of the program's own fields: in a record of the program's own kind as written now, or in
// the H record of the older layout (files written before, and by programs that keep that layout).
// `value` is the text after the key.
bool own_field(const std::string& line, std::string_view old_key, std::string_view key, std::string& value) {
    if (starts_with(line, old_key)) {
        value = line.substr(old_key.size());
        return true;
    }
    if (!starts_with(line, kOwnFieldRecord) || line.compare(kOwnFieldRecord.size(), key.size(), key) != 0) return false;
    value = line.substr(kOwnFieldRecord.size() + key.size());
    return true;
}

void read_record(const std::string& line) {
    std::string value;
    if (own_field(line, "HDAYVANT:", kDayKey, value)) {
        DiaIGC = round_to_int16(val(value));
        switch_day();
    } else if (starts_with(line, "HFGTYGLIDERTYPE:")) {
        igc_glider.type = trim_blanks(from_column(line, 17));
    } else if (starts_with(line, "HFGIDGLIDERID:")) {
        igc_glider.id = trim_blanks(from_column(line, 15));
    } else if (starts_with(line, "HFCCLCOMPETITIONCLASS:")) {
        igc_glider.class_name = trim_blanks(from_column(line, 23));
    } else if (own_field(line, "HIPLAYER:", kPlayerKey, value)) {
        JugadorIGC = round_to_int16(val(value));
        igc_glider.entry = JugadorIGC;
    } else if (own_field(line, "HSCENERY:", kSceneryKey, value)) {
        EscenarioIGC = trim_blanks(value);
        if (EscenarioIGC != NombreEscenario) message_box("wrong scenery, move to " + EscenarioIGC);
    } else if (own_field(line, "HXWIND:", kWindXKey, value)) {
        VientoXIGC = static_cast<float>(val(value));
    } else if (own_field(line, "HZWIND:", kWindZKey, value)) {
        VientoZIGC = static_cast<float>(val(value));
    } else if (own_field(line, "HPILOTS:", kPilotsKey, value)) {
        PilotosIGC = trim_blanks(value);
        igc_glider.roster = PilotosIGC;
    } else if (starts_with(line, "B")) {
        Tipo_Traza fix;
        if (read_fix(line, fix)) fixes_read.push_back(fix);
    } else if (starts_with(line, "C")) {
        read_task_point(line);
    }
}

double distance(const Tipo_Traza& fix, const Tipo_Punto& p) {
    return std::hypot(double{fix.x} - p.x, double{fix.z} - p.z);
}

// Each point is reached at its nearest fix, and only after the fix of the point reached before.
void reach_indices() {
    double t = Traza[1].time;
    int32_t k = 0;
    const int32_t last = std::min<int32_t>(task_points_read + 1, Ruta.upper());
    for (int32_t i = 1; i <= last; ++i) {
        PasoRuta[i] = 0;
        double best = 1e21;
        for (int32_t j = 1; j <= NumTraza; ++j) {
            const double d = distance(Traza[j], Ruta[i]);
            if (d < best) best = d, k = j;
            else if (d > 20000 && i == 1) break;
        }
        if (k >= 1 && Traza[k].time > t) PasoRuta[i] = k, t = Traza[k].time;
    }
}

double leg_km(int32_t i) {
    if (i < 1 || i + 1 > Ruta.upper()) return 0;
    return std::hypot(double{Ruta[i + 1].x} - Ruta[i].x, double{Ruta[i + 1].z} - Ruta[i].z) / 1000;
}

std::string position_texts(const Tipo_Punto& p) {
    const float lon = static_cast<float>(Lon0 - p.x / kMetresPerMinuteListing / EscalaX / 60);
    const float lat = static_cast<float>(p.z / kMetresPerMinuteListing / 60 + Lat0);
    return Texto_Longitud(lon) + " " + Texto_Latitud(lat);
}

std::string listing_line(const std::string& start, double leg, const std::string& description) {
    // A long point number pushes the leg along rather than cutting the coordinates.
    return fields_in_columns({{1, start}, {39, Formatea_Numero(leg, "###0.0") + "km   " + description}}, 80);
}

double distance_m(const Tipo_Punto& a, const Tipo_Punto& b) { return std::hypot(double{b.x} - a.x, double{b.z} - a.z); }

// The task reader puts a final point 1 km short of the landing when the last turnpoint lies more
// than 10 km from it; the task's listing shows no line for it. Read back, it is the point of the
// last "WP" record, 1000 m from the landing (to the file's precision) with the point before it
// more than 10 km away.
bool ends_at_final_point(int32_t n) {
    if (n < 3 || !Ruta.contains(n + 1)) return false;
    const double to_landing = distance_m(Ruta[n], Ruta[n + 1]);
    return distance_m(Ruta[n - 1], Ruta[n + 1]) > 10000 && std::abs(to_landing - 1000) < 10;
}

std::string description_of(int32_t i) { return DescripcionesIGC.contains(i) ? DescripcionesIGC[i] : ""; }

// The listing names the task as the task's own listing does: its turnpoints, then the landing the
// file's "Landing" record gives, after the last of them; the total is the task's distance from the
// start through every point to the landing.
void fill_listing() {
    List1Items.clear();
    List1Drawing = false;
    List1Items.push_back("Points:          Longitud/Latitud      Dis       Description");
    const int32_t n = NumPuntosRuta;
    // A file of fewer than two turnpoints keeps two (see finish_task): its landing is the point
    // after those it had.
    const int32_t landing = std::min<int32_t>(n + 1, std::max<int32_t>(task_points_read - 3, 0) + 1);
    const int32_t last_turnpoint = landing == n + 1 && ends_at_final_point(n) ? n - 1 : landing - 1;
    for (int32_t i = 2; i <= last_turnpoint; ++i) {
        const std::string id = std::to_string(i);
        List1Items.push_back(listing_line(id + ") WP" + id + std::string(11, ' ') + position_texts(Ruta[i]),
                                          leg_km(i - 1), description_of(i)));
    }
    double total = 0;
    for (int32_t i = 1; i < landing; ++i) total += leg_km(i);
    if (n >= 1 && Ruta.contains(landing) && Ruta.contains(last_turnpoint)) {
        const double leg = distance_m(Ruta[last_turnpoint], Ruta[landing]) / 1000;
        List1Items.push_back(listing_line(std::to_string(last_turnpoint + 1) + ") Landing area  " +
                                              position_texts(Ruta[landing]),
                                          leg, description_of(landing)));
    }
    List1Items.push_back(std::string(38, ' ') + Formatea_Numero(total, "###0.0") + "km   ");
}

// The task records counted the header, take-off and landing; a file with too few turnpoints
// keeps two, and a file without any task record keeps an empty task at the first fix.
void finish_task(int32_t task_records) {
    if (task_points_read > kMaxTaskRecords) {
        message_box(too_many_items_message("task of the flight record", shown_path("\\Results\\" + NombreIGC),
                                           kMostRoutePoints, "turnpoints"));
        task_records = 0;
    }
    if (task_records == 0) {
        NumPuntosRuta = 0;
        Ruta.redim(1);
        PasoRuta.redim(1);
        DescripcionesIGC.redim(1);
        Ruta[0] = Ruta[1] = {kUnsetPoint, 0, kUnsetPoint};
    } else {
        NumPuntosRuta = static_cast<int16_t>(task_points_read - 3);
        if (NumPuntosRuta <= 2) {
            NumPuntosRuta = 2;
            DescripcionesIGC.redim(3);
            if (Ruta.upper() < 3) grow_task(3);
        }
    }
    const Tipo_Punto first = NumTraza >= 1 ? Tipo_Punto{Traza[1].x, 0, Traza[1].z} : Tipo_Punto{};
    for (int32_t i = 0; i <= NumPuntosRuta + 1 && i <= Ruta.upper(); ++i)
        if (Ruta[i].x > 1e20f) Ruta[i].x = first.x, Ruta[i].z = first.z;
}

}  // namespace

// The file is written under a temporary name first.
const FileNameUse kFlightRecordName{"flight record", std::string_view(".igc").size() + kLongestTemporaryEnding, ""};

std::string igc_file_name(const std::string& answer) {
    if (answer.empty()) return "";
    // A folder typed stays in the name, to be refused with its reason: the file is never written
    // under a part of what was typed. The ending is that of the name after it.
    const size_t slash = answer.find_last_of("/\\");
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::string lower = answer.substr(base);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find(".igc") == std::string::npos) return answer + ".igc";
    return answer.substr(0, answer.find('.', base)) + ".igc";
}

std::string igc_file_text() {
    std::string text;
    add(text, "A" + std::string(kMaker) + "VNT");
    add(text, "HFDTE" + format_date(FechaVuelo, "ddmmyy"));
    add(text, "HFPLTPILOT: " + NombrePiloto);
    // The glider is the one that flew the track shown, not whatever the menu's tables hold by now
    // (another roster, another flight's snapshot).
    const FlownGlider& own = igc_glider;
    // The format's word for a value not known: an empty one would read as a glider without it.
    const auto known = [](const std::string& value) { return value.empty() ? std::string("NKN") : value; };
    add(text, "HFGTYGLIDERTYPE: " + known(own.type));
    add(text, "HFGIDGLIDERID: " + known(own.id));
    add(text, "HFCCLCOMPETITIONCLASS: " + known(own.class_name));
    const auto own_field = [&text](std::string_view key, const std::string& value) {
        add(text, std::string(kOwnFieldRecord) + std::string(key) + value);
    };
    own_field(kDayKey, Formatea_Numero(DiaMapa, "000"));
    own_field(kPlayerKey, Formatea_Numero(own.entry, "000"));
    own_field(kSceneryKey, NombreEscenario);
    own_field(kPilotsKey, own.roster.empty() ? ListaPilotos : own.roster);
    own_field(kWindXKey, Formatea_Numero(VientoX, "000.0"));
    own_field(kWindZKey, Formatea_Numero(VientoZ, "000.0"));
    // The task's declaration: when it was made, the flight's date, the task's number (the day) and
    // its turnpoints, those between the start (the first point) and the finish (the last).
    double when = NumTraza > 1 ? Traza[1].time : FechaVuelo;
    // A track read from a record holds times of day only: its day is the flight's.
    if (when < 1) when += std::floor(FechaVuelo);
    const int32_t n = NumPuntosRuta;
    add(text, "C" + format_date(when, "ddmmyy") + format_date(when, "hhmmss") + format_date(when, "ddmmyy") +
                  Formatea_Numero(DiaMapa, "0000") + Formatea_Numero(std::max(n - 2, 0), "00"));
    const auto point = [](int32_t i) { return Ruta.contains(i) ? Ruta[i] : Tipo_Punto{}; };
    add(text, c_point(point(0), "Takeoff"));
    for (int32_t i = 1; i <= n; ++i) add(text, c_point(point(i), "WP-" + std::to_string(i)));
    add(text, c_point(point(n + 1), "Landing"));
    // No G record: the format's readers take an empty security record for a damaged file, and
    // the program signs nothing.
    for (int32_t i = 1; i <= NumTraza; ++i) add(text, b_record(Traza[i]));
    return text;
}

bool MSaveIGC_Click() {
    if (NumTraza < 1) {
        message_box("There is no flight to save: read a flight record or open the map on a day that was flown.");
        return false;
    }
    if (NombreIGC.empty()) NombreIGC = NombreClub;
    std::string answer;
    bool letters_whole = true;
    if (!map_input_box || !map_input_box("name = ", "", NombreIGC, answer, letters_whole) || answer.empty())
        return false;
    const std::string name = igc_file_name(answer);
    if (name.empty()) return false;
    // The file takes the name as typed or not at all: a letter or a character its name cannot
    // hold is said, never dropped or replaced. Only the blanks round it go ("Tag2 " is "Tag2").
    const std::string typed_part = without_outer_blanks(std::string_view(name).substr(0, name.size() - 4));
    if (const std::string why = file_name_refusal(typed_part, letters_whole, kFlightRecordName); !why.empty()) {
        message_box(why);
        return false;
    }
    NombreIGC = typed_part + ".igc";
    const std::string path = program_path("\\Results\\" + NombreIGC);
    if (Existe_Fichero(path) &&
        message_box("file already exits, do you want to overwrite it?", MessageButtons::OkCancel) ==
            MessageAnswer::Cancel)
        return false;
    std::error_code ec;
    std::filesystem::create_directories(program_path("\\Results"), ec);
    if (!replace_file(path, igc_file_text())) {
        say_not_written("The flight record", path, errno);
        return false;
    }
    message_box("The flight record was written: " + shown_path(path));
    return true;
}

void MReadIGC_Click() { File1Visible = true; }

std::vector<std::string> igc_file_names() {
    std::vector<std::string> names = folder_names(program_path("\\Results"), FolderEntries::files);
    std::erase_if(names, [](const std::string& name) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower.size() <= 4 || !lower.ends_with(".igc");
    });
    std::sort(names.begin(), names.end());
    return names;
}

void read_igc_text(const std::string& text) {
    NumTraza = 0;
    fixes_read.clear();
    NumPuntosRuta = 0;
    task_points_read = 0;
    // Only the own glider is shown; the table must hold it for the layers to index it.
    if (Gliders.upper() < 1) Gliders.redim_preserve(1);
    NumGliders = 1;
    igc_day_switched = false;
    // The track is the file's now: so is the glider a record written from it names.
    igc_glider = {};
    int32_t task_records = 0;
    bool first = true;
    size_t pos = 0;
    // One record per line: a comma in a header or a name stays in its field.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            first = false;
            continue;
        }
        if (starts_with(line, "C")) ++task_records;
        read_record(line);
    }
    store_fixes();
    if (NumTraza > 1 && task_points_read > 0 && task_points_read <= kMaxTaskRecords) reach_indices();
    finish_task(task_records);
    CBarographEnabled = true;
    fill_listing();
}

bool File1_Click(const std::string& file_name) {
    if (!is_safe_file_name(file_name)) return false;
    std::string text;
    const std::string path = program_path("\\Results\\" + file_name);
    if (!read_file(path, text)) {
        message_box("The flight record could not be read: " + shown_path(path));
        return false;
    }
    NombreIGC = file_name;
    read_igc_text(text);
    File1Visible = false;
    frame_task_view();
    rebuild_map_layers();
    return true;
}

}  // namespace vant
