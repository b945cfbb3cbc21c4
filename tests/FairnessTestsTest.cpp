// The fairness tests: their statistics against plain recomputations on the delivered history
// and on random histories, the distributions against published tables, simulated against
// asymptotic p-values, the share of fair histories they reject, and unfair histories found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <thread>

#include "HistoryFixtures.h"
#include "stats/Distributions.h"
#include "stats/FairDraws.h"
#include "stats/FairnessTests.h"

namespace sortaval::stats {
namespace {

// Returns a reference into r, so the result must outlive it. An unknown name is recorded as a
// failure and answered with the first test, which needs r.tests to be non-empty.
const ChanceTest& Named(const ChanceResult& r, const std::string& name) {
    for (const ChanceTest& t : r.tests)
        if (t.name == name) return t;
    ADD_FAILURE() << "no test " << name;
    return r.tests.front();
}

// Sums (observed - expected)² / expected over the bins. Expected counts must not be zero, and
// there must be one for each observed count.
double Pearson(const std::vector<double>& observed, const std::vector<double>& expected) {
    double x = 0;
    for (std::size_t i = 0; i < observed.size(); ++i)
        x += (observed[i] - expected[i]) * (observed[i] - expected[i]) / expected[i];
    return x;
}

std::size_t Index(std::string_view name) {
    const std::span<const TestDescriptor> family = ChanceFamily();
    for (std::size_t i = 0; i < family.size(); ++i)
        if (family[i].name == name) return i;
    ADD_FAILURE() << "no test " << name;
    return 0;
}

// The statistics computed the plain way, each from its definition.
struct Plain {
    double frequency, pastYear, gaps, repeats, pairs, odd, repeats4, sumsVariance;
};
Plain PlainStatistics(const std::vector<DrawRecord>& draws) {
    const int d = static_cast<int>(draws.size());
    auto frequency = [&](int from) {
        std::vector<double> c(44, 0), e(44, 6.0 * (d - from) / 44);
        for (int i = from; i < d; ++i)
            for (const int n : draws[static_cast<std::size_t>(i)])
                c[static_cast<std::size_t>(n - 1)] += 1;
        return Pearson(c, e) * 43 / 38;
    };
    std::vector<double> gaps(21, 0);
    for (int n = 1; n <= 44; ++n) {
        std::vector<int> at;
        for (int i = 0; i < d; ++i)
            if (std::count(draws[static_cast<std::size_t>(i)].begin(),
                           draws[static_cast<std::size_t>(i)].end(), n))
                at.push_back(i);
        for (std::size_t k = 1; k < at.size(); ++k)
            gaps[static_cast<std::size_t>(std::min(at[k] - at[k - 1] - 1, 20))] += 1;
    }
    double g = 0;
    for (const double x : gaps) g += x;
    std::vector<double> gapLaw;
    for (int k = 0; k < 21; ++k)
        gapLaw.push_back(g * (k < 20 ? 6.0 / 44 : 1.0) * std::pow(38.0 / 44, k));
    // C(6,k) C(38,6-k) / C(44,6), k = 0..3+
    const double all = 7059052;
    const std::vector<double> law{2760681 / all, 3011652 / all, 1107225 / all};
    std::vector<double> rep(4, 0), repLaw;
    for (int i = 1; i < d; ++i) {
        std::set<int> before(draws[static_cast<std::size_t>(i - 1)].begin(),
                             draws[static_cast<std::size_t>(i - 1)].end());
        int shared = 0;
        for (const int n : draws[static_cast<std::size_t>(i)])
            shared += static_cast<int>(before.count(n));
        rep[static_cast<std::size_t>(std::min(shared, 3))] += 1;
    }
    for (const double p : law) repLaw.push_back((d - 1) * p);
    repLaw.push_back((d - 1) * (1 - law[0] - law[1] - law[2]));
    std::vector<double> pairs, pairLaw(946, d * 15.0 / 946);
    for (int a = 1; a <= 44; ++a)
        for (int b = a + 1; b <= 44; ++b) {
            double c = 0;
            for (const DrawRecord& r : draws)
                c += std::count(r.begin(), r.end(), a) && std::count(r.begin(), r.end(), b) ? 1 : 0;
            pairs.push_back(c);
        }
    // Odd counts: C(22,k) C(22,6-k) / C(44,6); 0 and 6 expect 7.4 each in 699 draws.
    const std::vector<double> half{74613, 579348, 1689765, 2371600, 1689765, 579348, 74613};
    std::vector<double> odd(7, 0), oddLaw;
    for (const DrawRecord& r : draws) {
        int k = 0;
        for (const int n : r) k += n % 2;
        odd[static_cast<std::size_t>(k)] += 1;
    }
    for (const double w : half) oddLaw.push_back(d * w / all);
    // Draws sharing 4, 5 or 6 numbers with the draw before; the sample variance of the sums.
    double repeats4 = 0;
    for (int i = 1; i < d; ++i) {
        int shared = 0;
        for (const int n : draws[static_cast<std::size_t>(i)])
            shared += static_cast<int>(std::count(draws[static_cast<std::size_t>(i - 1)].begin(),
                                                  draws[static_cast<std::size_t>(i - 1)].end(), n));
        repeats4 += shared >= 4 ? 1 : 0;
    }
    std::vector<double> sums;
    for (const DrawRecord& r : draws) sums.push_back(r[0] + r[1] + r[2] + r[3] + r[4] + r[5]);
    double mean = 0, variance = 0;
    for (const double x : sums) mean += x / d;
    for (const double x : sums) variance += (x - mean) * (x - mean) / (d - 1);
    return {frequency(0),
            frequency(d - 104),
            Pearson(gaps, gapLaw),
            Pearson(rep, repLaw),
            Pearson(pairs, pairLaw),
            Pearson(odd, oddLaw),
            repeats4,
            variance};
}

TEST(FairnessTests, StatisticsAgreeWithTheirDefinitions) {
    const std::vector<DrawRecord> delivered = testing::DeliveredHistory().Draws();
    for (const auto& draws :
         {delivered, testing::RandomDraws(699, 5), testing::RandomDraws(900, 6)}) {
        const Plain plain = PlainStatistics(draws);
        const std::array<double, kTestCount> x = ChanceStatistics(draws);
        EXPECT_NEAR(x[Index("frequency")], plain.frequency, 1e-9);
        EXPECT_NEAR(x[Index("frequency_past_year")], plain.pastYear, 1e-9);
        EXPECT_NEAR(x[Index("gaps")], plain.gaps, 1e-9);
        EXPECT_NEAR(x[Index("repeats")], plain.repeats, 1e-9);
        EXPECT_NEAR(x[Index("pairs")], plain.pairs, 1e-9);
        EXPECT_NEAR(x[Index("odd")], plain.odd, 1e-9);
        EXPECT_EQ(x[Index("repeats_4_or_more")], plain.repeats4);
        EXPECT_NEAR(x[Index("sums_spread")], plain.sumsVariance, 1e-6);
        // The binomial tail of the repeats of 4 or more, C(6,4) C(38,2) + C(6,5) 38 + 1 of
        // the C(44,6) draws.
        const double q = (15.0 * 703 + 6 * 38 + 1) / 7059052;
        double atMost = 0;
        const int n = static_cast<int>(draws.size()) - 1;
        for (int k = 0; k < static_cast<int>(plain.repeats4); ++k)
            atMost +=
                std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) +
                         k * std::log(q) + (n - k) * std::log1p(-q));
        EXPECT_NEAR(*AsymptoticPValues(draws)[Index("repeats_4_or_more")], 1 - atMost, 1e-9);
    }
    const ChanceResult r = TestChance(delivered, 200, 1);
    const ChanceTest& f = Named(r, "frequency");
    EXPECT_NEAR(f.statistic, 47.24, 0.005);
    EXPECT_EQ(f.df, 43);
    EXPECT_NEAR(*f.p, ChiSquaredSurvival(47.2436, 43), 1e-4);
    EXPECT_EQ(Named(r, "gaps").df, 20);
    EXPECT_EQ(Named(r, "repeats").df, 3);
    EXPECT_FALSE(Named(r, "pairs").p.has_value());
    EXPECT_EQ(Named(r, "odd").df, 6);
    EXPECT_EQ(Named(r, "sums").df, 92);
    EXPECT_FALSE(Named(r, "sums_spread").p.has_value());
    EXPECT_NEAR(Named(r, "sums_spread").expected, 855, 1e-12);
    EXPECT_FALSE(Named(r, "repeats_4_or_more").df);
    EXPECT_NEAR(Named(r, "repeats_4_or_more").expected, 698 * 10774.0 / 7059052, 1e-9);
    EXPECT_NEAR(Named(r, "repeats").expected, 36.0 / 44, 1e-12);
    EXPECT_EQ(r.tests.size(), 14u);
    for (std::size_t i = 0; i < r.tests.size(); ++i) {
        EXPECT_EQ(r.tests[i].name, ChanceFamily()[i].name);
        EXPECT_FALSE(r.tests[i].words.empty()) << r.tests[i].name;
    }
    // Each frequency test's own period: its counts, its most and least drawn number.
    for (const int period : {699, 208, 104, 52, 26, 12}) {
        const ChanceTest& t =
            r.tests[period == 699 ? 0
                                  : Index(period == 208   ? "frequency_past_2_years"
                                          : period == 104 ? "frequency_past_year"
                                          : period == 52  ? "frequency_past_6_months"
                                          : period == 26  ? "frequency_past_3_months"
                                                          : "frequency_past_6_weeks")];
        std::array<int, 45> c{};
        for (std::size_t i = delivered.size() - static_cast<std::size_t>(period);
             i < delivered.size(); ++i)
            for (const int n : delivered[i]) ++c[static_cast<std::size_t>(n)];
        EXPECT_EQ(t.draws, period);
        ASSERT_EQ(t.bins.size(), 44u) << t.name;
        for (int n = 1; n <= 44; ++n)
            EXPECT_EQ(t.bins[static_cast<std::size_t>(n - 1)].observed,
                      c[static_cast<std::size_t>(n)])
                << t.name;
        EXPECT_EQ(t.mostCount, *std::max_element(c.begin() + 1, c.end())) << t.name;
        EXPECT_EQ(t.leastCount, *std::min_element(c.begin() + 1, c.end())) << t.name;
        EXPECT_EQ(c[static_cast<std::size_t>(t.mostDrawn)], t.mostCount) << t.name;
        EXPECT_EQ(c[static_cast<std::size_t>(t.leastDrawn)], t.leastCount) << t.name;
    }
    EXPECT_EQ(Named(r, "frequency_past_6_weeks").draws, 12);
}

