// The walk forward of the ratings: the screens' rankings kept up to date draw by draw, each
// rule's pick and hits, the figures against fair tickets, the Holm correction across the rules,
// and the simulated fair histories and fair walks behind the verdict's share and the band.
#include "stats/Backtest.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <bit>
#include <numeric>

#include "stats/Distributions.h"
#include "stats/FairDraws.h"
#include "stats/FairnessTests.h"
#include "stats/Sentences.h"
#include "stats/TicketCheck.h"

namespace sortaval::stats {

namespace {

// The 'OVERDUE' score of n, less a constant, is -(sum over the stretches p of
// p * count / halfLength(p)); times 312, the least common multiple of the half lengths, each
// weight is whole, so equal scores compare equal.
constexpr std::array<long long, 6> kOverdueWeights{0, 3, 12, 36, 96, 260};
constexpr int kTrendDraws = 52;  // the past 6 months, rows 157..208

// Index of row r of the latest 208 draws when the latest is index latest.
constexpr int IndexOf(int latest, int row) {
    // Row 208 is the latest draw and row 1 lies 207 before it, so latest = 207 maps row 1 to index
    // 0.
    return latest - kRingSlots + row;
}

}  // namespace

std::optional<Rule> RuleNamed(std::string_view name) {
    // The index is cast to the enum, so kRuleNames must keep the order of Rule. Names match
    // exactly, including case; an unknown one gives nullopt.
    for (int r = 0; r < kRuleCount; ++r)
        if (kRuleNames[static_cast<std::size_t>(r)] == name) return static_cast<Rule>(r);
    return std::nullopt;
}

RatingWalk::RatingWalk(std::span<const DrawRecord> draws, int latest)
    : draws_(draws), latest_(latest) {
    assert(latest >= kRingSlots - 1 && latest < static_cast<int>(draws.size()));
    // -1 marks a number not drawn yet. Its due score is then latest + 1, higher than that of any
    // number already drawn.
    lastDrawn_.fill(-1);
    for (int i = 0; i <= latest; ++i)
        for (const std::uint8_t n : draws_[static_cast<std::size_t>(i)]) lastDrawn_[n] = i;
    for (int p = 1; p <= 5; ++p)
        for (int row = PeriodTables::startRow[static_cast<std::size_t>(p)];
             row < PeriodTables::startRow[static_cast<std::size_t>(p + 1)]; ++row)
            Add(IndexOf(latest, row), stretch_[static_cast<std::size_t>(p)], 1);
    // Position 1 is the oldest of the 52 draws and position 52 the latest, at index latest.
    for (int j = 1; j <= kTrendDraws; ++j)
        for (const std::uint8_t n : draws_[static_cast<std::size_t>(latest - kTrendDraws + j)]) {
            ++trendCount_[n];
            trendPositions_[n] += j;
        }
}

void RatingWalk::Add(int index, Counts& counts, int step) {
    // The numbers serve directly as indices, so they must lie in 0..44; element 0 belongs to no
    // playable number.
    for (const std::uint8_t n : draws_[static_cast<std::size_t>(index)]) counts[n] += step;
}

void RatingWalk::Advance() {
    assert(latest_ + 1 < static_cast<int>(draws_.size()));
    // Every row moves one stretch boundary down: each stretch loses its oldest draw and takes
    // the one after its newest.
    for (int p = 1; p <= 5; ++p) {
        Counts& c = stretch_[static_cast<std::size_t>(p)];
        // IndexOf needs the old latest_ here, which is why it is incremented only after the
        // stretches and the leaving trend draw are handled.
        Add(IndexOf(latest_, PeriodTables::startRow[static_cast<std::size_t>(p)]), c, -1);
        Add(IndexOf(latest_, PeriodTables::startRow[static_cast<std::size_t>(p + 1)]), c, 1);
    }
    // The leaving draw stands at position 1, so each of its numbers loses one from the count and
    // one from the sum.
    for (const std::uint8_t n : draws_[static_cast<std::size_t>(latest_ - kTrendDraws + 1)]) {
        --trendCount_[n];
        trendPositions_[n] -= 1;
    }
    // The remaining draws all move down one position, so each sum falls by its count, already
    // reduced above. A number at positions 1 and 10 goes from count 2, sum 11 to count 1, sum 10,
    // and here to 9, the new position of its remaining draw.
    for (int n = 1; n <= 44; ++n)
        trendPositions_[static_cast<std::size_t>(n)] -= trendCount_[static_cast<std::size_t>(n)];
    ++latest_;
    for (const std::uint8_t n : draws_[static_cast<std::size_t>(latest_)]) {
        ++trendCount_[n];
        trendPositions_[n] += kTrendDraws;
        lastDrawn_[n] = latest_;
    }
}

// A larger key ranks higher under every rule, so rules that favour rarely drawn numbers return
// negated counts. All keys are whole numbers, which makes ties exact.
long long RatingWalk::Key(Rule rule, int n) const {
    const auto k = static_cast<std::size_t>(n);
    long long recent = 0, weighted = 0;
    for (std::size_t p = 1; p <= 5; ++p) {
        recent += stretch_[p][k];
        weighted += kOverdueWeights[p] * stretch_[p][k];
    }
    switch (rule) {
        // One appearance in stretch 3 and two in stretch 5 weigh 36 + 2 * 260 = 556, giving -556;
        // a number absent from all five stretches gets 0, the highest possible.
        case Rule::overdue: return -weighted;
        case Rule::hot: return recent;
        case Rule::cold: return -recent;
        case Rule::due: return latest_ - lastDrawn_[k];
        case Rule::trend:
            // The slope of the fit is (positions - 26.5 count) / Sxx; a number drawn in none or
            // all of the 52 draws has no fit and ranks after all others.
            if (trendCount_[k] == 0 || trendCount_[k] == kTrendDraws) return LLONG_MIN;
            // Twice the numerator of the slope, so that 26.5 becomes the whole number 53.
            // Positions 50 and 52 give 2 * 102 - 53 * 2 = 98, positions 1 and 3 give -98. Sxx is
            // the same for every number and can be left out of a ranking.
            return 2 * trendPositions_[k] -
                   (kTrendDraws + 1) * static_cast<long long>(trendCount_[k]);
        case Rule::random: break;
    }
    assert(false);
    return 0;
}

Ticket RatingWalk::Pick(Rule rule) const {
    std::array<long long, 45> key{};
    std::array<int, 44> order{};
    for (int n = 1; n <= 44; ++n) {
        key[static_cast<std::size_t>(n)] = Key(rule, n);
        order[static_cast<std::size_t>(n - 1)] = n;
    }
    std::partial_sort(order.begin(), order.begin() + 6, order.end(), [&](int a, int b) {
        const long long ka = key[static_cast<std::size_t>(a)],
                        kb = key[static_cast<std::size_t>(b)];
        // The tie rule leaves no two numbers equivalent, so the choice of six does not depend on
        // how partial_sort treats equals.
        return ka != kb ? ka > kb : a < b;
    });
    Ticket t{};
    std::copy_n(order.begin(), 6, t.begin());
    // The six stand in order of rank until here; a Ticket is kept ascending.
    std::sort(t.begin(), t.end());
    return t;
}

// Has its own generator, apart from the one the screens use, so the same seed gives the same
// tickets however often the screens draw.
RandomTickets::RandomTickets(std::uint64_t seed) : generator_(seed) {}

Ticket RandomTickets::Next() {
    // As the random generator screen draws its set: a number that repeats one already drawn
    // is drawn again.
    Ticket t{};
    std::uniform_int_distribution<int> below44(0, 43);
    for (std::size_t i = 0; i < t.size(); ++i) {
        bool repeated;
        do {
            t[i] = static_cast<std::uint8_t>(below44(generator_) + 1);
            // Searches only the positions before i; for i = 0 the range is empty and the first
            // number is always accepted.
            repeated = std::find(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(i), t[i]) !=
                       t.begin() + static_cast<std::ptrdiff_t>(i);
        } while (repeated);
    }
    std::sort(t.begin(), t.end());
    return t;
}

namespace {

// |44 hits - 36 draws|: how far a rule's hits are from fair, as a whole number, so that equal
// distances compare equal.
long long Distance(long long hits, int draws) {
    const long long d = 44 * hits - 36LL * draws;
    return d < 0 ? -d : d;
}

void Summarise(RuleResult& r) {
    const double n = static_cast<double>(r.hits.size());
    double sum = 0;
    for (const std::uint8_t h : r.hits) {
        sum += h;
        ++r.tickets[h];
    }
    r.meanHits = n > 0 ? sum / n : 0;
    const double se = std::sqrt(kMatchVariance / n);
    // A mean of hits lies within 0..6, and so does its interval.
    r.ciLow = std::max(0.0, r.meanHits - 1.96 * se);
    r.ciHigh = std::min(6.0, r.meanHits + 1.96 * se);
    r.z = (r.meanHits - kExpectedMatches) / se;
    r.p = NormalTwoSided(r.z);
    for (std::size_t k = 0; k < 7; ++k) r.expectedTickets[k] = n * MatchLaw()[k];
}

// The walk forward: each rule's pick and hits per tested draw (into rules, when given) and
// its total hits. False when stopped.
bool Walk(std::span<const DrawRecord> draws, int from, const std::vector<Rule>& rules,
          std::uint64_t seed, const std::stop_token& stop, std::vector<RuleResult>* results,
          std::vector<long long>& totals) {
    const int count = static_cast<int>(draws.size());
    totals.assign(rules.size(), 0);
    RatingWalk walk(draws, from - 1);
    RandomTickets random(seed);
    for (int t = from; t < count; ++t) {
        if ((t - from) % 1024 == 1023 && stop.stop_requested()) return false;
        if (t > from) walk.Advance();
        const std::uint64_t drawn = MaskOf(draws[static_cast<std::size_t>(t)]);
        for (std::size_t k = 0; k < rules.size(); ++k) {
            const Ticket pick = rules[k] == Rule::random ? random.Next() : walk.Pick(rules[k]);
            const auto hits = static_cast<std::uint8_t>(std::popcount(MaskOf(pick) & drawn));
            totals[k] += hits;
            if (results != nullptr) {
                (*results)[k].picks.push_back(pick);
                (*results)[k].hits.push_back(hits);
            }
        }
    }
    return true;
}

// The hits of one fair ticket with a fair draw, from a uniform number of the C(44, 6) draws.
constexpr std::array<std::uint64_t, 7> kHitsBelow{2760681, 5772333, 6879558, 7048278,
                                                  7058823, 7059051, 7059052};
constexpr int kWalksPerUnit = 50;

// For walks first .. first + kWalksPerUnit - 1 of a fair ticket's running total over tested
// draws: the largest |total - t 0.8182| / (sd sqrt(t)).
bool WalkMaxima(int tested, int first, std::uint64_t seed, const std::vector<double>& scale,
                const std::stop_token& stop, std::vector<double>& maxima) {
    for (int w = first; w < first + kWalksPerUnit && w < kBandWalks; ++w) {
        if (stop.stop_requested()) return false;
        FairDraws fair(HistorySeed(seed, w));
        long long hits = 0;
        double largest = 0;
        for (int t = 1; t <= tested; ++t) {
            const std::uint64_t u = fair.Below(static_cast<std::uint64_t>(kPossibleDraws));
            int h = 0;
            while (u >= kHitsBelow[static_cast<std::size_t>(h)]) ++h;
            hits += h;
            largest =
                std::max(largest, std::fabs(static_cast<double>(hits) - t * kExpectedMatches) *
                                      scale[static_cast<std::size_t>(t)]);
        }
        maxima[static_cast<std::size_t>(w)] = largest;
    }
    return true;
}

constexpr std::uint64_t kBandSalt = 0x62616E64;  // the walks' seeds apart from the histories'

}  // namespace

std::optional<BacktestResult> Backtest(std::span<const DrawRecord> draws, int from,
                                       const std::vector<Rule>& rules, std::uint64_t seed,
                                       int simulations, const RunControl& control) {
    const int count = static_cast<int>(draws.size());
    assert(from >= kFirstTestedDraw && from < count && simulations >= 0);
    BacktestResult result;
    result.from = from;
    result.tested = count - from;
    result.seed = seed;
    result.simulations = simulations;
    for (const Rule rule : rules) {
        RuleResult r;
        r.rule = rule;
        r.picks.reserve(static_cast<std::size_t>(result.tested));
        r.hits.reserve(static_cast<std::size_t>(result.tested));
        result.rules.push_back(std::move(r));
    }
    std::vector<long long> totals;
    if (!Walk(draws, from, rules, seed, control.stop, &result.rules, totals)) return std::nullopt;
    long long farthest = 0;
    for (std::size_t k = 0; k < rules.size(); ++k) {
        Summarise(result.rules[k]);
        farthest = std::max(farthest, Distance(totals[k], result.tested));
    }
    std::vector<double> p;
    for (const RuleResult& r : result.rules) p.push_back(r.p);
    const std::vector<double> holm = HolmAdjusted(p);
    for (std::size_t k = 0; k < holm.size(); ++k) result.rules[k].pHolm = holm[k];

    // Units: the simulated fair histories, then the fair walks in groups.
    const int walkUnits = (kBandWalks + kWalksPerUnit - 1) / kWalksPerUnit;
    std::vector<char> asFar(static_cast<std::size_t>(simulations), 0);
    std::vector<double> maxima(static_cast<std::size_t>(kBandWalks), 0);
    std::vector<double> scale(static_cast<std::size_t>(result.tested) + 1, 0);
    for (int t = 1; t <= result.tested; ++t)
        scale[static_cast<std::size_t>(t)] = 1 / std::sqrt(kMatchVariance * t);
    const bool done = RunParallel(simulations + walkUnits, control, [&](int unit) {
        if (unit >= simulations)
            return WalkMaxima(result.tested, (unit - simulations) * kWalksPerUnit, seed ^ kBandSalt,
                              scale, control.stop, maxima);
        const std::uint64_t historySeed = HistorySeed(seed, unit);
        const std::vector<DrawRecord> fair = FairHistory(count, historySeed);
        std::vector<long long> fairTotals;
        if (!Walk(fair, from, rules, historySeed, control.stop, nullptr, fairTotals)) return false;
        long long largest = 0;
        for (const long long total : fairTotals)
            largest = std::max(largest, Distance(total, result.tested));
        asFar[static_cast<std::size_t>(unit)] = largest >= farthest ? 1 : 0;
        return true;
    });
    if (!done) return std::nullopt;
    if (simulations > 0)
        result.fairShare =
            static_cast<double>(std::count(asFar.begin(), asFar.end(), 1)) / simulations;
    std::sort(maxima.begin(), maxima.end());
    result.bandWidth = maxima[static_cast<std::size_t>(kBandWalks * 95 / 100 - 1)];
    result.verdict = BacktestVerdict(result);
    return result;
}

BacktestResult Backtest(std::span<const DrawRecord> draws, int from, const std::vector<Rule>& rules,
                        std::uint64_t seed) {
    return *Backtest(draws, from, rules, seed, 0, RunControl{});
}

double RunningBandWidth(int tested, std::uint64_t seed) {
    std::vector<double> maxima(static_cast<std::size_t>(kBandWalks), 0);
    std::vector<double> scale(static_cast<std::size_t>(tested) + 1, 0);
    for (int t = 1; t <= tested; ++t)
        scale[static_cast<std::size_t>(t)] = 1 / std::sqrt(kMatchVariance * t);
    const int units = (kBandWalks + kWalksPerUnit - 1) / kWalksPerUnit;
    const std::stop_token never;
    RunParallel(units, RunControl{}, [&](int unit) {
        return WalkMaxima(tested, unit * kWalksPerUnit, seed ^ kBandSalt, scale, never, maxima);
    });
    std::sort(maxima.begin(), maxima.end());
    return maxima[static_cast<std::size_t>(kBandWalks * 95 / 100 - 1)];
}

}  // namespace sortaval::stats
