#include <algorithm>
#include <cmath>

#include "map/weather.h"
#include "platform/clock/clock.h"
#include "records/records.h"

namespace vant {

bool MeteoEnBucle = false;
int16_t DiaMeteo = 0;
int16_t DiaFinMeteo = -1;
float VientoLocal = 0;
float RumboVientoLocal = 0;

namespace {

// The elements move at time t only while some element has the next day's point; from day
// index 18 on no element moves, so playing always ends there.
bool elements_move_at(float t) {
    if (!(t >= 0)) t = 0;
    if (!(t < kMeteoTrackPoints - 2)) return false;
    const int32_t next = static_cast<int32_t>(std::floor(t)) + 2;
    for (int32_t k = 1; k <= NumMeteo && k <= Meteo.upper(); ++k)
        if (Meteo[k].value_at(next) != 0) return true;
    return false;
}

void show(std::array<bool, 10>& b, int i, bool shown) { b[static_cast<size_t>(i)] = shown; }

// Only a damaged file gives a weather time outside any day index; it is kept inside the range
// the day index and the readout can hold.
double bounded_days(float t) { return std::clamp(static_cast<double>(t), -30000.0, 30000.0); }

// Step 3 of the frame: the stop day reached ends playing.
void stop_at_end_day(std::array<bool, 10>& b) {
    if (DiaMeteo != DiaFinMeteo) return;
    DiaFinMeteo = -1;
    MeteoEnMarcha = false;
    show(b, 9, false), show(b, 8, false), show(b, 7, true), show(b, 6, true);
}

void write_readouts(WeatherLabels& labels) {
    labels.Label4 = position_text(CursorX, CursorY, CursorMundoX, CursorMundoZ);
    labels.Label5 = weather_time_text(TiempoMeteo);
    VientoLocal = Viento_En_Punto(CursorMundoX, CursorMundoZ, RumboVientoLocal);
    labels.Label6 = wind_text(VientoLocal, RumboVientoLocal);
}

// One weather day passes in 10 s; a gap of 10 s or more (the view was away) advances nothing.
void advance(Clock& clock) {
    const uint32_t now = clock.milliseconds();
    const int32_t elapsed = static_cast<int32_t>(now - static_cast<uint32_t>(NowMs));
    NowMs = static_cast<int32_t>(now);
    const float delta_s = static_cast<float>(elapsed) / 1000;
    if (!MeteoParado && MeteoEnMarcha && delta_s < 10) TiempoMeteo += delta_s / 10;
}

}  // namespace

std::string weather_time_text(float tiempo) {
    // Rounded once to whole minutes, so that the last half minute of an hour reads as the next
    // hour and never as minute 60.
    const long long minutes = static_cast<long long>(std::floor(bounded_days(tiempo) * 1440 + 0.5));
    long long day = minutes / 1440, in_day = minutes % 1440;
    if (in_day < 0) in_day += 1440, --day;   // days count down from the floor, as Int does
    return "Day " + std::to_string(day + 1) + " " + std::to_string(in_day / 60) + ":" +
           Formatea_Numero(static_cast<double>(in_day % 60), "00");
}

std::string wind_text(float speed_ms, float direction_deg) {
    return "Wind " + Formatea_Numero(static_cast<double>(speed_ms) * 3.6, "##0") + " km/h " +
           Formatea_Numero(direction_deg, "###0.0");
}

std::string position_text(float px, float py, float world_x, float world_z) {
    if (P3DWidth <= 0 || P3DHeight <= 0) return {};
    const float p = Meteo_En_Punto(world_x, world_z) + 1000.0f;
    return Texto_Longitud(LonW(px, static_cast<float>(P3DWidth), static_cast<float>(P3DHeight))) + "  " +
           Texto_Latitud(LatW(py, static_cast<float>(P3DWidth), static_cast<float>(P3DHeight))) + " " +
           Formatea_Numero(p, "###0") + "mBar";
}

// The labels and the day show the time before this frame's advance; the elements reach the
// advanced time in the next frame.
void Paso_Tiempo_Meteo(std::array<bool, 10>& b, Clock& clock, WeatherLabels& labels) {
    const float t = TiempoMeteo;
    if (NumMeteo > 0) show(b, 7, !MeteoEnMarcha);
    DiaMeteo = static_cast<int16_t>(std::floor(bounded_days(t)));
    stop_at_end_day(b);
    if (MeteoEnMarcha) show(b, 8, true);
    MeteoParado = true;
    if (MeteoElegido == 0) {
        MeteoParado = !elements_move_at(t);
        Meteo_Hora(t);
    }
    write_readouts(labels);
    advance(clock);
    if (MeteoParado && MeteoEnBucle) TiempoMeteo = 0;
    if (MeteoParado && !MeteoEnBucle && NumMeteo > 0)
        show(b, 5, true), show(b, 6, false), show(b, 7, true), show(b, 8, false), show(b, 9, false);
}

}  // namespace vant
