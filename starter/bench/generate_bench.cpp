// How long making the starter world takes: the whole run (tests and scripts/run wait for it)
// and the height field, which every terrain file and elevation tile samples.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "starter/parts.h"
#include "starter/scenery_plan.h"

namespace {

namespace vantia = vant::starter::vantia;

void BM_HeightsOfTheWholeScenery(benchmark::State& state) {
    // Every cell point and every elevation-tile sample: 130 x 130 + 512 x 512 heights.
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < 130; ++i)
            for (int j = 0; j < 130; ++j) sum += vantia::height_at(i * 500.0, j * 500.0);
        for (int a = 0; a < 512; ++a)
            for (int b = 0; b < 512; ++b) sum += vantia::height_at(500 + a * 125.0, 500 + b * 125.0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_HeightsOfTheWholeScenery)->Unit(benchmark::kMillisecond);

void BM_GenerateTheWorld(benchmark::State& state) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vant_starter_bench_" + std::to_string(::getpid()));
    for (auto _ : state) vant::starter::generate(root);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_GenerateTheWorld)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
