// How a results file lays out its columns, from a header's names or from what the rows hold
// (history layer, the model: it stands on no other layer).
#include "history/ResultsLayout.h"

#include <algorithm>
#include <map>

#include "history/Calendar.h"
#include "history/ResultsDate.h"

namespace sortaval::results {

using text::IsAlpha;
using text::IsDigit;
using text::ParseWhole;

// six is looked at when sixFields is set, as until then it stands for no columns. The finders
// below ask this so that one column does not serve twice.
bool Layout::Uses(int i) const {
    return i == index || i == date || i == numbers ||
           (sixFields && std::find(six.begin(), six.end(), i) != six.end());
}

namespace {

// Between the six numbers of one field.
bool IsNumberSeparator(char c) {
    return c == ' ' || c == ',' || c == '-' || c == '\t';
}

}  // namespace

bool IsEmptyRow(const std::vector<Field>& fields) {
    return std::all_of(fields.begin(), fields.end(), [](const Field& f) { return f.text.empty(); });
}

// Splits a field at its separators and stops at a bonus: "10 11 18 22 28 36 + 18" gives six tokens
// and the marker "+", without the 18. count goes on past the room in tokens, so a caller must
// check it before reading them, as HoldsSixNumbers does.
FieldNumbers TokensOf(std::string_view text) {
    FieldNumbers out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsNumberSeparator(text[i])) {
            ++i;
            continue;
        }
        // A bonus in parentheses or brackets after the six: "10 11 18 22 28 36 (18)".
        if (out.count >= 6 && (text[i] == '(' || text[i] == '[')) {
            out.marker = text[i] == '(' ? "(...)" : "[...]";
            return out;
        }
        // A plus ends the numbers wherever it stands, a word only after six; before that a word is
        // a token like the others, so "abc 11" counts two. The marker is the plus alone or the
        // whole word, as "Bonus" in "36 Bonus 18".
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

namespace {

// The length test keeps out longer spellings of a small number, such as "007".
bool IsDrawNumber(std::string_view text) {
    int value = 0;
    return text.size() <= 2 && ParseWhole(text, value) && value >= 1 && value <= 44;
}

// Whether a field holds the six numbers of a draw.
bool HoldsSixNumbers(std::string_view text) {
    // A bonus after the six does no harm, as TokensOf stops counting there. Order and repeated
    // numbers are not looked at.
    const FieldNumbers numbers = TokensOf(text);
    if (numbers.count != 6) return false;
    for (std::size_t k = 0; k < 6; ++k)
        if (!IsDrawNumber(numbers.tokens[k].text)) return false;
    return true;
}

}  // namespace

// A header needs a field that is not a whole number and must have none that looks like data: a
// date, or more than three characters beginning with a digit, such as "10 11 18 22 28 36". Columns
// named 1 to 6 pass beside one named "date", but not alone.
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

// Stops at one field, so a row of empty fields gives 1; "date,numbers,," gives 2.
std::size_t WithoutTrailingEmpty(const std::vector<Field>& fields) {
    std::size_t n = fields.size();
    while (n > 1 && fields[n - 1].text.empty()) --n;
    return n;
}

// The fields a row must have to reach the highest column in use: index 0, date 1 and the six at 2
// to 7 give 8.
std::size_t NeededFields(const Layout& layout) {
    int last = std::max({layout.index, layout.date, layout.numbers});
    if (layout.sixFields)
        last = std::max(last, *std::max_element(layout.six.begin(), layout.six.end()));
    return static_cast<std::size_t>(last + 1);
}

namespace {

// Six columns whose names share a stem and end in 1..6 ("n1", "Ball 1", "1").
void FindSixByName(const std::vector<std::string>& names, Layout& layout) {
    std::map<std::string, std::array<int, 6>> stems;
    std::vector<std::string> stemOrder;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        std::size_t digits = name.size();
        while (digits > 0 && IsDigit(name[digits - 1])) --digits;
        // The name must end in one or two digits, so "n1" goes on while "date" and "draw2024" are
        // passed over.
        if (digits == name.size() || name.size() - digits > 2) continue;
        int k = 0;
        ParseWhole(std::string_view(name).substr(digits), k);
        if (k < 1 || k > 6) continue;
        std::string stem = name.substr(0, digits);
        // Removes what joins stem and digit, so that "ball #1" and "ball 2" share the stem "ball".
        // An empty stem is allowed, for columns named just 1 to 6.
        while (!stem.empty() && (stem.back() == ' ' || stem.back() == '_' || stem.back() == '-' ||
                                 stem.back() == '.' || stem.back() == '#'))
            stem.pop_back();
        auto [it, inserted] = stems.try_emplace(stem, std::array<int, 6>{-1, -1, -1, -1, -1, -1});
        if (inserted) stemOrder.push_back(stem);
        // When a name is repeated, its first column stays.
        if (it->second[static_cast<std::size_t>(k - 1)] < 0)
            it->second[static_cast<std::size_t>(k - 1)] = static_cast<int>(i);
    }
    // Goes by the header's order, not the map's alphabetical one: with main1 .. main6 before
    // extra1 .. extra6, the main columns win. A stem lacking one of its six is passed over.
    for (const std::string& stem : stemOrder) {
        const std::array<int, 6>& columns = stems[stem];
        if (std::all_of(columns.begin(), columns.end(), [](int c) { return c >= 0; })) {
            layout.six = columns;
            layout.sixFields = true;
            return;
        }
    }
}

}  // namespace

