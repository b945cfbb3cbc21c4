// The backtest: every rule's picks are the ranking that the report gives as of the draw
// before, for every tested draw of the delivered history; the walk kept draw by draw is the
// walk started afresh; the figures follow from the hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "DataCommands.h"
#include "HistoryFixtures.h"
#include "history/ResultsFile.h"
#include "stats/Backtest.h"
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

TEST(Backtest, RulesHaveTheirNames) {
    for (int r = 0; r < kRuleCount; ++r)
        EXPECT_EQ(RuleNamed(NameOf(static_cast<Rule>(r))), static_cast<Rule>(r));
    EXPECT_FALSE(RuleNamed("warm"));
}

}  // namespace
}  // namespace sortaval::stats
