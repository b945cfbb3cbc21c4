// The family of fairness tests as one table: each row computes its statistic from one pass
// over the draws (a tally), gives its degrees of freedom and, where the law is exact, its
// p-value, and fills its own table. The simulations tally fair draws the same way, spread over
// the machine's cores, one seed a simulated history.
#include "stats/FairnessTests.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "stats/Bits.h"
#include "stats/Distributions.h"
#include "stats/FairDraws.h"
#include "stats/Sentences.h"
#include "stats/TicketCheck.h"

namespace sortaval::stats {

namespace detail {

// A pair a < b sits at slot 45 a + b. Row and column 0 stay empty because the numbers start at 1;
// the highest slot used is 45 * 43 + 44 = 1979.
constexpr int kPairSlots = 45 * 45;

// The raw counts from which the statistics are computed. Arrays of 45 are indexed by the number
// itself, so slot 0 is unused. Sums are indexed directly too: six different numbers of 1..44 add
// up to 21..249, well inside 265.
struct Tally {
    int draws = 0;
    std::array<std::array<int, 45>, 6> counts{};  // [0] all draws, [1..5] the periods
    std::array<int, kGapBins> gaps{};
    int gapCount = 0;
    std::array<int, 4> repeats{};  // draws sharing 0, 1, 2, >= 3 numbers with the one before
    long long repeatSum = 0;
    int repeats4 = 0;                     // draws sharing 4 or more
    std::array<int, kPairSlots> pairs{};  // [45 a + b], a < b
    std::array<int, 265> sums{};
    long long sumTotal = 0, sumSquares = 0;
    std::array<int, 7> odd{}, low{};
};

// The tables that depend only on the number of draws.
struct Laws {
    // Built once for a draw count and then shared read-only by the simulation threads; it must not
    // be used with a tally of another length.
    int draws = 0;
    std::vector<Bin> sums, odd, low;
    std::array<int, 265> sumBin{};
    std::array<int, 7> oddBin{}, lowBin{};
    std::array<double, 4> repeats{};  // expected draws sharing 0, 1, 2, >= 3 numbers
    double repeats4Chance = 0;        // of a draw sharing 4 or more with the one before
};

}  // namespace detail

namespace {

using detail::Laws;
using detail::Statistic;
using detail::Tally;

constexpr double kShare = 6.0 / 44.0;
// Pearson's statistic of counts drawn without replacement, brought to the chi-squared law of
// 43 degrees of freedom (Genest, Lockhart and Stephens 2002).
constexpr double kWithoutReplacement = 43.0 / 38.0;
// Bit n - 1 stands for the number n, so the odd numbers are the even bit positions. The second
// mask cuts off the bits above 44.
constexpr std::uint64_t kOddNumbers = 0x555555555555ULL & ((1ULL << 44) - 1);  // 1, 3, .. 43
constexpr std::uint64_t kLowNumbers = (1ULL << 22) - 1;                        // 1 .. 22
// Draws between two looks at a stop request in a simulated history.
constexpr int kStopCheckDraws = 4096;

// Period 0 is the whole history. The others are capped at the draws there are, so in a short
// history several periods can cover the same draws.
int PeriodDraws(int period, int draws) {
    return period == 0 ? draws
                       : std::min(kPeriodDraws[static_cast<std::size_t>(period - 1)], draws);
}

// One pass over the draws, oldest first, as masks.
class Tallier {
public:
    // The count has to be known before the first draw, since the periods are measured back from
    // the end. Add must then be called exactly that many times. The -1 marks a number not seen
    // yet.
    explicit Tallier(int count) : count_(count) {
        t_.draws = count;
        last_.fill(-1);
    }

