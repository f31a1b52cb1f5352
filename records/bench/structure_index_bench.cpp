// The structure index is built once per session by two selection sorts over every record. This
// measures it at the sizes of a small and of a busy scenery, against sorting records that are
// already in cell order (the baseline: the scans without the swaps).
#include <benchmark/benchmark.h>

#include "records/records.h"

namespace {

using namespace vant;

void make_grid() {
    reset_records_globals();
    TamCeldaX = TamCeldaZ = 500;
    CeldasPorTesela = 8;
    Celdas.redim(0, 201, 0, 201);
}

// Records spread over the grid; in_order lays them out already sorted by cell.
void add_records(int count, bool in_order) {
    uint32_t state = 12345;
    for (int k = 0; k < count; ++k) {
        state = state * 1103515245u + 12345u;
        const int cell = in_order ? k * 40000 / count : static_cast<int>((state >> 8) % 40000);
        StructureRecord r;
        r.kind = (state >> 4) % 5 == 0 ? kKindLayoutModel : kKindModel;
        const float x = (cell / 200) * 500.0f + 10, z = (cell % 200) * 500.0f + 10;
        add_structure_record(x, z, r, new_structure_group());
    }
}

void BM_Estructuras_Celdas(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        make_grid();
        add_records(static_cast<int>(state.range(0)), state.range(1) != 0);
        state.ResumeTiming();
        Estructuras_Celdas();
        benchmark::DoNotOptimize(Celdas(0, 0).first_structure);
    }
}
BENCHMARK(BM_Estructuras_Celdas)->Args({1000, 1})->Args({1000, 0})->Args({8000, 1})->Args({8000, 0});

}  // namespace
