#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/DrawHistory.h"
#include "history/ResultsDate.h"

namespace sortaval {

// Results files as results sites and spreadsheets publish them: UTF-8 (or Windows-1252) with
// or without a byte-order mark; LF, CRLF or CR line ends; fields separated by commas,
// semicolons or tabs; fields in double quotes with "" inside; rows of empty fields skipped.
// With a header line, the dates are the column whose name contains "date", the numbers either
// one column whose name contains "number" (six numbers separated by spaces, commas or dashes,
// perhaps a bonus after a "+" or a word) or six columns named stem1 .. stem6, and a column
// "index" must agree with the dates; other columns are ignored. Columns the header does not
// name are found by their content, as are those of a line without a header that is not
// [index,]date,n1..n6. Rows come in any order; the draw calendar gives each date its draw index.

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
    // Lines for the user about how the file was read: the columns found by their content, the
    // order of day and month when it was a guess.
    std::vector<std::string> notes;
};

struct ResultsOptions {
    DateOrder order = DateOrder::fromColumn;
};

ResultsTable ReadResults(std::string_view text, const ResultsOptions& options = {});

// One "file:line:column: problem" line per problem, at most limit of them, then a line
// "and N more problems" for the rest and the alsoCounted ones.
std::string FormatProblems(const std::string& file, const std::vector<ResultsProblem>& problems,
                           std::size_t alsoCounted = 0, std::size_t limit = 50);

// "10 11 18 22 28 36".
std::string NumbersText(const DrawRecord& numbers);

}  // namespace sortaval