    // Expects a mask of exactly six numbers, oldest draw first: the gaps, the repeats and the
    // periods all depend on the order of the calls.
    void Add(std::uint64_t mask) {
        const int i = index_++;
        std::array<int, 6> n{};
        std::uint64_t m = mask;
        int sum = 0;
        // Taking the lowest set bit and clearing it yields the numbers in ascending order, which
        // is what later gives the pairs a < b.
        for (std::size_t k = 0; k < 6; ++k) {
            n[k] = std::countr_zero(m) + 1;
            m &= m - 1;
            sum += n[k];
        }
        // Older draws skip the loop over the five periods. This holds as long as the first entry
        // of kPeriodDraws is the longest period; a longer one further on would lose its oldest
        // draws.
        const bool recent = i >= count_ - kPeriodDraws[0];
        for (std::size_t k = 0; k < 6; ++k) {
            const auto v = static_cast<std::size_t>(n[k]);
            ++t_.counts[0][v];
            if (recent)
                for (int p = 1; p <= 5; ++p)
                    if (i >= count_ - PeriodDraws(p, count_))
                        ++t_.counts[static_cast<std::size_t>(p)][v];
            // A gap counts the draws in between: seen in draw 10 and again in draw 14 gives 14 -
            // 10 - 1 = 3, and two draws running give 0. The wait before a number's first draw and
            // the one after its last are not counted, so gapCount is less than six a draw. Long
            // gaps gather in the last bin.
            int& seen = last_[v];
            if (seen >= 0) {
                ++t_.gaps[static_cast<std::size_t>(std::min(i - seen - 1, kGapBins - 1))];
                ++t_.gapCount;
            }
            seen = i;
            for (std::size_t l = k + 1; l < 6; ++l)
                ++t_.pairs[static_cast<std::size_t>(45 * n[k] + n[l])];
        }
        ++t_.sums[static_cast<std::size_t>(sum)];
        t_.sumTotal += sum;
        t_.sumSquares += static_cast<long long>(sum) * sum;
        ++t_.odd[static_cast<std::size_t>(std::popcount(mask & kOddNumbers))];
        ++t_.low[static_cast<std::size_t>(std::popcount(mask & kLowNumbers))];
        // The first draw has none before it, so the repeats add up to draws - 1. Four or more are
        // counted apart because the last slot of repeats already merges them with three.
        if (i > 0) {
            const int shared = std::popcount(mask & before_);
            ++t_.repeats[static_cast<std::size_t>(std::min(shared, 3))];
            t_.repeatSum += shared;
            t_.repeats4 += shared >= 4 ? 1 : 0;
        }
        before_ = mask;
    }

