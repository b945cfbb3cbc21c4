// Workbooks as results: a sheet of an Office Open XML (.xlsx) or OpenDocument (.ods) workbook,
// both ZIP archives of XML, read with libzip and expat as a stream, so that memory follows the
// cells that hold something: the empty rows and cells a spreadsheet program writes as repeats
// are counted, never made.
#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "history/DrawHistory.h"
#include "history/ResultsCells.h"
#include "history/ResultsFields.h"

namespace sortaval {

namespace {

// Far more than a workbook of a full store's results: an archive beyond them is refused
// rather than unpacked (a ZIP bomb unpacks to gigabytes from a few kilobytes).
constexpr zip_int64_t kMaxEntries = 10000;
// The limit is on the sum of the entries unpacked through one Archive, not on each of them. 256u
// << 20 is 268,435,456, which still fits an unsigned int before it is widened.
constexpr std::uint64_t kMaxUnpacked = 256u << 20;  // the XML read from one archive
constexpr std::size_t kMaxSharedText = 32u << 20;   // an .xlsx's table of strings
constexpr std::size_t kMaxSharedStrings = 1u << 20;
constexpr std::size_t kMaxCell = 1u << 16;  // the text kept of one cell
constexpr std::int64_t kMaxRow = 1 << 24;   // past a spreadsheet's 1,048,576 rows

// An attribute's whole number, or otherwise for none, another text or one too large (clamped
// to what the readers take anyway).
std::int64_t WholeOf(const char* text, std::int64_t otherwise) {
    if (text == nullptr) return otherwise;
    const std::string_view digits(text);
    std::int64_t value = 0;
    // from_chars takes no leading space and no "+", and stops at the first character that is not a
    // digit, so "12pt" reads as 12 and "+12" as otherwise.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Out of range means that digits were read, so digits has a first character and its sign picks
    // the end: twenty nines give 1 << 30. Both ends fit an int, which callers such as StylesPart
    // rely on when they cast the result.
    if (error == std::errc::result_out_of_range)
        return digits.front() == '-' ? -(1 << 30) : 1 << 30;
    if (error != std::errc() || end == digits.data()) return otherwise;
    return std::clamp<std::int64_t>(value, -(1 << 30), 1 << 30);
}

std::string Mb(std::uint64_t bytes) {
    // The shift divides by 1,048,576 and rounds down, so 256u << 20 shows as "256 MB".
    return std::to_string(bytes >> 20) + " MB";
}

// --- the archive ----------------------------------------------------------------------------

class Archive {
public:
    Archive() = default;
    // zip_ is owned and discarded in the destructor; a copy would discard the same handle twice.
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive() {
        // zip_discard closes the archive without writing anything, and frees the source that the
        // archive took over when it opened. It also cleans up after an Open that refused the
        // archive for its number of entries.
        if (zip_ != nullptr) zip_discard(zip_);
    }

    bool Open(std::string_view bytes, std::string& problem) {
        zip_error_t error;
        zip_error_init(&error);
        // The 0 tells libzip not to take over the buffer: it reads straight from bytes, which must
        // therefore stay alive as long as this Archive.
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source != nullptr) {
            zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
            // An open that succeeds takes ownership of the source; one that fails leaves it here,
            // so it is freed in that case alone. Freeing it after a success would leave zip_ with
            // a dead source.
            if (zip_ == nullptr) zip_source_free(source);
        }
        // Reached with a null zip_ both when the source could not be made and when the archive
        // could not be opened; error holds the reason for either. The message must be built before
        // zip_error_fini, which releases its text.
        if (zip_ == nullptr) {
            problem = std::string(
                          "the file starts as a ZIP archive (as .xlsx and .ods workbooks "
                          "are) but cannot be opened as one (") +
                      zip_error_strerror(&error) +
                      "): it is damaged or cut short; save the workbook again";
            zip_error_fini(&error);
            return false;
        }
        zip_error_fini(&error);
        if (zip_get_num_entries(zip_, 0) > kMaxEntries) {
            problem = "the archive holds more than " + std::to_string(kMaxEntries) +
                      " files, far more than a workbook has; it is not read";
            return false;
        }
        return true;
    }

    // Needs an Open that succeeded, as zip_ is null before. WorkbookSheets uses it to tell the
    // formats apart, and ReadXlsx to skip parts that a workbook may leave out.
    bool Has(const std::string& name) const { return zip_name_locate(zip_, name.c_str(), 0) >= 0; }

