// Reading a results file whole: its encoding, its layout, each row a draw or a problem placed by
// line and column (history layer, the model: it stands on no other layer).
#include "history/ResultsFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <tuple>

#include "history/Calendar.h"
#include "history/ResultsCells.h"
#include "history/ResultsFields.h"
#include "history/ResultsLayout.h"

namespace sortaval {

namespace {

using text::AsUtf8;
using text::IsDigit;
using text::ParseWhole;
using text::Quoted;
using text::ToLower;
using text::Trim;
using namespace results;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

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
        if (tokens.count == 7) {
            std::string six;
            for (std::size_t k = 0; k < 6; ++k)
                six += std::string(tokens.tokens[k].text) + (k < 5 ? " " : "");
            Problem(field.offset,
                    "the numbers' cell " + Quoted(field.text) +
                        " holds 7 numbers: which is the bonus? A draw has six; write the bonus "
                        "after a \"+\" (" +
                        six + " + " + std::string(tokens.tokens[6].text) +
                        ") or in a column of its own");
            return false;
        }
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

// Lines below the table that are not draws: a total, footnotes.
struct Trailer {
    std::size_t offset = 0;  // of its first line in the text
    int line = 0;
    int lines = 0;  // not blank
};

enum class RowKind { empty, draw, fault };

class Reading {
public:
    Reading(std::string_view text, DateOrder order, const DateColumnOrder* decided, char separator)
        : text_(text), order_(order), decided_(decided), separator_(separator) {}

    ResultsTable Run();
    const DateColumnOrder& Evidence() const { return evidence_; }
    // Lines at the end that are not draws: from a line after a blank one, marked with '*' or
    // '#', or whose first field is neither a date nor an index, every line on to the end;
    // nothing when a draw follows or no draw comes before.
    const std::optional<Trailer>& TrailerFound() const { return trailer_; }
    // The order the rows were read in.
    DateOrder Order() const {
        return order_ == DateOrder::dayFirst ? DateOrder::dayFirst : DateOrder::monthFirst;
    }

private:
    bool FindLayout(LineCursor& cursor, Line& first);
    RowKind ReadRow(const Line& line);
    void Finish();
    char SeparatorFor(std::string_view line) const {
        return separator_ != 0 ? separator_ : SeparatorOf(line);
    }

