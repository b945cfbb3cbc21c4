// A walk-forward test of the ratings: for every draw t from the first with two years of draws
// before it, each rule picks six numbers from what the screens show as of draw t - 1, and the
// hits of those six in draw t are counted against what fair draws give.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "history/DrawHistory.h"
#include "stats/RunControl.h"

namespace sortaval::stats {

enum class Rule : int { overdue, hot, cold, due, trend, random };
constexpr int kRuleCount = 6;
constexpr std::array<std::string_view, kRuleCount> kRuleNames{"overdue", "hot",   "cold",
                                                              "due",     "trend", "random"};
// The rules as a player reads them.
constexpr std::array<std::string_view, kRuleCount> kRuleWords{"Most overdue", "Hot",   "Cold",
                                                              "Due",          "Trend", "Random"};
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
    // The mean hits a ticket, its 95 % interval (within 0..6), z against the fair mean, the
    // two-sided p-value and that p-value after the Holm correction across the rules.
    double meanHits = 0, ciLow = 0, ciHigh = 0, z = 0, p = 1, pHolm = 1;
    std::array<int, 7> tickets{};             // tickets with 0..6 hits
    std::array<double, 7> expectedTickets{};  // what fair draws give
};

struct BacktestResult {
    int from = 0;  // index of the first tested draw
    int tested = 0;
    std::uint64_t seed = 1;
    std::vector<RuleResult> rules;
    // Simulated fair histories of the same length, backtested with the same rules: how many,
    // and the share of them in which some rule is at least as far from fair (|z|) as the
    // farthest rule here. No simulations: no share.
    int simulations = 0;
    double fairShare = 0;
    // A fair rule's running total of hits stays within +-bandWidth sd sqrt(t) of the fair
    // line t 0.8182 over the t = 1..tested draws in 95 % of walks (sd = sqrt(kMatchVariance)).
    double bandWidth = 0;
    std::string verdict;  // BacktestVerdict(*this)
};

constexpr int kDefaultBacktestSimulations = 200;
// The fair walks behind bandWidth.
constexpr int kBandWalks = 2000;

// The backtest of draws[from .. size - 1] (from >= 208), with simulations simulated fair
// histories (0 for none) seeded from seed, spread over the threads of control; nothing when
// it was stopped.
std::optional<BacktestResult> Backtest(std::span<const DrawRecord> draws, int from,
                                       const std::vector<Rule>& rules, std::uint64_t seed,
                                       int simulations, const RunControl& control);
// The backtest alone, without simulations (and its band from fair walks).
BacktestResult Backtest(std::span<const DrawRecord> draws, int from, const std::vector<Rule>& rules,
                        std::uint64_t seed);
// The width c of the running total's band over tested draws, from kBandWalks fair walks.
double RunningBandWidth(int tested, std::uint64_t seed);

// The first draw that has two years of draws before it.
constexpr int kFirstTestedDraw = kRingSlots;

}  // namespace sortaval::stats
