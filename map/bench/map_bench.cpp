// Redraws the map view with every layer on the real device: on the fixture scenery, and on the
// generated starter world with its club task.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "map/map.h"
#include "map/map_load.h"
#include "map/tests/map_fixture.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

namespace {

// Loads the map on a 512-pixel view of the real device; false, with the reason given to the
// benchmark, when it cannot.
bool load_map(benchmark::State& state, const test::RealDevice& gl) {
    if (!gl.device) {
        state.SkipWithError("no display for a GL window");
        return false;
    }
    MapDevice = gl.device.get();
    P3DWidth = P3DHeight = AnchoVentana3D = AltoVentana3D = 512;
    if (!Carga_Mapa()) {
        state.SkipWithError("map did not load");
        return false;
    }
    return true;
}

void redraw(benchmark::State& state, const test::RealDevice& gl) {
    rebuild_map_layers();
    for (auto _ : state) {
        Timer1_Timer();
        gl.device->read_pixels(0, 0, 1, 1);   // waits for the frame to finish
    }
    reset_map_globals();
}

}  // namespace

static void BM_MapFrame(benchmark::State& state) {
    testing::TempProgramFolder folder;
    test::make_fixture_scenery(folder);
    test::RealDevice gl(512);
    if (!load_map(state, gl)) return;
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
    redraw(state, gl);
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMillisecond);

static void BM_MapFrameStarterWorld(benchmark::State& state) {
    testing::TempProgramFolder folder;
    const std::string command = std::string(VANT_STARTER) + " " + folder.root().string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("the starter world was not generated");
        return;
    }
    reset_records_globals();
    reset_map_globals();
    RamaCarrera = "Clubs";
    NombreClub = "VantiaClub";
    ListaPilotos = "VantiaClub.txt";
    NombreEscenario = "Vantia.ter";
    CarpetaEscenario = program_folder() + "\\Terrain\\Vantia\\";
    TipoVuelo = 9;
    MiBase = 0;
    int16_t day = 1;
    if (!Lee_Terreno(NombreEscenario) || !Lee_Bases() || !Lee_Tarea_Menu(day)) {
        state.SkipWithError("the starter club did not load");
        return;
    }
    test::RealDevice gl(512);
    if (!load_map(state, gl)) return;
    redraw(state, gl);
}
BENCHMARK(BM_MapFrameStarterWorld)->Unit(benchmark::kMillisecond);

}  // namespace vant
