// The commands that ask whether the draws beat chance, on the delivered history and on a
// history of 30,000 draws: the whole backtest (six rules, every draw from 208 on) and the
// twelve fairness tests with 1,000 simulated fair histories. The command's own parsing and
// printing are left out; loading the image is counted in the command-level runs.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "ChanceCommands.h"
#include "history/HistoryStore.h"
#include "stats/Backtest.h"
#include "stats/FairDraws.h"
#include "stats/FairnessTests.h"

namespace {

using namespace sortaval;

const std::filesystem::path kImage = std::filesystem::path(SORTAVAL_BUILD_DIR) / "history.dat";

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

void BM_BacktestDeliveredHistory(benchmark::State& state) {
    const std::vector<DrawRecord> draws = Delivered();
    for (auto _ : state) {
        const stats::BacktestResult r =
            stats::Backtest(draws, stats::kFirstTestedDraw, AllRules(), 1);
        benchmark::DoNotOptimize(r.rules.back().meanHits);
    }
}
BENCHMARK(BM_BacktestDeliveredHistory)->Unit(benchmark::kMillisecond);

// The command as the user runs it, loading the image and printing the JSON.
void BM_BacktestCommandDeliveredHistory(benchmark::State& state) {
    for (auto _ : state) {
        std::ostringstream out, err;
        const int code = datatool::Backtest(
            {kImage, "", false, {}, 1, datatool::OutputFormat::json, ""}, out, err);
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(BM_BacktestCommandDeliveredHistory)->Unit(benchmark::kMillisecond);

void BM_Backtest30000Draws(benchmark::State& state) {
    const std::vector<DrawRecord> draws = stats::FairHistory(30000, 2026);
    for (auto _ : state) {
        const stats::BacktestResult r =
            stats::Backtest(draws, stats::kFirstTestedDraw, AllRules(), 1);
        benchmark::DoNotOptimize(r.rules.back().meanHits);
    }
}
BENCHMARK(BM_Backtest30000Draws)->Unit(benchmark::kMillisecond);

void BM_ChanceDeliveredHistory1000Simulations(benchmark::State& state) {
    const std::vector<DrawRecord> draws = Delivered();
    for (auto _ : state) {
        const stats::ChanceResult r = stats::TestChance(draws, 1000, 1);
        benchmark::DoNotOptimize(r.fairShareAnyBelow);
    }
}
BENCHMARK(BM_ChanceDeliveredHistory1000Simulations)->Unit(benchmark::kMillisecond);

void BM_ChanceCommandDeliveredHistory(benchmark::State& state) {
    for (auto _ : state) {
        std::ostringstream out, err;
        const int code = datatool::Chance(
            {kImage, "", false, 1000, 1, datatool::OutputFormat::json, ""}, out, err);
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(BM_ChanceCommandDeliveredHistory)->Unit(benchmark::kMillisecond);

}  // namespace
