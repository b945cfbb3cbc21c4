#include "history/ResultsFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>

#include "history/Calendar.h"
#include "history/ResultsFields.h"

namespace sortaval {

namespace {

using text::AsUtf8;
using text::IsAlpha;
using text::IsDigit;
using text::ParseWhole;
using text::Quoted;
using text::ToLower;
using text::Trim;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Between the six numbers of one field.
bool IsNumberSeparator(char c) {
    return c == ' ' || c == ',' || c == '-' || c == '\t';
}

bool IsEmptyRow(const std::vector<Field>& fields) {
    return std::all_of(fields.begin(), fields.end(), [](const Field& f) { return f.text.empty(); });
}

// The numbers of one field: six of them, then perhaps a bonus after "+" or a word ("Bonus 3"),
// which is not part of the draw.
struct NumberToken {
    std::string_view text;
    std::size_t at = 0;
};
struct FieldNumbers {
    std::array<NumberToken, 7> tokens;  // the first min(count, 7) are set
    std::size_t count = 0;
    std::string_view marker;  // "+" or the word the bonus follows; empty when none
};

FieldNumbers TokensOf(std::string_view text) {
    FieldNumbers out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsNumberSeparator(text[i])) {
            ++i;
            continue;
        }
        if (text[i] == '+' || (out.count >= 6 && IsAlpha(text[i]))) {
            std::size_t end = i + 1;
            while (text[i] != '+' && end < text.size() && IsAlpha(text[end])) ++end;
            out.marker = text.substr(i, end - i);
            return out;
        }
        std::size_t end = i;
        while (end < text.size() && !IsNumberSeparator(text[end]) && text[end] != '+') ++end;
        if (out.count < out.tokens.size()) out.tokens[out.count] = {text.substr(i, end - i), i};
        ++out.count;
        i = end;
    }
    return out;
}

bool IsDrawNumber(std::string_view text) {
    int value = 0;
    return text.size() <= 2 && ParseWhole(text, value) && value >= 1 && value <= 44;
}

// Whether a field holds the six numbers of a draw.
bool HoldsSixNumbers(std::string_view text) {
    const FieldNumbers numbers = TokensOf(text);
    if (numbers.count != 6) return false;
    for (std::size_t k = 0; k < 6; ++k)
        if (!IsDrawNumber(numbers.tokens[k].text)) return false;
    return true;
}

// A header's cells do not read as data: none is a date, not all are numbers, and a cell that
// starts with a digit is a short name ("1", "1st"), not a value.
bool IsHeaderRow(const std::vector<Field>& fields) {
    bool allWhole = true;
    for (const Field& f : fields) {
        if (f.text.empty()) continue;
        int value = 0;
        allWhole &= ParseWhole(f.text, value);
        if (IsDigit(f.text.front()) && f.text.size() > 3) return false;
        if (LooksLikeDate(f.text)) return false;
    }
    return !allWhole;
}

std::size_t WithoutTrailingEmpty(const std::vector<Field>& fields) {
    std::size_t n = fields.size();
    while (n > 1 && fields[n - 1].text.empty()) --n;
    return n;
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

    bool HasNumbers() const { return sixFields || numbers >= 0; }
    bool Uses(int i) const {
        return i == index || i == date || i == numbers ||
               (sixFields && std::find(six.begin(), six.end(), i) != six.end());
    }
};

std::size_t NeededFields(const Layout& layout) {
    int last = std::max({layout.index, layout.date, layout.numbers});
    if (layout.sixFields)
        last = std::max(last, *std::max_element(layout.six.begin(), layout.six.end()));
    return static_cast<std::size_t>(last + 1);
}

// Six columns whose names share a stem and end in 1..6 ("n1", "Ball 1", "1").
void FindSixByName(const std::vector<std::string>& names, Layout& layout) {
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
            return;
        }
    }
}

// The columns a header names; those it does not name stay -1.
Layout LayoutOfHeader(const std::vector<std::string>& names) {
    Layout layout;
    layout.header = true;
    layout.fields = names.size();
    FindSixByName(names, layout);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (layout.Uses(static_cast<int>(i))) continue;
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
                if (layout.Uses(static_cast<int>(i)) || name.find("number") == std::string::npos)
                    continue;
                const bool other = name.find("bonus") != std::string::npos ||
                                   name.find("draw") != std::string::npos;
                if (pass == 0 && (other || name.find("numbers") == std::string::npos)) continue;
                if (pass == 1 && other) continue;
                layout.numbers = static_cast<int>(i);
                break;
            }
    }
    return layout;
}

