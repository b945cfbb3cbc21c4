/*
 * Walks a text line by line and cuts a line into trimmed fields. Lines, and fields without doubled
 * quotes, are views into the text, which must outlive them. SeparatorOf picks the separator from a
 * line, LineCursor hands out numbered lines, and FieldSplitter::Split fills the fields. When Split
 * fails it gives a byte offset, which ColumnAt can turn into a character column.
 */
#include "history/ResultsFields.h"

#include "history/ResultsDate.h"

namespace sortaval {

using text::IsBlank;
using text::Trim;

// Empty lines are returned and counted, but a final line break opens no further line: "a" and two
// LFs make two lines.
bool LineCursor::Next(Line& line) {
    if (at_ >= text_.size()) return false;
    const std::size_t start = at_;
    std::size_t end = start;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
    line = {text_.substr(start, end - start), ++number_};
    at_ = end;
    if (at_ < text_.size()) {
        // Steps over the CR of a CRLF so that the pair ends one line, not two.
        if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
        ++at_;
    }
    return true;
}

int ColumnAt(std::string_view line, std::size_t offset) {
    const std::string_view before = line.substr(0, std::min(offset, line.size()));
    // Only the bytes before offset decide the encoding. After a UTF-8 é, offset 2 is column 2;
    // after the lone byte 0xE9, offset 1 is column 2 as well.
    if (!text::IsUtf8(before)) return static_cast<int>(before.size()) + 1;
    int column = 1;
    for (const char c : before)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    return column;
}

bool FieldSplitter::Split(std::string_view line, std::vector<Field>& fields, std::string& problem,
                          std::size_t& at) {
    fields.clear();
    unquoted_.clear();
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && line[pos] != separator_ && IsBlank(line[pos])) ++pos;
        // Tested before a field is read, so exactly 1000 fields pass and one more fails.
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
                // A deque leaves its earlier strings in place as it grows; in a vector they could
                // move and leave the views of earlier fields dangling.
                std::string& text = unquoted_.emplace_back();
                for (std::size_t i = 0; i < content.size(); ++i) {
                    text += content[i];
                    // Skips the second quote of each pair, so a""b becomes a"b.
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
        // Leaving after the push gives an empty line one empty field, and "a," two fields.
        if (pos >= line.size()) break;
        ++pos;  // the separator
    }
    return true;
}

char SeparatorOf(std::string_view line) {
    bool quoted = false, semicolon = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        // A doubled quote flips the state twice and so changes nothing. A tab outside quotes wins
        // at once, but a semicolon must wait, as a tab may follow.
        if (quoted) continue;
        if (c == '\t') return '\t';
        semicolon |= c == ';';
    }
    return semicolon ? ';' : ',';
}

}  // namespace sortaval
