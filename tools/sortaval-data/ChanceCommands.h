#pragma once
// The commands that ask whether the draws and the ratings beat chance: chance (fairness
// tests), backtest (the ratings' picks against the next draw) and tickets (a check of tickets
// against the history). Each returns the exit code: 0 done, 1 refused, 2 a usage error.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/Backtest.h"
#include "stats/FairnessTests.h"

namespace sortaval::datatool {

enum class OutputFormat { text, csv, json };

struct ChanceOptions {
    std::filesystem::path image;
    std::string at;  // a date; empty for the latest draw
    bool dayFirst = false;
    int simulations = 1000;
    std::uint64_t seed = 1;
    OutputFormat format = OutputFormat::text;
    std::string plot;  // a PNG to draw; empty for none
    bool monthFirst = false;
};
int Chance(const ChanceOptions& options, std::ostream& out, std::ostream& err);

struct BacktestOptions {
    std::filesystem::path image;
    std::string from;  // a date; empty for the first draw with two years before it
    bool dayFirst = false;
    std::vector<stats::Rule> rules;  // empty for all
    std::uint64_t seed = 1;
    OutputFormat format = OutputFormat::text;
    std::string plot;
    bool monthFirst = false;
};
int Backtest(const BacktestOptions& options, std::ostream& out, std::ostream& err);

struct TicketsOptions {
    std::filesystem::path image;
    std::vector<stats::Ticket> tickets;  // from the command line
    std::string file;                    // a tickets file ("-": standard input); or empty
    std::string from, to;                // dates; empty for the first and the latest draw
    bool dayFirst = false;
    OutputFormat format = OutputFormat::text;
    bool monthFirst = false;
};
int Tickets(const TicketsOptions& options, std::ostream& out, std::ostream& err);

// The three commands on the command line: words are those after the command's name.
struct CommandLine {
    std::function<int()> help;   // the command's help, exit 0
    std::function<int()> usage;  // the usage on standard error, exit 2
    // The user's store, for a command whose IMAGE is left out; the reason on err when none.
    std::function<std::optional<std::filesystem::path>(std::ostream& err)> userStore;
};
bool IsChanceCommand(std::string_view name);
int RunChanceCommand(std::string_view name, const std::vector<std::string>& words,
                     const CommandLine& hooks, std::ostream& out, std::ostream& err);

}  // namespace sortaval::datatool
