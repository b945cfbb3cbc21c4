// A check of tickets against the history: every draw that holds at least three numbers of a
// ticket, and for k = 3..6 the draws with exactly k and with k or more matches against what a
// ticket picked at random gets: the mean, its standard deviation, its usual range and the
// chance of doing as well, from the binomial law over the draws. A draw is a 44-bit mask, so
// that a match is a popcount.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/DrawHistory.h"
#include "history/ResultsFile.h"
#include "stats/Backtest.h"

namespace sortaval::stats {

struct TicketWin {
    int index = 0;
    DrawRecord numbers{};
    std::vector<std::uint8_t> matched;
    bool reconstructed = false;  // a reconstructed draw, not the game's result of its date
};

// What a ticket picked at random gets for k matches (k = 3..6) over the draws checked.
struct MatchFigures {
    int exactly = 0, orMore = 0;  // draws with exactly k, with k or more matches
    double expectedExactly = 0, expectedOrMore = 0;
    double sdExactly = 0, sdOrMore = 0;
    // The chance that a ticket picked at random matches k or more in at least orMore draws.
    double pOrMore = 1;
    // 95 % of tickets picked at random match k or more in usualLow .. usualHigh draws.
    int usualLow = 0, usualHigh = 0;
};

struct TicketResult {
    Ticket numbers{};
    int first = 0;  // the draws checked: first .. first + draws - 1
    int draws = 0;
    std::array<int, 7> matches{};           // draws with k matches, k = 0..6
    std::array<double, 7> expected{};       // D C(6, k) C(38, 6 - k) / C(44, 6)
    std::array<MatchFigures, 7> figures{};  // [3..6]
    int reconstructed = 0;                  // reconstructed draws among those checked
    std::vector<TicketWin> wins;            // the draws with 3 or more matches, oldest first
};

// The ticket against draws[first .. last], with its wins.
TicketResult CheckTicket(const Ticket& ticket, std::span<const DrawRecord> draws, int first,
                         int last);

// A draw or a ticket as a mask: bit n - 1 for the number n.
std::uint64_t MaskOf(const DrawRecord& draw);
// A ticket's counts of 0..6 matches over draws given as masks.
std::array<int, 7> CountMatches(std::uint64_t ticket, std::span<const std::uint64_t> draws);

// Many tickets against the same draws[first .. last]: the draws as masks and the fair laws
// made once. Check may run on several threads at once.
// Whether a ticket's result lists its wins (each draw of three matches or more) or counts only.
enum class Wins { Listed, Omitted };

class TicketChecker {
public:
    TicketChecker(std::span<const DrawRecord> draws, int first, int last);
    // The counts and their figures, and the wins when they are Listed.
    TicketResult Check(const Ticket& ticket, Wins wins) const;
    int First() const { return first_; }
    int Draws() const { return static_cast<int>(masks_.size()); }
    int Reconstructed() const { return reconstructed_; }

private:
    std::span<const DrawRecord> draws_;
    int first_ = 0;
    std::vector<std::uint64_t> masks_;  // of draws[first .. last]
    int reconstructed_ = 0;
    std::array<int, 7> usualLow_{}, usualHigh_{};
};

// Six numbers of 1..44, all different, from words ("7", "12"): the ticket ascending, or a
// problem (the word at fault is named) in problem.
std::optional<Ticket> TicketOf(const std::vector<std::string>& words, std::string& problem,
                               std::size_t* faultyWord = nullptr);

// A tickets file: one ticket a line, six numbers separated by spaces, commas or semicolons;
// "#" starts a comment. Problems are placed by line and column.
struct TicketsFile {
    std::vector<Ticket> tickets;
    std::vector<ResultsProblem> problems;
};
TicketsFile ReadTickets(std::string_view text);

}  // namespace sortaval::stats
