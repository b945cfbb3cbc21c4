// Loading and checking history images: the delivered one from memory and from its file, and a
// history of 30,000 draws.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "TempDir.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"

namespace {

using namespace sortaval;

// SORTAVAL_BUILD_DIR has to be a string literal, as it is joined to the file name at compile time.
const char* const kDeliveredFile = SORTAVAL_BUILD_DIR "/history.dat";

// Stream buffer iterators copy the bytes unchanged, whitespace included. A file that can't be
// opened gives an empty vector and no error here.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixed seed makes the draws repeatable. numbers stays a permutation of 1 to 44 through
// shuffling and sorting, so it needs no refill between draws and its first six are distinct.
DrawHistory LargeHistory(int count) {
    std::mt19937 random(1990);
    std::vector<DrawRecord> draws(static_cast<std::size_t>(count));
    std::array<std::uint8_t, 44> numbers;
    for (std::size_t n = 0; n < numbers.size(); ++n) numbers[n] = static_cast<std::uint8_t>(n + 1);
    for (DrawRecord& draw : draws) {
        std::shuffle(numbers.begin(), numbers.end(), random);
        // Puts just the drawn six in ascending order: 33, 9, 41, 3, 27, 14 is stored as 3, 9, 14,
        // 27, 33, 41.
        std::sort(numbers.begin(), numbers.begin() + 6);
        std::copy_n(numbers.begin(), 6, draw.begin());
    }
    std::string error;
    // value() throws if FromDraws refuses the draws, so a bad history can't reach a benchmark.
    return DrawHistory::FromDraws(draws, error).value();
}

// The caller builds image before the loop starts, which keeps file reading and draw generation out
// of the measured time.
void LoadFromMemory(benchmark::State& state, const std::vector<std::uint8_t>& image) {
    std::string error;
    for (auto _ : state) {
        std::optional<DrawHistory> history = DrawHistory::FromImage(image, "history.dat", error);
        if (!history) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(history);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}

void LoadFromFile(benchmark::State& state, const std::filesystem::path& file) {
    std::string error;
    for (auto _ : state) {
        std::optional<DrawHistory> history = HistoryStore::Load(file, error);
        if (!history) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(history);
    }
}

void BM_LoadDeliveredFromMemory(benchmark::State& state) {
    LoadFromMemory(state, ReadBytes(kDeliveredFile));
}
BENCHMARK(BM_LoadDeliveredFromMemory);

void BM_LoadDeliveredFromFile(benchmark::State& state) {
    LoadFromFile(state, kDeliveredFile);
}
BENCHMARK(BM_LoadDeliveredFromFile);

void BM_Load30000DrawsFromMemory(benchmark::State& state) {
    LoadFromMemory(state, LargeHistory(30000).Image());
}
BENCHMARK(BM_Load30000DrawsFromMemory);

void BM_Load30000DrawsFromFile(benchmark::State& state) {
    const bench::TempDir dir;
    if (dir.path.empty()) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::filesystem::path file = dir.path / "history.dat";
    std::string error;
    // The save happens once, ahead of the timed loop. dir stays in scope until the loads are done.
    if (HistoryStore::Save(file, LargeHistory(30000), error))
        LoadFromFile(state, file);
    else
        state.SkipWithError(error.c_str());
}
BENCHMARK(BM_Load30000DrawsFromFile);

// One save of the delivered store in a temporary directory: the backup by a rename, the new
// image written and flushed, the directory flushed.
void BM_SaveDeliveredImage(benchmark::State& state) {
    const bench::TempDir dir;
    if (dir.path.empty()) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::filesystem::path file = dir.path / "history.dat";
    std::string error;
    std::optional<DrawHistory> history = HistoryStore::Load(kDeliveredFile, error);
    // This untimed save puts an image in place, so that the first timed save also has one to
    // replace. A failed load is caught by the first test before history is dereferenced.
    if (!history || !HistoryStore::Save(file, *history, error)) state.SkipWithError(error.c_str());
    for (auto _ : state) {
        if (!history || !HistoryStore::Save(file, *history, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_SaveDeliveredImage)->Unit(benchmark::kMicrosecond);

}  // namespace
