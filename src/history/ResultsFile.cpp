#include "history/ResultsFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdio>
#include <deque>
#include <map>

#include "history/Calendar.h"

namespace sortaval {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr const char* kDateForms = "write dates as 1997-02-19, 02/19/1997 or Feb 19, 1997";

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Between the six numbers of one field.
bool IsNumberSeparator(char c) {
    return c == ' ' || c == ',' || c == '-' || c == '\t';
}

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Text of the file in a message, in quotes; a long one is cut (at a character's start).
std::string Quoted(std::string_view s) {
    constexpr std::size_t kShown = 40;
    if (s.size() <= kShown) return "\"" + std::string(s) + "\"";
    std::size_t cut = kShown - 3;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + std::string(s.substr(0, cut)) + "...\"";
}

// A whole number of at most nine digits, nothing else.
bool ParseWhole(std::string_view s, int& value) {
    if (s.empty() || s.size() > 9) return false;
    value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Month 1..12 of a full or three-letter name (a trailing dot allowed), else 0.
int MonthOfName(std::string_view word) {
    if (!word.empty() && word.back() == '.') word.remove_suffix(1);
    for (int m = 1; m <= 12; ++m) {
        const std::string_view name = MonthNames[m];
        if (EqualsNoCase(word, name) || (word.size() == 3 && EqualsNoCase(word, name.substr(0, 3))))
            return m;
        if (m == 9 && EqualsNoCase(word, "Sept")) return m;
    }
    return 0;
}

// Weekday 0..6 of a full or three-letter name, else -1.
int WeekdayOfName(std::string_view word) {
    if (!word.empty() && word.back() == '.') word.remove_suffix(1);
    for (int d = 0; d < 7; ++d) {
        const std::string_view name = WeekdayNames[d];
        if (EqualsNoCase(word, name) || (word.size() == 3 && EqualsNoCase(word, name.substr(0, 3))))
            return d;
    }
    return -1;
}

// Splits text into words of letters and of digits, dropping spaces, commas and dots between.
std::vector<std::string_view> DateWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsAlpha(c) || IsDigit(c)) {
            const bool alpha = IsAlpha(c);
            std::size_t end = i;
            while (end < text.size() && (alpha ? IsAlpha(text[end]) : IsDigit(text[end]))) ++end;
            if (alpha && end < text.size() && text[end] == '.') ++end;
            words.push_back(text.substr(i, end - i));
            i = end;
        } else if (c == ' ' || c == ',' || c == '\t') {
            ++i;
        } else {
            return {};
        }
    }
    return words;
}

int FullYear(int year, std::size_t digits) {
    if (digits == 2) return year >= 90 ? 1900 + year : 2000 + year;
    return year;
}

bool CheckDate(std::string_view text, const CalendarDate& date, bool dayFirst,
               std::string& problem) {
    if (date.month < 1 || date.month > 12) {
        problem = "the date " + Quoted(text) + " has no month " + std::to_string(date.month);
        if (!dayFirst && date.day >= 1 && date.day <= 12)
            problem += "; for dates written day first (19/02/1997) add --day-first";
        return false;
    }
    if (date.day < 1 || date.day > MonthLength(date.month, date.year)) {
        problem = "the date " + Quoted(text) + " is not a date: " + MonthNames[date.month] + " " +
                  std::to_string(date.year) + " has " +
                  std::to_string(MonthLength(date.month, date.year)) + " days";
        return false;
    }
    return true;
}