// Names are compared with lower-case words, so they must come in lower case. The six go first, and
// the columns they use are not considered for index or date. What no name reveals stays unset,
// which FindByContent can fill.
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
                // Pass 0 wants "numbers" without bonus or draw, pass 1 accepts the singular, pass
                // 2 whatever contains "number". With "draw number" before "winning numbers", pass
                // 0 still picks the second column.
                if (pass == 0 && (other || name.find("numbers") == std::string::npos)) continue;
                if (pass == 1 && other) continue;
                layout.numbers = static_cast<int>(i);
                break;
            }
    }
    return layout;
}

// Meant for a layout that lacks one of the two; when both are missing, the dates are named.
std::string HeaderProblem(const Layout& layout) {
    if (layout.date < 0)
        return "the header names no column of dates: one column's name must contain \"date\"";
    return "the header names no column of numbers: name one column \"Numbers\" (six numbers in "
           "it) or six columns n1 .. n6";
}

// The number of fields picks the layout, and with seven the first field tells an index from a
// date. The line must have at least one field, since fields[0] is read.
std::optional<Layout> LayoutOfFirstLine(const std::vector<Field>& fields) {
    Layout layout;
    const std::size_t n = WithoutTrailingEmpty(fields);
    layout.fields = n;
    auto sixFrom = [&](int first) {
        layout.sixFields = true;
        for (int k = 0; k < 6; ++k) layout.six[static_cast<std::size_t>(k)] = first + k;
    };
    int whole = 0;
    // Eight digits that are a calendar date are a compact date (19970219), not an index.
    const std::string_view first = fields[0].text;
    // 19970219 splits into 1997, 2 and 19. Without this test, a line of seven fields beginning so
    // would have its date taken for an index.
    const bool compactDate = first.size() == 8 && ParseWhole(first, whole) &&
                             IsCalendarDate(whole / 10000, whole / 100 % 100, whole % 100);
    const bool indexFirst = !compactDate && ParseWhole(first, whole);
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
            // The content is not checked here: any two fields are taken as a date and its numbers.
            layout.date = 0;
            layout.numbers = 1;
            return layout;
        default: return std::nullopt;
    }
}

std::string FirstLineProblem(std::size_t fields, char separator) {
    std::string problem =
        "expected index,date,n1,n2,n3,n4,n5,n6 or date,n1,n2,n3,n4,n5,n6 or a header line "
        "naming the columns, found " +
        std::to_string(fields) + (fields == 1 ? " field" : " fields");
    if (separator == ' ')
        problem += " separated by spaces, none of them a date or six numbers";
    else if (fields == 1)
        problem += " (no comma, semicolon, tab or space separates the columns)";
    return problem;
}

void ColumnContent::Add(const std::vector<Field>& fields) {
    const std::size_t n = std::min(fields.size(), kMaxFields);
    // Grows to the widest row met, up to kMaxFields, with new columns starting at zero. The three
    // must stay equally long, as FindByContent takes the number of columns from dates alone.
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

namespace {

// Looks for the word anywhere in a lower-case name, so "compl" also matches "complementary"; an
// empty name is no extra.
bool NamesAnExtra(const std::string& name) {
    for (const char* word : {"bonus", "extra", "zusatz", "compl", "super", "draw", "index"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace

// Fills what is still open in the layout and keeps what is set: the date first, then one field of
// six numbers, then six columns, each step passing over columns already in use. On false, the
// layout may still hold the part that was found.
bool FindByContent(const ColumnContent& content, const std::vector<std::string>& names,
                   Layout& layout) {
    const int columns = static_cast<int>(content.dates.size());
    auto count = [](const std::vector<int>& v, int i) { return v[static_cast<std::size_t>(i)]; };
    // The first of the columns not used yet that most rows fill with what v counts, or -1.
    auto best = [&](const std::vector<int>& v) {
        int found = -1;
        // It takes a higher count to replace the column found, so on a tie the leftmost stays.
        for (int i = 0; i < columns; ++i)
            if (!layout.Uses(i) && content.Most(count(v, i)) &&
                (found < 0 || count(v, i) > count(v, found)))
                found = i;
        return found;
    };
    if (layout.date < 0) layout.date = best(content.dates);
    if (!layout.HasNumbers()) layout.numbers = best(content.sixes);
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
        // The leftmost six are taken, in file order. If removing the extras left fewer than six,
        // the numbers stay unfound.
        if (candidates.size() >= 6) {
            layout.sixFields = true;
            std::copy_n(candidates.begin(), 6, layout.six.begin());
        }
    }
    return layout.date >= 0 && layout.HasNumbers();
}

namespace {

std::string ColumnName(const std::vector<std::string>& names, int i) {
    const auto k = static_cast<std::size_t>(i);
    return k < names.size() && !names[k].empty() ? " \"" + names[k] + "\"" : std::string();
}

}  // namespace

// Columns are shown counting from 1, so the six at 2 to 7 read "columns 3-8". The date and the
// numbers must have been found, as they are when FindByContent returns true.
std::string ColumnsNote(const Layout& layout, const std::vector<std::string>& names) {
    std::string note = "dates from column " + std::to_string(layout.date + 1) +
                       ColumnName(names, layout.date) + ", numbers from ";
    if (!layout.sixFields)
        return note + "column " + std::to_string(layout.numbers + 1) +
               ColumnName(names, layout.numbers);
    const std::array<int, 6>& six = layout.six;
    bool run = true;
    // One gap or change of order is enough to have the columns listed singly: 1 to 5 and 7 read
    // "columns 2, 3, 4, 5, 6, 8".
    for (std::size_t k = 1; k < 6; ++k) run &= six[k] == six[k - 1] + 1;
    if (run)
        return note + "columns " + std::to_string(six[0] + 1) + "-" + std::to_string(six[5] + 1);
    note += "columns ";
    for (std::size_t k = 0; k < 6; ++k) note += (k == 0 ? "" : ", ") + std::to_string(six[k] + 1);
    return note;
}

}  // namespace sortaval::results
