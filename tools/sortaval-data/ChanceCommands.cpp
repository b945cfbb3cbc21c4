// chance, backtest and tickets: they parse, call the computations of the stats layer and
// print; the figures are theirs.
#include "ChanceCommands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "ChancePictures.h"
#include "CommandWords.h"
#include "DataCommands.h"
#include "history/Calendar.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "history/ResultsDate.h"
#include "history/ResultsFile.h"
#include "history/StoreGuard.h"
#include "platform/gdi/Png.h"
#include "stats/Distributions.h"
#include "stats/TicketCheck.h"

namespace sortaval::datatool {

namespace {

// The upper limit for --simulations, enforced in Parse; Chance itself takes the number as given.
constexpr int kMaxSimulations = 100000;
// A tickets file is read whole; far more than any list of tickets needs.
constexpr std::size_t kMaxTicketsFileSize = 16u << 20;

// k is the number of decimals: 0.81818 with k = 4 gives 0.8182. snprintf never writes past the
// buffer; a longer result would be cut off.
std::string Decimals(double v, int k) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*f", k, v);
    return text;
}
// A p-value: four significant digits, tiny ones in exponent form.
std::string PValue(double p) {
    char text[40];
    std::snprintf(text, sizeof text, "%.4g", p);
    return text;
}
// A test without a p-value still gets its key, with null, so the objects in the JSON list keep the
// same shape.
std::string JsonP(const std::optional<double>& p) {
    return p ? PValue(*p) : "null";
}
// Numbers (a draw, a ticket, hits) apart by separator.
template <typename Numbers>
std::string Joined(const Numbers& numbers, const char* separator) {
    // The separator is added once the text is no longer empty. This works because a number never
    // turns into an empty string, and it gives an empty text for an empty list.
    std::string text;
    for (const auto n : numbers)
        text.append(text.empty() ? "" : separator).append(std::to_string(n));
    return text;
}
// Only the quotation mark and the backslash are escaped. Other characters pass as they are, so the
// text must hold no control characters to be a valid JSON string.
std::string Quoted(const std::string& text) {
    std::string q = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

// The output, once everything is known: standard output's flush is checked.
int Emit(const std::string& text, std::ostream& out, std::ostream& err) {
    out << text;
    // Writing may only fill a buffer, so an error such as a full disk can first appear at the
    // flush. The stream is tested after it, and the result becomes the exit code of the command.
    out.flush();
    if (!out) return Fail(err, "cannot write to standard output");
    return 0;
}

std::optional<DrawHistory> LoadHistory(const std::filesystem::path& image, std::ostream& err) {
    std::string error;
    // On failure the reason is printed here. Callers only have to return 1 and must not report it
    // a second time.
    std::optional<DrawHistory> history = HistoryStore::Load(image, error);
    if (!history) Fail(err, error);
    return history;
}

bool WritePlot(const plat::Surface& picture, const std::string& path, std::ostream& err) {
    // An empty text means that the path is allowed. The picture is written only then, because &&
    // stops at a refusal, and both kinds of failure end up in the same error text.
    std::string error = RefuseStoreTarget(path, "a picture is written to a new file");
    if (error.empty() && plat::WritePng(picture, path, error)) return true;
    Fail(err, error);
    return false;
}

// --- chance ----------------------------------------------------------------------------

std::string ChanceText(const stats::ChanceResult& r, const std::string& latest,
                       std::uint64_t seed) {
    std::ostringstream o;
    o << r.draws << " draws to " << latest << ", against " << r.simulations
      << " simulated fair histories (seed " << seed << ")\n\n";
    char line[200];
    // The widths repeat those of the rows below, with text in place of numbers. A change to one
    // format needs the same change in the other, or the columns no longer line up.
    std::snprintf(line, sizeof line, "%-24s %6s %11s %4s %10s %11s %10s\n", "test", "draws",
                  "statistic", "df", "p", "p simulated", "p Holm");
    o << line;
    for (const stats::ChanceTest& t : r.tests) {
        // The strings behind the c_str() calls are temporaries. They live until the whole call has
        // ended, so they must be used inside it and not kept in pointers.
        std::snprintf(line, sizeof line, "%-24s %6d %11.2f %4s %10s %11s %10s\n", t.name.c_str(),
                      t.draws, t.statistic, t.df > 0 ? std::to_string(t.df).c_str() : "-",
                      t.p ? PValue(*t.p).c_str() : "-", PValue(t.pSimulated).c_str(),
                      PValue(t.pHolm).c_str());
        o << line;
        // A prefix is tested, not the whole name, so each test whose name starts with "frequency"
        // gets this line. Renaming a test would silently drop its extra figures here and in the
        // CSV and JSON forms.
        if (t.name.starts_with("frequency"))
            o << "    most drawn " << t.mostDrawn << " (" << t.mostCount
              << " times; any number that often: " << PValue(t.pMost) << "), least drawn "
              << t.leastDrawn << " (" << t.leastCount
              << " times; any number that rarely: " << PValue(t.pLeast) << ")\n";
        if (t.name == "repeats")
            o << "    numbers of the draw before: mean " << Decimals(t.mean, 4) << ", fair "
              << Decimals(t.expected, 4) << "\n";
        // A draw of 6 from 44 holds a given pair with probability 6 * 5 / (44 * 43) = 30 / 1892.
        // Over 208 draws that makes 3.30 times.
        if (t.name == "pairs")
            o << "    most frequent pair " << t.pairLow << " and " << t.pairHigh << " ("
              << t.pairCount << " times; fair " << Decimals(r.draws * 30.0 / 1892.0, 2) << ")\n";
    }
    o << "\n" << r.verdict << "\n";
    return o.str();
}

std::string ChanceCsv(const stats::ChanceResult& r, const std::string& latest) {
    std::ostringstream o;
    // One set of columns serves all the tests, and fields that do not apply stay empty. Each
    // branch below must write as many commas as its counterpart, or the later columns would shift.
    o << "test,draws,latest,statistic,df,p,p_simulated,p_holm,most_drawn,most_count,p_most,"
         "least_drawn,least_count,p_least,mean,expected,most_pair,most_pair_count,verdict\n";
    for (const stats::ChanceTest& t : r.tests) {
        const bool frequency = t.name.starts_with("frequency");
        o << t.name << ',' << t.draws << ',' << latest << ',' << Decimals(t.statistic, 4) << ','
          << (t.df > 0 ? std::to_string(t.df) : "") << ',' << (t.p ? PValue(*t.p) : "") << ','
          << PValue(t.pSimulated) << ',' << PValue(t.pHolm) << ',';
        if (frequency)
            o << t.mostDrawn << ',' << t.mostCount << ',' << PValue(t.pMost) << ',' << t.leastDrawn
              << ',' << t.leastCount << ',' << PValue(t.pLeast) << ',';
        else
            o << ",,,,,,";
        if (t.name == "repeats")
            o << Decimals(t.mean, 4) << ',' << Decimals(t.expected, 4) << ',';
        else
            o << ",,";
        if (t.name == "pairs")
            o << t.pairLow << ' ' << t.pairHigh << ',' << t.pairCount << ',';
        else
            o << ",,";
        // The row ends after a comma: the verdict column is empty for a test and filled only in
        // the last row.
        o << "\n";
    }
    // The verdict belongs to all the tests together, so it has its own row with the draws and the
    // date. It is quoted because its text may hold commas.
    o << "verdict," << r.draws << ',' << latest << ",,,,,,,,,,,,,,,," << Quoted(r.verdict) << "\n";
    return o.str();
}

std::string ChanceJson(const stats::ChanceResult& r, const std::string& latest) {
    std::ostringstream o;
    o << "{\"draws\": " << r.draws << ", \"latest\": \"" << latest
      << "\", \"simulations\": " << r.simulations << ", \"tests\": [\n";
    for (std::size_t i = 0; i < r.tests.size(); ++i) {
        const stats::ChanceTest& t = r.tests[i];
        // The name goes out between plain quotation marks without escaping, so the test names must
        // hold neither quotation marks nor backslashes.
        o << "  {\"name\": \"" << t.name << "\", \"draws\": " << t.draws
          << ", \"statistic\": " << Decimals(t.statistic, 4)
          << ", \"df\": " << (t.df > 0 ? std::to_string(t.df) : "null") << ", \"p\": " << JsonP(t.p)
          << ", \"p_simulated\": " << PValue(t.pSimulated) << ", \"p_holm\": " << PValue(t.pHolm);
        if (t.name.starts_with("frequency"))
            o << ", \"most_drawn\": " << t.mostDrawn << ", \"most_count\": " << t.mostCount
              << ", \"p_most\": " << PValue(t.pMost) << ", \"least_drawn\": " << t.leastDrawn
              << ", \"least_count\": " << t.leastCount << ", \"p_least\": " << PValue(t.pLeast);
        if (t.name == "repeats")
            o << ", \"mean\": " << Decimals(t.mean, 4)
              << ", \"expected\": " << Decimals(t.expected, 4);
        if (t.name == "pairs")
            o << ", \"most_pair\": [" << t.pairLow << ", " << t.pairHigh
              << "], \"most_pair_count\": " << t.pairCount;
        // JSON allows no comma after the last element, hence the different ending for the last
        // test.
        o << (i + 1 < r.tests.size() ? "},\n" : "}\n");
    }
    o << "], \"verdict\": " << Quoted(r.verdict) << "}\n";
    return o.str();
}

// --- backtest --------------------------------------------------------------------------

std::string BacktestText(const stats::BacktestResult& b) {
    std::ostringstream o;
    // from is an index and tested a count, so the last draw is from + tested - 1: ten draws from
    // 208 end with draw 217.
    o << "backtest of " << b.tested << (b.tested == 1 ? " draw" : " draws") << ", draw " << b.from
      << " of " << IsoDateOfDraw(b.from) << " to " << IsoDateOfDraw(b.from + b.tested - 1)
      << ": six numbers a rule from the ratings as of the draw before; a fair ticket hits "
      << Decimals(stats::kExpectedMatches, 4) << "\n\n";
    char line[240];
    std::snprintf(line, sizeof line, "%-8s %9s %17s %7s %8s  %s\n", "rule", "mean hits",
                  "95 % interval", "z", "p", "tickets with 0 1 2 3 4 5 6 hits");
    o << line;
    for (const stats::RuleResult& r : b.rules) {
        // The counts are joined with a blank before each one. They form the last column, so their
        // varying width does not disturb the table.
        std::string tickets;
        for (const int t : r.tickets) tickets.append(" ").append(std::to_string(t));
        std::snprintf(line, sizeof line, "%-8s %9.4f  %7.4f..%-7.4f %7.2f %8s %s\n",
                      std::string(stats::NameOf(r.rule)).c_str(), r.meanHits, r.ciLow, r.ciHigh,
                      r.z, PValue(r.p).c_str(), tickets.c_str());
        o << line;
    }
    // The fair row takes its expected counts from the first rule's result, so it can only be
    // printed when there is one. Its interval, z and p are left blank.
    if (!b.rules.empty()) {
        std::string expected;
        for (const double e : b.rules.front().expectedTickets)
            expected.append(" ").append(Decimals(e, 1));
        std::snprintf(line, sizeof line, "%-8s %9.4f %17s %7s %8s %s\n", "fair",
                      stats::kExpectedMatches, "", "", "", expected.c_str());
        o << line;
    }
    return o.str();
}

std::string BacktestCsv(const stats::BacktestResult& b) {
    std::ostringstream o;
    o << "rule,from,draws_tested,expected_hits,mean_hits,ci_low,ci_high,z,p";
    // The numbered columns are written by loops from 0 to 6. The rows run over the whole arrays
    // instead, so those must hold seven values for header and rows to agree.
    for (int k = 0; k <= 6; ++k) o << ",tickets_" << k;
    for (int k = 0; k <= 6; ++k) o << ",expected_tickets_" << k;
    o << ",hits\n";
    for (const stats::RuleResult& r : b.rules) {
        o << stats::NameOf(r.rule) << ',' << b.from << ',' << b.tested << ','
          << Decimals(stats::kExpectedMatches, 4) << ',' << Decimals(r.meanHits, 4) << ','
          << Decimals(r.ciLow, 4) << ',' << Decimals(r.ciHigh, 4) << ',' << Decimals(r.z, 4) << ','
          << PValue(r.p);
        for (const int t : r.tickets) o << ',' << t;
        for (const double e : r.expectedTickets) o << ',' << Decimals(e, 4);
        // The hits of the single draws share one field, apart by blanks, because their number
        // varies with the draws tested.
        o << ',' << Joined(r.hits, " ") << "\n";
    }
    return o.str();
}

std::string BacktestJson(const stats::BacktestResult& b) {
    std::ostringstream o;
    o << "{\"from\": " << b.from << ", \"draws_tested\": " << b.tested
      << ", \"expected_hits\": " << Decimals(stats::kExpectedMatches, 4) << ", \"rules\": [\n";
    for (std::size_t i = 0; i < b.rules.size(); ++i) {
        const stats::RuleResult& r = b.rules[i];
        o << "  {\"rule\": \"" << stats::NameOf(r.rule) << "\", \"hits\": [" << Joined(r.hits, ", ")
          << "], \"mean_hits\": " << Decimals(r.meanHits, 4)
          << ", \"ci_low\": " << Decimals(r.ciLow, 4) << ", \"ci_high\": " << Decimals(r.ciHigh, 4)
          << ", \"z\": " << Decimals(r.z, 4) << ", \"p\": " << PValue(r.p) << ", \"tickets\": {";
        // The keys are the numbers of hits as strings, since JSON keys cannot be numbers: a rule
        // with 90 tickets without a hit gets "0": 90.
        for (std::size_t k = 0; k <= 6; ++k)
            o << (k == 0 ? "" : ", ") << '"' << k << "\": " << r.tickets[k];
        o << "}, \"expected_tickets\": {";
        for (std::size_t k = 0; k <= 6; ++k)
            o << (k == 0 ? "" : ", ") << '"' << k << "\": " << Decimals(r.expectedTickets[k], 4);
        // The first brace closes expected_tickets, the second the rule.
        o << (i + 1 < b.rules.size() ? "}},\n" : "}}\n");
    }
    o << "]}\n";
    return o.str();
}

// --- tickets ---------------------------------------------------------------------------

std::string TicketsText(const std::vector<stats::TicketResult>& results, int first) {
    std::ostringstream o;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const stats::TicketResult& r = results[i];
        // The dates are derived from the first index and the number of draws, so first must be the
        // same index that the tickets were checked from.
        o << (i == 0 ? "" : "\n") << "ticket " << Joined(r.numbers, " ") << ": " << r.draws
          << " draws, " << IsoDateOfDraw(first) << " to " << IsoDateOfDraw(first + r.draws - 1)
          << "\n";
        char line[160];
        std::snprintf(line, sizeof line, "  %-9s %9s %9s %9s %9s\n", "matches", "3", "4", "5", "6");
        o << line;
        // The index is the number of matches, so matches[3] counts the draws with exactly three.
        // Fewer than three matches are not shown.
        std::snprintf(line, sizeof line, "  %-9s %9d %9d %9d %9d\n", "draws", r.matches[3],
                      r.matches[4], r.matches[5], r.matches[6]);
        o << line;
        // The expected counts get smaller with more matches, so each column shows one decimal more
        // than the one before.
        std::snprintf(line, sizeof line, "  %-9s %9.3f %9.4f %9.5f %9.6f\n", "fair", r.expected[3],
                      r.expected[4], r.expected[5], r.expected[6]);
        o << line;
        for (const stats::TicketWin& w : r.wins)
            o << "  draw " << w.index << " of " << IsoDateOfDraw(w.index) << ": "
              << Joined(w.numbers, " ") << ", matched " << Joined(w.matched, " ") << "\n";
    }
    return o.str();
}

std::string TicketsCsv(const std::vector<stats::TicketResult>& results) {
    std::ostringstream o;
    o << "numbers,draws,matches_3,matches_4,matches_5,matches_6,expected_3,expected_4,expected_5,"
         "expected_6,wins\n";
    for (const stats::TicketResult& r : results) {
        o << Joined(r.numbers, " ") << ',' << r.draws;
        // Both loops start at 3 to fit the columns matches_3 to matches_6 and expected_3 to
        // expected_6. Numbers inside one field are set apart by blanks, which keeps the commas for
        // the columns.
        for (std::size_t k = 3; k <= 6; ++k) o << ',' << r.matches[k];
        for (std::size_t k = 3; k <= 6; ++k) o << ',' << Decimals(r.expected[k], 6);
        o << ',';
        // Each win as index date numbers / matched, the wins apart by semicolons.
        for (std::size_t i = 0; i < r.wins.size(); ++i)
            o << (i == 0 ? "" : ";") << r.wins[i].index << ' ' << IsoDateOfDraw(r.wins[i].index)
              << ' ' << Joined(r.wins[i].numbers, " ") << " / " << Joined(r.wins[i].matched, " ");
        o << "\n";
    }
    return o.str();
}

std::string TicketsJson(const std::vector<stats::TicketResult>& results) {
    std::ostringstream o;
    o << "{\"tickets\": [\n";
    for (std::size_t i = 0; i < results.size(); ++i) {
        const stats::TicketResult& r = results[i];
        o << "  {\"numbers\": [" << Joined(r.numbers, ", ") << "], \"draws\": " << r.draws
          << ", \"matches\": {";
        // The separator depends on k == 3, the first value of the loop. If the range is changed,
        // this test must change with it, or the object would begin with a comma.
        for (std::size_t k = 3; k <= 6; ++k)
            o << (k == 3 ? "" : ", ") << '"' << k << "\": " << r.matches[k];
        o << "}, \"expected\": {";
        for (std::size_t k = 3; k <= 6; ++k)
            o << (k == 3 ? "" : ", ") << '"' << k << "\": " << Decimals(r.expected[k], 6);
        o << "}, \"wins\": [";
        // For a ticket without wins the loop does not run and the list is written as [].
        for (std::size_t w = 0; w < r.wins.size(); ++w)
            o << (w == 0 ? "" : ", ") << "{\"index\": " << r.wins[w].index << ", \"date\": \""
              << IsoDateOfDraw(r.wins[w].index) << "\", \"numbers\": ["
              << Joined(r.wins[w].numbers, ", ") << "], \"matched\": ["
              << Joined(r.wins[w].matched, ", ") << "]}";
        o << (i + 1 < results.size() ? "]},\n" : "]}\n");
    }
    o << "]}\n";
    return o.str();
}

}  // namespace

