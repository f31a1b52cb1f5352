/*
 * Builds the flight computer's current page as a list of text and sprite items, then draws that
 * list on the screen. Contenido_Computer makes a Page, adds the screen background and page number,
 * and hands over to one of five page builders, which read the shared flight, route and wind
 * globals. Show_Computer replays the items in order, so the sequence in which a builder adds them
 * is the drawing order. The pages are not wholly passive: three of them store the followed point
 * in ComputerWaypoint, which the turning point page later reads, and the final glide page updates
 * FinalGlideAltitude.
 */
#include "frame/flight_computer.h"

#include <cmath>
#include <cstdio>

#include "aircraft/textures/cockpit_textures.h"
#include "flight/session_controls.h"
#include "frame/speed_to_fly.h"
#include "records/records.h"

namespace vant {

// Height in metres added on top of the glide itself, so that the glider arrives with this much in
// hand.
float FinalGlideMargin = 300;
float FinalGlideAltitude = 0;
// May be empty; the drawing code then leaves out the text and still draws the sprites.
std::unique_ptr<Font> FuenteComputador;

namespace {

constexpr float kPi = 3.14159265f;
constexpr double kKnotsPerMs = 1.9425359029198257;
// Text rows are counted from the top of the computer's screen: row 3 lies at 65 + 18 * 3 = 119
// pixels below y0.
constexpr int kFirstRow = 65, kRowStep = 18;

using Kind = ComputerItem::Kind;
using Pic = ComputerItem::Image;

// Builds one page; y0 is the top of the computer's screen.
struct Page {
    std::vector<ComputerItem> items;
    int y0 = 0;
    // Values stay metric until they are printed. The four helpers below convert them, so
    // calculations on a page must be finished before calling them.
    bool imperial = false;

    void text(int left, int top, std::string s) {
        ComputerItem it;
        it.kind = Kind::Text;
        it.text = std::move(s);
        it.left = left;
        it.top = top;
        items.push_back(std::move(it));
    }
    void row_text(int left, int row, std::string s) { text(left, y0 + kFirstRow + kRowStep * row, std::move(s)); }
    // Batch marks carry no data; sprites have to lie between a begin and an end, because
    // Show_Computer skips a sprite outside a batch.
    void mark(Kind kind) {
        ComputerItem it;
        it.kind = kind;
        items.push_back(std::move(it));
    }
    void begin() { mark(Kind::BeginSprites); }
    void end() { mark(Kind::EndSprites); }
    void sprite(Pic image, Vec2 scaling, Vec2 centre, float rotation, Vec2 translation) {
        ComputerItem it;
        it.kind = Kind::Sprite;
        it.image = image;
        it.scaling = scaling;
        it.centre = centre;
        it.rotation = rotation;
        it.translation = translation;
        items.push_back(std::move(it));
    }

