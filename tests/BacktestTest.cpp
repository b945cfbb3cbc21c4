// The backtest: every rule's picks are the ranking that the report gives as of the draw
// before, for every tested draw of the delivered history; the walk kept draw by draw is the
// walk started afresh; the figures follow from the hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>

#include "DataCommands.h"
#include "HistoryFixtures.h"
#include "history/ResultsFile.h"
#include "stats/Backtest.h"
#include "stats/FairDraws.h"
#include "stats/FairnessTests.h"
#include "stats/Sentences.h"
#include "stats/Distributions.h"

namespace sortaval::stats {
namespace {

// The report's CSV as column -> values of the numbers 1..44 (entry 0 unused).
std::map<std::string, std::vector<std::string>> ReportAt(const std::filesystem::path& image,
                                                         int index) {
    std::ostringstream out, err;
    EXPECT_EQ(datatool::Report({image, IsoDateOfDraw(index), false, datatool::ReportFormat::csv},
                               out, err),
              0)
        << err.str();
    std::istringstream csv(out.str());
    auto fields = [](const std::string& text) {
        std::vector<std::string> f;
        std::stringstream s(text);
        for (std::string x; std::getline(s, x, ',');) f.push_back(x);
        return f;
    };
    std::string line;
    std::getline(csv, line);
    const std::vector<std::string> names = fields(line);
    std::map<std::string, std::vector<std::string>> report;
    for (const std::string& n : names) report[n].push_back("");
    while (std::getline(csv, line)) {
        const std::vector<std::string> values = fields(line);
        for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
            report[names[i]].push_back(values[i]);
    }
    return report;
}

// The six numbers ranked first by key, higher first, ties to the lower number; a number
// without a key ranks last.
Ticket Ranked(const std::vector<std::optional<double>>& key) {
    std::vector<int> order;
    for (int n = 1; n <= 44; ++n) order.push_back(n);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto& ka = key[static_cast<std::size_t>(a)];
        const auto& kb = key[static_cast<std::size_t>(b)];
        if (ka.has_value() != kb.has_value()) return ka.has_value();
        return ka && *ka > *kb;
    });
    Ticket t{};
    std::copy_n(order.begin(), 6, t.begin());
    std::sort(t.begin(), t.end());
    return t;
}

std::map<Rule, Ticket> ReportPicks(const std::map<std::string, std::vector<std::string>>& report) {
    std::map<Rule, std::vector<std::optional<double>>> keys;
    for (int n = 0; n <= 44; ++n) {
        const auto k = static_cast<std::size_t>(n);
        if (n == 0) {
            for (int r = 0; r < 5; ++r) keys[static_cast<Rule>(r)].push_back(std::nullopt);
            continue;
        }
        const double count = std::stod(report.at("past_2_years")[k]);
        keys[Rule::overdue].push_back(std::stod(report.at("overdue_score")[k]));
        keys[Rule::hot].push_back(count);
        keys[Rule::cold].push_back(-count);
        keys[Rule::due].push_back(std::stod(report.at("draws_since")[k]));
        if (report.at("correlation_past_6_months")[k] == "--.---")
            keys[Rule::trend].push_back(std::nullopt);
        else
            keys[Rule::trend].push_back(std::stod(report.at("factor_past_6_months")[k]));
    }
    std::map<Rule, Ticket> picks;
    for (auto& [rule, key] : keys) picks[rule] = Ranked(key);
    return picks;
}

TEST(Backtest, PicksAreTheReportsRankingAtEveryTestedDraw) {
    const DrawHistory history = testing::DeliveredHistory();
    const std::vector<Rule> rules{Rule::overdue, Rule::hot, Rule::cold, Rule::due, Rule::trend};
    const BacktestResult b = Backtest(history.Draws(), kFirstTestedDraw, rules, 1);
    ASSERT_EQ(b.tested, 491);
    ASSERT_EQ(b.rules.size(), rules.size());
    for (int t = kFirstTestedDraw; t < history.DrawCount(); ++t) {
        const std::map<Rule, Ticket> want = ReportPicks(ReportAt(testing::DeliveredImage(), t - 1));
        for (const RuleResult& r : b.rules)
            ASSERT_EQ(r.picks[static_cast<std::size_t>(t - kFirstTestedDraw)], want.at(r.rule))
                << NameOf(r.rule) << " for draw " << t;
    }
}