TEST(FairnessTests, DistributionsAgreeWithPublishedTables) {
    struct Row {
        double x;
        int df;
        double p;
    };
    // Critical values of the chi-squared law (upper tail).
    for (const Row& r : {Row{3.841, 1, 0.05}, Row{6.635, 1, 0.01}, Row{11.345, 3, 0.01},
                         Row{7.815, 3, 0.05}, Row{12.592, 6, 0.05}, Row{31.410, 20, 0.05},
                         Row{37.566, 20, 0.01}, Row{59.304, 43, 0.05}, Row{124.342, 100, 0.05}})
        EXPECT_NEAR(ChiSquaredSurvival(r.x, r.df), r.p, r.p * 0.002 + 5e-4)
            << r.x << " df " << r.df;
    EXPECT_NEAR(NormalTwoSided(1.959964), 0.05, 1e-6);
    EXPECT_NEAR(NormalTwoSided(-2.575829), 0.01, 1e-6);
    // Both limits are inclusive: two hits in two trials have probability 0.5² = 0.25, and no hit
    // in three has 0.5³ = 0.125.
    EXPECT_NEAR(BinomialAtLeast(2, 2, 0.5), 0.25, 1e-12);
    EXPECT_NEAR(BinomialAtMost(0, 3, 0.5), 0.125, 1e-12);
    // C(6,k) C(38,6-k) / C(44,6)
    const std::array<double, 7> ways{2760681, 3011652, 1107225, 168720, 10545, 228, 1};
    for (std::size_t k = 0; k < 7; ++k) EXPECT_NEAR(MatchLaw()[k], ways[k] / 7059052.0, 1e-12) << k;
    // The sum's law: every draw counted once, symmetric about 135, from 21 to 249.
    long long total = 0;
    for (const long long w : SumWays()) total += w;
    EXPECT_EQ(total, kPossibleDraws);
    // The index is the sum itself. 21 is 1+2+3+4+5+6 and can be made one way, while 23 can be made
    // two ways, as 1,2,3,4,5,8 or 1,2,3,4,6,7.
    EXPECT_EQ(SumWays()[21], 1);
    EXPECT_EQ(SumWays()[22], 1);
    EXPECT_EQ(SumWays()[23], 2);
    EXPECT_EQ(SumWays()[249], 1);
    EXPECT_EQ(SumWays()[20], 0);
    // Replacing each number n by 45 - n turns a sum s into 270 - s, so 100 and 170 must have
    // equally many draws.
    EXPECT_EQ(SumWays()[100], SumWays()[170]);
}

