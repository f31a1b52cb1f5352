/*
 * Turns the state of glider 1 into instrument sentences and saves them as a text file.
 * nmea_sentences builds the bodies of the enabled sentences in number order, then a second pass
 * walks the same order to add start characters and checksums. Building has a side effect: sentence
 * 5 moves VarioMedio forward by one interval, so an extra call would count the same interval
 * twice. Send_NMEAData writes the result, or switches the output off when there is none.
 */
#include "netlink/nmea.h"

#include <cmath>
#include <cstdio>

#include "flight/flight.h"
#include "flight/session_controls.h"
#include "platform/clock/clock.h"
#include "records/aircraft_types.h"
#include "records/flight_order.h"
#include "records/glider_table.h"
#include "records/number_format.h"
#include "records/settings_file.h"
#include "records/terrain_file.h"
#include "records/weather.h"
#include "runtime/blanks.h"
#include "runtime/dates.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

float VarioMedio = 0;

namespace {

std::string masked(double v, const char* mask) { return trim_blanks(Formatea_Numero(v, mask)); }
// Rounds down, not towards zero: -0.2 becomes -1.
std::string int_text(double v) { return std::to_string(static_cast<long long>(std::floor(v))); }
std::string two(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v % 100);
    return b;
}
bool on(int k) { return NMEASentenceOn.contains(k) && NMEASentenceOn[k] > 0; }

}  // namespace

std::string NMEAchecksum(const std::string& body) {
    unsigned x = 0;
    // Unsigned characters keep codes above 127 from sign-extending, so x stays within one byte and
    // fits two digits.
    for (unsigned char c : body) x ^= c;
    char b[4];
    std::snprintf(b, sizeof b, "%02X", x);
    return b;
}

