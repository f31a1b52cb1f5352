/*
 * Converts positions between map metres, degrees and the fixed-width text of IGC records. Text is
 * cut into degrees and minutes, and zLat and xLon turn the result into metres from the origin
 * Lat0, Lon0, scaled by EscalaZ and EscalaX; world_to_degrees goes the other way. Longitude counts
 * positive to the west, so x grows eastward as longitude falls. East is held either as 360 minus
 * the value or as a negative number, depending on the function.
 */
#include <cmath>
#include <cstring>

#include "map/planning.h"
#include "records/records.h"
#include "runtime/conversions.h"

namespace vant {

namespace {

// world_to_degrees has the same figure in kilometres, 1.85228; the two must stay equal or a point
// will not come back to where it started.
constexpr double kMetresPerMinute = 1852.28;
// Enough for any point of a scenery (the error shrinks by a factor of about 0.3 per pass); a
// point far outside could otherwise keep the menu busy for ever.
constexpr int kMaxProjectedPasses = 50;

// The number a run of digits gives; false when a character is not a digit or the run is short.
bool digits(const std::string& text, size_t first, size_t count, double& value) {
    if (text.size() < first + count) return false;
    value = 0;
    for (size_t i = first; i < first + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Text that ends before the hemisphere letter gives a blank, which the readers take as north or
// west.
char at(const std::string& text, size_t i) { return i < text.size() ? text[i] : ' '; }

// Degrees, whole minutes and thousandths of a minute, rounded half away from zero; a rounding
// that reaches 1000 carries so that each group keeps its width.
struct DegreesMinutes {
    long long degrees = 0;
    int minutes = 0, thousandths = 0;
};
DegreesMinutes split_degrees(double value) {
    DegreesMinutes r;
    const double whole = std::floor(value);
    const float m = static_cast<float>((value - whole) * 60);
    const double m_whole = std::floor(m);
    r.degrees = static_cast<long long>(whole);
    r.minutes = static_cast<int>(m_whole);
    r.thousandths = static_cast<int>(std::floor((m - m_whole) * 1000 + 0.5));
    // 51.999995 has 59.9997 minutes, which rounds to 1000 thousandths; the two carries turn that
    // into 52 degrees, 0 minutes.
    if (r.thousandths >= 1000) r.thousandths -= 1000, ++r.minutes;
    if (r.minutes >= 60) r.minutes -= 60, ++r.degrees;
    return r;
}

std::string igc_text(double value, const char* degree_format, char hemisphere) {
    // The dashes keep the normal width: seven and the letter for a latitude, eight and the letter
    // for a longitude.
    if (!whole_degrees_fit(std::floor(value))) return std::string(std::strlen(degree_format) + 5, '-') + hemisphere;
    const DegreesMinutes d = split_degrees(value);
    return Formatea_Numero(static_cast<double>(d.degrees), degree_format) + Formatea_Numero(d.minutes, "00") +
           Formatea_Numero(d.thousandths, "000") + hemisphere;
}

}  // namespace

bool igc_latitude_degrees(const std::string& text, double& lat) {
    double d = 0, m = 0;
    if (!digits(text, 0, 2, d) || !digits(text, 2, 5, m)) return false;
    lat = d + m / 60000;
    if (at(text, 7) == 'S') lat = -lat;
    return true;
}

// "00230000E" gives 2 + 30000 / 60000 = 2.5 and returns 357.5. On false, lon is left untouched.
bool igc_longitude_degrees(const std::string& text, double& lon) {
    double d = 0, m = 0;
    if (!digits(text, 0, 3, d) || !digits(text, 3, 5, m)) return false;
    lon = d + m / 60000;
    if (at(text, 8) == 'E') lon = 360 - lon;
    return true;
}

float zLat(const std::string& text) {
    double lat = 0;
    if (!igc_latitude_degrees(text, lat)) lat = 0;
    return static_cast<float>((lat - Lat0) * 60 * kMetresPerMinute * EscalaZ);
}

float xLon(const std::string& text) {
    double lon = 0;
    if (!igc_longitude_degrees(text, lon)) lon = 0;
    // Brings a signed origin into the range of the parsed longitudes: -3 becomes 357, so 357.5
    // lies half a degree to its west.
    const double origin = Lon0 < 0 ? double{Lon0} + 360 : double{Lon0};
    return static_cast<float>((origin - lon) * 60 * kMetresPerMinute * EscalaX);
}

std::string IGClat(double& lat) {
    char hemisphere = 'N';
    if (lat < 0) hemisphere = 'S', lat = -lat;
    return igc_text(lat, "00", hemisphere);
}

// Writes the folded value back: 357.5 gives "00230000E" and leaves lon at 2.5. A caller that still
// needs the hemisphere in the number must keep a copy.
std::string IGClon(double& lon) {
    char hemisphere = 'W';
    if (lon > 180) hemisphere = 'E', lon = 360 - lon;
    // A signed east longitude would otherwise print a minus sign into the degree digits.
    else if (lon < 0) hemisphere = 'E', lon = -lon;
    return igc_text(lon, "000", hemisphere);
}

std::string IGClat(float& lat) {
    double degrees = lat;
    const std::string text = IGClat(degrees);
    lat = static_cast<float>(degrees);
    return text;
}

std::string IGClon(float& lon) {
    double degrees = lon;
    const std::string text = IGClon(degrees);
    lon = static_cast<float>(degrees);
    return text;
}

// Skips the character between minutes and thousandths: "5130.500N" is 51 + 30.5 / 60 = 51.5083.
// The length test in part keeps substr from throwing on short text.
float MiLat(const std::string& text) {
    const std::string_view t(text);
    const auto part = [&t](size_t first, size_t count) { return first < t.size() ? val(t.substr(first, count)) : 0.0; };
    double lat = part(0, 2) + (part(2, 2) + part(5, 3) / 1000) / 60;
    if (text.find('S') != std::string::npos) lat = -lat;
    return static_cast<float>(lat);
}

// East comes back negative here, "00230.000E" as -2.5, unlike igc_longitude_degrees.
float MiLon(const std::string& text) {
    const std::string_view t(text);
    const auto part = [&t](size_t first, size_t count) { return first < t.size() ? val(t.substr(first, count)) : 0.0; };
    double lon = part(0, 3) + (part(3, 2) + part(6, 3) / 1000) / 60;
    if (text.find('E') != std::string::npos) lon = -lon;
    return static_cast<float>(lon);
}

void XZ_A_LatLon_Proyectada(float x, float z, float& easting, float& northing, int16_t& zone, float& lat,
                            float& lon) {
    lat = Lat0;
    lon = Lon0;
    float e0 = 0, n0 = 0;
    const int16_t forced = zone > 0 ? zone : int16_t{0};
    Geo_A_UTM(lat, lon, e0, n0, zone, forced);
    easting = e0, northing = n0;
    float previous_lat = Lat0, previous_lon = Lon0;
    // Each pass moves the estimate by the gap between its projected offset and the wanted x and z.
    // The first starts at the origin, so x = 1852.28 lowers lon by 1/60 degree. The zone goes in
    // as the forced one and comes out in a copy, so zone keeps the origin's value. After the last
    // pass the latest estimate stands.
    for (int pass = 0; pass < kMaxProjectedPasses; ++pass) {
        lat = static_cast<float>(lat - (double{northing} - n0 - z) / kMetresPerMinute / 60);
        lon = static_cast<float>(lon + (double{easting} - e0 - x) / kMetresPerMinute / 60);
        int16_t used = zone;
        Geo_A_UTM(lat, lon, easting, northing, used, zone);
        if (std::fabs(lat - previous_lat) < 0.0001f && std::fabs(lon - previous_lon) < 0.0001f) return;
        previous_lat = lat, previous_lon = lon;
    }
}

void world_to_degrees(float x, float z, double& lat, double& lon) {
    lat = z / 1000.0 / 1.85228 / 60 / EscalaZ + Lat0;
    lon = Lon0 - x / 1000.0 / 1.85228 / EscalaX / 60;
    // Origin 1 and a point two degrees east give -1, returned as 359.
    if (lon < 0) lon += 360;
}

}  // namespace vant
