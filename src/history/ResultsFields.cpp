// The lines of a results file and the fields of a line, with the dates of several words kept as
// one field (history layer, the model: it stands on no other layer).
#include "history/ResultsFields.h"

#include <array>

#include "history/ResultsDate.h"

namespace sortaval {

using text::IsBlank;
using text::Trim;

// A line ends at LF, CR or CRLF, and its text excludes the break. A break at the very end of the
// text adds no empty line: "a\r\nb\n" gives "a" as 1 and "b" as 2. An empty line in between is
// still returned and counted, so the numbers match the file.
bool LineCursor::Next(Line& line) {
    if (at_ >= text_.size()) return false;
    const std::size_t start = at_;
    std::size_t end = start;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
    line = {text_.substr(start, end - start), ++number_};
    at_ = end;
    if (at_ < text_.size()) {
        // CRLF is stepped over as one break; taken as two, it would yield an extra empty line and
        // shift each later line number.
        if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
        ++at_;
    }
    return true;
}

// The column is one-based and counts characters: UTF-8 continuation bytes (10xxxxxx) are passed
// over. In "é;x" the x is at offset 3 but column 3, not 4. Text that is not UTF-8 counts one
// column per byte, and an offset past the end is held to the line's length.
int ColumnAt(std::string_view line, std::size_t offset) {
    const std::string_view before = line.substr(0, std::min(offset, line.size()));
    if (!text::IsUtf8(before)) return static_cast<int>(before.size()) + 1;
    int column = 1;
    for (const char c : before)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    return column;
}

namespace {

// Bytes from 0x80 up count as letters, so that "févr." stays one word in UTF-8 and in Windows-1252
// alike. The cast matters where char is signed.
bool IsLetter(char c) {
    return text::IsAlpha(c) || static_cast<unsigned char>(c) >= 0x80;
}

// The end of the run of non-blanks from at.
std::size_t WordEnd(std::string_view line, std::size_t at) {
    while (at < line.size() && !IsBlank(line[at])) ++at;
    return at;
}

// At a field's start in a line of columns separated by spaces: the end of the date of several
// words that starts there ("Feb 19, 1997", "19 févr. 1997", "Sat 1/27/1990",
// "1997-02-19 20:00"), else 0. Only words with letters or a time's colon make such a date.
std::size_t DateOfWordsEnd(std::string_view line, std::size_t at) {
    // Five words hold the longest form with a time: "Wed, 19 Feb 1997 20:00".
    constexpr std::size_t kWords = 5;
    std::array<std::size_t, kWords> ends{};
    std::size_t words = 0;
    bool worded = false;
    for (std::size_t pos = at; words < kWords && pos < line.size();) {
        const std::size_t end = WordEnd(line, pos);
        for (std::size_t i = pos; i < end; ++i) worded |= IsLetter(line[i]) || line[i] == ':';
        ends[words++] = end;
        pos = end;
        while (pos < line.size() && IsBlank(line[pos])) ++pos;
    }
    // Without this, neighbouring columns of plain numbers could be joined into a date.
    if (!worded) return 0;
    // The longest run is tried first, so that a time of day stays with its date. For "Feb 19, 1997
    // 5 12" the ends are 3, 7, 12, 14 and 17, tried from 17 downwards. A single word is left to
    // the caller, which takes it by WordEnd.
    for (std::size_t k = words; k >= 2; --k)
        if (LooksLikeDate(line.substr(at, ends[k - 1] - at))) return ends[k - 1];
    return 0;
}

}  // namespace

// A run of blanks separates as one, so an empty field within a line can only be written as a
// quoted one. On failure at is the offset of the fault in the line.
bool FieldSplitter::SplitAtBlanks(std::string_view line, std::vector<Field>& fields,
                                  std::string& problem, std::size_t& at) {
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && IsBlank(line[pos])) ++pos;
        if (pos >= line.size()) break;
        // Tested only once another field has been found, so a line of exactly kMaxFields passes
        // and at points to the first one too many.
        if (fields.size() == kMaxFields) {
            problem = "the line has more than " + std::to_string(kMaxFields) +
                      " fields; a results file has a few columns";
            at = pos;
            return false;
        }
        Field field;
        if (line[pos] == '"') {
            const std::size_t open = pos++;
            // Doubled quotes are no escape here: in "a""b" the second quote closes the field and
            // the third is reported as unexpected text.
            const std::size_t close = line.find('"', pos);
            if (close == std::string_view::npos) {
                problem = "the quote that opens this field is not closed on its line";
                at = open;
                return false;
            }
            const std::string_view content = line.substr(pos, close - pos);
            field.text = Trim(content);
            // The distance between the two views adds the blanks trimmed in front, so the offset
            // points to the text itself.
            field.offset = pos + static_cast<std::size_t>(field.text.data() - content.data());
            pos = close + 1;
            if (pos < line.size() && !IsBlank(line[pos])) {
                problem = "unexpected text after the closing quote of this field";
                at = pos;
                return false;
            }
        } else {
            std::size_t end = DateOfWordsEnd(line, pos);
            if (end == 0) end = WordEnd(line, pos);
            field.text = line.substr(pos, end - pos);
            field.offset = pos;
            pos = end;
        }
        fields.push_back(field);
    }
    // An empty or blank line gives one empty field, as it does in Split.
    if (fields.empty()) fields.push_back({});
    return true;
}