TEST(FairnessTests, BinsAreJoinedFromEachEndUntilTheyExpectFive) {
    const std::array<long long, 265>& ways = SumWays();
    for (const int draws : {208, 699, 5000}) {
        const std::vector<Bin> bins = JoinedBins(ways, kPossibleDraws, draws);
        auto expected = [&](int v) {
            return ways[static_cast<std::size_t>(v)] * static_cast<double>(draws) / kPossibleDraws;
        };
        // The values 21..249, each in one bin, every bin expecting at least 5.
        double total = 0;
        int next = 21;
        for (const Bin& b : bins) {
            EXPECT_EQ(b.first, next) << draws;
            next = b.last + 1;
            double e = 0;
            for (int v = b.first; v <= b.last; ++v) e += expected(v);
            EXPECT_NEAR(b.expected, e, 1e-9);
            EXPECT_GE(b.expected, 5) << draws << ": " << b.first << ".." << b.last;
            total += b.expected;
        }
        EXPECT_EQ(next, 250);
        EXPECT_NEAR(total, draws, 1e-9);
        // The plain way: from each end, a value that expects less than 5 alone starts a bin
        // that takes the values inward until it expects 5. The sum's law is symmetric.
        int joined = 0, lo = 21;
        while (expected(lo) < 5 && lo <= 135) {
            double e = 0;
            while (e < 5) e += expected(lo++);
            ++joined;
        }
        const int hi = 270 - lo;  // the mirror of lo
        if (lo <= 135) {
            EXPECT_EQ(static_cast<int>(bins.size()), 2 * joined + hi - lo + 1) << draws;
        }
    }
    // Small laws of equal values, every number of draws: when the draws expect 5 in all, every
    // bin expects 5, and the bins cover the values in order.
    for (int values = 1; values <= 24; ++values) {
        const std::vector<long long> equal(static_cast<std::size_t>(values), 1);
        for (int draws = 5; draws <= 60; ++draws) {
            const std::vector<Bin> bins = JoinedBins(equal, values, draws);
            int next = 0;
            for (const Bin& b : bins) {
                EXPECT_EQ(b.first, next);
                next = b.last + 1;
                EXPECT_GE(b.expected, 5 - 1e-9) << values << " values, " << draws << " draws";
            }
            EXPECT_EQ(next, values);
        }
    }
    // At 699 draws: 93 bins, df 92 (the two end bins only were joined before: 141, most of
    // them expecting less than 5).
    EXPECT_EQ(JoinedBins(ways, kPossibleDraws, 699).size(), 93u);
    // Too few draws for more than one bin: one bin, no degrees of freedom.
    const std::array<long long, 3> tiny{1, 1, 1};
    EXPECT_EQ(JoinedBins(tiny, 3, 6).size(), 1u);
    const std::vector<Bin> three = JoinedBins(tiny, 3, 15);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_DOUBLE_EQ(three[1].expected, 5);
    // What is left in the middle joins its neighbour.
    const std::array<long long, 7> seven{1, 1, 1, 1, 1, 1, 1};
    const std::vector<Bin> two = JoinedBins(seven, 7, 14);  // 2 each
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].last, 3);
    EXPECT_DOUBLE_EQ(two[0].expected, 8);
    EXPECT_EQ(two[1].first, 4);
    const std::array<long long, 3> uneven{10, 1, 1};
    EXPECT_EQ(JoinedBins(uneven, 12, 12).size(), 1u);
}

