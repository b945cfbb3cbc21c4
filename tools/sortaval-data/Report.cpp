// The figures of the analysis screens for every number, as CSV or JSON, computed by the same
// analyses the screens paint from.
#include <array>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "DataCommands.h"
#include "analyses/FrequencyAnalysis.h"
#include "analyses/OverdueAnalysis.h"
#include "analyses/RegressionAnalysis.h"
#include "analyses/SkippingAnalysis.h"
#include "history/Calendar.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "history/ResultsDate.h"
#include "history/ResultsFile.h"

namespace sortaval::datatool {

namespace {

// Indexed by the period number itself, from kPastTwoYears to kPastSixWeeks; slot 0 is empty so
// that no index needs shifting. The names become part of the CSV header and the JSON keys.
constexpr std::array<const char*, 6> kPeriodNames{
    "", "past_2_years", "past_year", "past_6_months", "past_3_months", "past_6_weeks"};
// One unit of the 'OVERDUE' chart's 0..10 scale, in pixels.
constexpr double kOverdueUnit = 33.0;
// Has to match, character for character, what RegressionRowTexts writes once its padding is gone;
// otherwise the dashes would land in the JSON as a bare value, which is not valid there.
constexpr const char* kUndefined = "--.---";

// The overdue and regression figures are kept as finished text, so that CSV and JSON show the same
// digits.
struct NumberFigures {
    int number = 0;
    std::array<int, 6> count{};  // periods 1..5
    SkipRecord skips;
    std::string overdueScore;
    std::string overdueBar;
    std::array<std::string, 6> factor;       // as the regression screen writes them
    std::array<std::string, 6> correlation;  // kUndefined when the number was drawn in none or all
};

// Drops leading spaces: "  0.123" gives "0.123". For an empty text or one of spaces only,
// find_first_not_of returns npos, at which substr would throw; min turns that into the size and
// the result is empty.
std::string Unpadded(const std::string& text) {
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// Frequencies and the overdue chart are worked out once for all numbers, the regression once for
// each number; the loop then picks out the entries of number n. The result is in order of number,
// 1 to 44.
std::vector<NumberFigures> Figures(const DrawHistory& history) {
    const RecentDraws recent(history);
    std::array<FrequencyAnalysis, 6> frequency;
    for (int p = kPastTwoYears; p <= kPastSixWeeks; ++p)
        frequency[static_cast<std::size_t>(p)] = AnalyzeFrequency(recent, p);
    const OverdueChart overdue = AnalyzeOverdue(recent);
    const std::span<const DrawRecord> draws(history.Draws());

    std::vector<NumberFigures> figures;
    for (int n = 1; n <= 44; ++n) {
        NumberFigures f;
        f.number = n;
        const RegressionAnalysis regression = AnalyzeRegression(recent, n);
        for (int p = kPastTwoYears; p <= kPastSixWeeks; ++p) {
            const auto i = static_cast<std::size_t>(p);
            f.count[i] = frequency[i].count[static_cast<std::size_t>(n)];
            const std::array<RowText, 9> texts = RegressionRowTexts(regression.fits[i], p);
            // The correlation is taken from row 2 and the factor from row 5 of the regression
            // texts, by position, so a change in the order of those rows has to be followed here.
            f.correlation[i] = Unpadded(texts[2].text);
            f.factor[i] = Unpadded(texts[5].text);
        }
        f.skips = SkipRecordOf(draws, n);
        f.overdueScore = Fixed(overdue.score[static_cast<std::size_t>(n)], 4);
        // Turns pixels back into the chart's scale: a bar of 165 gives 165 / 33 = 5.00.
        f.overdueBar = Fixed(overdue.barHeight[static_cast<std::size_t>(n)] / kOverdueUnit, 2);
        figures.push_back(std::move(f));
    }
    return figures;
}

// Empty for a number not drawn yet, which becomes an empty cell in CSV and null in JSON.
std::string LastDrawn(const NumberFigures& f) {
    return f.skips.lastDrawn < 0 ? std::string() : IsoDateOfDraw(f.skips.lastDrawn);
}

// A figure the screen has none of is an empty cell, which a spreadsheet keeps a number column.
std::string CsvNumber(const std::string& text) {
    return text == kUndefined ? std::string() : text;
}

// Every row says what draw its figures are as of: a spreadsheet has no comment lines.
void WriteCsv(const std::vector<NumberFigures>& figures, int lastIndex, std::ostream& out) {
    std::string asOf = ",";
    asOf += std::to_string(lastIndex);
    asOf += ',';
    asOf += IsoDateOfDraw(lastIndex);
    // Header and rows run through the periods in the same order and have to be changed together:
    // the number, 5 counts, 5 figures on skips and overdue, 10 factors and correlations, and 2 for
    // the draw make 23 columns.
    out << "number";
    for (int p = kPastTwoYears; p <= kPastSixWeeks; ++p)
        out << ',' << kPeriodNames[static_cast<std::size_t>(p)];
    out << ",last_drawn,draws_since,longest_skip,overdue_score,overdue_bar";
    for (int p = kPastTwoYears; p <= kPastSixWeeks; ++p)
        out << ",factor_" << kPeriodNames[static_cast<std::size_t>(p)] << ",correlation_"
            << kPeriodNames[static_cast<std::size_t>(p)];
    out << ",as_of_draw,as_of_date\n";
    for (const NumberFigures& f : figures) {
        out << f.number;
        for (int p = kPastTwoYears; p <= kPastSixWeeks; ++p)
            out << ',' << f.count[static_cast<std::size_t>(p)];
        out << ',' << LastDrawn(f) << ',' << f.skips.runningSkip << ',' << f.skips.longestSkip
            << ',' << f.overdueScore << ',' << f.overdueBar;
        for (int p = kPastTwoYears; p <= kPastSixWeeks; ++p)
            out << ',' << CsvNumber(f.factor[static_cast<std::size_t>(p)]) << ','
                << CsvNumber(f.correlation[static_cast<std::size_t>(p)]);
        out << asOf << "\n";
    }
}

// Adds quotes without escaping anything, which is enough for the ISO date it is given.
std::string JsonText(const std::string& text) {
    return text.empty() ? "null" : "\"" + text + "\"";
}
// Left without quotes, so that a reader gets a number and not a string.
std::string JsonNumber(const std::string& text) {
    return text == kUndefined ? "null" : text;
}

void WriteJson(const std::vector<NumberFigures>& figures, int lastIndex, std::ostream& out) {
    // lastIndex counts from 0, so a last index of 207 means 208 draws.
    out << "{\"draws\": " << lastIndex + 1 << ", \"latest\": \"" << IsoDateOfDraw(lastIndex)
        << "\", \"numbers\": [\n";
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const NumberFigures& f = figures[i];
        out << "  {\"number\": " << f.number;
        for (int p = kPastTwoYears; p <= kPastSixWeeks; ++p)
            out << ", \"" << kPeriodNames[static_cast<std::size_t>(p)]
                << "\": " << f.count[static_cast<std::size_t>(p)];
        out << ", \"last_drawn\": " << JsonText(LastDrawn(f))
            << ", \"draws_since\": " << f.skips.runningSkip
            << ", \"longest_skip\": " << f.skips.longestSkip
            << ", \"overdue_score\": " << f.overdueScore << ", \"overdue_bar\": " << f.overdueBar;
        for (int p = kPastTwoYears; p <= kPastSixWeeks; ++p) {
            const auto k = static_cast<std::size_t>(p);
            out << ", \"factor_" << kPeriodNames[k] << "\": " << JsonNumber(f.factor[k])
                << ", \"correlation_" << kPeriodNames[k] << "\": " << JsonNumber(f.correlation[k]);
        }
        // JSON allows no comma after the last element.
        out << (i + 1 < figures.size() ? "},\n" : "}\n");
    }
    out << "]}\n";
}

// The index of the draw that --at names, or -1 with problem set.
int AtIndex(const std::string& at, DateOrder order, int drawCount, std::string& problem) {
    const int index = DrawIndexOfGivenDate(at, order, drawCount, problem);
    if (index < 0) return -1;
    // Draws 0 to 207 are the first 208, so index 207 is the earliest that will do and 206 is
    // refused.
    if (index < kRingSlots - 1) {
        problem = "the figures need the 208 draws up to the date; the earliest date is " +
                  IsoDateOfDraw(kRingSlots - 1);
        return -1;
    }
    return index;
}

}  // namespace

int Report(const ReportOptions& options, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<DrawHistory> history = HistoryStore::Load(options.image, error);
    if (!history) return Fail(err, error);
    int last = history->DrawCount() - 1;
    if (!options.at.empty()) {
        last = AtIndex(options.at, OrderOf(options.dayFirst, options.monthFirst),
                       history->DrawCount(), error);
        if (last < 0) return Fail(err, "--at " + options.at + ": " + error);
        // The analyses are given no date; an earlier one is served by a history cut off after its
        // draw. With 300 draws and last at 250, draws 0 to 250 are copied, 251 in all. When the
        // date names the latest draw, nothing is cut.
        if (last + 1 < history->DrawCount()) {
            const std::vector<DrawRecord> upTo(history->Draws().begin(),
                                               history->Draws().begin() + last + 1);
            history = DrawHistory::FromDraws(upTo, error);
        }
    }
    const std::vector<NumberFigures> figures = Figures(*history);
    if (options.format == ReportFormat::json)
        WriteJson(figures, last, out);
    else
        WriteCsv(figures, last, out);
    // Buffered output may fail only when it is written out, so the flush comes before the test.
    out.flush();
    if (!out) return Fail(err, "cannot write the report to standard output");
    return 0;
}

}  // namespace sortaval::datatool