std::optional<CalendarDate> ParseNumericDate(std::string_view text, bool dayFirst,
                                             std::string& problem) {
    std::array<std::string_view, 3> parts;
    std::size_t count = 0;
    std::size_t start = 0;
    char separator = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && IsDigit(text[i])) continue;
        if (i < text.size()) {
            const char c = text[i];
            if (c != '-' && c != '/' && c != '.') return std::nullopt;
            if (separator != 0 && c != separator) return std::nullopt;
            separator = c;
        }
        if (count == 3 || i == start) return std::nullopt;
        parts[count++] = text.substr(start, i - start);
        start = i + 1;
    }
    if (count != 3) return std::nullopt;
    int a = 0, b = 0, c = 0;
    if (!ParseWhole(parts[0], a) || !ParseWhole(parts[1], b) || !ParseWhole(parts[2], c))
        return std::nullopt;
    CalendarDate date;
    if (parts[0].size() == 4) {  // year first: 1997-02-19
        if (parts[1].size() > 2 || parts[2].size() > 2) return std::nullopt;
        date = {a, b, c};
    } else {
        if (parts[0].size() > 2 || parts[1].size() > 2 ||
            (parts[2].size() != 4 && parts[2].size() != 2))
            return std::nullopt;
        const int year = FullYear(c, parts[2].size());
        date = dayFirst ? CalendarDate{year, b, a} : CalendarDate{year, a, b};
    }
    if (!CheckDate(text, date, dayFirst, problem)) return std::nullopt;
    return date;
}

std::optional<CalendarDate> ParseWordDate(std::string_view text, std::string& problem) {
    std::vector<std::string_view> words = DateWords(text);
    int weekday = -1;
    if (words.size() == 4) {
        weekday = WeekdayOfName(words[0]);
        if (weekday < 0) return std::nullopt;
        words.erase(words.begin());
    }
    if (words.size() != 3) return std::nullopt;
    int day = 0, year = 0, month = MonthOfName(words[0]);
    std::string_view dayWord = words[1], yearWord = words[2];
    if (month == 0) {  // 19 February 1997
        month = MonthOfName(words[1]);
        dayWord = words[0];
    }
    if (month == 0 || dayWord.size() > 2 || !ParseWhole(dayWord, day) ||
        (yearWord.size() != 4 && yearWord.size() != 2) || !ParseWhole(yearWord, year))
        return std::nullopt;
    const CalendarDate date{FullYear(year, yearWord.size()), month, day};
    if (!CheckDate(text, date, false, problem)) return std::nullopt;
    if (weekday >= 0 && WeekdayOf(date.year, date.month, date.day) != weekday) {
        problem = "the date " + Quoted(text) + " names a " + WeekdayNames[weekday] + ", but " +
                  IsoDate(date.year, date.month, date.day) + " is a " +
                  WeekdayNames[WeekdayOf(date.year, date.month, date.day)];
        return std::nullopt;
    }
    return date;
}

// The date without a time of day after it, as spreadsheets write dates: "2/19/1997 12:00:00
// AM", "1997-02-19 00:00", "1997-02-19T00:00:00".
std::string_view WithoutTime(std::string_view text) {
    std::string_view rest = text;
    if (rest.size() > 2 && (EqualsNoCase(rest.substr(rest.size() - 2), "AM") ||
                            EqualsNoCase(rest.substr(rest.size() - 2), "PM")))
        rest = Trim(rest.substr(0, rest.size() - 2));
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return text;
    const std::size_t start = rest.find_last_of(" T", colon);
    if (start == std::string_view::npos || start == 0) return text;
    for (const char c : rest.substr(start + 1))
        if (!IsDigit(c) && c != ':' && c != '.') return text;
    return Trim(rest.substr(0, start));
}

// --- lines and fields ---------------------------------------------------------------------

struct Line {
    std::string_view text;
    int number = 0;
};

// Every line with its number; a line ends at LF, CRLF or CR.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    lines.reserve(text.size() / 24 + 1);
    int number = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') continue;
        lines.push_back({text.substr(start, i - start), number++});
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back({text.substr(start), number});
    return lines;
}