    // Streams an entry's bytes to chunk, which returns false to stop; false with problem set
    // when the entry cannot be read whole.
    bool Read(const std::string& name, const std::function<bool(const char*, std::size_t)>& chunk,
              std::string& problem) {
        const zip_int64_t index = zip_name_locate(zip_, name.c_str(), 0);
        if (index < 0) {
            problem = "the workbook has no " + name + "; it is damaged, or not a workbook";
            return false;
        }
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The size the archive states refuses a large entry before anything is unpacked. It is
        // only a statement and may be absent, so the loop below counts the bytes that really come
        // as well.
        if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_SIZE) != 0 && unpacked_ + stat.size > kMaxUnpacked)
            return TooLarge(problem);
        zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
        if (file == nullptr) {
            problem = "the workbook's " + name + " cannot be unpacked (" + zip_strerror(zip_) +
                      "): save the workbook again, without a password";
            return false;
        }
        std::array<char, 1 << 16> buffer;
        zip_int64_t n = 0;
        bool whole = true;
        // zip_fread gives the number of bytes, 0 at the end of the entry and a negative number on
        // an error, so the loop ends on either and n tells them apart afterwards.
        while ((n = zip_fread(file, buffer.data(), buffer.size())) > 0) {
            unpacked_ += static_cast<std::uint64_t>(n);
            if (unpacked_ > kMaxUnpacked) {
                zip_fclose(file);
                return TooLarge(problem);
            }
            // A chunk that stops the reading is not a failure here: Read still returns true, and
            // the caller must remember why it stopped. ReadXml does so with xmlProblem and the
            // reader's done.
            if (!chunk(buffer.data(), static_cast<std::size_t>(n))) {
                whole = false;
                break;
            }
        }
        if (whole && n < 0) {
            // The error text belongs to file, so the message is put together before the file is
            // closed.
            problem = "the workbook's " + name + " cannot be unpacked (" + zip_file_strerror(file) +
                      "): the file is damaged; save the workbook again";
            zip_fclose(file);
            return false;
        }
        zip_fclose(file);
        return true;
    }

private:
    // Returns false so that Read can refuse and leave in one statement, both for the stated size
    // and for the counted one.
    static bool TooLarge(std::string& problem) {
        problem = "the workbook unpacks to more than " + Mb(kMaxUnpacked) +
                  ", far more than the results of " + std::to_string(kMaxDrawCount) +
                  " draws; it is not read";
        return false;
    }

    zip_t* zip_ = nullptr;
    // Adds up over the calls of Read and is not reset between them, so many middling entries reach
    // the limit just as one huge entry does.
    std::uint64_t unpacked_ = 0;
};

// --- XML as a stream of elements --------------------------------------------------------------

// What a part of the workbook does with its elements; names are local, without their
// namespace. Done stops the reading early, with nothing wrong.
class XmlReader {
public:
    virtual ~XmlReader() = default;
    virtual void Start(std::string_view name, const char** attributes) = 0;
    virtual void End(std::string_view name) = 0;
    virtual void Text(std::string_view) {}
    bool done = false;
    std::string problem;  // set with done when the part's content is refused
};

// With '|' as its separator expat gives a name as namespace, bar, local name: "urn:x|table"
// becomes "table". A name without a namespace has no bar and is returned whole. The view points
// into expat's string and holds during the callback alone.
std::string_view LocalName(const char* name) {
    const std::string_view full(name);
    const std::size_t bar = full.rfind('|');
    return bar == std::string_view::npos ? full : full.substr(bar + 1);
}

// The value of the attribute of this local name, or nullptr.
const char* Attribute(const char** attributes, std::string_view name) {
    // expat passes names and values in turn, closed by a null pointer, hence the step of two. The
    // first match wins whatever its namespace, which is how WorkbookPart finds a sheet's r:id
    // under "id".
    for (const char** a = attributes; a[0] != nullptr; a += 2)
        if (LocalName(a[0]) == name) return a[1];
    return nullptr;
}

// What the C callbacks get as their user data: the parser, so that they can stop it, the reader
// they hand the elements to, and whether the stop came from a document type.
struct Expat {
    XML_Parser parser;
    XmlReader* reader;
    bool doctype = false;
};

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* expat = static_cast<Expat*>(data);
    expat->reader->Start(LocalName(name), attributes);
    // XML_FALSE makes the stop final. XML_Parse then reports an error even though nothing is
    // wrong, so ReadXml looks at done before it calls the XML malformed.
    if (expat->reader->done) XML_StopParser(expat->parser, XML_FALSE);
}

void OnEnd(void* data, const XML_Char* name) {
    auto* expat = static_cast<Expat*>(data);
    expat->reader->End(LocalName(name));
    if (expat->reader->done) XML_StopParser(expat->parser, XML_FALSE);
}

// expat may deliver one run of text in several calls, for instance around an entity or at the end
// of a buffer, so the readers append what they get instead of assigning it.
void OnText(void* data, const XML_Char* text, int length) {
    static_cast<Expat*>(data)->reader->Text(
        std::string_view(text, static_cast<std::size_t>(length)));
}

// A workbook's XML has no document type: one with it (and its entities) is refused unread.
void OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* expat = static_cast<Expat*>(data);
    // Set before the stop, so that fault can name the document type as the reason rather than give
    // expat's message for an aborted parse.
    expat->doctype = true;
    XML_StopParser(expat->parser, XML_FALSE);
}

