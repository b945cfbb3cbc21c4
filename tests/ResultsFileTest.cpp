// Reading results files: the published layouts, encodings and line ends, dates and their draw
// indices, and every problem named by its line and column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "history/Calendar.h"
#include "history/ResultsFile.h"

namespace sortaval {
namespace {

// Opens in binary mode, so that line ends and workbook bytes arrive unchanged on any platform.
// Names are relative to tests/data/results; "../workbooks/x" reaches the folder beside it. A file
// that cannot be opened fails the test and yields an empty string, and the test goes on with that.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(SORTAVAL_SOURCE_DIR) / "tests/data/results" / name,
                     std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces each occurrence from left to right. The position moves past the inserted text, so
// turning "\n" into "\r\n" does not find the new "\n" again and loop forever. The text to find
// must not be empty, because an empty one matches at every position.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// "index: n n n n n n" for each draw read.
std::vector<std::string> DrawsOf(const ResultsTable& table) {
    std::vector<std::string> draws;
    for (const ResultsDraw& d : table.draws)
        draws.push_back(std::to_string(d.index) + ": " + NumbersText(d.numbers));
    return draws;
}

// Gives "line:column: text", both counted from 1. A problem of the whole file has the position
// 0:0, which is kept here, while FormatProblems leaves it out.
std::vector<std::string> ProblemsOf(const ResultsTable& table) {
    std::vector<std::string> problems;
    for (const ResultsProblem& p : table.problems)
        problems.push_back(std::to_string(p.line) + ":" + std::to_string(p.column) + ": " + p.text);
    return problems;
}

// The latest four delivered draws, which every layout fixture holds.
const std::vector<std::string> kLatestFour{
    "695: 2 15 21 27 29 40",
    "696: 3 4 17 23 42 43",
    "697: 7 12 19 37 40 43",
    "698: 10 11 18 22 28 36",
};

TEST(ResultsFile, DrawIndexOfDateInvertsTheCalendar) {
    // Goes through every index a store can hold, so a slip in one year of the calendar, such as at
    // a leap day, is caught at its index.
    for (int i = 0; i < kMaxDrawCount; ++i) {
        const DrawDate d = DateOfDraw(i);
        ASSERT_EQ(DrawIndexOfDate(d.year, d.month, d.day), i) << i;
        ASSERT_EQ(WeekdayOf(d.year, d.month, d.day), d.weekday) << i;
    }
    // The day before the first draw, Saturday 1990-01-27. Dates that are no draw day give -1 and
    // not the nearest draw.
    EXPECT_EQ(DrawIndexOfDate(1990, 1, 26), -1);
    EXPECT_EQ(DrawIndexOfDate(1990, 1, 31), -1);   // a Wednesday of the weekly draws
    EXPECT_EQ(DrawIndexOfDate(1990, 10, 24), -1);  // the Wednesday before the first of two a week
    // Draw 0 is 1990-01-27, and 38 weeks later 1990-10-20 is draw 38. Saturday 1990-10-27 is 39,
    // and the first Wednesday draw, four days on, is 40.
    EXPECT_EQ(DrawIndexOfDate(1990, 10, 31), 40);
    EXPECT_EQ(DrawIndexOfDate(1997, 2, 20), -1);
    // The last delivered draw is 698, on 1997-02-19. The calendar goes on by rule after the data
    // ends, so the next Saturday already has its index.
    EXPECT_EQ(DrawIndexOfDate(1997, 2, 22), 699);
}

TEST(ResultsFile, PublishedLayoutsReadToTheSameDraws) {
    struct Case {
        const char* fixture;
        bool dayFirst;
        // Names of the columns, or marks inside a cell, that the reader must report as left out,
        // in the order of the file.
        std::vector<std::string> ignored;
    };
    // The day-first fixture with semicolons stands here twice: once with the order forced, and
    // once with the reader finding it from the column.
    const Case cases[] = {
        {"site_newest_first.csv", false, {}},
        {"date_n1_n6.csv", false, {}},
        {"quoted_weekday_dates.csv", false, {"Notes"}},
        {"semicolons_day_first.csv", true, {}},
        {"bonus_and_jackpot.csv", false, {"Bonus Ball", "Jackpot"}},
        {"tabs_dashes_any_order.tsv", false, {}},
        {"index_date_n1_n6.csv", false, {}},
        {"semicolons_day_first.csv", false, {}},
        {"dotted_other_language.csv", false, {}},
        {"six_columns_by_content.csv", false, {"Nr", "Zusatzzahl"}},
        {"bonus_in_the_cell.csv", false, {"+"}},
        {"windows1252_header.csv", false, {"Jackpot (\xE2\x82\xAC)"}},
    };
    for (const Case& c : cases) {
        const std::string text = ReadFixture(c.fixture);
        // The same text with line ends LF, CRLF and a lone CR, the first two also behind a UTF-8
        // byte-order mark. With twelve rows above this makes 60 readings, all with the same
        // expected result.
        const std::string variants[] = {
            text,
            "\xEF\xBB\xBF" + text,
            Replace(text, "\n", "\r\n"),
            "\xEF\xBB\xBF" + Replace(text, "\n", "\r\n"),
            Replace(text, "\n", "\r"),
        };
        for (std::size_t v = 0; v < std::size(variants); ++v) {
            const ResultsTable table = ReadResults(
                variants[v], {c.dayFirst ? DateOrder::dayFirst : DateOrder::fromColumn});
            EXPECT_EQ(ProblemsOf(table), std::vector<std::string>())
                << c.fixture << " variant " << v;
            // The draws come back in the order of their index and with their numbers ascending,
            // however the file orders them, so one list serves for all fixtures.
            EXPECT_EQ(DrawsOf(table), kLatestFour) << c.fixture << " variant " << v;
            EXPECT_EQ(table.ignoredColumns, c.ignored) << c.fixture;
        }
    }
}

// The delivered draws, read from data/history.csv as the fixture every layout is made from.
struct DeliveredDraw {
    // One row of the delivered history. The date is kept in parts, because the layouts below write
    // it in many forms.
    int index = 0;
    DrawDate date;
    DrawRecord numbers{};
};

// Reads the file at the first call and keeps the rows for the rest of the run, so the reference
// stays valid. A bad row is therefore reported by whichever test calls first.
const std::vector<DeliveredDraw>& Delivered() {
    static const std::vector<DeliveredDraw> draws = [] {
        std::vector<DeliveredDraw> out;
        // Three steps up from tests/data/results lead to the top of the source tree.
        std::istringstream csv(ReadFixture("../../../data/history.csv"));
        std::string line;
        std::getline(csv, line);  // the header
        while (std::getline(csv, line)) {
            DeliveredDraw d;
            int n[6];
            // The pattern below takes at most ten digits and hyphens, the length of "1997-02-19",
            // and the closing zero fits as well.
            char date[16];
            // Eight conversions: the index, the date and six numbers. A lower result means that a
            // field is missing or malformed.
            EXPECT_EQ(std::sscanf(line.c_str(), "%d,%10[0-9-],%d,%d,%d,%d,%d,%d", &d.index, date,
                                  &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]),
                      8)
                << line;
            // The date comes from the index, not from the row; the next check ties the two
            // together, so a row under the wrong index is noticed.
            d.date = DateOfDraw(d.index);
            EXPECT_EQ(IsoDateOfDraw(d.index), date);
            // Draw numbers run from 1 to 44, so narrowing to a byte loses nothing.
            for (std::size_t k = 0; k < 6; ++k) d.numbers[k] = static_cast<std::uint8_t>(n[k]);
            out.push_back(d);
        }
        return out;
    }();
    return draws;
}

// Writes the rows in the form DrawsOf gives, so that the two lists compare directly. This relies
// on the history being stored in ascending index order, as a table's draws are.
std::vector<std::string> DeliveredDrawTexts() {
    std::vector<std::string> texts;
    for (const DeliveredDraw& d : Delivered())
        texts.push_back(std::to_string(d.index) + ": " + NumbersText(d.numbers));
    return texts;
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
    // A longer result is cut to 255 characters, without an error, so a layout with longer lines
    // needs a larger buffer. The arguments go to a C function: a std::string has to be passed as
    // c_str().
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

std::string Month3(const DrawDate& d) {
    // MonthNames is indexed by the month number itself, unlike the tables of foreign names further
    // down, which begin with January at 0 and take month - 1.
    return std::string(MonthNames[d.month]).substr(0, 3);
}

// The six numbers, largest first, with a separator.
std::string Numbers(const DrawRecord& n, const char* separator) {
    std::string text;
    // The test k-- > 0 compares before it decrements, so the body sees 5 down to 0 and the
    // unsigned counter ends the loop without being used after it wraps. Draw 698 with a blank
    // becomes "36 28 22 18 11 10". Writing the numbers backwards makes the reader prove that it
    // sorts them.
    for (std::size_t k = 6; k-- > 0;) text += std::to_string(n[k]) + (k > 0 ? separator : "");
    return text;
}

// A layout: its header (may be empty), the line of a draw, and lines after the draws.
struct LayoutCase {
    const char* name;
    // One or more lines without the last line end, which TextOf adds. An empty header gives a file
    // that starts with its first draw.
    std::string header;
    // Makes the line of one draw without its line end.
    std::function<std::string(const DeliveredDraw&)> line;
    // This and the later fields have defaults, so a row of the table can stop after its line
    // function. A row that needs a later field has to fill in those before it.
    std::vector<std::string> ignored = {};
    // What the reader must tell the user about its own choices, such as columns it found by their
    // content. An empty list means that it must stay silent.
    std::vector<std::string> notes = {};
    DateOrder order = DateOrder::fromColumn;
    // Appended as it stands after the last draw, so it brings its own line ends.
    std::string trailer = "";
    // Reverses the lines of the draws, leaving header and trailer in place.
    bool newestFirst = false;
    std::string skipped = "";  // the summary's line for lines after the table
    std::function<std::string(const std::string&)> encode = {};  // the text's bytes
};

// UTF-16 with its byte-order mark, as spreadsheets save "Unicode text" (little-endian) or
// some tools (big-endian); one code unit per character, which these texts need.
std::string Utf16(const std::string& utf8, bool bigEndian) {
    // The mark goes first, in the byte order of the text, since it is what tells the two orders
    // apart. The input must be whole UTF-8 sequences, because the bytes after a lead byte are read
    // without a check.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Appends one 16-bit unit: 0x20AC becomes the bytes 20 AC in big-endian and AC 20 in
    // little-endian order.
    auto unit = [&](unsigned u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned c = static_cast<unsigned char>(utf8[i]);
        // The lead bytes are tested from the highest range down, because each test is a lower
        // bound only; in another order a four-byte character would be taken for a shorter one.
        if (c >= 0xF0) {  // a surrogate pair
            c = ((c & 0x07) << 18) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 12) |
                ((static_cast<unsigned char>(utf8[i + 2]) & 0x3F) << 6) |
                (static_cast<unsigned char>(utf8[i + 3]) & 0x3F);
            i += 3;
            // The value above 0x10000 is split into two halves of ten bits. F0 9F 8E B1 is
            // 0x1F3B1, which leaves 0xF3B1: the top bits 0x3C give D83C and the low bits 0x3B1
            // give DFB1.
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
            // Both units are already written; going on would write the value again as one unit,
            // which it does not fit.
            continue;
        }
        if (c >= 0xE0) {
            // Four, six and six bits: E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC, the euro sign.
            c = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            i += 2;
        } else if (c >= 0xC0) {
            // Five and six bits: C3 A9 gives 0xC0 + 0x29 = 0xE9. The loop's own increment steps
            // over the lead byte, so i moves by the following bytes only.
            c = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            ++i;
        }
        unit(c);
    }
    return out;
}

// Builds the whole file of a layout. With a header of one line, draw i stands on line i + 2, which
// the expected line numbers in these tests count on.
std::string TextOf(const LayoutCase& c) {
    std::vector<std::string> lines;
    for (const DeliveredDraw& d : Delivered()) lines.push_back(c.line(d));
    // The JSON layouts put a comma before every object but that of draw 0, so they stay valid only
    // while draw 0 comes first; they must not be reversed.
    if (c.newestFirst) std::reverse(lines.begin(), lines.end());
    std::string text = c.header.empty() ? "" : c.header + "\n";
    // A line function that ends its text with "\r" gets CRLF line ends from the "\n" added here.
    for (const std::string& line : lines) text += line + "\n";
    text += c.trailer;
    // The encoding comes last, over header, draws and trailer together, so that one byte-order
    // mark stands at the front.
    return c.encode ? c.encode(text) : text;
}

// Month names of other languages, January first.
const char* const kFrenchMonths[] = {"janv.",
                                     "f\xC3\xA9vr.",
                                     "mars",
                                     "avr.",
                                     "mai",
                                     "juin",
                                     "juil.",
                                     "ao\xC3\xBBt",
                                     "sept.",
                                     "oct.",
                                     "nov.",
                                     "d\xC3\xA9"
                                     "c."};
// Letters outside ASCII are written as their UTF-8 bytes. In the French table "d\xC3\xA9" and "c."
// are two literals, because a hex escape takes every hex digit that follows and would swallow the
// c.
const char* const kGermanMonths[] = {"Jan.", "Feb.", "M\xC3\xA4rz", "Apr.", "Mai",  "Juni",
                                     "Juli", "Aug.", "Sept.",       "Okt.", "Nov.", "Dez."};
const char* const kSpanishMonths[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                      "jul", "ago", "sep", "oct", "nov", "dic"};
const char* const kItalianMonths[] = {"gennaio",   "febbraio", "marzo",    "aprile",
                                      "maggio",    "giugno",   "luglio",   "agosto",
                                      "settembre", "ottobre",  "novembre", "dicembre"};
const char* const kPortugueseMonths[] = {"janeiro",  "fevereiro", "mar\xC3\xA7o", "abril",
                                         "maio",     "junho",     "julho",        "agosto",
                                         "setembro", "outubro",   "novembro",     "dezembro"};

// Every published layout the reader takes, made from the delivered draws, reads back to them.
TEST(ResultsFile, LayoutsOfTheDeliveredDrawsReadToThem) {
    using D = const DeliveredDraw&;
    // Each row writes the same 699 draws in another form. A row without notes or ignored columns
    // expects both lists empty, so a new message from the reader shows up here as well.
    const LayoutCase cases[] = {
        {"site, newest first",
         "Draw Date,Winning Numbers",
         [](D d) {
             // Draw 698 becomes "02/19/1997,36 28 22 18 11 10". A day above 12 in the column
             // settles that the month is first.
             return Format("%02d/%02d/%04d,", d.date.month, d.date.day, d.date.year) +
                    Numbers(d.numbers, " ");
         },
         {},
         {},
         DateOrder::fromColumn,
         "",
         true},
        {"ISO dates, six columns", "date,n1,n2,n3,n4,n5,n6",
         [](D d) { return IsoDateOfDraw(d.index) + "," + Numbers(d.numbers, ","); }},
        {"a spreadsheet's empty rows after the draws",
         "Date;Ball 1;Ball 2;Ball 3;Ball 4;Ball 5;Ball 6",
         [](D d) { return IsoDateOfDraw(d.index) + ";" + Numbers(d.numbers, ";"); },
         {},
         {},
         DateOrder::fromColumn,
         ";;;;;;\n;;;;;;;;\n\"\";\n"},
        {"day first, read from the column",
         "Date;Number 1;Number 2;Number 3;Number 4;Number 5;Number 6",
         [](D d) {
             // The first line already reads 27/01/1990, which has no meaning month first, so the
             // whole column is taken day first without an option.
             return Format("%02d/%02d/%04d;", d.date.day, d.date.month, d.date.year) +
                    Numbers(d.numbers, ";");
         }},
        {"day first without leading zeros", "Date,Numbers",
         [](D d) {
             // Without the padding a date varies in length, from 3/2/1990 to 27/10/1990, so it
             // cannot be read by fixed positions.
             return Format("%d/%d/%04d,", d.date.day, d.date.month, d.date.year) +
                    Numbers(d.numbers, " ");
         }},
        {"dotted, day first",
         "Datum;Gewinnzahlen",
         [](D d) {
             // Neither header name is one the reader goes by, so it finds the columns from their
             // cells and says so in a note.
             return Format("%02d.%02d.%04d;", d.date.day, d.date.month, d.date.year) +
                    Numbers(d.numbers, " ");
         },
         {},
         {"dates from column 1 \"Datum\", numbers from column 2 \"Gewinnzahlen\""}},
        {"day first forced",
         "date,numbers",
         [](D d) {
             // The same dates as in the layouts above, but with the order given by the option and
             // not worked out from the column.
             return Format("%02d/%02d/%04d,", d.date.day, d.date.month, d.date.year) +
                    Numbers(d.numbers, " ");
         },
         {},
         {},
         DateOrder::dayFirst},
        {"19-Feb-1997", "Draw Date,Numbers",
         [](D d) {
             return Format("%d-%s-%04d,", d.date.day, Month3(d.date).c_str(), d.date.year) +
                    Numbers(d.numbers, " ");
         }},
        {"19-FEB-97: two-digit years, month names in capitals", "Draw Date,Numbers",
         [](D d) {
             std::string month = Month3(d.date);
             for (char& c : month) c = static_cast<char>(std::toupper(c));
             // 1997 % 100 is 97, so draw 698 is written 19-FEB-97 and the century has to come from
             // the reader's rule for two-digit years.
             return Format("%02d-%s-%02d,", d.date.day, month.c_str(), d.date.year % 100) +
                    Numbers(d.numbers, " ");
         }},
        {"02/19/97: two-digit years", "",
         [](D d) {
             return Format("%02d/%02d/%02d,", d.date.month, d.date.day, d.date.year % 100) +
                    Numbers(d.numbers, ",");
         }},
        {"1997/02/19", "Date\tNumbers",
         [](D d) {
             // The slashes of the date and the hyphens between the numbers are both characters
             // that occur in dates; the tab alone separates the columns.
             return Format("%04d/%02d/%02d\t", d.date.year, d.date.month, d.date.day) +
                    Numbers(d.numbers, "-");
         }},
        {"19970219", "draw_date,n_1,n_2,n_3,n_4,n_5,n_6",
         [](D d) {
             // The padding is needed here: with no separators, only the fixed length of eight
             // digits shows where month and day begin.
             return Format("%04d%02d%02d,", d.date.year, d.date.month, d.date.day) +
                    Numbers(d.numbers, ",");
         }},
        {"weekday and month name, quoted, tabs",
         "Draw\tDraw Date\tNumbers\tJackpot",
         [](D d) {
             // This column counts from 1, so its value never equals the draw's index. It has to be
             // ignored, not checked against the date as an index column is. The date and the
             // jackpot contain commas and are therefore quoted.
             return Format("%d\t\"%s, %s %d, %d\"\t", d.index + 1, WeekdayNames[d.date.weekday],
                           MonthNames[d.date.month], d.date.day, d.date.year) +
                    Numbers(d.numbers, "-") + "\t\"$1,000,000\"";
         },
         {"Draw", "Jackpot"}},
        {"a header in German, found by content",
         "Nr;Ziehungsdatum;1.;2.;3.;4.;5.;6.",
         [](D d) {
             // The first 44 values of the counting column lie within 1..44, as draw numbers do.
             // The reader must still leave it out and take columns 3 to 8.
             return Format("%d;%02d.%02d.%04d;", d.index + 1, d.date.day, d.date.month,
                           d.date.year) +
                    Numbers(d.numbers, ";");
         },
         {"Nr"},
         {"dates from column 2 \"Ziehungsdatum\", numbers from columns 3-8"}},
        {"a header in Spanish",
         "Sorteo,Fecha,Combinación ganadora",
         [](D d) {
             // The numbers are separated by commas in a file of commas, so the quotes are what
             // keeps them in one field.
             return Format("%d,%02d/%02d/%04d,\"", d.index, d.date.day, d.date.month, d.date.year) +
                    Numbers(d.numbers, ", ") + "\"";
         },
         {"Sorteo"},
         {"dates from column 2 \"Fecha\", numbers from column 3 \"Combinación ganadora\""}},
        {"a header in French",
         "Date du tirage;Numéros gagnants;Complémentaire",
         [](D d) {
             // The bonus is one above the smallest number, or 1 after 44, so it stays within
             // 1..44. For draw 698 it is 11, which the draw already holds: a reader that mixed the
             // bonus into the draw would find a repeated number. The header names the dates but
             // not the numbers in a known way, hence the note.
             return Format("%02d/%02d/%04d;", d.date.day, d.date.month, d.date.year) +
                    Numbers(d.numbers, " ") + ";" + std::to_string(d.numbers[0] % 44 + 1);
         },
         {"Complémentaire"},
         {"dates from column 1 \"Date du tirage\", numbers from column 2 \"Numéros gagnants\""}},
        {"Draw Date,1,2,3,4,5,6", "Draw Date,1,2,3,4,5,6",
         [](D d) {
             // Plain digits as column names; the row expects no note, so they must count as names
             // of the six number columns.
             return Format("%02d/%02d/%04d,", d.date.month, d.date.day, d.date.year) +
                    Numbers(d.numbers, ",");
         }},
        {"1st .. 6th and a bonus",
         "Date,1st,2nd,3rd,4th,5th,6th,Bonus",
         [](D d) {
             // Seven columns of small numbers follow the date. The last must be left out by its
             // name and the other six found by content, which the note tells.
             return IsoDateOfDraw(d.index) + "," + Numbers(d.numbers, ",") + "," +
                    std::to_string(d.numbers[0] % 44 + 1);
         },
         {"Bonus"},
         {"dates from column 1 \"Date\", numbers from columns 2-7"}},
        {"the bonus after a plus",
         "Draw Date,Winning Numbers",
         [](D d) { return IsoDateOfDraw(d.index) + "," + Numbers(d.numbers, " ") + " + 3"; },
         {"+"}},
        {"the bonus after a word",
         "Draw Date,Winning Numbers",
         [](D d) { return IsoDateOfDraw(d.index) + "," + Numbers(d.numbers, "-") + " Bonus 3"; },
         {"Bonus"}},
        {"a Windows-1252 header",
         "Date;Numbers;Jackpot (\x80)",
         [](D d) { return IsoDateOfDraw(d.index) + ";" + Numbers(d.numbers, " ") + ";1000"; },
         {"Jackpot (\xE2\x82\xAC)"}},
        {"no header: index,date,n1..n6", "",
         [](D d) {
             // Without a header the index and the date must agree on every line, because a line
             // where they differ is a problem.
             return std::to_string(d.index) + "," + IsoDateOfDraw(d.index) + "," +
                    Numbers(d.numbers, ",");
         }},
        {"no header: date,n1..n6,bonus, found by content",
         "",
         [](D d) {
             // With no header, the first six of the seven columns are the draw. The seventh is
             // dropped without an entry among the ignored columns, since it has no name to list.
             return Format("%02d.%02d.%04d;", d.date.day, d.date.month, d.date.year) +
                    Numbers(d.numbers, ";") + ";" + std::to_string(d.numbers[0] % 44 + 1);
         },
         {},
         {"dates from column 1, numbers from columns 2-7"}},
        {"a UTF-8 header with a character of three bytes",
         "Date;Numbers;Jackpot (\xE2\x82\xAC)",
         [](D d) { return IsoDateOfDraw(d.index) + ";" + Numbers(d.numbers, " ") + ";1000"; },
         {"Jackpot (\xE2\x82\xAC)"}},
        {"a JSON array of objects, a list of numbers",
         "[",
         [](D d) {
             // The header "[" and the trailer "]" close the array around these lines. The comma
             // goes before an object, not after it, so that the last one leaves none before the
             // bracket.
             return std::string(d.index > 0 ? "," : "") + "{\"drawDate\": \"" +
                    IsoDateOfDraw(d.index) + "\", \"numbers\": [" + Numbers(d.numbers, ", ") + "]}";
         },
         {},
         {},
         DateOrder::fromColumn,
         "]\n"},
        {"a JSON object holding the array, six members, times with a zone",
         "{\"game\": \"6/44\", \"tags\": [\"lotto\"], \"draws\": [",
         [](D d) {
             // The members of the nested object are reported under joined names, "jackpot.amount"
             // and "jackpot.currency". The game and the tags lie outside the array of draws and
             // are not reported at all. The time zones alternate to show that neither form moves
             // the date.
             const DrawRecord& n = d.numbers;
             return Format(
                 "%s{\"id\": %d, \"date\": \"%sT20:00:00%s\", \"ball1\": %d, \"ball2\": "
                 "%d, \"ball3\": %d, \"ball4\": %d, \"ball5\": %d, \"ball6\": %d, "
                 "\"jackpot\": {\"amount\": 1.5e6, \"currency\": \"EUR\"}}",
                 d.index > 0 ? "," : "", d.index, IsoDateOfDraw(d.index).c_str(),
                 d.index % 2 ? "Z" : "+01:00", n[0], n[1], n[2], n[3], n[4], n[5]);
         },
         {"id", "jackpot.amount", "jackpot.currency"},
         {},
         DateOrder::fromColumn,
         "]}\n"},
        {"columns aligned with spaces, a script's printout", "Draw  Date        Numbers",
         [](D d) {
             // The widths pad with blanks, so runs of several must count as one separator, and the
             // one name "Numbers" stands over six columns. The first column here holds the true
             // index, and it is not listed as ignored.
             return Format("%-5d %s  %2d %2d %2d %2d %2d %2d", d.index,
                           IsoDateOfDraw(d.index).c_str(), d.numbers[0], d.numbers[1], d.numbers[2],
                           d.numbers[3], d.numbers[4], d.numbers[5]);
         }},
        {"spaces and dates of words: Feb 19, 1997", "",
         [](D d) {
             // The date itself contains blanks and a comma, yet blanks separate the columns: "Feb
             // 19, 1997   36 28 22 18 11 10" has to be cut after the year.
             return Format("%s %d, %d   ", Month3(d.date).c_str(), d.date.day, d.date.year) +
                    Numbers(d.numbers, " ");
         }},
        {"UTF-16 with a byte-order mark, little-endian, a French month",
         "Date du tirage\tNum\xC3\xA9ros",
         [](D d) {
             // Gives "19 f\xC3\xA9vr. 1997": a name with an accent and a dot that is longer than
             // three letters.
             return Format("%d %s %d\t", d.date.day, kFrenchMonths[d.date.month - 1], d.date.year) +
                    Numbers(d.numbers, " ");
         },
         {},
         {"dates from column 1 \"Date du tirage\", numbers from column 2 \"Num\xC3\xA9ros\""},
         DateOrder::fromColumn,
         "",
         false,
         "",
         [](const std::string& text) { return Utf16(text, false); }},
        {"UTF-16, big-endian, CRLF, a character beyond the first 65,536",
         "Date,Numbers,Ball \xF0\x9F\x8E\xB1",
         [](D d) { return IsoDateOfDraw(d.index) + "," + Numbers(d.numbers, " ") + ",1\r"; },
         {"Ball \xF0\x9F\x8E\xB1"},
         {},
         DateOrder::fromColumn,
         "",
         false,
         "",
         [](const std::string& text) { return Utf16(text, true); }},
        {"a total and footnotes below the table",
         "Draw Date,Winning Numbers",
         [](D d) { return IsoDateOfDraw(d.index) + "," + Numbers(d.numbers, " "); },
         {},
         {},
         DateOrder::fromColumn,
         "Total draws,699\n* 1990-10-27: first Wednesday draw week\n",
         false,
         "skipped 2 lines after the table, from line 701"},
        {"notes after a blank line, a date among them",
         "Date;Numbers",
         [](D d) { return IsoDateOfDraw(d.index) + ";" + Numbers(d.numbers, " "); },
         {},
         {},
         DateOrder::fromColumn,
         "\nSource: the game's results page\n1997-02-19 checked;\n",
         false,
         "skipped 2 lines after the table, from line 702"},
        {"a weekday before a numeric date: Sat 1/27/1990", "Date,Numbers",
         [](D d) {
             // The weekday is not decoration: a name that contradicts the date is a problem, so it
             // has to be the right one on all 699 lines.
             return Format("%s %d/%d/%d,",
                           std::string(WeekdayNames[d.date.weekday]).substr(0, 3).c_str(),
                           d.date.month, d.date.day, d.date.year) +
                    Numbers(d.numbers, " ");
         }},
        {"German month names: 19. Feb. 1997",
         "Datum;Zahlen",
         [](D d) {
             // Dots follow both the day and the shortened month, as in "19. Feb. 1997", while
             // "Mai" and "Juni" have none.
             return Format("%d. %s %d;", d.date.day, kGermanMonths[d.date.month - 1], d.date.year) +
                    Numbers(d.numbers, " ");
         },
         {},
         {"dates from column 1 \"Datum\", numbers from column 2 \"Zahlen\""}},
        {"Spanish month names: 19 feb 1997",
         "Fecha;Combinación",
         [](D d) {
             // The months are three letters in lower case, and some, such as "ene" and "dic",
             // differ from the English ones.
             return Format("%d %s %d;", d.date.day, kSpanishMonths[d.date.month - 1], d.date.year) +
                    Numbers(d.numbers, "-");
         },
         {},
         {"dates from column 1 \"Fecha\", numbers from column 2 \"Combinación\""}},
        {"Italian month names, a weekday: mercoledì 19 febbraio 1997",
         "Data\tNumeri",
         [](D d) {
             const char* const days[] = {"domenica", "lunedì",  "martedì", "mercoledì",
                                         "giovedì",  "venerdì", "sabato"};
             return Format("%s %d %s %d\t", days[d.date.weekday], d.date.day,
                           kItalianMonths[d.date.month - 1], d.date.year) +
                    Numbers(d.numbers, " ");
         },
         {},
         {"dates from column 1 \"Data\", numbers from column 2 \"Numeri\""}},
        {"Portuguese month names: 19 de fevereiro de 1997",
         "Data do sorteio;Dezenas",
         [](D d) {
             // The small words between the parts have to be skipped: "19 de fevereiro de 1997".
             return Format("%d de %s de %d;", d.date.day, kPortugueseMonths[d.date.month - 1],
                           d.date.year) +
                    Numbers(d.numbers, " ");
         },
         {},
         {"dates from column 1 \"Data do sorteio\", numbers from column 2 \"Dezenas\""}},
        {"a bonus in parentheses after the numbers",
         "Draw Date,Winning Numbers",
         [](D d) {
             // The numbers are set apart by " - ", and the bracketed bonus shares their cell. It
             // is reported as "(...)", one entry for the whole column whatever number the brackets
             // hold.
             return IsoDateOfDraw(d.index) + "," + Numbers(d.numbers, " - ") + " (" +
                    std::to_string(d.numbers[0] % 44 + 1) + ")";
         },
         {"(...)"}},
        {"a bonus in brackets",
         "Date;Numbers",
         [](D d) { return IsoDateOfDraw(d.index) + ";" + Numbers(d.numbers, " ") + " [3]"; },
         {"[...]"}},
        {"no header: compact dates", "",
         [](D d) {
             // The first field is one long whole number, and without a header nothing but its form
             // as a date keeps it from being read as an index.
             return Format("%04d%02d%02d,", d.date.year, d.date.month, d.date.day) +
                    Numbers(d.numbers, ",");
         }},
    };
    const std::vector<std::string> delivered = DeliveredDrawTexts();
    ASSERT_EQ(delivered.size(), 699u);
    for (const LayoutCase& c : cases) {
        const ResultsTable table = ReadResults(TextOf(c), {c.order});
        EXPECT_EQ(ProblemsOf(table), std::vector<std::string>()) << c.name;
        // Compared inside EXPECT_TRUE, so that a failure prints the name of the layout and not two
        // lists of 699 lines.
        EXPECT_TRUE(DrawsOf(table) == delivered) << c.name;
        EXPECT_EQ(table.ignoredColumns, c.ignored) << c.name;
        EXPECT_EQ(table.notes, c.notes) << c.name;
        EXPECT_EQ(table.skipped, c.skipped) << c.name;
    }
}

// Workbooks as Excel and LibreOffice save them (tests/data/workbooks/README.md says how each
// was made), each read from its sheet with no option.
TEST(ResultsFile, WorkbooksOfTheDeliveredDrawsReadToThem) {
    const struct {
        const char* fixture;
        // The sheet the reader must pick by itself. The file with the sheets "Info" and "Tirages"
        // expects the second, so taking the first sheet is not enough.
        std::string sheet;
        std::vector<std::string> ignored = {};
        std::vector<std::string> notes = {};
        std::string skipped = "";
    } cases[] = {
        {"excel_serial_dates.xlsx", "Draws", {"Bonus"}},
        {"excel_1904_custom_format.xlsx", "Lotto 6 aus 44"},
        {"excel_text_dates_and_total.xlsx",
         "Sheet1",
         {},
         {},
         "skipped 1 row after the table, from row 702"},
        {"libreoffice_date_values.ods",
         "Ziehungen",
         {},
         {"dates from column 1 \"Datum\", numbers from columns 2-7"}},
        {"libreoffice_two_sheets.ods",
         "Tirages",
         {"[...]"},
         {"dates from column 1 \"Date du tirage\", numbers from column 2 \"Num\xC3\xA9ros\""}},
    };
    const std::vector<std::string> delivered = DeliveredDrawTexts();
    for (const auto& c : cases) {
        // The reader gets bytes and no file name, so it has to tell a workbook from text by the
        // content.
        const ResultsTable table =
            ReadResults(ReadFixture(std::string("../workbooks/") + c.fixture));
        EXPECT_EQ(ProblemsOf(table), std::vector<std::string>()) << c.fixture;
        EXPECT_TRUE(DrawsOf(table) == delivered) << c.fixture;
        EXPECT_EQ(table.sheet, c.sheet) << c.fixture;
        EXPECT_EQ(table.ignoredColumns, c.ignored) << c.fixture;
        EXPECT_EQ(table.notes, c.notes) << c.fixture;
        EXPECT_EQ(table.skipped, c.skipped) << c.fixture;
    }
}

// Layouts made from the delivered draws with a fault, and the message that names it.
TEST(ResultsFile, FaultyLayoutsSayWhatToMend) {
    using D = const DeliveredDraw&;
    const struct {
        // Reuses the layout type for its name, header, line function and date order; the fields
        // for notes and ignored columns are not checked in this test.
        LayoutCase layout;
        std::vector<std::string> problems;  // the first ones
    } cases[] = {
        {{"numbers split by commas", "Draw Date,Winning Numbers",
          [](D d) { return IsoDateOfDraw(d.index) + "," + Numbers(d.numbers, ", "); }},
         {"2:16: found 7 fields, expected 2 as the header on line 1 names: the numbers are "
          "separated by commas, which split them into 6 fields; put them in double quotes "
          "(\"43, 42, 39, 35, 19, 8\") or separate them with spaces"}},
        {{"dates in both orders", "Date,Numbers",
          [](D d) {
              return d.index < 100 ? Format("%d/%d/%04d,", d.date.day, d.date.month, d.date.year) +
                                         Numbers(d.numbers, " ")
                                   : Format("%d/%d/%04d,", d.date.month, d.date.day, d.date.year) +
                                         Numbers(d.numbers, " ");
          }},
         {"2:1: the date \"27/1/1990\" reads only day first, but the date \"5/29/1991\" on line "
          "102 reads only month first; write every date of the column in the same order"}},
        {{"a control character", "date,numbers",
          [](D d) {
              return IsoDateOfDraw(d.index) + "," +
                     (d.index == 5 ? std::string("1 2\x01 3 4 5 6") : Numbers(d.numbers, " "));
          }},
         {"7:15: the file is not text (it holds control characters): give a results file as "
          "text, a workbook (.xlsx, .ods) or JSON"}},
        {{"a header that names no dates, and no column of dates", "Ziehung;Zahlen",
          [](D d) { return std::to_string(d.index) + ";" + Numbers(d.numbers, " "); }},
         {"1:1: the header names no column of dates: one column's name must contain \"date\""}},
    };
    for (const auto& c : cases) {
        const ResultsTable table = ReadResults(TextOf(c.layout), {c.layout.order});
        std::vector<std::string> problems = ProblemsOf(table);
        // A fault of the layout can repeat on hundreds of lines, so only as many messages as the
        // row lists are compared. Taking the smaller size never pads the list, and too few
        // messages still fail.
        problems.resize(std::min(problems.size(), c.problems.size()));
        EXPECT_EQ(problems, c.problems) << c.layout.name;
    }
}

// The order of day and month of a few rows, such as an append of the latest draws.
TEST(ResultsFile, DayOrMonthFirstFromTheColumnAndTheCalendar) {
    // The indices come from the calendar and are not written out: 1997-03-01 is 701 and 1997-03-05
    // is 702, two and three draws after 1997-02-22.
    const int march1 = DrawIndexOfDate(1997, 3, 1), march5 = DrawIndexOfDate(1997, 3, 5);
    // The two readings of 01/06/1996. Both are Saturdays, so neither the date nor the calendar can
    // decide between them.
    const int jan6 = DrawIndexOfDate(1996, 1, 6), jun1 = DrawIndexOfDate(1996, 6, 1);
    const int dec14 = DrawIndexOfDate(1996, 12, 14), may3 = DrawIndexOfDate(1997, 5, 3);
    const struct {
        const char* text;
        // The draws that can be read. Problems are not compared here: read day first, 03/01/1997
        // is Friday January 3, so that line gives no draw and only May 3 remains.
        std::vector<std::string> draws;
        std::vector<std::string> notes = {};
        DateOrder order = DateOrder::fromColumn;
    } cases[] = {
        // March 1 and 5 are a Saturday and a Wednesday, January 3 and May 3 are not draw days.
        {"03/01/1997,1 2 3 4 5 6\n03/05/1997,1 2 3 4 5 7\n",
         {std::to_string(march1) + ": 1 2 3 4 5 6", std::to_string(march5) + ": 1 2 3 4 5 7"}},
        {"03/01/1997,1 2 3 4 5 6\n03/05/1997,1 2 3 4 5 7\n",
         {std::to_string(may3) + ": 1 2 3 4 5 7"},
         {},
         DateOrder::dayFirst},
        // January 6 and June 1, 1996 are both Saturdays: month first, said in a note.
        {"01/06/1996,1 2 3 4 5 6\n",
         {std::to_string(jan6) + ": 1 2 3 4 5 6"},
         {"read the dates month first (01/06/1996 on line 1 as 1996-01-06): every date is a draw "
          "day either way; for dates written day first add --day-first"}},
        {"01/06/1996,1 2 3 4 5 6\n",
         {std::to_string(jun1) + ": 1 2 3 4 5 6"},
         {},
         DateOrder::dayFirst},
        {"06.01.1996,1 2 3 4 5 6\n", {std::to_string(jan6) + ": 1 2 3 4 5 6"}},
        // December, the last month, day first.
        {"14/12/1996,1 2 3 4 5 6\n", {std::to_string(dec14) + ": 1 2 3 4 5 6"}},
        {"12/14/1996,1 2 3 4 5 6\n", {std::to_string(dec14) + ": 1 2 3 4 5 6"}},
    };
    for (const auto& c : cases) {
        const ResultsTable table = ReadResults(c.text, {c.order});
        EXPECT_EQ(DrawsOf(table), c.draws) << c.text;
        // Empty notes are part of the check: the reader may mention the order of day and month
        // only where it had to guess.
        EXPECT_EQ(table.notes, c.notes) << c.text;
    }
}

// Columns found by what they hold, named in a note.
TEST(ResultsFile, ColumnsFoundByTheirContent) {
    const struct {
        const char* text;
        // In the first row the column of 1000 lies among the numbers, so the note lists 2, 4, 5
        // and so on instead of a range. In the second the skipped column has no header and
        // therefore no name among the ignored ones.
        std::vector<std::string> notes;
        std::vector<std::string> ignored;
    } cases[] = {
        {"Fecha;A;Bote;B;C;D;E;F\n19.02.1997;10;1000;11;18;22;28;36\n",
         {"dates from column 1 \"Fecha\", numbers from columns 2, 4, 5, 6, 7, 8"},
         {"Bote"}},
        {"19.02.1997;1000;10 11 18 22 28 36\n", {"dates from column 1, numbers from column 3"}, {}},
    };
    for (const auto& c : cases) {
        const ResultsTable table = ReadResults(c.text);
        EXPECT_EQ(ProblemsOf(table), std::vector<std::string>()) << c.text;
        EXPECT_EQ(DrawsOf(table), std::vector<std::string>{"698: 10 11 18 22 28 36"}) << c.text;
        EXPECT_EQ(table.notes, c.notes) << c.text;
        EXPECT_EQ(table.ignoredColumns, c.ignored) << c.text;
    }
}

// The first and the last draw a store can hold; the day after, and a line of too many fields.
TEST(ResultsFile, TheEndsOfTheStoreAndOfALine) {
    // The date is always the draw's own, so that only the position at the end of the store can
    // make a line fail.
    const auto line = [](int index) { return IsoDateOfDraw(index) + ",1 2 3 4 5 6\n"; };
    const std::vector<std::string> last{std::to_string(kMaxDrawCount - 1) + ": 1 2 3 4 5 6"};
    // Indices start at 0, so the last of 32767 draws has the index 32766.
    EXPECT_EQ(DrawsOf(ReadResults(line(kMaxDrawCount - 1))), last);
    // The calendar can date the draw one past the end, which gives a proper draw day that the
    // store has no room for.
    const std::vector<std::string> after{"1:1: the date " + IsoDateOfDraw(kMaxDrawCount) +
                                         " is after 2304-06-08, the last of the 32767 draws a "
                                         "store can hold"};
    EXPECT_EQ(ProblemsOf(ReadResults(line(kMaxDrawCount))), after);
    const std::vector<std::string> wide{
        "1:1001: the line has more than 1000 fields; a results file has a few columns"};
    // A thousand commas make 1001 empty fields. The commas fill columns 1 to 1000, so the first
    // field too many starts at column 1001.
    EXPECT_EQ(ProblemsOf(ReadResults(std::string(1000, ',') + "\n")), wide);
    // Many empty lines and rows of empty fields are no draws.
    const std::vector<std::string> none{"0:0: the file holds no draws"};
    // 1 << 20 is 1048576 line ends. None of them may be taken for a draw or a header, and the
    // answer is a single problem of the whole file at 0:0.
    EXPECT_EQ(ProblemsOf(ReadResults(std::string(1 << 20, '\n') + ",,\n;;;\n")), none);
}

// Two-digit years: 90..99 are 1990..1999, 00..89 are 2000..2089.
TEST(ResultsFile, TwoDigitYearsAndTheirBoundaries) {
    // Steps through the calendar to the first draw whose year is not below the given one. For 1990
    // that is draw 0, for 2000 Saturday 2000-01-01.
    auto firstDrawOf = [](int year) {
        int index = 0;
        while (DateOfDraw(index).year < year) ++index;
        return index;
    };
    // Both ends of the two ranges: the written years are 90, 99, 00 and 89. An error of one in the
    // rule moves one of these by a century.
    for (const int year : {1990, 1999, 2000, 2089}) {
        const int index = firstDrawOf(year);
        const DrawDate d = DateOfDraw(index);
        const std::string text = Format("%02d/%02d/%02d,1 2 3 4 5 6\n", d.month, d.day, year % 100);
        EXPECT_EQ(DrawsOf(ReadResults(text)),
                  std::vector<std::string>{std::to_string(index) + ": 1 2 3 4 5 6"})
            << text;
        // The same draw with its month as a word, such as "1-Jan-00", because a date of words must
        // follow the same rule for the century.
        const std::string words =
            Format("%d-%s-%02d,1 2 3 4 5 6\n", d.day, Month3(d).c_str(), year % 100);
        EXPECT_EQ(DrawsOf(ReadResults(words)),
                  std::vector<std::string>{std::to_string(index) + ": 1 2 3 4 5 6"})
            << words;
    }
}

TEST(ResultsFile, LinesWithoutAHeader) {
    const struct {
        const char* text;
        // Many rows give the numbers in the order drawn, "18,22,36,10,28,11", and expect them
        // ascending; the second row also gives the draws out of order and expects them sorted by
        // index.
        std::vector<std::string> draws;
    } cases[] = {
        {"1997-02-19,18,22,36,10,28,11\n", {"698: 10 11 18 22 28 36"}},
        {"1,9,11,13,20,36,37\n0,8,19,35,39,42,43\n",
         {"0: 8 19 35 39 42 43", "1: 9 11 13 20 36 37"}},
        {"02/19/1997,18 22 36 10 28 11\n", {"698: 10 11 18 22 28 36"}},
        {"698,1997-02-19,\"18 22 36 10 28 11\"\n", {"698: 10 11 18 22 28 36"}},
        {"1997-02-19,18,22,36,10,28,11,,\n", {"698: 10 11 18 22 28 36"}},  // trailing separators
        {"02-19-97,18,22,36,10,28,11\n", {"698: 10 11 18 22 28 36"}},
        {"Sat Feb 15 1997,7,12,19,37,40,43\n", {"697: 7 12 19 37 40 43"}},
        // Spreadsheets write a time of day after the date.
        {"2/15/1997 12:00:00 AM,7,12,19,37,40,43\n1997-02-19T00:00:00,10,11,18,22,28,36\n",
         {"697: 7 12 19 37 40 43", "698: 10 11 18 22 28 36"}},
        // Title lines above the header; the header's separator is its own.
        {"Virginia Lotto 6/44\nPast Winning Numbers\n\nDate;Numbers\n1997-02-19;18 22 36 10 28 "
         "11\n",
         {"698: 10 11 18 22 28 36"}},
        // Blanks inside quotes, dotted abbreviations, "Sept".
        {"\" 1997-02-19\",\" 18 22 36 10 28 11 \"\n", {"698: 10 11 18 22 28 36"}},
        {"\"Wed. Feb. 19, 1997\",18,22,36,10,28,11\n", {"698: 10 11 18 22 28 36"}},
        {"\"Sept. 4, 1996\",18,22,36,10,28,11\n",
         {std::to_string(DrawIndexOfDate(1996, 9, 4)) + ": 10 11 18 22 28 36"}},
        // A separator in quotes is not the file's.
        {"Date,\"Numbers; in the order drawn\"\n1997-02-19,18 22 36 10 28 11\n",
         {"698: 10 11 18 22 28 36"}},
        // A draw given twice with the same numbers counts once.
        {"1997-02-19,18,22,36,10,28,11\n1997-02-19,10,11,18,22,28,36\n",
         {"698: 10 11 18 22 28 36"}},
    };
    for (const auto& c : cases) {
        const ResultsTable table = ReadResults(c.text);
        // These forms are all accepted silently as far as problems go, including the repeated draw
        // whose numbers merely come in another order.
        EXPECT_EQ(ProblemsOf(table), std::vector<std::string>()) << c.text;
        EXPECT_EQ(DrawsOf(table), c.draws) << c.text;
    }
}

TEST(ResultsFile, EveryBadLineIsNamedByLineAndColumn) {
    const struct {
        // A C string ends at its first zero byte, so a text that holds one cannot stand here.
        // UTF-16 and workbooks are in the test of refused files, which keeps its input in a
        // std::string.
        const char* text;
        // The complete list, not a sample: a line with two bad numbers, such as "1 x 3 4 5 y",
        // must give one message, for the first of them.
        std::vector<std::string> problems;
        DateOrder order = DateOrder::fromColumn;
    } cases[] = {
        {"Draw Date,Winning Numbers\n02/20/1997,1 2 3 4 5 6\n",
         {"2:1: the date 1997-02-20 is not a draw day: draws are on Wednesdays and Saturdays"}},
        {"date,numbers\n1990-01-31,1 2 3 4 5 6\n",
         {"2:1: the date 1990-01-31 is not a draw day: until 1990-10-20 draws were on Saturdays "
          "only"}},
        {"date,numbers\n1990-01-20,1 2 3 4 5 6\n",
         {"2:1: the date 1990-01-20 is before the first draw, Saturday 1990-01-27"}},
        {"date,numbers\n2400-01-01,1 2 3 4 5 6\n",
         {"2:1: the date 2400-01-01 is after 2304-06-08, the last of the 32767 draws a store can "
          "hold"}},
        {"date,numbers\n19/02/1997,1 2 3 4 5 6\n",
         {"2:1: the date \"19/02/1997\" has no month 19; --month-first reads dates as 02/19/1997"},
         DateOrder::monthFirst},
        {"date,numbers\n02/19/1997,1 2 3 4 5 6\n",
         {"2:1: the date \"02/19/1997\" has no month 19; --day-first reads dates as 19/02/1997"},
         DateOrder::dayFirst},
        {"date,numbers\n1997-02-30,1 2 3 4 5 6\n",
         {"2:1: the date \"1997-02-30\" is not a date: February 1997 has 28 days"}},
        {"date,numbers\nsoon,1 2 3 4 5 6\n",
         {"2:1: the date \"soon\" is not a date; write dates as 1997-02-19, 02/19/1997 or Feb 19, "
          "1997"}},
        {"date;numbers\n\"Tuesday, February 19, 1997\";1 2 3 4 5 6\n",
         {"2:2: the date \"Tuesday, February 19, 1997\" names a Tuesday, but 1997-02-19 is a "
          "Wednesday"}},
        {"date,numbers\n1997-02-19,1 2 3 4 5 45\n", {"2:22: the number 45 is outside 1..44"}},
        {"date,numbers\n1997-02-19,0 2 3 4 5 6\n", {"2:12: the number 0 is outside 1..44"}},
        {"date,numbers\n19.02-1997,1 2 3 4 5 6\n",
         {"2:1: the date \"19.02-1997\" is not a date; write dates as 1997-02-19, 02/19/1997 or "
          "Feb 19, 1997"}},
        // Half the rows are not most: no column of dates.
        {"Ziehung;Zahlen\n1;1 2 3 4 5 6\n19.02.1997;1 2 3 4 5 7\n",
         {"1:1: the header names no column of dates: one column's name must contain \"date\""}},
        {"date;numbers\n\"Feb 19 @ 1997\";1 2 3 4 5 6\n",
         {"2:2: the date \"Feb 19 @ 1997\" is not a date; write dates as 1997-02-19, 02/19/1997 "
          "or Feb 19, 1997"}},
        {"1990-01-27,1,2,3,4,5,6\n1990-02-10,1,2,3,4,5,6\n",
         {"2:1: the draw of Saturday 1990-02-03 is missing (between 1990-01-27 on line 1 and "
          "1990-02-10 here)"}},
        {"date,numbers\n\x01",
         {"2:1: the file is not text (it holds control characters): give a results file as "
          "text, a workbook (.xlsx, .ods) or JSON"}},
        {"date,numbers\n1997-02-019,1 2 3 4 5 6\n",
         {"2:1: the date \"1997-02-019\" is not a date; write dates as 1997-02-19, 02/19/1997 or "
          "Feb 19, 1997"}},
        {"date,numbers\n19970230,1 2 3 4 5 6\n",
         {"2:1: the date \"19970230\" is not a date; write dates as 1997-02-19, 02/19/1997 or "
          "Feb 19, 1997"}},
        {"date,numbers\n1997-02-19,1 2 3 x 5 6\n",
         {"2:18: the number \"x\" is not a whole number"}},
        {"date,numbers\n1997-02-19,1 2 3 4 3 6\n",
         {"2:20: the number 3 appears twice; a draw has six different numbers"}},
        {"date,numbers\n1997-02-19,1 2 3 4 5\n",
         {"2:12: found 5 numbers in \"1 2 3 4 5\"; a draw has six"}},
        {"date,n1,n2,n3,n4,n5,n6\n1997-02-19,1,2,,4,5,6\n", {"2:16: a number is missing"}},
        {"1997-02-19,1,2,3,4,5,6\n1997-02-19,1,2,3,4,5,7\n",
         {"2:1: draw 698 of Wednesday 1997-02-19 is given twice with different numbers: 1 2 3 4 5 "
          "6 on line 1, "
          "1 2 3 4 5 7 here"}},
        {"1997-02-19,1,2,3,4,5,6\n1997-02-12,1,2,3,4,5,6\n",
         {"1:1: the draw of Saturday 1997-02-15 is missing (between 1997-02-12 on line 2 and "
          "1997-02-19 here)"}},
        {"1997-02-19,1,2,3,4,5,6\n1997-02-05,1,2,3,4,5,6\n",
         {"1:1: 3 draws are missing, Saturday 1997-02-08 to Saturday 1997-02-15 (between "
          "1997-02-05 on line 2 and "
          "1997-02-19 here)"}},
        // A refused line still counts as present: no gap is reported for it.
        {"1997-02-19,1,2,3,4,5,6\n1997-02-15,1,2,3,4,5,99\n1997-02-12,1,2,3,4,5,6\n",
         {"2:22: the number 99 is outside 1..44"}},
        {"index,date,n1,n2,n3,n4,n5,n6\n5,1990-02-17,8,11,15,16,24,34\n",
         {"2:1: the index 5 does not agree with the date 1990-02-17, which is draw 3 (draws count "
          "from 0 on "
          "1990-01-27)"}},
        {"date,numbers\n\"1997-02-19,1 2 3 4 5 6\n",
         {"2:1: the quote that opens this field is not closed on its line"}},
        {"date,numbers\n\"1997-02-19\"x,1 2 3 4 5 6\n",
         {"2:13: unexpected text after the closing quote of this field"}},
        {"date,numbers\nFeb 19, 1997,1 2 3 4 5 6\n",
         {"2:14: found 3 fields, expected 2 as the header on line 1 names (a date with a comma in "
          "it needs double "
          "quotes)"}},
        {"1997-02-19,1,2,3,4,5,6\n1997-02-15,1,2,3,4,5\n",
         {"2:21: found 6 fields, expected 7 as on line 1"}},
        {"Draw,Winning Numbers\n",
         {"1:1: the header names no column of dates: one column's name must contain \"date\""}},
        {"Results\nDrawing,Numbers\nsoon,1 2 3 4 5 6\n",
         {"2:1: the header names no column of dates: one column's name must contain \"date\""}},
        {"Date,Jackpot\n",
         {"1:1: the header names no column of numbers: name one column \"Numbers\" (six numbers in "
          "it) or six columns "
          "n1 .. n6"}},
        {"1997,2,19,4\n",
         {"1:1: expected index,date,n1,n2,n3,n4,n5,n6 or date,n1,n2,n3,n4,n5,n6 or a header line "
          "naming the columns, "
          "found 4 fields"}},
        {"", {"0:0: the file holds no draws"}},
        {"\xEF\xBB\xBF"
         "date,numbers\r\n\r\n",
         {"0:0: the file holds no draws"}},

        {"date,numbers\n1997-02-19,1 x 3 4 5 y\n",
         {"2:14: the number \"x\" is not a whole number"}},
        {"\x4b\x03\x12\x16\x1c\x24",
         {"1:2: the file is not text (it holds control characters): give a results file as "
          "text, a workbook (.xlsx, .ods) or JSON"}},
        // Columns count characters, not bytes; a byte-order mark is not one of them.
        {"\xEF\xBB\xBF"
         "Tag,date,numbers\r\n\xC3\xA9t\xC3\xA9,1997-02-19,1 2 3 4 5 45\r\n",
         {"2:26: the number 45 is outside 1..44"}},
        // A Windows-1252 line counts one character a byte.
        {"Tag;date;numbers\n\xE9t\xE9;1997-02-19;1 2 3 4 5 45\n",
         {"2:26: the number 45 is outside 1..44"}},
    };
    for (const auto& c : cases) {
        // Positions count characters from 1. In "1997-02-19,1 2 3 4 5 45" the date and comma take
        // 11 columns, so the six numbers start at 12, 14, 16, 18, 20 and 22. In a quoted field the
        // position is that of the first character after the quote, so a date at the start of a
        // line is at column 2.
        const ResultsTable table = ReadResults(c.text, {c.order});
        EXPECT_EQ(ProblemsOf(table), c.problems) << c.text;
    }
}

// Files still refused, each with what is wrong in the user's terms and what to do.
TEST(ResultsFile, RefusedFilesSayWhatIsWrongAndWhatToDo) {
    const std::string json =
        "[{\"drawDate\": \"1997-02-19\", \"numbers\": [10, 11, 18, 22, 28, 36, 5]},\n"
        " {\"drawDate\": \"1997-02-22\",\n  \"numbers\": [10, 11, 18, 22, 28, 45]}]";
    // An array of a thousand elements that are no draws. A single message is expected, not one for
    // each element.
    std::string zeros = "[";
    for (int i = 0; i < 1000; ++i) zeros += i == 0 ? "0" : ",0";
    const struct {
        std::string bytes;
        std::vector<std::string> problems;  // FormatProblems' lines
        // The second option names the sheet to read. The last three rows use it for a sheet that
        // does not exist, one without dates and one without cells.
        ResultsOptions options = {};
    } cases[] = {
        {json,
         {"f:1:29: the numbers' cell \"10 11 18 22 28 36 5\" holds 7 numbers: which is the bonus? "
          "A "
          "draw has six; write the bonus after a \"+\" (10 11 18 22 28 36 + 5) or in a column of "
          "its "
          "own",
          "f:3:3: the number 45 is outside 1..44"}},
        {zeros + "]",
         {"f:1:3: element 1 of the array is not an object; each must be a draw with its date and "
          "numbers, such as {\"date\": \"1997-02-19\", \"numbers\": [10, 11, 18, 22, 28, 36]}"}},
        {"[{\"date\": \"1997-02-19\", \"numbers\": [1, 2, 3, 4, 5, 6]}\n{\"date\": 1}]",
         {"f:2:1: the file is not valid JSON here: syntax error while parsing array - unexpected "
          "'{'; expected ']'"}},
        {"{\"results\": \"none\"}",
         {"f: the JSON holds no array of draws: give an array of objects, each with a draw's date "
          "and six numbers ([{\"date\": \"1997-02-19\", \"numbers\": [10, 11, 18, 22, 28, 36]}, "
          "...])"}},
        {"[]", {"f: the file holds no draws"}},
        // Spaces separate, yet no column holds dates.
        {"Lotto results\n1 2 3 4 5 6\n",
         {"f:2:1: expected index,date,n1,n2,n3,n4,n5,n6 or date,n1,n2,n3,n4,n5,n6 or a header line "
          "naming the columns, found 6 fields separated by spaces, none of them a date or six "
          "numbers"}},
        {"19970219\n",
         {"f:1:1: expected index,date,n1,n2,n3,n4,n5,n6 or date,n1,n2,n3,n4,n5,n6 or a header line "
          "naming the columns, found 1 field (no comma, semicolon, tab or space separates the "
          "columns)"}},
        // A mistyped last draw stays an error; a footnote after it does not hide it.
        {"date,numbers\n1997-02-15,7 12 19 37 40 43\n1997-02-91,10 11 18 22 28 36\n* checked\n",
         {"f:3:1: the date \"1997-02-91\" is not a date: February 1997 has 28 days"}},
        // Not below the table: a line that is no draw between draws.
        {"date,numbers\n1997-02-15,7 12 19 37 40 43\nTotal,1\n1997-02-19,10 11 18 22 28 36\n",
         {"f:3:1: the date \"Total\" is not a date; write dates as 1997-02-19, 02/19/1997 or Feb "
          "19, "
          "1997",
          "f:3:7: found 1 numbers in \"1\"; a draw has six"}},
        // Positions in UTF-16 are those of its characters.
        {Utf16("date,numbers\n1997-02-19,1 2 3 4 5 45\n", false),
         {"f:2:22: the number 45 is outside 1..44"}},
        {"date,numbers\n,1 2 3 4 5 6\n", {"f:2:1: the date is missing"}},
        {"date,numbers\nSat 2/19/1997,1 2 3 4 5 6\n",
         {"f:2:1: the date \"Sat 2/19/1997\" names a Saturday, but 1997-02-19 is a Wednesday"}},
        {"date,numbers\n1997-02/19,1 2 3 4 5 6\n",
         {"f:2:1: the date \"1997-02/19\" is not a date; write dates as 1997-02-19, 02/19/1997 or "
          "Feb 19, 1997"}},
        {ReadFixture("../workbooks/legacy.xls"),
         {"f: the file is an Excel 97-2003 workbook (.xls), which is not read: save it as .xlsx, "
          ".ods or CSV and give that (a workbook saved with a password is stored this way too: "
          "save it without one)"}},
        {ReadFixture("../workbooks/truncated.xlsx"),
         {"f: the file starts as a ZIP archive (as .xlsx and .ods workbooks are) but cannot be "
          "opened as one (Not a zip archive): it is damaged or cut short; save the workbook "
          "again"}},
        {ReadFixture("../workbooks/zip_bomb.xlsx"),
         {"f: the workbook unpacks to more than 256 MB, far more than the results of 32767 draws; "
          "it is not read"}},
        {ReadFixture("../workbooks/many_strings.xlsx"),
         {"f: the workbook's table of strings holds more than 1048576 strings or 32 MB, far more "
          "than the results of 32767 draws"}},
        {ReadFixture("../workbooks/libreoffice_two_sheets.ods"),
         {"f: the workbook has no sheet \"Draws\"; its sheets are \"Info\", \"Tirages\""},
         {DateOrder::fromColumn, "Draws"}},
        {ReadFixture("../workbooks/libreoffice_two_sheets.ods"),
         {"f:Info!A1: the header names no column of dates: one column's name must contain "
          "\"date\""},
         {DateOrder::fromColumn, "Info"}},
        {ReadFixture("../workbooks/excel_serial_dates.xlsx"),
         {"f: the sheet \"Cover\" holds no cells, so no draws"},
         {DateOrder::fromColumn, "Cover"}},
    };
    for (const auto& c : cases) {
        const ResultsTable table = ReadResults(c.bytes, c.options);
        // A note on the sheets only when more than one was read.
        EXPECT_EQ(table.notes, std::vector<std::string>()) << c.bytes.substr(0, 60);
        std::vector<std::string> lines;
        // FormatProblems gives one text with a line per problem, each starting with the file name
        // passed in, here "f". Splitting it again lets a failure show which message differs.
        std::istringstream report(FormatProblems("f", table.problems));
        for (std::string line; std::getline(report, line);) lines.push_back(line);
        // The input may be a whole workbook, so a failure prints no more than its first 60 bytes.
        EXPECT_EQ(lines, c.problems) << c.bytes.substr(0, 60);
    }
}

// A wrong cell of a workbook is named as the spreadsheet names it, on its sheet.
TEST(ResultsFile, AWorkbooksProblemsAndDrawsAreAtTheirCells) {
    const ResultsTable table = ReadResults(ReadFixture("../workbooks/libreoffice_two_sheets.ods"));
    ASSERT_EQ(table.draws.size(), 699u);
    // The header is on row 1000001 and the 699 draws follow it, so the last is on row 1000700.
    // Empty rows count towards the position even though they hold nothing.
    EXPECT_EQ(table.draws.back().line, 1000700);  // a million empty rows above the header
    EXPECT_EQ(table.draws.back().column, 1);
    // ProblemAt takes row and column as numbers and adds the sheet of the table; column 2 is
    // printed as the letter B.
    EXPECT_EQ(FormatProblems("f", {ProblemAt(table, 1000700, 2, "wrong")}),
              "f:Tirages!B1000700: wrong\n");
}

TEST(ResultsFile, ProblemsOfAllLinesInOrderUpToFiftyThenACount) {
    std::string text = "date,numbers\n";
    // The dates are of consecutive draws, 100 to 159, so no gap adds a problem of its own. The
    // last numbers run from 45 to 104, all outside the range.
    for (int i = 0; i < 60; ++i)
        text += IsoDateOfDraw(100 + i) + ",1 2 3 4 5 " + std::to_string(45 + i) + "\n";
    text += "1997-02-20,1 2 3 4 5 6\n";
    const ResultsTable table = ReadResults(text);
    ASSERT_EQ(table.problems.size(), 61u);
    EXPECT_EQ(table.problems[0].line, 2);
    // The last problem is of another kind than the sixty before it, and it still comes in the
    // order of the lines.
    EXPECT_EQ(table.problems[60].line, 62);
    const std::string report = FormatProblems("f.csv", table.problems);
    EXPECT_EQ(report.substr(0, report.find('\n')), "f.csv:2:22: the number 45 is outside 1..44");
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 51);
    EXPECT_TRUE(
        report.ends_with("f.csv:51:22: the number 94 is outside 1..44\nand 11 more problems\n"))
        << report;
    // The position 0:0 stands for the whole file and is not printed.
    EXPECT_EQ(FormatProblems("f.csv", {{0, 0, "the file holds no draws"}}),
              "f.csv: the file holds no draws\n");
    // Exactly as many as are shown: no count after them.
    const std::vector<ResultsProblem> fifty(table.problems.begin(), table.problems.begin() + 50);
    EXPECT_FALSE(FormatProblems("f.csv", fifty).ends_with("more problems\n"));
    // The third argument adds problems that were counted but not kept. With just one left over,
    // the message uses the singular.
    EXPECT_TRUE(FormatProblems("f.csv", fifty, 1).ends_with("\nand 1 more problem\n"));
}

