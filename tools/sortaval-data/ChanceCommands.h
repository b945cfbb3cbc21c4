// The commands that ask whether the draws and the ratings beat chance: chance (fairness
// tests), backtest (the ratings' picks against the next draw) and tickets (a check of tickets
// against the history). They load the store, call the computations of the stats layer and
// hand the figures to the output forms. Each returns the exit code: 0 done, 1 refused, 2 a
// usage error.
#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "ChanceOutput.h"
#include "stats/Backtest.h"
#include "stats/FairnessTests.h"
#include "stats/TicketCheck.h"

namespace sortaval::datatool {

struct ChanceOptions {
    std::filesystem::path image;
    std::string at;  // a date; empty for the latest draw
    bool dayFirst = false;
    int simulations = stats::kDefaultSimulations;
    std::uint64_t seed = stats::kDefaultSeed;
    OutputFormat format = OutputFormat::text;
    std::string plot;  // a PNG to draw; empty for none
    bool monthFirst = false;
    bool progress = false;  // the progress of a long run on err (a terminal)
    int threads = 0;        // 0: the machine's cores
};
int Chance(const ChanceOptions& options, std::ostream& out, std::ostream& err);

struct BacktestOptions {
    std::filesystem::path image;
    std::string from, to;  // dates; empty for the first draw with two years before it, the latest
    bool dayFirst = false;
    std::vector<stats::Rule> rules;  // empty for all
    std::uint64_t seed = stats::kDefaultSeed;
    int simulations = stats::kDefaultBacktestSimulations;
    OutputFormat format = OutputFormat::text;
    bool perDraw = false;
    std::string plot;
    bool monthFirst = false;
    bool progress = false;
    int threads = 0;
};
int Backtest(const BacktestOptions& options, std::ostream& out, std::ostream& err);

struct TicketsOptions {
    std::filesystem::path image;
    std::vector<stats::Ticket> tickets;  // from the command line
    std::string file;                    // a tickets file ("-": standard input); or empty
    std::string from, to;                // dates; empty for the first and the latest draw
    bool dayFirst = false;
    OutputFormat format = OutputFormat::text;
    bool wins = false;  // CSV: one row a win
    bool monthFirst = false;
    bool progress = false;  // the progress of a long run on err (a terminal, output elsewhere)
    int threads = 0;
};
int Tickets(const TicketsOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sortaval::datatool