// Character column (1-based) of a byte offset of a UTF-8 line.
int ColumnAt(std::string_view line, std::size_t offset) {
    int column = 1;
    for (std::size_t i = 0; i < offset && i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    return column;
}

struct Field {
    std::string_view text;   // without quotes and surrounding blanks
    std::size_t offset = 0;  // byte offset of text in the line
    bool exact = true;       // text is the line's bytes from offset on (no "" inside)
};

class FieldSplitter {
public:
    explicit FieldSplitter(char separator) : separator_(separator) {}

    // Splits a line; on a quoting fault returns false with problem and column set.
    bool Split(std::string_view line, std::vector<Field>& fields, std::string& problem,
               std::size_t& at) {
        fields.clear();
        unquoted_.clear();
        std::size_t pos = 0;
        while (true) {
            while (pos < line.size() && line[pos] != separator_ && IsBlank(line[pos])) ++pos;
            Field field;
            if (pos < line.size() && line[pos] == '"') {
                const std::size_t open = pos++;
                const std::size_t start = pos;
                bool escaped = false;
                while (true) {
                    if (pos >= line.size()) {
                        problem = "the quote that opens this field is not closed on its line";
                        at = open;
                        return false;
                    }
                    if (line[pos] == '"') {
                        if (pos + 1 < line.size() && line[pos + 1] == '"') {
                            escaped = true;
                            pos += 2;
                            continue;
                        }
                        break;
                    }
                    ++pos;
                }
                std::string_view content = line.substr(start, pos - start);
                ++pos;  // the closing quote
                while (pos < line.size() && line[pos] != separator_ && IsBlank(line[pos])) ++pos;
                if (pos < line.size() && line[pos] != separator_) {
                    problem = "unexpected text after the closing quote of this field";
                    at = pos;
                    return false;
                }
                if (escaped) {
                    std::string& text = unquoted_.emplace_back();
                    for (std::size_t i = 0; i < content.size(); ++i) {
                        text += content[i];
                        if (content[i] == '"') ++i;
                    }
                    content = text;
                    field.exact = false;
                }
                const std::string_view trimmed = Trim(content);
                field.text = trimmed;
                field.offset =
                    start +
                    (field.exact ? static_cast<std::size_t>(trimmed.data() - content.data()) : 0);
            } else {
                const std::size_t start = pos;
                while (pos < line.size() && line[pos] != separator_) ++pos;
                field.text = Trim(line.substr(start, pos - start));
                field.offset = start;
            }
            fields.push_back(field);
            if (pos >= line.size()) break;
            ++pos;  // the separator
        }
        return true;
    }

private:
    char separator_;
    std::deque<std::string> unquoted_;  // texts of fields with "" inside, for this line
};

// Tab, else semicolon, else comma: the first of them outside quotes in the first line.
char SeparatorOf(std::string_view line) {
    bool quoted = false, semicolon = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\t') return '\t';
        semicolon |= c == ';';
    }
    return semicolon ? ';' : ',';
}

// --- layout of the columns ----------------------------------------------------------------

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
};

std::size_t NeededFields(const Layout& layout) {
    int last = std::max({layout.index, layout.date, layout.numbers});
    if (layout.sixFields)
        last = std::max(last, *std::max_element(layout.six.begin(), layout.six.end()));
    return static_cast<std::size_t>(last + 1);
}

bool LooksLikeHeader(const std::vector<Field>& fields) {
    for (const Field& f : fields)
        if (!f.text.empty() && IsDigit(f.text.front())) return false;
    return true;
}

std::size_t WithoutTrailingEmpty(const std::vector<Field>& fields) {
    std::size_t n = fields.size();
    while (n > 1 && fields[n - 1].text.empty()) --n;
    return n;
}

