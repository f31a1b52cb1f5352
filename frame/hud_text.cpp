/*
 * Builds the flight's status text from the glider, route and session globals plus the HudValues
 * handed in, and places it as pixel rows on an OverlayTarget. draw_hud_text decides which rows
 * appear, while the small helpers above it only compose strings, apart from task_line, which also
 * stores a distance in the glider. Values stay metric until they are formatted, where
 * ImperialUnits picks the unit. Message lines, instrument sprites and labels come in as callables
 * in HudValues, and an empty one is skipped.
 */
#include "frame/hud_text.h"

#include <cmath>
#include <cstdio>

#include "flight/flight.h"
#include "flight/session_controls.h"
#include "records/airfields.h"
#include "world/labels.h"
#include "records/flight_order.h"
#include "records/glider_table.h"
#include "records/number_format.h"
#include "records/settings_file.h"
#include "records/terrain_file.h"
#include "records/waits_and_messages.h"

namespace vant {

namespace {

constexpr uint32_t kPlainColor = 0xFFCCCCFF;
constexpr uint32_t kWarningColor = 0xFFFF5555;
constexpr uint32_t kRightColor = 0xFFFFCCCC;
constexpr int kLeft = 30;
constexpr double kKnots = 1.9425359029198257;
constexpr double kPi = 3.14159265;
const char* const kDegree = "\xBA";   // Windows-1252 degree-like ordinal sign of the font

// The HUD's numeric patterns ("##0", "####0", "#0.0", "###0.0"): no padding, never cut, halves
// away from zero.
std::string pattern(double v, int decimals) {
    // Rounding comes before printf because printf would take an exact half to the even digit: 2.5
    // with no decimals gives 3 here instead of 2, and 0.25 with one decimal gives 0.3.
    double scale = decimals == 0 ? 1.0 : 10.0;
    double r = std::round(v * scale) / scale;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, r);
    return buffer;
}
std::string whole(double v) { return pattern(v, 0); }
std::string one_decimal(double v) { return pattern(v, 1); }
double degrees(double rad) { return rad * 180.0 / kPi; }

// Slot 3 reads "3 " while ActualizadoRed is set and "[3] " otherwise; the trailing blank separates
// the entries when they are joined into one row.
std::string player_entry(const Glider& g) {
    std::string slot = std::to_string(g.Slot);
    return g.ActualizadoRed ? slot + " " : "[" + slot + "] ";
}

// Vueltas counts from zero, so 0 with NumVueltas 3 reads "Lap 1(3)". A finished task replaces the
// count, and a flight without laps adds nothing.
std::string lap_suffix(const Glider& g) {
    if (NumVueltas <= 0) return "";
    if (g.TareaTerminada) return " Ended";
    return "  Lap " + std::to_string(g.Vueltas + 1) + "(" + std::to_string(NumVueltas) + ")";
}

float flat_distance(const Glider& g, float x, float z) {
    return std::hypot(g.Posicion.x - x, g.Posicion.z - z);
}

// The order of the tests matters: -1 is taken first, so the later n < 0 sees only lower values,
// and a glider with q at k or above gets the landing line whatever its n. With n at 0 in the air,
// only the lap suffix remains.
std::string task_line(Glider& g) {
    int n = g.PuntoTarea, k = g.NumPuntos, q = g.Puntos;
    std::string text;
    if (n == -1) {
        text = "WP_" + std::to_string(k) + "  " + hud_distance(g.DistanciaPunto);
    } else if (q >= k) {
        text = "Landing Area  " + hud_distance(g.DistanciaPunto);
    } else if (n > 0) {
        text = "WP_" + std::to_string(n) + "  " + hud_distance(g.DistanciaPunto);
    } else if (g.EnTierra) {
        const BaseDef& home = Bases[g.Base];
        // Written back into the glider, which is why the parameter is not const. On the ground
        // within 3000 m of the base the text stays empty before the suffix.
        g.DistanciaPunto = flat_distance(g, home.position.x, home.position.z);
        if (g.DistanciaPunto > 3000) text = "Out-Landing " + hud_distance(g.DistanciaPunto);
    } else if (n < 0) {
        text = "Landing Area  " + hud_distance(g.DistanciaPunto);
    }
    return text + lap_suffix(g);
}

// Empty with no line to draw.
bool padlock_line(const HudValues& v, std::string& text) {
    // A glider target wins over a base, and a base over a route point. A false return leaves text
    // untouched, so the caller must test the result before drawing.
    const Glider& o = Gliders[1];
    if (GliderObjetivo > 0) {
        const Glider& t = Gliders[GliderObjetivo];
        // The two heights have different zero points: AlturaSuelo on one side, the scene's y
        // raised by RefAltitude on the other.
        float ht = v.height_above_base ? t.AlturaSuelo : RefAltitude + t.Posicion.y;
        float dt = t.DistanciaCamara;
        std::string tail = ImperialUnits
            ? " " + one_decimal(dt / 1609.0) + " M " + whole(ht / 0.3048) + " ft"
            : " " + one_decimal(dt / 1000.0) + " Km " + whole(ht) + " m";
        // Indices past NumGliders are shown by name alone, without a number; draw_hud_text treats
        // the same range as birds.
        if (GliderObjetivo > NumGliders) {
            text = t.Piloto + tail;
        } else {
            text = std::to_string(GliderObjetivo) + " " + (TipoVuelo == 20 ? t.Planeador : t.Piloto) + tail;
        }
        return true;
    }
    if (BaseObjetivo > 0) {
        // BaseObjetivo is one above the index into Bases, which leaves 0 free to mean no base.
        const BaseDef& b = Bases[BaseObjetivo - 1];
        float d = flat_distance(o, b.position.x, b.position.z);
        text = b.name + "   " +
               (ImperialUnits ? one_decimal(d / 1609.0) + " M" : one_decimal(d / 1000.0) + " Km");
        return true;
    }
    // The marked point can run past a short route (an air start marks its next point though the
    // route holds only the take-off): no line then, rather than reading past the route.
    if (PuntoMostrado > 0 && Ruta.contains(PuntoMostrado - 1)) {
        // PuntoMostrado is one above the route index: 3 reads Ruta[2] and shows as WP_2. With
        // NumPuntosRuta at 3, the value 5 is the landing area, Ruta[4].
        const Tipo_Punto& p = Ruta[PuntoMostrado - 1];
        std::string d = hud_distance(flat_distance(o, p.x, p.z));
        if (PuntoMostrado == NumPuntosRuta + 2) {
            text = "Landing Area  " + d;
        } else {
            text = "WP_" + std::to_string(PuntoMostrado - 1) + "  " + d + lap_suffix(o);
        }
        return true;
    }
    return false;
}

std::string glider_data_line(const Glider& g, float h, bool bird) {
    // Birds show 0.6 of their stored airspeed: 25 m/s reads 54 Km/h instead of 90.
    float a = bird ? g.VelocidadAire * 0.6f : g.VelocidadAire;
    std::string heading = whole(degrees(g.RumboEje)) + kDegree;
    if (ImperialUnits) {
        return whole(a * kKnots) + " K   " + one_decimal(g.Variometro * kKnots) + " K  " +
               whole(h / 0.3048) + " ft  " + heading;
    }
    return whole(a * 3.6) + " Km/h   " + one_decimal(g.Variometro) + " m/s   " + whole(h) + " m   " + heading;
}

// Floor division into the first cell of the tile; Mod keeps the dividend's sign.
int32_t tile_start(int32_t c, int32_t n) { return c - 1 - ((c - 1) % n); }

std::string free_camera_line(const HudValues& v) {
    // Floor before the cast, since a bare cast cuts toward zero and would put -0.5 into cell 0
    // instead of -1.
    int32_t c = static_cast<int32_t>(std::floor(v.camera_position.x / v.cell_size_x));
    int32_t r = static_cast<int32_t>(std::floor(v.camera_position.z / v.cell_size_z));
    c = tile_start(c, v.cells_per_tile);
    r = tile_start(r, v.cells_per_tile);
    double altitude = ImperialUnits ? v.eye_absolute.y / 0.3048 : v.eye_absolute.y;
    float heading = Angulo_Vector(v.view_direction.x, v.view_direction.z);
    return "MSL " + whole(altitude) + (ImperialUnits ? " ft   TF" : " m   TF") +
           Formatea_Numero(c, "000") + Formatea_Numero(r, "000") + "   " + Formatea_Numero(degrees(heading), "##0") +
           kDegree + "   " + std::to_string(static_cast<int64_t>(std::floor(v.camera_position.x))) + "   " +
           std::to_string(static_cast<int64_t>(std::floor(v.camera_position.z))) + " " +
           (v.record_path ? "True" : "False");
}

}  // namespace

