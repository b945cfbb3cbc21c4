/*
 * Judges whether a history of draws looks fair by turning it into counts, the counts into twelve
 * statistics and the statistics into p-values. TallyOf counts in one pass over the draws, LawsFor
 * prepares expectations that depend only on the history's length, and StatisticsOf combines the
 * two. TestChance takes the given draws and then each simulated fair history along this path, with
 * one Laws for them since their lengths agree. Holm's adjustment and the verdict come last because
 * they need the p-values of the whole set of tests.
 */
#include "stats/FairnessTests.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "stats/Distributions.h"
#include "stats/FairDraws.h"

namespace sortaval::stats {

namespace {

// The chance that one given number is among the six of a fair draw, about 0.136.
constexpr double kShare = 6.0 / 44.0;
// Pearson's statistic of counts drawn without replacement, brought to the chi-squared law of
// 43 degrees of freedom (Genest, Lockhart and Stephens 2002).
constexpr double kWithoutReplacement = 43.0 / 38.0;
// With a and b at most 44, 45 a + b stays below 2025 and no two pairs share a slot.
constexpr int kPairSlots = 45 * 45;
constexpr double kLevel = 0.05;

// These values index the statistics, the p-values and ChanceResult::tests alike. The frequency
// tests must stay at 0..5, because the same index also picks their row of Tally::counts.
enum TestIndex : int {
    kFrequency = 0,  // then the five periods, 1..5
    kGaps = 6,
    kRepeats = 7,
    kPairs = 8,
    kSums = 9,
    kOdd = 10,
    kLow = 11,
};

// What one pass over a history counts. Tables indexed by a drawn number have 45 places so that
// 1..44 index directly and place 0 stays unused; sums has room for 6 * 44 = 264.
struct Tally {
    std::array<std::array<int, 45>, 6> counts{};  // [0] all draws, [1..5] the periods
    std::array<int, kGapBins> gaps{};
    int gapCount = 0;
    std::array<int, 4> repeats{};
    long repeatSum = 0;
    std::array<int, kPairSlots> pairs{};  // [45 a + b], a < b
    std::array<int, 265> sums{};
    std::array<int, 7> odd{}, low{};
};

// Takes a period of 1..5 and cuts it to the history's length: with 60 draws, periods 1 and 2 both
// cover 60 and period 3 covers 52.
int PeriodDraws(int period, int draws) {
    return std::min(kPeriodDraws[static_cast<std::size_t>(period - 1)], draws);
}

// Expects the draws oldest first and each draw ascending, with numbers of 1..44. The numbers index
// the tables without a check.
Tally TallyOf(std::span<const DrawRecord> draws) {
    Tally t;
    const int count = static_cast<int>(draws.size());
    // The index of the latest draw that held each number, -1 before its first. Only stretches
    // between two appearances count as gaps, so the waits before a number's first and after its
    // last appearance are left out.
    std::array<int, 45> last;
    last.fill(-1);
    for (int i = 0; i < count; ++i) {
        const DrawRecord& d = draws[static_cast<std::size_t>(i)];
        int sum = 0, odd = 0, low = 0;
        for (std::size_t k = 0; k < 6; ++k) {
            const int n = d[k];
            ++t.counts[0][static_cast<std::size_t>(n)];
            // A period is the tail of the history, so one draw can count in several. Of 300 draws,
            // index 250 lies in the last 208, 104 and 52 (from 92, 196 and 248) but not in the
            // last 26 (from 274).
            for (int p = 1; p <= 5; ++p)
                if (i >= count - PeriodDraws(p, count)) ++t.counts[static_cast<std::size_t>(p)][n];
            int& seen = last[static_cast<std::size_t>(n)];
            if (seen >= 0) {
                // The gap is the number of draws in between: seen at 3 and again at 4 gives 0, at
                // 3 and 24 gives 20. Longer gaps join the last bin.
                ++t.gaps[static_cast<std::size_t>(std::min(i - seen - 1, kGapBins - 1))];
                ++t.gapCount;
            }
            seen = i;
            // Since the draw is ascending, n is the smaller number of the pair, which is the only
            // order the readers of pairs look up.
            for (std::size_t m = k + 1; m < 6; ++m)
                ++t.pairs[static_cast<std::size_t>(45 * n + d[m])];
            sum += n;
            odd += n % 2;
            low += n <= 22 ? 1 : 0;
        }
        ++t.sums[static_cast<std::size_t>(sum)];
        ++t.odd[static_cast<std::size_t>(odd)];
        ++t.low[static_cast<std::size_t>(low)];
        if (i > 0) {
            const DrawRecord& before = draws[static_cast<std::size_t>(i - 1)];
            int shared = 0;
            for (const std::uint8_t n : d)
                shared += static_cast<int>(std::count(before.begin(), before.end(), n));
            // Three to six shared numbers fall into one place, while repeatSum keeps the uncut
            // count for the mean.
            ++t.repeats[static_cast<std::size_t>(std::min(shared, 3))];
            t.repeatSum += shared;
        }
    }
    return t;
}

// The tables that depend only on the number of draws.
struct Laws {
    int draws = 0;
    std::vector<Bin> sums, odd, low;
    // For each value, the position of its bin in sums, or -1 where no bin holds it.
    std::array<int, 265> sumBin{};
    std::array<int, 7> oddBin{}, lowBin{};
    std::array<double, 4> repeats{};  // expected draws sharing 0, 1, 2, >= 3 numbers
};

// Each half has 22 numbers, so this one table serves both the odd and the low test.
const std::array<long long, 7>& HalfWays() {
    // Draws with k of their numbers in one half (odd, or 1..22): C(22, k) C(22, 6 - k).
    static const std::array<long long, 7> ways = [] {
        std::array<long long, 7> w{};
        auto choose = [](int n, int k) {
            long long c = 1;
            // After step i, c is C(n - k + i, i), a whole number, so the division leaves no
            // remainder. For choose(22, 2), c goes 1, 21, 21 * 22 / 2 = 231.
            for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
            return c;
        };
        for (int k = 0; k <= 6; ++k)
            w[static_cast<std::size_t>(k)] = choose(22, k) * choose(22, 6 - k);
        return w;
    }();
    return ways;
}

// Turns bins into a direct lookup from value to bin. It needs a real upper end: an open bin with
// last = -1 would map nothing.
template <std::size_t N>
void MapBins(const std::vector<Bin>& bins, std::array<int, N>& binOf) {
    binOf.fill(-1);
    for (std::size_t b = 0; b < bins.size(); ++b)
        for (int v = bins[b].first; v <= bins[b].last; ++v)
            binOf[static_cast<std::size_t>(v)] = static_cast<int>(b);
}

// Costly enough to build once and share: the bins keep observed at 0 and are only copied when a
// history is counted into them.
Laws LawsFor(int draws) {
    Laws l;
    l.draws = draws;
    l.sums = JoinedBins(SumWays(), kPossibleDraws, draws);
    l.odd = JoinedBins(HalfWays(), kPossibleDraws, draws);
    l.low = l.odd;
    MapBins(l.sums, l.sumBin);
    MapBins(l.odd, l.oddBin);
    MapBins(l.low, l.lowBin);
    const std::array<double, 7>& match = MatchLaw();
    // A history has draws - 1 neighbouring pairs to compare, and matches of 3..6 go to the last
    // place, just as TallyOf counts them.
    for (std::size_t k = 0; k < 7; ++k)
        l.repeats[std::min<std::size_t>(k, 3)] += (draws - 1) * match[k];
    return l;
}

// Sums (observed - expected)^2 / expected. Bins that expect nothing are passed over, since
// dividing by 0 would spoil the sum; a tally without any gap therefore gives 0.
double Pearson(const std::vector<Bin>& bins) {
    double x = 0;
    for (const Bin& b : bins)
        if (b.expected > 0) x += (b.observed - b.expected) * (b.observed - b.expected) / b.expected;
    return x;
}

// Takes the bins by value so that the caller's Laws stays at observed 0 and can serve the next
// history. Values without a bin are dropped.
template <std::size_t N>
std::vector<Bin> Observed(std::vector<Bin> bins, const std::array<int, N>& binOf,
                          const std::array<int, N>& counts) {
    for (std::size_t v = 0; v < N; ++v)
        if (binOf[v] >= 0) bins[static_cast<std::size_t>(binOf[v])].observed += counts[v];
    return bins;
}

// Six different numbers per draw make the counts vary less than independent picks would, so the
// plain sum comes out too small; the factor (1 - 1/44) / (1 - 6/44) = 43 / 38 makes up for it.
// draws must be above 0.
double FrequencyStatistic(const std::array<int, 45>& counts, int draws) {
    const double expected = 6.0 * draws / 44.0;
    double x = 0;
    for (std::size_t n = 1; n <= 44; ++n) x += (counts[n] - expected) * (counts[n] - expected);
    return x / expected * kWithoutReplacement;
}

// Under fair draws a gap of exactly k has the chance kShare (1 - kShare)^k, and one of 20 or more
// (1 - kShare)^20, about 5 %. These chances add up to 1, so the expected counts add up to
// gapCount.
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

// Pairs the tallied repeats with the expectations in Laws; the last bin is open, for 3 or more.
std::vector<Bin> RepeatBins(const Tally& t, const Laws& l) {
    std::vector<Bin> bins;
    bins.reserve(4);
    for (int k = 0; k < 4; ++k)
        bins.push_back({k, k == 3 ? -1 : k,
                        static_cast<double>(t.repeats[static_cast<std::size_t>(k)]),
                        l.repeats[static_cast<std::size_t>(k)]});
    return bins;
}

double PairStatistic(const Tally& t, int draws) {
    const double expected = draws * 30.0 / 1892.0;
    double x = 0;
    for (int a = 1; a <= 44; ++a)
        for (int b = a + 1; b <= 44; ++b) {
            const double d = t.pairs[static_cast<std::size_t>(45 * a + b)] - expected;
            x += d * d;
        }
    return x / expected;
}

// The Laws must be built for the same number of draws as the tally holds; otherwise observed and
// expected counts are on different scales.
std::array<double, kTestCount> StatisticsOf(const Tally& t, const Laws& l) {
    std::array<double, kTestCount> x{};
    x[kFrequency] = FrequencyStatistic(t.counts[0], l.draws);
    for (int p = 1; p <= 5; ++p)
        x[static_cast<std::size_t>(p)] =
            FrequencyStatistic(t.counts[static_cast<std::size_t>(p)], PeriodDraws(p, l.draws));
    x[kGaps] = Pearson(GapBins(t));
    x[kRepeats] = Pearson(RepeatBins(t, l));
    x[kPairs] = PairStatistic(t, l.draws);
    x[kSums] = Pearson(Observed(l.sums, l.sumBin, t.sums));
    x[kOdd] = Pearson(Observed(l.odd, l.oddBin, t.odd));
    x[kLow] = Pearson(Observed(l.low, l.lowBin, t.low));
    return x;
}

// A value of 0 means that no chi-squared p-value exists. Pairs are set so, and a table joined into
// a single bin arrives there by size - 1.
std::array<int, kTestCount> DegreesOfFreedom(const Laws& l) {
    std::array<int, kTestCount> df{};
    for (int p = 0; p <= 5; ++p) df[static_cast<std::size_t>(p)] = 43;
    df[kGaps] = kGapBins - 1;
    df[kRepeats] = 3;
    df[kPairs] = 0;
    df[kSums] = static_cast<int>(l.sums.size()) - 1;
    df[kOdd] = static_cast<int>(l.odd.size()) - 1;
    df[kLow] = static_cast<int>(l.low.size()) - 1;
    return df;
}

// Tests with 0 degrees of freedom keep an empty p, which makes callers fall back on simulated
// values.
std::array<std::optional<double>, kTestCount> PValuesOf(const std::array<double, kTestCount>& x,
                                                        const std::array<int, kTestCount>& df) {
    std::array<std::optional<double>, kTestCount> p{};
    for (std::size_t i = 0; i < kTestCount; ++i)
        if (df[i] > 0) p[i] = ChiSquaredSurvival(x[i], df[i]);
    return p;
}

// The empty places 1..5 are filled from kPeriodNames, so index 2 gives "frequency_past_year".
std::string TestName(int i) {
    static const std::array<const char*, kTestCount> names{
        "frequency", "", "", "", "", "", "gaps", "repeats", "pairs", "sums", "odd", "low"};
    if (i >= 1 && i <= 5)
        return std::string("frequency_") + kPeriodNames[static_cast<std::size_t>(i - 1)];
    return names[static_cast<std::size_t>(i)];
}

// Reads test.draws, which must be set before the call.
void AddExtremes(ChanceTest& test, const std::array<int, 45>& counts) {
    // The strict comparisons below let the smallest number win a tie.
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
    // Computes 1 - (1 - one)^44 through log1p and expm1, which keep their precision when one is
    // tiny: 0.001 becomes about 0.043. The cap at 1 keeps the logarithm defined if rounding pushes
    // one above it.
    test.pMost = any(BinomialAtLeast(test.mostCount, test.draws, kShare));
    test.pLeast = any(BinomialAtMost(test.leastCount, test.draws, kShare));
    for (int n = 1; n <= 44; ++n)
        test.bins.push_back({n, n, static_cast<double>(counts[static_cast<std::size_t>(n)]),
                             6.0 * test.draws / 44.0});
}

std::string PText(double p) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2g", p);
    return text;
}

// Needs at least one test, with pHolm and fairShareAnyBelow already filled in. The pointers it
// gathers point into r.tests and are used only within this call.
std::string Verdict(const ChanceResult& r) {
    const int tests = static_cast<int>(r.tests.size());
    std::vector<const ChanceTest*> found;
    const ChanceTest* smallest = nullptr;
    auto pOf = [](const ChanceTest& t) { return t.p ? *t.p : t.pSimulated; };
    for (const ChanceTest& t : r.tests) {
        // The adjusted value decides what is found, while the text shows the unadjusted p-value.
        if (t.pHolm < kLevel) found.push_back(&t);
        if (smallest == nullptr || pOf(t) < pOf(*smallest)) smallest = &t;
    }
    const std::string of = std::to_string(tests);
    if (found.empty()) {
        const std::string share = std::to_string(std::lround(100 * r.fairShareAnyBelow));
        return "No test finds these draws unlike fair draws: the smallest p-value is " +
               PText(pOf(*smallest)) + " of " + of + " tests (" + smallest->name +
               "), and one of " + of + " below 0.05 happens by chance in " + share +
               " % of fair histories.";
    }
    std::string v = std::to_string(found.size()) + " of " + of +
                    (found.size() == 1 ? " tests finds" : " tests find") +
                    " these draws unlike fair draws after the Holm correction:";
    for (std::size_t i = 0; i < found.size(); ++i)
        v += (i == 0 ? " " : ", ") + found[i]->name + " (p = " + PText(pOf(*found[i])) + ")";
    return v + ".";
}

// Per simulated history, whether any of its tests gives p < 0.05: the asymptotic p-values,
// and for pairs its place among the simulated statistics.
double ShareAnyBelow(const std::vector<std::array<double, kTestCount>>& simulated,
                     const std::array<int, kTestCount>& df) {
    // Without simulated histories there is no share to form, and the division by n would fail.
    if (simulated.empty()) return 0;
    std::vector<double> pairs;
    pairs.reserve(simulated.size());
    for (const auto& x : simulated) pairs.push_back(x[kPairs]);
    std::sort(pairs.begin(), pairs.end());
    const double n = static_cast<double>(simulated.size());
    int any = 0;
    for (const auto& x : simulated) {
        const auto p = PValuesOf(x, df);
        bool below = false;
        // Pairs have no asymptotic value and are skipped here; their place in the sorted
        // statistics is checked next.
        for (std::size_t i = 0; i < kTestCount && !below; ++i) below = p[i] && *p[i] < kLevel;
        // Counts the histories with a pair statistic at least as large, this one included. Of 100
        // histories, the four largest fall below 0.05 when there are no ties; with 20 or fewer
        // none can, as 1 / 20 is not below it.
        const auto atLeast = pairs.end() - std::lower_bound(pairs.begin(), pairs.end(), x[kPairs]);
        below = below || static_cast<double>(atLeast) / n < kLevel;
        any += below ? 1 : 0;
    }
    return any / n;
}

}  // namespace

