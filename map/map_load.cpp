#include "map/map_load.h"
#include "menu/forms.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "map/map.h"
#include "map/weather.h"
#include "menu/menu.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"

namespace vant {


static void start_weather() {
    NumTraza = 0;
    ZoomMundo = 0;
    MeteoParado = false;
    MeteoEnMarcha = false;
    NumVerticesIsobaras = 0;
    Lee_Meteo();
    DistanciaCamara = 1000;
    AzimutVista = -3.14159265f;
    ElevacionVista = 0.28436011f;
    IndiceTraza = 0;
    TiempoMeteo = static_cast<float>((DiaCompeticion - 1) + 0.5);
    Meteo_Hora(TiempoMeteo);
    if (MeteoActivo) {
        constexpr double kPi = 3.14159265;
        VientoModulo = Viento_En_Punto(0.1f, 0.1f, VientoRumbo);
        VientoX = static_cast<float>(VientoModulo * std::sin(VientoRumbo * kPi / 180 + kPi));
        VientoZ = static_cast<float>(VientoModulo * std::cos(VientoRumbo * kPi / 180 + kPi));
    }
}

// The task and day by menu state: a club free flight reads the club task file, a training
// task is built by the main window, a competition reads its day.
static void load_task_and_day() {
    const bool club = RamaCarrera == "Clubs";
    if (club && std::abs(TipoVuelo) == 9) {
        TipoVuelo = 9;
        int16_t day = 1;
        if (Existe_Fichero(club_task_path())) Lee_Tarea_Menu(day);
    } else if (club) {
        Tareas_Club();
        NumDiasTarea = 0;
    }
    if (club && NumDiasTarea == 0) {
        CBarographEnabled = false;
        Tareas_Club();
    } else {
        DiaMapa = DiaCompeticion != 0 ? DiaCompeticion : int16_t{1};
        Lee_Tarea_Menu(DiaMapa);
        if (NumDiasTarea != 0) Lee_Traza_Dia(DiaMapa);
        CBarographEnabled = DiaMapa <= NumDiasTarea && NumTraza >= 2;
    }
    read_session_of_shown_task();
}

// A zoom that rounds below 2 would draw an empty window on a small scenery.
static int16_t at_least_two(int16_t zoom) { return zoom < 2 ? int16_t{2} : zoom; }

void show_whole_scenery() {
    const int32_t window = CeldasVentana();
    ZoomMapa = at_least_two(window > 0 ? round_to_int16(8.0 * Celdas_NX / window) : 0);
    PosicionCamara.x = AnchoMapa() / 2 * 1000;
    PosicionCamara.z = LargoMapa() / 2 * 1000;
}

namespace {

// A point of the task as the view must hold it: where it is and how much room its name takes,
// starting at the point and hanging below it as the labels are drawn.
struct FramedPoint {
    float x = 0, z = 0;
    int name_width = 0, name_height = 0;   // pixels
};

std::vector<FramedPoint> task_points() {
    std::vector<FramedPoint> points;
    for (int32_t i = 1; i <= NumPuntosRuta + 1 && i <= Ruta.upper(); ++i) {
        const Tipo_Punto& p = Ruta[i];
        // A landing point never set (a drawing cancelled before it) is no place of the task.
        if (i == NumPuntosRuta + 1 && p.x == 0 && p.z == 0) continue;
        const std::string name = NombresTarea.contains(i) ? NombresTarea[i] : std::string();
        FramedPoint f{p.x, p.z, 0, 0};
        if (FuenteMapa) {
            f.name_width = FuenteMapa->text_width(name);
            f.name_height = FuenteMapa->line_height();
        } else {
            f.name_width = 8 * static_cast<int>(name.size());
            f.name_height = 14;
        }
        points.push_back(f);
    }
    return points;
}

}  // namespace

void frame_task_view() {
    const std::vector<FramedPoint> points = task_points();
    if (points.empty() || TamCeldaX <= 0 || TamCeldaZ <= 0) {
        show_whole_scenery();
        return;
    }
    show_whole_scenery();
    // The widest view the mesh builder gives is the whole scenery across (a window of 8 cells a
    // zoom step): wider than the start view's zoom on a scenery larger than its tiles.
    const int16_t widest = std::max<int16_t>(ZoomMapa, static_cast<int16_t>(std::max(Celdas_NX, Celdas_NZ) / 8));
    const double w = std::max(1, AnchoVentana3D), h = std::max(1, AltoVentana3D);
    // Near a sixth of the view on each side: the cell the centre snaps to and the zone marks around
    // the points stay inside too.
    constexpr double kMargin = 0.15;
    for (int16_t zoom = 2;; zoom = static_cast<int16_t>(zoom + 2)) {
        const double span_x = 2.0 * TamCeldaX * 4 * zoom, span_z = 2.0 * TamCeldaZ * 4 * zoom;
        double left = HUGE_VAL, right = -HUGE_VAL, bottom = HUGE_VAL, top = -HUGE_VAL;
        for (const FramedPoint& p : points) {
            left = std::min(left, double{p.x});
            right = std::max(right, p.x + p.name_width * span_x / w);
            top = std::max(top, double{p.z});
            bottom = std::min(bottom, p.z - p.name_height * span_z / h);
        }
        const bool fits = right - left <= (1 - 2 * kMargin) * span_x && top - bottom <= (1 - 2 * kMargin) * span_z;
        if (fits || zoom >= widest) {
            ZoomMapa = zoom;
            PosicionCamara.x = static_cast<float>((left + right) / 2);
            PosicionCamara.z = static_cast<float>((bottom + top) / 2);
            return;
        }
    }
}

static void initial_view() {
    const int32_t window = CeldasVentana();
    ZoomMapa = at_least_two(window > 0 ? round_to_int16(static_cast<double>(Celdas_NX) / window) : 0);
    if (NumPuntosRuta > 0) frame_task_view();
    else if (PosicionCamara.x == 0 || PosicionCamara.y == 0) show_whole_scenery();
}

bool Carga_Mapa() {
    reset_weather_view_globals();
    start_weather();
    ComputerWaypoint = 0;
    NumPuntosVista = 0;
    CaptionM3DView = "3D View";
    CaptionMWeather = "Weather";
    if (!Carga_Texturas_Mapa()) return false;
    load_task_and_day();
    initial_view();
    if (InitializeMapa()) {
        InitializeEscala();
        InitializeRuta();
        InitializeTraza();
        InitializeWP();
        InitializeRios();
        InitializeCarreteras();
        InitializeBasesMapa();
        InitializeGliders_Dot();
    }
    InitializeWind();
    InitializeArMet();
    return true;
}

}  // namespace vant