std::vector<std::string> nmea_sentences() {
    std::vector<std::string> lines;
    if (!Gliders.contains(1)) return lines;
    const Glider& g = Gliders[1];

    // The time of day comes from the flight, the date further down from the clock source.
    DateParts t = split_date(FechaVuelo);
    const std::string time = two(t.hour) + two(t.minute) + two(t.second);
    DateParts today = split_date(clock_source ? clock_source->now_days() : 0);
    const std::string date = two(today.day) + two(today.month) + two(today.year);

    // Metres become nautical miles, then degrees: with EscalaZ at 1 and Lat0 at 0, a z of 111136.8
    // gives one degree.
    double lat = g.Posicion.z / 1000.0 / 1.85228 / 60.0 / EscalaZ + Lat0;
    std::string ns = "N";
    if (lat < 0) { lat = -lat; ns = "S"; }
    std::string lat_text = Formatea_Numero(std::floor(lat), "000") +
                           Formatea_Numero((lat - std::floor(lat)) * 60.0, "00.0000");
    // Latitude has only two degree digits, so the leading zero goes: 04030.0000 becomes 4030.0000.
    lat_text = lat_text.substr(1);
    // Longitude counts positive to the west here. A result of -10 is first wrapped to 350, then
    // written as 10 with E.
    double lon = Lon0 - g.Posicion.x / 1000.0 / 1.85228 / EscalaX / 60.0;
    if (lon < 0) lon += 360;
    std::string ew = "W";
    if (lon > 180) { lon = 360 - lon; ew = "E"; }
    const std::string lon_text = Formatea_Numero(std::floor(lon), "000") +
                                 Formatea_Numero((lon - std::floor(lon)) * 60.0, "00.0000");
    const std::string variation_letter = MagVariation < 0 ? "W" : "E";
    const double knots = 1.9425359029198257;
    const double gx = VientoX + g.Velocidad.x, gz = VientoZ + g.Velocidad.z;
    const double ground_knots = std::sqrt(gx * gx + gz * gz) * knots;
    const std::string altitude = masked(RefAltitude + g.Posicion.y, "####0.0");

    if (on(1))
        lines.push_back("GPGGA," + time + "," + lat_text + "," + ns + "," + lon_text + "," + ew +
                        ",1,08,0.9," + altitude + ",M,46.9,M,,");
    if (on(2))
        lines.push_back("GPRMC," + time + ",A," + lat_text + "," + ns + "," + lon_text + "," + ew + "," +
                        masked(ground_knots, "##0.00") + "," + masked(g.RumboEje * 180.0 / 3.14159265, "###0.00") +
                        "," + date + "," + masked(std::fabs(MagVariation), "##0.0") + "," + variation_letter);
    if (on(3))
        lines.push_back("LXWP0,N," + masked(g.VelocidadAire * 3.6, "###0.0") + "," + altitude + ",,,,,,,," +
                        masked(VientoRumbo, "##0.0") + "," + masked(VientoModulo * 3.6, "###0.0"));
    if (on(4))
        lines.push_back(std::string(g.VelocidadAire == 0 ? "PCAID,N," : "PCAID,L,") + int_text(g.Posicion.y) +
                        ",000,000");
    if (on(5)) {
        const double dt = IntervaloNMEA / 1000.0;
        // The old mean weighs 15 s and the new reading dt: at an interval of 1000 ms, a mean of 0
        // and a reading of 1.6 give 0.1.
        VarioMedio = static_cast<float>((VarioMedio * 15.0 + g.Variometro * dt) / (dt + 15.0));
        // Wind along the nose: a tailwind of 5 is sent as 495, a headwind of 5 as 505.
        const double along = g.EjeFrontal.x * VientoX + g.EjeFrontal.z * VientoZ;
        // An unknown type counts as no capacity; the small term added in the division below keeps
        // that from dividing by zero.
        const double capacity = GliderTypes.contains(g.Tipo) ? GliderTypes[g.Tipo].CapacidadAgua : 0.0;
        // Tenths of a knot shifted by 200, so sink down to 20 knots stays non-negative: a climb of
        // 1 m/s gives 219.
        const std::string vario = masked(g.Variometro * knots * 10 + 200, "####0");
        lines.push_back("w," + masked(VientoRumbo - MagVariation, "##0.0") + "," + masked(VientoModulo * 10, "####0") +
                        "," + masked(IntervaloNMEA / 1000.0, "##0") + "," + masked(500 - along, "####0") + "," +
                        masked(g.Posicion.y + 1000 + RefAltitude, "####0.0") + ",1013.2," +
                        masked(g.VelocidadAire * 100, "#####0") + "," + vario + "," +
                        masked(VarioMedio * knots * 10 + 200, "####0") + "," + vario + "," +
                        masked(MacCready * knots * 10, "####0") + "," +
                        masked(g.Lastre / (capacity + 0.0001) * 100, "####0") + ",100,");
    }
    if (on(6)) {
        std::string body = "RAVEN," + masked(NowMs, "##########");
        auto point = [&](float x, float y, float z) {
            body += "," + int_text(x * 100.0) + "," + int_text(y * 100.0) + "," + int_text(z * 100.0);
        };
        const Vector3& p = g.Posicion;
        // The position and the tips of the nose and side axes, in hundredths, together give the
        // glider's attitude as well as its place.
        point(p.x, p.y, p.z);
        point(p.x + g.EjeFrontal.x, p.y + g.EjeFrontal.y, p.z + g.EjeFrontal.z);
        point(p.x + g.EjeLateral.x, p.y + g.EjeLateral.y, p.z + g.EjeLateral.z);
        lines.push_back(body);
    }

    // Start characters and checksums; the "!RAVEN" sentence carries none.
    std::vector<std::string> out;
    // lines holds only enabled bodies, so k advances only for those: with 2 and 5 on, they sit at
    // 0 and 1. A new sentence must be added above in the same order as its number here.
    int k = 0;
    for (int s = 1; s <= 6; ++s) {
        if (!on(s)) continue;
        const std::string& body = lines[static_cast<size_t>(k++)];
        if (s <= 4) out.push_back("$" + body + "*" + NMEAchecksum(body));
        else if (s == 5) out.push_back("!" + body + "*" + NMEAchecksum(body));
        else out.push_back("!" + body + "*");
    }
    return out;
}

void Send_NMEAData() {
    std::vector<std::string> lines = nmea_sentences();
    // A missing glider 1 also gives an empty list, and so ends the output too.
    if (lines.empty()) {
        PuertoNMEA = 0;
        return;
    }
    TextWriter out;
    for (const std::string& line : lines) out.write(line);
    out.save(program_path("\\NMEA.txt"));   // a failed write is retried at the next interval
}

}  // namespace vant
