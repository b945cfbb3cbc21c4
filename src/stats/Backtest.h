#pragma once
// A walk-forward test of the ratings: for every draw t from the first with two years of draws
// before it, each rule picks six numbers from what the screens show as of draw t - 1, and the
// hits of those six in draw t are counted against what fair draws give.
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "history/DrawHistory.h"

namespace sortaval::stats {

enum class Rule : int { overdue, hot, cold, due, trend, random };
constexpr int kRuleCount = 6;
constexpr std::array<std::string_view, kRuleCount> kRuleNames{"overdue", "hot",   "cold",
                                                              "due",     "trend", "random"};
std::optional<Rule> RuleNamed(std::string_view name);
constexpr std::string_view NameOf(Rule r) {
    return kRuleNames[static_cast<std::size_t>(r)];
}

// Six numbers, ascending.
using Ticket = std::array<std::uint8_t, 6>;

// The ratings of the screens as of the latest of the draws walked so far, kept up to date
// draw by draw: the counts of the five stretches of the 'OVERDUE' chart, the draws since
// each number was last drawn, and the regression of the past 6 months.
class RatingWalk {
public:
    // The ratings as of draws[0 .. latest]; latest >= 207.
    RatingWalk(std::span<const DrawRecord> draws, int latest);
    // One draw on: as of draws[latest + 1].
    void Advance();
    int Latest() const { return latest_; }
    // The six numbers the rule ranks first (ties to the lower number); not for Rule::random.
    Ticket Pick(Rule rule) const;

private:
    using Counts = std::array<int, 45>;
    void Add(int index, Counts& counts, int step);
    long long Key(Rule rule, int n) const;

    std::span<const DrawRecord> draws_;
    int latest_ = 0;
    std::array<Counts, 6> stretch_{};  // [1..5]
    Counts lastDrawn_{};
    Counts trendCount_{};                         // draws of the past 6 months holding n
    std::array<long long, 45> trendPositions_{};  // their positions 1..52, summed
};

// The random generator's sets, one per tested draw, as the program draws them.
class RandomTickets {
public:
    explicit RandomTickets(std::uint64_t seed);
    Ticket Next();

private:
    std::mt19937_64 generator_;
};

struct RuleResult {
    Rule rule = Rule::overdue;
    std::vector<Ticket> picks;       // per tested draw
    std::vector<std::uint8_t> hits;  // per tested draw
    double meanHits = 0, ciLow = 0, ciHigh = 0, z = 0, p = 1;
    std::array<int, 7> tickets{};             // tickets with 0..6 hits
    std::array<double, 7> expectedTickets{};  // what fair draws give
};

struct BacktestResult {
    int from = 0;  // index of the first tested draw
    int tested = 0;
    std::vector<RuleResult> rules;
};

// The backtest of draws[from .. size - 1]; from >= 208.
BacktestResult Backtest(std::span<const DrawRecord> draws, int from, const std::vector<Rule>& rules,
                        std::uint64_t seed);

// The first draw that has two years of draws before it.
constexpr int kFirstTestedDraw = kRingSlots;

}  // namespace sortaval::stats