std::string HeaderProblem(const Layout& layout) {
    if (layout.date < 0)
        return "the header names no column of dates: one column's name must contain \"date\"";
    return "the header names no column of numbers: name one column \"Numbers\" (six numbers in "
           "it) or six columns n1 .. n6";
}

// The layout of a file without a header, from its first line: [index,]date,n1..n6, or the
// same with the six numbers in one field; nothing for another line.
std::optional<Layout> LayoutOfFirstLine(const std::vector<Field>& fields) {
    Layout layout;
    const std::size_t n = WithoutTrailingEmpty(fields);
    layout.fields = n;
    auto sixFrom = [&](int first) {
        layout.sixFields = true;
        for (int k = 0; k < 6; ++k) layout.six[static_cast<std::size_t>(k)] = first + k;
    };
    int whole = 0;
    const bool indexFirst = ParseWhole(fields[0].text, whole);
    switch (n) {
        case 8:
            if (!indexFirst) return std::nullopt;
            layout.index = 0;
            layout.date = 1;
            sixFrom(2);
            return layout;
        case 7:
            if (indexFirst)
                layout.index = 0;  // index,n1..n6: the index gives the date
            else
                layout.date = 0;
            sixFrom(1);
            return layout;
        case 3:
            if (!indexFirst) return std::nullopt;
            layout.index = 0;
            layout.date = 1;
            layout.numbers = 2;
            return layout;
        case 2:
            layout.date = 0;
            layout.numbers = 1;
            return layout;
        default: return std::nullopt;
    }
}

std::string FirstLineProblem(std::size_t fields) {
    return "expected index,date,n1,n2,n3,n4,n5,n6 or date,n1,n2,n3,n4,n5,n6 or a header line "
           "naming the columns, found " +
           std::to_string(fields) + " fields";
}

// What the rows hold, column by column: how many read as a date, as six numbers, as one. The
// first rows tell, as a file's columns hold the same all through.
constexpr int kContentRows = 1000;
struct ColumnContent {
    std::vector<int> dates, sixes, ones;
    int rows = 0;

    void Add(const std::vector<Field>& fields) {
        const std::size_t n = std::min(fields.size(), kMaxFields);
        if (dates.size() < n) {
            dates.resize(n);
            sixes.resize(n);
            ones.resize(n);
        }
        ++rows;
        for (std::size_t i = 0; i < n; ++i) {
            const std::string_view t = fields[i].text;
            if (t.empty()) continue;
            if (IsDrawNumber(t)) {
                ++ones[i];
                continue;
            }
            if (LooksLikeDate(t)) ++dates[i];
            if (HoldsSixNumbers(t)) ++sixes[i];
        }
    }
    // Most rows: a column that holds a value in more than half of them.
    bool Most(int count) const { return count * 2 > rows; }
};

