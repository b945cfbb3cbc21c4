// How often each number was drawn in a period ending with the latest draw, and the scale of the bar
// chart of those counts (analyses layer, on the history: plain values in, results out).
#pragma once
#include <array>

#include "history/DrawHistory.h"

namespace sortaval {

// How often each number was drawn in a period ending with the latest draw, and the vertical
// scale of the bar chart of those counts.
struct FrequencyAnalysis {
    std::array<int, 45> count{};  // count[n], n = 1..44: draws of the period that contain n
    int max = 1;                  // the largest count, at least 1
    int min = 0;                  // the smallest count
    int scale = 1;                // pixels per count unit, at least 1
    int step = 1;                 // axis labels for every step-th count value
};

FrequencyAnalysis AnalyzeFrequency(const RecentDraws& recent, int timePeriod);

// The caption of a period 1..5 above a chart; empty for any other value.
const char* PeriodCaption(int timePeriod);

}  // namespace sortaval