const std::array<long long, 265>& SumWays() {
    static const std::array<long long, 265> ways = [] {
        // ways[k][s]: sets of k numbers of those seen so far with sum s.
        std::array<std::array<long long, 265>, 7> w{};
        // The empty set is the one set of no numbers, with sum 0; every other count grows from it.
        w[0][0] = 1;
        // k runs downwards so that w[k - 1] still holds only sets without n. Upwards, n could
        // enter the same set twice. The results start at w[6][21] = 1, for 1..6, and end at
        // w[6][249] = 1, for 39..44.
        for (int n = 1; n <= 44; ++n)
            for (int k = 6; k >= 1; --k)
                for (int s = 264; s >= n; --s)
                    w[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)] +=
                        w[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(s - n)];
        return w[6];
    }();
    return ways;
}

std::vector<Bin> JoinedBins(std::span<const long long> ways, long long total, int draws) {
    auto expected = [&](std::size_t v) {
        return static_cast<double>(ways[v]) * draws / static_cast<double>(total);
    };
    // Impossible values at either end get no bin: for sums the table shrinks to 21..249.
    std::size_t first = 0, last = ways.size() - 1;
    while (first < last && ways[first] == 0) ++first;
    while (last > first && ways[last] == 0) --last;
    // For odd numbers in 208 draws, k = 0 expects about 2.2 and k = 1 about 17.1, so the low bin
    // becomes 0..1 with about 19.3. The high end mirrors it as 5..6, leaving five bins.
    std::size_t lowEnd = first;
    double low = expected(first);
    while (low < 5 && lowEnd < last) low += expected(++lowEnd);
    std::vector<Bin> bins{{static_cast<int>(first), static_cast<int>(lowEnd), 0, low}};
    // Everything went into one bin, which leaves 0 degrees of freedom and so no asymptotic
    // p-value.
    if (lowEnd == last) return bins;
    // The high end stops before lowEnd, so no value is counted in both end bins.
    std::size_t highStart = last;
    double high = expected(last);
    while (high < 5 && highStart - 1 > lowEnd) high += expected(--highStart);
    if (high < 5) {
        // What is left after the low end expects too little for a bin of its own.
        bins[0].last = static_cast<int>(last);
        bins[0].expected += high;
        return bins;
    }
    // Only the end bins are held to the minimum of 5; a value between them keeps its own bin
    // however little it expects.
    for (std::size_t v = lowEnd + 1; v < highStart; ++v)
        bins.push_back({static_cast<int>(v), static_cast<int>(v), 0, expected(v)});
    bins.push_back({static_cast<int>(highStart), static_cast<int>(last), 0, high});
    return bins;
}

