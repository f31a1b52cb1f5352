#include <algorithm>
#include <cctype>
#include <cmath>

#include "map/map.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/blanks.h"
#include "runtime/conversions.h"
#include "runtime/dates.h"
#include "runtime/paths.h"
#include "runtime/plausible.h"
#include "runtime/screen_columns.h"
#include "runtime/text_file.h"

namespace vant {

namespace {

constexpr double kPi = 3.14159265;        // the angle arithmetic's own pi
constexpr double kMetresPerMinute = 1852.28;

std::string columns(const std::string& line, size_t first, size_t count) {
    if (first - 1 >= line.size()) return "";
    return line.substr(first - 1, count);
}

std::string trimmed_right(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

bool contains_ignoring_case(const std::string& text, std::string_view word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

bool is_point_line(const std::string& line) { return val(columns(line, 1, 2)) > 0; }

// The two coordinate tokens after the name columns, split at blanks, so that a longitude text
// longer than its ten columns does not cut the latitude.
void coordinate_tokens(const std::string& line, std::string& lon, std::string& lat) {
    lon.clear(), lat.clear();
    if (line.size() <= 16) return;
    const std::string rest = line.substr(16);
    size_t a = rest.find_first_not_of(' ');
    if (a == std::string::npos) return;
    size_t b = rest.find(' ', a);
    lon = rest.substr(a, b == std::string::npos ? std::string::npos : b - a);
    if (b == std::string::npos) return;
    a = rest.find_first_not_of(' ', b);
    if (a == std::string::npos) return;
    b = rest.find(' ', a);
    lat = rest.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

double leg(const Tipo_Punto& a, const Tipo_Punto& b) {
    return std::hypot(double{b.x} - a.x, double{b.z} - a.z);
}

void clear_route() {
    NumPuntosRuta = 0;
    Ruta.redim(0);
    Ruta[0] = {};
    NombresTarea.redim(0);
    NombresTarea[0].clear();
}

void grow_route(int32_t k) {
    Ruta.redim_preserve(k);
    NombresTarea.redim_preserve(k);
}

// Header fields after column 15: kinds and radii, with the defaults for empty kinds and for
// radii that read as exactly 0. The radii keep their decimal point, so that 750.5 m is not
// read as 7505 m.
void read_header_fields(const std::string& header) {
    const std::string fields = header.size() > 15 ? header.substr(15) : "";
    TipoSalida = Separa_Campo(fields, 2);
    TipoViraje = Separa_Campo(fields, 4);
    TipoLlegada = Separa_Campo(fields, 6);
    RadioSalida = static_cast<float>(val(Separa_Campo(fields, 7, true)));
    RadioSector = static_cast<float>(val(Separa_Campo(fields, 8, true)));
    RadioCilindro = static_cast<float>(val(Separa_Campo(fields, 9, true)));
    RadioLlegada = static_cast<float>(val(Separa_Campo(fields, 10, true)));
    if (TipoSalida.empty()) TipoSalida = "Line";
    if (TipoViraje.empty()) TipoViraje = "FAI_Sector";
    if (TipoLlegada.empty()) TipoLlegada = "Line";
    if (RadioSalida == 0) RadioSalida = 1000;
    if (RadioSector == 0) RadioSector = 5000;
    if (RadioCilindro == 0) RadioCilindro = 500;
    if (RadioLlegada == 0) RadioLlegada = 1000;
}

// False, the wind untouched, when the speed or direction is no plausible measure.
bool read_wind_line(const std::string& line) {
    const double speed_kmh = val(std::string_view(line).substr(4));
    const size_t comma = line.find(',');
    const double direction = comma == std::string::npos ? 0.0 : val(std::string_view(line).substr(comma + 1));
    if (!plausible_measure(speed_kmh) || !plausible_measure(direction)) return false;
    VientoModulo = static_cast<float>(speed_kmh / 3.6);
    VientoRumbo = static_cast<float>(direction);
    VientoX = static_cast<float>(VientoModulo * std::sin(VientoRumbo * kPi / 180 + kPi));
    VientoZ = static_cast<float>(VientoModulo * std::cos(VientoRumbo * kPi / 180 + kPi));
    return true;
}

// The point lines of a day that the route can hold: they become route points 2 onwards, and a lap
// task adds its landing after them.
constexpr int32_t kMostPointLines = kMostRoutePoints - 2;

struct ScanResult {
    bool found = false;
    bool implausible = false;   // a number no task can hold: the whole file is refused
    bool too_long = false;      // more point lines than the route holds: refused as well
    int32_t point_lines = 0;
    std::string name;   // task name of the day, or the last skipped header line
};

// Step 4: the day's block into LTask, the header into the zone globals. False on a day line
// without its title and header.
bool scan_day_block(TextReader& in, int16_t day, ScanResult& r) {
    int32_t blocks = 0;   // counted past what NumDiasTarea holds, and kept within it
    std::string line;
    while (!in.eof() && in.line_input(line)) {
        if (columns(line, 1, 3) == "Day") {
            if (val(columns(line, 5, 2)) == day) {
                ++blocks;
                NumDiasTarea = static_cast<int16_t>(std::max<int32_t>(NumDiasTarea, std::min(blocks, kMost16BitCount)));
                std::string title, header;
                if (in.eof() || !in.line_input(title) || in.eof() || !in.line_input(header)) return false;
                r.name = trim_blanks(columns(header, 1, 15));
                line += ": " + title + " " + r.name;
                const float radii[4] = {RadioSalida, RadioSector, RadioCilindro, RadioLlegada};
                read_header_fields(header);
                r.found = true;
                for (float radius : {RadioSalida, RadioSector, RadioCilindro, RadioLlegada})
                    if (!plausible_measure(radius)) r.implausible = true;
                if (r.implausible) {
                    RadioSalida = radii[0], RadioSector = radii[1], RadioCilindro = radii[2], RadioLlegada = radii[3];
                    return false;
                }
            } else if (r.found) {
                break;
            } else {
                std::string title;
                if (in.eof() || !in.line_input(title) || in.eof() || !in.line_input(r.name)) return false;
                continue;
            }
        }
        if (!r.found) continue;
        if (columns(line, 1, 4) == "Wind") {
            if (!MeteoActivo && !read_wind_line(line)) {
                r.implausible = true;
                return false;
            }
            continue;
        }
        // Counted as the block is read, so that an overlong file stops here.
        if (is_point_line(line) && ++r.point_lines > kMostPointLines) {
            r.too_long = true;
            return false;
        }
        LTask.push_back(line);
    }
    return true;
}

void set_laps_and_kind(const std::string& name) {
    if (contains_ignoring_case(name, "laps")) {
        NumVueltas = round_to_int16(val(name));
        return;
    }
    if (name == "WW1") TipoVuelo = 20;
    NumVueltas = 0;
}

// Step 7: the take-off runs into the wind along the runway.
void set_takeoff_direction(BaseDef& home) {
    const Vector3& r = home.runway_direction;
    if (static_cast<float>(VientoX * r.x + VientoZ * r.z) < 0) home.launch_direction = r;
    else home.launch_direction = {-r.x, 0, -r.z};
}

// Step 8: the point lines of the listing into Ruta and NombresTarea; the index of the last one,
// or -1 when a point lands where no scenery reaches.
int32_t read_points() {
    int32_t k = 1;
    const size_t count = LTask.size();
    for (size_t j = 0; j < count; ++j) {
        const std::string& item = LTask[j];
        if (!is_point_line(item)) continue;
        std::string lon_text, lat_text;
        coordinate_tokens(item, lon_text, lat_text);
        float lon = Lee_Longitud(lon_text);
        if (lon < 0) lon += 360;
        const float lat = Lee_Latitud(lat_text);
        ++k;
        grow_route(k);
        const double dlon = static_cast<float>(Lon0 - lon) >= 0 ? double{Lon0} - lon : double{Lon0} - lon + 360;
        Ruta[k].x = static_cast<float>(dlon * 60 * kMetresPerMinute * EscalaX);
        Ruta[k].z = static_cast<float>((double{lat} - Lat0) * 60 * kMetresPerMinute);
        if (!plausible_measure(Ruta[k].x) || !plausible_measure(Ruta[k].z)) return -1;
        NombresTarea[k] = columns(item, 4, 13);
    }
    return k;
}

// Step 9: start, final point and landing around the home airfield; the task distance.
float complete_route(int32_t k, const BaseDef& home) {
    if (NumVueltas > 0) {
        ++k;
        grow_route(k);
        NombresTarea[k] = "Landing area";
    }
    const Tipo_Punto base{home.position.x, 0, home.position.z};
    Ruta[0].x = Ruta[1].x = base.x;
    Ruta[0].z = Ruta[1].z = base.z;
    if (leg(Ruta[k - 1], base) > 10000 || NumVueltas > 0) {
        Ruta[k].x = base.x - 1000 * home.launch_direction.x;
        Ruta[k].z = base.z - 1000 * home.launch_direction.z;
    } else {
        --k;
    }
    NombresTarea[0] = NombresTarea[1] = NombresTarea[k];
    Ruta.redim_preserve(k + 1);
    NombresTarea.redim_preserve(std::max<int32_t>(NombresTarea.upper(), k + 1));
    Ruta[k + 1] = {Ruta[0].x, 0, Ruta[0].z};
    NumPuntosRuta = static_cast<int16_t>(k);
    const int32_t n = k;
    double d = 0;
    if (NumVueltas > 0) {
        d = leg(Ruta[n - 1], Ruta[2]);
        for (int32_t i = 2; i <= n - 2; ++i) d += leg(Ruta[i], Ruta[i + 1]);
        d *= NumVueltas;
    } else {
        for (int32_t i = 1; i <= n; ++i) d += leg(Ruta[i], Ruta[i + 1]);
    }
    return static_cast<float>(d);
}

// The leg a listing's point line shows: from route point p to the next, or, for the landing
// line, to the landing at the airfield that the line names (not to the final point the reader
// may have put 1 km short of it). The task file's writer and its reader list the same legs.
double listed_leg(int32_t p, bool landing) {
    return leg(Ruta[p], Ruta[landing ? NumPuntosRuta + 1 : p + 1]);
}

// A point line as the listing shows it: its number, name and coordinates, the leg the reader
// computed from column 39 and the file's description from column 50. A line numbered 10 or more
// reaches past those columns in the file: each part then stands whole, a blank after the other.
std::string listed_point_line(const std::string& item, double leg_m) {
    size_t end = std::min<size_t>(item.size(), 37);
    // The coordinates close the start: the longitude is the first word after the number that is
    // a hemisphere letter and a digit (a long number pushes it past its columns), the latitude
    // the word after it.
    bool longitude_seen = false;
    for (size_t a = item.find(") "); a != std::string::npos && a < item.size();) {
        a = item.find_first_not_of(' ', a + 1);
        if (a == std::string::npos) break;
        const size_t b = std::min(item.find(' ', a), item.size());
        if (longitude_seen) {
            end = std::max(end, b);
            break;
        }
        longitude_seen = b - a > 1 && (item[a] == 'E' || item[a] == 'W') && std::isdigit(static_cast<unsigned char>(item[a + 1]));
        a = b;
    }
    // What the file has after the coordinates: its own leg ("  20.6km"), then the description.
    std::string rest = item.size() > end ? item.substr(end) : std::string();
    std::string description = columns(item, 50, 83);
    if (end > 37) {
        const size_t km = rest.find("km");
        description = km == std::string::npos ? std::string() : trim_blanks(rest.substr(km + 2));
    }
    const std::string start = trimmed_right(item.substr(0, end));
    const std::string distance = Formatea_Numero(static_cast<float>(leg_m / 1000), "###0.0") + " km";
    return fields_in_columns({{1, start}, {39, distance}, {50, description}}, 132);
}

// Step 10: the legs the reader computed replace the file's; the day line gets the distance.
void rewrite_listing(float distance) {
    int32_t p = 0;
    const int32_t n = NumPuntosRuta;
    const auto point_lines = std::count_if(LTask.begin(), LTask.end(), is_point_line);
    for (size_t j = 0; j < LTask.size(); ++j) {
        std::string& item = LTask[j];
        if (is_point_line(item)) {
            ++p;
            double l = 0;
            const bool landing = NumVueltas == 0 && p == point_lines && p <= n;
            if (p == 1 && NumVueltas > 0 && n >= 3) l = leg(Ruta[n - 1], Ruta[2]);
            else if (landing && n + 1 <= Ruta.upper()) l = listed_leg(p, true);
            else if (p + 1 <= Ruta.upper()) l = listed_leg(p, false);
            item = listed_point_line(item, l);
        } else if (j == 0) {
            item += "  (" + Formatea_Numero(distance / 1000, "###0.0") + " km";
            if (NumVueltas > 0) item += " )";
            else item += " " + Formatea_Numero(Puntos_Distancia(distance), "###0") + "pts)";
        }
    }
}

}  // namespace

std::string club_task_path() { return program_path("\\Clubs\\" + safe_file_name(NombreClub) + ".tmp"); }
std::string competition_task_path() {
    return program_path("\\Competitions\\" + safe_file_name(NombreClub) + ".task");
}

bool Lee_Tarea_Menu(int16_t& day) {
    if (VueloRapido) return false;
    Lee_Bases();
    clear_route();
    pump_events();
    LTask.clear();
    const bool club = RamaCarrera == "Clubs";
    if (club) {
        NumDiasTarea = 1;
        day = 1;
    }
    TextReader in;
    ScanResult scan;
    const std::string path = club ? club_task_path() : competition_task_path();
    // A refused file shows none of its lines.
    const auto refuse_file = [](const std::string& why) {
        clear_route();
        LTask.clear();
        message_box(why);
        return false;
    };
    const std::string invalid = "File " + shown_path(path) + " is not a valid task file";
    if (!in.open(path) || !scan_day_block(in, day, scan)) {
        if (scan.implausible) return refuse_file(invalid);
        if (scan.too_long)
            return refuse_file(too_many_items_message("task file", shown_path(path), kMostPointLines, "points"));
        clear_route();
        return false;
    }
    set_laps_and_kind(scan.name);
    // A home airfield outside the table would place the whole route nowhere.
    if (MiBase < 0 || MiBase >= NumBases) {
        clear_route();
        return false;
    }
    BaseDef& home = Bases[MiBase];
    set_takeoff_direction(home);
    const int32_t k = read_points();
    if (k < 0) return refuse_file(invalid);
    float distance = 0;
    if (k > 1) distance = complete_route(k, home);
    rewrite_listing(distance);
    return scan.found;
}

bool Escribe_Tarea_Club(const std::string& zone_start, const std::string& zone_turn,
                        const std::string& zone_finish) {
    std::string header = "FAI Triangle   Start:           Turn:             Finish:             ";
    const auto overwrite = [&header](size_t column, const std::string& text) {
        for (size_t i = 0; i < text.size() && column - 1 + i < header.size(); ++i) header[column - 1 + i] = text[i];
    };
    overwrite(23, zone_start);
    overwrite(39, zone_turn);
    overwrite(59, zone_finish);
    // Radii always with a point, whatever the locale, so that they read back as one field.
    header += " " + texto_numero(RadioSalida) + " " + texto_numero(RadioSector) + " " +
              texto_numero(RadioCilindro) + " " + texto_numero(RadioLlegada);

    TextWriter out;
    out.print_line("1");
    out.print_line("Day 1");
    out.print_line(format_date(FechaVuelo, "dd-mmm-yyyy"));
    out.print_line(header);
    out.print_line("Points:          Longitud/Latitud      Dis       Description");
    const int32_t n = NumPuntosRuta;
    for (int32_t k = 2; k <= n + 1 && k <= Ruta.upper(); ++k) {
        float lon = 0, lat = 0;
        mundo_a_geo(Ruta[k].x, Ruta[k].z, lon, lat);
        const std::string coords = Texto_Longitud(lon) + " " + Texto_Latitud(lat) + " " +
                                   Formatea_Numero(static_cast<float>(listed_leg(k - 1, k == n + 1) / 1000), "###0.0");
        const std::string number = std::to_string(k);
        if (k <= n) out.print_line(number + ") WP" + number + std::string(11, ' ') + coords + "km   ");
        else out.print_line(number + ") Landing area  " + coords + "km");
    }
    out.print_line("Wind " + std::to_string(round_to_int32(VientoModulo * 3.6)) + ", " +
                   std::to_string(static_cast<int32_t>(std::floor(VientoRumbo))));
    return out.save(club_task_path());
}

}  // namespace vant
