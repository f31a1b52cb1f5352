// The height queries run many times per pass for every glider and renderer: the lattice path
// (with its block search) against the plain cell path on the same scenery.
#include <benchmark/benchmark.h>

#include <cmath>

#include "records/records.h"

namespace {

void build_scenery() {
    vant::reset_records_globals();
    vant::CeldasPorTesela = 8;
    vant::TamCeldaX = vant::TamCeldaZ = 500;
    vant::Celdas_NX = vant::Celdas_NZ = 400;
    vant::Celdas.redim(0, 401, 0, 401);
    for (int32_t i = 0; i <= 401; ++i)
        for (int32_t j = 0; j <= 401; ++j) vant::Celdas(i, j).height = 300 + 50 * std::sin(i * 0.1f) * std::cos(j * 0.07f);
    vant::MuestrasTesela = vant::MuestrasTesela2 = 16;
    vant::PuntosMalla = 144;
    vant::size_committed_lattice();
    vant::OrigenVentanaC = {0, 0};
    for (int32_t a = 0; a <= 146; ++a)
        for (int32_t b = 0; b <= 146; ++b) vant::AlturasMalla(a, b) = 300 + 40 * std::sin(a * 0.05f + b * 0.03f);
    // Half the tiles drawn whole, the rest split down to the unit squares.
    for (int32_t a = 8; a < 144; a += 32)
        for (int32_t b = 8; b < 144; b += 16) vant::MarcasMallaC(a, b) = -1;
}

// Points spread over x0 .. x0 + 36 km so that every block size is met.
void query_points(benchmark::State& state, float x0) {
    build_scenery();
    float sum = 0;
    int32_t k = 0;
    for (auto _ : state) {
        const float x = x0 + static_cast<float>(k * 7919 % 36000);
        const float z = 36000 + static_cast<float>(k * 104729 % 36000);
        sum += vant::Altura_Terreno1(x, 500, z);
        ++k;
    }
    benchmark::DoNotOptimize(sum);
}

void BM_HeightFromCells(benchmark::State& state) { query_points(state, 100000); }
void BM_HeightFromLattice(benchmark::State& state) { query_points(state, 36000); }

BENCHMARK(BM_HeightFromCells);
BENCHMARK(BM_HeightFromLattice);

}  // namespace
