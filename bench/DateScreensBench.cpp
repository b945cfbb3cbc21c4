// Full paints of a date screen, the frequency chart at the latest draw and the trend graph from
// draw 0, on the delivered history and on one of 30,000 draws, against the plain fill of the
// client framebuffer. The budget, 2 x the floor with the erase each screen gets, is measured
// on the screens' own windows in ScreenPaintBench.cpp.
#include <benchmark/benchmark.h>

#include "BenchClient.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#include "screens/FrequencyChartWindow.h"
#include "screens/TrendGraphWindow.h"
#include "shell/AnalyzerState.h"
#include "gfx/Gfx.h"
#include "screens/CalendarView.h"
#include "history/HistoryStore.h"

namespace {

using namespace sortaval;

using bench::Client;

const DrawHistory& Delivered() {
    static const DrawHistory history = [] {
        std::string error;
        auto h = HistoryStore::Load(SORTAVAL_BUILD_DIR "/history.dat", error);
        if (!h) throw std::runtime_error(error);
        return *h;
    }();
    return history;
}

const DrawHistory& ThirtyThousand() {
    static const DrawHistory history = [] {
        std::mt19937 random(30000);
        std::vector<DrawRecord> draws(30000);
        std::array<std::uint8_t, 44> numbers;
        for (DrawRecord& d : draws) {
            for (int n = 0; n < 44; ++n) numbers[n] = static_cast<std::uint8_t>(n + 1);
            std::shuffle(numbers.begin(), numbers.end(), random);
            std::sort(numbers.begin(), numbers.begin() + 6);
            std::copy_n(numbers.begin(), 6, d.begin());
        }
        std::string error;
        auto h = DrawHistory::FromDraws(draws, error);
        if (!h) throw std::runtime_error(error);
        return *h;
    }();
    return history;
}

// Argument 0: the delivered history; 1: 30,000 draws.
const DrawHistory& HistoryOfArg(const benchmark::State& state) {
    return state.range(0) ? ThirtyThousand() : Delivered();
}

// The date screen's paint: frames, ruling and the calendar view of the latest draw, with the
// texts it leaves for the tools.
void BM_DateScreenPaint(benchmark::State& state) {
    const DrawHistory& history = HistoryOfArg(state);
    const int draw = history.DrawCount() - 1;
    Client client;
    for (auto _ : state) {
        PaintDateScreenFrame(client.dc, kChartDateScreen);
        const CalendarView view = ComputeCalendarView(draw, history.Archive(draw));
        State().dateText = view.dateText;
        State().dateCountText = view.dateCountText;
        DrawCalendarView(client.dc, view);
        benchmark::DoNotOptimize(client.surface.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DateScreenPaint)->Arg(0)->Arg(1);

// The same with the erase of the background that comes first when the screen opens.
void BM_DateScreenEraseAndPaint(benchmark::State& state) {
    const DrawHistory& history = HistoryOfArg(state);
    const int draw = history.DrawCount() - 1;
    Client client;
    for (auto _ : state) {
        client.surface.Fill(client.surface.Bounds(), gfx::color::lightGrey);
        PaintDateScreenFrame(client.dc, kChartDateScreen);
        DrawCalendarView(client.dc, ComputeCalendarView(draw, history.Archive(draw)));
        benchmark::DoNotOptimize(client.surface.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DateScreenEraseAndPaint)->Arg(0)->Arg(1);

// The chart at the latest draw counts the whole history on every paint.
void BM_FrequencyChartPaint(benchmark::State& state) {
    const DrawHistory& history = HistoryOfArg(state);
    const int draw = history.DrawCount() - 1;
    const std::string toText = ComputeCalendarView(draw, history.Archive(draw)).dateCountText;
    Client client;
    for (auto _ : state) {
        PaintFrequencyChart(client.dc, ComputeFrequencyChart(history, draw), toText);
        benchmark::DoNotOptimize(client.surface.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrequencyChartPaint)->Arg(0)->Arg(1);

void BM_FrequencyChartCounting(benchmark::State& state) {
    const DrawHistory& history = HistoryOfArg(state);
    for (auto _ : state) {
        std::array<int, 45> count = history.CountsThrough(history.DrawCount() - 1);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_FrequencyChartCounting)->Arg(0)->Arg(1);

// The graph from draw 0: 600 segments of the width-4 pen.
void BM_TrendGraphPaint(benchmark::State& state) {
    const DrawHistory& history = HistoryOfArg(state);
    const std::string firstDate = ComputeCalendarView(0, history.Archive(0)).dateText;
    Client client;
    for (auto _ : state) {
        PaintTrendGraph(client.dc, ComputeTrendGraph(history, 0, history.DrawCount(), 7), firstDate,
                        7);
        benchmark::DoNotOptimize(client.surface.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TrendGraphPaint)->Arg(0)->Arg(1);

}  // namespace