    float distance(float metres) const { return metres / (imperial ? 1609.0f : 1000.0f); }
    // Dividing by 3.6 first turns km/h into metres per second, which the constant then takes to
    // knots: 100 km/h gives about 54.
    float speed(float kmh) const { return imperial ? static_cast<float>(kmh * kKnotsPerMs / 3.6) : kmh; }
    float climb(float ms) const { return imperial ? static_cast<float>(ms * kKnotsPerMs) : ms; }
    float height(float metres) const { return imperial ? metres / 0.3048f : metres; }
};

// A number for a line built by concatenation: the mask's rounding without its padding.
std::string bare(float value, std::string_view mask) {
    std::string s = Formatea_Numero(value, mask);
    const size_t first = s.find_first_not_of(' ');
    // A result of nothing but spaces becomes an empty string; without the test, substr would throw
    // on npos.
    return first == std::string::npos ? std::string() : s.substr(first);
}

bool has_own_glider() { return Gliders.contains(1); }

// Needs the own glider in slot 1, which Contenido_Computer checks before it calls a page. Null
// means that its type is not in the table, and callers must handle that.
const AircraftDef* own_type() {
    const int32_t t = Gliders[1].Tipo;
    return GliderTypes.contains(t) ? &GliderTypes[t] : nullptr;
}

// The route point the pages follow: the own glider's next point, the last turnpoint while it
// is -1, the landing area for the other launch and landing states.
int16_t followed_point() {
    int32_t cw = Gliders[1].PuntoTarea;
    if (cw == -1) cw = NumPuntosRuta;
    if (cw < 0) cw = NumPuntosRuta + 1;
    return static_cast<int16_t>(cw);
}

// The extra still-air distance the wind adds on the way to the glider's next point (or the
// landing area before the task), in metres; positive against a head wind.
float wind_allowance() {
    const Glider& g = Gliders[1];
    if (g.NumPuntos <= 0) return 0;
    // Index 0 is not used as a target here: a glider without a next point is measured to the entry
    // after its last point, the landing area.
    const int32_t k = g.PuntoTarea > 0 ? g.PuntoTarea : g.NumPuntos + 1;
    if (k < 0 || k >= static_cast<int32_t>(g.PuntosRuta.size())) return 0;
    const AircraftDef* t = own_type();
    // A type without a typical speed cannot weigh the wind; it adds nothing then.
    if (t == nullptr || !(t->VelCrucero > 0)) return 0;
    const Vector3& p = g.PuntosRuta[static_cast<size_t>(k)];
    // The dot product is positive when the wind blows towards the point, hence the minus sign.
    // With the point 10000 m away along x, VientoX at -5 and a cruise speed of 25 in the same
    // unit, the result is 50000 / 25 = 2000 m.
    return -((p.x - g.Posicion.x) * VientoX + (p.z - g.Posicion.z) * VientoZ) / t->VelCrucero;
}

float rest_of_route(int32_t cw) { return DistanciaRestante.contains(cw) ? DistanciaRestante[cw] : 0; }

void navigation_page(Page& p, float w) {
    // Stored in the global as well as locally, so the turning point page opens on the same point.
    const int16_t cw = ComputerWaypoint = followed_point();
    const int32_t n = NumPuntosRuta;
    const Glider& g = Gliders[1];
    const float d = g.DistanciaPunto;
    for (int32_t i = 1; i <= n; ++i) p.row_text(30, i - 1, "WP_" + std::to_string(i) + (i == cw ? " <" : ""));
    p.row_text(30, n, cw == n + 1 ? "Landing <" : "Landing");

    const int y = p.y0 + 82;
    p.text(130, y, cw == n + 1 ? std::string("Landing Area") : "WP_" + std::to_string(cw));
    float r = 0;
    if (cw > 0 && Ruta.contains(cw)) r = Angulo_Glider_Punto(1, Ruta[cw].x, Ruta[cw].z) * 180 / kPi;
    // Angles up to 180 degrees are shown as a turn to the left; larger ones are taken from 360 and
    // shown to the right, so 350 reads as 10 with right arrows.
    p.text(130, y + 18, r > 180 ? "   " + bare(360 - r, "##0") + " >>>" : "<<< " + bare(r, "##0"));
    p.text(130, y + 36, "MC:   " + bare(p.climb(MacCready), "##0.0"));
    // The speed limit keeps the divisions below away from zero and from absurdly long times.
    if (EstSpeed > 10 && cw > 0) {
        // Metres over 24000 and over km/h give days, the unit Hora_Del_Dia takes: 50000 m at 100
        // km/h is 0.0208 days, shown as 00:30:00.
        p.text(130, y + 54, "ET     " + Hora_Del_Dia((w + d) / 24000.0f / EstSpeed));
        p.text(130, y + 72, "TET  " + Hora_Del_Dia((rest_of_route(cw) + d) / 24000.0f / EstSpeed));
    } else {
        p.text(130, y + 54, "ET     ########");
        p.text(130, y + 72, "TET  ########");
    }
    p.text(130, y + 90, "Dis    " + bare(p.distance(d), "###0.0"));
}

void calculator_page(Page& p) {
    const AircraftDef* t = own_type();
    p.row_text(30, 0, "L/D Calculator");
    p.row_text(30, 1, "           MC:");
    p.row_text(120, 1, Formatea_Numero(p.climb(MacCready), "##00.0"));
    p.row_text(30, 2, "        Water:");
    // Ballast as a percentage of capacity. A glider that cannot carry water leaves the value
    // blank, which also avoids dividing by zero.
    if (t != nullptr && t->CapacidadAgua > 0) p.row_text(120, 2, Formatea_Numero(Gliders[1].Lastre / t->CapacidadAgua * 100, "#####0"));
    p.row_text(30, 3, "          L/D:");
    p.row_text(120, 3, Formatea_Numero(LD_Calc, "###0.0"));
    p.row_text(30, 4, "    Est speed:");
    p.row_text(120, 4, Formatea_Numero(p.speed(EstSpeed), "#####0"));
    p.row_text(30, 5, "     S to Fly:");
    p.row_text(120, 5, Formatea_Numero(p.speed(SpeedToFly), "#####0"));
}

void summary_page(Page& p) {
    if (NumPuntosRuta == 0) return;
    const int16_t cw = ComputerWaypoint = followed_point();
    const Glider& g = Gliders[1];
    const bool started = cw > 1;
    // Until the followed point is past number 1 the whole task counts as still to go, so distance
    // flown and elapsed time are both zero.
    const float to_go = started ? g.DistanciaPunto + rest_of_route(cw) : DistanciaTarea;
    const float flown = DistanciaTarea - to_go;
    // The times are in days. They are subtracted before the cast to float, since the small
    // difference would lose precision if each were cast first.
    const float minutes = started ? static_cast<float>((FechaVuelo - g.HoraSalida) * 24 * 60) : 0.0f;
    const float climbing = g.TiempoTarea;
    p.row_text(30, 0, "Flight Summary");
    p.row_text(30, 1, "Dist To Go");
    p.row_text(120, 1, Formatea_Numero(p.distance(to_go), "###0.0"));
    p.row_text(30, 2, "Dist Flown");
    p.row_text(120, 2, Formatea_Numero(p.distance(flown), "###0.0"));
    p.row_text(30, 3, "Elapsed");
    p.row_text(120, 3, Formatea_Numero(minutes, "#####0"));
    p.row_text(30, 4, "        %  Climb");
    // Printed at the same left edge as its label, whose leading spaces leave room for the number.
    // Climbing time is in seconds and elapsed time in minutes, hence the 60: 1200 s in 60 minutes
    // gives 33 percent.
    p.row_text(30, 4, Formatea_Numero(minutes > 0 ? climbing / minutes * 100 / 60 : 0.0f, "##0"));
    p.row_text(120, 4, Formatea_Numero(climbing / 60, "#####0"));
    p.row_text(30, 5, "Speed");
    if (minutes > 0) {
        // Metres per minute to km/h: 90000 m in 60 minutes gives 90.
        const float kmh = flown / minutes * 60 / 1000;
        p.row_text(120, 5, Formatea_Numero(p.speed(kmh), "###0.0"));
    } else {
        p.row_text(120, 5, "######");
    }
}

void final_glide_page(Page& p, float w) {
    const int16_t cw = ComputerWaypoint = followed_point();
    const int32_t n = NumPuntosRuta;
    const Glider& g = Gliders[1];
    const AircraftDef* t = own_type();
    const char* labels[] = {"Avg", "MC", "Water", "S to Fly", "Alt", "Fin", "---"};
    for (int row = 0; row < 7; ++row) p.row_text(30, row, labels[row]);
    p.row_text(140, 3, "Wind");
    p.row_text(140, 4, "  at");
    p.row_text(140, 5, "Brg");

    p.row_text(80, 0, Formatea_Numero(p.climb(g.AscensoMedio), "###0.0"));
    p.row_text(80, 1, Formatea_Numero(p.climb(MacCready), "###0.0"));
    const float water = t != nullptr && t->CapacidadAgua > 0 ? g.Lastre / t->CapacidadAgua * 100 : 0.0f;
    p.row_text(80, 2, Formatea_Numero(water, "#####0"));
    p.row_text(80, 3, Formatea_Numero(p.speed(SpeedToFly), "#####0"));
    // Height above the landing area, not above sea level, so it compares directly with the
    // required height in the last row.
    if (Ruta.contains(n + 1)) p.row_text(70, 4, Formatea_Numero(p.height(g.Posicion.y - Ruta[n + 1].y), "#######0"));
    p.row_text(70, 5, Formatea_Numero(p.height(FinalGlideMargin), "#######0"));

    if (n == 0) {
        // With no route there is nothing to glide to, so the required height is set beyond reach.
        FinalGlideAltitude = 1e21f;
    } else {
        float dist = DistanciaTarea;   // before the start: the whole task, without the way to point 1
        if (cw > 1) {
            dist = g.DistanciaPunto + rest_of_route(cw);
            // The wind allowance covers just the leg to the next point, so it is added only once
            // the glider has reached the last stretch of the route.
            if (cw >= g.NumPuntos) dist += w;
        }
        // Distance over glide ratio is the height used up: 30000 m at 30 to 1 needs 1000 m, and a
        // margin of 300 makes it 1300.
        FinalGlideAltitude = dist / LD_Calc + FinalGlideMargin;
    }
    p.row_text(70, 6, Formatea_Numero(p.height(FinalGlideAltitude), "#####0"));

    p.row_text(180, 3, Formatea_Numero(VientoRumbo, "###0.0"));
    const float wind = p.imperial ? static_cast<float>(VientoModulo * kKnotsPerMs) : VientoModulo * 3.6f;
    p.row_text(180, 4, Formatea_Numero(wind, "#####0"));
    p.row_text(180, 5, Formatea_Numero(g.RumboEje * 180 / kPi, "###0.0"));

    // The arrow points where the wind comes from, relative to the nose.
    const float a = Angulo_Glider_Punto(1, g.Posicion.x - 10000 * VientoX, g.Posicion.z - 10000 * VientoZ);
    p.begin();
    p.sprite(Pic::WindArrow, {0.75f, 0.75f}, {18, 20}, a, {150, static_cast<float>(p.y0 + 70)});
    p.end();
}

enum class Zone { None, Line, Cylinder, Sector, SectorAndCylinder };

void turning_point_page(Page& p) {
    const int32_t n = NumPuntosRuta;
    if (n <= 0) return;
    // Read from the global instead of being worked out again, so this page shows the point last
    // stored there. Zero, before the start, is shown as point 1.
    const int32_t cw = ComputerWaypoint;
    const int32_t wp = cw == 0 ? 1 : cw;
    if (!Ruta.contains(wp)) return;
    const Glider& g = Gliders[1];
    const Tipo_Punto& point = Ruta[wp];
    const float fy = static_cast<float>(p.y0);

    p.text(30, p.y0 + 65, wp == n + 1 ? std::string("Landing Area") : "Turning Point WP-" + std::to_string(wp));
    const float dx = g.Posicion.x - point.x, dz = g.Posicion.z - point.z;
    // Distance over the ground; the height difference is left out.
    const float d = std::sqrt(dx * dx + dz * dz);
    p.text(30, p.y0 + 85, "Dist" + Formatea_Numero(p.distance(d), "###0.0"));

    p.begin();
    float radius = 0;
    Zone zone = Zone::None;
    enum class Role { Start, Finish, Turn } role;
    if (cw <= 1) {
        role = Role::Start;
        radius = RadioSalida;
        // Names that match none of the tests still get a shape: a cylinder at the start and a line
        // at the finish. At a turnpoint an unknown name draws no zone.
        zone = TipoSalida == "Line" || TipoSalida == "Arc" ? Zone::Line : TipoSalida == "FAI" ? Zone::Sector : Zone::Cylinder;
    } else if (cw == n + 1) {
        role = Role::Finish;
        radius = RadioLlegada;
        zone = TipoLlegada == "Cylinder" ? Zone::Cylinder : TipoLlegada == "FAI" ? Zone::Sector : Zone::Line;
    } else {
        role = Role::Turn;
        const bool sector = TipoViraje == "FAI_Sector" || TipoViraje == "Both";
        radius = sector ? RadioSector : RadioCilindro;
        zone = TipoViraje == "Cylinder"     ? Zone::Cylinder
               : TipoViraje == "FAI_Sector" ? Zone::Sector
               : TipoViraje == "Both"       ? Zone::SectorAndCylinder
                                            : Zone::None;
    }
    // The glider's place on the map is scaled by this radius, so it must not be zero.
    if (radius <= 0) radius = 500;

    // The direction from the point towards the course, for the shapes that are turned.
    float theta = 0;
    bool turned = zone == Zone::Line || zone == Zone::Sector || zone == Zone::SectorAndCylinder;
    if (turned) {
        if (role == Role::Start && Ruta.contains(wp + 1)) {
            theta = Angulo_Vector(Ruta[wp + 1].x - point.x, Ruta[wp + 1].z - point.z);
        } else if (role == Role::Finish && Ruta.contains(wp - 1)) {
            theta = Angulo_Vector(Ruta[wp - 1].x - point.x, Ruta[wp - 1].z - point.z);
        } else if (role == Role::Turn && Ruta.contains(wp - 1) && Ruta.contains(wp + 1)) {
            auto unit = [](const Tipo_Punto& from, const Tipo_Punto& to) {
                Vector3 v{to.x - from.x, to.y - from.y, to.z - from.z};
                const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
                // A leg of zero length stays a zero vector, leaving the bisector to the other leg
                // alone.
                if (len > 0) v = {v.x / len, v.y / len, v.z / len};
                return v;
            };
            const Vector3 a = unit(Ruta[wp - 1], point), b = unit(point, Ruta[wp + 1]);
            const float sx = a.x + b.x, sz = a.z + b.z;
            const float c = a.z * b.x - a.x * b.z;
            // The sum of the two leg directions is turned a quarter circle towards the inside of
            // the bend, and the sign of c tells which side that is. Arriving along +z and leaving
            // along +x gives c = 1 and the vector (1, -1), which lies between the two legs.
            theta = c > 0 ? Angulo_Vector(sz, -sx) : Angulo_Vector(-sz, sx);
        } else {
            // Without the neighbouring points there is no direction, so a shape that needs one is
            // left out. A plain cylinder is still drawn.
            turned = false;
        }
    }
    if (turned || zone == Zone::Cylinder) {
        switch (zone) {
            case Zone::Line:
                p.sprite(Pic::Line, {2, 0.05f}, {40, 1}, kPi - theta, {88, fy + 131});
                break;
            case Zone::Cylinder:
                // Translation plus centre comes to about (128, y0 + 131), the spot that stands for
                // the route point. The other shapes and leg lines are placed around it too.
                p.sprite(Pic::Cylinder, {0.7f, 0.7f}, {41.3f, 41.3f}, 0, {86, fy + 90});
                break;
            case Zone::Sector:
                p.sprite(Pic::Sector, {0.7f, 0.7f}, {41.3f, 41.3f}, 3 * kPi / 4 - theta, {86, fy + 90});
                break;
            case Zone::SectorAndCylinder: {
                p.sprite(Pic::Sector, {0.7f, 0.7f}, {41.3f, 41.3f}, 3 * kPi / 4 - theta, {88, fy + 92});
                // Without a sector radius the ratio has no meaning; the sector alone is shown.
                if (RadioSector > 0) {
                    // Scales the cylinder against the sector, which is drawn at 0.7: radii of 500
                    // and 3000 give about 0.117. The offsets use s as well, so the smaller circle
                    // stays centred.
                    const float s = 0.7f * RadioCilindro / RadioSector;
                    p.sprite(Pic::Cylinder, {s, s}, {59 * s, 59 * s}, 0, {128 - 60 * s, fy + 132 - 60 * s});
                }
                break;
            }
            case Zone::None:
                break;
        }
    }

    // The zone radius maps to 800 units, and 20 units make a pixel, so a glider on the edge sits
    // 40 pixels from the point. Beyond twice the radius the icon is hidden.
    const float r = d * 800 / radius;
    if (r < 1600) {
        const float a = Angulo_Glider_Punto(1, point.x, point.z);
        // Heading less the angle to the point, which is measured to the left, gives the point's
        // bearing; adding pi reverses it, from the point to the glider.
        const float phi = g.RumboEje - a + kPi;
        p.sprite(Pic::GliderIcon, {1, 1}, {3, 3}, -g.RumboEje,
                 {124 + r / 20 * std::sin(phi), fy + 131 - r / 20 * std::cos(phi)});
    }
    // No onward leg is drawn from the landing area, nor from the second point onwards when the
    // route has just two.
    const bool next_leg = wp != n + 1 && !(n == 2 && wp >= 2);
    if (next_leg && Ruta.contains(wp + 1)) {
        const float tn = Angulo_Vector(Ruta[wp + 1].x - point.x, Ruta[wp + 1].z - point.z);
        p.sprite(Pic::Line, {1.5f, 0.05f}, {0, 2}, kPi / 2 - tn, {128, fy + 131});
    }
    if (wp > 1 && Ruta.contains(wp - 1)) {
        const float tp = Angulo_Vector(point.x - Ruta[wp - 1].x, point.z - Ruta[wp - 1].z);
        // The extra half turn compared with the onward leg makes this line run back towards the
        // previous point.
        p.sprite(Pic::Line, {1.5f, 0.05f}, {0, 2}, 3 * kPi / 2 - tp, {128, fy + 131});
    }
    p.end();
}

TextureHandle texture_of(Pic image, const ComputerImages& images) {
    switch (image) {
        case Pic::Screen: return images.screen;
        case Pic::WindArrow: return images.wind_arrow;
        case Pic::Cylinder: return images.cylinder;
        case Pic::Sector: return images.sector;
        case Pic::Line: return images.line;
        case Pic::GliderIcon: return images.glider_icon;
    }
    return 0;
}

}  // namespace

std::string Hora_Del_Dia(double days) {
    if (!std::isfinite(days)) return "00:00:00";
    const double fraction = std::fabs(days - std::trunc(days));
    // Rounding can reach a full 86400 seconds just before midnight; the remainder wraps that to
    // 00:00:00. Whole days are dropped, so 1.75 shows as 18:00:00.
    int64_t seconds = std::llround(fraction * 86400.0) % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

std::vector<ComputerItem> Contenido_Computer(int32_t screen_height) {
    Page p;
    p.y0 = screen_height - kComputerScreenHeight;
    p.imperial = ImperialUnits;
    p.begin();
    p.sprite(Pic::Screen, {1, 1}, {0, 0}, 0, {0, static_cast<float>(p.y0)});
    p.end();
    // ComputerPage counts from zero, so page 0 is labelled 1(5). Without an own glider the list
    // ends after this label.
    p.text(200, p.y0 + 65, std::to_string(ComputerPage + 1) + "(5)");
    if (!has_own_glider()) return p.items;
    const float w = wind_allowance();
    switch (ComputerPage) {
        case 0: navigation_page(p, w); break;
        case 1: calculator_page(p); break;
        case 2: summary_page(p); break;
        case 3: final_glide_page(p, w); break;
        case 4: turning_point_page(p); break;
        default: break;
    }
    return p.items;
}

void Show_Computer(Device& device, Sprite& sprite, Font* font, const ComputerImages& images) {
    device.set_render_state(RenderState::FogEnable, 0);
    bool in_batch = false;
    for (const ComputerItem& it : Contenido_Computer(static_cast<int32_t>(device.back_buffer_height()))) {
        switch (it.kind) {
            case Kind::Text:
                if (font != nullptr) font->draw_text(it.text, it.left, it.top, kComputerTextColor);
                break;
            case Kind::BeginSprites:
                sprite.begin();
                in_batch = true;
                break;
            case Kind::Sprite:
                // A handle of 0 means no texture, and that sprite alone is skipped while the rest
                // of the page is still drawn.
                if (const TextureHandle t = texture_of(it.image, images); t != 0 && in_batch)
                    sprite.draw(t, it.scaling, it.centre, it.rotation, it.translation, 0xFFFFFFFF);
                break;
            case Kind::EndSprites:
                sprite.end();
                in_batch = false;
                break;
        }
    }
}

void Show_Computer() {
    if (gfx_device == nullptr || !Sprite2D) return;
    Show_Computer(*gfx_device, *Sprite2D, FuenteComputador.get(),
                  {TexComputerScreen, TexWindArrowComputer, TexTP, TexFAI, TexRaceLine, TexPetitPlaneC});
}

void reset_flight_computer_globals() {
    FinalGlideMargin = 300;
    FinalGlideAltitude = 0;
    // Releases the font; the pages show no text until another is set.
    FuenteComputador.reset();
}

}  // namespace vant