// The layout a header names, or a problem with it.
std::optional<Layout> LayoutOfHeader(const std::vector<Field>& header,
                                     std::vector<std::string>& ignored, std::string& problem) {
    Layout layout;
    layout.header = true;
    layout.fields = header.size();
    std::vector<std::string> names;
    names.reserve(header.size());
    for (const Field& f : header) names.push_back(ToLower(f.text));

    // Six columns whose names share a stem and end in 1..6.
    std::map<std::string, std::array<int, 6>> stems;
    std::vector<std::string> stemOrder;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        std::size_t digits = name.size();
        while (digits > 0 && IsDigit(name[digits - 1])) --digits;
        if (digits == name.size() || name.size() - digits > 2) continue;
        int k = 0;
        ParseWhole(std::string_view(name).substr(digits), k);
        if (k < 1 || k > 6) continue;
        std::string stem = name.substr(0, digits);
        while (!stem.empty() && (stem.back() == ' ' || stem.back() == '_' || stem.back() == '-' ||
                                 stem.back() == '.' || stem.back() == '#'))
            stem.pop_back();
        auto [it, inserted] = stems.try_emplace(stem, std::array<int, 6>{-1, -1, -1, -1, -1, -1});
        if (inserted) stemOrder.push_back(stem);
        if (it->second[static_cast<std::size_t>(k - 1)] < 0)
            it->second[static_cast<std::size_t>(k - 1)] = static_cast<int>(i);
    }
    for (const std::string& stem : stemOrder) {
        const std::array<int, 6>& columns = stems[stem];
        if (std::all_of(columns.begin(), columns.end(), [](int c) { return c >= 0; })) {
            layout.six = columns;
            layout.sixFields = true;
            break;
        }
    }
    auto used = [&](int i) {
        return i == layout.index || i == layout.date || i == layout.numbers ||
               (layout.sixFields &&
                std::find(layout.six.begin(), layout.six.end(), i) != layout.six.end());
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (used(static_cast<int>(i))) continue;
        if (names[i] == "index" && layout.index < 0)
            layout.index = static_cast<int>(i);
        else if (names[i].find("date") != std::string::npos && layout.date < 0)
            layout.date = static_cast<int>(i);
    }
    if (!layout.sixFields) {
        // "Winning Numbers" before "Draw Number" or "Bonus Number".
        for (int pass = 0; pass < 3 && layout.numbers < 0; ++pass)
            for (std::size_t i = 0; i < names.size(); ++i) {
                const std::string& name = names[i];
                if (used(static_cast<int>(i)) || name.find("number") == std::string::npos) continue;
                const bool other = name.find("bonus") != std::string::npos ||
                                   name.find("draw") != std::string::npos;
                if (pass == 0 && (other || name.find("numbers") == std::string::npos)) continue;
                if (pass == 1 && other) continue;
                layout.numbers = static_cast<int>(i);
                break;
            }
    }
    if (layout.date < 0) {
        problem = "the header names no column of dates: one column's name must contain \"date\"";
        return std::nullopt;
    }
    if (!layout.sixFields && layout.numbers < 0) {
        problem =
            "the header names no column of numbers: name one column \"Numbers\" (six numbers in "
            "it) or six columns n1 .. n6";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < header.size(); ++i)
        if (!used(static_cast<int>(i)) && !header[i].text.empty())
            ignored.emplace_back(header[i].text);
    return layout;
}

// The layout of a file without a header, from its first line: [index,]date,n1..n6, or the
// same with the six numbers in one field.
std::optional<Layout> LayoutOfFirstLine(const std::vector<Field>& fields, std::string& problem) {
    Layout layout;
    const std::size_t n = WithoutTrailingEmpty(fields);
    layout.fields = n;
    auto sixFrom = [&](int first) {
        layout.sixFields = true;
        for (int k = 0; k < 6; ++k) layout.six[static_cast<std::size_t>(k)] = first + k;
    };
    int whole = 0;
    switch (n) {
        case 8:
            layout.index = 0;
            layout.date = 1;
            sixFrom(2);
            return layout;
        case 7:
            if (ParseWhole(fields[0].text, whole))
                layout.index = 0;  // index,n1..n6: the index gives the date
            else
                layout.date = 0;
            sixFrom(1);
            return layout;
        case 3:
            layout.index = 0;
            layout.date = 1;
            layout.numbers = 2;
            return layout;
        case 2:
            layout.date = 0;
            layout.numbers = 1;
            return layout;
        default:
            problem =
                "expected index,date,n1,n2,n3,n4,n5,n6 or date,n1,n2,n3,n4,n5,n6 or a header line "
                "naming the columns, found " +
                std::to_string(n) + " fields";
            return std::nullopt;
    }
}

// --- one line of draws ----------------------------------------------------------------------

// Keeps a problem, or only counts it once kKeptProblems are kept: a wrong file given by
// mistake may hold a problem on each of millions of lines.
constexpr std::size_t kKeptProblems = 1000;
void AddProblem(ResultsTable& table, ResultsProblem problem) {
    if (table.problems.size() < kKeptProblems)
        table.problems.push_back(std::move(problem));
    else
        ++table.moreProblems;
}