int Chance(const ChanceOptions& options, std::ostream& out, std::ostream& err) {
    std::optional<DrawHistory> history = LoadHistory(options.image, err);
    if (!history) return 1;
    // last is the index of the newest draw included. Without --at that is the last draw in the
    // store.
    int last = history->DrawCount() - 1;
    if (!options.at.empty()) {
        std::string problem;
        last = DrawIndexOfGivenDate(options.at, OrderOf(options.dayFirst, options.monthFirst),
                                    history->DrawCount(), problem);
        // There are two ways to fail. A negative index comes with its reason already in problem; a
        // valid date that is too early gets the message set here. The next test then reports
        // either one.
        if (last >= 0 && last < kRingSlots - 1)
            problem =
                "the tests need at least the 208 draws up to the date; the earliest date is " +
                IsoDateOfDraw(kRingSlots - 1);
        if (last < kRingSlots - 1) return Fail(err, "--at " + options.at + ": " + problem);
    }
    // The span only refers to the records inside history, which must stay alive and unchanged
    // while it is used. The 1 turns the last index into a count: with last = 299 it covers 300
    // draws.
    const std::span<const DrawRecord> draws(history->Draws().data(),
                                            static_cast<std::size_t>(last + 1));
    const stats::ChanceResult result = stats::TestChance(draws, options.simulations, options.seed);
    // The picture comes before the figures, so if it cannot be written the command fails with
    // nothing on standard output.
    if (!options.plot.empty() && !WritePlot(ChancePicture(result), options.plot, err)) return 1;
    const std::string latest = IsoDateOfDraw(last);
    switch (options.format) {
        case OutputFormat::csv: return Emit(ChanceCsv(result, latest), out, err);
        case OutputFormat::json: return Emit(ChanceJson(result, latest), out, err);
        // Text leaves the switch for the return at the end, which also gives the function a result
        // on every path.
        case OutputFormat::text: break;
    }
    return Emit(ChanceText(result, latest, options.seed), out, err);
}

