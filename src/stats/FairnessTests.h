#pragma once
// Whether draws look like fair draws of 6 of 44: twelve tests, each with its statistic, its
// degrees of freedom, the asymptotic p-value and one from simulated fair histories of the
// same length, and a verdict that applies the Holm correction across them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/DrawHistory.h"

namespace sortaval::stats {

// The periods of the screens, counted back from the latest draw: past 2 years .. 6 weeks.
constexpr std::array<int, 5> kPeriodDraws{208, 104, 52, 26, 12};
constexpr std::array<const char*, 5> kPeriodNames{"past_2_years", "past_year", "past_6_months",
                                                  "past_3_months", "past_6_weeks"};
constexpr int kTestCount = 12;
// Gaps of 0..19 draws each have a bin; the last bin holds 20 and more.
constexpr int kGapBins = 21;

// A bin of a test's table: what was seen, what fair draws give on average.
struct Bin {
    int first = 0;  // the values the bin holds, first .. last (last -1: and more)
    int last = 0;
    double observed = 0;
    double expected = 0;
};

struct ChanceTest {
    std::string name;
    double statistic = 0;
    int df = 0;               // 0 when the test has none (pairs; a table joined into one bin)
    std::optional<double> p;  // asymptotic; none for pairs
    double pSimulated = 1;
    double pHolm = 1;  // Holm-adjusted over the tests (from p, else pSimulated)
    int draws = 0;     // the draws the test looks at

    // frequency tests: the most and least drawn number and the chance that any of the 44
    // numbers reaches that count (that low) in fair draws
    int mostDrawn = 0, mostCount = 0, leastDrawn = 0, leastCount = 0;
    double pMost = 1, pLeast = 1;
    // repeats: the mean of the numbers shared with the draw before, and its fair expectation
    double mean = 0, expected = 0;
    // pairs: the most frequent pair
    int pairLow = 0, pairHigh = 0, pairCount = 0;

    std::vector<Bin> bins;  // the test's table (none for pairs)
};

struct ChanceResult {
    int draws = 0;
    int simulations = 0;
    std::vector<ChanceTest> tests;  // in the order: frequency, its five periods, gaps, repeats,
                                    // pairs, sums, odd, low
    // The counts between which 95 % of a number's fair counts over all draws fall.
    int bandLow = 0, bandHigh = 0;
    // Share of the simulated fair histories in which at least one test gave p < 0.05.
    double fairShareAnyBelow = 0;
    std::string verdict;
};

// The tests over draws (at least 12), with simulations fair histories from seed
// (simulations >= 1).
ChanceResult TestChance(std::span<const DrawRecord> draws, int simulations, std::uint64_t seed);

// The statistics alone, in the order of the tests; for the simulations and the tests' own
// checks.
std::array<double, kTestCount> ChanceStatistics(std::span<const DrawRecord> draws);
// The asymptotic p-values of ChanceStatistics (pairs: none).
std::array<std::optional<double>, kTestCount> AsymptoticPValues(std::span<const DrawRecord> draws);

// Holm's step-down adjustment of p-values, in their order.
std::vector<double> HolmAdjusted(const std::vector<double>& p);

// The law of the sum of the six numbers over the C(44, 6) draws: ways[s], s = 0..264.
const std::array<long long, 265>& SumWays();
// Bins of a law joined from each end inward until each end bin expects at least 5 in draws
// draws: ways[v] draws give the value v, total ways in all.
std::vector<Bin> JoinedBins(std::span<const long long> ways, long long total, int draws);

}  // namespace sortaval::stats