    const Tally& Result() const { return t_; }

private:
    Tally t_;
    int count_ = 0;
    int index_ = 0;
    std::uint64_t before_ = 0;
    std::array<int, 45> last_{};
};

// A simulated fair history tallied as it is drawn, never stored; false when stopped.
SORTAVAL_POPCOUNT_CLONES
bool TallyFairHistory(std::uint64_t seed, const std::stop_token& stop, Tallier& tallier,
                      int count) {
    FairDraws fair(seed);
    for (int i = 0; i < count; ++i) {
        // The first look comes at i = 4095, so a shorter history runs to its end without one.
        // After a stop the tallier is left half filled and its tally must not be used.
        if (i % kStopCheckDraws == kStopCheckDraws - 1 && stop.stop_requested()) return false;
        tallier.Add(fair.NextMask());
    }
    return true;
}

Tally TallyOf(std::span<const DrawRecord> draws) {
    Tallier tallier(static_cast<int>(draws.size()));
    for (const DrawRecord& d : draws) tallier.Add(MaskOf(d));
    return tallier.Result();
}

// One table serves both tests, because the odd numbers and the numbers 1..22 are each 22 of the
// 44. For k = 3 it holds 1540 * 1540 = 2371600, and the seven entries add up to C(44, 6).
const std::array<long long, 7>& HalfWays() {
    // Draws with k of their numbers in one half (odd, or 1..22): C(22, k) C(22, 6 - k).
    static const std::array<long long, 7> ways = [] {
        std::array<long long, 7> w{};
        auto choose = [](int n, int k) {
            long long c = 1;
            // After step i, c is C(n - k + i, i), a whole number, so the division leaves no
            // remainder. Multiplying has to come before dividing for that.
            for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
            return c;
        };
        for (int k = 0; k <= 6; ++k)
            w[static_cast<std::size_t>(k)] = choose(22, k) * choose(22, 6 - k);
        return w;
    }();
    return ways;
}

// Turns the bins round into a lookup from value to bin index. Values outside the bins, such as a
// sum below 21, keep -1 and are skipped by Observed.
template <std::size_t N>
void MapBins(const std::vector<Bin>& bins, std::array<int, N>& binOf) {
    binOf.fill(-1);
    for (std::size_t b = 0; b < bins.size(); ++b)
        for (int v = bins[b].first; v <= bins[b].last; ++v)
            binOf[static_cast<std::size_t>(v)] = static_cast<int>(b);
}

Laws LawsFor(int draws) {
    Laws l;
    l.draws = draws;
    l.sums = JoinedBins(SumWays(), kPossibleDraws, draws);
    l.odd = JoinedBins(HalfWays(), kPossibleDraws, draws);
    // The low numbers split the 44 into 22 and 22 just as the odd ones do, so the expected bins
    // are the same.
    l.low = l.odd;
    MapBins(l.sums, l.sumBin);
    MapBins(l.odd, l.oddBin);
    MapBins(l.low, l.lowBin);
    // There are draws - 1 neighbouring pairs of draws, and matches of 3 to 6 all go into slot 3.
    // Sharing four or more has the chance (10545 + 228 + 1) / 7059052, about 1 in 655.
    const std::array<double, 7>& match = MatchLaw();
    for (std::size_t k = 0; k < 7; ++k)
        l.repeats[std::min<std::size_t>(k, 3)] += (draws - 1) * match[k];
    l.repeats4Chance = match[4] + match[5] + match[6];
    return l;
}

// Bins that expect nothing are passed over, which avoids a division by zero, for instance when no
// gap has been completed yet.
double Pearson(const std::vector<Bin>& bins) {
    double x = 0;
    for (const Bin& b : bins)
        if (b.expected > 0) x += (b.observed - b.expected) * (b.observed - b.expected) / b.expected;
    return x;
}

// The bins come in by value: the copy receives the observed counts while those in Laws stay at
// zero for the next history and the other threads.
template <std::size_t N>
std::vector<Bin> Observed(std::vector<Bin> bins, const std::array<int, N>& binOf,
                          const std::array<int, N>& counts) {
    for (std::size_t v = 0; v < N; ++v)
        if (binOf[v] >= 0) bins[static_cast<std::size_t>(binOf[v])].observed += counts[v];
    return bins;
}

// The waits follow the geometric law: gap k has the chance p (1 - p)^k with p = 6/44, so 0.136 for
// 0 and 0.118 for 1. The last bin takes the whole tail (1 - p)^k and is marked open-ended by last
// = -1. The expected counts are scaled by the gaps found, so both columns have the same total.
std::vector<Bin> GapBins(const Tally& t) {
    std::vector<Bin> bins;
    const double g = t.gapCount;
    for (int k = 0; k < kGapBins; ++k) {
        const bool last = k == kGapBins - 1;
        const double law = last ? std::pow(1 - kShare, k) : kShare * std::pow(1 - kShare, k);
        bins.push_back(
            {k, last ? -1 : k, static_cast<double>(t.gaps[static_cast<std::size_t>(k)]), g * law});
    }
    return bins;
}

std::vector<Bin> RepeatBins(const Tally& t, const Laws& l) {
    std::vector<Bin> bins;
    bins.reserve(4);
    for (int k = 0; k < 4; ++k)
        bins.push_back({k, k == 3 ? -1 : k,
                        static_cast<double>(t.repeats[static_cast<std::size_t>(k)]),
                        l.repeats[static_cast<std::size_t>(k)]});
    return bins;
}

// --- the rows' computations ----------------------------------------------------------------

template <int Period>
Statistic Frequency(const Tally& t, const Laws& l) {
    const std::array<int, 45>& counts = t.counts[Period];
    // With 1100 draws each number is expected 150 times. A number drawn 160 times then adds 100 /
    // 150 = 0.667 to the sum, or 0.754 after the factor 43 / 38.
    const double expected = 6.0 * PeriodDraws(Period, l.draws) / 44.0;
    double x = 0;
    std::int64_t squares = 0;
    for (std::size_t n = 1; n <= 44; ++n) {
        x += (counts[n] - expected) * (counts[n] - expected);
        squares += static_cast<std::int64_t>(counts[n]) * counts[n];
    }
    // The counts add up to six a draw: their sum of squares orders the statistic.
    return {x / expected * kWithoutReplacement, squares};
}

Statistic Gaps(const Tally& t, const Laws&) {
    const double x = Pearson(GapBins(t));
    return {x, 0};
}

Statistic Repeats(const Tally& t, const Laws& l) {
    return {Pearson(RepeatBins(t, l)), 0};
}

// The count is passed on as a whole number too, because RepeatsFourOrMoreP reads it from there.
Statistic RepeatsFourOrMore(const Tally& t, const Laws&) {
    return {static_cast<double>(t.repeats4), t.repeats4};
}

Statistic Pairs(const Tally& t, const Laws& l) {
    // A given pair is in a fair draw with the chance (6 * 5) / (44 * 43) = 30 / 1892, so 1892
    // draws expect it 30 times. The fifteen pairs of a draw depend on each other, so the statistic
    // is judged against simulations and not by a chi-squared law.
    const double expected = l.draws * 30.0 / 1892.0;
    double x = 0;
    std::int64_t squares = 0;
    for (int a = 1; a <= 44; ++a)
        for (int b = a + 1; b <= 44; ++b) {
            const int c = t.pairs[static_cast<std::size_t>(45 * a + b)];
            x += (c - expected) * (c - expected);
            squares += static_cast<std::int64_t>(c) * c;
        }
    return {x / expected, squares};
}

Statistic Sums(const Tally& t, const Laws& l) {
    return {Pearson(Observed(l.sums, l.sumBin, t.sums)), 0};
}

Statistic SumsSpread(const Tally& t, const Laws& l) {
    // n (n - 1) times the sample variance is whole; its distance from n (n - 1) 855 orders the
    // two-sided test.
    const auto n = static_cast<std::int64_t>(l.draws);
    // Whole-number form of the sample variance. Two draws with sums 100 and 140 give 2 * 29600 -
    // 240 * 240 = 1600; divided by n (n - 1) = 2 that is a variance of 800. The fair value is 2 *
    // 855 = 1710, so the distance is 110. At least two draws are needed, or the division is by
    // zero.
    const std::int64_t scaled = n * t.sumSquares - t.sumTotal * t.sumTotal;
    const std::int64_t fair = n * (n - 1) * static_cast<std::int64_t>(kSumVariance);
    return {static_cast<double>(scaled) / static_cast<double>(n * (n - 1)),
            std::llabs(scaled - fair)};
}

Statistic Odd(const Tally& t, const Laws& l) {
    return {Pearson(Observed(l.odd, l.oddBin, t.odd)), 0};
}

Statistic Low(const Tally& t, const Laws& l) {
    return {Pearson(Observed(l.low, l.lowBin, t.low)), 0};
}

// The 44 counts are tied by one total, six a draw, which leaves 43 free.
int Df43(const Laws&) {
    return 43;
}
int DfGaps(const Laws&) {
    return kGapBins - 1;
}
int DfRepeats(const Laws&) {
    return 3;
}
// Used by the rows without a chi-squared law; PValueOf does not look at df for them.
int DfNone(const Laws&) {
    return 0;
}
// The number of bins depends on the number of draws. With very few draws everything joins into one
// bin and this is 0, for which PValueOf gives no p-value.
int DfSums(const Laws& l) {
    return static_cast<int>(l.sums.size()) - 1;
}
int DfOdd(const Laws& l) {
    return static_cast<int>(l.odd.size()) - 1;
}
int DfLow(const Laws& l) {
    return static_cast<int>(l.low.size()) - 1;
}

double RepeatsFourOrMoreP(const Statistic& x, const Laws& l) {
    // Whether a draw shares 4 or more with the one before has the same chance whatever that
    // one was, so the draws that do are a binomial count over the draws - 1 pairs.
    return BinomialAtLeast(static_cast<int>(x.whole), l.draws - 1, l.repeats4Chance);
}

template <int Period>
void DescribeFrequency(ChanceTest& test, const Tally& t, const Laws&) {
    const std::array<int, 45>& counts = t.counts[Period];
    // Strict comparisons in the loop keep the lowest number when several share the highest or the
    // lowest count.
    test.mostDrawn = test.leastDrawn = 1;
    for (int n = 2; n <= 44; ++n) {
        if (counts[static_cast<std::size_t>(n)] > counts[static_cast<std::size_t>(test.mostDrawn)])
            test.mostDrawn = n;
        if (counts[static_cast<std::size_t>(n)] < counts[static_cast<std::size_t>(test.leastDrawn)])
            test.leastDrawn = n;
    }
    test.mostCount = counts[static_cast<std::size_t>(test.mostDrawn)];
    test.leastCount = counts[static_cast<std::size_t>(test.leastDrawn)];
    // Any of 44 numbers, taken as if their counts were independent.
    auto any = [](double one) { return -std::expm1(44.0 * std::log1p(-std::min(one, 1.0))); };
    // The chance that at least one of 44 does this is 1 - (1 - p)^44; a single chance of 0.001
    // becomes 0.043. The log1p and expm1 form keeps its digits when p is tiny. It reads
    // test.draws, so TestChance sets that before it calls describe.
    test.pMost = any(BinomialAtLeast(test.mostCount, test.draws, kShare));
    test.pLeast = any(BinomialAtMost(test.leastCount, test.draws, kShare));
    for (int n = 1; n <= 44; ++n)
        test.bins.push_back({n, n, static_cast<double>(counts[static_cast<std::size_t>(n)]),
                             6.0 * test.draws / 44.0});
}

void DescribeGaps(ChanceTest& test, const Tally& t, const Laws&) {
    test.bins = GapBins(t);
}

void DescribeRepeats(ChanceTest& test, const Tally& t, const Laws& l) {
    test.bins = RepeatBins(t, l);
    // The average is over the draws - 1 draws that have one before them, matching how repeatSum
    // was gathered.
    test.mean = static_cast<double>(t.repeatSum) / (l.draws - 1);
    test.expected = kExpectedMatches;
}

void DescribeRepeatsFourOrMore(ChanceTest& test, const Tally&, const Laws& l) {
    test.expected = (l.draws - 1) * l.repeats4Chance;
}

void DescribePairs(ChanceTest& test, const Tally& t, const Laws&) {
    // Pairs are walked by a, then b, and only a strictly higher count replaces the one held, so a
    // tie stays with the pair that comes first.
    for (int a = 1; a <= 44; ++a)
        for (int b = a + 1; b <= 44; ++b)
            if (t.pairs[static_cast<std::size_t>(45 * a + b)] > test.pairCount) {
                test.pairCount = t.pairs[static_cast<std::size_t>(45 * a + b)];
                test.pairLow = a;
                test.pairHigh = b;
            }
}

void DescribeSums(ChanceTest& test, const Tally& t, const Laws& l) {
    test.bins = Observed(l.sums, l.sumBin, t.sums);
}

void DescribeSumsSpread(ChanceTest& test, const Tally&, const Laws&) {
    test.mean = std::sqrt(std::max(0.0, test.statistic));
    test.expected = kSumVariance;
}

void DescribeOdd(ChanceTest& test, const Tally& t, const Laws& l) {
    test.bins = Observed(l.odd, l.oddBin, t.odd);
}

void DescribeLow(ChanceTest& test, const Tally& t, const Laws& l) {
    test.bins = Observed(l.low, l.lowBin, t.low);
}

constexpr PKind kChi = PKind::chiSquared;

// The family. A new test is a row here (and its computations above).
constexpr std::array<TestDescriptor, kTestCount> kFamily{{
    {"frequency", "How often each number is drawn", kChi, 0, true, &Frequency<0>, &Df43, nullptr,
     &DescribeFrequency<0>},
    {"frequency_past_2_years", "How often each number is drawn in the past 2 years", kChi, 1, true,
     &Frequency<1>, &Df43, nullptr, &DescribeFrequency<1>},
    {"frequency_past_year", "How often each number is drawn in the past year", kChi, 2, true,
     &Frequency<2>, &Df43, nullptr, &DescribeFrequency<2>},
    {"frequency_past_6_months", "How often each number is drawn in the past 6 months", kChi, 3,
     true, &Frequency<3>, &Df43, nullptr, &DescribeFrequency<3>},
    {"frequency_past_3_months", "How often each number is drawn in the past 3 months", kChi, 4,
     true, &Frequency<4>, &Df43, nullptr, &DescribeFrequency<4>},
    {"frequency_past_6_weeks", "How often each number is drawn in the past 6 weeks", kChi, 5, true,
     &Frequency<5>, &Df43, nullptr, &DescribeFrequency<5>},
    {"gaps", "Gaps between a number's draws", kChi, 0, false, &Gaps, &DfGaps, nullptr,
     &DescribeGaps},
    {"repeats", "Numbers repeated from the draw before", kChi, 0, false, &Repeats, &DfRepeats,
     nullptr, &DescribeRepeats},
    {"repeats_4_or_more", "Draws repeating 4 or more numbers of the draw before", PKind::exact, 0,
     true, &RepeatsFourOrMore, &DfNone, &RepeatsFourOrMoreP, &DescribeRepeatsFourOrMore},
    {"pairs", "Pairs of numbers drawn together", PKind::simulated, 0, true, &Pairs, &DfNone,
     nullptr, &DescribePairs},
    {"sums", "Sums of the six numbers", kChi, 0, false, &Sums, &DfSums, nullptr, &DescribeSums},
    {"sums_spread", "How widely the sums spread", PKind::simulated, 0, true, &SumsSpread, &DfNone,
     nullptr, &DescribeSumsSpread},
    {"odd", "Odd numbers in a draw", kChi, 0, false, &Odd, &DfOdd, nullptr, &DescribeOdd},
    {"low", "Low numbers (1 to 22) in a draw", kChi, 0, false, &Low, &DfLow, nullptr, &DescribeLow},
}};

using Statistics = std::array<Statistic, kTestCount>;

// Position i means row i of kFamily here and in the keys, the degrees of freedom and the list of
// tests. Real and simulated histories both come through this function, so they are measured alike.
Statistics StatisticsOf(const Tally& t, const Laws& l) {
    Statistics x{};
    for (std::size_t i = 0; i < kTestCount; ++i) x[i] = kFamily[i].statistic(t, l);
    return x;
}

// What a simulated statistic is compared by: the whole number where there is one.
double Key(std::size_t test, const Statistic& x) {
    // Rounding in value could separate two histories that really tie; the whole number, exact as a
    // double up to 2^53, does not. For the spread of the sums it also changes the order: value is
    // the variance, whole its distance from the fair one in either direction.
    return kFamily[test].whole ? static_cast<double>(x.whole) : x.value;
}

// No value means that the caller has to use the simulated share: either the row is of the
// simulated kind, or its bins collapsed into one and left no degrees of freedom.
std::optional<double> PValueOf(std::size_t test, const Statistic& x, int df, const Laws& l) {
    switch (kFamily[test].kind) {
        case PKind::chiSquared:
            if (df > 0) return ChiSquaredSurvival(x.value, df);
            return std::nullopt;
        case PKind::exact: return kFamily[test].exact(x, l);
        case PKind::simulated: break;
    }
    return std::nullopt;
}

// A simulated fair history: what its statistics are compared by, and whether one of the tests
// that need no simulation gives p < 0.05 in it.
struct Simulated {
    // Filled for all tests, not just the simulated kind, because TestChance derives pSimulated for
    // each row from them.
    std::array<double, kTestCount> keys{};
    bool belowWithoutSimulation = false;
};

// Estimates how often a wholly fair history has at least one test below the level before any
// correction. The tests are dependent, so this is counted over the simulated histories instead of
// being multiplied out.
double ShareAnyBelow(const std::vector<Simulated>& simulated) {
    if (simulated.empty()) return 0;
    const double n = static_cast<double>(simulated.size());
    std::vector<std::size_t> bySimulation;
    for (std::size_t i = 0; i < kTestCount; ++i)
        if (kFamily[i].kind == PKind::simulated) bySimulation.push_back(i);
    // Per simulated test, its statistics in order: a history's p is its place among them.
    std::vector<std::vector<double>> sorted;
    for (const std::size_t i : bySimulation) {
        std::vector<double>& keys = sorted.emplace_back();
        keys.reserve(simulated.size());
        for (const Simulated& s : simulated) keys.push_back(s.keys[i]);
        std::sort(keys.begin(), keys.end());
    }
    int any = 0;
    for (const Simulated& s : simulated) {
        bool below = s.belowWithoutSimulation;
        // A history counts once, however many of its tests are below, so the loop ends at the
        // first. Its p is the share of histories with a key at least as high, itself included: 40
        // of 1000 gives 0.04, which is below 0.05.
        for (std::size_t k = 0; k < bySimulation.size() && !below; ++k) {
            const std::vector<double>& keys = sorted[k];
            const auto atLeast =
                keys.end() - std::lower_bound(keys.begin(), keys.end(), s.keys[bySimulation[k]]);
            below = static_cast<double>(atLeast) / n < kLevel;
        }
        any += below ? 1 : 0;
    }
    return any / n;
}

std::array<int, kTestCount> DegreesOfFreedom(const Laws& l) {
    std::array<int, kTestCount> df{};
    for (std::size_t i = 0; i < kTestCount; ++i) df[i] = kFamily[i].df(l);
    return df;
}

}  // namespace

std::span<const TestDescriptor> ChanceFamily() {
    return kFamily;
}

// The pointer leads into the constant table, so it stays valid for the whole run. The name must
// match exactly; an unknown one gives nullptr.
const TestDescriptor* FindTest(std::string_view name) {
    for (const TestDescriptor& d : kFamily)
        if (d.name == name) return &d;
    return nullptr;
}

const std::array<long long, 265>& SumWays() {
    static const std::array<long long, 265> ways = [] {
        // ways[k][s]: sets of k numbers of those seen so far with sum s.
        std::array<std::array<long long, 265>, 7> w{};
        // One way to choose nothing, with sum 0. For each n the sizes k go downwards, so row k - 1
        // does not hold n yet when it is read; going upwards would use the same number twice. At
        // the end row 6 has one set for the sum 21, and its entries add up to C(44, 6).
        w[0][0] = 1;
        for (int n = 1; n <= 44; ++n)
            for (int k = 6; k >= 1; --k)
                for (int s = 264; s >= n; --s)
                    w[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)] +=
                        w[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(s - n)];
        return w[6];
    }();
    return ways;
}

