// The ticket check: draws as masks and matches as popcounts, the fair laws of a random ticket's
// counts, the wins of a ticket, and tickets read from a file.
#include "stats/TicketCheck.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>

#include "history/DeliveredHistory.h"
#include "stats/Bits.h"
#include "stats/Distributions.h"

namespace sortaval::stats {

// Turns draws and tickets into bit masks, so that comparing the two is an AND and a popcount, and
// derives a ticket's figures from the counts. The TicketChecker constructor prepares the masks,
// the reconstructed count and the usual ranges once; Check reads them for each ticket, and
// CheckTicket joins both steps for a single one. The checker holds a view of the draws, not a
// copy, so the caller's draws must outlive it. ReadTickets splits text into words and leaves the
// judgement of each row to TicketOf.
std::uint64_t MaskOf(const DrawRecord& draw) {
    std::uint64_t mask = 0;
    // The 64-bit literal matters: number 44 shifts by 43, past a 32-bit int. A number of 0 would
    // shift by -1, which is undefined.
    for (const std::uint8_t n : draw) mask |= 1ULL << (n - 1);
    return mask;
}

SORTAVAL_POPCOUNT_CLONES
std::array<int, 7> CountMatches(std::uint64_t ticket, std::span<const std::uint64_t> draws) {
    // Four tallies side by side keep the increments of neighbouring draws apart.
    std::array<std::array<int, 8>, 4> tally{};
    std::size_t i = 0;
    // Written as i + 4 because size() - 4 would wrap for fewer than four draws. Of ten draws this
    // loop takes 0..7, the next one 8 and 9.
    for (; i + 4 <= draws.size(); i += 4) {
        ++tally[0][static_cast<std::size_t>(std::popcount(ticket & draws[i]))];
        ++tally[1][static_cast<std::size_t>(std::popcount(ticket & draws[i + 1]))];
        ++tally[2][static_cast<std::size_t>(std::popcount(ticket & draws[i + 2]))];
        ++tally[3][static_cast<std::size_t>(std::popcount(ticket & draws[i + 3]))];
    }
    for (; i < draws.size(); ++i)
        ++tally[0][static_cast<std::size_t>(std::popcount(ticket & draws[i]))];
    std::array<int, 7> counts{};
    for (std::size_t k = 0; k < 7; ++k)
        counts[k] = tally[0][k] + tally[1][k] + tally[2][k] + tally[3][k];
    return counts;
}

namespace {

// The chance that a fair draw matches k or more of a ticket's numbers.
double OrMoreChance(std::size_t k) {
    double q = 0;
    for (std::size_t j = k; j < 7; ++j) q += MatchLaw()[j];
    return q;
}

}  // namespace

TicketChecker::TicketChecker(std::span<const DrawRecord> draws, int first, int last)
    : draws_(draws), first_(first) {
    // Both ends are inclusive, so an empty history has no valid range.
    assert(first >= 0 && first <= last && last < static_cast<int>(draws.size()));
    masks_.reserve(static_cast<std::size_t>(last - first + 1));
    for (int i = first; i <= last; ++i)
        masks_.push_back(MaskOf(draws[static_cast<std::size_t>(i)]));
    reconstructed_ = ReconstructedDrawsIn(draws, first, last);
    // Draws() is the size of masks_, so this has to follow the loop that fills it.
    const int n = Draws();
    for (std::size_t k = 3; k <= 6; ++k) {
        // Cutting 2.5 % off each tail leaves the middle 95 %. The range depends on k and the
        // number of draws, not on the ticket, so one computation serves every Check.
        usualLow_[k] = BinomialQuantile(0.025, n, OrMoreChance(k));
        usualHigh_[k] = BinomialQuantile(0.975, n, OrMoreChance(k));
    }
}

TicketResult TicketChecker::Check(const Ticket& ticket, Wins wins) const {
    TicketResult r;
    r.numbers = ticket;
    r.first = first_;
    r.draws = Draws();
    r.reconstructed = reconstructed_;
    std::uint64_t mask = 0;
    for (const std::uint8_t n : ticket) mask |= 1ULL << (n - 1);
    r.matches = CountMatches(mask, masks_);
    const double d = r.draws;
    for (std::size_t k = 0; k < 7; ++k) r.expected[k] = d * MatchLaw()[k];
    for (std::size_t k = 3; k <= 6; ++k) {
        MatchFigures& f = r.figures[k];
        const double q = MatchLaw()[k], qMore = OrMoreChance(k);
        f.exactly = r.matches[k];
        // With 20, 3, 1 and 0 draws of 3, 4, 5 and 6 matches, orMore is 24 for k = 3 and 4 for k =
        // 4.
        for (std::size_t j = k; j < 7; ++j) f.orMore += r.matches[j];
        f.expectedExactly = d * q;
        f.expectedOrMore = d * qMore;
        // The binomial deviation: 100 draws at a chance of 0.02 give the root of 1.96, so 1.4.
        f.sdExactly = std::sqrt(d * q * (1 - q));
        f.sdOrMore = std::sqrt(d * qMore * (1 - qMore));
        f.pOrMore = BinomialAtLeast(f.orMore, r.draws, qMore);
        f.usualLow = usualLow_[k];
        f.usualHigh = usualHigh_[k];
    }
    // An empty wins list here means that none were asked for, not that there were none.
    if (wins == Wins::Omitted) return r;
    // Most draws match fewer than three: only a win keeps its numbers.
    for (std::size_t i = 0; i < masks_.size(); ++i) {
        const std::uint64_t common = mask & masks_[i];
        if (std::popcount(common) < 3) continue;
        TicketWin& win = r.wins.emplace_back();
        // masks_ starts at first_: with first_ = 100, mask 5 belongs to draw 105.
        win.index = first_ + static_cast<int>(i);
        win.numbers = draws_[static_cast<std::size_t>(win.index)];
        win.reconstructed = ReconstructedDrawsIn(draws_, win.index, win.index) == 1;
        // Each turn clears the lowest set bit, so the numbers come out ascending: bits 2, 10 and
        // 16 give 3, 11 and 17.
        for (std::uint64_t m = common; m != 0; m &= m - 1)
            win.matched.push_back(static_cast<std::uint8_t>(std::countr_zero(m) + 1));
    }
    return r;
}

TicketResult CheckTicket(const Ticket& ticket, std::span<const DrawRecord> draws, int first,
                         int last) {
    return TicketChecker(draws, first, last).Check(ticket, Wins::Listed);
}

namespace {

// A word as a message quotes it: its first characters only, control characters as '?'.
std::string Quoted(const std::string& word) {
    constexpr std::size_t kShown = 12;
    std::string shown;
    for (std::size_t i = 0; i < word.size() && i < kShown; ++i) {
        // Where char is signed, a byte of 0x80 or more would be negative, pass the < 0x20 test and
        // turn into '?'.
        const auto c = static_cast<unsigned char>(word[i]);
        shown += c < 0x20 || c == 0x7F ? '?' : word[i];
    }
    if (word.size() > kShown) shown += "...";
    return "\"" + shown + "\"";
}

}  // namespace

std::optional<Ticket> TicketOf(const std::vector<std::string>& words, std::string& problem,
                               std::size_t* faultyWord) {
    auto fail = [&](std::size_t word, std::string text) -> std::optional<Ticket> {
        problem = std::move(text);
        if (faultyWord != nullptr) *faultyWord = word;
        return std::nullopt;
    };
    Ticket t{};
    for (std::size_t i = 0; i < words.size() && i < 6; ++i) {
        const std::string& w = words[i];
        int n = 0;
        // Parsing stops at the first character that is no digit, so "12a" is caught by the end
        // test and a number too big for int by the error code.
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
        if (w.empty() || ec != std::errc() || end != w.data() + w.size())
            return fail(i, Quoted(w) + " is not a number of 1..44");
        // The range is tested before the cast to eight bits, which would turn 260 into 4.
        if (n < 1 || n > 44) return fail(i, std::to_string(n) + " is not a number of 1..44");
        for (std::size_t k = 0; k < i; ++k)
            if (t[k] == n) return fail(i, std::to_string(n) + " is in the ticket twice");
        t[i] = static_cast<std::uint8_t>(n);
    }
    // The word at fault is the first one missing or the first one too many: index 4 for four
    // words, 6 for eight.
    if (words.size() != 6)
        return fail(std::min<std::size_t>(words.size(), 6),
                    "a ticket is six numbers; this one has " + std::to_string(words.size()));
    // Sorted last, so that the indexes reported above follow the order of the words as given.
    std::sort(t.begin(), t.end());
    return t;
}

TicketsFile ReadTickets(std::string_view text) {
    TicketsFile file;
    // A text editor's byte-order mark is no part of the first ticket.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int line = 0;
    while (!text.empty()) {
        // Counted before blank and comment rows are skipped, so that problems carry the line
        // number an editor shows.
        ++line;
        const std::size_t eol = text.find('\n');
        std::string_view row = text.substr(0, eol);
        // Without the npos case, npos + 1 would wrap to 0 and the last line would be read forever.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (const std::size_t hash = row.find('#'); hash != std::string_view::npos)
            row = row.substr(0, hash);
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        std::vector<std::string> words;
        std::vector<int> columns;
        std::size_t i = 0;
        auto separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; };
        while (i < row.size()) {
            while (i < row.size() && separator(row[i])) ++i;
            if (i >= row.size()) break;
            const std::size_t start = i;
            while (i < row.size() && !separator(row[i])) ++i;
            words.emplace_back(row.substr(start, i - start));
            columns.push_back(static_cast<int>(start) + 1);
        }
        if (words.empty()) continue;
        std::string problem;
        std::size_t word = 0;
        const std::optional<Ticket> t = TicketOf(words, problem, &word);
        if (t) {
            file.tickets.push_back(*t);
        } else {
            // A missing word has no column, so the place just after the row is given: column 8 for
            // "3 11 17".
            const int column =
                word < columns.size() ? columns[word] : static_cast<int>(row.size()) + 1;
            file.problems.push_back({line, column, problem});
        }
    }
    if (file.tickets.empty() && file.problems.empty())
        file.problems.push_back({0, 0, "the file holds no ticket"});
    return file;
}

}  // namespace sortaval::stats
