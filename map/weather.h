#pragma once
// The map's world weather view: the weather elements edited by menu, value box and mouse, the
// weather file, the isobars, the weather-time playback with its readouts, and the wind layers.
// The Qt controls that show this state are in map/weather_form.h.
//
// Weather positions live in the world-map plane: relative to the scenery origin, x east and z
// north, 0.2 units being the scenery's width in km in both directions.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "map/map.h"

namespace vant {

class Clock;

// ---- weather_view.cpp: the switch between the scenery map and the world view ------------------
extern float OrigenMundoX, OrigenMundoZ;      // minus the world-map position of the scenery origin
// The playback toolbar's image buttons 0..9: shown or hidden (the upper row 5..9 is what changes).
extern std::array<bool, 10> Picture1Visible;
// The six weather-editing menu entries: shown only in a club free flight; the mode entries
// enabled unless they are the active mode.
struct WeatherEntries {
    bool shown = false;
    bool MLow = true, MHigh = true, MColdfront = true, MWarmfront = true;
    void enable_modes() { MLow = MHigh = MColdfront = MWarmfront = true; }
};
extern WeatherEntries weather_entries;
// The three readouts under the view: position and pressure, day and time, wind.
struct WeatherLabels {
    bool shown = false;
    std::string Label4, Label5, Label6;
};
extern WeatherLabels weather_labels;
// The menu entry's click: the caption of MWeather decides the direction. The form has already
// given P3D its new size (P3DWidth, P3DHeight) when this runs.
void MWeather_Click();
// The world picture under the layers and the weather plan over them, inside Render_Mapa3D.
void Render_Mundo();
void Render_Plan_Meteo(Clock& clock);
// True when the element is a front whose low lies inside the table (a damaged file can name
// another); such a front is neither drawn nor given a ghost.
bool front_has_low(int32_t element);

// ---- weather_layers.cpp: picking and creating elements, the wind arrow and its spin buttons ----
extern int16_t PuntoElegido;                  // point (1..20) of the picked or new element
// lon, lat as LonW and LatW give them; mode 0 picks the nearest daily point within 0.09, 1..4
// creates a low, high, cold or warm front there. 0: nothing picked, or a front with no low.
int16_t iMeteo(float lon, float lat, int16_t mode);
void InitializeWind();
void InitializeArMet();
void Render_Wind();
// The two spin bars beside TMViento (km/h) and TRViento (degrees); bar_value is left at 1.
void HScroll1_Change(std::string& tm_viento, int& bar_value);
void HScroll2_Change(std::string& tr_viento, int& bar_value);

// ---- weather_edit.cpp: edit modes, the value boxes and "Clear" ----------------------------------
extern int16_t ModoMeteo;                     // 0 select and move, 1 low, 2 high, 3 cold, 4 warm front
extern int16_t MeteoElegido;                  // element selected or being placed, 0 none
// The value box open over the map: 0 none, 1 Combo1 (lows), 2 Combo2 (highs), 3 Combo3 (fronts).
struct ValueBox {
    int16_t open = 0;
    std::string text;                         // what the box shows when it opens
    float x = 0, y = 0;                       // where it opens, view pixels
};
extern ValueBox value_box;
const std::vector<std::string>& Combo1_List();
const std::vector<std::string>& Combo2_List();
const std::vector<std::string>& Combo3_List();
void MLow_Click();
void MHigh_Click();
void MColdfront_Click();
void MWarmfront_Click();
void MClear_Click();
// The chosen entry of the open box applied to point PuntoElegido of MeteoElegido.
void Combo1_Click(const std::string& choice);
void Combo2_Click(const std::string& choice);
void Combo3_Click(const std::string& choice);
// Every element back at its first daily point, weather time 0, isobars anew.
void weather_to_first_day();

// ---- weather_file.cpp ------------------------------------------------------------------------------
// The bytes of "Weather.dat" for the weather time and elements 1..NumMeteo.
std::string weather_file_bytes();
// "Save": writes CarpetaEscenario & "Weather.dat" whole. On failure the old file stays, a
// message names the file, and false comes back.
bool MSave_Click();

// ---- isobars.cpp --------------------------------------------------------------------------------
// The isobar segments of the current pressure field, two line vertices each, over the 51 x 51
// grid of half-width 800 / ancho_km. Empty for a zero width.
std::vector<LineVertex> contour_isobars(float ancho_km);
// Rebuilds BufferIsobaras; with no segment (or no width) the previous lines stay.
void Calcula_Isobaras();

// ---- weather_time.cpp: the weather-time step of every weather-view frame ------------------------
extern bool MeteoEnBucle;                     // playing loops back to weather time 0
extern int16_t DiaMeteo;                      // Int(TiempoMeteo) of the last weather-view frame
extern int16_t DiaFinMeteo;                   // day index where playing stops, -1 none
extern float VientoLocal;                     // m/s at the point last asked
extern float RumboVientoLocal;                // degrees
// Elements to the weather time, the three readouts, the clock and the advance; the toolbar's
// upper buttons follow the playback state.
void Paso_Tiempo_Meteo(std::array<bool, 10>& picture1_visible, Clock& clock, WeatherLabels& labels);
// "Day d h:mm" for a weather time in days; the minutes never read 60.
std::string weather_time_text(float tiempo);
// "Wind ##0 km/h ###0.0" for a speed in m/s and a direction in degrees.
std::string wind_text(float speed_ms, float direction_deg);
// The position and pressure readout for a view position and its world-map point.
std::string position_text(float px, float py, float world_x, float world_z);

// ---- weather_mouse.cpp: the weather branch of P3D's mouse handlers -------------------------------
extern bool ArrastrandoMeteo;                 // the next release may move the selected point
extern float CursorX, CursorY;                // last pointer position over the view, pixels
extern float CursorMundoX, CursorMundoZ;      // the world-map point under it
// button: 1 left, 2 right, 4 middle; x, y in view pixels.
void weather_mouse_down(int button, float x, float y);
void weather_mouse_move(float x, float y);
void weather_mouse_up(float x, float y);

// Start values of everything above; reset_map_globals does not know these.
void reset_weather_view_globals();

}  // namespace vant
