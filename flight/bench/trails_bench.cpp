// One pass of trail ageing with both tables full: 20 kind-1 trails of 100 particles and 10 kind-2
// trails of 20, half of them on airborne gliders and half at fixed places. Items processed are
// particles, so the report gives the time per particle; the kind-2 case is the baseline.
#include <benchmark/benchmark.h>

#include "flight/flight.h"

namespace vant {
namespace {

void set_up_trails() {
    reset_records_globals();
    reset_flight_globals();
    install_trail_services();
    NumTipos = 1;
    GliderTypes.redim(1);
    size_type_side_tables(1);
    Gliders.redim(30);
    NumGliders = 30;
    for (int i = 1; i <= 30; ++i) {
        Glider& g = Gliders[i];
        g.Tipo = 1;
        g.Posicion = {100.0f * i, 1000, 1000};
        g.EjeFrontal = {0, 0, 1};
        g.EjeVertical = {0, 1, 0};
        g.VelocidadAire = 30;
    }
    VientoX = 3;
    VientoZ = 2;
    DeltaT = 0.02f;
    for (int16_t s = 1; s <= kTrails1; ++s) {
        int16_t g = s % 2 ? s : static_cast<int16_t>(-s), smoke = -1;
        float x = 10, y = 20, z = 30;
        Anade_Estela(g, smoke, x, y, z);
    }
    for (int16_t s = 1; s <= kTrails2; ++s) {
        int16_t g = s % 2 ? static_cast<int16_t>(20 + s) : static_cast<int16_t>(-s);
        float x = 10, y = 20, z = 30;
        Anade_Estela2(g, x, y, z);
    }
}

void BM_Kind1Trails(benchmark::State& state) {
    set_up_trails();
    for (auto _ : state) {
        for (int16_t s = 1; s <= kTrails1; ++s)
            if (FuentesEstela[s].IndiceGlider != 0) {
                FuentesEstela[s].Edad = 0;   // keeps every trail emitting past two minutes
                Actualiza_Estelas(s);
            }
        benchmark::DoNotOptimize(Estelas(1, 1).Y);
    }
    state.SetItemsProcessed(state.iterations() * kTrails1 * kParticles1);
}
BENCHMARK(BM_Kind1Trails);

void BM_Kind2Trails(benchmark::State& state) {
    set_up_trails();
    for (auto _ : state) {
        for (int16_t s = 1; s <= kTrails2; ++s)
            if (FuentesEstela2[s].IndiceGlider != 0) {
                FuentesEstela2[s].Edad = 0;
                Actualiza_Estelas2(s);
            }
        benchmark::DoNotOptimize(Estelas2(1, 1).Y);
    }
    state.SetItemsProcessed(state.iterations() * kTrails2 * kParticles2);
}
BENCHMARK(BM_Kind2Trails);

}  // namespace
}  // namespace vant