    std::string_view text_;
    DateOrder order_;
    const DateColumnOrder* decided_;
    char separator_;  // the cells' separator, when the text is made of a workbook's cells
    DateColumnOrder evidence_;
    std::optional<Trailer> trailer_;
    bool undatedFirst_ = false;  // the latest row's first field is neither a date nor an index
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
    bool headerBySpaces = false;                 // split at runs of blanks, as a title line is too
    std::optional<ResultsProblem> titleProblem;  // of the first line taken for a title
    Line line;
    while (cursor.Next(line)) {
        if (Trim(line.text).empty()) continue;
        if (!splitter_) splitter_.emplace(SeparatorFor(line.text));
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
            // Words separated by blanks name columns only when the rows have as many.
            headerBySpaces = splitter_->Separator() == ' ';
            if (!headerBySpaces && layout_.date >= 0 && layout_.HasNumbers()) break;
            // A title above the header, or a header that names not every column: which one
            // shows on the next line. The next line may have a separator of its own.
            splitter_.reset();
            continue;
        }
        // A header names at least two columns; a line of one cell above the rows is a title.
        const bool header = headerProblem.has_value() &&
                            std::count_if(names.begin(), names.end(),
                                          [](const std::string& n) { return !n.empty(); }) > 1 &&
                            (!headerBySpaces || (splitter_->Separator() == ' ' &&
                                                 WithoutTrailingEmpty(fields_) == names.size()));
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
            // Words with no date among them above the rows are a title ("Lotto 6/44").
            if (splitter_->Separator() == ' ' &&
                std::none_of(fields_.begin(), fields_.end(),
                             [](const Field& f) { return LooksLikeDate(f.text); })) {
                if (!titleProblem)
                    titleProblem = ResultsProblem{
                        line.number, 1, FirstLineProblem(WithoutTrailingEmpty(fields_), ' ')};
                splitter_.reset();
                headerProblem.reset();
                continue;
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
        const bool named = layout_.date >= 0 && layout_.HasNumbers();
        if (!FindByContent(content, lowerNames, layout_)) {
            AddProblem(table_, header ? *headerProblem
                                      : ResultsProblem{line.number, 1,
                                                       FirstLineProblem(layout_.fields,
                                                                        splitter_->Separator())});
            return false;
        }
        if (!named) table_.notes.push_back(ColumnsNote(layout_, names));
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
    if (!headerProblem) {
        if (titleProblem) AddProblem(table_, *titleProblem);
        return false;
    }
    // A header that names every column; the rows follow it.
    layout_.needed = NeededFields(layout_);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!layout_.Uses(static_cast<int>(i)) && !names[i].empty())
            table_.ignoredColumns.push_back(names[i]);
    first = {};
    return true;
}

RowKind Reading::ReadRow(const Line& line) {
    std::string problem;
    std::size_t at = 0;
    undatedFirst_ = false;
    if (!splitter_) splitter_.emplace(SeparatorFor(line.text));
    if (!splitter_->Split(line.text, fields_, problem, at)) {
        AddProblem(table_, {line.number, ColumnAt(line.text, at), problem});
        return RowKind::fault;
    }
    if (IsEmptyRow(fields_)) return RowKind::empty;
    int whole = 0;
    undatedFirst_ = !LooksLikeDate(fields_[0].text) && !ParseWhole(fields_[0].text, whole);
    const std::size_t problemsBefore = table_.problems.size() + table_.moreProblems;
    auto kind = [&] {
        return table_.problems.size() + table_.moreProblems == problemsBefore ? RowKind::draw
                                                                              : RowKind::fault;
    };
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
        return RowKind::fault;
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
    if (!reader.ReadNumbers(fields_, record) || index < 0) return RowKind::fault;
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
                            "draw " + std::to_string(index) + " of " + DayOfDraw(index) +
                                " is given twice with different numbers: " +
                                NumbersText(slot.numbers) + " on line " +
                                std::to_string(slot.line) + ", " + NumbersText(record) + " here"});
    }
    return kind();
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
                                   ? "the draw of " + DayOfDraw(before + 1) + " is missing"
                                   : std::to_string(missing) + " draws are missing, " +
                                         DayOfDraw(before + 1) + " to " + DayOfDraw(after - 1);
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
    bool drawRead = false, afterBlank = false;
    while (more) {
        const std::string_view trimmed = Trim(line.text);
        const RowKind kind = trimmed.empty() ? RowKind::empty : ReadRow(line);
        if (kind == RowKind::empty) {
            afterBlank = true;
        } else if (kind == RowKind::draw) {
            drawRead = true;
            afterBlank = false;
            trailer_.reset();
        } else {
            const bool marked = trimmed.front() == '*' || trimmed.front() == '#';
            if (!trailer_ && drawRead && (afterBlank || marked || undatedFirst_))
                trailer_ = Trailer{static_cast<std::size_t>(line.text.data() - text_.data()),
                                   line.number, 0};
            if (trailer_) ++trailer_->lines;
            afterBlank = false;
        }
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
                trailer_.reset();
                drawRead = false;
                afterBlank = false;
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
                          "the file is not text (it holds control characters): give a results "
                          "file as text, a workbook (.xlsx, .ods) or JSON"};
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

ResultsTable ReadText(std::string_view text, const ResultsOptions& options, LinesBelow below) {
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
    if (std::optional<ResultsProblem> control = ControlCharacter(text)) {
        ResultsTable table;
        AddProblem(table, std::move(*control));
        return table;
    }
    // Once the whole column shows another order than the rows were read in (dotted dates, the
    // calendar), or rows that need both, read again in the order it decides.
    auto read = [&](std::string_view part, std::optional<Trailer>& trailer) {
        Reading first(part, options.order, nullptr, options.separator);
        ResultsTable table = first.Run();
        trailer = first.TrailerFound();
        if (options.order != DateOrder::fromColumn) return table;
        const DateColumnOrder& evidence = first.Evidence();
        if (evidence.Decided() == first.Order() && !evidence.Contradicts()) {
            if (std::string note = evidence.Note(); !note.empty())
                table.notes.push_back(std::move(note));
            return table;
        }
        Reading again(part, evidence.Decided(), &evidence, options.separator);
        table = again.Run();
        trailer = again.TrailerFound();
        return table;
    };
    std::optional<Trailer> trailer;
    ResultsTable table = read(text, trailer);
    if (!trailer || below == LinesBelow::Problems) return table;
    // The table without the lines below it.
    std::optional<Trailer> none;
    table = read(text.substr(0, trailer->offset), none);
    table.skipped = "skipped " + std::to_string(trailer->lines) +
                    (trailer->lines == 1 ? " line" : " lines") + " after the table, from line " +
                    std::to_string(trailer->line);
    return table;
}

