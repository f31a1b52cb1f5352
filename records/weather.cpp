#include "records/weather.h"

#include <algorithm>
#include <cmath>

#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/binary_record.h"
#include "runtime/conversions.h"
#include "runtime/dates.h"
#include "runtime/paths.h"

namespace vant {

OneBasedTable<Tipo_Meteo> Meteo{"Meteo"};
int16_t NumMeteo = 0;
float TiempoMeteo = 0;
bool MeteoActivo = false;
float VientoModulo = 0;
float VientoRumbo = 0;
float PeriodoSombras = 0;

namespace {

constexpr float kPi = 3.14159265f;
constexpr int16_t kLow = 1, kHigh = 2, kColdFront = 3, kWarmFront = 4;
constexpr float kCalmWindMs = 3.0f;

// The track point a damaged table (a peer's, say) could name is kept inside the track.
int32_t last_point(const Tipo_Meteo& m) { return std::clamp<int32_t>(m.points_used, 1, kMeteoTrackPoints); }

bool valid_element(const Tipo_Meteo& m, int16_t count) {
    if (m.points_used < 1 || m.points_used > kMeteoTrackPoints) return false;
    if (m.type == kColdFront || m.type == kWarmFront) return m.owning_low >= 1 && m.owning_low <= count;
    return true;
}

// Reads the whole file into a fresh table; false on any inconsistency, the globals untouched.
bool read_weather_file(const std::string& bytes, float& time, OneBasedTable<Tipo_Meteo>& table, int16_t& count) {
    BinaryReader reader(bytes);
    reader.get(time);
    reader.get(count);
    if (!reader.ok() || count < 0 || !std::isfinite(time)) return false;
    if (reader.remaining() < static_cast<size_t>(count) * kMeteoRecordBytes) return false;
    table.redim(count);
    for (int32_t i = 1; i <= count; ++i) {
        Tipo_Meteo& m = table[i];
        reader.get(m);
        if (!reader.ok() || !valid_element(m, count)) return false;
        m.current_x = m.x_at(1);
        m.current_z = m.z_at(1);
        m.current_value = m.value_at(1);
    }
    return true;
}

float low_contribution(float cx, float cz, float value, float x, float z, float s) {
    const float d = std::sqrt((cz - z) * (cz - z) + (cx - x) * (cx - x));
    const float p = d * s * 80 + value;
    return p < 0 ? p : 0;
}

float high_contribution(float cx, float cz, float value, float x, float z, float s) {
    const float d = std::sqrt((cz - z) * (cz - z) + (cx - x) * (cx - x));
    const float r = d * s;
    const float p = value - 50 * r - 10 / (r + 1);
    return p > 0 ? p : 0;
}

}  // namespace

bool Lee_Meteo() {
    TiempoMeteo = 0;
    NumMeteo = 0;
    Meteo.clear();
    bool ok = true;
    const std::string path = real_path(CarpetaEscenario + "Weather.dat");
    std::string bytes;
    if (file_exists(path) && read_file(path, bytes)) {
        float time = 0;
        int16_t count = 0;
        OneBasedTable<Tipo_Meteo> table;
        ok = read_weather_file(bytes, time, table, count);
        if (ok) {
            TiempoMeteo = time;
            NumMeteo = count;
            Meteo = std::move(table);
        }
    }
    MeteoActivo = UsarMeteo && NumMeteo > 0;
    return ok;
}

// Only days 1..19 move: the element heads for the next day's point while that point is set;
// point 20 is stored but never reached.
void Meteo_Hora(float t) {
    if (!(t >= 0)) t = 0;   // only a damaged file gives a negative time
    if (!(t < kMeteoTrackPoints - 2)) return;
    const int32_t h = static_cast<int32_t>(std::floor(t));
    const float f = t - static_cast<float>(h);
    for (int32_t i = 1; i <= NumMeteo && i <= Meteo.upper(); ++i) {
        Tipo_Meteo& m = Meteo[i];
        const int16_t next = m.value_at(h + 2);
        if (next == 0) continue;
        const int16_t now = m.value_at(h + 1);
        m.current_value = round_to_int16(f * static_cast<float>(next - now) + now);
        m.current_x = f * (m.x_at(h + 2) - m.x_at(h + 1)) + m.x_at(h + 1);
        m.current_z = f * (m.z_at(h + 2) - m.z_at(h + 1)) + m.z_at(h + 1);
    }
}

float Meteo_En_Punto(float x, float z) {
    if (AnchoTerrenoKm == 0) return 0;
    const float s = AnchoTerrenoKm / 160;
    float sum = 0;
    for (int32_t i = 1; i <= NumMeteo && i <= Meteo.upper(); ++i) {
        const Tipo_Meteo& m = Meteo[i];
        const float v = m.current_value;
        if (m.type == kLow) {
            sum += low_contribution(m.current_x, m.current_z, v, x, z, s);
            // A low that crosses the whole map is repeated a track's length to each side, so
            // that the field does not end where the low has not yet arrived or already left.
            const int32_t last = last_point(m);
            if (last > 1 && m.x_at(1) < -2 / s) {
                const float w = m.x_at(last) - m.x_at(1);
                sum += low_contribution(m.current_x - w, m.z_at(1), v, x, z, s);
                sum += low_contribution(m.current_x + w, m.z_at(last), v, x, z, s);
            }
        } else if (m.type == kHigh) {
            sum += high_contribution(m.current_x, m.current_z, v, x, z, s);
        }
    }
    return sum;
}

// The differences over the 0.01 step are used as they stand, not divided by the step: the 5.5
// factor was tuned on them.
float Viento_En_Punto(float x, float z, float& direction) {
    const float p0 = Meteo_En_Punto(x, z);
    const float dx = Meteo_En_Punto(x + 0.01f, z) - p0;
    const float dz = Meteo_En_Punto(x, z + 0.01f) - p0;
    const float speed = 5.5f * std::sqrt(dx * dx + dz * dz);
    const float lat = Lat0 + z / 0.2f * AnchoTerrenoKm / 111.12f;
    const float heading = lat >= 0 ? Angulo_Componentes(dz, -dx) : Angulo_Componentes(-dz, dx);
    direction = heading * 180 / kPi;
    return speed;
}

void Actualiza_Meteo() {
    if (NumMeteo == 0) return;
    if (ModoRed != 0 || std::abs(TipoVuelo) > 9) {
        const DateParts now = split_date(FechaVuelo);
        TiempoMeteo = static_cast<float>((DiaCompeticion - 1) + (now.hour + now.minute / 60.0) / 24);
    }
    Meteo_Hora(TiempoMeteo);
    VientoModulo = Viento_En_Punto(0.1f, 0.1f, VientoRumbo);
    if (VientoModulo == 0) VientoModulo = kCalmWindMs;
    VientoX = VientoModulo * std::sin(VientoRumbo * kPi / 180 + kPi);
    VientoZ = VientoModulo * std::cos(VientoRumbo * kPi / 180 + kPi);
    PeriodoSombras = shadow_half_period(VientoModulo);
}

float shadow_half_period(float wind_speed) {
    if (!(wind_speed > 0)) return 60;
    return std::min(60 / wind_speed * 8, 60.0f);   // 480 / speed, in the order the original rounds
}

void reset_weather_globals() {
    Meteo.clear();
    NumMeteo = 0;
    TiempoMeteo = 0;
    MeteoActivo = false;
    VientoModulo = 0;
    VientoRumbo = 0;
    PeriodoSombras = 0;
}

}  // namespace vant