TEST(Backtest, WalkKeptDrawByDrawIsTheWalkStartedAfresh) {
    const std::vector<DrawRecord> draws = testing::RandomDraws(1500, 21);
    RatingWalk walk(draws, 207);
    for (int latest = 208; latest < 1500; ++latest) {
        walk.Advance();
        if (latest % 97 != 0 && latest != 1499) continue;
        const RatingWalk fresh(draws, latest);
        for (int r = 0; r < 5; ++r)
            ASSERT_EQ(walk.Pick(static_cast<Rule>(r)), fresh.Pick(static_cast<Rule>(r)))
                << r << " at " << latest;
    }
}

TEST(Backtest, FiguresFollowFromTheHits) {
    const std::vector<DrawRecord> draws = testing::RandomDraws(700, 22);
    const BacktestResult b = Backtest(draws, 300, {Rule::hot, Rule::random}, 5);
    EXPECT_EQ(b.from, 300);
    EXPECT_EQ(b.tested, 400);
    for (const RuleResult& r : b.rules) {
        ASSERT_EQ(r.hits.size(), 400u);
        double sum = 0;
        std::array<int, 7> tickets{};
        for (std::size_t i = 0; i < r.hits.size(); ++i) {
            const DrawRecord& d = draws[300 + i];
            int hits = 0;
            for (const int n : r.picks[i])
                hits += static_cast<int>(std::count(d.begin(), d.end(), n));
            EXPECT_EQ(r.hits[i], hits);
            EXPECT_TRUE(IsValidRecord(r.picks[i]));
            sum += hits;
            ++tickets[static_cast<std::size_t>(hits)];
        }
        const double mean = sum / 400;
        const double se = std::sqrt(6 * (6.0 / 44) * (38.0 / 44) * (38.0 / 43) / 400);
        EXPECT_NEAR(r.meanHits, mean, 1e-12);
        EXPECT_NEAR(r.ciLow, mean - 1.96 * se, 1e-12);
        EXPECT_NEAR(r.ciHigh, mean + 1.96 * se, 1e-12);
        EXPECT_NEAR(r.z, (mean - 36.0 / 44) / se, 1e-9);
        EXPECT_NEAR(r.p, std::erfc(std::fabs(r.z) / std::sqrt(2.0)), 1e-9);
        EXPECT_EQ(r.tickets, tickets);
        double expected = 0;
        for (const double e : r.expectedTickets) expected += e;
        EXPECT_NEAR(expected, 400, 1e-9);
        EXPECT_NEAR(r.expectedTickets[3], 400 * 168720.0 / 7059052, 1e-9);
    }
    // The control's sets come from the seed.
    const auto random = [&](std::uint64_t seed) {
        return Backtest(draws, 300, {Rule::random}, seed).rules[0].picks;
    };
    EXPECT_EQ(random(5), b.rules[1].picks);
    EXPECT_NE(random(6), b.rules[1].picks);
}

