#pragma once
// The scenery's weather elements ("Weather.dat"), their motion with the weather time, the
// pressure field they make and the session wind derived from it.
#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/table.h"

namespace vant {

// One weather element; 216 bytes on file, members in file order. Track point k is the element
// at the start of weather day k (point 1 = day index 0).
struct Tipo_Meteo {
    int16_t points_used = 0;     // daily points in use, 1..20
    int16_t type = 0;            // 1 low, 2 high, 3 cold front, 4 warm front, 0 free slot
    int16_t owning_low = 0;      // fronts: index in Meteo of the low that places them
    int16_t current_value = 0;   // pressure value now: negative for a low, positive for a high
    float current_x = 0;         // weather-map units (fractions of the scenery's extent)
    float current_z = 0;
    std::array<int16_t, 20> values{};   // points 1..20 at index 0..19
    std::array<float, 20> x_track{};
    std::array<float, 20> z_track{};

    int16_t value_at(int32_t point) const { return values[static_cast<size_t>(point - 1)]; }
    float x_at(int32_t point) const { return x_track[static_cast<size_t>(point - 1)]; }
    float z_at(int32_t point) const { return z_track[static_cast<size_t>(point - 1)]; }

    static void members(auto& self, auto&& field) {
        field(self.points_used); field(self.type); field(self.owning_low); field(self.current_value);
        field(self.current_x); field(self.current_z);
        field(self.values); field(self.x_track); field(self.z_track);
    }
};
constexpr size_t kMeteoRecordBytes = 216;
constexpr int16_t kMeteoTrackPoints = 20;

extern OneBasedTable<Tipo_Meteo> Meteo;   // 1..NumMeteo
extern int16_t NumMeteo;
extern float TiempoMeteo;                 // days: integer part the day index from 0, fraction the time
extern bool MeteoActivo;                  // weather elements in force for this session
extern float VientoModulo;                // m/s
extern float VientoRumbo;                 // degrees, the direction the wind comes from
// s, half-period of the cloud shadows' cross-fade (the weather update's SemiPeriodoNubes); the
// weather update and the loop's start set it, the terrain's fade step reads it.
extern float PeriodoSombras;

// Loads CarpetaEscenario & "Weather.dat". A missing or damaged file leaves no elements, weather
// time 0 and MeteoActivo false; a damaged one gives false.
bool Lee_Meteo();
// Moves every element to weather time t (days).
void Meteo_Hora(float t);
// The pressure field at (x, z) in weather-map units.
float Meteo_En_Punto(float x, float z);
// Wind speed (m/s) at (x, z); direction receives the direction it comes from, in degrees.
float Viento_En_Punto(float x, float z, float& direction);
// Brings the weather time up to date, moves the elements and sets the session wind and with it
// PeriodoSombras.
void Actualiza_Meteo();
// The time the wind takes to carry the clouds 480 m, at most a minute; a minute in calm air.
float shadow_half_period(float wind_speed);

void reset_weather_globals();

}  // namespace vant