// For p = 0.01, 0.04, 0.03 the sorted products are 3 * 0.01 = 0.03, 2 * 0.03 = 0.06 and 1 * 0.04 =
// 0.04. The last is raised to 0.06, giving 0.03, 0.06, 0.06 in the caller's order.
std::vector<double> HolmAdjusted(const std::vector<double>& p) {
    const std::size_t m = p.size();
    std::vector<std::size_t> order(m);
    for (std::size_t i = 0; i < m; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return p[a] < p[b]; });
    std::vector<double> adjusted(m);
    double running = 0;
    for (std::size_t k = 0; k < m; ++k) {
        // The running maximum keeps a larger p-value from ending with a smaller adjusted one; the
        // cap keeps results within 1.
        running = std::max(running, std::min(1.0, static_cast<double>(m - k) * p[order[k]]));
        adjusted[order[k]] = running;
    }
    return adjusted;
}

std::array<double, kTestCount> ChanceStatistics(std::span<const DrawRecord> draws) {
    return StatisticsOf(TallyOf(draws), LawsFor(static_cast<int>(draws.size())));
}

// One Laws serves both calls, so the degrees of freedom match the bins the statistics were built
// on.
std::array<std::optional<double>, kTestCount> AsymptoticPValues(std::span<const DrawRecord> draws) {
    const Laws laws = LawsFor(static_cast<int>(draws.size()));
    return PValuesOf(StatisticsOf(TallyOf(draws), laws), DegreesOfFreedom(laws));
}