// Feeds one entry to expat as it is unpacked and turns the ways it can end into one result: a
// fault of the archive, of the XML, or of the content as the reader judges it. A reader that stops
// early with done and no problem counts as a success.
bool ReadXml(Archive& archive, const std::string& name, XmlReader& reader, std::string& problem) {
    XML_Parser parser = XML_ParserCreateNS(nullptr, '|');
    if (parser == nullptr) {
        problem = "out of memory reading the workbook";
        return false;
    }
    Expat expat{parser, &reader};
    XML_SetUserData(parser, &expat);
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnText);
    XML_SetStartDoctypeDeclHandler(parser, OnDoctype);
    std::string xmlProblem;
    // Called while the parser still stands where it failed, because the line number and the error
    // code are gone once the parser is freed.
    auto fault = [&] {
        if (expat.doctype)
            return "the workbook's " + name +
                   " has a document type declaration, "
                   "which workbooks do not have; it is not read";
        return "the workbook's " + name + " is not well-formed XML (line " +
               std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
               XML_ErrorString(XML_GetErrorCode(parser)) +
               "): the file is damaged; save the workbook again";
    };
    const bool read = archive.Read(
        name,
        [&](const char* data, std::size_t size) {
            // size is at most the 65,536 bytes of Archive::Read's buffer, so the cast to int loses
            // nothing. XML_FALSE says that more may follow.
            if (XML_Parse(parser, data, static_cast<int>(size), XML_FALSE) == XML_STATUS_ERROR) {
                if (!reader.done) xmlProblem = fault();
                return false;
            }
            return true;
        },
        problem);
    // The closing call with XML_TRUE is what notices a document that ends too soon, such as one
    // with elements still open. It is left out after an early stop, where the parser is already
    // finished and would report an error.
    if (read && xmlProblem.empty() && !reader.done &&
        XML_Parse(parser, "", 0, XML_TRUE) == XML_STATUS_ERROR)
        xmlProblem = fault();
    // There is no return between the parser's creation and this line, so it is freed on each path;
    // the problems are sorted out afterwards.
    XML_ParserFree(parser);
    if (!read) return false;
    if (!xmlProblem.empty()) {
        problem = xmlProblem;
        return false;
    }
    if (!reader.problem.empty()) {
        problem = reader.problem;
        return false;
    }
    return true;
}

// --- the rows of a sheet ----------------------------------------------------------------------

// Makes the cells' text of a sheet from its rows, in order; rows and cells that hold nothing
// cost nothing.
class SheetBuilder {
public:
    // Readers call StartRow, then Cell from left to right, then EndRow, and Take once at the end.
    // Each line added to the text gets one entry in rows with its row in the sheet.
    explicit SheetBuilder(std::string sheet) { cells_.sheet = std::move(sheet); }

    // row counts from 1; a row not after the last one made is made after it.
    void StartRow(std::int64_t row) {
        // lastRow_ is the last row that got a cell, so a number that is 0, repeated or running
        // backwards moves on to the row after it: with lastRow_ 5, a row 3 becomes 6.
        row_ = std::clamp<std::int64_t>(row, lastRow_ + 1, kMaxRow);
        column_ = 0;
        rowStarted_ = false;
    }
    // column counts from 1, in ascending order; empty cells need not be given.
    void Cell(std::int64_t column, std::string_view text) {
        // column_ counts the cells made so far in the row. Once it is past kMaxFields the line is
        // already too wide, and further cells would only cost memory.
        if (text.empty() || column_ > static_cast<std::int64_t>(kMaxFields)) return;
        // The line is begun by its first cell with text, not by StartRow, so a row of nothing but
        // empty cells leaves no trace until a later row counts it in its gap.
        if (!rowStarted_) {
            // A few empty rows between keep the lines where the rows are.
            const std::int64_t gap = row_ - lastRow_ - 1;
            // With lastRow_ 3 and row_ 7 the gap is 3, and empty lines are made for rows 4, 5 and
            // 6. A longer gap stops at 1000 lines; the entry in rows for the next real row still
            // holds its true number.
            for (std::int64_t r = 0; r < std::min<std::int64_t>(gap, 1000); ++r) {
                cells_.text += '\n';
                cells_.rows.push_back(static_cast<int>(lastRow_ + 1 + r));
            }
            rowStarted_ = true;
            cells_.rows.push_back(static_cast<int>(row_));
        }
        // The columns past the most a line may have make the line too wide, which is said.
        column = std::clamp<std::int64_t>(column, column_ + 1,
                                          static_cast<std::int64_t>(kMaxFields) + 1);
        // Empty cells fill the columns that were left out, so that a value keeps its position:
        // cells in columns 2 and 5 alone make empty ones for 1, 3 and 4. AddCell's second argument
        // marks the first cell of a line.
        while (column_ + 1 < column) {
            cells_.AddCell({}, column_ == 0);
            ++column_;
        }
        cells_.AddCell(text, column_ == 0);
        ++column_;
    }
    void EndRow() {
        // A row without cells adds no line break and leaves lastRow_ alone, so the next row that
        // holds something sees it as part of the gap.
        if (rowStarted_) {
            cells_.text += '\n';
            lastRow_ = row_;
        }
        rowStarted_ = false;
    }
    // row_ also remembers rows that stayed empty, lastRow_ does not. If row 4 was empty after a
    // filled row 3, a row without a number is the fifth, not the fourth.
    std::int64_t NextRow() const { return std::max(row_, lastRow_) + 1; }
    bool HasCells() const { return !cells_.rows.empty(); }
    // The readers ask after a whole row, so the text may pass the limit by up to one row before
    // they stop.
    bool Full() const { return cells_.text.size() > kMaxCellText; }
    // Moves the cells out, so this must be the last call on the builder, with HasCells asked
    // before it.
    CellRows Take() { return std::move(cells_); }

private:
    CellRows cells_;
    std::int64_t lastRow_ = 0;
    std::int64_t row_ = 0;
    std::int64_t column_ = 0;
    bool rowStarted_ = false;
};

