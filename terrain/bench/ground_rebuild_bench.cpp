// A full ground rebuild (lattice fill, marks, stitching, 289 tile buffers, commit) on rough
// ground, against the lattice fill alone as the baseline within the same run. The recording
// device keeps the buffers in memory, so the upload cost is a copy.
#include <benchmark/benchmark.h>

#include <cmath>

#include "flight/flight.h"
#include "platform/clock/clock.h"
#include "platform/gfx/recording_device.h"
#include "records/records.h"
#include "terrain/terrain.h"

namespace vant {
namespace {

struct Scenery {
    RecordingDevice device;
    FixedClock clock;
    // samples: 16 or 32 lattice steps per tile; T = 16 cells of 250 m.
    explicit Scenery(int16_t samples) {
        reset_records_globals();
        reset_flight_globals();
        reset_terrain_globals();
        install_terrain_services();
        gfx_device = &device;
        clock_source = &clock;
        const int16_t t = 16, cells = 480;
        CeldasPorTesela = t;
        TamCeldaX = TamCeldaZ = 4000.0f / t;
        Celdas_NX = Celdas_NZ = cells;
        Celdas.redim(0, cells + 1, 0, cells + 1);
        for (int x = 0; x <= cells + 1; ++x)
            for (int z = 0; z <= cells + 1; ++z)
                Celdas(x, z).height = 600 + 400 * std::sin(x * 0.13f) * std::cos(z * 0.11f) + 30 * std::sin(x * z * 0.01f);
        MuestrasTesela = MuestrasTesela2 = samples;
        PuntosMalla = static_cast<int16_t>(9 * samples);
        DistanciaVision = samples == 32 ? 30000.0f : 15000.0f;
        VentanaCeldas = VentanaCeldasNormal = 13 * t;
        size_committed_lattice();
        size_terrain_lattice();
        size_terrain_window();
        CameraEye = OjoCamara = {240 * 250.0f, 800, 240 * 250.0f};
        FlyByCamera = 1;
        ViewMode = 1;
    }
    ~Scenery() {
        gfx_device = nullptr;
        clock_source = nullptr;
    }
};

void BM_FullGroundRebuild(benchmark::State& state) {
    Scenery scenery(static_cast<int16_t>(state.range(0)));
    for (auto _ : state) {
        OrigenTexturas = {-1000, -1000};
        InitializeGround();
        scenery.device.forget_calls();
    }
}
BENCHMARK(BM_FullGroundRebuild)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_LatticeFillOnly(benchmark::State& state) {
    Scenery scenery(static_cast<int16_t>(state.range(0)));
    OrigenTexturas = {-1000, -1000};
    InitializeGround();
    for (auto _ : state) Malla_TerD();
}
BENCHMARK(BM_LatticeFillOnly)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vant