int Backtest(const BacktestOptions& options, std::ostream& out, std::ostream& err) {
    std::optional<DrawHistory> history = LoadHistory(options.image, err);
    if (!history) return 1;
    // The first draw that can be tested, used when --from is not given. An earlier draw would lack
    // the history its ratings are built from.
    int from = stats::kFirstTestedDraw;
    if (!options.from.empty()) {
        std::string problem;
        from = DrawIndexOfGivenDate(options.from, OrderOf(options.dayFirst, options.monthFirst),
                                    history->DrawCount(), problem);
        // A date that was found but lies too early gets its own message. For a negative index the
        // message from the date lookup stays in place.
        if (from >= 0 && from < stats::kFirstTestedDraw)
            problem = "the ratings need the 208 draws before a tested draw; the earliest date is " +
                      IsoDateOfDraw(stats::kFirstTestedDraw) + " (draw 208)";
        if (from < stats::kFirstTestedDraw)
            return Fail(err, "--from " + options.from + ": " + problem);
    }
    // A date from --from has already been matched against the store, so this mainly catches the
    // default start in a store that is too short.
    if (from >= history->DrawCount())
        return Fail(err, "the store holds " + std::to_string(history->DrawCount()) +
                             " draws: a backtest needs a draw after the first 208");
    std::vector<stats::Rule> rules = options.rules;
    // No --rule means all rules. The cast relies on the enumerators being numbered from 0 to
    // kRuleCount - 1 without gaps.
    if (rules.empty())
        for (int r = 0; r < stats::kRuleCount; ++r) rules.push_back(static_cast<stats::Rule>(r));
    const stats::BacktestResult result =
        stats::Backtest(history->Draws(), from, rules, options.seed);
    if (!options.plot.empty() && !WritePlot(BacktestPicture(result), options.plot, err)) return 1;
    switch (options.format) {
        case OutputFormat::csv: return Emit(BacktestCsv(result), out, err);
        case OutputFormat::json: return Emit(BacktestJson(result), out, err);
        case OutputFormat::text: break;
    }
    return Emit(BacktestText(result), out, err);
}

