// Calibration over 2,000 fair histories of 699 draws: each fairness test rejects at its level,
// the Holm verdict's family-wise error stays at most 0.06, and so does the backtest's Holm
// verdict across the six rules. Run outside the sanitizer pass (ctest label nosan): it
// simulates 2,000 times 300 fair histories, spread over the cores.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>

#include "stats/Backtest.h"
#include "stats/Distributions.h"
#include "stats/FairDraws.h"
#include "stats/FairnessTests.h"
#include "stats/RunControl.h"

namespace sortaval::stats {
namespace {

constexpr int kHistories = 2000;
constexpr int kDraws = 699;

TEST(Calibration, FairHistoriesAreRejectedAtTheLevelAndTheVerdictsKeepTheirPromise) {
    std::array<std::atomic<int>, kTestCount> below{};
    std::atomic<int> verdicts{0}, backtests{0};
    std::vector<Rule> rules;
    for (int r = 0; r < kRuleCount; ++r) rules.push_back(static_cast<Rule>(r));
    RunControl one;
    one.threads = 1;
    // Each history on its own core; the simulations of one history on that core.
    RunParallel(kHistories, RunControl{}, [&](int h) {
        const std::uint64_t seed = 900000 + static_cast<std::uint64_t>(h);
        const std::vector<DrawRecord> draws = FairHistory(kDraws, seed);
        const ChanceResult r = *TestChance(draws, kMinimumSimulations + 20, seed, one);
        bool any = false;
        for (std::size_t i = 0; i < kTestCount; ++i) {
            const double p = r.tests[i].p ? *r.tests[i].p : r.tests[i].pSimulated;
            below[i] += p < kLevel ? 1 : 0;
            any = any || r.tests[i].pHolm < kLevel;
        }
        verdicts += any ? 1 : 0;
        const BacktestResult b = Backtest(draws, kFirstTestedDraw, rules, seed);
        bool found = false;
        for (const RuleResult& rule : b.rules) found = found || rule.pHolm < kLevel;
        backtests += found ? 1 : 0;
        return true;
    });
    for (std::size_t i = 0; i < kTestCount; ++i) {
        const TestDescriptor& test = ChanceFamily()[i];
        const double share = below[i] / static_cast<double>(kHistories);
        std::printf("%-24s %.3f\n", std::string(test.name).c_str(), share);
        if (test.kind == PKind::exact) {
            // A count this small has no test of size 0.05: its size is the chance of the least
            // count whose tail is below 0.05 (0.0232 for 4 or more repeats in 698 pairs).
            const double q = MatchLaw()[4] + MatchLaw()[5] + MatchLaw()[6];
            int c = 0;
            while (BinomialAtLeast(c, kDraws - 1, q) >= kLevel) ++c;
            const double size = BinomialAtLeast(c, kDraws - 1, q);
            EXPECT_NEAR(share, size, 3.3 * std::sqrt(size * (1 - size) / kHistories)) << test.name;
            continue;
        }
        EXPECT_GE(share, 0.028) << test.name;
        EXPECT_LE(share, 0.075) << test.name;
    }
    std::printf("Holm verdict %.3f, backtest's Holm verdict %.3f\n",
                verdicts / static_cast<double>(kHistories),
                backtests / static_cast<double>(kHistories));
    EXPECT_LE(verdicts / static_cast<double>(kHistories), 0.06);
    EXPECT_LE(backtests / static_cast<double>(kHistories), 0.06);
    // The verdict is not blind either: Holm spends most of its level.
    EXPECT_GE(verdicts / static_cast<double>(kHistories), 0.02);
}

}  // namespace
}  // namespace sortaval::stats
