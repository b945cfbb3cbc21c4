// The frequency chart: each number's count in the draws up to a selected one, and the marks of its
// axis (analyses layer, on the history: plain values in, results out).
#include "analyses/FrequencyChartAnalysis.h"

#include <algorithm>
#include <cassert>

namespace sortaval {

int FrequencyChart::BarHeight(int n) const {
    return static_cast<int>((count[n] - minC) * scale);
}

FrequencyChart ComputeFrequencyChart(const DrawHistory& history, int lastDraw) {
    FrequencyChart c;
    ComputeFrequencyChart(history, lastDraw, c);
    return c;
}

void ComputeFrequencyChart(const DrawHistory& history, int lastDraw, FrequencyChart& c) {
    assert(lastDraw >= 0 && lastDraw < history.DrawCount());
    c.ticks.clear();
    c.count = history.CountsThrough(lastDraw);
    const auto [least, most] = std::minmax_element(c.count.begin() + 1, c.count.end());
    c.minC = *least;
    c.maxC = std::max(1, *most);
    // Equal counts leave no range to spread: draw the axis as for a range of one count.
    c.scale = std::max(0.1, 331.0 / std::max(1, c.maxC - c.minC));
    c.labelStep = static_cast<int>(16 / c.scale) + 1;
    // The mark of minC + k sits where a bar of that count ends: trunc(k * scale) pixels up.
    int height = 0;
    for (int k = 1; height + c.scale < 350; ++k) {
        height = static_cast<int>(k * c.scale);
        const int value = c.minC + k;
        if (height < 335) c.ticks.push_back({height, value, value % c.labelStep == 0});
    }
}

}  // namespace sortaval