struct LineReader {
    const Layout& layout;
    const ResultsOptions& options;
    ResultsTable& table;
    int lineNumber = 0;
    std::string_view line;

    void Problem(std::size_t offset, std::string text) {
        AddProblem(table, {lineNumber, ColumnAt(line, offset), std::move(text)});
    }
    std::size_t OffsetIn(const Field& field, std::size_t at) const {
        return field.offset + (field.exact ? at : 0);
    }

    // Adds number text of field at byte at to numbers; false with a problem when it is no
    // number 1..44.
    // The numbers of one line with their byte offsets; a count past the capacity is kept.
    struct Numbers {
        std::array<std::pair<int, std::size_t>, 8> items;  // the first size of them are set
        std::size_t size = 0;
        void Add(int value, std::size_t offset) {
            if (size < items.size()) items[size] = {value, offset};
            ++size;
        }
    };

    // One number of one or two digits, 1..44, is taken at once; anything else goes the slow
    // way, which names the problem.
    bool AddNumber(const Field& field, std::string_view text, std::size_t at, Numbers& numbers) {
        if (text.size() == 1 && IsDigit(text[0]) && text[0] != '0') {
            numbers.Add(text[0] - '0', OffsetIn(field, at));
            return true;
        }
        if (text.size() == 2 && IsDigit(text[0]) && IsDigit(text[1])) {
            const int value = (text[0] - '0') * 10 + (text[1] - '0');
            if (value >= 1 && value <= 44) {
                numbers.Add(value, OffsetIn(field, at));
                return true;
            }
        }
        return AddNumberSlowly(field, text, at, numbers);
    }

    [[gnu::noinline]] bool AddNumberSlowly(const Field& field, std::string_view text,
                                           std::size_t at, Numbers& numbers) {
        int value = 0;
        if (text.empty()) {
            Problem(OffsetIn(field, at), "a number is missing");
            return false;
        }
        if (!ParseWhole(text, value)) {
            Problem(OffsetIn(field, at), "the number " + Quoted(text) + " is not a whole number");
            return false;
        }
        if (value < 1 || value > 44) {
            Problem(OffsetIn(field, at),
                    "the number " + std::to_string(value) + " is outside 1..44");
            return false;
        }
        numbers.Add(value, OffsetIn(field, at));
        return true;
    }

    bool ReadNumbers(const std::vector<Field>& fields, DrawRecord& record) {
        Numbers numbers;
        bool sound = true;
        if (layout.sixFields) {
            for (int column : layout.six)
                sound &= AddNumber(fields[static_cast<std::size_t>(column)],
                                   fields[static_cast<std::size_t>(column)].text, 0, numbers);
        } else {
            const Field& field = fields[static_cast<std::size_t>(layout.numbers)];
            const std::string_view text = field.text;
            std::size_t i = 0;
            while (i < text.size()) {
                if (IsNumberSeparator(text[i])) {
                    ++i;
                    continue;
                }
                std::size_t end = i;
                while (end < text.size() && !IsNumberSeparator(text[end])) ++end;
                // The first bad number is the field's problem.
                if (!AddNumber(field, text.substr(i, end - i), i, numbers)) return false;
                i = end;
            }
            if (sound && numbers.size != 6) {
                Problem(field.offset, "found " + std::to_string(numbers.size) + " numbers in " +
                                          Quoted(text) + "; a draw has six");
                return false;
            }
        }
        if (!sound) return false;
        const auto& items = numbers.items;
        std::uint64_t seen = 0;
        for (std::size_t k = 0; k < 6; ++k) seen |= std::uint64_t{1} << items[k].first;
        if (std::popcount(seen) != 6) {
            ReportTwice(items);
            return false;
        }
        // Smallest first, by insertion: six numbers, often nearly in order.
        for (std::size_t k = 0; k < 6; ++k) {
            const auto value = static_cast<std::uint8_t>(items[k].first);
            std::size_t at = k;
            for (; at > 0 && record[at - 1] > value; --at) record[at] = record[at - 1];
            record[at] = value;
        }
        return true;
    }

