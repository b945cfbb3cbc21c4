// The 'OVERDUE' chart: how overdue each number is, scored over the latest 208 draws (analyses
// layer, on the history: plain values in, results out).
#pragma once
#include <array>

#include "history/DrawHistory.h"

namespace sortaval {

// score[n], n = 1..44: the sum over the five stretches p of the latest 208 draws of
// p * (6/44 - draws of the stretch containing n / halfLength(p)). Higher is more overdue.
using OverdueScores = std::array<double, 45>;

OverdueScores ComputeOverdueScores(const RecentDraws& recent);

struct OverdueChart {
    OverdueScores score{};            // shifted so that the smallest is 0
    double high = 0;                  // the largest shifted score
    int scale = 1;                    // pixels per score unit
    std::array<int, 45> barHeight{};  // multiples of 4
};

// Shifts the scores to a smallest of 0 and scales the largest to about 331 pixels.
OverdueChart ChartOfScores(const OverdueScores& scores);

inline OverdueChart AnalyzeOverdue(const RecentDraws& recent) {
    return ChartOfScores(ComputeOverdueScores(recent));
}

}  // namespace sortaval