std::string TooManyCells(const std::string& sheet) {
    return "the sheet \"" + sheet + "\" holds more than " + Mb(kMaxCellText) +
           " of cells, far more than the results of " + std::to_string(kMaxDrawCount) + " draws";
}

// A number as a cell shows it in the General format: whole numbers without a fraction.
std::string NumberText(std::string_view value) {
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The number must fill the whole text; anything else, such as "12a" or an empty value, is
    // handed back as it came.
    if (error != std::errc() || end != value.data() + value.size()) return std::string(value);
    // "7.0" becomes "7" and "1E1" becomes "10". Below 1e15 a whole number has at most 15 digits,
    // which a double holds exactly and which fit text with room to spare. Fractions, infinities
    // and NaN fail the test and keep their own spelling.
    if (std::nearbyint(number) == number && std::fabs(number) < 1e15) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", number);
        return text;
    }
    return std::string(value);
}

// 1997-02-19 of days since 1970-01-01.
std::string IsoOfDays(std::int64_t days) {
    // Moves the origin to 0000-03-01. Years that start in March have the leap day at their end, so
    // it does not shift the months. 1997-02-19 is day 9911, and 729379 after this step.
    days += 719468;
    // An era is 400 years, always 146097 days. The subtraction for negative days makes the
    // division round down instead of towards zero. 729379 is in era 4, with 144991 days left over.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365: one in 1460 days, but not at the centuries
    // (36524), except the fourth (146096). 144991 gives year 396 of the era, and the next line
    // finds day 355 in it.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months run from 0 for March to 11 for February, and 153 is the number of days in five of
    // them from March on. Day 355 gives mp 11 and day 355 - 337 + 1 = 19.
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March year before, so they add one: 396 + 4 * 400 + 1 =
    // 1997.
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return IsoDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

// The date of a spreadsheet's serial day number: days since 1899-12-30 (1900-02-29, which the
// 1900 system counts though it never was, is day 60), or since 1904-01-01.
std::string DateOfSerial(std::string_view value, bool date1904) {
    double serial = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), serial);
    // The comparison is written as !(serial >= 0) so that NaN fails it too. A value that is no day
    // number, negative or too large is shown as a number instead of a date.
    if (error != std::errc() || end != value.data() + value.size() || !(serial >= 0) ||
        serial > 2958465)  // 9999-12-31
        return NumberText(value);
    // The fraction is the time of day and is dropped: 35480 and 35480.75 are both 1997-02-19.
    const auto day = static_cast<std::int64_t>(std::floor(serial));
    constexpr std::int64_t k1899December30 = -25569, k1904January1 = -24107;
    if (date1904) return IsoOfDays(k1904January1 + day);
    if (day == 60) return "1900-02-29";  // refused as the date it never was
    // Serials below 60 lie before the day that never was, so they are one day further on: serial 1
    // is -25569 + 1 + 1 = -25567, 1900-01-01. From 61 on, that extra day is already counted, and
    // 61 is 1900-03-01.
    return IsoOfDays(k1899December30 + day + (day < 60 ? 1 : 0));
}

// --- .xlsx --------------------------------------------------------------------------------------

struct SheetEntry {
    std::string name;
    // The key into RelationsPart::targets. It is an identifier within the workbook, not a file
    // name.
    std::string relation;
    std::string part;  // the path in the archive
};

class WorkbookPart : public XmlReader {
public:
    // In the order in which the workbook lists them, which ReadXlsx keeps for its result and for
    // the fallback names of the parts.
    std::vector<SheetEntry> sheets;
    bool date1904 = false;
    void Start(std::string_view name, const char** a) override {
        if (name == "workbookPr") {
            const char* d = Attribute(a, "date1904");
            date1904 =
                d != nullptr && (std::string_view(d) == "1" || std::string_view(d) == "true");
        } else if (name == "sheet") {
            const char* sheetName = Attribute(a, "name");
            const char* id = Attribute(a, "id");
            // part stays empty here, since the path is known only after the relations have been
            // read; ReadXlsx fills it in.
            sheets.push_back({sheetName != nullptr ? sheetName : "", id != nullptr ? id : "", ""});
        }
    }
    void End(std::string_view) override {}
};

class RelationsPart : public XmlReader {
public:
    std::map<std::string, std::string> targets;
    void Start(std::string_view name, const char** a) override {
        const char* id = Attribute(a, "Id");
        const char* target = Attribute(a, "Target");
        // A relative target counts from xl/, where the workbook part is: "worksheets/sheet1.xml"
        // becomes "xl/worksheets/sheet1.xml". One with a leading slash counts from the archive's
        // root, and the slash goes because entry names have none.
        if (name == "Relationship" && id != nullptr && target != nullptr)
            targets[id] = target[0] == '/' ? std::string(target + 1) : "xl/" + std::string(target);
    }
    void End(std::string_view) override {}
};

