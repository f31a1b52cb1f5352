/*
 * Turns pointer events on the map into camera moves, route points and readouts. A press starts a
 * drag in the 3D view, adds to the route while a task is being drawn, and otherwise pans or zooms;
 * the weather view is left alone. A move turns the 3D camera or refreshes the readouts, and on the
 * flat map it also leaves the point nearest the pointer in ComputerWaypoint. The next drawing
 * click depends on that index, and ending a drawing writes the club's task file.
 */
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>

#include "map/map.h"
#include "map/planning.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/conversions.h"
#include "runtime/dates.h"
#include "runtime/paths.h"

namespace vant {

bool ArrastrandoVista = false;
float RatonX = 0, RatonY = 0;
std::string CaptionLPosicion, CaptionLongLat;

namespace {

constexpr int kLeft = 1, kRight = 2;
constexpr int16_t kMostRoutePoints = 8;   // the home airfield and up to 7 turnpoints
// About 1.555 radians or 89.1 degrees: the camera stops just short of looking straight down.
constexpr float kHalfPi99 = 0.99f * 3.14159265f / 2;

// Length of the leg from route point i to the next, 0 when either end is outside the table. Points
// at (0, 0) and (3000, 4000) metres give 5.
double leg_km(int32_t i) {
    if (i < 0 || i + 1 > Ruta.upper()) return 0;
    return std::hypot(double{Ruta[i + 1].x} - Ruta[i].x, double{Ruta[i + 1].z} - Ruta[i].z) / 1000;
}

std::string position_texts(const Tipo_Punto& p) {
    float lon = 0, lat = 0;
    mundo_a_geo(p.x, p.z, lon, lat);
    return Texto_Longitud(lon) + " " + Texto_Latitud(lat);
}

// NumPuntosRuta already counts the home airfield, so with a count of 1 the first click makes point
// 2 and lists it as "2) WP2" with the leg from point 1. The caller keeps the count below
// kMostRoutePoints.
void add_turnpoint(float x, float y) {
    const int16_t n = static_cast<int16_t>(NumPuntosRuta + 1);
    NumPuntosRuta = n;
    Ruta.redim_preserve(n);
    Ruta[n] = {};
    std::string description;
    // ComputerWaypoint may be an airfield index, so it is used only when waypoints are imported
    // and it lies within their range from 1.
    if (ComputerWaypoint > 0 && NumWaypoints > 0 && ComputerWaypoint <= NumWaypoints) {
        Ruta[n].x = Waypoints[ComputerWaypoint].x;
        Ruta[n].z = Waypoints[ComputerWaypoint].z;
        description = Waypoints[ComputerWaypoint].name;
    } else {
        // Without imported waypoints the point under the pointer is an airfield, which names no
        // waypoint: the click's own position is taken.
        Ruta[n].x = PixelAMundoX(x);
        Ruta[n].z = PixelAMundoZ(y);
    }
    // A line picked in the list replaces only the description; the position stays as set above.
    // The pick is the line number plus 1, so 3 reads List3Items[2], and it serves a single click.
    if (WaypointElegido > 0) {
        const size_t line = static_cast<size_t>(WaypointElegido - 1);
        if (line < List3Items.size()) description = List3Items[line];
        WaypointElegido = 0;
    }
    const std::string id = std::to_string(n);
    List1Items.push_back(id + ") WP" + id + std::string(11, ' ') + position_texts(Ruta[n]) + " " +
                         Formatea_Numero(leg_km(n - 1), "###0.0") + "km   " + description);
    InitializeRuta();
    if (NumPuntosRuta <= 2) InitializeWP();
}

// Writes the task from the listing's rows as they stand, so List1Items must be complete before the
// call. It also takes over the wind boxes and locks them.
bool write_club_task() {
    std::string text = "1\r\nDay 1\r\n" + format_date(FechaVuelo, "dd-mmm-yyyy") + "\r\n" + club_task_header_line() +
                       "\r\n";
    for (const std::string& line : List1Items) text += line + "\r\n";
    // The box holds km/h and the global m/s: "36" becomes 10, and the file gets 36 again after
    // rounding. The direction is cut to whole degrees, 247.8 to 247.
    VientoModulo = static_cast<float>(val(TMVientoText) / 3.6);
    VientoRumbo = static_cast<float>(val(TRVientoText));
    Frame1Enabled = false;
    text += "Wind " + std::to_string(round_to_int32(VientoModulo * 3.6)) + ", " +
            std::to_string(static_cast<int32_t>(std::floor(VientoRumbo))) + "\r\n";
    const std::string path = club_task_path();
    if (replace_file(path, text)) return true;
    // errno is read straight after the failed write, before another call can change it.
    say_not_written("The club task", path, errno);
    return false;
}

// Closes the route with a landing point that copies point 0's position. It is stored past the
// count, which is not raised: with n = 3 it is point 4, and its row shows leg 3 to 4.
void end_drawing() {
    DibujandoTarea = false;
    const int16_t n = NumPuntosRuta;
    Ruta.redim_preserve(n + 1);
    Ruta[n + 1] = {Ruta[0].x, 0, Ruta[0].z};
    List1Items.push_back(std::to_string(n + 1) + ") Landing area  " + position_texts(Ruta[n + 1]) + " " +
                         Formatea_Numero(leg_km(n), "###0.0") + "km");
    InitializeRuta();
    List1Drawing = false;
    write_club_task();
    TipoVuelo = 9;
}

void cancel_drawing() {
    remove_file_saying_why("The club task", club_task_path());
    TipoVuelo = 9;
    DiaCompeticion = 1;
    DiaMapa = 0;
    NumDiasTarea = 0;
    DibujandoTarea = false;
    List1Drawing = false;
    List1Items = {"Your task for today: No task", "", "Use 'New' button to define your circuit.", "",
                  "  Left-click for new waypoints; Right-click to end."};
}

// A left click adds a point until the route is full, and a right click ends the drawing once there
// is more than the home airfield. A right click before that, or any other button at any time,
// cancels the task and deletes its file.
void drawing_click(int button, float x, float y) {
    if (NumPuntosRuta == 1) List1Items = {"Points:          Longitud/Latitud      Dis       Description"};
    if (button == kLeft && NumPuntosRuta < kMostRoutePoints) add_turnpoint(x, y);
    // A click too many on a full route must not throw the drawn task and the club's file away.
    else if (button == kLeft) return;
    else if (button == kRight && NumPuntosRuta > 1) end_drawing();
    else cancel_drawing();
}

// A click far from the centre moves the view halfway there and keeps the zoom; a nearer one
// centres on the point and zooms. With CeldasVista 50 and cells of 90 m the margin is 3600 m, so a
// click 4000 m east pans by 2000 m. X is tested first, so a click in a far corner pans along x
// alone.
void navigation_click(int button, float x, float y) {
    const float old_x = PosicionCamara.x, old_z = PosicionCamara.z;
    const float px = PixelAMundoX(x), pz = PixelAMundoZ(y);
    const float margin_x = 0.8f * static_cast<float>(CeldasVista) * TamCeldaX;
    const float margin_z = 0.8f * static_cast<float>(CeldasVista) * TamCeldaZ;
    if (px - old_x > margin_x || old_x - px > margin_x) {
        PosicionCamara.x = (px + old_x) / 2;
    } else if (pz - old_z > margin_z || old_z - pz > margin_z) {
        PosicionCamara.z = (pz + old_z) / 2;
    } else {
        PosicionCamara.x = px;
        PosicionCamara.z = pz;
        // A smaller ZoomMapa is a closer view. Left takes 10 off but stops at 2, so 8 gives 2; the
        // other limit keeps the sum within 16 bits.
        if (button == kLeft) ZoomMapa = static_cast<int16_t>(std::max(ZoomMapa - 10, 2));
        else ZoomMapa = static_cast<int16_t>(std::min(ZoomMapa + 10, int{std::numeric_limits<int16_t>::max()}));
    }
    rebuild_map_layers();
}

// The imported waypoint, or without any the airfield, nearest the pointer within reach. The
// reach is a squared distance (m^2) that grows with the view, not a length.
void find_point_under(float wx, float wz) {
    // Cleared first, so a pointer with nothing in reach leaves no stale index behind.
    ComputerWaypoint = -1;
    const auto nearest = [wx, wz](double threshold_m2, int32_t first, int32_t last, auto position) {
        double best = threshold_m2;
        for (int32_t i = first; i <= last; ++i) {
            const auto [x, z] = position(i);
            const double d = (double{x} - wx) * (double{x} - wx) + (double{z} - wz) * (double{z} - wz);
            // The reach shrinks to each hit, which leaves the nearest point; of two equally near,
            // the lower index stays.
            if (d < best) best = d, ComputerWaypoint = i;
        }
    };
    if (NumWaypoints > 0) {
        // With CeldasVista 50 and 90 m cells the limit is 367200 m^2, a reach of about 606 m.
        // Waypoints count from 1, airfields below from 0.
        if (NumPuntosVista > 0)
            nearest(1.02 * 80 * CeldasVista * TamCeldaX, 1, NumWaypoints,
                    [](int32_t i) { return std::pair{Waypoints[i].x, Waypoints[i].z}; });
    } else {
        nearest(1.02 * 250 * CeldasVista * TamCeldaX, 0, NumBases - 1,
                [](int32_t i) { return std::pair{Bases[i].position.x, Bases[i].position.z}; });
    }
}

void readouts(float x, float y) {
    const float wx = PixelAMundoX(x), wz = PixelAMundoZ(y);
    // The cell indices run from 0 to Celdas_NX + 1, so a pointer beyond the edge reads the border
    // cell. At 90 m a cell, 200 m falls in cell 2.
    const int32_t i = std::clamp(static_cast<int32_t>(std::floor(wx / TamCeldaX)), 0, int32_t{Celdas_NX} + 1);
    const int32_t j = std::clamp(static_cast<int32_t>(std::floor(wz / TamCeldaZ)), 0, int32_t{Celdas_NZ} + 1);
    const float height = Celdas.contains(i, j) ? Celdas(i, j).height : 0.0f;
    CaptionLPosicion = "(" + Formatea_Numero(wx / 1000, "####.0") + " km," + Formatea_Numero(wz / 1000, "####.0") +
                       " km) " + Formatea_Numero(RefAltitude + height, "####0") + " mts";
    float lon = 0, lat = 0;
    mundo_a_geo(wx, wz, lon, lat);
    CaptionLongLat = Texto_Longitud(lon) + "  " + Texto_Latitud(lat) + "  DEC= " + Formatea_Numero(MagVariation, "##0.00");
    find_point_under(wx, wz);
}

}  // namespace

void P3D_MouseDown(int button, int /*shift*/, float x, float y) {
    File1Visible = false;
    // The cell size divides in the readouts and scales the margins, so a press does nothing more
    // while it is zero.
    if (TamCeldaX == 0 || TamCeldaZ == 0) return;
    if (vista_3d()) {
        RatonX = x, RatonY = y;
        ArrastrandoVista = true;
        return;
    }
    // The weather view edits its elements with its own handler.
    if (vista_mundo()) return;
    if (DibujandoTarea) drawing_click(button, x, y);
    else navigation_click(button, x, y);
}

void P3D_MouseMove(int /*button*/, int /*shift*/, float x, float y) {
    if (vista_3d()) {
        if (!ArrastrandoVista) return;
        const float ho = static_cast<float>(P3DHeight);
        // The drag is measured against the window's height: 60 pixels down in a window of 600 add
        // 0.2 radians.
        ElevacionVista += 2 * (y - RatonY) / ho;
        if (ElevacionVista > kHalfPi99) ElevacionVista = kHalfPi99;
        // The height, not the width, scales the turn too, so both axes turn alike.
        AzimutVista -= 2 * (x - RatonX) / ho;
        // The next move counts from here; otherwise each step would add the whole drag again.
        RatonX = x, RatonY = y;
        return;
    }
    if (vista_mundo() || TamCeldaX == 0 || TamCeldaZ == 0) return;
    readouts(x, y);
}

void P3D_MouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
    if (vista_3d()) ArrastrandoVista = false;
}

}  // namespace vant
