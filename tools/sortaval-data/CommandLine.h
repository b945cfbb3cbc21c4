// The data tool's one option parser: every option is a row of one table (its name, whether it
// takes a value, how it is read), and a command allows the options its row lists.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/Backtest.h"

namespace sortaval::datatool {

enum class Opt : unsigned {
    replace,
    dryRun,
    verbose,
    dayFirst,
    monthFirst,
    at,
    from,
    to,
    file,
    plot,
    simulations,
    seed,
    rule,
    format,
    perDraw,
    wins,
    sheet,
};

// A set of options, as a command's row lists them.
class Options {
public:
    constexpr Options() = default;
    constexpr Options(std::initializer_list<Opt> options) {
        for (const Opt o : options) bits_ |= Bit(o);
    }
    constexpr bool Has(Opt o) const { return (bits_ & Bit(o)) != 0; }

private:
    static constexpr unsigned Bit(Opt o) { return 1u << static_cast<unsigned>(o); }
    unsigned bits_ = 0;
};

// What the words after a command say: its positional words and the options given.
struct Arguments {
    std::vector<std::string> positional;
    bool help = false, replace = false, dryRun = false, verbose = false, dayFirst = false,
         monthFirst = false, perDraw = false, wins = false;
    std::string at, from, to, file, plot;
    std::string sheet;                  // of a workbook
    std::string format;                 // one of the command's formats; empty for its first
    std::optional<int> simulations;     // as given
    std::optional<std::uint64_t> seed;  // as given
    std::vector<stats::Rule> rules;     // each once, in the order given
};

// Reads words (those after the command's name), allowing options and, for --format, one of
// formats ("text|csv|json"). Nothing on a usage error, with the problem written to err as
// "sortaval-data: COMMAND: PROBLEM".
std::optional<Arguments> ParseArguments(std::string_view command,
                                        const std::vector<std::string>& words, Options options,
                                        std::string_view formats, std::ostream& err);

}  // namespace sortaval::datatool
