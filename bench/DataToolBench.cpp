// The data tool on a results file of 30,000 draws as a results site publishes it (newest first,
// month-first dates, the numbers in the order drawn): reading it alone, importing it into a new
// image, and appending it to a store that holds the first 20,000 draws. Import and append
// include the crash-safe save with its flushes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DataCommands.h"
#include "TempDir.h"
#include "history/Calendar.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "history/ResultsFile.h"

namespace {

using namespace sortaval;

constexpr int kFileDraws = 30000;
constexpr int kStoreDraws = 20000;

struct Fixture {
    bench::TempDir temp;
    std::filesystem::path dir = temp.path;
    std::filesystem::path results;  // the 30,000 draws
    std::filesystem::path store;    // the first 20,000 of them
    std::string text;

    Fixture() {
        std::mt19937 random(2026);
        std::array<std::uint8_t, 44> numbers;
        for (std::size_t n = 0; n < numbers.size(); ++n)
            numbers[n] = static_cast<std::uint8_t>(n + 1);
        std::vector<DrawRecord> draws(kFileDraws);
        std::vector<std::string> lines(kFileDraws);
        for (std::size_t i = 0; i < draws.size(); ++i) {
            std::shuffle(numbers.begin(), numbers.end(), random);
            const DrawDate d = DateOfDraw(static_cast<int>(i));
            char line[64];
            std::snprintf(line, sizeof line, "%02d/%02d/%04d,%d %d %d %d %d %d", d.month, d.day,
                          d.year, numbers[0], numbers[1], numbers[2], numbers[3], numbers[4],
                          numbers[5]);
            lines[i] = line;
            std::sort(numbers.begin(), numbers.begin() + 6);
            std::copy_n(numbers.begin(), 6, draws[i].begin());
        }
        text = "Draw Date,Winning Numbers\n";
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            text += *line;
            text += '\n';
        }
        results = dir / "results.csv";
        std::ofstream(results, std::ios::binary) << text;
        store = dir / "store.dat";
        std::string error;
        draws.resize(kStoreDraws);
        HistoryStore::Save(store, DrawHistory::FromDraws(draws, error).value(), error);
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void BM_Read30000DrawResultsFile(benchmark::State& state) {
    const std::string& text = Data().text;
    for (auto _ : state) {
        ResultsTable table = ReadResults(text);
        if (!table.problems.empty() || table.draws.size() != kFileDraws)
            state.SkipWithError("the file was refused");
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Read30000DrawResultsFile)->Unit(benchmark::kMillisecond);

void BM_Import30000DrawResultsFile(benchmark::State& state) {
    const Fixture& f = Data();
    const std::filesystem::path image = f.dir / "imported.dat";
    for (auto _ : state) {
        std::ostringstream out, err;
        if (datatool::Import({f.results.string(), image, true, false}, out, err) != 0)
            state.SkipWithError(err.str().c_str());
    }
}
BENCHMARK(BM_Import30000DrawResultsFile)->Unit(benchmark::kMillisecond);

void BM_Append30000DrawResultsFile(benchmark::State& state) {
    const Fixture& f = Data();
    const std::filesystem::path image = f.dir / "appended.dat";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(f.store, image,
                                   std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        std::ostringstream out, err;
        if (datatool::Append({f.results.string(), image, false, false}, out, err) != 0)
            state.SkipWithError(err.str().c_str());
    }
}
BENCHMARK(BM_Append30000DrawResultsFile)->Unit(benchmark::kMillisecond);

}  // namespace