ChanceResult TestChance(std::span<const DrawRecord> draws, int simulations, std::uint64_t seed) {
    // The assertion vanishes in builds with NDEBUG, so callers have to keep these bounds
    // themselves.
    assert(draws.size() >= 12 && simulations >= 1);
    const int count = static_cast<int>(draws.size());
    const Laws laws = LawsFor(count);
    const Tally tally = TallyOf(draws);
    const std::array<double, kTestCount> x = StatisticsOf(tally, laws);
    const std::array<int, kTestCount> df = DegreesOfFreedom(laws);
    const std::array<std::optional<double>, kTestCount> p = PValuesOf(x, df);

    std::vector<std::array<double, kTestCount>> simulated;
    simulated.reserve(static_cast<std::size_t>(simulations));
    std::array<int, kTestCount> atLeast{};
    // One generator runs on through the histories, so the same seed, length and number of
    // simulations repeat the result.
    FairDraws fair(seed);
    std::vector<DrawRecord> history(draws.size());
    for (int s = 0; s < simulations; ++s) {
        fair.Fill(history);
        simulated.push_back(StatisticsOf(TallyOf(history), laws));
        // Larger means less like fair draws for every statistic, and a tie counts against the
        // given draws.
        for (std::size_t i = 0; i < kTestCount; ++i)
            atLeast[i] += simulated.back()[i] >= x[i] ? 1 : 0;
    }

    ChanceResult r;
    r.draws = count;
    r.simulations = simulations;
    for (int i = 0; i < kTestCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        ChanceTest t;
        t.name = TestName(i);
        t.statistic = x[k];
        t.df = df[k];
        t.p = p[k];
        // Counting the given history among the simulated ones keeps the value above 0: with 999
        // simulations and none as extreme it is 1 / 1000.
        t.pSimulated = (1.0 + atLeast[k]) / (1.0 + simulations);
        t.draws = i >= 1 && i <= 5 ? PeriodDraws(i, count) : count;
        if (i <= 5) AddExtremes(t, tally.counts[k]);
        if (i == kGaps) t.bins = GapBins(tally);
        if (i == kRepeats) {
            t.bins = RepeatBins(tally, laws);
            // The first draw has none before it, so the mean is over count - 1 comparisons.
            t.mean = static_cast<double>(tally.repeatSum) / (count - 1);
            t.expected = kExpectedMatches;
        }
        if (i == kPairs) {
            for (int a = 1; a <= 44; ++a)
                for (int b = a + 1; b <= 44; ++b)
                    if (tally.pairs[static_cast<std::size_t>(45 * a + b)] > t.pairCount) {
                        t.pairCount = tally.pairs[static_cast<std::size_t>(45 * a + b)];
                        t.pairLow = a;
                        t.pairHigh = b;
                    }
        }
        if (i == kSums) t.bins = Observed(laws.sums, laws.sumBin, tally.sums);
        if (i == kOdd) t.bins = Observed(laws.odd, laws.oddBin, tally.odd);
        if (i == kLow) t.bins = Observed(laws.low, laws.lowBin, tally.low);
        r.tests.push_back(std::move(t));
    }
    // Each test enters the adjustment once, pairs and single-bin tables with their simulated
    // p-value.
    std::vector<double> forHolm;
    for (const ChanceTest& t : r.tests) forHolm.push_back(t.p ? *t.p : t.pSimulated);
    const std::vector<double> holm = HolmAdjusted(forHolm);
    for (std::size_t i = 0; i < r.tests.size(); ++i) r.tests[i].pHolm = holm[i];
    r.bandLow = BinomialQuantile(0.025, count, kShare);
    r.bandHigh = BinomialQuantile(0.975, count, kShare);
    r.fairShareAnyBelow = ShareAnyBelow(simulated, df);
    // Reads the adjusted p-values and the fair share, so it has to follow both.
    r.verdict = Verdict(r);
    return r;
}

}  // namespace sortaval::stats