TEST(FairnessTests, HolmAdjustsStepDown) {
    // Sorted, the values become 0.01 * 4 = 0.04, 0.03 * 3 = 0.09, 0.04 * 2 = 0.08 and 0.5 * 1 =
    // 0.5. The 0.08 is raised to 0.09, as an adjusted value may not fall below the one before.
    // Results keep the order of the input.
    const std::vector<double> adjusted = HolmAdjusted({0.01, 0.04, 0.03, 0.5});
    const std::vector<double> want{0.04, 0.09, 0.09, 0.5};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(adjusted[i], want[i], 1e-12) << i;
    // 0.6 * 2 = 1.2 is capped at 1, the largest possible probability.
    EXPECT_DOUBLE_EQ(HolmAdjusted({0.6, 0.6})[0], 1.0);
}

TEST(FairnessTests, SimulatedPValuesAgreeWithAsymptoticOnes) {
    constexpr int kSimulations = 1000;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const ChanceResult r =
            TestChance(testing::RandomDraws(699, 100 + seed), kSimulations, seed);
        for (const ChanceTest& t : r.tests) {
            if (!t.p) continue;
            // Four standard errors of the Monte Carlo estimate, and the discreteness of the
            // counts over the shortest periods.
            const double error = 4 * std::sqrt(*t.p * (1 - *t.p) / kSimulations) + 0.02;
            EXPECT_NEAR(t.pSimulated, *t.p, error) << t.name << " seed " << seed;
        }
    }
    // Reproducible from the seed, and another seed simulates other histories.
    const std::vector<DrawRecord> draws = testing::RandomDraws(300, 9);
    EXPECT_EQ(TestChance(draws, 50, 4).tests[Index("pairs")].pSimulated,
              TestChance(draws, 50, 4).tests[Index("pairs")].pSimulated);
    EXPECT_EQ(FairHistory(20, 4), FairHistory(20, 4));
    EXPECT_NE(FairHistory(20, 4), FairHistory(20, 5));
}