namespace {

// UTF-16 text with its byte-order mark, as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8OfUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](std::size_t at) {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
        char32_t c = unit(at);
        if (c >= 0xD800 && c <= 0xDBFF && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 &&
            unit(at + 2) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

ResultsTable Refused(std::string text) {
    ResultsTable table;
    AddProblem(table, {0, 0, std::move(text)});
    return table;
}

// The text's line offsets, for finding a line again.
std::vector<std::size_t> LineStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    LineCursor cursor(text);
    Line line;
    while (cursor.Next(line))
        starts.push_back(static_cast<std::size_t>(line.text.data() - text.data()));
    return starts;
}

}  // namespace

std::string CellName(const std::string& sheet, int row, int column) {
    bool plain = !sheet.empty();
    for (const char c : sheet) plain &= text::IsAlpha(c) || IsDigit(c) || c == '_';
    std::string name = plain ? sheet : "'" + sheet + "'";
    name += '!';
    std::string letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name + letters + std::to_string(row);
}

ResultsTable ReadCells(const CellRows& cells, const ResultsOptions& options) {
    ResultsOptions cellOptions = options;
    cellOptions.separator = '\t';
    // A JSON array's objects are all draws; a sheet may have a total or notes below its table.
    ResultsTable table = ReadText(
        cells.text, cellOptions, cells.places.empty() ? LinesBelow::Skipped : LinesBelow::Problems);
    const std::vector<std::size_t> starts = LineStarts(cells.text);
    FieldSplitter splitter('\t');
    std::vector<Field> fields;
    // The place in the file of a line and character column of the cells' text.
    auto place = [&](int line, int column) -> std::pair<int, int> {
        const auto k = static_cast<std::size_t>(line - 1);
        if (line < 1 || k >= starts.size() || k >= cells.rows.size()) return {0, 0};
        std::string_view text = std::string_view(cells.text).substr(starts[k]);
        text = text.substr(0, text.find_first_of("\r\n"));
        std::string problem;
        std::size_t at = 0;
        std::size_t field = 0;
        if (splitter.Split(text, fields, problem, at))
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (ColumnAt(text, fields[i].offset) <= column) field = i;
        if (cells.places.empty()) return {cells.rows[k], static_cast<int>(field) + 1};
        const std::size_t first = static_cast<std::size_t>(cells.rows[k]);
        const std::size_t end = k + 1 < cells.rows.size()
                                    ? static_cast<std::size_t>(cells.rows[k + 1])
                                    : cells.places.size();
        const std::size_t at2 = first + 1 + field;
        return at2 < end ? cells.places[at2] : cells.places[first];
    };
    for (ResultsProblem& p : table.problems) {
        if (p.line <= 0) continue;
        std::tie(p.line, p.column) = place(p.line, p.column);
        if (!cells.sheet.empty()) p.where = CellName(cells.sheet, p.line, p.column);
    }
    for (ResultsDraw& d : table.draws) std::tie(d.line, d.column) = place(d.line, d.column);
    table.sheet = cells.sheet;
    if (!table.skipped.empty() && !cells.sheet.empty()) {
        const std::size_t from = table.skipped.rfind(' ');
        int line = 0;
        ParseWhole(std::string_view(table.skipped).substr(from + 1), line);
        const std::string count = table.skipped.substr(8, table.skipped.find(' ', 8) - 8);
        table.skipped = "skipped " + count + (count == "1" ? " row" : " rows") +
                        " after the table, from row " + std::to_string(place(line, 1).first);
    }
    return table;
}

