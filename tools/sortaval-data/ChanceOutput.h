// The forms chance, backtest and tickets write their figures in: text for a person, CSV with
// one value a cell for a spreadsheet, JSON with its lists for a program. Tickets are written
// one at a time, as they are checked, so that memory does not grow with the output.
#pragma once
#include <iosfwd>
#include <span>
#include <string>

#include "stats/Backtest.h"
#include "stats/FairnessTests.h"
#include "stats/TicketCheck.h"

namespace sortaval::datatool {

enum class OutputFormat { text, csv, json };

// chance: latest is the date of the latest draw tested; reconstructed how many of the draws
// tested are reconstructed.
void WriteChance(const stats::ChanceResult& r, const std::string& latest, int reconstructed,
                 OutputFormat format, std::ostream& out);

// backtest: perDraw (CSV only) writes one row a tested draw.
void WriteBacktest(const stats::BacktestResult& r, std::span<const DrawRecord> draws,
                   int reconstructed, OutputFormat format, bool perDraw, std::ostream& out);

// tickets, one after another: Begin, Add for each, End. wins (CSV only) writes one row a
// win instead of one row a ticket; text and JSON always list the wins.
class TicketsWriter {
public:
    TicketsWriter(OutputFormat format, bool wins, std::ostream& out)
        : format_(format), wins_(wins), out_(out) {}
    // Whether the wins of each ticket are written.
    bool WritesWins() const { return format_ != OutputFormat::csv || wins_; }
    void Begin();
    void Add(const stats::TicketResult& r);
    void End();

private:
    void AddText(const stats::TicketResult& r);
    void AddJson(const stats::TicketResult& r);
    void AddCsv(const stats::TicketResult& r);

    OutputFormat format_;
    bool wins_;
    std::ostream& out_;
    int written_ = 0;
};

}  // namespace sortaval::datatool
