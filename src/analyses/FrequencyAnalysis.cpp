// How often each number was drawn in a period ending with the latest draw, and the scale of the bar
// chart of those counts (analyses layer, on the history: plain values in, results out).
#include "analyses/FrequencyAnalysis.h"

#include <cassert>

namespace sortaval {

FrequencyAnalysis AnalyzeFrequency(const RecentDraws& recent, int timePeriod) {
    assert(timePeriod >= kPastTwoYears && timePeriod <= kSinceFirstDraw);
    FrequencyAnalysis a;
    const int start = PeriodTables::startRow[static_cast<std::size_t>(timePeriod)];
    if (start <= kRingSlots)
        for (int r = start; r <= kRingSlots; ++r)
            for (int k = 1; k <= 6; ++k) ++a.count[static_cast<std::size_t>(recent.Number(r, k))];

    a.max = 1;
    a.min = 32000;
    for (int n = 1; n <= 44; ++n) {
        if (a.count[n] > a.max) a.max = a.count[n];
        if (a.count[n] < a.min) a.min = a.count[n];
    }
    // max starts at 1, so a range of 0 needs 44 equal non-zero counts, which six different
    // numbers per draw rule out; should it come, every bar is drawn as a stub.
    const int range = a.max - a.min > 0 ? a.max - a.min : 1;
    a.scale = static_cast<int>(331.0 / range);
    if (a.scale == 0) a.scale = 1;
    a.step = static_cast<int>(16.0 / a.scale) + 1;
    return a;
}

const char* PeriodCaption(int timePeriod) {
    static constexpr const char* captions[6] = {"",
                                                "Past 2 Years - 208 Draws",
                                                "Past Year - 104 Draws",
                                                "Past 6 Months - 52 Draws",
                                                "Past 3 Months - 26 Draws",
                                                "Past 6 Weeks - 12 Draws"};
    return timePeriod >= 1 && timePeriod <= 5 ? captions[timePeriod] : "";
}

}  // namespace sortaval
