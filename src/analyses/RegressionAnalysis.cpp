// The regression of the tested number over the latest 208 draws: where it was drawn, the least-
// squares line of each period, and the texts of its rows (analyses layer, on the history: plain
// values in, results out).
#include "analyses/RegressionAnalysis.h"

#include <cassert>
#include <cmath>
#include <cstdio>

namespace sortaval {

DrawnFlags DrawnFlagsOf(const RecentDraws& recent, int testedNumber) {
    DrawnFlags drawn{};
    for (int i = 1; i <= kRingSlots; ++i) drawn[i] = recent.Contains(i, testedNumber) ? 1 : 0;
    return drawn;
}

PeriodFit FitPeriod(const DrawnFlags& drawn, int period) {
    assert(period >= kPastTwoYears && period <= kPastSixWeeks);
    const int s = PeriodTables::startRow[static_cast<std::size_t>(period)];
    const int n = PeriodTables::length[static_cast<std::size_t>(period)];
    assert(s + n - 1 == kRingSlots);

    // The sums of squares and products come from whole numbers: with x = j and y a 0/1 flag,
    // 12 Sxx, 2 Sxy and n Syy are integers, so a level fit gives an Sxy of exactly zero
    // instead of a rounding residue that would print as "-0.00".
    long long hits = 0, weightedHits = 0;
    for (int j = 1; j <= n; ++j) {
        const int y = drawn[static_cast<std::size_t>(s + j - 1)];
        hits += y;
        weightedHits += static_cast<long long>(j) * y;
    }
    const long long nn = n;
    PeriodFit f;
    f.n = n;
    f.meanX = (n + 1) / 2.0;
    f.meanY = static_cast<double>(hits) / n;
    f.sxx = static_cast<double>(nn * (nn * nn - 1)) / 12;
    f.sxy = static_cast<double>(2 * weightedHits - (nn + 1) * hits) / 2;
    f.syy = static_cast<double>(nn * hits - hits * hits) / n;
    f.slope = f.sxy / f.sxx;
    f.intercept = f.meanY - f.slope * f.meanX;
    f.covariance = f.sxy / n;
    f.spreadX = std::sqrt(f.sxx / n);
    f.spreadY = std::sqrt(f.syy / n);
    f.hasCorrelation = f.spreadX != 0 && f.spreadY != 0;
    if (f.hasCorrelation) f.correlation = f.covariance / f.spreadX / f.spreadY;
    f.lineAtStart = f.intercept;
    f.lineAtEnd = n * f.slope + f.intercept;
    f.factor = (f.lineAtEnd - f.lineAtStart) / n * 1000;
    f.percent = 100 * f.meanY;
    return f;
}

RegressionAnalysis AnalyzeRegression(const RecentDraws& recent, int testedNumber) {
    RegressionAnalysis a;
    a.drawn = DrawnFlagsOf(recent, testedNumber);
    for (int p = kPastTwoYears; p <= kPastSixWeeks; ++p) a.fits[p] = FitPeriod(a.drawn, p);
    return a;
}

const char* RegressionRowLabel(int period) {
    static constexpr const char* labels[6] = {
        "", "Past 2 Years", "Past Year", "Past 6 Months", "Past 3 Months", "Past 6 Weeks"};
    assert(period >= kPastTwoYears && period <= kPastSixWeeks);
    return labels[period];
}

std::array<RowText, 9> RegressionRowTexts(const PeriodFit& f, int period) {
    const std::string undefined = "--.---";
    const std::string label = RegressionRowLabel(period);
    const double r = f.correlation;
    return {{
        {10, label, static_cast<int>(label.size())},
        {280, "Cor=", 4},
        {310, PadLeft(f.hasCorrelation ? Fixed(r, 4) : undefined, 8), 8},
        {370, "{" + (f.hasCorrelation ? PadLeft(Fixed(100 * r * r, 3), 6) : undefined) + "%}", 9},
        {130, "Reg.Factor=", 11},
        {205, PadLeft(Fixed(f.factor, 2), 7), 7},
        {470, "Freq=", 5},
        // 100.00 fills the count, so its "%" is not drawn.
        {510, PadLeft(Fixed(f.percent, 2), 5) + "%", 6},
        {570, "{13.64%}", 8},
    }};
}

RegressionLine LineOfFit(const PeriodFit& f, int period) {
    const int s = PeriodTables::startRow[static_cast<std::size_t>(period)];
    const int start = static_cast<int>(std::trunc(f.lineAtStart * 270));
    const int end = static_cast<int>(std::trunc(f.lineAtEnd * 270));
    const int base = 331 - 34 * period;
    return {{3 * s + 6, base + (end - start)}, {629, base}};
}

namespace {

// units / 10^k written with k decimals.
std::string Decimals(double units, int k) {
    std::string digits = std::to_string(static_cast<unsigned long long>(units));
    if (k == 0) return digits;
    const auto decimals = static_cast<std::size_t>(k);
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, 1, '.');
    return digits;
}

}  // namespace

std::string Fixed(double v, int k) {
    assert(std::isfinite(v) && k >= 0 && k <= 6);
    static constexpr double powersOfTen[7] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    static constexpr double powersOfFive[7] = {1, 5, 25, 125, 625, 3125, 15625};
    const double m = std::fabs(v);
    const std::string sign = v < 0 ? "-" : "";
    const double scaled = m * powersOfTen[k];
    if (scaled < 1e8) {
        // The product's rounding error (below 1e-8 here) cannot move it across a half.
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) > 1e-6)
            return sign + Decimals(whole + (fraction > 0.5 ? 1 : 0), k);
    }
    // Only a multiple of 2^-(k+1) lies exactly half-way between two k-decimal values; for it
    // the product is exact and is rounded away from zero. Everything else goes to the
    // formatter, which rounds the exact value to the nearest.
    const double halves = std::ldexp(m, k + 1);
    if (halves == std::floor(halves) && halves * powersOfFive[k] < 9e15)
        return sign + Decimals(std::floor(scaled + 0.5), k);
    char digits[352];
    std::snprintf(digits, sizeof digits, "%.*f", k, m);
    return sign + digits;
}

std::string PadLeft(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace sortaval
