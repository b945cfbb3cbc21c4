// What the figures of the fairness tests, the backtest and the ticket check are worth, in
// plain words: the sentences the data tool prints and the window's tool shows. And how many
// of the draws a figure rests on are reconstructed rather than the game's results.
#pragma once
#include <span>
#include <string>

#include "history/DrawHistory.h"
#include "stats/Backtest.h"
#include "stats/FairnessTests.h"
#include "stats/TicketCheck.h"

namespace sortaval::stats {

// The verdict of the fairness tests, quoting the Holm p-values.
std::string ChanceVerdict(const ChanceResult& r);
// Whether a rule did measurably better or worse than a random ticket, after the Holm
// correction across the rules, and how often a rule this far from fair happens among fair
// histories (when r.simulations reach kFewestForShare).
std::string BacktestVerdict(const BacktestResult& r);
// The ticket's draws with 3 or more matches against a ticket picked at random, and what that
// says.
std::string TicketSentence(const TicketResult& r);

// How many of draws[first .. last] (draws[i] being draw i) are the delivered reconstructed
// draws: the count the first-start notice and the data tool's check give for a whole history.
int ReconstructedDraws(std::span<const DrawRecord> draws, int first, int last);
// One line saying so: "690 of these 699 draws are reconstructed ..."; empty for none.
std::string ReconstructedLine(int reconstructed, int draws);

}  // namespace sortaval::stats
