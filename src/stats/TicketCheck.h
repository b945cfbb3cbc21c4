#pragma once
// A check of tickets against the history: every draw that holds at least three numbers of a
// ticket, and the counts of three to six matches against what fair draws give.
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
};

struct TicketResult {
    Ticket numbers{};
    int draws = 0;
    std::array<int, 7> matches{};      // draws with k matches, k = 0..6
    std::array<double, 7> expected{};  // D C(6, k) C(38, 6 - k) / C(44, 6)
    std::vector<TicketWin> wins;       // the draws with 3 or more matches, oldest first
};

// The ticket against draws[first .. last].
TicketResult CheckTicket(const Ticket& ticket, std::span<const DrawRecord> draws, int first,
                         int last);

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
