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

// The caption of the period, written with its spaces.
std::string_view SkipPeriodCaption(int timePeriod);

}  // namespace sortaval
