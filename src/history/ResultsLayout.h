// How a results file lays out its columns: a header's names, a line without a header, or what
// the rows hold; and the six numbers of one field.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/ResultsFields.h"

namespace sortaval::results {

bool IsEmptyRow(const std::vector<Field>& fields);
// The number of fields without the empty ones at the end (one at least).
std::size_t WithoutTrailingEmpty(const std::vector<Field>& fields);

// The numbers of one field: six of them, then perhaps a bonus after "+" or a word ("Bonus 3"),
// or in parentheses or brackets ("(3)"), which is not part of the draw.
struct NumberToken {
    std::string_view text;
    std::size_t at = 0;
};
struct FieldNumbers {
    std::array<NumberToken, 7> tokens;  // the first min(count, 7) are set
    std::size_t count = 0;
    std::string_view marker;  // "+", the word the bonus follows, "(...)" or "[...]"; or empty
};
FieldNumbers TokensOf(std::string_view text);

// A header's cells do not read as data: none is a date, not all are numbers, and a cell that
// starts with a digit is a short name ("1", "1st"), not a value.
bool IsHeaderRow(const std::vector<Field>& fields);

struct Layout {
    int index = -1;
    int date = -1;
    int numbers = -1;                                // one field of six numbers
    std::array<int, 6> six{-1, -1, -1, -1, -1, -1};  // six fields, one number each
    bool sixFields = false;
    std::size_t fields = 0;  // fields per line: the header's, or the first line's
    std::size_t needed = 0;  // fields a line must have to reach every column read
    bool header = false;
    int firstLine = 0;  // the line the layout was taken from

    bool HasNumbers() const { return sixFields || numbers >= 0; }
    bool Uses(int i) const;
};

std::size_t NeededFields(const Layout& layout);

// The columns a header of these names (in lower case) names; those it does not name stay -1.
Layout LayoutOfHeader(const std::vector<std::string>& names);
// What a header that names no dates or no numbers lacks.
std::string HeaderProblem(const Layout& layout);

// The layout of a file without a header, from its first line: [index,]date,n1..n6, or the
// same with the six numbers in one field; nothing for another line.
std::optional<Layout> LayoutOfFirstLine(const std::vector<Field>& fields);
std::string FirstLineProblem(std::size_t fields, char separator);

// What the rows hold, column by column: how many read as a date, as six numbers, as one. The
// first rows tell, as a file's columns hold the same all through.
constexpr int kContentRows = 1000;
struct ColumnContent {
    std::vector<int> dates, sixes, ones;
    int rows = 0;

    void Add(const std::vector<Field>& fields);
    // Most rows: a column that holds a value in more than half of them.
    bool Most(int count) const { return count * 2 > rows; }
};

// Fills in the columns the header left open from the rows' content; false when one is not
// found. names are the header's, in lower case (none without a header).
bool FindByContent(const ColumnContent& content, const std::vector<std::string>& names,
                   Layout& layout);

// "dates from column 2 "Ziehungsdatum", numbers from columns 3-8".
std::string ColumnsNote(const Layout& layout, const std::vector<std::string>& names);

}  // namespace sortaval::results