// Whether a number format shows a date: it writes a day or a year (quoted text, escaped
// characters and [...] sections aside; "m" alone may be minutes).
bool IsDateFormatCode(std::string_view code) {
    // "dd.mm.yyyy" is a date at its first letter. In [Red]0 "days" the d's are inside brackets or
    // quotes and do not count, and mm:ss has neither a day nor a year.
    bool quoted = false, bracket = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            quoted = c != '"';
        } else if (bracket) {
            bracket = c != ']';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[') {
            bracket = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The character after these is not a format letter: a backslash shows it as it is, "_"
            // leaves a space of its width and "*" repeats it. One at the very end of the code just
            // ends the loop.
            ++i;
        } else if (c == 'd' || c == 'D' || c == 'y' || c == 'Y') {
            return true;
        }
    }
    return false;
}

// The built-in number formats that are dates: 14..17 and 22, and the East Asian ones.
bool IsBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// Answers one question for WorksheetPart: is style number s a date? A cell names an xf by its
// position in cellXfs, the xf names a number format, and the format's code or its built-in number
// decides.
class StylesPart : public XmlReader {
public:
    std::vector<bool> dateStyles;  // by the s attribute of a cell
    void Start(std::string_view name, const char** a) override {
        if (name == "numFmt") {
            const char* id = Attribute(a, "numFmtId");
            const char* code = Attribute(a, "formatCode");
            if (id != nullptr && code != nullptr)
                customDates_[static_cast<int>(WholeOf(id, -1))] = IsDateFormatCode(code);
        } else if (name == "cellXfs") {
            // xf elements also occur in cellStyleXfs, which a cell's s does not count. Taking
            // those in would shift the positions and turn numbers into dates.
            inCellFormats_ = true;
        } else if (name == "xf" && inCellFormats_ && formats_.size() < (1u << 16)) {
            const char* id = Attribute(a, "numFmtId");
            formats_.push_back(static_cast<int>(WholeOf(id, 0)));
        }
    }
    void End(std::string_view name) override {
        if (name != "cellXfs") return;
        inCellFormats_ = false;
        // Joined at the end of the list, so the numFmt elements must have come before it, as they
        // do in a styles part. A format the workbook defines itself goes before the built-in
        // meaning of the same number.
        for (const int id : formats_) {
            const auto custom = customDates_.find(id);
            dateStyles.push_back(custom != customDates_.end() ? custom->second
                                                              : IsBuiltInDateFormat(id));
        }
    }

private:
    std::map<int, bool> customDates_;
    std::vector<int> formats_;
    bool inCellFormats_ = false;
};

void AppendBounded(std::string& text, std::string_view more) {
    // Text past kMaxCell is cut off without an error; once a cell is full, further pieces add
    // nothing.
    if (text.size() < kMaxCell) text.append(more.substr(0, kMaxCell - text.size()));
}

// Cells of type "s" refer to these strings by position, so each si must add exactly one entry,
// empty or not. The t runs of a rich text are joined into one string, and those inside rPh, which
// hold a pronunciation aid, are left out.
class SharedStringsPart : public XmlReader {
public:
    std::vector<std::string> strings;
    void Start(std::string_view name, const char**) override {
        if (name == "si") {
            inItem_ = true;
            current_.clear();
        } else if (name == "t" && inItem_ && phonetic_ == 0) {
            inText_ = true;
        } else if (name == "rPh") {
            ++phonetic_;
        }
    }
    void End(std::string_view name) override {
        if (name == "t") {
            inText_ = false;
        } else if (name == "rPh") {
            --phonetic_;
        } else if (name == "si" && inItem_) {
            inItem_ = false;
            // Counts the string object besides its characters, so that a table of very many empty
            // or short strings also reaches the limit.
            total_ += current_.size() + sizeof(std::string);
            if (strings.size() >= kMaxSharedStrings || total_ > kMaxSharedText) {
                problem = "the workbook's table of strings holds more than " +
                          std::to_string(kMaxSharedStrings) + " strings or " + Mb(kMaxSharedText) +
                          ", far more than the results of " + std::to_string(kMaxDrawCount) +
                          " draws";
                done = true;
                return;
            }
            strings.push_back(current_);
        }
    }
    void Text(std::string_view text) override {
        if (inText_) AppendBounded(current_, text);
    }

private:
    std::string current_;
    std::size_t total_ = 0;
    int phonetic_ = 0;
    bool inItem_ = false, inText_ = false;
};

// The column (from 1) and row of a cell reference ("AB12"); 0 where not given.
std::pair<std::int64_t, std::int64_t> CellReference(const char* reference) {
    std::int64_t column = 0, row = 0;
    const char* c = reference;
    // Letters are digits of base 26 from A = 1, with no zero: "AB12" gives 1 * 26 + 2 = 28 and row
    // 12. The test against kMaxRow ends the loop long before an endless reference could overflow.
    for (; *c >= 'A' && *c <= 'Z' && column <= kMaxRow; ++c) column = column * 26 + (*c - 'A' + 1);
    for (; *c >= '0' && *c <= '9' && row <= kMaxRow; ++c) row = row * 10 + (*c - '0');
    return {column, row};
}

