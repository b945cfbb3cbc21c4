// Full paints of the patterns, skipping table and random numbers screens on a client-sized
// surface, against the plain fill of the client framebuffer. The budget, 2 x the floor with
// the erase each screen gets, is measured on the screens' own windows in ScreenPaintBench.cpp.
#include <benchmark/benchmark.h>

#include "BenchClient.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "screens/PatternsWindow.h"
#include "screens/RandomWindow.h"
#include "screens/SkippingWindow.h"
#include "gfx/Gfx.h"
#include "history/HistoryStore.h"

namespace {

using namespace sortaval;

using bench::Client;

const DrawHistory& Delivered() {
    static const DrawHistory history = [] {
        std::string error;
        auto loaded = HistoryStore::Load(std::string(SORTAVAL_BUILD_DIR) + "/history.dat", error);
        if (!loaded) throw std::runtime_error(error);
        return std::move(*loaded);
    }();
    return history;
}

// Frame, ticks, captions and the 1,248 marks, each mark with a pen and brush of its own.
void BM_PatternsFullPaint(benchmark::State& state) {
    Client client;
    const RecentDraws recent(Delivered());
    AnalyzerState analyzer;
    analyzer.testedNumber = 22;
    for (auto _ : state) {
        PaintPatternsFixed(client.dc);
        DrawPatternMarks(client.dc, analyzer, recent);
        benchmark::DoNotOptimize(client.surface.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PatternsFullPaint);

// Grid, the count of skips over the whole archive and the 100 cells.
void BM_SkippingFullPaint(benchmark::State& state) {
    Client client;
    const std::vector<DrawRecord>& draws = Delivered().Draws();
    const int period = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PaintSkippingGrid(client.dc);
        const SkipHistogram histogram = CountSkips(draws, 17, period);
        DrawSkippingTable(client.dc, histogram, 17, period, static_cast<int>(draws.size()) - 1);
        benchmark::DoNotOptimize(client.surface.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SkippingFullPaint)->Arg(1)->Arg(6);

// Frame, six boxes and their block digits; 38 and 28 fill the most cells.
void BM_RandomFullPaint(benchmark::State& state) {
    Client client;
    const RandomSet shown{38, 8, 28, 40, 18, 39};
    for (auto _ : state) {
        RandomSet set = shown;
        PaintRandomNumbers(client.dc, set);
        benchmark::DoNotOptimize(client.surface.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RandomFullPaint);

}  // namespace
