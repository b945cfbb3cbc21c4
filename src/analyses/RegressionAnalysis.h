// The regression of the tested number over the latest 208 draws: where it was drawn, the least-
// squares line of each period, and the texts of its rows (analyses layer, on the history: plain
// values in, results out).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "history/DrawHistory.h"
#include "analyses/PlotPoint.h"

namespace sortaval {

// drawn[i] is 1 when the tested number is in row i (1..208) of the latest draws.
using DrawnFlags = std::array<std::uint8_t, kRingSlots + 1>;

DrawnFlags DrawnFlagsOf(const RecentDraws& recent, int testedNumber);

// The least-squares line through the points (j, drawn flag of the j-th draw of a period),
// j = 1..n, oldest first.
struct PeriodFit {
    int n = 0;
    double meanX = 0, meanY = 0;
    double sxx = 0, sxy = 0, syy = 0;
    double slope = 0, intercept = 0;
    double covariance = 0, spreadX = 0, spreadY = 0;
    bool hasCorrelation = false;  // false when the number was drawn in none or all draws
    double correlation = 0;
    double lineAtStart = 0;  // the line's value at x = 0
    double lineAtEnd = 0;    // at x = n, the latest draw
    double factor = 0;       // 1000 times the slope
    double percent = 0;      // share of the period's draws that contained the number
};

// Fit over the period 1..5 (rows startRow..208).
PeriodFit FitPeriod(const DrawnFlags& drawn, int period);

struct RegressionAnalysis {
    DrawnFlags drawn{};
    std::array<PeriodFit, 6> fits{};  // fits[1..5]
};

RegressionAnalysis AnalyzeRegression(const RecentDraws& recent, int testedNumber);

// One text of a period's row: drawn at (x, row's y) with count characters of text.
struct RowText {
    int x = 0;
    std::string text;
    int count = 0;
};

// The nine texts of period p's row, in drawing order.
std::array<RowText, 9> RegressionRowTexts(const PeriodFit& fit, int period);
// y of period p's text row.
constexpr int RegressionRowY(int period) {
    return 15 * period + 3;
}
const char* RegressionRowLabel(int period);

// The chart line of period p: it carries the fit's rise over the period, its right end at
// the period's base level.
struct RegressionLine {
    PlotPoint from;
    PlotPoint to;
};
RegressionLine LineOfFit(const PeriodFit& fit, int period);

// v with exactly k decimals, rounded half away from zero, "-" for every negative v (also one
// that rounds to zero), no spaces.
std::string Fixed(double v, int k);
// Spaces in front of text up to width characters.
std::string PadLeft(std::string text, std::size_t width);

}  // namespace sortaval