int Tickets(const TicketsOptions& options, std::ostream& out, std::ostream& err) {
    // A copy, because the options are const and the tickets of the file are appended to it. Those
    // from the command line come first in the output.
    std::vector<stats::Ticket> tickets = options.tickets;
    if (!options.file.empty()) {
        const std::optional<InputText> text =
            ReadInput(options.file, kMaxTicketsFileSize, "a list of tickets", err);
        if (!text) return 1;
        // The reader works on a view of text, so text must stay alive during the call.
        stats::TicketsFile file = stats::ReadTickets(text->View());
        // One bad entry rejects the whole file: all problems are printed together and no ticket is
        // checked.
        if (!file.problems.empty()) {
            err << FormatProblems(FileName(options.file), file.problems);
            return 1;
        }
        tickets.insert(tickets.end(), file.tickets.begin(), file.tickets.end());
    }
    std::optional<DrawHistory> history = LoadHistory(options.image, err);
    if (!history) return 1;
    // Without --from and --to the range is the whole store. Both ends are indices and both are
    // included.
    int first = 0, last = history->DrawCount() - 1;
    std::string problem;
    // The index is assigned inside the condition. If the option is empty, && stops before the
    // assignment and first keeps its default; a negative result means that the date was refused,
    // with the reason in problem.
    if (!options.from.empty() &&
        (first = DrawIndexOfGivenDate(options.from, OrderOf(options.dayFirst, options.monthFirst),
                                      history->DrawCount(), problem)) < 0)
        return Fail(err, "--from " + options.from + ": " + problem);
    if (!options.to.empty() &&
        (last = DrawIndexOfGivenDate(options.to, OrderOf(options.dayFirst, options.monthFirst),
                                     history->DrawCount(), problem)) < 0)
        return Fail(err, "--to " + options.to + ": " + problem);
    // Equal ends are allowed and check a single draw. The message names the dates of the draws
    // found, which also makes sense when only one of the two options was given.
    if (first > last)
        return Fail(err,
                    "--from " + IsoDateOfDraw(first) + " is after --to " + IsoDateOfDraw(last));
    std::vector<stats::TicketResult> results;
    results.reserve(tickets.size());
    for (const stats::Ticket& t : tickets)
        results.push_back(stats::CheckTicket(t, history->Draws(), first, last));
    switch (options.format) {
        case OutputFormat::csv: return Emit(TicketsCsv(results), out, err);
        case OutputFormat::json: return Emit(TicketsJson(results), out, err);
        case OutputFormat::text: break;
    }
    // Only the text form prints the range of dates, so only it needs the first index.
    return Emit(TicketsText(results, first), out, err);
}

