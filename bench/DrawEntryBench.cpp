// One full paint of the entry screen against the floor of a screen that clears itself.
#include <benchmark/benchmark.h>

#include "BenchClient.h"

#include <cstring>
#include <vector>

#include "shell/AnalyzerState.h"
#include "screens/DrawEntryWindow.h"

namespace {

using bench::kClientHeight;
using bench::kClientWidth;

void BM_EntryPaint(benchmark::State& state) {
    plat::Surface surface(kClientWidth, kClientHeight, 0xC0C0C0);
    plat::DeviceContext dc(surface, {0, 0}, surface.Bounds());
    sortaval::AnalyzerState s;
    s.dateText = "Saturday February 22, 1997";
    s.entryNumbers = {3, 9, 14, 27, 33, 41};
    for (auto _ : state) {
        sortaval::PaintEntryFixed(dc, s);
        sortaval::DrawEntrySelection(dc, s);
        benchmark::DoNotOptimize(surface.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EntryPaint);

}  // namespace
