// Results files read into draws and problems: text, workbooks and JSON, as results sites and
// spreadsheets publish them (history layer, the model: it stands on no other layer).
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
// or without a byte-order mark, or UTF-16 with one; LF, CRLF or CR line ends; fields separated
// by commas, semicolons, tabs or runs of spaces; fields in double quotes with "" inside; rows of
// empty fields skipped, and lines below the table that are not draws (a total, footnotes).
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
    int line = 0;  // 0 for the file as a whole; a workbook's row
    int column = 0;
    std::string text;
    std::string where = {};  // a workbook's cell ("Draws!B2"), shown in place of line:column
};

struct ResultsTable {
    std::vector<ResultsDraw> draws;  // by index, each once, without gaps when there is no problem
    std::vector<std::string> ignoredColumns;  // names from the header, in file order
    std::vector<ResultsProblem> problems;     // by line and column
    std::size_t moreProblems = 0;             // found after the first thousand, counted only
    // Lines for the user about how the file was read: the columns found by their content, the
    // order of day and month when it was a guess.
    std::vector<std::string> notes;
    // A line of the summary for rows below the table that are not draws: "skipped 2 lines after
    // the table, from line 703"; empty when there are none.
    std::string skipped;
    std::string sheet;  // the workbook's sheet the draws were read from; empty for text
};

struct ResultsOptions {
    DateOrder order = DateOrder::fromColumn;
    std::string sheet = {};  // of a workbook, by name; the first with cells when empty
    // The cells' separator of a text made of cells (a workbook's or a JSON array's); found
    // line by line when 0.
    char separator = 0;
};

// A results file's bytes: text (UTF-8, Windows-1252 or UTF-16 with a byte-order mark), a
// workbook (.xlsx or .ods: see ResultsWorkbook.h) or a JSON array of draws (ResultsJson.h).
ResultsTable ReadResults(std::string_view bytes, const ResultsOptions& options = {});

// A problem at a draw's line and column, or the cell there when the table is a workbook's.
ResultsProblem ProblemAt(const ResultsTable& table, int line, int column, std::string text);

// One "file:line:column: problem" line ("file:Sheet!B2: problem" for a cell) per problem, at most
// limit of them, then a line "and N more problems" for the rest and the alsoCounted ones.
std::string FormatProblems(const std::string& file, const std::vector<ResultsProblem>& problems,
                           std::size_t alsoCounted = 0, std::size_t limit = 50);

// "10 11 18 22 28 36".
std::string NumbersText(const DrawRecord& numbers);

}  // namespace sortaval
