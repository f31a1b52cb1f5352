// The weather view's frame recontours the isobars every time nothing is selected: the contouring
// alone at several element counts, and whole weather frames beside the map frame of map_bench.
#include <benchmark/benchmark.h>

#include "map/map.h"
#include "map/map_load.h"
#include "map/tests/map_fixture.h"
#include "map/weather.h"
#include "platform/clock/clock.h"
#include "records/records.h"

namespace vant {

namespace {

// Lows and highs spread over the grid, each with three daily points.
void spread_elements(int count) {
    Meteo.redim(count);
    NumMeteo = static_cast<int16_t>(count);
    for (int k = 1; k <= count; ++k) {
        Tipo_Meteo& m = Meteo[k];
        m = {};
        m.type = static_cast<int16_t>(k % 2 == 1 ? 1 : 2);
        m.points_used = 3;
        for (size_t p = 0; p < 3; ++p) {
            m.values[p] = static_cast<int16_t>(m.type == 1 ? -20 - 5 * k : 20 + 5 * k);
            m.x_track[p] = -20.0f + 40.0f * static_cast<float>(k) / static_cast<float>(count + 1) + 0.5f * p;
            m.z_track[p] = (k % 3 - 1) * 8.0f;
        }
        m.current_value = m.values[0], m.current_x = m.x_track[0], m.current_z = m.z_track[0];
    }
}

}  // namespace

static void BM_ContourIsobars(benchmark::State& state) {
    reset_records_globals();
    AnchoTerrenoKm = LargoTerrenoKm = 32;
    spread_elements(static_cast<int>(state.range(0)));
    size_t vertices = 0;
    for (auto _ : state) vertices = contour_isobars(AnchoMapa()).size();
    state.counters["vertices"] = static_cast<double>(vertices);
    reset_records_globals();
}
BENCHMARK(BM_ContourIsobars)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

static void BM_WeatherFrame(benchmark::State& state) {
    testing::TempProgramFolder folder;
    test::make_fixture_scenery(folder);
    test::RealDevice gl(512);
    if (!gl.device) {
        state.SkipWithError("no display for a GL window");
        return;
    }
    FixedClock clock;
    clock_source = &clock;
    MapDevice = gl.device.get();
    P3DWidth = P3DHeight = AnchoVentana3D = AltoVentana3D = 512;
    if (!Carga_Mapa()) {
        state.SkipWithError("map did not load");
        return;
    }
    MWeather_Click();
    spread_elements(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        clock.ms += 10;
        Timer1_Timer();
        gl.device->read_pixels(0, 0, 1, 1);   // waits for the frame to finish
    }
    clock_source = nullptr;
    reset_map_globals();
}
BENCHMARK(BM_WeatherFrame)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace vant
