/*
 * Turns mouse presses, moves and releases on the weather map into edits of the Meteo table.
 * ModoMeteo routes a press: 0 selects an element to drag or to open in the value box, while
 * another value places a new element and then its later days. MeteoElegido and PuntoElegido carry
 * the chosen element and its 1-based day from one event to the next. A drag is stored only on
 * release; until then just the cursor globals follow the mouse.
 */
#include <algorithm>

#include "map/weather.h"
#include "records/records.h"

namespace vant {

bool ArrastrandoMeteo = false;
float CursorX = 0, CursorY = 0;
float CursorMundoX = 0, CursorMundoZ = 0;

namespace {

constexpr int kLeft = 1, kRight = 2;

float lon_at(float x) { return LonW(x, static_cast<float>(P3DWidth), static_cast<float>(P3DHeight)); }
float lat_at(float y) { return LatW(y, static_cast<float>(P3DWidth), static_cast<float>(P3DHeight)); }
float world_x(float x) { return xWorld(lon_at(x)) + OrigenMundoX; }
float world_z(float y) { return yWorld(lat_at(y)) + OrigenMundoZ; }

bool element_in_table(int32_t k) { return k >= 1 && k <= NumMeteo && Meteo.contains(k); }

void end_placing() {
    MeteoElegido = 0;
    ModoMeteo = 0;
    weather_entries.enable_modes();
    ArrastrandoMeteo = false;
}

void open_box(float x, float y) {
    const Tipo_Meteo& m = Meteo[MeteoElegido];
    value_box.x = x, value_box.y = y;
    // Values are kept as the difference from 1000 mBar, so a stored -15 stands for 985.
    const std::string value = std::to_string(m.value_at(PuntoElegido) + 1000);
    switch (m.type) {
        case 1: value_box.open = 1, value_box.text = value; break;
        case 2: value_box.open = 2, value_box.text = value; break;
        case 3: value_box.open = 3, value_box.text = "Cold front"; break;
        case 4: value_box.open = 3, value_box.text = "Warm front"; break;
        default: break;
    }
    // Unlike end_placing, this leaves MeteoElegido set, and while it is nonzero Paso_Tiempo_Meteo
    // does not move the elements.
    ModoMeteo = 0;
    weather_entries.enable_modes();
    ArrastrandoMeteo = false;
}

void select_press(int button, float x, float y) {
    MeteoElegido = iMeteo(lon_at(x), lat_at(y), 0);
    if (button == kRight && MeteoElegido > 0 && element_in_table(MeteoElegido) && PuntoElegido >= 1)
        open_box(x, y);
    else
        ArrastrandoMeteo = true;
}

// The first left press makes the element; each further one gives it the next day's position.
void place_press(float x, float y) {
    if (MeteoElegido == 0) {
        MeteoElegido = iMeteo(lon_at(x), lat_at(y), ModoMeteo);
        if (MeteoElegido == 0) return end_placing();
        weather_to_first_day();
        return;
    }
    if (!element_in_table(MeteoElegido)) return end_placing();
    // The lower bound 2 protects the first day's point and keeps p - 1 valid below; at the last
    // day further presses move that same point.
    PuntoElegido = static_cast<int16_t>(std::clamp<int>(PuntoElegido + 1, 2, kMeteoTrackPoints));
    Tipo_Meteo& m = Meteo[MeteoElegido];
    m.points_used = PuntoElegido;
    const size_t p = static_cast<size_t>(PuntoElegido - 1);
    // The new day needs a nonzero value, because a value of 0 reads as a day without a point.
    m.values[p] = m.values[p - 1];
    m.x_track[p] = world_x(x);
    m.z_track[p] = world_z(y);
}

}  // namespace

void weather_mouse_down(int button, float x, float y) {
    if (value_box.open != 0) {
        value_box = {};
        return;
    }
    if (ModoMeteo == 0) return select_press(button, x, y);
    if (button == kLeft) return place_press(x, y);
    if (MeteoElegido > 0) end_placing();
}

void weather_mouse_move(float x, float y) {
    CursorX = x, CursorY = y;
    CursorMundoX = world_x(x);
    CursorMundoZ = world_z(y);
    weather_labels.Label4 = position_text(x, y, CursorMundoX, CursorMundoZ);
}

// The release point is taken against the scenery origin as the view is now.
void weather_mouse_up(float x, float y) {
    if (ArrastrandoMeteo && ModoMeteo == 0 && element_in_table(MeteoElegido) && PuntoElegido > 0 &&
        PuntoElegido <= kMeteoTrackPoints) {
        Tipo_Meteo& m = Meteo[MeteoElegido];
        const size_t p = static_cast<size_t>(PuntoElegido - 1);
        m.x_track[p] = xWorld(lon_at(x)) - xWorld(Lon0);
        m.z_track[p] = yWorld(lat_at(y)) - yWorld(Lat0);
        // Letting go of the element lets the frame step move the elements again.
        MeteoElegido = 0;
    }
    ArrastrandoMeteo = false;
}

}  // namespace vant
