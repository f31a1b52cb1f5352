/*
 * Reads a waypoint text file, keeps the points that fall on the current map and builds the rows of
 * a list from them. MWP_List_Click opens or closes the list; opening reads the file into
 * read_cup_text, which sets the map's edges, takes the column order from the first line and passes
 * each later point line through cup_fields to keep_waypoint. That adds one entry to Waypoints and
 * one row to List3Items, so List3Items must be empty before read_cup_text runs.
 */
#include <algorithm>
#include <cctype>

#include "map/map.h"
#include "map/planning.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

std::vector<std::string> List3Items;
bool List3Loaded = false;
// West longitudes are positive here, so the larger value is the map's west edge. Both carry an
// extra turn of 360, as does the longitude tested against them in keep_waypoint.
float LonMaxWP = 0, LonMinWP = 0;

namespace {

constexpr const char* kWaypointFile = "\\WPs\\Waypoints.cup";

// Where the fields the list needs sit in a line; the header names them, and files of today
// carry more columns (runway width, user data, pictures) than the eleven of old.
struct Columns {
    // Counted from zero; a column the header does not name keeps its place given here.
    size_t name = 0, code = 1, lat = 3, lon = 4, desc = 10;
};

// Blanks inside the text go too, not only those at its ends.
std::string lower_trimmed(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '\t') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

Columns header_columns(const std::string& header) {
    Columns c;
    const std::vector<std::string> names = cup_fields(header);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string n = lower_trimmed(names[i]);
        if (n == "name") c.name = i;
        else if (n == "code") c.code = i;
        else if (n == "lat" || n == "latitude") c.lat = i;
        else if (n == "lon" || n == "longitude") c.lon = i;
        else if (n == "desc" || n == "description") c.desc = i;
    }
    return c;
}

std::string field(const std::vector<std::string>& fields, size_t i) { return i < fields.size() ? fields[i] : ""; }

// The row is 40 characters wide; the description overwrites it from the 21st on, covering that
// part of a longer name.
std::string list_line(const std::string& name, const std::string& description) {
    std::string line = name.substr(0, 40);
    line.resize(40, ' ');
    const std::string d = description.substr(0, 20);
    for (size_t i = 0; i < d.size(); ++i) line[20 + i] = d[i];
    return line;
}

void keep_waypoint(const std::vector<std::string>& fields, const Columns& c, float north_edge) {
    const float lat = MiLat(field(fields, c.lat));
    float lon = MiLon(field(fields, c.lon));
    // With an origin of -10 the west edge is 710; a point at -10.5 becomes 349.5, then 709.5, half
    // a degree east of it.
    if (lon < 0) lon += 360;
    lon += 360;
    if (!(Lat0 <= lat && lat <= north_edge && LonMinWP <= lon && lon <= LonMaxWP)) return;
    ++NumWaypoints;
    Waypoints.redim_preserve(NumWaypoints);
    MapWaypoint& w = Waypoints[NumWaypoints];
    w.name = field(fields, c.name);
    w.code = field(fields, c.code);
    w.lat = lat;
    w.lon = lon;
    if (MarcaProyeccion == 12345) {
        float lon_w = lon > 360 ? lon - 360 : lon;
        int16_t zone = 0;
        Geo_A_Mundo(lat, lon_w, w.x, w.z, zone);
    } else {
        // Metres east of the west edge: half a degree is 30 minutes, so 55568.7 times EscalaX.
        w.x = static_cast<float>((double{LonMaxWP} - lon) * 1852.29 * EscalaX * 60);
        w.z = static_cast<float>((double{lat} - Lat0) * 1852.29 * 60);
    }
    List3Items.push_back(list_line(w.name, field(fields, c.desc)));
}

}  // namespace

// A doubled quote inside quotes stands for one, and a comma there does not split: "A ""B"", C",X
// gives A "B", C and X. An empty line gives one empty field.
std::vector<std::string> cup_fields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"') fields.back().push_back(c);
            else if (i + 1 < line.size() && line[i + 1] == '"') fields.back().push_back('"'), ++i;
            else quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c != '\r') {
            fields.back().push_back(c);
        }
    }
    return fields;
}

bool read_cup_text(const std::string& text) {
    NumWaypoints = 0;
    Waypoints.clear();
    const float origin_lon = Lon0 < 0 ? Lon0 + 360 : Lon0;
    LonMaxWP = origin_lon + 360;
    LonMinWP = static_cast<float>(LonMaxWP - AnchoMapa() * 1000 / 1852.28 / EscalaX / 60);
    const float north_edge = static_cast<float>(Lat0 + LargoMapa() * 1000 / 1852.28 / 60);
    Columns columns;
    bool header = true;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (header) {
            columns = header_columns(line);
            header = false;
            continue;
        }
        // The tasks that may follow the points are not points.
        if (line.rfind("-----Related Tasks-----", 0) == 0) break;
        const std::vector<std::string> fields = cup_fields(line);
        // With the default columns a line needs at least five fields; a missing code or
        // description is merely left empty.
        if (fields.size() <= std::max(columns.lat, columns.lon)) continue;
        // The point under the pointer is named by a 16-bit number: a file with more waypoints on
        // the map than that reaches is not taken at all.
        if (NumWaypoints == kMost16BitCount) {
            NumWaypoints = 0;
            Waypoints.clear();
            List3Items.clear();
            return false;
        }
        keep_waypoint(fields, columns, north_edge);
        pump_events();
    }
    return true;
}

void MWP_List_Click() {
    if (List3Visible) {
        List3Visible = false;
        NumWaypoints = 0;
        // Closing forgets the load, so the next opening reads the file again, against the map's
        // edges at that time.
        List3Loaded = false;
        return;
    }
    List3Visible = true;
    if (!List3Loaded) {
        List3Items.clear();
        std::string text;
        const std::string path = program_path(kWaypointFile);
        if (!Existe_Fichero(path) || !read_file(path, text)) {
            NumWaypoints = 0;
            List3Items.push_back(shown_path(kWaypointFile) + " not found");
        } else if (!read_cup_text(text)) {
            message_box(
                too_many_items_message("waypoint file", shown_path(path), kMost16BitCount, "waypoints on this map"));
        }
        // This row ends the list in every case, even after a missing or refused file, and has no
        // waypoint behind it.
        List3Items.push_back("end");
        List3Loaded = true;
    }
    InitializePuntos();
}

}  // namespace vant