// Turns the events of a sheet's XML into calls on SheetBuilder. It keeps references to the strings
// and styles, so both parts must be read in full before it starts and outlive it. A cell's text is
// gathered between its start and end, then resolved by Shown.
class WorksheetPart : public XmlReader {
public:
    WorksheetPart(SheetBuilder& sheet, const std::vector<std::string>& strings,
                  const std::vector<bool>& dateStyles, bool date1904, std::string name)
        : sheet_(sheet), strings_(strings), dateStyles_(dateStyles), date1904_(date1904),
          name_(std::move(name)) {}

    void Start(std::string_view name, const char** a) override {
        if (name == "row") {
            const char* r = Attribute(a, "r");
            // A row's r is digits alone, so CellReference finds no letters and its second value is
            // the row. A malformed one gives 0, which StartRow moves to the next row.
            sheet_.StartRow(r != nullptr ? CellReference(r).second : sheet_.NextRow());
            column_ = 0;
        } else if (name == "c") {
            const char* r = Attribute(a, "r");
            const char* t = Attribute(a, "t");
            const char* s = Attribute(a, "s");
            const std::int64_t column = r != nullptr ? CellReference(r).first : 0;
            // A reference that is missing or does not move forward means the next column, which
            // keeps the ascending order that SheetBuilder needs.
            column_ = column > column_ ? column : column_ + 1;
            type_ = t != nullptr ? t : "n";
            // No s means style 0, the first entry of cellXfs, and not "no style".
            style_ = static_cast<int>(WholeOf(s, 0));
            // Emptied for each cell, as a cell with a format but no v element would otherwise
            // repeat the value of the one before.
            value_.clear();
            inline_.clear();
        } else if (name == "v") {
            inValue_ = true;
        } else if (name == "is") {
            inInline_ = true;
        } else if (name == "t" && inInline_ && phonetic_ == 0) {
            inText_ = true;
        } else if (name == "rPh") {
            ++phonetic_;
        }
    }
    void End(std::string_view name) override {
        if (name == "v") {
            inValue_ = false;
        } else if (name == "t") {
            inText_ = false;
        } else if (name == "rPh") {
            --phonetic_;
        } else if (name == "is") {
            inInline_ = false;
        } else if (name == "c") {
            sheet_.Cell(column_, Shown());
        } else if (name == "row") {
            sheet_.EndRow();
            if (sheet_.Full()) {
                problem = TooManyCells(name_);
                done = true;
            }
        }
    }
    void Text(std::string_view text) override {
        // The text of v and t alone is kept, so a formula, which stands in its own element, does
        // not get into the cell's value.
        if (inValue_) AppendBounded(value_, text);
        if (inText_) AppendBounded(inline_, text);
    }

private:
    std::string Shown() const {
        if (type_ == "inlineStr") return inline_;
        if (type_ == "s") {
            if (value_.empty()) return {};
            const std::int64_t index = WholeOf(value_.c_str(), -1);
            // An index outside the table gives an empty text, which SheetBuilder skips like any
            // empty cell.
            return index >= 0 && static_cast<std::size_t>(index) < strings_.size()
                       ? strings_[static_cast<std::size_t>(index)]
                       : std::string();
        }
        if (type_ == "b") return value_ == "1" ? "TRUE" : "FALSE";
        if (type_ != "n") return value_;  // str (a formula's text), e (an error), d (ISO date)
        if (value_.empty()) return {};
        // A style past the end of the list counts as no date, so a workbook without a styles part
        // shows its dates as serial numbers.
        const bool date = style_ >= 0 && static_cast<std::size_t>(style_) < dateStyles_.size() &&
                          dateStyles_[static_cast<std::size_t>(style_)];
        return date ? DateOfSerial(value_, date1904_) : NumberText(value_);
    }

    SheetBuilder& sheet_;
    const std::vector<std::string>& strings_;
    const std::vector<bool>& dateStyles_;
    bool date1904_;
    std::string name_;
    std::int64_t column_ = 0;
    std::string type_, value_, inline_;
    int style_ = 0;
    int phonetic_ = 0;
    bool inValue_ = false, inInline_ = false, inText_ = false;
};

std::string SheetNames(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "\"" : ", \"") + name + "\"";
    return list.empty() ? "none" : list;
}

std::string NoSheetNamed(const std::string& sheet, const std::vector<std::string>& names) {
    return "the workbook has no sheet \"" + sheet + "\"; its sheets are " + SheetNames(names);
}

std::string NoCells(const std::vector<std::string>& names) {
    return "the workbook's sheets (" + SheetNames(names) + ") hold no cells, so no draws";
}

