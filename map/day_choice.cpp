#include <cmath>

#include "map/map.h"
#include "map/planning.h"
#include "menu/menu.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/conversions.h"

namespace vant {

static void wind_from_weather_field() {
    VientoModulo = Viento_En_Punto(0.1f, 0.1f, VientoRumbo);
    constexpr double kPi = 3.14159265;
    VientoX = static_cast<float>(VientoModulo * std::sin(VientoRumbo * kPi / 180 + kPi));
    VientoZ = static_cast<float>(VientoModulo * std::cos(VientoRumbo * kPi / 180 + kPi));
}

DayChoiceTexts zone_and_wind_texts() {
    DayChoiceTexts t;
    t.start = TipoSalida, t.turnpoint = TipoViraje, t.finish = TipoLlegada;
    t.start_tip = "Radius = " + texto_numero(RadioSalida) + " meters";
    if (TipoViraje == "FAI_Sector") t.turnpoint_tip = "Radius = " + texto_numero(RadioSector) + " meters";
    else if (TipoViraje == "Cylinder") t.turnpoint_tip = "Radius = " + texto_numero(RadioCilindro) + " meters";
    else t.turnpoint_tip = "Radius = " + texto_numero(RadioSector) + " & " + texto_numero(RadioCilindro) + " meters";
    t.finish_tip = "Radius = " + texto_numero(RadioLlegada) + " meters";
    t.wind_kmh = std::to_string(round_to_int16(VientoModulo * 3.6));
    t.wind_deg = std::to_string(static_cast<int32_t>(int_part(VientoRumbo)));
    return t;
}

// A snapshot belongs to the task shown when its route has as many points, the rule that drops a
// day track of another task: a quick flight's snapshot (no route) must not replace the listed task.
void read_session_of_shown_task() {
    std::string bytes;
    SnapshotContents s;
    // The track shown is the day's last flight: the one this run launched on that day, else the
    // one the resume snapshot keeps.
    const FlownGlider* launched = launched_glider(NombreClub, DiaMapa);
    if (PuedeReanudar && DiaMapa == DiaCompeticion && read_file(snapshot_path(), bytes) && parse_snapshot(bytes, s) &&
        s.route_points == NumPuntosRuta) {
        restore_snapshot(s);
        igc_glider = launched ? *launched : Gliders.contains(1) ? flown_glider_of(Gliders[1], Gliders[1].Slot) : FlownGlider{};
        return;
    }
    NumGliders = 0;
    NumGlidersDot = 0;
    // A day this run did not launch was flown in an earlier one: what the day kept names its
    // glider.
    igc_glider = launched ? *launched : day_glider(DiaMapa);
}

bool List2_Click(int selected_index) {
    if (IgnoraCambioDia) return false;
    IndiceTraza = 0;
    if (selected_index + 1 == DiaMapa) return false;
    DiaMapa = static_cast<int16_t>(selected_index + 1);
    TiempoMeteo = static_cast<float>((DiaMapa - 1) + 0.5);
    Meteo_Hora(TiempoMeteo);
    MeteoParado = false;
    MeteoEnMarcha = false;
    NumTraza = 0;
    if (MeteoActivo) wind_from_weather_field();
    Lee_Tarea_Menu(DiaMapa);
    if (NumDiasTarea != 0) Lee_Traza_Dia(DiaMapa);
    CBarographEnabled = !(DiaMapa > NumDiasTarea || NumTraza < 2);
    read_session_of_shown_task();
    frame_task_view();
    rebuild_map_layers();
    return true;
}

}  // namespace vant
