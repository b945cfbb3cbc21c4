// Whether draws look like fair draws of 6 of 44: a family of tests, one row of a table each
// (its name, the words a player reads, how it is computed and where its p-value comes from),
// each with its statistic, its degrees of freedom, the asymptotic or exact p-value and one from
// simulated fair histories of the same length, and a verdict that applies the Holm correction
// across them.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/DrawHistory.h"
#include "stats/RunControl.h"

namespace sortaval::stats {

// The periods of the screens, counted back from the latest draw: past 2 years .. 6 weeks.
constexpr std::array<int, 5> kPeriodDraws{208, 104, 52, 26, 12};
constexpr std::array<const char*, 5> kPeriodNames{"past_2_years", "past_year", "past_6_months",
                                                  "past_3_months", "past_6_weeks"};
// Gaps of 0..19 draws each have a bin; the last bin holds 20 and more.
constexpr int kGapBins = 21;
// The tests of the family (the rows of ChanceFamily()).
constexpr int kTestCount = 14;
// The level of every test and of the verdict.
constexpr double kLevel = 0.05;

// The data tool's defaults, which the window's tool uses too.
constexpr int kDefaultSimulations = 1000;
constexpr std::uint64_t kDefaultSeed = 1;
constexpr int kMaxSimulations = 100000;
// The fewest simulated histories with which a test whose p-value is simulated can pass the
// Holm correction: its smallest p-value, 1 / (N + 1), times the number of tests must stay
// below 0.05.
constexpr int kMinimumSimulations = static_cast<int>(kTestCount / kLevel);  // 280
// A share of simulated histories is quoted from this many on.
constexpr int kFewestForShare = 100;

// Where a test's p-value comes from: the chi-squared law of its df, an exact law, or its place
// among the statistics of the simulated fair histories.
enum class PKind { chiSquared, exact, simulated };

namespace detail {
struct Tally;
struct Laws;
// A statistic, and where it is a sum of whole numbers an equivalent whole number, so that
// equal statistics compare equal.
struct Statistic {
    double value = 0;
    std::int64_t whole = 0;
};
}  // namespace detail

struct ChanceTest;

// One test of the family.
struct TestDescriptor {
    std::string_view name;   // as the outputs name it: "frequency", "repeats_4_or_more"
    std::string_view words;  // for a player: "How often each number is drawn"
    PKind kind;
    int period;  // 0: all the draws; 1..5: the draws of kPeriodDraws[period - 1]
    bool whole;  // the statistic compares as a whole number
    detail::Statistic (*statistic)(const detail::Tally&, const detail::Laws&);
    int (*df)(const detail::Laws&);  // 0 when the test has none
    // The exact p-value of a PKind::exact test.
    double (*exact)(const detail::Statistic&, const detail::Laws&);
    // The test's own figures and table (bins, extremes, means).
    void (*describe)(ChanceTest&, const detail::Tally&, const detail::Laws&);
};

// The family, in the order of every output.
std::span<const TestDescriptor> ChanceFamily();
// The row of the test named name; nothing when there is none.
const TestDescriptor* FindTest(std::string_view name);

// A bin of a test's table: what was seen, what fair draws give on average.
struct Bin {
    int first = 0;  // the values the bin holds, first .. last (last -1: and more)
    int last = 0;
    double observed = 0;
    double expected = 0;
};

struct ChanceTest {
    const TestDescriptor* descriptor = nullptr;
    std::string name;        // descriptor->name
    std::string_view words;  // descriptor->words
    double statistic = 0;
    int df = 0;               // 0 when the test has none
    std::optional<double> p;  // asymptotic or exact; none when only simulated
    double pSimulated = 1;    // (1 + histories at least as extreme) / (1 + simulations)
    double pHolm = 1;         // Holm-adjusted over the tests (from p, else pSimulated)
    int draws = 0;            // the draws the test looks at

    // frequency tests: the most and least drawn number and the chance that any of the 44
    // numbers reaches that count (that low) in fair draws
    int mostDrawn = 0, mostCount = 0, leastDrawn = 0, leastCount = 0;
    double pMost = 1, pLeast = 1;
    // repeats: the mean of the numbers shared with the draw before, and its fair expectation;
    // repeats_4_or_more: expected is the fair count; sums_spread: mean is the sums' standard
    // deviation, expected the fair variance (855)
    double mean = 0, expected = 0;
    // pairs: the most frequent pair
    int pairLow = 0, pairHigh = 0, pairCount = 0;

    std::vector<Bin> bins;  // the test's table (none for pairs, repeats_4_or_more, sums_spread)
};

struct ChanceResult {
    int draws = 0;
    int simulations = 0;
    std::uint64_t seed = kDefaultSeed;
    std::vector<ChanceTest> tests;  // in the order of ChanceFamily()
    // The counts between which 95 % of a number's fair counts over all draws fall.
    int bandLow = 0, bandHigh = 0;
    // Share of the simulated fair histories in which at least one test gave p < 0.05.
    double fairShareAnyBelow = 0;
    std::string verdict;  // ChanceVerdict(*this)
};

// The tests over draws (at least 12), with simulations fair histories from seed
// (simulations >= 1), spread over the threads of control; nothing when it was stopped.
std::optional<ChanceResult> TestChance(std::span<const DrawRecord> draws, int simulations,
                                       std::uint64_t seed, const RunControl& control);
// The same on the machine's cores, never stopped.
ChanceResult TestChance(std::span<const DrawRecord> draws, int simulations, std::uint64_t seed);

// The statistics alone, in the order of the tests; for the simulations and the tests' own
// checks.
std::array<double, kTestCount> ChanceStatistics(std::span<const DrawRecord> draws);
// The p-values that need no simulation (the chi-squared and exact ones; none for the others).
std::array<std::optional<double>, kTestCount> AsymptoticPValues(std::span<const DrawRecord> draws);

// Holm's step-down adjustment of p-values, in their order.
std::vector<double> HolmAdjusted(const std::vector<double>& p);

// The law of the sum of the six numbers over the C(44, 6) draws: ways[s], s = 0..264.
const std::array<long long, 265>& SumWays();
// The exact variance of that sum: 6 (44^2 - 1) / 12 (44 - 6) / (44 - 1) = 855.
constexpr double kSumVariance = 855.0;
// Bins of a law joined from each end inward until every bin expects at least 5 in draws
// draws: ways[v] draws give the value v, total ways in all.
std::vector<Bin> JoinedBins(std::span<const long long> ways, long long total, int draws);

}  // namespace sortaval::stats
