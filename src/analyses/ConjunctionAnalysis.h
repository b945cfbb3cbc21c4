// How often every other number was drawn together with the tested number in a period (analyses
// layer, on the history: plain values in, results out).
#pragma once
#include <array>

#include "history/DrawHistory.h"

namespace sortaval {

// How often every other number was drawn together with the tested number in a period.
struct ConjunctionAnalysis {
    std::array<int, 45> counts{};  // counts[n]; 0 for the tested number itself
    int drawn = 0;                 // T: draws of the period that contain the tested number
    int max = 1;                   // of the other 43 counts, at least 1
    int min = 0;
    int scale = 1;      // pixels per count unit
    int labelStep = 1;  // axis labels for multiples of labelStep
};

ConjunctionAnalysis AnalyzeConjunction(const RecentDraws& recent, int testedNumber, int timePeriod);

}  // namespace sortaval
