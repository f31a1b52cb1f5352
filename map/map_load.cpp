#include "map/map_load.h"
#include "menu/forms.h"

#include <cmath>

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

static void initial_view() {
    const int32_t window = CeldasVentana();
    ZoomMapa = at_least_two(window > 0 ? round_to_int16(static_cast<double>(Celdas_NX) / window) : 0);
    if (PosicionCamara.x == 0 || PosicionCamara.y == 0) show_whole_scenery();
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
