// The text, CSV and JSON of chance, backtest and tickets.
#include "ChanceOutput.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "history/ResultsDate.h"
#include "stats/Distributions.h"
#include "stats/FigureText.h"
#include "stats/Sentences.h"

namespace sortaval::datatool {

namespace {

// The forms of the figures are the stats layer's, so that the window's tool shows the same
// digits.
std::string Decimals(double v, int k) {
    return stats::DecimalsText(v, k);
}
std::string PValue(double p) {
    return stats::PValueText(p);
}
// A test without such a p is written as null, a valid JSON value, where the CSV leaves the cell
// empty and the text shows a dash.
std::string JsonP(const std::optional<double>& p) {
    return p ? PValue(*p) : "null";
}
// Numbers (a draw, a ticket, hits) apart by separator.
template <typename Numbers>
std::string Joined(const Numbers& numbers, const char* separator) {
    std::string text;
    // The separator is left out while text is empty, which holds just for the first number, since
    // a number's text is never empty. Small integer types are widened by to_string and come out as
    // digits, not as characters.
    for (const auto n : numbers)
        text.append(text.empty() ? "" : separator).append(std::to_string(n));
    return text;
}
void AppendNumber(std::string& text, int n) {
    // A 32-bit int needs at most eleven characters with its sign, so the conversion always fits
    // and ec needs no test. No terminator is written; the end pointer bounds the digits.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    text.append(digits, end);
}
// Numbers apart by spaces.
template <typename Numbers>
void AppendNumbers(std::string& text, const Numbers& numbers) {
    bool first = true;
    for (const auto n : numbers) {
        if (!first) text.push_back(' ');
        AppendNumber(text, static_cast<int>(n));
        first = false;
    }
}
// Makes a JSON string: a quote or a backslash gets a backslash before it, so a "fair" draw becomes
// "a \"fair\" draw". Other characters go through unchanged.
std::string Quoted(std::string_view text) {
    std::string q = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}
// A CSV cell that may hold a comma or a quote.
std::string CsvText(std::string_view text) {
    // CSV escapes a quote by doubling it, unlike JSON, so the two helpers cannot stand in for each
    // other. The cell is quoted even if it has no comma.
    std::string q = "\"";
    for (const char c : text) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}
// Writes one object whose keys are the hit counts from from to 6. The key is also the index into
// values, which therefore needs seven elements even if from is above 0. With 40 at 0 and 12 at 1
// it begins {"0": 40, "1": 12.
template <typename Values, typename Format>
std::string JsonByK(const Values& values, std::size_t from, Format format) {
    std::string o = "{";
    for (std::size_t k = from; k <= 6; ++k)
        o.append(k == from ? "\"" : ", \"")
            .append(std::to_string(k))
            .append("\": ")
            .append(format(values[k]));
    return o + "}";
}

// Goes by the beginning of the name, so several frequency tests can share the most and least drawn
// figures. Renaming a test in the stats layer would silently drop its extra figures here; the same
// goes for the full names compared below.
bool IsFrequency(const stats::ChanceTest& t) {
    return t.name.starts_with("frequency");
}

// --- chance ----------------------------------------------------------------------------

void ChanceText(const stats::ChanceResult& r, const std::string& latest, int reconstructed,
                std::ostream& o) {
    o << r.draws << " draws to " << latest << ", against " << r.simulations
      << " simulated fair histories (seed " << r.seed << ")\n";
    // ReconstructedLine gives an empty text when there is nothing to say, and then no blank line
    // is left in its place.
    if (const std::string line = stats::ReconstructedLine(reconstructed, r.draws); !line.empty())
        o << line << "\n";
    o << "\n";
    char line[200];
    // The widths 24, 6, 11, 4, 10, 11 and 10 are repeated in the row format below; a change to one
    // must be made in both or the columns drift apart. They come to 83 characters with spaces and
    // line end, well within the buffer, and snprintf cuts a longer name's row.
    std::snprintf(line, sizeof line, "%-24s %6s %11s %4s %10s %11s %10s\n", "test", "draws",
                  "statistic", "df", "p", "p simulated", "p Holm");
    o << line;
    for (const stats::ChanceTest& t : r.tests) {
        // The strings behind the c_str() calls are temporaries that live until the end of this
        // statement, which is long enough for snprintf; keeping the pointers for later would not
        // be.
        std::snprintf(line, sizeof line, "%-24s %6d %11.2f %4s %10s %11s %10s\n", t.name.c_str(),
                      t.draws, t.statistic, t.df > 0 ? std::to_string(t.df).c_str() : "-",
                      t.p ? PValue(*t.p).c_str() : "-", PValue(t.pSimulated).c_str(),
                      PValue(t.pHolm).c_str());
        o << line;
        if (IsFrequency(t))
            o << "    most drawn " << t.mostDrawn << " (" << t.mostCount
              << " times; any number that often: " << PValue(t.pMost) << "), least drawn "
              << t.leastDrawn << " (" << t.leastCount
              << " times; any number that rarely: " << PValue(t.pLeast) << ")\n";
        if (t.name == "repeats")
            o << "    numbers of the draw before: mean " << Decimals(t.mean, 4) << ", fair "
              << Decimals(t.expected, 4) << "\n";
        // This statistic is a count of draws kept in a double, so it is shown as a whole number,
        // beside an expected count that has decimals.
        if (t.name == "repeats_4_or_more")
            o << "    draws repeating 4 or more numbers of the draw before: "
              << static_cast<int>(t.statistic) << ", fair " << Decimals(t.expected, 2) << "\n";
        // The fair count is the draws times the share in which a given pair comes up: 946 draws
        // give 946 * 30 / 1892 = 15.00. The decimal constants keep the sum out of integer
        // division.
        if (t.name == "pairs")
            o << "    most frequent pair " << t.pairLow << " and " << t.pairHigh << " ("
              << t.pairCount << " times; fair " << Decimals(r.draws * 30.0 / 1892.0, 2) << ")\n";
        // For this test expected holds a variance while mean holds a standard deviation, so the
        // root is taken to put the two on one scale: an expected of 841 shows as 29.00.
        if (t.name == "sums_spread")
            o << "    the sums' standard deviation " << Decimals(t.mean, 2) << ", fair "
              << Decimals(std::sqrt(t.expected), 2) << "\n";
    }
    o << "\n" << r.verdict << "\n";
}

void ChanceCsv(const stats::ChanceResult& r, const std::string& latest, int reconstructed,
               std::ostream& o) {
    // The header has 23 columns, and each row must fill or leave empty the same 23 in the same
    // order, whichever test it is for.
    o << "test,draws,latest,statistic,df,p,p_simulated,p_holm,most_drawn,most_count,p_most,"
         "least_drawn,least_count,p_least,mean,expected,most_pair_low,most_pair_high,"
         "most_pair_count,words,reconstructed_draws,simulations,verdict\n";
    for (const stats::ChanceTest& t : r.tests) {
        o << t.name << ',' << t.draws << ',' << latest << ',' << Decimals(t.statistic, 4) << ','
          << (t.df > 0 ? std::to_string(t.df) : "") << ',' << (t.p ? PValue(*t.p) : "") << ','
          << PValue(t.pSimulated) << ',' << PValue(t.pHolm) << ',';
        // Six figures or six commas: a test without these figures still has to pass over their
        // cells, or the later columns would shift to the left.
        if (IsFrequency(t))
            o << t.mostDrawn << ',' << t.mostCount << ',' << PValue(t.pMost) << ',' << t.leastDrawn
              << ',' << t.leastCount << ',' << PValue(t.pLeast) << ',';
        else
            o << ",,,,,,";
        // These are the tests whose mean and expected are written here; the others leave both
        // cells empty.
        const bool means =
            t.name == "repeats" || t.name == "repeats_4_or_more" || t.name == "sums_spread";
        if (means)
            o << Decimals(t.mean, 4) << ',' << Decimals(t.expected, 4) << ',';
        else
            o << ",,";
        if (t.name == "pairs")
            o << t.pairLow << ',' << t.pairHigh << ',' << t.pairCount << ',';
        else
            o << ",,,";
        // The comma at the end leaves the verdict cell empty, since the verdict belongs to the
        // whole run and has a row of its own.
        o << CsvText(t.words) << ',' << reconstructed << ',' << r.simulations << ",\n";
    }
    // The verdict's row puts the word verdict in the test column. The run of commas after latest
    // stands for the empty cells from statistic to words.
    o << "verdict," << r.draws << ',' << latest << ",,,,,,,,,,,,,,,,,," << reconstructed << ','
      << r.simulations << ',' << CsvText(r.verdict) << "\n";
}

void ChanceJson(const stats::ChanceResult& r, const std::string& latest, int reconstructed,
                std::ostream& o) {
    // The seed is given with the number of simulations, so that a run can be repeated from its
    // output.
    o << "{\"draws\": " << r.draws << ", \"latest\": \"" << latest
      << "\", \"simulations\": " << r.simulations << ", \"seed\": " << r.seed
      << ", \"reconstructed_draws\": " << reconstructed << ", \"tests\": [\n";
    for (std::size_t i = 0; i < r.tests.size(); ++i) {
        const stats::ChanceTest& t = r.tests[i];
        o << "  {\"name\": \"" << t.name << "\", \"words\": " << Quoted(t.words)
          << ", \"draws\": " << t.draws << ", \"statistic\": " << Decimals(t.statistic, 4)
          << ", \"df\": " << (t.df > 0 ? std::to_string(t.df) : "null") << ", \"p\": " << JsonP(t.p)
          << ", \"p_simulated\": " << PValue(t.pSimulated) << ", \"p_holm\": " << PValue(t.pHolm);
        // In JSON a figure that a test lacks is left out with its key, so a reader must look for
        // these keys before using them; the CSV keeps empty cells instead.
        if (IsFrequency(t))
            o << ", \"most_drawn\": " << t.mostDrawn << ", \"most_count\": " << t.mostCount
              << ", \"p_most\": " << PValue(t.pMost) << ", \"least_drawn\": " << t.leastDrawn
              << ", \"least_count\": " << t.leastCount << ", \"p_least\": " << PValue(t.pLeast);
        if (t.name == "repeats" || t.name == "sums_spread")
            o << ", \"mean\": " << Decimals(t.mean, 4)
              << ", \"expected\": " << Decimals(t.expected, 4);
        // The mean is not written for this test: its observed count is already there as the
        // statistic, and expected is what to hold it against.
        if (t.name == "repeats_4_or_more") o << ", \"expected\": " << Decimals(t.expected, 4);
        if (t.name == "pairs")
            o << ", \"most_pair\": [" << t.pairLow << ", " << t.pairHigh
              << "], \"most_pair_count\": " << t.pairCount;
        // JSON allows no comma after the last element, so the last test closes without one.
        o << (i + 1 < r.tests.size() ? "},\n" : "}\n");
    }
    o << "], \"verdict\": " << Quoted(r.verdict) << "}\n";
}

// --- backtest --------------------------------------------------------------------------

std::string Through(const stats::BacktestResult& b) {
    // The last tested draw is included, hence the - 1: from 208 with 10 draws tested ends at draw
    // 217.
    return IsoDateOfDraw(b.from + b.tested - 1);
}

void BacktestText(const stats::BacktestResult& b, int reconstructed, std::ostream& o) {
    o << "backtest of " << b.tested << (b.tested == 1 ? " draw" : " draws") << ", draw " << b.from
      << " of " << IsoDateOfDraw(b.from) << " to " << Through(b)
      << ": six numbers a rule from the ratings as of the draw before; a fair ticket hits "
      << Decimals(stats::kExpectedMatches, 4) << "\n";
    // A backtest may be run with 0 simulations; the line about simulated histories is then left
    // out.
    if (b.simulations > 0)
        o << "against " << b.simulations << " simulated fair histories (seed " << b.seed << ")\n";
    if (const std::string line = stats::ReconstructedLine(reconstructed, b.tested); !line.empty())
        o << line << "\n";
    o << "\n";
    char line[240];
    // The interval takes 17 places here. The rows below build it from two numbers of 7 and the two
    // dots, 16 in all, and make up the difference with a second space before it.
    std::snprintf(line, sizeof line, "%-8s %9s %17s %7s %8s %8s  %s\n", "rule", "mean hits",
                  "95 % interval", "z", "p", "p Holm", "tickets with 0 1 2 3 4 5 6 hits");
    o << line;
    for (const stats::RuleResult& r : b.rules) {
        std::string tickets;
        // Each count brings its own leading space, so the list starts two spaces after p Holm, as
        // its heading does.
        for (const int t : r.tickets) tickets.append(" ").append(std::to_string(t));
        std::snprintf(line, sizeof line, "%-8s %9.4f  %7.4f..%-7.4f %7.2f %8s %8s %s\n",
                      std::string(stats::NameOf(r.rule)).c_str(), r.meanHits, r.ciLow, r.ciHigh,
                      r.z, PValue(r.p).c_str(), PValue(r.pHolm).c_str(), tickets.c_str());
        o << line;
    }
    // One closing line gives the fair counts for comparison. They are taken from the first rule,
    // the number of tested draws being common to the rules; without a rule there is no first
    // element to read, hence the test.
    if (!b.rules.empty()) {
        std::string expected;
        for (const double e : b.rules.front().expectedTickets)
            expected.append(" ").append(Decimals(e, 1));
        // Empty strings in the columns for the interval, z and both p keep the expected counts
        // under the tickets column.
        std::snprintf(line, sizeof line, "%-8s %9.4f %17s %7s %8s %8s %s\n", "fair",
                      stats::kExpectedMatches, "", "", "", "", expected.c_str());
        o << line;
    }
    o << "\n" << b.verdict << "\n";
}

void BacktestCsv(const stats::BacktestResult& b, int reconstructed, std::ostream& o) {
    o << "rule,from,draws_tested,expected_hits,mean_hits,ci_low,ci_high,z,p";
    // Two groups of seven columns, for 0 to 6 hits. The rows write the whole of tickets and
    // expectedTickets, so those must stay seven long and in this order.
    for (int k = 0; k <= 6; ++k) o << ",tickets_" << k;
    for (int k = 0; k <= 6; ++k) o << ",expected_tickets_" << k;
    o << ",p_holm,to,reconstructed_draws,simulations,fair_share\n";
    for (const stats::RuleResult& r : b.rules) {
        o << stats::NameOf(r.rule) << ',' << b.from << ',' << b.tested << ','
          << Decimals(stats::kExpectedMatches, 4) << ',' << Decimals(r.meanHits, 4) << ','
          << Decimals(r.ciLow, 4) << ',' << Decimals(r.ciHigh, 4) << ',' << Decimals(r.z, 4) << ','
          << PValue(r.p);
        for (const int t : r.tickets) o << ',' << t;
        for (const double e : r.expectedTickets) o << ',' << Decimals(e, 4);
        // The share is written only from kFewestForShare simulations on; below that the cell stays
        // empty, and in JSON it is null, so that it is not read as a share of 0.
        o << ',' << PValue(r.pHolm) << ',' << (b.from + b.tested - 1) << ',' << reconstructed << ','
          << b.simulations << ','
          << (b.simulations >= stats::kFewestForShare ? Decimals(b.fairShare, 4) : "") << "\n";
    }
}

void BacktestPerDrawCsv(const stats::BacktestResult& b, std::span<const DrawRecord> draws,
                        std::ostream& o) {
    o << "index,date,reconstructed";
    for (const stats::RuleResult& r : b.rules) o << ',' << stats::NameOf(r.rule);
    o << "\n";
    // t counts the tested draws from 0, and index is the draw's place in the history. hits is read
    // by t but draws by index, so draws must start at the first draw of the store.
    for (int t = 0; t < b.tested; ++t) {
        const int index = b.from + t;
        o << index << ',' << IsoDateOfDraw(index) << ','
          << stats::ReconstructedDraws(draws, index, index);
        // The cast makes the stream print a number even where hits are kept in a character-sized
        // type, which would otherwise come out as a character.
        for (const stats::RuleResult& r : b.rules)
            o << ',' << static_cast<int>(r.hits[static_cast<std::size_t>(t)]);
        o << "\n";
    }
}

void BacktestJson(const stats::BacktestResult& b, int reconstructed, std::ostream& o) {
    o << "{\"from\": " << b.from << ", \"to\": " << (b.from + b.tested - 1)
      << ", \"draws_tested\": " << b.tested
      << ", \"expected_hits\": " << Decimals(stats::kExpectedMatches, 4)
      << ", \"reconstructed_draws\": " << reconstructed << ", \"simulations\": " << b.simulations
      << ", \"seed\": " << b.seed << ", \"fair_share\": "
      << (b.simulations >= stats::kFewestForShare ? Decimals(b.fairShare, 4) : "null")
      << ", \"band_width\": " << Decimals(b.bandWidth, 4) << ", \"rules\": [\n";
    for (std::size_t i = 0; i < b.rules.size(); ++i) {
        const stats::RuleResult& r = b.rules[i];
        // The hits hold one number for each tested draw in order, so element 0 belongs to the draw
        // given as from. JSON thus carries the detail that the CSV gives only in its per-draw
        // form.
        o << "  {\"rule\": \"" << stats::NameOf(r.rule) << "\", \"hits\": [" << Joined(r.hits, ", ")
          << "], \"mean_hits\": " << Decimals(r.meanHits, 4)
          << ", \"ci_low\": " << Decimals(r.ciLow, 4) << ", \"ci_high\": " << Decimals(r.ciHigh, 4)
          << ", \"z\": " << Decimals(r.z, 4) << ", \"p\": " << PValue(r.p)
          << ", \"p_holm\": " << PValue(r.pHolm)
          << ", \"tickets\": " << JsonByK(r.tickets, 0, [](int v) { return std::to_string(v); })
          << ", \"expected_tickets\": "
          << JsonByK(r.expectedTickets, 0, [](double v) { return Decimals(v, 4); });
        o << (i + 1 < b.rules.size() ? "},\n" : "}\n");
    }
    o << "], \"verdict\": " << Quoted(b.verdict) << "}\n";
}

}  // namespace

void WriteChance(const stats::ChanceResult& r, const std::string& latest, int reconstructed,
                 OutputFormat format, std::ostream& out) {
    // The switch has no default, so a compiler that warns about unhandled enum values points here
    // when a format is added.
    switch (format) {
        case OutputFormat::csv: ChanceCsv(r, latest, reconstructed, out); return;
        case OutputFormat::json: ChanceJson(r, latest, reconstructed, out); return;
        case OutputFormat::text: ChanceText(r, latest, reconstructed, out); return;
    }
}

void WriteBacktest(const stats::BacktestResult& r, std::span<const DrawRecord> draws,
                   int reconstructed, OutputFormat format, BacktestRows rows, std::ostream& out) {
    switch (format) {
        case OutputFormat::csv:
            // The choice of rows matters for CSV alone; text and JSON ignore it. The per-draw form
            // does not take the reconstructed total, as each of its rows carries the count for its
            // own draw.
            if (rows == BacktestRows::PerDraw)
                BacktestPerDrawCsv(r, draws, out);
            else
                BacktestCsv(r, reconstructed, out);
            return;
        case OutputFormat::json: BacktestJson(r, reconstructed, out); return;
        case OutputFormat::text: BacktestText(r, reconstructed, out); return;
    }
}

// --- tickets ---------------------------------------------------------------------------

void TicketsWriter::Begin() {
    // Begin comes first, then one Add a ticket, then End. In JSON this opens an object and an
    // array that End closes, so without End the output is not valid JSON. Text needs no opening.
    if (format_ == OutputFormat::json) out_ << "{\"tickets\": [\n";
    if (format_ != OutputFormat::csv) return;
    // Two different tables: one row a win, with the draw and the matched numbers, or one row a
    // ticket with its figures. AddCsv tests the same flag, so the header and the rows agree.
    if (wins_) {
        out_ << "n1,n2,n3,n4,n5,n6,index,date,d1,d2,d3,d4,d5,d6,matches,matched_1,matched_2,"
                "matched_3,matched_4,matched_5,matched_6,reconstructed\n";
        return;
    }
    out_ << "n1,n2,n3,n4,n5,n6,from,to,draws,reconstructed_draws";
    // Nine figures for 3, 4, 5 and 6 matches give 36 columns, from matches_3 to usual_high_6. The
    // figure is the outer loop, and AddCsv must write its nine loops in this same order.
    for (const char* column : {"matches", "expected", "sd", "or_more", "expected_or_more",
                               "sd_or_more", "p_or_more", "usual_low", "usual_high"})
        for (int k = 3; k <= 6; ++k) out_ << ',' << column << '_' << k;
    out_ << "\n";
}

void TicketsWriter::Add(const stats::TicketResult& r) {
    switch (format_) {
        case OutputFormat::csv: AddCsv(r); break;
        case OutputFormat::json: AddJson(r); break;
        case OutputFormat::text: AddText(r); break;
    }
    // Counted after the ticket is written, so AddText and AddJson still see 0 for the first one
    // and put no separator before it.
    ++written_;
}

void TicketsWriter::End() {
    // The last ticket ends without a line break, so one is added here. With no tickets Begin has
    // already broken the line, and the result is an empty array.
    if (format_ == OutputFormat::json) out_ << (written_ > 0 ? "\n" : "") << "]}\n";
}

void TicketsWriter::AddText(const stats::TicketResult& r) {
    std::ostream& o = out_;
    // From the second ticket on, an empty line comes before the heading rather than after the
    // previous ticket, so the output does not end with one.
    o << (written_ == 0 ? "" : "\n") << "ticket " << Joined(r.numbers, " ") << ": " << r.draws
      << (r.draws == 1 ? " draw, " : " draws, ") << IsoDateOfDraw(r.first) << " to "
      << IsoDateOfDraw(r.first + r.draws - 1) << "\n";
    if (const std::string line = stats::ReconstructedLine(r.reconstructed, r.draws); !line.empty())
        o << line << "\n";
    // The index is the number of matches, 0 to 6; the table below shows 3 to 6.
    const std::array<stats::MatchFigures, 7>& f = r.figures;
    char line[200];
    // Prints one line of the table: a label, then four cells that cell(k) makes for k from 3 to 6,
    // each set to the right in nine places. Going through this one function keeps the lines in
    // step.
    auto row = [&](const char* label, auto cell) {
        std::string cells;
        for (std::size_t k = 3; k <= 6; ++k) {
            char c[40];
            std::snprintf(c, sizeof c, " %9s", cell(k).c_str());
            cells += c;
        }
        std::snprintf(line, sizeof line, "  %-11s%s\n", label, cells.c_str());
        o << line;
    };
    row("matches", [](std::size_t k) { return std::to_string(k); });
    row("draws", [&](std::size_t k) { return std::to_string(f[k].exactly); });
    // The more matches, the smaller the expected count, so the decimals grow from 3 for three
    // matches to 6 for six; with fewer, the last columns could show as zero. The first three
    // entries just let k serve as the index and are not read.
    const std::array<int, 7> decimals{0, 0, 0, 3, 4, 5, 6};
    row("fair", [&](std::size_t k) { return Decimals(f[k].expectedExactly, decimals[k]); });
    row("fair sd", [&](std::size_t k) { return Decimals(f[k].sdExactly, decimals[k]); });
    row("or more", [&](std::size_t k) { return std::to_string(f[k].orMore); });
    row("fair", [&](std::size_t k) { return Decimals(f[k].expectedOrMore, decimals[k]); });
    row("fair sd", [&](std::size_t k) { return Decimals(f[k].sdOrMore, decimals[k]); });
    // The usual range is shown as its two ends, such as 40..66.
    row("95 % of", [&](std::size_t k) {
        return std::to_string(f[k].usualLow) + ".." + std::to_string(f[k].usualHigh);
    });
    row("p as good", [&](std::size_t k) { return PValue(f[k].pOrMore); });
    o << "  " << stats::TicketSentence(r) << "\n";
    // The wins, hundreds a ticket on a full store, made in one piece of text and written at once.
    std::string wins;
    // An estimate of 72 characters a win, to spare the string repeated growth. A longer line does
    // no harm, as the string still grows when it must.
    wins.reserve(r.wins.size() * 72);
    for (const stats::TicketWin& w : r.wins) {
        wins.append("  draw ");
        AppendNumber(wins, w.index);
        wins.append(" of ").append(IsoDateOfDraw(w.index)).append(": ");
        AppendNumbers(wins, w.numbers);
        wins.append(", matched ");
        AppendNumbers(wins, w.matched);
        // The mark follows the matched numbers on the same line, and both branches end the line.
        wins.append(w.reconstructed ? ", reconstructed\n" : "\n");
    }
    o.write(wins.data(), static_cast<std::streamsize>(wins.size()));
}

void TicketsWriter::AddCsv(const stats::TicketResult& r) {
    std::ostream& o = out_;
    const std::string ticket = Joined(r.numbers, ",");
    // In this form a ticket without a win adds no row at all, so the number of rows tells nothing
    // about the number of tickets checked.
    if (wins_) {
        for (const stats::TicketWin& w : r.wins) {
            o << ticket << ',' << w.index << ',' << IsoDateOfDraw(w.index) << ','
              << Joined(w.numbers, ",") << ',' << w.matched.size();
            // The header has six matched columns, and a win with fewer matches fills the rest with
            // empty cells: 5, 17 and 30 give 5,17,30 and three empty cells.
            for (std::size_t m = 0; m < 6; ++m)
                o << ',' << (m < w.matched.size() ? std::to_string(w.matched[m]) : "");
            o << ',' << (w.reconstructed ? 1 : 0) << "\n";
        }
        return;
    }
    const std::array<stats::MatchFigures, 7>& f = r.figures;
    // The ticket's numbers joined by commas fill the columns n1 to n6 at once, so they rely on
    // there being six of them.
    o << ticket << ',' << IsoDateOfDraw(r.first) << ',' << IsoDateOfDraw(r.first + r.draws - 1)
      << ',' << r.draws << ',' << r.reconstructed;
    // The loops follow the order of the column names in Begin, one figure for 3 to 6 matches
    // before the next figure starts. Swapping two of them would put values under the wrong heading
    // without an error.
    for (std::size_t k = 3; k <= 6; ++k) o << ',' << f[k].exactly;
    for (std::size_t k = 3; k <= 6; ++k) o << ',' << Decimals(f[k].expectedExactly, 6);
    for (std::size_t k = 3; k <= 6; ++k) o << ',' << Decimals(f[k].sdExactly, 6);
    for (std::size_t k = 3; k <= 6; ++k) o << ',' << f[k].orMore;
    for (std::size_t k = 3; k <= 6; ++k) o << ',' << Decimals(f[k].expectedOrMore, 6);
    for (std::size_t k = 3; k <= 6; ++k) o << ',' << Decimals(f[k].sdOrMore, 6);
    for (std::size_t k = 3; k <= 6; ++k) o << ',' << PValue(f[k].pOrMore);
    for (std::size_t k = 3; k <= 6; ++k) o << ',' << f[k].usualLow;
    for (std::size_t k = 3; k <= 6; ++k) o << ',' << f[k].usualHigh;
    o << "\n";
}

void TicketsWriter::AddJson(const stats::TicketResult& r) {
    std::ostream& o = out_;
    const std::array<stats::MatchFigures, 7>& f = r.figures;
    // Like JsonByK, but it starts at 3 and hands value the whole record for that number of
    // matches, so one helper serves every figure in it.
    auto byK = [&](auto value) {
        std::string text = "{";
        for (std::size_t k = 3; k <= 6; ++k)
            text.append(k == 3 ? "\"" : ", \"")
                .append(std::to_string(k))
                .append("\": ")
                .append(value(f[k]));
        return text + "}";
    };
    // The comma is written before a ticket, from the second on, because tickets arrive one at a
    // time and it is not known here whether another will follow.
    o << (written_ == 0 ? "" : ",\n") << "  {\"numbers\": [" << Joined(r.numbers, ", ")
      << "], \"draws\": " << r.draws << ", \"matches\": "
      << byK([](const stats::MatchFigures& m) { return std::to_string(m.exactly); })
      << ", \"expected\": "
      << byK([](const stats::MatchFigures& m) { return Decimals(m.expectedExactly, 6); })
      << ", \"from\": \"" << IsoDateOfDraw(r.first) << "\", \"to\": \""
      << IsoDateOfDraw(r.first + r.draws - 1) << "\", \"reconstructed_draws\": " << r.reconstructed
      << ", \"sd\": " << byK([](const stats::MatchFigures& m) { return Decimals(m.sdExactly, 6); })
      << ", \"or_more\": "
      << byK([](const stats::MatchFigures& m) { return std::to_string(m.orMore); })
      << ", \"expected_or_more\": "
      << byK([](const stats::MatchFigures& m) { return Decimals(m.expectedOrMore, 6); })
      << ", \"sd_or_more\": "
      << byK([](const stats::MatchFigures& m) { return Decimals(m.sdOrMore, 6); })
      << ", \"p_or_more\": " << byK([](const stats::MatchFigures& m) { return PValue(m.pOrMore); })
      << ", \"usual\": " << byK([](const stats::MatchFigures& m) {
             // The range becomes an array of two, the low end first: 40 and 66 give [40, 66].
             std::string range = "[";
             range.append(std::to_string(m.usualLow)).append(", ");
             return range.append(std::to_string(m.usualHigh)).append("]");
         })
      << ", \"sentence\": " << Quoted(stats::TicketSentence(r)) << ", \"wins\": [";
    // With no wins the loop writes nothing and the array stays empty, but the key is still there.
    for (std::size_t w = 0; w < r.wins.size(); ++w)
        o << (w == 0 ? "" : ", ") << "{\"index\": " << r.wins[w].index << ", \"date\": \""
          << IsoDateOfDraw(r.wins[w].index) << "\", \"numbers\": ["
          << Joined(r.wins[w].numbers, ", ") << "], \"matched\": ["
          << Joined(r.wins[w].matched, ", ")
          << "], \"reconstructed\": " << (r.wins[w].reconstructed ? "true" : "false") << "}";
    // Closes the wins and the ticket but not the line; the next ticket's comma or End adds the
    // line break.
    o << "]}";
}

}  // namespace sortaval::datatool