TEST(ResultsFile, AWrongFileGivesFewProblemsPerLineAndKeepsOnlyAThousand) {
    // Thousands of bad lines are counted, not all kept; a line of many bad numbers is one
    // problem, and a long text is cut in its message.
    const std::string longLine =
        "1997-02-19," + std::string(100000, 'y') + " " + std::string(100000, 'z') + "\n";
    std::string text = "date,numbers\n";
    // With the long line after them these make 3001 bad lines.
    for (int i = 0; i < 3000; ++i) text += "x,1 2 3 4 5 6\n";
    const ResultsTable table = ReadResults(text + longLine);
    ASSERT_EQ(table.problems.size(), 1000u);
    // 3001 problems less the 1000 kept leave 2001, so table.problems.size() alone is not the
    // number of problems in a large file.
    EXPECT_EQ(table.moreProblems, 2001u);
    const std::string report = FormatProblems("f.csv", table.problems, table.moreProblems);
    // The count covers both the problems kept but not shown and those never kept: 950 + 2001 =
    // 2951 after the fifty shown.
    EXPECT_TRUE(report.ends_with("\nand 2951 more problems\n"))
        << report.substr(report.size() - 100);

    const ResultsTable line = ReadResults(longLine);
    // The line has two words that are no numbers, and also fewer than six fields in its cell, yet
    // it gives one problem.
    ASSERT_EQ(line.problems.size(), 1u);
    // 37 letters and three dots make 40 characters, in place of the 100000 in the file.
    EXPECT_EQ(line.problems[0].text,
              "the number \"" + std::string(37, 'y') + "...\" is not a whole number");
}

}  // namespace
}  // namespace sortaval
