// A results service's JSON as results: an array of objects (or an object holding one), each a
// draw with a date member and its numbers as one list or six members, read as a stream of
// nlohmann-json's SAX events, so that memory follows the draws, not the document. Each object
// becomes a line of cells, its members the columns, named in a header line from their names;
// members that hold objects are flattened ("numbers.main").
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "history/DrawHistory.h"
#include "history/ResultsCells.h"
#include "history/ResultsFields.h"

namespace sortaval {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxRows = 1u << 18;    // objects: eight times a full store's draws
// Each object costs one place for itself and one per column known so far, so nine for an object in
// a table of eight columns. Offsets up to this limit still fit the ints in rows_.
constexpr std::size_t kMaxPlaces = 1u << 21;  // cells of all the objects
// Objects and arrays count together: with 64 of them open, the next to open stops the reading.
constexpr std::size_t kMaxDepth = 64;

// The byte the parser has read up to, through the iterator it reads with.
class CountedIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountedIterator() = default;
    // Copies share latest, so whichever copy the parser advances, the reader sees the progress.
    CountedIterator(const char* at, const char** latest) : at_(at), latest_(latest) {}
    reference operator*() const { return *at_; }
    CountedIterator& operator++() {
        ++at_;
        if (latest_ != nullptr) *latest_ = at_;
        return *this;
    }
    CountedIterator operator++(int) {
        CountedIterator before = *this;
        ++*this;
        return before;
    }
    // Compares the position alone: the begin iterator has a latest and the end has none, so
    // comparing that too would keep them from ever being equal.
    bool operator==(const CountedIterator& other) const { return at_ == other.at_; }
    bool operator!=(const CountedIterator& other) const { return at_ != other.at_; }

private:
    const char* at_ = nullptr;
    const char** latest_ = nullptr;
};

// Line and character column of byte offsets met in order, counted once.
class Places {
public:
    explicit Places(std::string_view text) : text_(text) {}
    // The scan goes on from where the last call stopped, so a file costs one pass. An offset
    // behind that point gives the current place, not the earlier one, so a place needed later must
    // be stored when it is met, as the reader does for keys and rows.
    std::pair<int, int> At(std::size_t offset) {
        offset = std::min(offset, text_.size());
        for (; at_ < offset; ++at_) {
            const char c = text_[at_];
            if (c == '\n') {
                ++line_;
                column_ = 1;
            } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                // A continuation byte of UTF-8 (10xxxxxx) adds nothing: after a letter of two
                // bytes at the start of the text, the next character is at byte 2 and column 2.
                ++column_;
            }
        }
        return {line_, column_};
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    int column_ = 1;
};

// A number as written, a whole one without its fraction (10.0 is 10); the range is checked
// before the conversion, which a larger number would overflow.
std::string NumberText(double value, const std::string& written) {
    // Below 1e15 a double holds whole numbers exactly, so the cast loses nothing: 1e1 becomes
    // "10", while 10.5 fails the floor test and keeps its spelling.
    if (value > -1e15 && value < 1e15 && value == std::floor(value))
        return std::to_string(static_cast<std::int64_t>(value));
    return written;
}

// A state machine over the parser's events: the frame on top of stack_ decides what the next event
// means. Values inside a draw's object land in cells_ through Cell, EndRow turns them into a line
// of rowsText_, and Finish puts the header in front. A handler that returns false ends the parse,
// with the reason in problem.
class DrawsReader : public nlohmann::json_sax<Json> {
public:
    DrawsReader(std::string_view text, const char** latest)
        : text_(text), latest_(latest), places_(text) {}

