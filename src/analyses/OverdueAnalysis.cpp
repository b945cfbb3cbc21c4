// The 'OVERDUE' chart: how overdue each number is, scored over the latest 208 draws (analyses
// layer, on the history: plain values in, results out).
#include "analyses/OverdueAnalysis.h"

#include <cmath>

namespace sortaval {

OverdueScores ComputeOverdueScores(const RecentDraws& recent) {
    OverdueScores score{};
    const double fairShare = 6.0 / 44.0;
    for (int p = kPastTwoYears; p <= kPastSixWeeks; ++p) {
        std::array<int, 45> count{};
        const auto stretch = static_cast<std::size_t>(p);
        for (int r = PeriodTables::startRow[stretch]; r < PeriodTables::startRow[stretch + 1]; ++r)
            for (int k = 1; k <= 6; ++k) ++count[static_cast<std::size_t>(recent.Number(r, k))];
        // The divisor is the half length of period p, not the stretch's own number of draws.
        const double divisor = PeriodTables::halfLength[stretch];
        for (int n = 1; n <= 44; ++n) score[n] = score[n] - p * (count[n] / divisor - fairShare);
    }
    return score;
}

OverdueChart ChartOfScores(const OverdueScores& scores) {
    OverdueChart c;
    c.score = scores;
    double low = 0;
    double high = -200;
    for (int n = 1; n <= 44; ++n) {
        if (c.score[n] < low) low = c.score[n];
        if (c.score[n] > high) high = c.score[n];
    }
    if (low < 0) {
        for (int n = 1; n <= 44; ++n) c.score[n] -= low;
        high -= low;
        low = 0;
    }
    c.high = high;
    // Equal scores leave no range (valid draws cannot give them): every bar is then a stub.
    c.scale = high - low > 0 ? static_cast<int>(331 / (high - low)) : 1;
    if (c.scale == 0) c.scale = 1;
    for (int n = 1; n <= 44; ++n)
        c.barHeight[n] = 4 * static_cast<int>(std::trunc(c.score[n] * (c.scale / 4.0)));
    return c;
}

}  // namespace sortaval
