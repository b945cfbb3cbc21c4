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

// What a row of the CSV output stands for (text and JSON are the same either way).
enum class BacktestRows { Summary, PerDraw };
enum class TicketRows { PerTicket, PerWin };

// backtest: BacktestRows::PerDraw (CSV only) writes one row a tested draw.
void WriteBacktest(const stats::BacktestResult& r, std::span<const DrawRecord> draws,
                   int reconstructed, OutputFormat format, BacktestRows rows, std::ostream& out);

// tickets, one after another: Begin, Add for each, End. TicketRows::PerWin (CSV only) writes
// one row a win instead of one row a ticket; text and JSON always list the wins.
class TicketsWriter {
public:
    TicketsWriter(OutputFormat format, TicketRows rows, std::ostream& out)
        : format_(format), wins_(rows == TicketRows::PerWin), out_(out) {}
    // Whether the wins of each ticket are written.
    stats::Wins WinsWritten() const {
        return format_ != OutputFormat::csv || wins_ ? stats::Wins::Listed : stats::Wins::Omitted;
    }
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