// Pearson's statistic follows the chi-squared law poorly where little is expected, so thin values
// at the ends are merged. For HalfWays and 100 draws, 0 expects 1.06 and 1 expects 8.21: they join
// to 0..1 with 9.26. The top end gives 5..6 likewise, 2, 3 and 4 stand alone, and five bins
// result.
std::vector<Bin> JoinedBins(std::span<const long long> ways, long long total, int draws) {
    auto expected = [&](std::size_t v) {
        return static_cast<double>(ways[v]) * draws / static_cast<double>(total);
    };
    std::size_t first = 0, last = ways.size() - 1;
    while (first < last && ways[first] == 0) ++first;
    while (last > first && ways[last] == 0) --last;
    // lo .. hi are the values not yet in a bin; the ends take turns forming bins of values
    // that expect less than 5 each, until both ends reach a value that expects 5 alone.
    auto lo = static_cast<std::ptrdiff_t>(first), hi = static_cast<std::ptrdiff_t>(last);
    std::vector<Bin> low, high;  // low ascending; high from the top end down
    auto join = [&](bool fromLow) {
        std::vector<Bin>& side = fromLow ? low : high;
        // Starts at the end value with nothing expected, so the loop below takes at least one
        // value and the outer loop is sure to finish.
        Bin bin{static_cast<int>(fromLow ? lo : hi), static_cast<int>(fromLow ? lo : hi), 0, 0};
        while (lo <= hi && bin.expected < 5) {
            const std::ptrdiff_t v = fromLow ? lo++ : hi--;
            bin.expected += expected(static_cast<std::size_t>(v));
            (fromLow ? bin.last : bin.first) = static_cast<int>(v);
        }
        // A bin that falls short is still kept when there is no other: the whole range then forms
        // one bin.
        if (bin.expected >= 5 || (low.empty() && high.empty())) {
            side.push_back(bin);
            return;
        }
        // The values ran out before the bin expected 5: it joins its neighbour.
        std::vector<Bin>& into = !side.empty() ? side : (fromLow ? high : low);
        // In both lists the last entry is the innermost bin, the one next to the leftover values.
        // These may lie on either side of it, hence the min and the max.
        Bin& neighbour = into.back();
        neighbour.first = std::min(neighbour.first, bin.first);
        neighbour.last = std::max(neighbour.last, bin.last);
        neighbour.expected += bin.expected;
    };
    for (;;) {
        const bool lowShort = lo <= hi && expected(static_cast<std::size_t>(lo)) < 5;
        if (lowShort) join(true);
        const bool highShort = lo <= hi && expected(static_cast<std::size_t>(hi)) < 5;
        if (highShort) join(false);
        if (!lowShort && !highShort) break;
    }
    // The order of the parts makes the result ascending: the low bins, the single values between,
    // then the high bins reversed, as they were gathered from the top down.
    std::vector<Bin> bins = std::move(low);
    for (std::ptrdiff_t v = lo; v <= hi; ++v)
        bins.push_back(
            {static_cast<int>(v), static_cast<int>(v), 0, expected(static_cast<std::size_t>(v))});
    bins.insert(bins.end(), high.rbegin(), high.rend());
    return bins;
}