TEST(FairnessTests, FairHistoriesAreRejectedAtTheirLevel) {
    // The share of p-values below 0.05 lies within the 99.9 % band of a fair share of 0.05.
    constexpr int kHistories = 1000;
    std::array<int, kTestCount> below{};
    for (int h = 0; h < kHistories; ++h) {
        const auto p = AsymptoticPValues(FairHistory(699, 7000 + static_cast<std::uint64_t>(h)));
        for (std::size_t i = 0; i < kTestCount; ++i) below[i] += p[i] && *p[i] < 0.05 ? 1 : 0;
    }
    for (std::size_t i = 0; i < kTestCount; ++i) {
        const TestDescriptor& test = ChanceFamily()[i];
        const double share = below[i] / static_cast<double>(kHistories);
        if (test.kind == PKind::simulated) continue;
        if (test.kind == PKind::exact) {
            // A count this small has no test of size 0.05: its size is the chance of the
            // least count whose tail is below 0.05 (0.0232 for 4 or more in 698).
            const double q = MatchLaw()[4] + MatchLaw()[5] + MatchLaw()[6];
            int c = 0;
            while (BinomialAtLeast(c, 698, q) >= 0.05) ++c;
            const double size = BinomialAtLeast(c, 698, q);
            EXPECT_NEAR(share, size, 3.3 * std::sqrt(size * (1 - size) / kHistories)) << test.name;
            continue;
        }
        EXPECT_GE(share, 0.028) << test.name;
        EXPECT_LE(share, 0.075) << test.name;
    }
    // A fair history's draws are valid draws, each of the 44 numbers about as often.
    const std::vector<DrawRecord> fair = FairHistory(4400, 3);
    std::array<int, 45> count{};
    for (const DrawRecord& d : fair) {
        EXPECT_TRUE(IsValidRecord(d));
        for (const int n : d) ++count[static_cast<std::size_t>(n)];
    }
    EXPECT_GT(*std::min_element(count.begin() + 1, count.end()), 520);
    EXPECT_LT(*std::max_element(count.begin() + 1, count.end()), 680);
}