    bool null() override { return Scalar({}); }
    bool boolean(bool value) override { return Scalar(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override { return Scalar(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Scalar(std::to_string(value)); }
    bool number_float(number_float_t value, const string_t& written) override {
        return Scalar(NumberText(value, written));
    }
    bool string(string_t& value) override { return Scalar(value); }
    bool binary(binary_t&) override { return Scalar({}); }

    bool start_object(std::size_t) override {
        if (stack_.size() >= kMaxDepth)
            return Stop(Here(), "the JSON is nested more than " + std::to_string(kMaxDepth) +
                                    " deep, far deeper than draws are");
        const Kind parent = stack_.empty() ? Kind::outside : stack_.back().kind;
        if (parent == Kind::table) {
            if (objects_ >= kMaxRows)
                return Stop(Here(), "the array holds more than " + std::to_string(kMaxRows) +
                                        " objects, far more than the " +
                                        std::to_string(kMaxDrawCount) + " draws a store can hold");
            ++objects_;
            // Emptied for each object, so that a member it lacks gives an empty cell and not the
            // previous object's value.
            cells_.assign(names_.size(), {});
            cellPlaces_.assign(names_.size(), {0, 0});
            rowPlace_ = Here();
            stack_.push_back({Kind::row, {}});
        } else if (parent == Kind::row || parent == Kind::member) {
            // Name() already carries the outer prefixes: under "numbers" the key "main" gives
            // "numbers.main", and an object there gets the prefix "numbers.main.".
            stack_.push_back({Kind::member, Name() + "."});
        } else if (parent == Kind::outside || parent == Kind::search) {
            // Once the table has been read, objects after it are skipped, so that arrays inside
            // them add no draws.
            stack_.push_back({tableDone_ ? Kind::skip : Kind::search, {}});
        } else {
            stack_.push_back({Kind::skip, {}});
        }
        return true;
    }

    bool key(string_t& name) override {
        key_ = name;
        // The parser has just passed the closing quote, so the name's length and two quotes lead
        // back to the opening one when the name is written without escapes: after {"date" the
        // offset is 7, and 7 - 4 - 2 gives byte 1. The test keeps the unsigned subtraction from
        // wrapping.
        const std::size_t after = static_cast<std::size_t>(*latest_ - text_.data());
        keyPlace_ = places_.At(after >= name.size() + 2 ? after - name.size() - 2 : 0);
        return true;
    }

    bool end_object() override {
        // Copied because the pop destroys the original; EndRow and AfterValue then need the parent
        // on top.
        const Frame frame = stack_.back();
        stack_.pop_back();
        if (frame.kind == Kind::row) return EndRow();
        AfterValue();
        return true;
    }

    bool start_array(std::size_t) override {
        if (stack_.size() >= kMaxDepth)
            return Stop(Here(), "the JSON is nested more than " + std::to_string(kMaxDepth) +
                                    " deep, far deeper than draws are");
        const Kind parent = stack_.empty() ? Kind::outside : stack_.back().kind;
        if (parent == Kind::row || parent == Kind::member) {
            // A member's list, as one cell of its items: "10 11 18 22 28 36".
            stack_.push_back({Kind::list, Name()});
            list_.clear();
            // Saved at the start, like the name in the frame, because an object inside the list
            // would overwrite key_ and keyPlace_ before end_array makes the cell.
            listPlace_ = keyPlace_;
        } else if (parent == Kind::table && stack_.size() == 1) {
            return Stop(Here(), NotAnObject());
        } else if (!tableDone_ && !inTable_ &&
                   (parent == Kind::outside || parent == Kind::search)) {
            stack_.push_back({Kind::table, {}});
            tableSeen_ = true;
            inTable_ = true;
            tableStart_ = Here();
            elements_ = 0;
        } else {
            stack_.push_back({Kind::skip, {}});
        }
        return true;
    }

    bool end_array() override {
        const Frame frame = stack_.back();
        stack_.pop_back();
        if (frame.kind == Kind::table) {
            inTable_ = false;
            // An array without objects leaves the search open: in {"errors": [], "draws": [...]}
            // the second array still becomes the table.
            tableDone_ = objects_ > 0;
            return true;
        }
        if (frame.kind == Kind::list) {
            Cell(frame.name, list_, listPlace_);
            AfterValue();
            return true;
        }
        AfterValue();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        // The message begins with the exception's id and position, up to the first ": "; that part
        // is cut, as the problem carries its own line and column.
        std::string reason = error.what();
        const std::size_t colon = reason.find(": ");
        if (colon != std::string::npos) reason = reason.substr(colon + 2);
        const std::pair<int, int> at = places_.At(position > 0 ? position - 1 : 0);
        problem = {at.first, at.second, "the file is not valid JSON here: " + reason};
        return false;
    }

    ResultsProblem problem;

    // To be called after the parse, since even the last object can bring a new member and so a new
    // column. Rows written before a column appeared are shorter than the header, with the missing
    // cells at their end.
    bool Finish(CellRows& out) {
        if (!problem.text.empty()) return false;
        if (objects_ == 0 && tableSeen_ && stack_.empty()) {
            problem = {0, 0, "the file holds no draws"};
            return false;
        }
        if (objects_ == 0) {
            problem = {0, 0,
                       "the JSON holds no array of draws: give an array of objects, each with a "
                       "draw's date and six numbers ([{\"date\": \"1997-02-19\", \"numbers\": "
                       "[10, 11, 18, 22, 28, 36]}, ...])"};
            return false;
        }
        // The header line first: the members' names, at the array's start.
        out.rows.push_back(0);
        out.places.push_back(tableStart_);
        bool first = true;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            out.AddCell(names_[i], first);
            first = false;
            out.places.push_back(namePlaces_[i]);
        }
        out.text += '\n';
        // rows_ counts from the first object's place, but the header's places go in front: with
        // two columns the header takes three, so rows at 0 and 3 move to 3 and 6.
        const auto shift = static_cast<int>(out.places.size());
        for (const int row : rows_) out.rows.push_back(row + shift);
        out.places.insert(out.places.end(), rowPlaces_.begin(), rowPlaces_.end());
        out.text += rowsText_;
        return true;
    }

private:
    // outside stands for an empty stack, search for an object that may lead to the draws' array,
    // table for that array, row for one of its objects, member for an object inside a row, list
    // for an array inside a row, and skip for what is read past.
    enum class Kind { outside, search, table, row, member, list, skip };
    struct Frame {
        Kind kind;
        std::string name;  // a member's prefix, or a list's name
    };

    // The parser stands one past the character it read last, so one is taken off: in start_object
    // this gives the opening brace.
    std::pair<int, int> Here() {
        const auto at = static_cast<std::size_t>(*latest_ - text_.data());
        return places_.At(at > 0 ? at - 1 : 0);
    }

    std::string Name() const {
        const std::string prefix = stack_.back().kind == Kind::member ? stack_.back().name : "";
        return prefix + key_;
    }

    bool Stop(std::pair<int, int> at, std::string text) {
        problem = {at.first, at.second, std::move(text)};
        return false;
    }

    std::string NotAnObject() const {
        return "element " + std::to_string(elements_ + 1) +
               " of the array is not an object; each must be a draw with its date and numbers, "
               "such as {\"date\": \"1997-02-19\", \"numbers\": [10, 11, 18, 22, 28, 36]}";
    }

    // Called after the value's own frame is popped, so that the top is its parent. Elements count
    // when they end: after one object elements_ is 1, and NotAnObject names element 2.
    void AfterValue() {
        if (!stack_.empty() && stack_.back().kind == Kind::table) ++elements_;
    }

    bool Scalar(const std::string& value) {
        const Kind kind = stack_.empty() ? Kind::outside : stack_.back().kind;
        if (kind == Kind::table) {
            // An array of other things inside an object is not the draws; the file's own
            // array is.
            if (stack_.size() > 1 && objects_ == 0) {
                // The frame stays on the stack as skip until the array ends, while clearing
                // inTable_ lets a later array be taken as the table.
                stack_.back().kind = Kind::skip;
                inTable_ = false;
                return true;
            }
            return Stop(Here(), NotAnObject());
        }
        if (kind == Kind::list) {
            // The limit looks at the text gathered so far, so a long list stops growing after the
            // item that reaches 1000 characters, and its later items are dropped.
            if (list_.size() < 1000) list_ += (list_.empty() ? "" : " ") + value;
        } else if (kind == Kind::row || kind == Kind::member) {
            Cell(Name(), value, keyPlace_);
        }
        return true;
    }

    void Cell(const std::string& name, const std::string& value, std::pair<int, int> place) {
        // A name keeps its column for the whole table, in the order first met, so members may come
        // in a different order in each object. A name repeated within one object keeps its last
        // value.
        auto [it, added] = columns_.try_emplace(name, names_.size());
        if (added) {
            if (names_.size() >= kMaxFields) {
                // Without this the entry would point past the last column, and the next member of
                // that name would be written there.
                columns_.erase(it);
                return;
            }
            names_.push_back(name);
            namePlaces_.push_back(place);
            cells_.emplace_back();
            cellPlaces_.emplace_back(0, 0);
        }
        cells_[it->second] = value;
        cellPlaces_[it->second] = place;
    }

    bool EndRow() {
        // Tested before the row is added: the places include the new row, the text does not, so it
        // may pass its limit by one row.
        if (rowPlaces_.size() + cells_.size() + 1 > kMaxPlaces || rowsText_.size() > kMaxCellText)
            return Stop(rowPlace_, "the array's objects hold more than " +
                                       std::to_string(kMaxPlaces) +
                                       " members, far more than the results of " +
                                       std::to_string(kMaxDrawCount) + " draws");
        // The offset of the row's own place, which the places of its cells follow: with eight
        // columns throughout, rows start at 0, 9 and 18.
        rows_.push_back(static_cast<int>(rowPlaces_.size()));
        rowPlaces_.push_back(rowPlace_);
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            AppendCell(rowsText_, cells_[i], i == 0);
            // Lines count from 1, so a 0 marks a member the object lacks; a problem there points
            // to the object's opening brace.
            rowPlaces_.push_back(cellPlaces_[i].first > 0 ? cellPlaces_[i] : rowPlace_);
        }
        rowsText_ += '\n';
        AfterValue();
        return true;
    }

    std::string_view text_;
    const char** latest_;
    Places places_;
    std::vector<Frame> stack_;
    std::unordered_map<std::string, std::size_t> columns_;
    std::vector<std::string> names_;
    std::vector<std::pair<int, int>> namePlaces_;
    std::vector<std::string> cells_;
    std::vector<std::pair<int, int>> cellPlaces_;
    std::pair<int, int> rowPlace_{0, 0}, keyPlace_{0, 0}, listPlace_{0, 0}, tableStart_{1, 1};
    std::string key_, list_;
    std::size_t objects_ = 0, elements_ = 0;
    bool inTable_ = false, tableDone_ = false, tableSeen_ = false;

    // The rows made so far: their text, each line's place in places, the places.
    std::string rowsText_;
    std::vector<int> rows_;
    std::vector<std::pair<int, int>> rowPlaces_;
};

}  // namespace

std::optional<CellRows> JsonCells(std::string_view text, ResultsProblem& problem) {
    const char* latest = text.data();
    DrawsReader reader(text, &latest);
    const CountedIterator begin(text.data(), &latest), end(text.data() + text.size(), nullptr);
    // The result can be ignored: a failure, of the syntax or of the reader's own limits, is left
    // in reader.problem, which Finish tests first.
    Json::sax_parse(begin, end, &reader);
    CellRows cells;
    if (!reader.Finish(cells)) {
        problem = reader.problem;
        return std::nullopt;
    }
    return cells;
}

}  // namespace sortaval
