// "Weather.dat" as the map reads it: the elements a garbled file leaves go through the map's own
// steps (back to the first day, the isobars, the wind readout, picking, a few frames of weather
// time), and what the map would save of them reads back.
#include <array>
#include <string>
#include <vector>

#include "map/map.h"
#include "map/weather.h"
#include "platform/clock/clock.h"
#include "records/records.h"
#include "runtime/binary_record.h"
#include "runtime/paths.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

using namespace vant;

// Seeds in the layout the starter world's scenery carries: the weather time, the element count,
// then each element with its tracks (a low, a high and a front owned by the low).
std::vector<std::string> vant_fuzz_seeds() {
    BinaryWriter w;
    w.put(0.5f);
    w.put(int16_t{3});
    for (int16_t type : {int16_t{1}, int16_t{2}, int16_t{3}}) {
        Tipo_Meteo m;
        m.points_used = 5;
        m.type = type;
        m.owning_low = type == 3 ? 1 : 0;
        for (int k = 0; k < 5; ++k) {
            m.values[static_cast<size_t>(k)] = static_cast<int16_t>(type == 2 ? 20 + k : -30 + 3 * k);
            m.x_track[static_cast<size_t>(k)] = -1.5f + 0.4f * static_cast<float>(k);
            m.z_track[static_cast<size_t>(k)] = 0.2f * static_cast<float>(k) - (type == 2 ? 1.0f : 0.0f);
        }
        w.put(m);
    }
    return {w.bytes()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing::TempProgramFolder folder;
    reset_records_globals();
    reset_map_globals();
    folder.write("Terrain/Vantia/Weather.dat", std::string(reinterpret_cast<const char*>(data), size));
    CarpetaEscenario = program_folder() + "\\Terrain\\Vantia\\";
    AnchoTerrenoKm = LargoTerrenoKm = 160;
    Lon0 = 355, Lat0 = 38, EscalaX = 0.79f;
    P3DWidth = 800, P3DHeight = 500;
    UsarMeteo = true;
    if (!Lee_Meteo()) return 0;
    // Back to the first day contours the isobars; contouring them once more gave nothing new and
    // took half of every input's time.
    weather_to_first_day();
    float direction = 0;
    Viento_En_Punto(0.1f, 0.1f, direction);
    iMeteo(-4.5f, 38.5f, 0);
    iMeteo(-4.5f, 38.5f, 1);

    FixedClock clock;
    clock.ms = 1000;
    NowMs = 1000;
    DiaFinMeteo = -1;
    MeteoEnMarcha = true;
    MeteoEnBucle = size % 2 == 0;
    std::array<bool, 10> shown{};
    WeatherLabels labels;
    for (int frame = 0; frame < 4; ++frame) {
        clock.ms += 700;
        Paso_Tiempo_Meteo(shown, clock, labels);
    }

    folder.write("Terrain/Vantia/Weather.dat", weather_file_bytes());
    if (!Lee_Meteo()) __builtin_trap();
    return 0;
}