    void ReportTwice(const std::array<std::pair<int, std::size_t>, 8>& items) {
        for (std::size_t a = 0; a < 6; ++a)
            for (std::size_t b = 0; b < a; ++b)
                if (items[a].first == items[b].first) {
                    Problem(items[a].second,
                            "the number " + std::to_string(items[a].first) +
                                " appears twice; a draw has six different numbers");
                    return;
                }
    }

    // The draw index from the date and index fields, or -1 with a problem.
    int ReadIndex(const std::vector<Field>& fields) {
        int fromDate = -1;
        std::string problem;
        if (layout.date >= 0) {
            const Field& field = fields[static_cast<std::size_t>(layout.date)];
            const std::optional<CalendarDate> date =
                ParseResultsDate(field.text, options.dayFirst, problem);
            if (!date) {
                Problem(field.offset, problem);
                return -1;
            }
            fromDate = DrawIndexOfResultsDate(*date, problem);
            if (fromDate < 0) {
                Problem(field.offset, problem);
                return -1;
            }
        }
        if (layout.index < 0) return fromDate;
        const Field& field = fields[static_cast<std::size_t>(layout.index)];
        int index = 0;
        if (!ParseWhole(field.text, index)) {
            Problem(field.offset, "the index " + Quoted(field.text) + " is not a whole number");
            return -1;
        }
        if (fromDate >= 0 && index != fromDate) {
            Problem(field.offset, "the index " + std::to_string(index) +
                                      " does not agree with the date " + IsoDateOfDraw(fromDate) +
                                      ", which is draw " + std::to_string(fromDate) +
                                      " (draws count from 0 on 1990-01-27)");
            return -1;
        }
        if (index >= kMaxDrawCount) {
            Problem(field.offset, "the index " + std::to_string(index) + " is beyond the " +
                                      std::to_string(kMaxDrawCount) + " draws a store can hold");
            return -1;
        }
        return index;
    }
};

std::string DrawName(int index) {
    return std::string(WeekdayNames[DateOfDraw(index).weekday]) + " " + IsoDateOfDraw(index);
}

struct SeenDraw {
    int index;
    int line;
    int column;
};

// Sorts rows by draw index, rows of one draw in file order. Files come oldest or newest
// first, which needs no sort or a reversal.
template <typename Row>
void SortByIndex(std::vector<Row>& rows) {
    auto ascending = [](const Row& a, const Row& b) { return a.index < b.index; };
    if (std::is_sorted(rows.begin(), rows.end(), ascending)) return;
    if (std::adjacent_find(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return a.index <= b.index;
        }) == rows.end()) {
        std::reverse(rows.begin(), rows.end());
        return;
    }
    std::stable_sort(rows.begin(), rows.end(), ascending);
}

// Problems for draws given twice with different numbers and for draws missing between the
// first and the last; keeps one row per draw.
void CheckAcrossRows(ResultsTable& table, std::vector<SeenDraw>* seenDraws) {
    std::vector<ResultsDraw>& draws = table.draws;
    SortByIndex(draws);
    std::vector<ResultsDraw> unique;
    unique.reserve(draws.size());
    for (const ResultsDraw& d : draws) {
        if (!unique.empty() && unique.back().index == d.index) {
            const ResultsDraw& first = unique.back();
            if (first.numbers != d.numbers)
                AddProblem(table, {d.line, d.column,
                                   "draw " + std::to_string(d.index) + " of " + DrawName(d.index) +
                                       " is given twice with different numbers: " +
                                       NumbersText(first.numbers) + " on line " +
                                       std::to_string(first.line) + ", " + NumbersText(d.numbers) +
                                       " here"});
            continue;
        }
        unique.push_back(d);
    }
    draws = std::move(unique);

    // Gaps are judged on every draw a line named, also one whose numbers were refused, and
    // only when every line named its draw: a line with a bad date may be the missing draw.
    if (seenDraws == nullptr) return;
    std::vector<SeenDraw>& seen = *seenDraws;
    SortByIndex(seen);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        const int before = seen[i - 1].index, after = seen[i].index;
        if (after <= before + 1) continue;
        const int missing = after - before - 1;
        std::string text = missing == 1 ? "the draw of " + DrawName(before + 1) + " is missing"
                                        : std::to_string(missing) + " draws are missing, " +
                                              DrawName(before + 1) + " to " + DrawName(after - 1);
        text += " (between " + IsoDateOfDraw(before) + " on line " +
                std::to_string(seen[i - 1].line) + " and " + IsoDateOfDraw(after) + " here)";
        AddProblem(table, {seen[i].line, seen[i].column, std::move(text)});
    }
}

}  // namespace