std::optional<std::vector<CellRows>> ReadXlsx(Archive& archive, const std::string& wanted,
                                              std::string& problem) {
    WorkbookPart workbook;
    // The workbook part, relations, styles and strings come first, because the sheets can be found
    // and their cells understood only with them. The last three may be absent; a part that is
    // there but cannot be read fails the whole workbook.
    if (!ReadXml(archive, "xl/workbook.xml", workbook, problem)) return std::nullopt;
    RelationsPart relations;
    if (archive.Has("xl/_rels/workbook.xml.rels") &&
        !ReadXml(archive, "xl/_rels/workbook.xml.rels", relations, problem))
        return std::nullopt;
    StylesPart styles;
    if (archive.Has("xl/styles.xml") && !ReadXml(archive, "xl/styles.xml", styles, problem))
        return std::nullopt;
    SharedStringsPart strings;
    if (archive.Has("xl/sharedStrings.xml") &&
        !ReadXml(archive, "xl/sharedStrings.xml", strings, problem))
        return std::nullopt;
    std::vector<std::string> names;
    for (SheetEntry& entry : workbook.sheets) {
        names.push_back(entry.name);
        const auto target = relations.targets.find(entry.relation);
        // Without a relation the usual name is tried by position: the second sheet listed is
        // xl/worksheets/sheet2.xml. names already holds this sheet, so its size counts from 1.
        entry.part = target != relations.targets.end()
                         ? target->second
                         : "xl/worksheets/sheet" + std::to_string(names.size()) + ".xml";
    }
    std::vector<CellRows> found;
    std::size_t size = 0;
    for (const SheetEntry& entry : workbook.sheets) {
        if (!wanted.empty() && entry.name != wanted) continue;
        SheetBuilder sheet(entry.name);
        WorksheetPart part(sheet, strings.strings, styles.dateStyles, workbook.date1904,
                           entry.name);
        if (!ReadXml(archive, entry.part, part, problem)) return std::nullopt;
        // A sheet asked for by name is returned even when it is empty, so the caller gets that
        // sheet and not the message that there is none. Without a name, empty sheets are passed
        // over.
        if (sheet.HasCells() || !wanted.empty()) found.push_back(sheet.Take());
        if (!wanted.empty()) return found;
        size += found.empty() ? 0 : found.back().text.size();
        if (size > kMaxCellText) {
            problem = TooManyCells(entry.name);
            return std::nullopt;
        }
    }
    if (!found.empty()) return found;
    // With a name given, the loop has returned at the first match, so arriving here means that no
    // sheet has it.
    problem = wanted.empty() ? NoCells(names) : NoSheetNamed(wanted, names);
    return std::nullopt;
}

// --- .ods -----------------------------------------------------------------------------------

std::int64_t Repeats(const char* text) {
    if (text == nullptr) return 1;
    const std::int64_t n = WholeOf(text, 1);
    // Zero and negative counts become 1, since the element itself is there once.
    return std::clamp<std::int64_t>(n, 1, kMaxRow);
}

// Unlike .xlsx, all sheets are in one content.xml, so a single pass collects them. A row's cells
// are gathered in cells_ and given to the builder at the row's end, because the row as a whole may
// be repeated.
class OdsContent : public XmlReader {
public:
    explicit OdsContent(std::string wanted) : wanted_(std::move(wanted)) {}

    std::vector<std::string> names;
    std::vector<CellRows> found;  // the sheets with cells, in order

    void Start(std::string_view name, const char** a) override {
        if (name == "table") {
            // tables_ is the depth of nesting. At 1 the reader is in a sheet; deeper tables are
            // skipped by the tests on tables_ here and in End and Text.
            if (tables_++ > 0) return;  // a table inside a cell
            const char* n = Attribute(a, "name");
            names.emplace_back(n != nullptr ? n : "");
            reading_ = wanted_.empty() || names.back() == wanted_;
            if (reading_) sheet_.emplace(names.back());
            row_ = 1;
            return;
        }
        if (!reading_ || tables_ != 1) return;
        if (name == "annotation") {
            // A note on a cell has paragraphs of its own inside the cell element. While the count
            // is above 0 their text is kept out of the cell.
            ++annotations_;
        } else if (name == "table-row") {
            rowRepeats_ = Repeats(Attribute(a, "number-rows-repeated"));
            cells_.clear();
            column_ = 1;
        } else if (name == "table-cell" || name == "covered-table-cell") {
            cellRepeats_ = Repeats(Attribute(a, "number-columns-repeated"));
            const char* type = Attribute(a, "value-type");
            const std::string_view valueType = type != nullptr ? type : "";
            const char* date = Attribute(a, "date-value");
            const char* value = Attribute(a, "value");
            text_.clear();
            value_.clear();
            // A fraction is not taken from the value attribute, so it appears as the cell shows
            // it. A whole number is: 1997 shown with a thousands separator still gives "1997".
            paragraphs_ = 0;
            // A date's ISO value, a number's value, else the text the cell shows.
            if (valueType == "date" && date != nullptr)
                value_ = date;
            else if ((valueType == "float" || valueType == "currency" ||
                      valueType == "percentage") &&
                     value != nullptr && NumberText(value).find('.') == std::string::npos)
                value_ = NumberText(value);
            inCell_ = true;
        } else if (inCell_ && annotations_ == 0) {
            if (name == "p" || name == "h") {
                // Paragraphs after the first are set off by a space, so "12" and "Mai" become "12
                // Mai" and not "12Mai".
                if (paragraphs_++ > 0) AppendBounded(text_, " ");
            } else if (name == "s") {
                const char* c = Attribute(a, "c");
                // OpenDocument writes a run of spaces as one element with a count in c, 1 if
                // absent.
                const std::int64_t count = std::clamp<std::int64_t>(WholeOf(c, 1), 1, 64);
                AppendBounded(text_, std::string(static_cast<std::size_t>(count), ' '));
            } else if (name == "tab" || name == "line-break") {
                AppendBounded(text_, " ");
            }
        }
    }

