// How often every other number was drawn together with the tested number in a period (analyses
// layer, on the history: plain values in, results out).
#include "analyses/ConjunctionAnalysis.h"

#include <cassert>

namespace sortaval {

ConjunctionAnalysis AnalyzeConjunction(const RecentDraws& recent, int testedNumber,
                                       int timePeriod) {
    assert(testedNumber >= 1 && testedNumber <= 44);
    assert(timePeriod >= kPastTwoYears && timePeriod <= kSinceFirstDraw);
    ConjunctionAnalysis a;
    for (int r = PeriodTables::startRow[static_cast<std::size_t>(timePeriod)]; r <= kRingSlots;
         ++r) {
        if (!recent.Contains(r, testedNumber)) continue;
        for (int k = 1; k <= 6; ++k) ++a.counts[static_cast<std::size_t>(recent.Number(r, k))];
    }
    a.drawn = a.counts[testedNumber];
    a.counts[testedNumber] = 0;

    a.max = 1;
    a.min = 32000;
    for (int n = 1; n <= 44; ++n) {
        if (n == testedNumber) continue;
        if (a.counts[n] > a.max) a.max = a.counts[n];
        if (a.counts[n] < a.min) a.min = a.counts[n];
    }
    // All 43 others drawn equally often (and at least once) leaves no range: the chart is
    // scaled as for a range of 1, so every bar is a stub on an axis of min and min + 1.
    const int range = a.max > a.min ? a.max - a.min : 1;
    a.scale = static_cast<int>(317.0 / range);
    if (a.scale == 0) a.scale = 1;
    a.labelStep = static_cast<int>(16.0 / a.scale) + 1;
    return a;
}

}  // namespace sortaval