void AppendCell(std::string& text, std::string_view cell, bool first) {
    if (!first) text += '\t';
    const bool quoted = !cell.empty() && cell.front() == '"';
    if (quoted) text += '"';
    for (const char c : cell) {
        if (static_cast<unsigned char>(c) < 0x20)  // tabs, line ends: no cell holds them
            text += ' ';
        else if (c == '"' && quoted)
            text += "\"\"";
        else
            text += c;
    }
    if (quoted) text += '"';
}

void CellRows::AddCell(std::string_view cell, bool first) {
    AppendCell(text, cell, first);
}

ResultsProblem ProblemAt(const ResultsTable& table, int line, int column, std::string text) {
    ResultsProblem problem{line, column, std::move(text)};
    if (!table.sheet.empty()) problem.where = CellName(table.sheet, line, column);
    return problem;
}

ResultsTable ReadResults(std::string_view bytes, const ResultsOptions& options) {
    // The first bytes tell what the file is.
    constexpr std::string_view kZip = "PK\x03\x04";
    constexpr std::string_view kCompoundDocument = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (bytes.starts_with(kCompoundDocument))
        return Refused(
            "the file is an Excel 97-2003 workbook (.xls), which is not read: save it as .xlsx, "
            ".ods or CSV and give that (a workbook saved with a password is stored this way too: "
            "save it without one)");
    if (bytes.starts_with(kZip) || bytes.starts_with("PK\x05\x06")) {
        std::string problem;
        const std::optional<std::vector<CellRows>> sheets =
            WorkbookSheets(bytes, options.sheet, problem);
        if (!sheets) return Refused(problem);
        // The first sheet that reads as draws; else what is wrong with the first.
        std::optional<ResultsTable> first;
        for (const CellRows& sheet : *sheets) {
            if (sheet.rows.empty())
                return Refused("the sheet \"" + sheet.sheet + "\" holds no cells, so no draws");
            ResultsTable table = ReadCells(sheet, options);
            if (table.problems.empty()) return table;
            if (!first) first = std::move(table);
        }
        if (sheets->size() > 1) {
            std::string names;
            for (const CellRows& sheet : *sheets)
                names += (names.empty() ? "\"" : ", \"") + sheet.sheet + "\"";
            first->notes.push_back("no sheet of the workbook reads as draws (" + names +
                                   "); the problems are those of \"" + first->sheet +
                                   "\"; --sheet NAME reads another");
        }
        return std::move(*first);
    }
    const bool bigEndian = bytes.starts_with("\xFE\xFF");
    if (bigEndian || bytes.starts_with("\xFF\xFE")) {
        constexpr std::size_t kMaxUtf16 = 32u << 20;
        if (bytes.size() > kMaxUtf16)
            return Refused("the file in UTF-16 has more than 32 MB, far more than the results of " +
                           std::to_string(kMaxDrawCount) + " draws");
        const std::string text = Utf8OfUtf16(bytes, bigEndian);
        return ReadResults(text, options);
    }
    std::string_view text = bytes;
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    const std::string_view start = Trim(text.substr(0, text.find_first_not_of(" \t\r\n") + 1));
    if (start == "[" || start == "{") {
        ResultsProblem problem;
        std::optional<CellRows> cells = JsonCells(text, problem);
        if (!cells) {
            ResultsTable table;
            AddProblem(table, std::move(problem));
            return table;
        }
        return ReadCells(*cells, options);
    }
    // A store image given by mistake is named as such.
    if (std::string error;
        ControlCharacter(text) &&
        DrawHistory::FromImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                               "", error))
        return Refused(
            "the file is a store image, not a results file; sortaval-data export writes its "
            "draws as a table");
    return ReadText(text, options, LinesBelow::Skipped);
}

std::string FormatProblems(const std::string& file, const std::vector<ResultsProblem>& problems,
                           std::size_t alsoCounted, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < problems.size() && i < limit; ++i) {
        const ResultsProblem& p = problems[i];
        out += file;
        if (!p.where.empty()) {
            out += ':';
            out += p.where;
        } else if (p.line > 0) {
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
