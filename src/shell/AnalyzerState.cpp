// The state the screens share, and the screens' numbers (shell layer, on the analyses, history,
// gfx, resources and platform).
#include "shell/AnalyzerState.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <random>

namespace sortaval {

namespace {
// Holds the program's one shared state, its data and its random generator, each a function-local
// static made on first use. InstallHistory replaces the history and then renews what is derived
// from it. SeedRandom restarts the generator from which RandomBelow, and through it drawRandomSet,
// takes its numbers.
std::mt19937_64& Generator() {
    static std::mt19937_64 generator{1};
    return generator;
}
std::optional<std::uint64_t> fixedSeed;
std::uint64_t seedings = 0;
}  // namespace

AnalyzerState& State() {
    static AnalyzerState state;
    return state;
}

ProgramData& Data() {
    static ProgramData data;
    return data;
}

void InstallHistory(DrawHistory history, std::filesystem::path storePath) {
    ProgramData& data = Data();
    data.history = std::move(history);
    ++data.historyRevision;
    // Reads data.history, since the parameter has been moved from by now.
    data.recentDraws.Rebuild(data.history);
    data.storePath = std::move(storePath);
    AnalyzerState& s = State();
    s.latestSlot = data.history.LatestSlot();
    s.ringTurns = data.history.RingTurns();
    s.drawCount = s.ringTurns * kRingSlots + s.latestSlot;
}

void SetFixedSeed(std::uint64_t seed) {
    fixedSeed = seed;
    // Counting starts over, so giving the same seed again repeats the same series of seedings.
    seedings = 0;
}

void SeedRandom() {
    std::uint64_t seed;
    if (fixedSeed) {
        // With seed 2 the first seeding gives 2000006 and the next 2000007, so repeated seedings
        // differ yet can be reproduced.
        seed = *fixedSeed * 1000003u + seedings;
    } else {
        // Time of day: hours, minutes, seconds and hundredths of a second.
        auto now = std::chrono::system_clock::now();
        std::time_t t = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&t, &local);
        auto hundredths =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
            1000 / 10;
        // One value per hundredth of the day: 23:59:59.99 gives 8639999.
        seed = ((local.tm_hour * 60u + local.tm_min) * 60u + local.tm_sec) * 100u + hundredths;
    }
    ++seedings;
    Generator().seed(seed);
}

int RandomBelow(int range) {
    // Both bounds are inclusive, hence range - 1; range must be at least 1.
    std::uniform_int_distribution<int> dist(0, range - 1);
    return dist(Generator());
}

void drawRandomSet() {
    auto& set = State().randomSet;
    for (int i = 0; i < 6; ++i) {
        bool repeated;
        do {
            set[i] = static_cast<std::uint8_t>(RandomBelow(44) + 1);
            repeated = false;
            // Compares with earlier positions only, so the first number is accepted at once; the
            // set stays in drawing order, unsorted.
            for (int k = 0; k < i; ++k) repeated = repeated || set[k] == set[i];
        } while (repeated);
    }
}

}  // namespace sortaval
