/*
 * Reads tickets from text and compares them with past draws. ReadTickets splits the text into rows
 * and words and gives each row to TicketOf, which returns an ascending ticket or names the word at
 * fault, so that the problem can be placed in a column. CheckTicket then counts a ticket's matches
 * in a range of draws and keeps the wins.
 */
#include "stats/TicketCheck.h"

#include <algorithm>
#include <cassert>
#include <charconv>

#include "stats/Distributions.h"

namespace sortaval::stats {

// Both ends of the range are included. The binary searches need each draw ascending, and the
// ticket's numbers must differ, or a repeated one would count twice.
TicketResult CheckTicket(const Ticket& ticket, std::span<const DrawRecord> draws, int first,
                         int last) {
    assert(first >= 0 && first <= last && last < static_cast<int>(draws.size()));
    TicketResult r;
    r.numbers = ticket;
    r.draws = last - first + 1;
    for (int i = first; i <= last; ++i) {
        const DrawRecord& d = draws[static_cast<std::size_t>(i)];
        std::size_t matches = 0;
        for (const std::uint8_t n : ticket)
            matches += std::binary_search(d.begin(), d.end(), n) ? 1 : 0;
        ++r.matches[matches];
        // Most draws match fewer than three: only a win keeps its numbers.
        if (matches < 3) continue;
        TicketWin& win = r.wins.emplace_back();
        win.index = i;
        win.numbers = d;
        for (const std::uint8_t n : ticket)
            if (std::binary_search(d.begin(), d.end(), n)) win.matched.push_back(n);
    }
    // The chance of k matches times the number of draws in this range, not in the whole history.
    for (std::size_t k = 0; k < 7; ++k) r.expected[k] = r.draws * MatchLaw()[k];
    return r;
}

namespace {

// A word as a message quotes it: its first characters only, control characters as '?'.
std::string Quoted(const std::string& word) {
    constexpr std::size_t kShown = 12;
    std::string shown;
    for (std::size_t i = 0; i < word.size() && i < kShown; ++i) {
        // As an unsigned value, a byte of 0x80 or more is not mistaken for a control character.
        const auto c = static_cast<unsigned char>(word[i]);
        shown += c < 0x20 || c == 0x7F ? '?' : word[i];
    }
    if (word.size() > kShown) shown += "...";
    return "\"" + shown + "\"";
}

}  // namespace

// Words are checked before their number, so a bad third word is reported even when there are
// seven. problem and faultyWord are written only on failure.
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
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
        // Reading must use up the whole word: "7a" stops early and fails here, while "-3" is read
        // and fails the range check.
        if (w.empty() || ec != std::errc() || end != w.data() + w.size())
            return fail(i, Quoted(w) + " is not a number of 1..44");
        if (n < 1 || n > 44) return fail(i, std::to_string(n) + " is not a number of 1..44");
        for (std::size_t k = 0; k < i; ++k)
            if (t[k] == n) return fail(i, std::to_string(n) + " is in the ticket twice");
        t[i] = static_cast<std::uint8_t>(n);
    }
    // The fault is placed at the first missing or surplus word: index 4 for four words, 6 for
    // eight.
    if (words.size() != 6)
        return fail(std::min<std::size_t>(words.size(), 6),
                    "a ticket is six numbers; this one has " + std::to_string(words.size()));
    std::sort(t.begin(), t.end());
    return t;
}

TicketsFile ReadTickets(std::string_view text) {
    TicketsFile file;
    // A text editor's byte-order mark is no part of the first ticket.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t eol = text.find('\n');
        std::string_view row = text.substr(0, eol);
        // Without a final line break the rest is emptied, which ends the loop.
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
            // Columns count bytes from 1.
            columns.push_back(static_cast<int>(start) + 1);
        }
        if (words.empty()) continue;
        std::string problem;
        std::size_t word = 0;
        const std::optional<Ticket> t = TicketOf(words, problem, &word);
        if (t) {
            file.tickets.push_back(*t);
        } else {
            // Too few words put the fault past the last one, so the column falls just behind the
            // row: "1 2 3" gives 6.
            const int column =
                word < columns.size() ? columns[word] : static_cast<int>(row.size()) + 1;
            file.problems.push_back({line, column, problem});
        }
    }
    // Text with only blank or comment rows also ends here, with 0, 0 since no place applies.
    if (file.tickets.empty() && file.problems.empty())
        file.problems.push_back({0, 0, "the file holds no ticket"});
    return file;
}

}  // namespace sortaval::stats
