// One frame of the shot list in a dogfight of 100 aircraft, each with all 24 shots in flight and
// none hitting. Worst case: every aircraft as far from the viewer as every other, so each shot
// is tested against all 99 others; against it, the aircraft spread out in 1 km steps from the
// viewer, where the 500 m band leaves each shot one or two to test. Items are shots moved.
#include <benchmark/benchmark.h>

#include "flight/flight.h"

namespace vant {
namespace {

constexpr int kAircraft = 100;

void set_up_fight(bool same_distance) {
    reset_records_globals();
    reset_flight_globals();
    install_trail_services();
    NumTipos = 1;
    GliderTypes.redim(1);
    size_type_side_tables(1);
    GliderTypes[1].TipoCanon[1] = 1;
    DeltaT = 0.02f;
    Gliders.redim(kAircraft);
    NumGliders = kAircraft;
    size_shot_table();
    for (int i = 1; i <= kAircraft; ++i) {
        Glider& g = Gliders[i];
        g.Tipo = 1;
        g.Posicion = {100.0f * i, 1000, 0};
        g.AlturaSuelo = 1000;
        g.DistanciaCamara = same_distance ? 1000.0f : 1000.0f * i;
        for (int k = 1; k <= DisparosPorGlider; ++k)
            Disparos(i, k) = {{100.0f * i + 50, 1000, 10.0f * k}, {0, 0, 300}, 1, 0.5f};
    }
}

void run_frame(benchmark::State& state, bool same_distance) {
    set_up_fight(same_distance);
    ShotDrawing drawing;
    for (auto _ : state) {
        for (int i = 1; i <= kAircraft; ++i) {
            Disparando[i] = -1;
            ShootList(static_cast<int16_t>(i), drawing);
            for (int k = 1; k <= DisparosPorGlider; ++k) Disparos(i, k).Edad = 0.5f;   // keep them flying
        }
    }
    state.SetItemsProcessed(state.iterations() * kAircraft * DisparosPorGlider);
}

void BM_ShotListSpreadOut(benchmark::State& state) { run_frame(state, false); }
void BM_ShotListAllAtOneDistance(benchmark::State& state) { run_frame(state, true); }
BENCHMARK(BM_ShotListSpreadOut);
BENCHMARK(BM_ShotListAllAtOneDistance);

}  // namespace
}  // namespace vant
