// The data tool on a results file of 30,000 draws as a results site publishes it (newest first,
// month-first dates, the numbers in the order drawn): reading it alone (also with day-first
// dates, which are read twice, and with the columns found by content), importing it into a new
// image, and appending it to a store that holds the first 20,000 draws. Import and append
// include the crash-safe save with its flushes. The reader's peak_bytes is the most memory it
// held: about the draws' worth, also for 60 MB of empty lines.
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

#include "AllocationCount.h"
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
    std::string dayFirstText;  // the same draws, day first under a German header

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
        dayFirstText = "Nr;Ziehungsdatum;1.;2.;3.;4.;5.;6.\n";
        for (int i = kFileDraws; i-- > 0;) {
            const DrawDate d = DateOfDraw(i);
            const DrawRecord& n = draws[static_cast<std::size_t>(i)];
            char line[64];
            std::snprintf(line, sizeof line, "%d;%02d.%02d.%04d;%d;%d;%d;%d;%d;%d\n", i + 1, d.day,
                          d.month, d.year, n[0], n[1], n[2], n[3], n[4], n[5]);
            dayFirstText += line;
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

void ReadText(benchmark::State& state, const std::string& text, std::size_t draws) {
    std::int64_t mark = 0;
    bench::PeakHeldBytesSince(mark);
    std::int64_t peak = 0;
    for (auto _ : state) {
        ResultsTable table = ReadResults(text);
        if (table.draws.size() != draws || (draws > 0 && !table.problems.empty()))
            state.SkipWithError("the file was not read as expected");
        benchmark::DoNotOptimize(table);
        state.PauseTiming();
        peak = std::max(peak, bench::PeakHeldBytesSince(mark));
        state.ResumeTiming();
    }
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Read30000DrawResultsFile(benchmark::State& state) {
    ReadText(state, Data().text, kFileDraws);
}
BENCHMARK(BM_Read30000DrawResultsFile)->Unit(benchmark::kMillisecond);

void BM_Read30000DrawsDayFirstByContent(benchmark::State& state) {
    ReadText(state, Data().dayFirstText, kFileDraws);
}
BENCHMARK(BM_Read30000DrawsDayFirstByContent)->Unit(benchmark::kMillisecond);

// Within the 64 MB the data tool reads, a file of nothing but line ends.
void BM_Read60MBOfEmptyLines(benchmark::State& state) {
    static const std::string text(60u << 20, '\n');
    ReadText(state, text, 0);
}
BENCHMARK(BM_Read60MBOfEmptyLines)->Unit(benchmark::kMillisecond);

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
