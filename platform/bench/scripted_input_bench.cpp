// The scripted input's pump, once a pass of a scripted run: 4000 passes with one key due at the
// pass given (0: none). A pass must cost the same however far ahead the script reaches.
#include <benchmark/benchmark.h>

#include "platform/input/scripted_input.h"

namespace {

void BM_ScriptedPassesWithAKeyFarAhead(benchmark::State& state) {
    constexpr int kPasses = 4000;
    const auto due = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        vant::ScriptedInput input;
        input.step(0).keys.emplace_back(0x25, false);
        input.step(1).keys.emplace_back(0x25, true);
        if (due > 0) input.step(due).keys.emplace_back(0x1B, false);
        for (int pass = 0; pass < kPasses; ++pass) input.pump();
        benchmark::DoNotOptimize(input.pumps());
    }
    state.SetItemsProcessed(state.iterations() * kPasses);
}
BENCHMARK(BM_ScriptedPassesWithAKeyFarAhead)->Arg(0)->Arg(120000)->Arg(240000)->Unit(benchmark::kMicrosecond);

}  // namespace
