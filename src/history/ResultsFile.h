#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/DrawHistory.h"

namespace sortaval {

// Results files as results sites and spreadsheets publish them: UTF-8 with or without a
// byte-order mark; LF, CRLF or CR line ends; fields separated by commas, semicolons or tabs;
// fields in double quotes with "" inside. With a header line, the dates are the column whose
// name contains "date", the numbers either one column whose name contains "number" (six
// numbers separated by spaces, commas or dashes) or six columns named stem1 .. stem6, and a
// column "index" must agree with the dates; other columns are ignored. Without a header a
// line is [index,]date,n1..n6. Rows come in any order; the draw calendar gives each date its
// draw index.

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// A date in one of the published forms: 1997-02-19; 02/19/1997 or 2/19/1997 (month first, or
// day first when dayFirst); Feb 19, 1997 or February 19, 1997, with or without a leading
// weekday. On failure returns nothing and sets problem to a sentence about text.
std::optional<CalendarDate> ParseResultsDate(std::string_view text, bool dayFirst,
                                             std::string& problem);

// The draw index of a date, or -1 with problem set when no draw of a store is held that day.
int DrawIndexOfResultsDate(const CalendarDate& date, std::string& problem);

struct ResultsDraw {
    int index = 0;
    DrawRecord numbers{};  // ascending
    int line = 0;
    int column = 0;  // of the field that gave the index: the date, else the index
};

struct ResultsProblem {
    int line = 0;  // 0 for the file as a whole
    int column = 0;
    std::string text;
};

struct ResultsTable {
    std::vector<ResultsDraw> draws;  // by index, each once, without gaps when there is no problem
    std::vector<std::string> ignoredColumns;  // names from the header, in file order
    std::vector<ResultsProblem> problems;     // by line and column
    std::size_t moreProblems = 0;             // found after the first thousand, counted only
};

struct ResultsOptions {
    bool dayFirst = false;
};

ResultsTable ReadResults(std::string_view text, const ResultsOptions& options = {});

// One "file:line:column: problem" line per problem, at most limit of them, then a line
// "and N more problems" for the rest and the alsoCounted ones.
std::string FormatProblems(const std::string& file, const std::vector<ResultsProblem>& problems,
                           std::size_t alsoCounted = 0, std::size_t limit = 50);

// 1997-02-19.
std::string IsoDate(int year, int month, int day);
std::string IsoDateOfDraw(int index);
// "10 11 18 22 28 36".
std::string NumbersText(const DrawRecord& numbers);

}  // namespace sortaval