bool FieldSplitter::Split(std::string_view line, std::vector<Field>& fields, std::string& problem,
                          std::size_t& at) {
    fields.clear();
    // Fields from an earlier call that had doubled quotes refer to these strings, so they must not
    // be used after the next call.
    unquoted_.clear();
    if (separator_ == ' ') return SplitAtBlanks(line, fields, problem, at);
    std::size_t pos = 0;
    // Each pass reads one field, empty ones included: "a,,b" gives three. The blank skip before it
    // stops at the separator, because a tab is also a blank and skipping it would lose empty
    // columns.
    while (true) {
        while (pos < line.size() && line[pos] != separator_ && IsBlank(line[pos])) ++pos;
        if (fields.size() == kMaxFields) {
            problem = "the line has more than " + std::to_string(kMaxFields) +
                      " fields; a results file has a few columns";
            at = pos;
            return false;
        }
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
                // The content holds quotes only in pairs, so the second of each is skipped: a
                // ""b"" becomes a "b".
                for (std::size_t i = 0; i < content.size(); ++i) {
                    text += content[i];
                    if (content[i] == '"') ++i;
                }
                content = text;
                // The text no longer matches the line byte for byte, so the offset below stays at
                // the content's start.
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
        // After a separator that ends the line, the next pass still adds an empty field: "a,"
        // gives two.
        ++pos;  // the separator
    }
    return true;
}

namespace {

// Whether the comma at pos is one of a date's ("Feb 19, 1997", "Wed, 19 Feb 1997"): after a
// month's or weekday's name, or after a day that follows a month's name.
bool IsDateComma(std::string_view line, std::size_t pos) {
    // Takes the run of letters and dots that ends at end, or, if there is none, the run of digits.
    auto wordBefore = [&](std::size_t end) {
        std::size_t start = end;
        while (start > 0 && (IsLetter(line[start - 1]) || line[start - 1] == '.')) --start;
        if (start == end)
            while (start > 0 && text::IsDigit(line[start - 1])) --start;
        return line.substr(start, end - start);
    };
    const std::string_view word = wordBefore(pos);
    if (word.empty()) return false;
    if (!text::IsDigit(word.front())) return NamesMonthOrWeekday(word);
    // A day has at most two digits, so in "Feb 19, 1997,5" the comma after 1997 separates fields
    // while the one after 19 belongs to the date.
    if (word.size() > 2) return false;
    std::size_t end = static_cast<std::size_t>(word.data() - line.data());
    while (end > 0 && IsBlank(line[end - 1])) --end;
    const std::string_view month = wordBefore(end);
    return !month.empty() && !text::IsDigit(month.front()) && NamesMonthOrWeekday(month);
}

}  // namespace

// Outside quotes a tab wins at once, then a semicolon, then a comma that is not a date's, then
// blanks. A line with none of these gives a comma, and so reads as a single field.
char SeparatorOf(std::string_view line) {
    bool quoted = false, semicolon = false, comma = false, blanks = false;
    bool word = false, blankAfterWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\t') return '\t';
        semicolon |= c == ';';
        comma |= c == ',' && !IsDateComma(line, i);
        if (c == ' ') {
            blankAfterWord |= word;
        } else {
            // Blanks count only between words, so leading or trailing ones do not make a line
            // blank-separated.
            blanks |= blankAfterWord;
            word = true;
        }
    }
    if (semicolon) return ';';
    if (comma || !blanks) return ',';
    return ' ';
}

}  // namespace sortaval