// The smallest of m p-values is multiplied by m, the next by m - 1, and so on, and none may fall
// below the one before it. For 0.01, 0.04, 0.03 the products in order of size are 0.03, 0.06 and
// 0.04; the last is raised to 0.06, so the result is 0.03, 0.06, 0.06 in the order of the input.
std::vector<double> HolmAdjusted(const std::vector<double>& p) {
    const std::size_t m = p.size();
    std::vector<std::size_t> order(m);
    for (std::size_t i = 0; i < m; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return p[a] < p[b]; });
    std::vector<double> adjusted(m);
    double running = 0;
    for (std::size_t k = 0; k < m; ++k) {
        running = std::max(running, std::min(1.0, static_cast<double>(m - k) * p[order[k]]));
        adjusted[order[k]] = running;
    }
    return adjusted;
}

std::array<double, kTestCount> ChanceStatistics(std::span<const DrawRecord> draws) {
    const Statistics x = StatisticsOf(TallyOf(draws), LawsFor(static_cast<int>(draws.size())));
    std::array<double, kTestCount> values{};
    for (std::size_t i = 0; i < kTestCount; ++i) values[i] = x[i].value;
    return values;
}

// Needs no simulation and so leaves gaps: an entry is empty where PValueOf has no law to use.
std::array<std::optional<double>, kTestCount> AsymptoticPValues(std::span<const DrawRecord> draws) {
    const Laws laws = LawsFor(static_cast<int>(draws.size()));
    const Statistics x = StatisticsOf(TallyOf(draws), laws);
    const std::array<int, kTestCount> df = DegreesOfFreedom(laws);
    std::array<std::optional<double>, kTestCount> p{};
    for (std::size_t i = 0; i < kTestCount; ++i) p[i] = PValueOf(i, x[i], df[i], laws);
    return p;
}

