// The frequency chart: each number's count in the draws up to a selected one, and the marks of its
// axis (analyses layer, on the history: plain values in, results out).
#pragma once
#include <array>
#include <span>
#include <vector>

#include "history/DrawHistory.h"

namespace sortaval {

// A mark on the vertical axis of the frequency chart: count `value` lies `height` pixels above
// the baseline y = 355.
struct ChartTick {
    int height = 0;
    int value = 0;
    bool labelled = false;  // a long mark with its value written beside it
};

// How often each number was drawn from the first draw up to a chosen draw, and the axis that
// spreads the range from the least to the most drawn number over the chart's height.
struct FrequencyChart {
    std::array<int, 45> count{};  // count[n], n = 1..44
    int maxC = 1;
    int minC = 0;
    double scale = 331;  // pixels per count, at least 0.1
    int labelStep = 1;
    std::vector<ChartTick> ticks;  // in rising order, only those drawn (height < 335)

    // Pixels above the baseline of the top of the bar of number n.
    int BarHeight(int n) const;
};

// The chart for the draws 0 .. lastDraw of history. When all 44 counts are equal the chart is
// flat: every bar one pixel high, the axis as for a range of one count.
FrequencyChart ComputeFrequencyChart(const DrawHistory& history, int lastDraw);
// The same into chart, whose tick list keeps its storage: a paint computes it without allocating.
void ComputeFrequencyChart(const DrawHistory& history, int lastDraw, FrequencyChart& chart);

}  // namespace sortaval