bool NamesAnExtra(const std::string& name) {
    for (const char* word : {"bonus", "extra", "zusatz", "compl", "super", "draw", "index"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

// Fills in the columns the header left open from the rows' content; false when one is not found.
bool FindByContent(const ColumnContent& content, const std::vector<std::string>& names,
                   Layout& layout) {
    const int columns = static_cast<int>(content.dates.size());
    auto count = [](const std::vector<int>& v, int i) { return v[static_cast<std::size_t>(i)]; };
    if (layout.date < 0) {
        int best = -1;
        for (int i = 0; i < columns; ++i)
            if (!layout.Uses(i) && content.Most(count(content.dates, i)) &&
                (best < 0 || count(content.dates, i) > count(content.dates, best)))
                best = i;
        layout.date = best;
    }
    if (!layout.HasNumbers()) {
        int best = -1;
        for (int i = 0; i < columns; ++i)
            if (!layout.Uses(i) && content.Most(count(content.sixes, i)) &&
                (best < 0 || count(content.sixes, i) > count(content.sixes, best)))
                best = i;
        layout.numbers = best;
    }
    if (!layout.HasNumbers()) {
        std::vector<int> candidates;
        for (int i = 0; i < columns; ++i)
            if (!layout.Uses(i) && content.Most(count(content.ones, i))) candidates.push_back(i);
        // More than six: a bonus or a draw number beside them, known by its name.
        if (candidates.size() > 6)
            std::erase_if(candidates, [&](int i) {
                return static_cast<std::size_t>(i) < names.size() &&
                       NamesAnExtra(names[static_cast<std::size_t>(i)]);
            });
        if (candidates.size() >= 6) {
            layout.sixFields = true;
            std::copy_n(candidates.begin(), 6, layout.six.begin());
        }
    }
    return layout.date >= 0 && layout.HasNumbers();
}

std::string ColumnName(const std::vector<std::string>& names, int i) {
    const auto k = static_cast<std::size_t>(i);
    return k < names.size() && !names[k].empty() ? " \"" + names[k] + "\"" : std::string();
}

// "dates from column 2 "Ziehungsdatum", numbers from columns 3-8".
std::string ColumnsNote(const Layout& layout, const std::vector<std::string>& names) {
    std::string note = "dates from column " + std::to_string(layout.date + 1) +
                       ColumnName(names, layout.date) + ", numbers from ";
    if (!layout.sixFields)
        return note + "column " + std::to_string(layout.numbers + 1) +
               ColumnName(names, layout.numbers);
    const std::array<int, 6>& six = layout.six;
    bool run = true;
    for (std::size_t k = 1; k < 6; ++k) run &= six[k] == six[k - 1] + 1;
    if (run)
        return note + "columns " + std::to_string(six[0] + 1) + "-" + std::to_string(six[5] + 1);
    note += "columns ";
    for (std::size_t k = 0; k < 6; ++k) note += (k == 0 ? "" : ", ") + std::to_string(six[k] + 1);
    return note;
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
    DateOrder order;
    const DateColumnOrder* decided;  // the column's order, when this is the second reading
    DateColumnOrder& evidence;
    ResultsTable& table;
    int lineNumber = 0;
    std::string_view line;
    std::string_view marker = {};  // of a bonus after the numbers

    void Problem(std::size_t offset, std::string text) {
        AddProblem(table, {lineNumber, ColumnAt(line, offset), std::move(text)});
    }
    std::size_t OffsetIn(const Field& field, std::size_t at) const {
        return field.offset + (field.exact ? at : 0);
    }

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

    bool ReadNumbersOfOneField(const Field& field, Numbers& numbers) {
        const FieldNumbers tokens = TokensOf(field.text);
        const std::size_t read = std::min(tokens.count, tokens.tokens.size());
        for (std::size_t k = 0; k < read; ++k)  // the first bad number is the field's problem
            if (!AddNumber(field, tokens.tokens[k].text, tokens.tokens[k].at, numbers))
                return false;
        if (tokens.count != 6) {
            Problem(field.offset, "found " + std::to_string(tokens.count) + " numbers in " +
                                      Quoted(field.text) + "; a draw has six");
            return false;
        }
        marker = tokens.marker;
        return true;
    }

    bool ReadNumbers(const std::vector<Field>& fields, DrawRecord& record) {
        Numbers numbers;
        if (layout.sixFields) {
            bool sound = true;
            for (int column : layout.six)
                sound &= AddNumber(fields[static_cast<std::size_t>(column)],
                                   fields[static_cast<std::size_t>(column)].text, 0, numbers);
            if (!sound) return false;
        } else if (!ReadNumbersOfOneField(fields[static_cast<std::size_t>(layout.numbers)],
                                          numbers)) {
            return false;
        }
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

    int ReadDate(const Field& field) {
        std::string problem;
        DateForm form;
        const std::optional<CalendarDate> date =
            ParseResultsDate(field.text, order, problem, &form);
        evidence.Add(form, lineNumber, field.text);
        if (!date) {
            if (decided != nullptr && decided->Contradicts() && form.orderOpen) {
                std::string other;
                const DateOrder otherOrder =
                    order == DateOrder::dayFirst ? DateOrder::monthFirst : DateOrder::dayFirst;
                if (ParseResultsDate(field.text, otherOrder, other))
                    problem = decided->ContradictionOf(field.text);
            }
            Problem(field.offset, problem);
            return -1;
        }
        const int index = DrawIndexOfResultsDate(*date, problem);
        if (index < 0) Problem(field.offset, problem);
        return index;
    }

    // The draw index from the date and index fields, or -1 with a problem.
    int ReadIndex(const std::vector<Field>& fields) {
        int fromDate = -1;
        if (layout.date >= 0) {
            fromDate = ReadDate(fields[static_cast<std::size_t>(layout.date)]);
            if (fromDate < 0) return -1;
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

// What the rows said of one draw, kept by its index: the store's draws bound the memory, not
// the file's lines.
struct DrawSlot {
    int namedLine = 0;  // the first line that named the draw, also with refused numbers
    int namedColumn = 0;
    int line = 0;  // the first line that gave its numbers
    int column = 0;
    DrawRecord numbers{};
    bool named = false;
    bool read = false;
};

// The problem of a row that gives more fields than the layout has.
std::string TooManyFields(const Layout& layout, const std::vector<Field>& fields, std::size_t count,
                          char separator) {
    std::string problem =
        "found " + std::to_string(count) + " fields, expected " + std::to_string(layout.fields) +
        (layout.header ? " as the header on line " + std::to_string(layout.firstLine) + " names"
                       : " as on line " + std::to_string(layout.firstLine));
    const std::size_t extra = count - layout.fields;
    if (layout.numbers >= 0 && separator == ',') {
        const auto first = static_cast<std::size_t>(layout.numbers);
        bool split = first + extra < fields.size();
        for (std::size_t i = first; split && i <= first + extra; ++i) {
            int value = 0;
            split = ParseWhole(fields[i].text, value);
        }
        if (split) {
            std::string numbers;
            for (std::size_t i = first; i <= first + extra; ++i)
                numbers += (i == first ? "" : ", ") + std::string(fields[i].text);
            return problem + ": the numbers are separated by commas, which split them into " +
                   std::to_string(extra + 1) + " fields; put them in double quotes (\"" + numbers +
                   "\") or separate them with spaces";
        }
    }
    if (layout.date >= 0) problem += " (a date with a comma in it needs double quotes)";
    return problem;
}

class Reading {
public:
    Reading(std::string_view text, DateOrder order, const DateColumnOrder* decided)
        : text_(text), order_(order), decided_(decided) {}

    ResultsTable Run();
    const DateColumnOrder& Evidence() const { return evidence_; }
    // The order the rows were read in.
    DateOrder Order() const {
        return order_ == DateOrder::dayFirst ? DateOrder::dayFirst : DateOrder::monthFirst;
    }

private:
    bool FindLayout(LineCursor& cursor, Line& first);
    void ReadRow(const Line& line);
    void Finish();

    std::string_view text_;
    DateOrder order_;
    const DateColumnOrder* decided_;
    DateColumnOrder evidence_;
    ResultsTable table_;
    Layout layout_;
    std::optional<FieldSplitter> splitter_;
    std::vector<Field> fields_;
    std::vector<DrawSlot> slots_;
    bool undated_ = false;  // a line whose draw is not known
    bool markerNamed_ = false;
};

// Reads lines up to the first row of draws and sets the layout from the header above it, the
// row itself or the content of the rows; false with the problem kept when there is none.
bool Reading::FindLayout(LineCursor& cursor, Line& first) {
    std::optional<ResultsProblem> headerProblem;  // of the latest line read as a header
    std::vector<std::string> names;               // its cells, as written and in lower case
    std::vector<std::string> lowerNames;
    Line line;
    while (cursor.Next(line)) {
        if (Trim(line.text).empty()) continue;
        if (!splitter_) splitter_.emplace(SeparatorOf(line.text));
        std::string problem;
        std::size_t at = 0;
        if (!splitter_->Split(line.text, fields_, problem, at)) {
            AddProblem(table_, {line.number, ColumnAt(line.text, at), problem});
            continue;
        }
        if (IsEmptyRow(fields_)) {
            splitter_.reset();
            continue;
        }
        if (IsHeaderRow(fields_)) {
            names.clear();
            lowerNames.clear();
            for (const Field& f : fields_) {
                names.push_back(AsUtf8(f.text));
                lowerNames.push_back(ToLower(f.text));
            }
            layout_ = LayoutOfHeader(lowerNames);
            layout_.firstLine = line.number;
            headerProblem = ResultsProblem{line.number, 1, HeaderProblem(layout_)};
            if (layout_.date >= 0 && layout_.HasNumbers()) break;
            // A title above the header, or a header that names not every column: which one
            // shows on the next line. The next line may have a separator of its own.
            splitter_.reset();
            continue;
        }
        // A header names at least two columns; a line of one cell above the rows is a title.
        const bool header = headerProblem.has_value() &&
                            std::count_if(names.begin(), names.end(),
                                          [](const std::string& n) { return !n.empty(); }) > 1;
        if (!header) {
            names.clear();
            lowerNames.clear();
            if (std::optional<Layout> layout = LayoutOfFirstLine(fields_)) {
                layout_ = *layout;
                layout_.firstLine = line.number;
                first = line;
                layout_.needed = NeededFields(layout_);
                return true;
            }
            layout_ = Layout{};
            layout_.fields = WithoutTrailingEmpty(fields_);
            layout_.firstLine = line.number;
        }
        // Columns the header does not name are found by what the rows hold.
        ColumnContent content;
        LineCursor scan = cursor;
        Line row = line;
        FieldSplitter splitter(splitter_->Separator());
        std::vector<Field> fields;
        do {
            if (Trim(row.text).empty() || !splitter.Split(row.text, fields, problem, at) ||
                IsEmptyRow(fields))
                continue;
            content.Add(fields);
        } while (content.rows < kContentRows && scan.Next(row));
        if (!FindByContent(content, lowerNames, layout_)) {
            AddProblem(table_,
                       header ? *headerProblem
                              : ResultsProblem{line.number, 1, FirstLineProblem(layout_.fields)});
            return false;
        }
        table_.notes.push_back(ColumnsNote(layout_, names));
        first = line;
        layout_.needed = NeededFields(layout_);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!layout_.Uses(static_cast<int>(i)) && !names[i].empty())
                table_.ignoredColumns.push_back(names[i]);
        return true;
    }
    if (headerProblem && !(layout_.date >= 0 && layout_.HasNumbers())) {
        AddProblem(table_, *headerProblem);
        return false;
    }
    if (!headerProblem) return false;
    // A header that names every column; the rows follow it.
    layout_.needed = NeededFields(layout_);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!layout_.Uses(static_cast<int>(i)) && !names[i].empty())
            table_.ignoredColumns.push_back(names[i]);
    first = {};
    return true;
}

void Reading::ReadRow(const Line& line) {
    std::string problem;
    std::size_t at = 0;
    if (!splitter_) splitter_.emplace(SeparatorOf(line.text));
    if (!splitter_->Split(line.text, fields_, problem, at)) {
        AddProblem(table_, {line.number, ColumnAt(line.text, at), problem});
        return;
    }
    if (IsEmptyRow(fields_)) return;
    // A line may leave out columns after the last one read, never add columns.
    const std::size_t count = WithoutTrailingEmpty(fields_);
    if (count > layout_.fields || fields_.size() < layout_.needed ||
        (!layout_.header && count != layout_.fields)) {
        const std::size_t where =
            count > layout_.fields ? fields_[layout_.fields].offset : line.text.size();
        problem = count > layout_.fields
                      ? TooManyFields(layout_, fields_, count, splitter_->Separator())
                      : "found " + std::to_string(count) + " fields, expected " +
                            std::to_string(layout_.fields) +
                            (layout_.header ? " as the header on line " +
                                                  std::to_string(layout_.firstLine) + " names"
                                            : " as on line " + std::to_string(layout_.firstLine));
        AddProblem(table_, {line.number, ColumnAt(line.text, where), std::move(problem)});
        return;
    }
    LineReader reader{layout_, order_, decided_, evidence_, table_, line.number, line.text};
    const int index = reader.ReadIndex(fields_);
    const Field& indexField =
        fields_[static_cast<std::size_t>(layout_.date >= 0 ? layout_.date : layout_.index)];
    const int column = ColumnAt(line.text, indexField.offset);
    if (index < 0) {
        undated_ = true;
    } else {
        if (slots_.size() <= static_cast<std::size_t>(index))
            slots_.resize(static_cast<std::size_t>(index) + 1);
        DrawSlot& slot = slots_[static_cast<std::size_t>(index)];
        if (!slot.named) slot = {line.number, column, 0, 0, {}, true, false};
    }
    DrawRecord record{};
    if (!reader.ReadNumbers(fields_, record) || index < 0) return;
    if (!reader.marker.empty() && !markerNamed_) {
        table_.ignoredColumns.emplace_back(reader.marker);
        markerNamed_ = true;
    }
    DrawSlot& slot = slots_[static_cast<std::size_t>(index)];
    if (!slot.read) {
        slot.read = true;
        slot.line = line.number;
        slot.column = column;
        slot.numbers = record;
    } else if (slot.numbers != record) {
        AddProblem(table_, {line.number, column,
                            "draw " + std::to_string(index) + " of " + DrawName(index) +
                                " is given twice with different numbers: " +
                                NumbersText(slot.numbers) + " on line " +
                                std::to_string(slot.line) + ", " + NumbersText(record) + " here"});
    }
}

// The draws by index, and problems for draws missing between the first and the last. Gaps are
// judged on every draw a line named, also one whose numbers were refused, and only when every
// line named its draw: a line with a bad date may be the missing draw.
void Reading::Finish() {
    int before = -1;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const DrawSlot& slot = slots_[i];
        if (slot.read)
            table_.draws.push_back({static_cast<int>(i), slot.numbers, slot.line, slot.column});
        if (!slot.named) continue;
        const int after = static_cast<int>(i);
        if (!undated_ && before >= 0 && after > before + 1) {
            const int missing = after - before - 1;
            std::string text = missing == 1
                                   ? "the draw of " + DrawName(before + 1) + " is missing"
                                   : std::to_string(missing) + " draws are missing, " +
                                         DrawName(before + 1) + " to " + DrawName(after - 1);
            text += " (between " + IsoDateOfDraw(before) + " on line " +
                    std::to_string(slots_[static_cast<std::size_t>(before)].namedLine) + " and " +
                    IsoDateOfDraw(after) + " here)";
            AddProblem(table_, {slot.namedLine, slot.namedColumn, std::move(text)});
        }
        before = after;
    }
    if (table_.draws.empty() && before < 0 && table_.problems.empty())
        AddProblem(table_, {0, 0, "the file holds no draws"});
    std::stable_sort(table_.problems.begin(), table_.problems.end(),
                     [](const ResultsProblem& a, const ResultsProblem& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
}

ResultsTable Reading::Run() {
    LineCursor cursor(text_);
    Line first;
    if (!FindLayout(cursor, first)) {
        if (table_.problems.empty()) AddProblem(table_, {0, 0, "the file holds no draws"});
        return std::move(table_);
    }
    const std::size_t ignored = table_.ignoredColumns.size();
    // Read month first until a row shows the order; when it shows day first, read the rows
    // before it again, which are few.
    bool settled = order_ != DateOrder::fromColumn;
    LineCursor rest = cursor;
    Line line = first;
    bool more = first.number > 0 || rest.Next(line);
    while (more) {
        if (!Trim(line.text).empty()) ReadRow(line);
        if (!settled && evidence_.Decisive()) {
            settled = true;
            if (evidence_.Decided() == DateOrder::dayFirst) {
                order_ = DateOrder::dayFirst;
                table_.problems.clear();
                table_.moreProblems = 0;
                table_.ignoredColumns.resize(ignored);
                slots_.clear();
                undated_ = false;
                markerNamed_ = false;
                evidence_ = {};
                rest = cursor;
                line = first;
                more = first.number > 0 || rest.Next(line);
                continue;
            }
        }
        more = rest.Next(line);
    }
    Finish();
    return std::move(table_);
}

// The first control character, which text has none of: a store image or another binary file
// given by mistake.
std::optional<ResultsProblem> ControlCharacter(std::string_view text) {
    const auto control = std::find_if(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
    if (control == text.end()) return std::nullopt;
    const auto offset = static_cast<std::size_t>(control - text.begin());
    LineCursor cursor(text.substr(0, offset + 1));
    Line line;
    while (cursor.Next(line)) {
    }
    const auto start = static_cast<std::size_t>(line.text.data() - text.data());
    return ResultsProblem{line.number, ColumnAt(line.text, offset - start),
                          "the file is not text (it holds control characters); give a results "
                          "file, not a store image"};
}

}  // namespace

std::string NumbersText(const DrawRecord& numbers) {
    std::string text;
    for (std::uint8_t n : numbers) {
        if (!text.empty()) text += ' ';
        text += std::to_string(n);
    }
    return text;
}

ResultsTable ReadResults(std::string_view text, const ResultsOptions& options) {
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
        ResultsTable table;
        AddProblem(table,
                   {0, 0, "the file is in UTF-16; save it as UTF-8 (or plain text) and try again"});
        return table;
    }
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
    if (std::optional<ResultsProblem> control = ControlCharacter(text)) {
        ResultsTable table;
        AddProblem(table, std::move(*control));
        return table;
    }
    // Once the whole column shows another order than the rows were read in (dotted dates, the
    // calendar), or rows that need both, read again in the order it decides.
    Reading first(text, options.order, nullptr);
    ResultsTable table = first.Run();
    if (options.order != DateOrder::fromColumn) return table;
    const DateColumnOrder& evidence = first.Evidence();
    if (evidence.Decided() == first.Order() && !evidence.Contradicts()) {
        if (std::string note = evidence.Note(); !note.empty())
            table.notes.push_back(std::move(note));
        return table;
    }
    Reading again(text, evidence.Decided(), &evidence);
    return again.Run();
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