std::string IsoDate(int year, int month, int day) {
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::string IsoDateOfDraw(int index) {
    const DrawDate date = DateOfDraw(index);
    return IsoDate(date.year, date.month, date.day);
}

std::string NumbersText(const DrawRecord& numbers) {
    std::string text;
    for (std::uint8_t n : numbers) {
        if (!text.empty()) text += ' ';
        text += std::to_string(n);
    }
    return text;
}

std::optional<CalendarDate> ParseResultsDate(std::string_view text, bool dayFirst,
                                             std::string& problem) {
    const std::string_view given = Trim(text);
    text = WithoutTime(given);
    problem.clear();
    // The two most common forms, read directly: 1997-02-19 and 02/19/1997.
    auto digits = [&](std::size_t at, std::size_t count) {
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (!IsDigit(text[i])) return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        const CalendarDate iso{digits(0, 4), digits(5, 2), digits(8, 2)};
        if (iso.year >= 0 && iso.month >= 0 && iso.day >= 0 &&
            IsCalendarDate(iso.year, iso.month, iso.day))
            return iso;
    } else if (text.size() == 10 && text[2] == '/' && text[5] == '/') {
        const int a = digits(0, 2), b = digits(3, 2), year = digits(6, 4);
        const CalendarDate us = dayFirst ? CalendarDate{year, b, a} : CalendarDate{year, a, b};
        if (a >= 0 && b >= 0 && year >= 0 && IsCalendarDate(us.year, us.month, us.day)) return us;
    }
    std::optional<CalendarDate> date;
    if (!text.empty() && IsDigit(text.front())) date = ParseNumericDate(text, dayFirst, problem);
    if (!date && problem.empty()) date = ParseWordDate(text, problem);
    if (!date && problem.empty())
        problem = text.empty() ? std::string("the date is missing")
                               : "the date " + Quoted(given) + " is not a date; " + kDateForms;
    return date;
}

int DrawIndexOfResultsDate(const CalendarDate& date, std::string& problem) {
    const int index = DrawIndexOfDate(date.year, date.month, date.day);
    if (index >= 0 && index < kMaxDrawCount) return index;
    const std::string iso = IsoDate(date.year, date.month, date.day);
    if (index >= kMaxDrawCount) {
        problem = "the date " + iso + " is after " + IsoDateOfDraw(kMaxDrawCount - 1) +
                  ", the last of the " + std::to_string(kMaxDrawCount) + " draws a store can hold";
        return -1;
    }
    const int weekday = WeekdayOf(date.year, date.month, date.day);
    if (iso < "1990-01-27")
        problem = "the date " + iso + " is before the first draw, Saturday 1990-01-27";
    else if (weekday == 3)
        problem =
            "the date " + iso + " is not a draw day: until 1990-10-20 draws were on Saturdays only";
    else
        problem = "the date " + iso + " is not a draw day: draws are on Wednesdays and Saturdays";
    return -1;
}

ResultsTable ReadResults(std::string_view text, const ResultsOptions& options) {
    ResultsTable table;
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
        AddProblem(table,
                   {0, 0, "the file is in UTF-16; save it as UTF-8 (or plain text) and try again"});
        return table;
    }
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
    // A store image or another binary file given by mistake holds control characters.
    const auto control = std::find_if(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
    if (control != text.end()) {
        AddProblem(table, {0, 0,
                           "the file is not text (it holds control characters); give a "
                           "results file, not a store image"});
        return table;
    }

    const std::vector<Line> lines = SplitLines(text);
    std::optional<Layout> layout;
    std::optional<FieldSplitter> splitter;
    std::vector<Field> fields;
    std::vector<SeenDraw> seen;
    std::optional<ResultsProblem> headerProblem;  // of the latest line read as a header
    bool undated = false;                         // a line whose draw is not known
    table.draws.reserve(lines.size());
    seen.reserve(lines.size());
    for (const Line& line : lines) {
        if (Trim(line.text).empty()) continue;
        if (!splitter) splitter.emplace(SeparatorOf(line.text));
        std::string problem;
        std::size_t at = 0;
        if (!splitter->Split(line.text, fields, problem, at)) {
            AddProblem(table, {line.number, ColumnAt(line.text, at), problem});
            continue;
        }
        if (!layout) {
            if (LooksLikeHeader(fields)) {
                layout = LayoutOfHeader(fields, table.ignoredColumns, problem);
                if (!layout) {
                    // A title above the header, or a header that names no columns: which
                    // one shows on the next line.
                    headerProblem = ResultsProblem{line.number, 1, problem};
                    table.ignoredColumns.clear();
                    splitter.reset();
                    continue;
                }
                headerProblem.reset();
                layout->firstLine = line.number;
                layout->needed = NeededFields(*layout);
                continue;
            }
            if (headerProblem) {
                AddProblem(table, *headerProblem);
                return table;
            }
            layout = LayoutOfFirstLine(fields, problem);
            if (!layout) {
                AddProblem(table, {line.number, 1, problem});
                return table;
            }
            layout->firstLine = line.number;
            layout->needed = NeededFields(*layout);
        }
        // A line may leave out columns after the last one read, never add columns.
        const std::size_t count = WithoutTrailingEmpty(fields);
        if (count > layout->fields || fields.size() < layout->needed ||
            (!layout->header && count != layout->fields)) {
            const std::size_t where =
                count > layout->fields ? fields[layout->fields].offset : line.text.size();
            problem = "found " + std::to_string(count) + " fields, expected " +
                      std::to_string(layout->fields) +
                      (layout->header ? " as the header on line " +
                                            std::to_string(layout->firstLine) + " names"
                                      : " as on line " + std::to_string(layout->firstLine));
            if (count > layout->fields && layout->date >= 0)
                problem += " (a date with a comma in it needs double quotes)";
            AddProblem(table, {line.number, ColumnAt(line.text, where), std::move(problem)});
            continue;
        }
        LineReader reader{*layout, options, table, line.number, line.text};
        const int index = reader.ReadIndex(fields);
        const Field& indexField =
            fields[static_cast<std::size_t>(layout->date >= 0 ? layout->date : layout->index)];
        const int column = ColumnAt(line.text, indexField.offset);
        if (index >= 0)
            seen.push_back({index, line.number, column});
        else
            undated = true;
        DrawRecord record{};
        if (!reader.ReadNumbers(fields, record) || index < 0) continue;
        table.draws.push_back({index, record, line.number, column});
    }
    if (headerProblem && !layout) AddProblem(table, *headerProblem);
    if (table.draws.empty() && seen.empty() && table.problems.empty())
        AddProblem(table, {0, 0, "the file holds no draws"});
    CheckAcrossRows(table, undated ? nullptr : &seen);
    std::stable_sort(table.problems.begin(), table.problems.end(),
                     [](const ResultsProblem& a, const ResultsProblem& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return table;
}

std::string FormatProblems(const std::string& file, const std::vector<ResultsProblem>& problems,
                           std::size_t alsoCounted, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < problems.size() && i < limit; ++i) {
        const ResultsProblem& p = problems[i];
        out += file;
        if (p.line > 0) {
            out += ':';
            out += std::to_string(p.line);
            out += ':';
            out += std::to_string(p.column);
        }
        out += ": ";
        out += p.text;
        out += '\n';
    }
    if (problems.size() + alsoCounted > limit) {
        const std::size_t more = problems.size() + alsoCounted - std::min(limit, problems.size());
        out += "and " + std::to_string(more) + (more == 1 ? " more problem\n" : " more problems\n");
    }
    return out;
}

}  // namespace sortaval
