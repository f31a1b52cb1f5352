// The thermal searches of 100 computer gliders in one pass: the nearest thermal for the lift and
// the course-aligned search, near the viewer on a 41 x 41 cloud grid and far from it on the maps.
// Items are glider searches; the map case is the baseline the grid case is read against.
#include <benchmark/benchmark.h>

#include "flight/flight.h"

namespace vant {
namespace {

constexpr int kGliders = 100;

void set_up_field(float viewer_distance_m) {
    reset_records_globals();
    reset_flight_globals();
    install_trail_services();
    NumTipos = 1;
    GliderTypes.redim(1);
    GliderTypes[1].FinezaMaxima = 42;
    PeriodoNubes = 6;
    ActividadNubes.redim(1, 6, 1, 6);
    FuerzaNubes.redim(1, 6, 1, 6);
    for (int i = 1; i <= 6; ++i)
        for (int k = 1; k <= 6; ++k) {
            ActividadNubes(i, k) = (i + k) % 3 == 0 ? 1 : 0;
            FuerzaNubes(i, k) = 0.1f * ((i * k) % 9);
        }
    CeldaNubeX = CeldaNubeZ = 2000;
    RadioNubes = 20;
    Nubes.redim(0, 40, 0, 40);
    for (int i = 0; i <= 40; ++i)
        for (int k = 0; k <= 40; ++k) {
            Tipo_Nube& n = Nubes(i, k);
            n.x = -40000.0f + 2000 * i;
            n.z = -40000.0f + 2000 * k;
            n.ground_plus_300 = 300;
            n.state = (i + k) % 3 == 0 ? 1.0f + 0.1f * ((i * k) % 30) : 0.0f;
        }
    Gliders.redim(kGliders);
    NumGliders = kGliders;
    for (int i = 1; i <= kGliders; ++i) {
        Glider& g = Gliders[i];
        g.Tipo = 1;
        g.Posicion = {-20000.0f + 400 * i, 1500, 5000.0f - 100 * i};
        g.AlturaSuelo = 1500;
        g.PuntoTarea = 1;
        g.NumPuntos = 1;
        g.PuntosRuta[1] = {30000, 0, 30000};
        g.DistanciaCamara = viewer_distance_m;
    }
}

void BM_NearestThermal(benchmark::State& state) {
    set_up_field(static_cast<float>(state.range(0)));
    int16_t i = 0, k = 0;
    float x = 0, z = 0, s = 0;
    for (auto _ : state)
        for (int16_t g = 1; g <= kGliders; ++g) benchmark::DoNotOptimize(Termica_Cercana(g, i, k, x, z, s));
    state.SetItemsProcessed(state.iterations() * kGliders);
}
BENCHMARK(BM_NearestThermal)->Arg(20000)->Arg(1000);

void BM_CourseSearch(benchmark::State& state) {
    set_up_field(static_cast<float>(state.range(0)));
    for (auto _ : state)
        for (int16_t g = 1; g <= kGliders; ++g) Busca_Termica(g, 0, 0);
    state.SetItemsProcessed(state.iterations() * kGliders);
}
BENCHMARK(BM_CourseSearch)->Arg(20000)->Arg(1000);

}  // namespace
}  // namespace vant