TEST(Backtest, RulesRankAsTheScreensDo) {
    // 208 draws built so that the rules disagree: 1..6 drawn in the latest draw, 7..12 in
    // every draw of the oldest stretch and never since.
    std::vector<DrawRecord> draws(209);
    for (int i = 0; i < 209; ++i)
        draws[static_cast<std::size_t>(i)] =
            i < 104 ? DrawRecord{7, 8, 9, 10, 11, 12}
                    : DrawRecord{static_cast<std::uint8_t>(13 + i % 5), 20, 21, 22, 23,
                                 static_cast<std::uint8_t>(30 + i % 7)};
    draws[207] = {1, 2, 3, 4, 5, 6};
    const RatingWalk walk(draws, 207);
    EXPECT_EQ(walk.Pick(Rule::hot), (Ticket{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(walk.Pick(Rule::cold), (Ticket{18, 19, 24, 25, 26, 27}));
    // Never drawn: the draws since the first, the most of all; ties to the lower number.
    EXPECT_EQ(walk.Pick(Rule::due), (Ticket{18, 19, 24, 25, 26, 27}));
    // 'OVERDUE' favours the numbers not drawn lately over those drawn long ago.
    const Ticket overdue = walk.Pick(Rule::overdue);
    EXPECT_EQ(overdue, (Ticket{18, 19, 24, 25, 26, 27}));
    // Drawn only in the latest draw of the past 6 months: the steepest rise.
    // Numbers drawn in every one of those draws (20..23) have no fit and rank last.
    EXPECT_EQ(walk.Pick(Rule::trend), (Ticket{1, 2, 3, 4, 5, 6}));
}

// The Holm correction across the rules, the interval kept within 0..6, the share of fair
// histories with a rule this far from fair, the band of the running total, and the sentence.
TEST(Backtest, VerdictIsCorrectedAcrossTheRulesAndMeasuredOnFairHistories) {
    const DrawHistory history = testing::DeliveredHistory();
    std::vector<Rule> all;
    for (int r = 0; r < kRuleCount; ++r) all.push_back(static_cast<Rule>(r));
    const BacktestResult b = *Backtest(history.Draws(), kFirstTestedDraw, all, 1, 100, {});
    std::vector<double> p;
    for (const RuleResult& r : b.rules) p.push_back(r.p);
    const std::vector<double> holm = HolmAdjusted(p);
    for (std::size_t k = 0; k < b.rules.size(); ++k) EXPECT_DOUBLE_EQ(b.rules[k].pHolm, holm[k]);
    // The share again: fair histories of the same length, each rule's hits at least as far from
    // 0.8182 a draw as the farthest rule's.
    long long farthest = 0;
    for (const RuleResult& r : b.rules) {
        long long hits = 0;
        for (const std::uint8_t h : r.hits) hits += h;
        farthest = std::max(farthest, std::llabs(44 * hits - 36LL * b.tested));
    }
    int asFar = 0;
    for (int h = 0; h < 100; ++h) {
        const std::uint64_t seed = HistorySeed(1, h);
        const BacktestResult f = Backtest(FairHistory(699, seed), kFirstTestedDraw, all, seed);
        long long largest = 0;
        for (const RuleResult& r : f.rules) {
            long long hits = 0;
            for (const std::uint8_t x : r.hits) hits += x;
            largest = std::max(largest, std::llabs(44 * hits - 36LL * f.tested));
        }
        asFar += largest >= farthest ? 1 : 0;
    }
    EXPECT_DOUBLE_EQ(b.fairShare, asFar / 100.0);
    EXPECT_EQ(b.simulations, 100);
    EXPECT_NE(b.verdict.find("No rule did measurably better or worse than a random ticket: the "),
              std::string::npos)
        << b.verdict;
    EXPECT_NE(
        b.verdict.find("; among six rules one this far from fair happens in " +
                       std::to_string(std::lround(100 * b.fairShare)) + " % of fair histories."),
        std::string::npos)
        << b.verdict;
    // The band: about 3 over 491 draws, and a fair walk's running total stays inside it in 95 %
    // of walks.
    EXPECT_GT(b.bandWidth, 2.6);
    EXPECT_LT(b.bandWidth, 3.4);
    int inside = 0;
    std::mt19937_64 random(9);
    for (int w = 0; w < 1000; ++w) {
        const std::vector<DrawRecord> fair = FairHistory(491, random());
        RandomTickets tickets(random());
        double total = 0;
        bool in = true;
        for (int t = 1; t <= 491 && in; ++t) {
            const Ticket pick = tickets.Next();
            const DrawRecord& d = fair[static_cast<std::size_t>(t - 1)];
            for (const int n : pick)
                total += static_cast<double>(std::count(d.begin(), d.end(), n));
            in = std::fabs(total - t * 36.0 / 44) <= b.bandWidth * std::sqrt(kMatchVariance * t);
        }
        inside += in ? 1 : 0;
    }
    EXPECT_NEAR(inside / 1000.0, 0.95, 0.025);
    EXPECT_DOUBLE_EQ(RunningBandWidth(491, 1), b.bandWidth);

    // One tested draw: the interval stays within 0..6.
    const BacktestResult one = Backtest(history.Draws(), 698, all, 1);
    for (const RuleResult& r : one.rules) {
        EXPECT_GE(r.ciLow, 0);
        EXPECT_LE(r.ciHigh, 6);
    }
    EXPECT_EQ(one.verdict.find("fair histories"), std::string::npos) << one.verdict;

    // A rule far better than chance: draws that repeat the hot numbers.
    std::vector<DrawRecord> rigged = testing::RandomDraws(699, 31);
    for (std::size_t i = 300; i < rigged.size(); i += 2) rigged[i] = {1, 2, 3, 4, 5, 6};
    const BacktestResult r = *Backtest(rigged, 400, all, 1, 0, {});
    EXPECT_NE(r.verdict.find(" of six rules did measurably better or worse than a random ticket "
                             "after the Holm correction: "),
              std::string::npos)
        << r.verdict;
    EXPECT_NE(r.verdict.find("hot, got "), std::string::npos) << r.verdict;
}

TEST(Backtest, RulesHaveTheirNames) {
    for (int r = 0; r < kRuleCount; ++r)
        EXPECT_EQ(RuleNamed(NameOf(static_cast<Rule>(r))), static_cast<Rule>(r));
    EXPECT_FALSE(RuleNamed("warm"));
}

}  // namespace
}  // namespace sortaval::stats
