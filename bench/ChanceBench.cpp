// The commands that ask whether the draws beat chance, on the delivered history and on a full
// store of 32,000 draws: making fair draws, the fairness tests with 1,000 simulated fair
// histories on 1, 2 and 4 threads, the backtest with and without its 200 simulated histories,
// and tickets: 10,000 tickets against 32,000 draws, their counts (CSV, one row a ticket) and
// every win (text), written to a sink that keeps nothing, with the most memory each held.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "ChanceCommands.h"
#include "TempDir.h"
#include "history/HistoryStore.h"
#include "stats/Backtest.h"
#include "stats/FairDraws.h"
#include "stats/FairnessTests.h"

namespace {

using namespace sortaval;

const std::filesystem::path kImage = std::filesystem::path(SORTAVAL_BUILD_DIR) / "history.dat";
constexpr int kFullStore = 32000;

std::vector<DrawRecord> Delivered() {
    std::string error;
    const std::optional<DrawHistory> history = HistoryStore::Load(kImage, error);
    return history ? history->Draws() : std::vector<DrawRecord>();
}

std::vector<stats::Rule> AllRules() {
    std::vector<stats::Rule> rules;
    for (int r = 0; r < stats::kRuleCount; ++r) rules.push_back(static_cast<stats::Rule>(r));
    return rules;
}

// Output that goes nowhere, counted.
class Sink : public std::streambuf {
public:
    std::size_t written = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        written += static_cast<std::size_t>(n);
        return n;
    }
    int_type overflow(int_type c) override {
        ++written;
        return c;
    }
};

// A store of 32,000 fair draws and a file of 10,000 tickets, made once.
struct FullStore {
    bench::TempDir dir;
    std::filesystem::path image, tickets;
    FullStore() {
        image = dir.path / "full.dat";
        tickets = dir.path / "tickets.txt";
        std::string error;
        HistoryStore::Save(
            image, DrawHistory::FromDraws(stats::FairHistory(kFullStore, 2026), error).value(),
            error);
        std::ofstream file(tickets);
        stats::FairDraws fair(77);
        for (int t = 0; t < 10000; ++t) {
            const DrawRecord d = fair.Next();
            file << int(d[0]) << ' ' << int(d[1]) << ' ' << int(d[2]) << ' ' << int(d[3]) << ' '
                 << int(d[4]) << ' ' << int(d[5]) << '\n';
        }
    }
};
const FullStore& Full() {
    static const FullStore store;
    return store;
}

void BM_FairDraws(benchmark::State& state) {
    stats::FairDraws fair(1);
    for (auto _ : state) benchmark::DoNotOptimize(fair.NextMask());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FairDraws);

void BM_BacktestDeliveredHistory(benchmark::State& state) {
    const std::vector<DrawRecord> draws = Delivered();
    for (auto _ : state) {
        const stats::BacktestResult r =
            stats::Backtest(draws, stats::kFirstTestedDraw, AllRules(), 1);
        benchmark::DoNotOptimize(r.rules.back().meanHits);
    }
}
BENCHMARK(BM_BacktestDeliveredHistory)->Unit(benchmark::kMillisecond);

// The command as the user runs it, loading the image, simulating 200 fair histories on the
// given threads and printing the JSON.
void BM_BacktestCommandDeliveredHistory(benchmark::State& state) {
    for (auto _ : state) {
        std::ostringstream out, err;
        datatool::BacktestOptions options;
        options.image = kImage;
        options.format = datatool::OutputFormat::json;
        options.threads = static_cast<int>(state.range(0));
        const int code = datatool::Backtest(options, out, err);
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(BM_BacktestCommandDeliveredHistory)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Backtest32000Draws(benchmark::State& state) {
    const std::vector<DrawRecord> draws = stats::FairHistory(kFullStore, 2026);
    for (auto _ : state) {
        const stats::BacktestResult r =
            stats::Backtest(draws, stats::kFirstTestedDraw, AllRules(), 1);
        benchmark::DoNotOptimize(r.rules.back().meanHits);
    }
}
BENCHMARK(BM_Backtest32000Draws)->Unit(benchmark::kMillisecond);

void BM_ChanceDeliveredHistory1000Simulations(benchmark::State& state) {
    const std::vector<DrawRecord> draws = Delivered();
    stats::RunControl control;
    control.threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const auto r = stats::TestChance(draws, 1000, 1, control);
        benchmark::DoNotOptimize(r->fairShareAnyBelow);
    }
}
BENCHMARK(BM_ChanceDeliveredHistory1000Simulations)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// chance on a full store: 1,000 simulated histories of 32,000 draws, on 1, 2 and 4 threads.
void BM_Chance1000x32000(benchmark::State& state) {
    for (auto _ : state) {
        std::ostringstream out, err;
        datatool::ChanceOptions options;
        options.image = Full().image;
        options.format = datatool::OutputFormat::csv;
        options.threads = static_cast<int>(state.range(0));
        const int code = datatool::Chance(options, out, err);
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(BM_Chance1000x32000)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// tickets --file with 10,000 tickets over 32,000 draws: the counts as CSV (one row a ticket),
// and every win as text; peak_MB is the most memory held, out_MB what was written.
void Tickets10000x32000(benchmark::State& state, datatool::OutputFormat format) {
    std::int64_t mark = 0, peak = 0;
    std::size_t written = 0;
    for (auto _ : state) {
        Sink sink;
        std::ostream out(&sink);
        std::ostringstream err;
        bench::PeakHeldBytesSince(mark);
        datatool::TicketsOptions options;
        options.image = Full().image;
        options.file = Full().tickets.string();
        options.format = format;
        options.threads = static_cast<int>(state.range(0));
        const int code = datatool::Tickets(options, out, err);
        peak = std::max(peak, bench::PeakHeldBytesSince(mark));
        written = sink.written;
        benchmark::DoNotOptimize(code);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["out_MB"] = static_cast<double>(written) / 1e6;
}
void BM_TicketsCounts10000x32000(benchmark::State& state) {
    Tickets10000x32000(state, datatool::OutputFormat::csv);
}
BENCHMARK(BM_TicketsCounts10000x32000)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
void BM_TicketsWins10000x32000(benchmark::State& state) {
    Tickets10000x32000(state, datatool::OutputFormat::text);
}
BENCHMARK(BM_TicketsWins10000x32000)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