std::string hud_distance(float metres) {
    if (ImperialUnits) return one_decimal(metres / 1609.0) + " M";
    return one_decimal(metres / 1000.0) + " Km";
}

std::string hud_clock(double date) {
    double day_fraction = date - std::floor(date);
    // A date of x.75 gives 64800 s, so 18:00:00. Rounding in the last half second of a day can
    // reach 86400, which the remainder turns into 00:00:00.
    int64_t seconds = static_cast<int64_t>(std::nearbyint(day_fraction * 86400.0)) % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

void draw_hud_text(const OverlayTarget& target, const HudValues& v) {
    const int W = target.width, H = target.height;
    auto line = [&](const std::string& text, int left, int top, uint32_t color) {
        target.text({OverlayFont::Hud, text, left, top, color});
    };
    const Glider& own = Gliders[1];

    if (v.show_frame_rate) {
        std::string text = ModoRed == 0 ? "Frame Rate: " + whole(v.frame_rate)
                                        : "Fps: " + whole(v.frame_rate) + "  " + std::to_string(v.avg_ping) + " ms";
        // Rows below the first move with the font: at 20 points this one lies at 50 and the mode
        // row at 80.
        line(text, kLeft, round_pixel(v.point_size * 1.5 + 20), kPlainColor);
    }

    // One row at height 20 serves all these states, so the first match hides the rest: a pause
    // covers open brakes, and brakes cover the ballast and gear warnings.
    if (Pausa) {
        line("PAUSE", kLeft, 20, kPlainColor);
    } else if (own.Aerofrenos > 0) {
        line("Brakes", kLeft, 20, kWarningColor);
    } else if (own.VaciaLastre) {
        line("Dump ballast", kLeft, 20, kWarningColor);
    } else if (own.PosicionTren > 0 && v.retractable_gear && own.VelocidadAire > 0) {
        line("Gear", kLeft, 20, kWarningColor);
    } else if (v.show_players) {
        std::string text = "Players: " + player_entry(own);
        // Starts at 2 because the own glider already heads the list.
        for (int32_t i = 2; i <= NumGliders; ++i) {
            const Glider& g = Gliders[i];
            if (!g.Terminado && !g.PorOrdenador) text += player_entry(g);
        }
        line(text, kLeft, 20, kPlainColor);
    }

    std::string mode;
    // Time acceleration hides the autopilot modes, and MantenerVelocidad is named only while
    // CabeceoAutomatico is off.
    if (TiempoAcelerado) mode = "x 20";
    else if (own.PorOrdenador) mode = "Automatic";
    else if (own.TimonAutomatico) mode = own.CabeceoAutomatico ? "Rudder & Speed" : MantenerVelocidad ? "Rudder & Keep-Speed" : "Rudder";
    else if (own.CabeceoAutomatico) mode = "Speed";
    else if (MantenerVelocidad) mode = "Keep-Speed";
    // Four-decimal fixed point, as the row was always placed.
    if (!mode.empty()) line(mode, kLeft, round_pixel(std::nearbyint(v.point_size * 3.0 * 10000.0) / 10000.0 + 20), kPlainColor);

    if (v.assistance_level == 1) {
        if (TiempoMensaje <= 0) line(hud_clock(FechaVuelo), kLeft, round_pixel(0.93 * H), v.color_hud);
        if (CameraGlider != 1) Reinicia_Ejes(CameraGlider);
        const Glider& g = Gliders[CameraGlider];
        // Unlike the padlock line, this measures from the base's elevation, not from the ground
        // under the glider.
        float h = v.height_above_base ? g.Posicion.y - v.base_elevation : RefAltitude + g.Posicion.y;
        int data_top = round_pixel(0.9 * H), name_top = round_pixel(0.86 * H);
        if (v.free_camera) {
            line(free_camera_line(v), kLeft, data_top, v.color_hud);
        } else if (CameraGlider > NumGliders) {
            line(glider_data_line(g, h, true), kLeft, data_top, v.color_hud);
            line(g.Piloto, kLeft, name_top, v.color_hud);
        } else {
            line(glider_data_line(g, h, false), kLeft, data_top, v.color_hud);
            line(std::to_string(g.Slot) + "   " + g.Piloto + (ModoRed != 0 && g.ActualizadoRed ? " (=)" : ""), kLeft,
                 name_top, v.color_hud);
        }
    }

    if (v.instrument_sprite) {
        // Level 2 draws both sprites, 3 only the first and 4 only the second.
        if (v.assistance_level == 2 || v.assistance_level == 3) v.instrument_sprite(1);
        if (v.assistance_level == 2 || v.assistance_level == 4) v.instrument_sprite(2);
    }

    // The cockpit view without padlock gets no task line. The task line follows the glider on
    // camera, whereas padlock distances to bases and points are measured from glider 1.
    if (ViewMode != 0 || v.padlock) {
        const int left = round_pixel(0.65 * W), top = round_pixel(0.9 * H);
        if (!v.padlock) {
            line(task_line(Gliders[CameraGlider]), left, top, kRightColor);
        } else {
            std::string text;
            if (padlock_line(v, text)) line(text, left, top, kRightColor);
        }
    }

    if (v.message_lines) v.message_lines();
    if (ViewMode == 0 && v.labels && v.put_labels) v.put_labels();
}

}  // namespace vant