TEST(FairnessTests, UnfairHistoriesAreFound) {
    // One number in every draw.
    std::vector<DrawRecord> always = testing::RandomDraws(699, 11);
    for (DrawRecord& d : always)
        if (!std::count(d.begin(), d.end(), 7)) {
            d[d[0] == 7 ? 1 : 0] = 7;
            std::sort(d.begin(), d.end());
            if (std::adjacent_find(d.begin(), d.end()) != d.end()) d = {1, 2, 3, 4, 5, 7};
        }
    const ChanceResult a = TestChance(always, 200, 1);
    EXPECT_LT(*Named(a, "frequency").p, 0.001);
    EXPECT_EQ(Named(a, "frequency").mostDrawn, 7);
    EXPECT_LT(Named(a, "frequency").pMost, 0.001);
    EXPECT_NE(a.verdict.find("unlike fair draws after the Holm correction"), std::string::npos)
        << a.verdict;
    EXPECT_NE(a.verdict.find("frequency (how often each number is drawn, p = "), std::string::npos)
        << a.verdict;

    // Every draw repeats three numbers of the draw before.
    std::vector<DrawRecord> repeating = testing::RandomDraws(699, 12);
    std::mt19937 random(3);
    for (std::size_t i = 1; i < repeating.size(); ++i) {
        DrawRecord next = repeating[i - 1];
        std::shuffle(next.begin(), next.end(), random);
        std::vector<int> rest;
        for (int n = 1; n <= 44; ++n)
            if (!std::count(repeating[i - 1].begin(), repeating[i - 1].end(), n)) rest.push_back(n);
        std::shuffle(rest.begin(), rest.end(), random);
        for (std::size_t k = 3; k < 6; ++k) next[k] = static_cast<std::uint8_t>(rest[k - 3]);
        std::sort(next.begin(), next.end());
        repeating[i] = next;
    }
    const ChanceResult r = TestChance(repeating, 200, 1);
    EXPECT_LT(*Named(r, "repeats").p, 0.001);
    EXPECT_NEAR(Named(r, "repeats").mean, 3.0, 1e-12);
    EXPECT_LE(Named(r, "repeats").pHolm, 0.001 * 14);

    // Six draws repeat the draw before exactly: the chi-squared over 0, 1, 2, >= 3 hardly
    // sees it, the tail of 4 or more does (p = 0.0008 for six of 698).
    std::vector<DrawRecord> six = FairHistory(699, 21);
    for (const std::size_t i : {50, 150, 250, 350, 450, 550}) six[i] = six[i - 1];
    const ChanceResult s = TestChance(six, 300, 1);
    EXPECT_LT(*Named(s, "repeats_4_or_more").p, 0.001);
    EXPECT_GE(Named(s, "repeats_4_or_more").statistic, 6);
    EXPECT_NE(s.verdict.find("repeats_4_or_more (draws repeating 4 or more numbers of the draw "
                             "before, p = "),
              std::string::npos)
        << s.verdict;

    // Sums spread too narrowly, sd x 0.9 over 5,000 draws: fair draws kept with a chance that
    // falls with the distance of their sum from 135.
    std::vector<DrawRecord> narrow;
    FairDraws fairDraws(31);
    std::mt19937_64 keep(5);
    const double narrowing = (1 / 0.81 - 1) / (2 * 855.0);
    while (narrow.size() < 5000) {
        const DrawRecord d = fairDraws.Next();
        const int sum = d[0] + d[1] + d[2] + d[3] + d[4] + d[5];
        if (std::generate_canonical<double, 53>(keep) <
            std::exp(-narrowing * (sum - 135) * (sum - 135)))
            narrow.push_back(d);
    }
    const ChanceResult n = TestChance(narrow, 2000, 1);
    EXPECT_LT(Named(n, "sums_spread").pSimulated, 0.001);
    EXPECT_NEAR(Named(n, "sums_spread").mean / std::sqrt(855.0), 0.9, 0.02);

    // Fair draws: no test finds them unlike fair draws, and the verdict quotes the Holm
    // p-value and how often one of fourteen is below 0.05 by chance.
    const ChanceResult fair = TestChance(FairHistory(699, 77), 400, 2);
    EXPECT_EQ(fair.verdict.rfind("No test finds these draws unlike fair draws: the smallest "
                                 "p-value after the Holm correction is ",
                                 0),
              0u)
        << fair.verdict;
    double smallest = 1;
    for (const ChanceTest& t : fair.tests) smallest = std::min(smallest, t.pHolm);
    char text[32];
    std::snprintf(text, sizeof text, "%.2g", smallest);
    EXPECT_NE(fair.verdict.find(std::string("correction is ") + text + ", of "), std::string::npos)
        << fair.verdict;
    const std::string share = std::to_string(std::lround(100 * fair.fairShareAnyBelow));
    EXPECT_NE(fair.verdict.find("; one of 14 tests below 0.05 happens by chance in " + share +
                                " % of fair histories."),
              std::string::npos)
        << fair.verdict;
    EXPECT_GT(fair.fairShareAnyBelow, 0.25);
    EXPECT_LT(fair.fairShareAnyBelow, 0.65);
    // Too few simulated histories: no share, and the verdict says which tests cannot pass.
    const ChanceResult few = TestChance(FairHistory(699, 77), 99, 2);
    EXPECT_EQ(few.verdict.find(" % of fair histories"), std::string::npos) << few.verdict;
    EXPECT_NE(few.verdict.find("With 99 simulated histories pairs and sums_spread cannot pass the "
                               "Holm correction: that takes 280 or more."),
              std::string::npos)
        << few.verdict;
    EXPECT_EQ(TestChance(FairHistory(699, 77), 280, 2).verdict.find("cannot pass"),
              std::string::npos);
}

