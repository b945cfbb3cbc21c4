// The skipping table: how many draws each number skipped between its draws, counted in a period
// (analyses layer, on the history: plain values in, results out).
#include "analyses/SkippingAnalysis.h"

#include <algorithm>
#include <cassert>

namespace sortaval {

namespace {

// Indexed by timePeriod - 1, in the same order as the captions. The last entry is a filler, since
// SkipPeriodLength answers that period from lastDrawIndex.
constexpr std::array<int, 6> kPeriodLengths{208, 104, 52, 26, 12, 0};

constexpr std::array<std::string_view, 6> kPeriodCaptions{
    "  Past 2 Years - 208 Draws        ", "     Past Year - 104 Draws          ",
    "  Past 6 Months - 52 Draws        ", "  Past 3 Months - 26 Draws        ",
    "  Past 6 Weeks - 12 Draws         ", "  Draws since January 27, 1990",
};

void AddSkip(SkipHistogram& histogram, int skip) {
    // Long skips share the last entry: a skip of 120 goes to entry 99, which keeps the index
    // inside the array.
    ++histogram[std::min(skip, kSkipEntries - 1)];
}

}  // namespace

int SkipPeriodLength(int timePeriod, int lastDrawIndex) {
    assert(timePeriod >= kPastTwoYears && timePeriod <= kSinceFirstDraw);
    return timePeriod == kSinceFirstDraw ? lastDrawIndex : kPeriodLengths[timePeriod - 1];
}

SkipHistogram CountSkips(std::span<const DrawRecord> draws, int testedNumber, int timePeriod) {
    assert(!draws.empty());
    const int lastDrawIndex = static_cast<int>(draws.size()) - 1;
    // With 300 draws and a length of 12 this is 299 - 12 + 1 = 288, so draws 288 to 299 count. An
    // archive shorter than the period gives a value of zero or less, and no draw is left out.
    const int firstCounted = lastDrawIndex - SkipPeriodLength(timePeriod, lastDrawIndex) + 1;
    SkipHistogram histogram{};
    int prev = 0;
    // The walk starts at draw 0 and not at firstCounted, so a skip that began before the period is
    // still counted at its full length.
    for (int i = 0; i <= lastDrawIndex; ++i) {
        for (std::uint8_t n : draws[static_cast<std::size_t>(i)]) {
            if (n != testedNumber) continue;
            // prev is the draw after the previous hit: hits at 3 and 7 give 7 - 4 = 3.
            const int skip = i - prev;
            prev = i + 1;
            if (i >= firstCounted) AddSkip(histogram, skip);
        }
    }
    // When the latest draw holds the number, prev is lastDrawIndex + 1 and no running skip of zero
    // is entered.
    if (prev <= lastDrawIndex) AddSkip(histogram, lastDrawIndex + 1 - prev);
    return histogram;
}

// An empty span is accepted here, unlike in CountSkips, and gives -1, 0 and 0.
SkipRecord SkipRecordOf(std::span<const DrawRecord> draws, int testedNumber) {
    SkipRecord record;
    const int drawCount = static_cast<int>(draws.size());
    int prev = 0;
    for (int i = 0; i < drawCount; ++i) {
        for (std::uint8_t n : draws[static_cast<std::size_t>(i)]) {
            if (n != testedNumber) continue;
            record.longestSkip = std::max(record.longestSkip, i - prev);
            prev = i + 1;
            record.lastDrawn = i;
        }
    }
    record.runningSkip = drawCount - prev;
    // For a number that was not drawn at all, prev stays 0 and both skips equal the draw count.
    record.longestSkip = std::max(record.longestSkip, record.runningSkip);
    return record;
}

std::string_view SkipPeriodCaption(int timePeriod) {
    assert(timePeriod >= kPastTwoYears && timePeriod <= kSinceFirstDraw);
    return kPeriodCaptions[timePeriod - 1];
}

}  // namespace sortaval