    void End(std::string_view name) override {
        if (name == "table") {
            if (--tables_ > 0) return;
            if (reading_ && sheet_ && (sheet_->HasCells() || !wanted_.empty())) {
                found.push_back(sheet_->Take());
                size_ += found.back().text.size();
                // With the wanted sheet found, the rest of content.xml need not be unpacked;
                // ReadXml treats this stop as a success.
                done = !wanted_.empty();
                if (size_ > kMaxCellText) {
                    problem = TooManyCells(names.back());
                    done = true;
                }
            }
            reading_ = false;
            sheet_.reset();
            return;
        }
        if (!reading_ || tables_ != 1) return;
        if (name == "annotation") {
            --annotations_;
        } else if (name == "table-cell" || name == "covered-table-cell") {
            inCell_ = false;
            const std::string& shown = value_.empty() ? text_ : value_;
            if (!shown.empty()) {
                // Copies of a cell that holds something, as far as a line may be wide.
                const std::int64_t copies =
                    std::min<std::int64_t>(cellRepeats_, static_cast<std::int64_t>(kMaxFields) + 1);
                // One copy more than kMaxFields is enough for SheetBuilder to make the line too
                // wide, however large the repeat count is.
                for (std::int64_t k = 0; k < copies; ++k) cells_.emplace_back(column_ + k, shown);
            }
            // The column moves on by the full count, for empty cells too, so that later cells keep
            // their place: an empty cell repeated 4 times in column 1 puts the next one in column
            // 5.
            column_ = std::min<std::int64_t>(column_ + cellRepeats_, kMaxRow);
        } else if (name == "table-row") {
            if (cells_.empty()) {
                // A million empty rows at the end of a sheet cost one addition. If a filled row
                // follows, StartRow gets its true number and the builder makes the gap.
                row_ = std::min<std::int64_t>(row_ + rowRepeats_, kMaxRow);  // never made
                return;
            }
            // A repeated row that holds something is written out in full each time, as equal rows
            // are separate lines. Full ends the loop when the repeats would grow past the limit.
            for (std::int64_t k = 0; k < rowRepeats_ && !done; ++k) {
                sheet_->StartRow(row_++);
                for (const auto& [column, text] : cells_) sheet_->Cell(column, text);
                sheet_->EndRow();
                if (sheet_->Full()) {
                    problem = TooManyCells(names.back());
                    done = true;
                }
            }
        }
    }

    void Text(std::string_view text) override {
        if (inCell_ && annotations_ == 0 && reading_ && tables_ == 1) AppendBounded(text_, text);
    }

private:
    std::string wanted_;
    std::optional<SheetBuilder> sheet_;
    std::vector<std::pair<std::int64_t, std::string>> cells_;  // of the row, that hold text
    std::string text_, value_;
    std::int64_t row_ = 1, column_ = 1, rowRepeats_ = 1, cellRepeats_ = 1;
    std::size_t size_ = 0;
    int tables_ = 0, annotations_ = 0, paragraphs_ = 0;
    bool reading_ = false, inCell_ = false;
};

std::optional<std::vector<CellRows>> ReadOds(Archive& archive, const std::string& wanted,
                                             std::string& problem) {
    OdsContent content(wanted);
    if (!ReadXml(archive, "content.xml", content, problem)) return std::nullopt;
    // found is a member of a local object, which a return does not move by itself; without
    // std::move the sheets would be copied.
    if (!content.found.empty()) return std::move(content.found);
    // No stop has occurred by now, so names lists all the sheets of the document for the message.
    problem = wanted.empty() ? NoCells(content.names) : NoSheetNamed(wanted, content.names);
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<CellRows>> WorkbookSheets(std::string_view bytes,
                                                    const std::string& sheet,
                                                    std::string& problem) {
    // Borrows bytes without copying them; the results own their text, so they outlast both.
    Archive archive;
    if (!archive.Open(bytes, problem)) return std::nullopt;
    if (archive.Has("xl/workbook.xml")) return ReadXlsx(archive, sheet, problem);
    if (archive.Has("content.xml")) {
        // Text documents and presentations have a content.xml too, and the mimetype entry tells
        // them from spreadsheets. A file without that entry is tried as a spreadsheet.
        if (archive.Has("mimetype")) {
            std::string type;
            if (!archive.Read(
                    "mimetype",
                    [&](const char* data, std::size_t size) {
                        // 200 bytes are more than the type needs, and they bound what the message
                        // below repeats. Returning false after them ends the reading, which Read
                        // does not count as a failure.
                        type.append(data, std::min<std::size_t>(size, 200));
                        return type.size() < 200;
                    },
                    problem))
                return std::nullopt;
            if (type.find("spreadsheet") == std::string::npos) {
                problem = "the file is an OpenDocument file but not a spreadsheet (" + type +
                          "); give the results as a spreadsheet (.ods, .xlsx) or CSV";
                return std::nullopt;
            }
        }
        return ReadOds(archive, sheet, problem);
    }
    problem =
        "the file is a ZIP archive but not a workbook (it holds neither xl/workbook.xml nor "
        "content.xml): unpack it and give the results file inside";
    return std::nullopt;
}

}  // namespace sortaval
