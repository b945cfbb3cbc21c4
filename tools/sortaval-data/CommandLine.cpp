// The option table and the parser every command of the data tool reads its words with.
#include "CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ostream>

#include "CommandWords.h"
#include "stats/FairnessTests.h"

namespace sortaval::datatool {

namespace {

// Turns the words after a command into Arguments or into one usage error. ParseArguments gives
// ScanWords a callback that looks each option up in kOptions, checks that the command allows it
// and that its value is there, and only then calls the row's read function, which stores into the
// Arguments or returns the text of a problem. The first problem is printed and ends the scan.
// WholeNumber and IsFormat judge values, and no state outlives a call.
template <typename T>
bool WholeNumber(const std::string& text, T& value) {
    // from_chars takes no leading space or plus sign and stops at the first character it cannot
    // use, so end must be the end of the text: 12x is refused, and a number too large for T fails
    // through ec.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Compares whole pieces between the bars: for csv in text|csv|json the first round fails and cuts
// the list to csv|json, the second matches. An empty list matches nothing, so a command without
// formats refuses every --format.
bool IsFormat(std::string_view formats, std::string_view value) {
    while (!formats.empty()) {
        const std::size_t bar = formats.find('|');
        if (formats.substr(0, bar) == value) return true;
        formats = bar == std::string_view::npos ? std::string_view() : formats.substr(bar + 1);
    }
    return false;
}

// How an option is read: a flag, or a value that must not be empty. read sets it in a; a
// problem it returns (non-empty) is the usage error to report.
struct OptionRow {
    // Tested against the command's Options. Rows are found by name, so their order need not follow
    // that of Opt.
    Opt opt;
    std::string_view name;
    bool takesValue;
    std::string (*read)(Arguments& a, const std::string& value);
};

// Returns the empty string that means no problem, so that a flag's row is a single expression.
std::string Flag(bool& b) {
    b = true;
    return {};
}

constexpr std::array<OptionRow, 17> kOptions{{
    {Opt::replace, "--replace", false,
     [](Arguments& a, const std::string&) { return Flag(a.replace); }},
    {Opt::dryRun, "--dry-run", false,
     [](Arguments& a, const std::string&) { return Flag(a.dryRun); }},
    {Opt::verbose, "--verbose", false,
     [](Arguments& a, const std::string&) { return Flag(a.verbose); }},
    {Opt::dayFirst, "--day-first", false,
     [](Arguments& a, const std::string&) {
         // Both rows test the other's flag, so whichever comes second is refused; the same flag
         // twice is accepted.
         return a.monthFirst ? std::string("--day-first and --month-first exclude each other")
                             : Flag(a.dayFirst);
     }},
    {Opt::monthFirst, "--month-first", false,
     [](Arguments& a, const std::string&) {
         return a.dayFirst ? std::string("--day-first and --month-first exclude each other")
                           : Flag(a.monthFirst);
     }},
    {Opt::perDraw, "--per-draw", false,
     [](Arguments& a, const std::string&) { return Flag(a.perDraw); }},
    {Opt::wins, "--wins", false, [](Arguments& a, const std::string&) { return Flag(a.wins); }},
    {Opt::at, "--at", true,
     [](Arguments& a, const std::string& v) {
         a.at = v;
         return std::string();
     }},
    {Opt::from, "--from", true,
     [](Arguments& a, const std::string& v) {
         a.from = v;
         return std::string();
     }},
    {Opt::to, "--to", true,
     [](Arguments& a, const std::string& v) {
         a.to = v;
         return std::string();
     }},
    {Opt::file, "--file", true,
     [](Arguments& a, const std::string& v) {
         a.file = v;
         return std::string();
     }},
    {Opt::sheet, "--sheet", true,
     [](Arguments& a, const std::string& v) {
         if (v.empty()) return std::string("--sheet: give the name of a sheet of the workbook");
         a.sheet = v;
         return std::string();
     }},
    {Opt::plot, "--plot", true,
     [](Arguments& a, const std::string& v) {
         a.plot = v;
         return std::string();
     }},
    {Opt::simulations, "--simulations", true,
     [](Arguments& a, const std::string& v) {
         int n = 0;
         // The command says how few it takes.
         if (!WholeNumber(v, n) || n < 0 || n > stats::kMaxSimulations)
             return "--simulations " + v + ": give a number of simulated histories, up to " +
                    std::to_string(stats::kMaxSimulations);
         a.simulations = n;
         return std::string();
     }},
    {Opt::seed, "--seed", true,
     [](Arguments& a, const std::string& v) {
         std::uint64_t seed = 0;
         if (!WholeNumber(v, seed)) return "--seed " + v + ": give a whole number 0 or more";
         a.seed = seed;
         return std::string();
     }},
    {Opt::rule, "--rule", true,
     [](Arguments& a, const std::string& v) {
         const std::optional<stats::Rule> rule = stats::RuleNamed(v);
         if (!rule)
             return "--rule " + v + ": the rules are overdue, hot, cold, due, trend and random";
         // A rule given again is dropped without an error: hot, cold, hot gives hot, cold.
         if (std::find(a.rules.begin(), a.rules.end(), *rule) == a.rules.end())
             a.rules.push_back(*rule);
         return std::string();
     }},
    {Opt::format, "--format", true,
     [](Arguments& a, const std::string& v) {
         a.format = v;
         return std::string();
     }},
}};

}  // namespace

std::optional<Arguments> ParseArguments(std::string_view command,
                                        const std::vector<std::string>& words, Options options,
                                        std::string_view formats, std::ostream& err) {
    Arguments a;
    const bool read = ScanWords(words, a.positional, [&](Option& o) {
        // Answered before the table is searched, so a command need not list it. The scan goes on,
        // and a bad option after it is still an error.
        if (o.name == "--help" || o.name == "-h") {
            a.help = true;
            return true;
        }
        const auto row = std::find_if(kOptions.begin(), kOptions.end(),
                                      [&](const OptionRow& r) { return r.name == o.name; });
        const bool known = row != kOptions.end() && options.Has(row->opt);
        // A flag takes no value; a value is there and not empty; a format is the command's.
        const bool complete =
            known && (row->takesValue ? o.take() && !o.value->empty() &&
                                            (row->opt != Opt::format || IsFormat(formats, *o.value))
                                      : !o.value);
        // read runs only when complete is true, which also means that row points into the table.
        // An unknown option never calls take, so its message does not swallow the next word.
        std::string problem = complete ? row->read(a, o.value.value_or(std::string()))
                                       : "unknown or incomplete option " + o.given;
        if (problem.empty()) return true;
        err << "sortaval-data: " << command << ": " << problem << "\n";
        return false;
    });
    if (!read) return std::nullopt;
    return a;
}

}  // namespace sortaval::datatool