std::optional<ChanceResult> TestChance(std::span<const DrawRecord> draws, int simulations,
                                       std::uint64_t seed, const RunControl& control) {
    // The check is gone in builds with NDEBUG, so callers must keep to these limits themselves.
    assert(draws.size() >= 12 && simulations >= 1);
    const int count = static_cast<int>(draws.size());
    const Laws laws = LawsFor(count);
    const Tally tally = TallyOf(draws);
    const Statistics x = StatisticsOf(tally, laws);
    const std::array<int, kTestCount> df = DegreesOfFreedom(laws);

    // Sized before the threads start. Task s writes to slot s alone, so no lock is needed, and its
    // seed comes from seed and s, not from the thread that happens to run it.
    std::vector<Simulated> simulated(static_cast<std::size_t>(simulations));
    const bool done = RunParallel(simulations, control, [&](int s) {
        Tallier tallier(count);
        if (!TallyFairHistory(HistorySeed(seed, s), control.stop, tallier, count)) return false;
        const Statistics sx = StatisticsOf(tallier.Result(), laws);
        Simulated& out = simulated[static_cast<std::size_t>(s)];
        for (std::size_t i = 0; i < kTestCount; ++i) {
            out.keys[i] = Key(i, sx[i]);
            const std::optional<double> p = PValueOf(i, sx[i], df[i], laws);
            // An empty p does not count here; the tests of the simulated kind can be judged only
            // once all histories are in, which ShareAnyBelow does.
            out.belowWithoutSimulation = out.belowWithoutSimulation || (p && *p < kLevel);
        }
        return true;
    });
    // A stopped run leaves some slots unfilled, so nothing is reported rather than shares over
    // part of the histories.
    if (!done) return std::nullopt;

    ChanceResult r;
    r.draws = count;
    r.simulations = simulations;
    r.seed = seed;
    for (std::size_t i = 0; i < kTestCount; ++i) {
        const TestDescriptor& d = kFamily[i];
        ChanceTest t;
        t.descriptor = &d;
        t.name = d.name;
        t.words = d.words;
        t.statistic = x[i].value;
        t.df = df[i];
        t.p = PValueOf(i, x[i], df[i], laws);
        const double key = Key(i, x[i]);
        int atLeast = 0;
        // Ties count as at least as extreme. The real history is then added to both sides of the
        // fraction, so the share is never 0: 4 of 999 gives 5 / 1000 = 0.005.
        for (const Simulated& s : simulated) atLeast += s.keys[i] >= key ? 1 : 0;
        t.pSimulated = (1.0 + atLeast) / (1.0 + simulations);
        t.draws = PeriodDraws(d.period, count);
        d.describe(t, tally, laws);
        r.tests.push_back(std::move(t));
    }
    std::vector<double> forHolm;
    // One p-value per test goes into the correction: the computed one where there is a law, else
    // the simulated share.
    for (const ChanceTest& t : r.tests) forHolm.push_back(t.p ? *t.p : t.pSimulated);
    const std::vector<double> holm = HolmAdjusted(forHolm);
    for (std::size_t i = 0; i < r.tests.size(); ++i) r.tests[i].pHolm = holm[i];
    // The middle 95 % of how often a single number is drawn in count fair draws; it applies to the
    // whole history, not to the shorter periods.
    r.bandLow = BinomialQuantile(0.025, count, kShare);
    r.bandHigh = BinomialQuantile(0.975, count, kShare);
    r.fairShareAnyBelow = ShareAnyBelow(simulated);
    // Comes last because it is given the result as filled in above.
    r.verdict = ChanceVerdict(r);
    return r;
}

// Dereferences without a check: the other overload returns nothing only for a stopped run, and the
// default RunControl is relied on not to stop one.
ChanceResult TestChance(std::span<const DrawRecord> draws, int simulations, std::uint64_t seed) {
    return *TestChance(draws, simulations, seed, RunControl{});
}

}  // namespace sortaval::stats