// The simulated p-values against the simulated histories made again here: their seeds, and
// whole statistics that tie exactly.
TEST(FairnessTests, SimulatedHistoriesAreSeededEachAndTieExactly) {
    const std::vector<DrawRecord> draws = testing::RandomDraws(300, 14);
    constexpr int kSimulations = 300;
    auto lastSquares = [](const std::vector<DrawRecord>& d) {
        std::array<long long, 45> c{};
        for (std::size_t i = d.size() - 12; i < d.size(); ++i)
            for (const int n : d[i]) ++c[static_cast<std::size_t>(n)];
        long long s = 0;
        for (const long long x : c) s += x * x;
        return s;
    };
    auto spread = [](const std::vector<DrawRecord>& d) {
        long long sum = 0, squares = 0;
        for (const DrawRecord& r : d) {
            const long long s = r[0] + r[1] + r[2] + r[3] + r[4] + r[5];
            sum += s;
            squares += s * s;
        }
        const auto n = static_cast<long long>(d.size());
        return std::llabs(n * squares - sum * sum - 855 * n * (n - 1));
    };
    int weeks = 0, sums = 0;
    for (int h = 0; h < kSimulations; ++h) {
        const std::vector<DrawRecord> fair = FairHistory(300, HistorySeed(3, h));
        weeks += lastSquares(fair) >= lastSquares(draws) ? 1 : 0;
        sums += spread(fair) >= spread(draws) ? 1 : 0;
    }
    for (const int threads : {1, 3}) {
        const ChanceResult r = *TestChance(
            draws, kSimulations, 3, RunControl{.stop = {}, .progress = {}, .threads = threads});
        EXPECT_DOUBLE_EQ(Named(r, "frequency_past_6_weeks").pSimulated,
                         (1.0 + weeks) / (1 + kSimulations));
        EXPECT_DOUBLE_EQ(Named(r, "sums_spread").pSimulated, (1.0 + sums) / (1 + kSimulations));
    }
}

// A stop request ends the simulations; the progress is reported on the calling thread.
TEST(FairnessTests, StopEndsTheSimulations) {
    const std::vector<DrawRecord> draws = FairHistory(30000, 8);
    std::stop_source stop;
    std::vector<std::pair<int, int>> reports;
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    RunControl control{.stop = stop.get_token(),
                       .progress =
                           [&](int done, int total) {
                               reports.emplace_back(done, total);
                               elsewhere = elsewhere || std::this_thread::get_id() != caller;
                               if (done > 0) stop.request_stop();
                           },
                       .threads = 2};
    EXPECT_FALSE(TestChance(draws, kMaxSimulations, 1, control).has_value());
    ASSERT_FALSE(reports.empty());
    EXPECT_LT(reports.back().first, kMaxSimulations);
    EXPECT_EQ(reports.back().second, kMaxSimulations);
    EXPECT_FALSE(elsewhere);
    // Not stopped: the last report is the whole.
    reports.clear();
    stop = std::stop_source();
    control.stop = stop.get_token();
    control.progress = [&](int done, int total) { reports.emplace_back(done, total); };
    EXPECT_TRUE(TestChance(testing::RandomDraws(300, 1), 20, 1, control).has_value());
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(20, 20));
}

}  // namespace
}  // namespace sortaval::stats
