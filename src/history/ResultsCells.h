// The cells of a workbook's sheet or of a JSON array of draws, as a text of one line per row
// and a tab between cells, which the results reader reads as it reads a file; and where each
// line's cells stand in the file, for the problems' places.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "history/ResultsFile.h"

namespace sortaval {

struct CellRows {
    std::string text;   // one line per row, cells separated by tabs
    std::string sheet;  // the sheet's name, for a workbook
    // For each line of text: the sheet's row (a workbook), or where its places start in places
    // (JSON).
    std::vector<int> rows;
    // JSON: for each line, the line and column of its object, then those of each of its cells.
    std::vector<std::pair<int, int>> places;

    // Appends a cell to the last line: tabs and line ends inside become spaces, and a cell that
    // starts with a quote is quoted.
    void AddCell(std::string_view cell, bool first);
};

// Appends a cell to a line of text as AddCell does.
void AppendCell(std::string& text, std::string_view cell, bool first);

// More than a results file of a full store needs: cells' text beyond it is refused.
constexpr std::size_t kMaxCellText = 16u << 20;

// The sheet of a .xlsx or .ods workbook given by name, else every sheet with cells in order,
// or nothing with problem set (ResultsWorkbook.cpp).
std::optional<std::vector<CellRows>> WorkbookSheets(std::string_view bytes,
                                                    const std::string& sheet, std::string& problem);
// The objects of a JSON array of draws (ResultsJson.cpp).
std::optional<CellRows> JsonCells(std::string_view text, ResultsProblem& problem);

// What becomes of the lines below the table that are not draws: skipped (a text file's
// closing lines) or each a problem (cells read from a workbook or JSON, with their places).
enum class LinesBelow { Skipped, Problems };
// Reads text as ReadResults does a text file, the lines below the table as below says.
ResultsTable ReadText(std::string_view text, const ResultsOptions& options, LinesBelow below);
// Reads the cells' text, with the problems and draws at their places in the file.
ResultsTable ReadCells(const CellRows& cells, const ResultsOptions& options);
// "Draws!B2", "'Lotto 6 aus 49'!B2".
std::string CellName(const std::string& sheet, int row, int column);

}  // namespace sortaval