// --- the command line --------------------------------------------------------------------

bool IsChanceCommand(std::string_view name) {
    // RunChanceCommand takes a name that is neither chance nor backtest for tickets, so callers
    // must ask here first.
    return name == "chance" || name == "backtest" || name == "tickets";
}

namespace {

// Tells a ticket number from a path: "44" is a number, "44.img" and "-4" are not. Only the
// characters are looked at; whether the number fits a ticket is decided by TicketOf.
bool IsNumberWord(const std::string& word) {
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

template <typename T>
bool WholeNumber(const std::string& text, T& value) {
    // from_chars stops at the first character that does not fit, so the end is compared to refuse
    // "12x". It takes no leading blank or plus sign, and no minus for an unsigned type. After
    // "12x" value already holds 12, so it must not be used when the answer is false.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// The words after the command: positional arguments and the options the command allows.
struct Arguments {
    std::vector<std::string> positional;
    bool dayFirst = false, monthFirst = false, help = false;
    // An empty string stands for an option not given. Parse therefore refuses empty values, which
    // would otherwise look like a missing option.
    std::string at, from, to, file, plot;
    // These defaults hold when the option is absent and are not checked again, so they must lie
    // within the limits that Parse sets.
    int simulations = 1000;
    std::uint64_t seed = 1;
    // In the order given, without duplicates. Left empty it makes Backtest use all the rules.
    std::vector<stats::Rule> rules;
    OutputFormat format = OutputFormat::text;
};

// Nothing on a usage error, with the problem written to err.
std::optional<Arguments> Parse(std::string_view command, const std::vector<std::string>& words,
                               std::ostream& err) {
    Arguments a;
    // Returns false so that the callback can report a problem and give its answer in one
    // statement.
    auto problem = [&](const std::string& text) {
        err << "sortaval-data: " << command << ": " << text << "\n";
        return false;
    };
    const bool isChance = command == "chance", isBacktest = command == "backtest",
               isTickets = command == "tickets";
    const bool read = ScanWords(words, a.positional, [&](Option& o) {
        const std::string& word = o.name;
        // A reference, not a copy: take() is called later in the conditions, and the value read
        // after it must be the current one.
        const std::optional<std::string>& value = o.value;
        if (word == "--help" || word == "-h") {
            a.help = true;
        } else if ((word == "--day-first" && a.monthFirst) ||
                   (word == "--month-first" && a.dayFirst)) {
            // Each flag looks for the other one already set, so the pair is refused in either
            // order.
            return problem("--day-first and --month-first exclude each other");
        } else if (word == "--day-first" && !value) {
            a.dayFirst = true;
        } else if (word == "--month-first" && !value) {
            a.monthFirst = true;
        } else if (word == "--at" && isChance && o.take() && !value->empty()) {
            // The conditions run from left to right: take() is reached only if the name and the
            // command fit, and the value is read only after take() succeeded. Changing this order
            // could read a value that is not there.
            a.at = *value;
        } else if (word == "--from" && (isBacktest || isTickets) && o.take() && !value->empty()) {
            a.from = *value;
        } else if (word == "--to" && isTickets && o.take() && !value->empty()) {
            a.to = *value;
        } else if (word == "--file" && isTickets && o.take() && !value->empty()) {
            a.file = *value;
        } else if (word == "--plot" && (isChance || isBacktest) && o.take() && !value->empty()) {
            a.plot = *value;
        } else if (word == "--simulations" && isChance && o.take()) {
            // "1e3" fails because it is not digits to the end, and "-5" is read as a number but
            // falls below 1. The limits are checked only after a successful read.
            if (!WholeNumber(*value, a.simulations) || a.simulations < 1 ||
                a.simulations > kMaxSimulations)
                return problem("--simulations " + *value +
                               ": give a number of simulated histories, 1 to " +
                               std::to_string(kMaxSimulations));
        } else if (word == "--seed" && (isChance || isBacktest) && o.take()) {
            // The target is unsigned, so "-1" and numbers beyond 64 bits are refused by the
            // conversion and need no range test.
            if (!WholeNumber(*value, a.seed))
                return problem("--seed " + *value + ": give a whole number 0 or more");
        } else if (word == "--rule" && isBacktest && o.take()) {
            const std::optional<stats::Rule> rule = stats::RuleNamed(*value);
            if (!rule)
                return problem("--rule " + *value +
                               ": the rules are overdue, hot, cold, due, trend and random");
            // A rule named twice is kept once, at its first place, so the results have one row for
            // it.
            if (std::find(a.rules.begin(), a.rules.end(), *rule) == a.rules.end())
                a.rules.push_back(*rule);
        } else if (word == "--format" && o.take() &&
                   (*value == "text" || *value == "csv" || *value == "json")) {
            a.format = *value == "json"  ? OutputFormat::json
                       : *value == "csv" ? OutputFormat::csv
                                         : OutputFormat::text;
        } else {
            // The chain ends here for unknown names, but also for an option of another command, a
            // missing or empty value, a value on a plain flag and an unknown format. The message
            // quotes the option as it was given.
            return problem("unknown or incomplete option " + o.given);
        }
        return true;
    });
    if (!read) return std::nullopt;
    return a;
}

}  // namespace

int RunChanceCommand(std::string_view name, const std::vector<std::string>& words,
                     const CommandLine& hooks, std::ostream& out, std::ostream& err) {
    std::optional<Arguments> a = Parse(name, words, err);
    // Parse has already printed the problem, so only the usage follows.
    if (!a) return hooks.usage();
    // Help comes before the other checks, so it also works with positional words that would be
    // refused.
    if (a->help) return hooks.help();
    std::vector<std::string>& p = a->positional;
    std::filesystem::path image;
    // tickets: IMAGE is the first word when that is not a number; the rest are a ticket.
    const bool imageGiven = !p.empty() && (name != "tickets" || !IsNumberWord(p.front()));
    if (imageGiven) {
        image = p.front();
        // The image is removed so that what is left in p is the ticket alone, and for the other
        // two commands nothing.
        p.erase(p.begin());
    }
    if (name != "tickets" && !p.empty()) return hooks.usage();
    std::vector<stats::Ticket> tickets;
    if (name == "tickets") {
        // At least one source of tickets is needed, and both may be used together; Tickets appends
        // those of the file.
        if (p.empty() && a->file.empty()) {
            err << "sortaval-data: tickets: give a ticket of six numbers, or --file FILE\n";
            return hooks.usage();
        }
        // The words left form a single ticket. More tickets in one run have to come from a file.
        if (!p.empty()) {
            std::string problem;
            const std::optional<stats::Ticket> t = stats::TicketOf(p, problem);
            if (!t) {
                err << "sortaval-data: tickets: " << problem << "\n";
                return hooks.usage();
            }
            tickets.push_back(*t);
        }
    }
    // The user's own store is looked up only when no image was named, and after the checks of the
    // words, so a mistyped command is reported without touching it.
    if (!imageGiven) {
        const std::optional<std::filesystem::path> store = hooks.userStore(err);
        if (!store) return 1;
        image = *store;
    }
    // Designated initialisers must follow the order in which the struct declares its members,
    // which is why monthFirst stands last and apart from dayFirst.
    if (name == "chance")
        return Chance({.image = image,
                       .at = a->at,
                       .dayFirst = a->dayFirst,
                       .simulations = a->simulations,
                       .seed = a->seed,
                       .format = a->format,
                       .plot = a->plot,
                       .monthFirst = a->monthFirst},
                      out, err);
    if (name == "backtest")
        return Backtest({.image = image,
                         .from = a->from,
                         .dayFirst = a->dayFirst,
                         .rules = a->rules,
                         .seed = a->seed,
                         .format = a->format,
                         .plot = a->plot,
                         .monthFirst = a->monthFirst},
                        out, err);
    // Reached for tickets only, as the other two names have returned above. The ticket may be
    // absent here if a file was given.
    return Tickets({.image = image,
                    .tickets = tickets,
                    .file = a->file,
                    .from = a->from,
                    .to = a->to,
                    .dayFirst = a->dayFirst,
                    .format = a->format,
                    .monthFirst = a->monthFirst},
                   out, err);
}

}  // namespace sortaval::datatool
