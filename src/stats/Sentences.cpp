// The plain words the fairness tests, the backtest and the ticket check end with, made from
// their figures, and the count of reconstructed draws the figures rest on.
#include "stats/Sentences.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "history/DeliveredHistory.h"
#include "stats/Distributions.h"
#include "stats/FigureText.h"

namespace sortaval::stats {

namespace {

// Two significant digits, so 0.0432 reads "0.043". The verdicts compare the unrounded value with
// kLevel, so 0.0496 counts as a finding although it prints as "0.05".
std::string PText(double p) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2g", p);
    return text;
}

// Rounds to the nearest whole percent, halves away from zero: 0.125 gives "13 %", and a share of
// 0.004 gives "0 %".
std::string Percent(double share) {
    return std::to_string(std::lround(100 * share)) + " %";
}

// The player's words inside a sentence.
std::string Inside(std::string_view words) {
    std::string w(words);
    // The cast to unsigned char is needed because std::tolower is undefined for a negative char.
    // Only the first letter changes, so capitals later in the words stay.
    if (!w.empty()) w[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(w[0])));
    return w;
}

// Counts outside 0..6 fall back to digits, which also keeps a negative n from indexing the table.
std::string CountWord(int n) {
    static constexpr std::array<const char*, 7> kWords{"no",   "one",  "two", "three",
                                                       "four", "five", "six"};
    return n >= 0 && n < static_cast<int>(kWords.size()) ? kWords[static_cast<std::size_t>(n)]
                                                         : std::to_string(n);
}

std::string Draws(int n) {
    return n == 0 ? "no draw" : std::to_string(n) + (n == 1 ? " draw" : " draws");
}

}  // namespace

// Reads pHolm, pSimulated, simulations and fairShareAnyBelow, so these must be filled in before
// the call. Without tests the verdict is empty.
std::string ChanceVerdict(const ChanceResult& r) {
    if (r.tests.empty()) return {};
    const std::string of = std::to_string(r.tests.size());
    std::vector<const ChanceTest*> found;
    const ChanceTest* smallest = nullptr;
    // The p-value before the correction: the asymptotic or exact one where the test has it, else
    // the simulated one, the same choice pHolm is made from.
    auto raw = [](const ChanceTest& t) { return t.p ? *t.p : t.pSimulated; };
    for (const ChanceTest& t : r.tests) {
        if (t.pHolm < kLevel) found.push_back(&t);
        // Compares the p-values before the correction, because Holm's adjustment often makes
        // several equal, for instance at its cap of 1. On a tie the earlier test stays.
        if (smallest == nullptr || raw(t) < raw(*smallest)) smallest = &t;
    }
    std::string v;
    if (found.empty()) {
        // smallest is set here, since the empty list returned above and the first test always
        // fills it.
        v = "No test finds these draws unlike fair draws: the smallest p-value after the Holm "
            "correction is " +
            PText(smallest->pHolm) + ", of " + smallest->name + " (" + Inside(smallest->words) +
            ")";
        // With fewer histories the percentage would be too coarse to quote; at 100 each history
        // moves it by one point.
        if (r.simulations >= kFewestForShare)
            v += "; one of " + of + " tests below 0.05 happens by chance in " +
                 Percent(r.fairShareAnyBelow) + " of fair histories";
        v += ".";
    } else {
        v = std::to_string(found.size()) + " of " + of +
            (found.size() == 1 ? " tests finds" : " tests find") +
            " these draws unlike fair draws after the Holm correction:";
        for (std::size_t i = 0; i < found.size(); ++i)
            v += (i == 0 ? " " : ", ") + found[i]->name + " (" + Inside(found[i]->words) +
                 ", p = " + PText(found[i]->pHolm) + ")";
        v += ".";
    }
    // Added after either verdict. With 279 histories the smallest simulated p-value is 1/280, and
    // times 14 tests that is 0.05, not below it; with 280 it is 14/281, about 0.0498.
    if (r.simulations < kMinimumSimulations) {
        std::string simulatedTests;
        for (const ChanceTest& t : r.tests)
            if (t.descriptor != nullptr && t.descriptor->kind == PKind::simulated)
                simulatedTests += (simulatedTests.empty() ? "" : " and ") + t.name;
        v += " With " + std::to_string(r.simulations) + " simulated histories " + simulatedTests +
             " cannot pass the Holm correction: that takes " + std::to_string(kMinimumSimulations) +
             " or more.";
    }
    return v;
}

