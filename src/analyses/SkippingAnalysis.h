// The skipping table: how many draws each number skipped between its draws, counted in a period
// (analyses layer, on the history: plain values in, results out).
#pragma once
#include <array>
#include <span>
#include <string_view>

#include "history/DrawHistory.h"

namespace sortaval {

// Entry s (0..98) counts skips of s draws; entry 99 counts skips of 99 draws or more.
constexpr int kSkipEntries = 100;
using SkipHistogram = std::array<int, kSkipEntries>;

// Draws of a period counted back from lastDrawIndex; period 6 spans the whole archive.
int SkipPeriodLength(int timePeriod, int lastDrawIndex);

// The skips of testedNumber over draws[0 .. lastDrawIndex] (lastDrawIndex = size - 1): every
// skip that ends at one of the period's draws, and the skip still running after the latest
// draw whatever the period.
SkipHistogram CountSkips(std::span<const DrawRecord> draws, int testedNumber, int timePeriod);

// A number's record over draws[0 .. size - 1], walked as CountSkips walks it.
struct SkipRecord {
    int lastDrawn = -1;   // index of the latest draw that contains the number, -1 for none
    int runningSkip = 0;  // draws since then: the skip still running after the latest draw
    int longestSkip = 0;  // of every skip, the first (from draw 0) and the running one included
};
SkipRecord SkipRecordOf(std::span<const DrawRecord> draws, int testedNumber);

// The caption of the period, written with its spaces.
std::string_view SkipPeriodCaption(int timePeriod);

}  // namespace sortaval
