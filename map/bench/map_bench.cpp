// Redraws the map view with every layer on the fixture scenery, on the real device.
#include <benchmark/benchmark.h>

#include "map/map.h"
#include "map/map_load.h"
#include "map/tests/map_fixture.h"
#include "records/records.h"

namespace vant {

static void BM_MapFrame(benchmark::State& state) {
    testing::TempProgramFolder folder;
    test::make_fixture_scenery(folder);
    test::RealDevice gl(512);
    if (!gl.device) {
        state.SkipWithError("no display for a GL window");
        return;
    }
    MapDevice = gl.device.get();
    P3DWidth = P3DHeight = AnchoVentana3D = AltoVentana3D = 512;
    if (!Carga_Mapa()) {
        state.SkipWithError("map did not load");
        return;
    }
    NumPuntosRuta = 3;
    Ruta.redim(4);
    Ruta[0] = Ruta[1] = Ruta[4] = {test::kAirfieldX, 0, test::kAirfieldZ};
    Ruta[2] = {16000, 0, 24000};
    Ruta[3] = {22000, 0, 16000};
    TipoSalida = "FAI", TipoViraje = "Both", TipoLlegada = "Cylinder";
    NumTraza = 200;
    Traza.redim(200);
    for (int i = 1; i <= 200; ++i) Traza[i] = {8000.0f + 60 * i, 500.0f + 5 * i, 16000.0f + 30 * i, 0, 0};
    ZoomMapa = 8;
    rebuild_map_layers();
    for (auto _ : state) {
        Timer1_Timer();
        gl.device->read_pixels(0, 0, 1, 1);   // waits for the frame to finish
    }
    reset_map_globals();
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMillisecond);

}  // namespace vant
