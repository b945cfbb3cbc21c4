// The lines of a results file and the fields of a line: separated by commas, semicolons, tabs
// or runs of spaces, in double quotes where needed, with "" inside.
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace sortaval {

struct Line {
    std::string_view text;
    int number = 0;
};

// The lines of a text one at a time, so that a file of many empty lines costs no memory; a
// line ends at LF, CRLF or CR.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    bool Next(Line& line);

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int number_ = 0;
};

// Character column (1-based) of a byte offset of a line: of UTF-8, else of one byte a
// character (Windows-1252).
int ColumnAt(std::string_view line, std::size_t offset);

struct Field {
    std::string_view text;   // without quotes and surrounding blanks
    std::size_t offset = 0;  // byte offset of text in the line
    bool exact = true;       // text is the line's bytes from offset on (no "" inside)
};

// More fields than any results layout has: a line beyond it is not a table's row.
constexpr std::size_t kMaxFields = 1000;

class FieldSplitter {
public:
    explicit FieldSplitter(char separator) : separator_(separator) {}

    // Splits a line; on a quoting fault or too many fields returns false with problem and the
    // byte offset at set. The fields' texts stay valid until the next call.
    bool Split(std::string_view line, std::vector<Field>& fields, std::string& problem,
               std::size_t& at);
    char Separator() const { return separator_; }

private:
    bool SplitAtBlanks(std::string_view line, std::vector<Field>& fields, std::string& problem,
                       std::size_t& at);

    char separator_;                    // ' ' for columns separated by runs of blanks
    std::deque<std::string> unquoted_;  // texts of fields with "" inside, for this line
};

// Tab, else semicolon, else comma: the first of them outside quotes in the line; runs of blanks
// (' ') when none of them separates and blanks stand between words, the commas of dates aside
// ("Feb 19, 1997 10 11 18 22 28 36").
char SeparatorOf(std::string_view line);

}  // namespace sortaval
