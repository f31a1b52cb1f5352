// One frame's cloud pass over a full 41 x 41 cloud grid and one ground pass, on the recording
// device, against a grid of weak clouds that cost only their tests.
#include <benchmark/benchmark.h>

#include "flight/flight.h"
#include "platform/gfx/recording_device.h"
#include "records/records.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace vant {
namespace {

void set_up_field(RecordingDevice& device, float strength) {
    reset_records_globals();
    reset_flight_globals();
    reset_terrain_globals();
    reset_world_globals();
    install_terrain_services();
    install_world_services();
    gfx_device = &device;
    CeldasPorTesela = 1;
    InitializeFarQuads();
    CloudTypes.redim(1);
    Tipo_ClaseNube& t = CloudTypes[1];
    t.NumPuffs = 20;
    t.AlturaMinima = 0;
    t.Posiciones.redim(20);
    t.ValorEntero1.redim(20);
    t.ValorReal1.redim(20);
    t.ValorReal2.redim(20);
    t.ValorEntero2.redim(20);
    for (int m = 1; m <= 20; ++m) {
        t.Posiciones[m] = {static_cast<float>(m * 37 % 600 - 300), static_cast<float>(m * 53 % 700),
                           static_cast<float>(m * 71 % 600 - 300)};
        t.ValorEntero1[m] = static_cast<int16_t>(m % 16 + 1);
        t.ValorReal1[m] = 0.3f;
    }
    RadioNubes = 20;
    Nubes.redim(0, 40, 0, 40);
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j) {
            Tipo_Nube& c = Nubes(i, j);
            c.x = static_cast<float>(i - 20) * 2000 + 500, c.base = 1500, c.z = static_cast<float>(j - 20) * 2000 + 700;
            c.state = 1, c.cloud_type = 1, c.strength = strength;
        }
    CamaraDirInversa = {0, 0, -1};
    ViewMode = 1;
}

void clear_done_flags() {
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j) Nubes(i, j).drawn = 0;
}

void BM_CloudsWholeGrid(benchmark::State& state) {
    RecordingDevice device;
    set_up_field(device, static_cast<float>(state.range(0)) / 100);
    for (auto _ : state) {
        clear_done_flags();
        device.forget_calls();
        Render_Clouds(0, true);
    }
    gfx_device = nullptr;
}
// Strength 4 in hundredths: every cloud too weak to draw (the baseline); 100: all drawn.
BENCHMARK(BM_CloudsWholeGrid)->Arg(4)->Arg(100);

void BM_GroundPass(benchmark::State& state) {
    RecordingDevice device;
    set_up_field(device, 1);
    CeldasPorTesela = 2;
    TamCeldaX = TamCeldaZ = 2000;
    TexturasSuelo.redim(364);
    VerNubes = state.range(0) != 0;
    for (auto _ : state) {
        clear_done_flags();
        device.forget_calls();
        Render_Ground(matrix_identity());
    }
    gfx_device = nullptr;
}
// Without clouds (the baseline) and with the cloud field drawn ring by ring.
BENCHMARK(BM_GroundPass)->Arg(0)->Arg(1);

}  // namespace
}  // namespace vant
