// The fairness tests: their statistics against plain recomputations on the delivered history
// and on random histories, the distributions against published tables, simulated against
// asymptotic p-values, the share of fair histories they reject, and unfair histories found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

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

// The statistics computed the plain way, each from its definition.
struct Plain {
    // The order matters: PlainStatistics fills these members by position in its return statement.
    double frequency, pastYear, gaps, repeats, pairs, odd;
};
Plain PlainStatistics(const std::vector<DrawRecord>& draws) {
    const int d = static_cast<int>(draws.size());
    // Counts each number from draw `from` to the end, so one function serves both the whole
    // history and its last part.
    auto frequency = [&](int from) {
        std::vector<double> c(44, 0), e(44, 6.0 * (d - from) / 44);
        for (int i = from; i < d; ++i)
            for (const int n : draws[static_cast<std::size_t>(i)])
                c[static_cast<std::size_t>(n - 1)] += 1;
        // The six numbers of a draw differ, which makes the counts vary less than independent
        // picks would. The plain sum then averages 44 * (1 - 6/44) = 38 in fair draws, and the
        // factor 43/38 lifts it to 43, the degrees of freedom.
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
    // A gap of k means k misses at 38/44 each and then a hit at 6/44. The last bin stands for the
    // whole tail, whose probability is (38/44)^20 without the factor for the hit.
    for (int k = 0; k < 21; ++k)
        gapLaw.push_back(g * (k < 20 ? 6.0 / 44 : 1.0) * std::pow(38.0 / 44, k));
    // C(6,k) C(38,6-k) / C(44,6), k = 0..3+
    const double all = 7059052;
    const std::vector<double> law{2760681 / all, 3011652 / all, 1107225 / all};
    std::vector<double> rep(4, 0), repLaw;
    // Starts at 1 because each draw is compared with the one before it. That gives d - 1
    // comparisons, the factor used for the expected counts.
    for (int i = 1; i < d; ++i) {
        std::set<int> before(draws[static_cast<std::size_t>(i - 1)].begin(),
                             draws[static_cast<std::size_t>(i - 1)].end());
        int shared = 0;
        for (const int n : draws[static_cast<std::size_t>(i)])
            shared += static_cast<int>(before.count(n));
        rep[static_cast<std::size_t>(std::min(shared, 3))] += 1;
    }
    for (const double p : law) repLaw.push_back((d - 1) * p);
    // The last bin joins three to six shared numbers, so it gets whatever probability the first
    // three leave.
    repLaw.push_back((d - 1) * (1 - law[0] - law[1] - law[2]));
    // A draw contains 15 of the 44 * 43 / 2 = 946 pairs, so 699 draws expect about 11.1
    // appearances of each pair.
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
    // The past year is the last 104 draws, so the history must have at least that many or the
    // start index would be negative.
    return {frequency(0),         frequency(d - 104),      Pearson(gaps, gapLaw),
            Pearson(rep, repLaw), Pearson(pairs, pairLaw), Pearson(odd, oddLaw)};
}

TEST(FairnessTests, StatisticsAgreeWithTheirDefinitions) {
    const std::vector<DrawRecord> delivered = testing::DeliveredHistory().Draws();
    for (const auto& draws :
         {delivered, testing::RandomDraws(699, 5), testing::RandomDraws(900, 6)}) {
        const Plain plain = PlainStatistics(draws);
        // The plain values are matched to fixed positions of this array, so reordering the tests
        // in the library means changing the indexes below.
        const std::array<double, kTestCount> x = ChanceStatistics(draws);
        EXPECT_NEAR(x[0], plain.frequency, 1e-9);
        EXPECT_NEAR(x[2], plain.pastYear, 1e-9);
        EXPECT_NEAR(x[6], plain.gaps, 1e-9);
        EXPECT_NEAR(x[7], plain.repeats, 1e-9);
        EXPECT_NEAR(x[8], plain.pairs, 1e-9);
        EXPECT_NEAR(x[10], plain.odd, 1e-9);
    }
    const ChanceResult r = TestChance(delivered, 200, 1);
    const ChanceTest& f = Named(r, "frequency");
    EXPECT_NEAR(f.statistic, 47.24, 0.005);
    // Degrees of freedom are one less than the bins: 44 numbers, 21 gap lengths, 4 repeat counts
    // and 7 odd counts. The sums have 141 joined bins.
    EXPECT_EQ(f.df, 43);
    EXPECT_NEAR(*f.p, ChiSquaredSurvival(47.2436, 43), 1e-4);
    EXPECT_EQ(Named(r, "gaps").df, 20);
    EXPECT_EQ(Named(r, "repeats").df, 3);
    // The pairs test gives no asymptotic p-value, so code reading p has to check for it first. Its
    // p-value comes from simulation alone.
    EXPECT_FALSE(Named(r, "pairs").p.has_value());
    EXPECT_EQ(Named(r, "odd").df, 6);
    EXPECT_EQ(Named(r, "sums").df, 140);
    // Each of the 6 numbers recurs in the next draw with probability 6/44, so 36/44, about 0.82,
    // are shared on average.
    EXPECT_NEAR(Named(r, "repeats").expected, 36.0 / 44, 1e-12);
    EXPECT_EQ(r.tests.size(), 12u);
    // Twelve draws in six weeks is two a week, the same rate as 104 draws in a year.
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
    const std::vector<Bin> bins = JoinedBins(ways, kPossibleDraws, 699);
    double total = 0;
    for (const Bin& b : bins) total += b.expected;
    // Joining bins must not lose any expectation, so the bins together still account for the 699
    // draws.
    EXPECT_NEAR(total, 699, 1e-9);
    // The table has entries for sums no draw can reach, yet the outer bins begin and end at the
    // smallest and largest possible sums.
    EXPECT_EQ(bins.front().first, 21);
    EXPECT_EQ(bins.back().last, 249);
    EXPECT_GE(bins.front().expected, 5);
    EXPECT_GE(bins.back().expected, 5);
    // Joined no further than needed: without its last value the end bin expects less than 5.
    const double lastValue =
        ways[static_cast<std::size_t>(bins.front().last)] * 699.0 / kPossibleDraws;
    EXPECT_LT(bins.front().expected - lastValue, 5);
    // Joining happens at the two ends, so each bin between them covers a single sum.
    for (std::size_t i = 1; i + 1 < bins.size(); ++i) EXPECT_EQ(bins[i].first, bins[i].last);
    EXPECT_EQ(bins.size(), 141u);  // df 140
    // Too few draws for more than one bin: one bin, no degrees of freedom.
    const std::array<long long, 3> tiny{1, 1, 1};
    // Six draws expect 2 per value, so 5 is reached only after taking in the third: 2 + 2 + 2 = 6.
    // With 15 draws each value expects exactly 5, which is enough for a bin of its own.
    EXPECT_EQ(JoinedBins(tiny, 3, 6).size(), 1u);
    const std::vector<Bin> three = JoinedBins(tiny, 3, 15);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_DOUBLE_EQ(three[1].expected, 5);
    // An end that cannot reach 5 after the other end is joined into it.
    const std::array<long long, 3> uneven{10, 1, 1};
    // The expectations are 10, 1 and 1. The right end collects just 2, so it has to merge with the
    // left bin.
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
    EXPECT_EQ(TestChance(draws, 50, 4).tests[8].pSimulated,
              TestChance(draws, 50, 4).tests[8].pSimulated);
    EXPECT_EQ(FairHistory(20, 4), FairHistory(20, 4));
    EXPECT_NE(FairHistory(20, 4), FairHistory(20, 5));
}

TEST(FairnessTests, FairHistoriesAreRejectedAtTheirLevel) {
    // The share of p-values below 0.05 lies within the 99.9 % band of a fair share of 0.05.
    constexpr int kHistories = 1000;
    std::array<int, kTestCount> below{};
    for (int h = 0; h < kHistories; ++h) {
        // Each history has its own fixed seed, so the shares below come out the same on every run.
        const auto p = AsymptoticPValues(FairHistory(699, 7000 + static_cast<std::uint64_t>(h)));
        // A missing p-value counts as not below 0.05. The share for pairs would therefore be 0,
        // which is why it is skipped further down.
        for (std::size_t i = 0; i < kTestCount; ++i) below[i] += p[i] && *p[i] < 0.05 ? 1 : 0;
    }
    // Run with a single simulation just to obtain the test names, which are taken to be in the
    // same order as the p-values.
    const ChanceResult names = TestChance(testing::RandomDraws(699, 1), 1, 1);
    for (std::size_t i = 0; i < kTestCount; ++i) {
        if (names.tests[i].name == "pairs") continue;
        const double share = below[i] / static_cast<double>(kHistories);
        // With 1000 histories the standard error of a share of 0.05 is about 0.0069, so both
        // bounds lie more than three of them away.
        EXPECT_GE(share, 0.028) << names.tests[i].name;
        EXPECT_LE(share, 0.075) << names.tests[i].name;
    }
    // A fair history's draws are valid draws, each of the 44 numbers about as often.
    const std::vector<DrawRecord> fair = FairHistory(4400, 3);
    std::array<int, 45> count{};
    for (const DrawRecord& d : fair) {
        EXPECT_TRUE(IsValidRecord(d));
        for (const int n : d) ++count[static_cast<std::size_t>(n)];
    }
    // Index 0 is no lottery number and stays at zero, so it is left out. Each number expects 4400
    // * 6 / 44 = 600 appearances with a standard deviation of about 23.
    EXPECT_GT(*std::min_element(count.begin() + 1, count.end()), 520);
    EXPECT_LT(*std::max_element(count.begin() + 1, count.end()), 680);
}

TEST(FairnessTests, UnfairHistoriesAreFound) {
    // One number in every draw.
    std::vector<DrawRecord> always = testing::RandomDraws(699, 11);
    for (DrawRecord& d : always)
        if (!std::count(d.begin(), d.end(), 7)) {
            d[d[0] == 7 ? 1 : 0] = 7;
            // The 7 takes the place of the smallest number and may now be out of order, as in
            // 7,2,3 from 1,2,3. A draw has to be ascending.
            std::sort(d.begin(), d.end());
            if (std::adjacent_find(d.begin(), d.end()) != d.end()) d = {1, 2, 3, 4, 5, 7};
        }
    const ChanceResult a = TestChance(always, 200, 1);
    EXPECT_LT(*Named(a, "frequency").p, 0.001);
    EXPECT_EQ(Named(a, "frequency").mostDrawn, 7);
    EXPECT_LT(Named(a, "frequency").pMost, 0.001);
    EXPECT_NE(a.verdict.find("unlike fair draws after the Holm correction"), std::string::npos)
        << a.verdict;
    EXPECT_NE(a.verdict.find("frequency (p = "), std::string::npos) << a.verdict;

    // Every draw repeats three numbers of the draw before.
    std::vector<DrawRecord> repeating = testing::RandomDraws(699, 12);
    std::mt19937 random(3);
    for (std::size_t i = 1; i < repeating.size(); ++i) {
        DrawRecord next = repeating[i - 1];
        // Shuffling makes the first three entries a random choice from the draw before. The other
        // three are replaced by numbers that draw did not contain, so exactly three are shared.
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
    // The mean must be exactly 3 by construction, against about 0.82 in fair draws.
    EXPECT_NEAR(Named(r, "repeats").mean, 3.0, 1e-12);
    // Holm multiplies a p-value by at most the number of tests, 12, so the bound for the plain
    // p-value carries over with that factor.
    EXPECT_LE(Named(r, "repeats").pHolm, 0.001 * 12);

    // Fair draws: no test finds them unlike fair draws, and the verdict says how often one of
    // twelve is below 0.05 by chance.
    const ChanceResult fair = TestChance(FairHistory(699, 77), 400, 2);
    // Searching backwards from position 0 can match just at the start, so this checks the
    // beginning of the verdict.
    EXPECT_EQ(fair.verdict.rfind(
                  "No test finds these draws unlike fair draws: the smallest p-value is ", 0),
              0u)
        << fair.verdict;
    // The verdict shows the share as a whole percentage, so it is rounded the same way here before
    // searching for it.
    const std::string share = std::to_string(std::lround(100 * fair.fairShareAnyBelow));
    EXPECT_NE(fair.verdict.find(", and one of 12 below 0.05 happens by chance in " + share +
                                " % of fair histories."),
              std::string::npos)
        << fair.verdict;
    // Twelve independent tests would give 1 - 0.95^12, about 0.46. The tests share draws, since
    // the past year is part of the whole history, so a wide range is accepted.
    EXPECT_GT(fair.fairShareAnyBelow, 0.25);
    EXPECT_LT(fair.fairShareAnyBelow, 0.6);
}

}  // namespace
}  // namespace sortaval::stats