// The rule farthest from fair is chosen by the size of z, in either direction, while a finding is
// decided by pHolm alone.
std::string BacktestVerdict(const BacktestResult& r) {
    if (r.rules.empty()) return {};
    const RuleResult* farthest = &r.rules.front();
    std::vector<const RuleResult*> found;
    for (const RuleResult& rule : r.rules) {
        if (std::fabs(rule.z) > std::fabs(farthest->z)) farthest = &rule;
        if (rule.pHolm < kLevel) found.push_back(&rule);
    }
    const std::string fair = DecimalsText(kExpectedMatches, 2);
    // Leaves the parenthesis open: the caller closes it at once or first adds the p-value.
    auto figures = [&](const RuleResult& rule) {
        return std::string(NameOf(rule.rule)) + ", got " + DecimalsText(rule.meanHits, 2) +
               " hits a ticket against " + fair + " (interval " + DecimalsText(rule.ciLow, 2) +
               " to " + DecimalsText(rule.ciHigh, 2);
    };
    std::string v;
    if (found.empty()) {
        v = std::string("No rule did measurably better or worse than a random ticket: the ") +
            (farthest->meanHits >= kExpectedMatches ? "best" : "worst") + ", " +
            figures(*farthest) + ")";
    } else {
        v = CountWord(static_cast<int>(found.size())) + " of " +
            CountWord(static_cast<int>(r.rules.size())) +
            (r.rules.size() == 1 ? " rule" : " rules") +
            " did measurably better or worse than a random ticket after the Holm correction: ";
        // CountWord gives lower case, and here it opens the sentence; a leading digit passes
        // through toupper unchanged.
        v[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
        for (std::size_t i = 0; i < found.size(); ++i)
            v +=
                (i == 0 ? "" : "; ") + figures(*found[i]) + ", p = " + PText(found[i]->pHolm) + ")";
    }
    // Both branches leave v without its full stop so that this clause can still join the sentence;
    // the return adds it.
    if (r.simulations >= kFewestForShare)
        v += (r.rules.size() == 1
                  ? "; a rule"
                  : "; among " + CountWord(static_cast<int>(r.rules.size())) + " rules one") +
             " this far from fair happens in " + Percent(r.fairShare) + " of fair histories";
    return v + ".";
}

std::string TicketSentence(const TicketResult& r) {
    const MatchFigures& f = r.figures[3];
    return "This ticket matched 3 or more numbers in " + Draws(f.orMore) +
           "; a ticket picked at random does so in " + DecimalsText(f.expectedOrMore, 1) +
           " (most often " + std::to_string(f.usualLow) + " to " + std::to_string(f.usualHigh) +
           "). A ticket picked after looking at these draws does better by design, so this says "
           "nothing of the next draw.";
}

int ReconstructedDraws(std::span<const DrawRecord> draws, int first, int last) {
    return ReconstructedDrawsIn(draws, first, last);
}

// Empty when nothing is reconstructed. Otherwise 1 of 1 gives "This draw is", 5 of 5 "All 5 of
// these draws are", and 1 of 20 "1 of these 20 draws is".
std::string ReconstructedLine(int reconstructed, int draws) {
    if (reconstructed <= 0) return {};
    const std::string which =
        reconstructed == draws
            ? (draws == 1 ? std::string("This draw is")
                          : "All " + std::to_string(draws) + " of these draws are")
            : std::to_string(reconstructed) + " of these " + std::to_string(draws) +
                  (reconstructed == 1 ? " draws is" : " draws are");
    return which +
           " reconstructed to agree with the figures this program is known to show, not the "
           "game's published results.";
}

}  // namespace sortaval::stats
