// One full paint of each of the four analysis screens with the delivered history, against
// the plain fill of the client framebuffer. The budget, 2 x the floor with the erase each
// screen gets, is measured on the screens' own windows in ScreenPaintBench.cpp.
#include <benchmark/benchmark.h>

#include "BenchClient.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "screens/ConjunctionWindow.h"
#include "screens/FrequencyWindow.h"
#include "screens/OverdueWindow.h"
#include "screens/RegressionWindow.h"
#include "gfx/Gfx.h"
#include "history/HistoryStore.h"

namespace {

using bench::Client;

const sortaval::RecentDraws& Delivered() {
    static const sortaval::RecentDraws recent = [] {
        std::string error;
        auto history =
            sortaval::HistoryStore::Load(std::string(SORTAVAL_BUILD_DIR) + "/history.dat", error);
        if (!history) throw std::runtime_error(error);
        return sortaval::RecentDraws(*history);
    }();
    return recent;
}

template <typename PaintFn>
void RunPaint(benchmark::State& state, PaintFn paint) {
    Client client;
    const sortaval::RecentDraws& recent = Delivered();
    for (auto _ : state) {
        paint(client.dc, recent);
        benchmark::DoNotOptimize(client.surface.Data());
        benchmark::ClobberMemory();
    }
}

void BM_FrequencyPaint(benchmark::State& state) {
    RunPaint(state, [](plat::DeviceContext& dc, const sortaval::RecentDraws& r) {
        sortaval::PaintFrequency(dc, r, 1);
    });
}
BENCHMARK(BM_FrequencyPaint);

void BM_RegressionPaint(benchmark::State& state) {
    RunPaint(state, [](plat::DeviceContext& dc, const sortaval::RecentDraws& r) {
        sortaval::PaintRegression(dc, r, 1);
    });
}
BENCHMARK(BM_RegressionPaint);

void BM_ConjunctionPaint(benchmark::State& state) {
    sortaval::AnalyzerState s;
    s.testedNumber = 1;
    s.timePeriod = 1;
    RunPaint(state, [&s](plat::DeviceContext& dc, const sortaval::RecentDraws& r) {
        sortaval::PaintConjunction(dc, r, s);
    });
}
BENCHMARK(BM_ConjunctionPaint);

void BM_OverduePaint(benchmark::State& state) {
    RunPaint(state, [](plat::DeviceContext& dc, const sortaval::RecentDraws& r) {
        sortaval::PaintOverdue(dc, r);
    });
}
BENCHMARK(BM_OverduePaint);

}  // namespace
