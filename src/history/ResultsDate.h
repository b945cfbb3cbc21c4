// Dates of results files in their published forms, the order of day and month decided from a
// whole column of them, and the small text helpers the reader shares with the dates.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sortaval {

namespace text {

inline char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
std::string ToLower(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string_view Trim(std::string_view s);
// A whole number of at most nine digits, nothing else.
bool ParseWhole(std::string_view s, int& value);
bool IsUtf8(std::string_view s);
// The text as UTF-8: as it is when it is UTF-8, else read as Windows-1252 (which Latin-1
// text also reads as), the encoding spreadsheets save in.
std::string AsUtf8(std::string_view s);
// Text of the file in a message, in quotes, as UTF-8; a long one is cut at a character's start.
std::string Quoted(std::string_view s);

}  // namespace text

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Month first (02/19/1997, as the game's results are published) or day first (19/02/1997),
// for numeric dates with the year last; fromColumn decides it from the dates themselves.
enum class DateOrder { fromColumn, monthFirst, dayFirst };

// What a date's form leaves open: the order of the first two fields of a numeric date with
// the year last.
struct DateForm {
    bool orderOpen = false;
    int first = 0;
    int second = 0;
    int year = 0;
    bool dotted = false;  // 19.02.1997
};

// A date in one of the published forms: 1997-02-19, 1997/02/19, 19970219; 02/19/1997,
// 2/19/1997, 02-19-97 or 19.02.1997 (in order, month first for fromColumn); Feb 19, 1997,
// February 19, 1997, 19 February 1997, 19-Feb-1997 or 19-Feb-97, with or without a leading
// weekday and a time of day after it. Two-digit years 90..99 are 1990..1999, 00..89 are
// 2000..2089. On failure returns nothing and sets problem to a sentence about text; form, when
// given, is set for dates of the numeric forms also when they fail.
std::optional<CalendarDate> ParseResultsDate(std::string_view text, DateOrder order,
                                             std::string& problem, DateForm* form = nullptr);

// Whether text reads as a date in either order, or has a date's numeric shape with a fault
// (1997-02-30): a cell that is a date, not a column's name.
bool LooksLikeDate(std::string_view text);

// Whether a word names a month or a weekday, in one of the languages the dates are read in
// ("Feb", "févr.", "Mittwoch").
bool NamesMonthOrWeekday(std::string_view word);

// The draw index of a date, or -1 with problem set when no draw of a store is held that day.
int DrawIndexOfResultsDate(const CalendarDate& date, std::string& problem);

// The index of a date given on its own, as a command's option is, among a store's first
// drawCount draws, or -1 with problem set. Without a given order, day or month first is read
// as in a column of this one date, so that an option reads a date as a file's column would.
int DrawIndexOfGivenDate(std::string_view text, DateOrder order, int drawCount,
                         std::string& problem);

// A bound of a range of dates given as an option, which need not be a draw day: the index of
// the first draw on or after the date (onOrAfter), or of the last on or before it; -1 when
// that is before the first draw, an index past the store when after its latest draw. Nothing
// with problem set when text is no date; the date itself in date.
enum class DateBound { onOrAfter, onOrBefore };
std::optional<int> DrawIndexNearGivenDate(std::string_view text, DateOrder order, DateBound bound,
                                          CalendarDate& date, std::string& problem);

// The order of a column of dates: a first field above 12 in any row means day first, a second
// above 12 month first, dotted dates are day first; when every date could be either, the
// reading under which every date is a draw day; when both are, month first, with a note.
class DateColumnOrder {
public:
    void Add(const DateForm& form, int line, std::string_view text);
    DateOrder Decided() const;
    // Whether a row needs one order.
    bool Decisive() const { return dayFirstRows_ > 0 || monthFirstRows_ > 0; }
    // Whether some rows need day first and others month first.
    bool Contradicts() const { return dayFirstRows_ > 0 && monthFirstRows_ > 0; }
    // For a date that reads only in the other order than the one decided: the problem that
    // names it and a row of the decided order.
    std::string ContradictionOf(std::string_view text) const;
    // A line for the user when the order was a guess: both readings give draw days.
    std::string Note() const;

private:
    struct Example {
        int line = 0;
        std::string text;
        std::string iso;  // read month first
    };
    int dayFirstRows_ = 0;
    int monthFirstRows_ = 0;
    Example dayFirstExample_, monthFirstExample_, openExample_;
    bool open_ = false;  // a row whose order is open
    bool dotted_ = false;
    bool monthFirstDrawDays_ = true;
    bool dayFirstDrawDays_ = true;
};

// 1997-02-19.
std::string IsoDate(int year, int month, int day);
std::string IsoDateOfDraw(int index);
// Saturday 1990-01-27.
std::string DayOfDraw(int index);

}  // namespace sortaval
