// Reading results files: the published layouts, encodings and line ends, dates and their draw
// indices, and every problem named by its line and column.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "history/Calendar.h"
#include "history/ResultsFile.h"

namespace sortaval {
namespace {

std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(SORTAVAL_SOURCE_DIR) / "tests/data/results" / name,
                     std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    for (int i = 0; i < kMaxDrawCount; ++i) {
        const DrawDate d = DateOfDraw(i);
        ASSERT_EQ(DrawIndexOfDate(d.year, d.month, d.day), i) << i;
        ASSERT_EQ(WeekdayOf(d.year, d.month, d.day), d.weekday) << i;
    }
    EXPECT_EQ(DrawIndexOfDate(1990, 1, 26), -1);
    EXPECT_EQ(DrawIndexOfDate(1990, 1, 31), -1);   // a Wednesday of the weekly draws
    EXPECT_EQ(DrawIndexOfDate(1990, 10, 24), -1);  // the Wednesday before the first of two a week
    EXPECT_EQ(DrawIndexOfDate(1990, 10, 31), 40);
    EXPECT_EQ(DrawIndexOfDate(1997, 2, 20), -1);
    EXPECT_EQ(DrawIndexOfDate(1997, 2, 22), 699);
}

TEST(ResultsFile, PublishedLayoutsReadToTheSameDraws) {
    struct Case {
        const char* fixture;
        bool dayFirst;
        std::vector<std::string> ignored;
    };
    const Case cases[] = {
        {"site_newest_first.csv", false, {}},
        {"date_n1_n6.csv", false, {}},
        {"quoted_weekday_dates.csv", false, {"Notes"}},
        {"semicolons_day_first.csv", true, {}},
        {"bonus_and_jackpot.csv", false, {"Bonus Ball", "Jackpot"}},
        {"tabs_dashes_any_order.tsv", false, {}},
        {"index_date_n1_n6.csv", false, {}},
    };
    for (const Case& c : cases) {
        const std::string text = ReadFixture(c.fixture);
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
            EXPECT_EQ(DrawsOf(table), kLatestFour) << c.fixture << " variant " << v;
            EXPECT_EQ(table.ignoredColumns, c.ignored) << c.fixture;
        }
    }
}

TEST(ResultsFile, LinesWithoutAHeader) {
    const struct {
        const char* text;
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
        // A draw given twice with the same numbers counts once.
        {"1997-02-19,18,22,36,10,28,11\n1997-02-19,10,11,18,22,28,36\n",
         {"698: 10 11 18 22 28 36"}},
    };
    for (const auto& c : cases) {
        const ResultsTable table = ReadResults(c.text);
        EXPECT_EQ(ProblemsOf(table), std::vector<std::string>()) << c.text;
        EXPECT_EQ(DrawsOf(table), c.draws) << c.text;
    }
}

TEST(ResultsFile, EveryBadLineIsNamedByLineAndColumn) {
    const struct {
        const char* text;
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
        {"\xFF\xFE"
         "d\0a\0",
         {"0:0: the file is in UTF-16; save it as UTF-8 (or plain text) and try again"}},
        {"date,numbers\n1997-02-19,1 x 3 4 5 y\n",
         {"2:14: the number \"x\" is not a whole number"}},
        {"\x4b\x03\x12\x16\x1c\x24",
         {"1:2: the file is not text (it holds control characters); give a results file, not a "
          "store image"}},
        // Columns count characters, not bytes; a byte-order mark is not one of them.
        {"\xEF\xBB\xBF"
         "Tag,date,numbers\r\n\xC3\xA9t\xC3\xA9,1997-02-19,1 2 3 4 5 45\r\n",
         {"2:26: the number 45 is outside 1..44"}},
    };
    for (const auto& c : cases) {
        const ResultsTable table = ReadResults(c.text, {c.order});
        EXPECT_EQ(ProblemsOf(table), c.problems) << c.text;
    }
}

TEST(ResultsFile, ProblemsOfAllLinesInOrderUpToFiftyThenACount) {
    std::string text = "date,numbers\n";
    for (int i = 0; i < 60; ++i)
        text += IsoDateOfDraw(100 + i) + ",1 2 3 4 5 " + std::to_string(45 + i) + "\n";
    text += "1997-02-20,1 2 3 4 5 6\n";
    const ResultsTable table = ReadResults(text);
    ASSERT_EQ(table.problems.size(), 61u);
    EXPECT_EQ(table.problems[0].line, 2);
    EXPECT_EQ(table.problems[60].line, 62);
    const std::string report = FormatProblems("f.csv", table.problems);
    EXPECT_EQ(report.substr(0, report.find('\n')), "f.csv:2:22: the number 45 is outside 1..44");
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 51);
    EXPECT_TRUE(
        report.ends_with("f.csv:51:22: the number 94 is outside 1..44\nand 11 more problems\n"))
        << report;
    EXPECT_EQ(FormatProblems("f.csv", {{0, 0, "the file holds no draws"}}),
              "f.csv: the file holds no draws\n");
}

TEST(ResultsFile, AWrongFileGivesFewProblemsPerLineAndKeepsOnlyAThousand) {
    // Thousands of bad lines are counted, not all kept; a line of many bad numbers is one
    // problem, and a long text is cut in its message.
    const std::string longLine =
        "1997-02-19," + std::string(100000, 'y') + " " + std::string(100000, 'z') + "\n";
    std::string text = "date,numbers\n";
    for (int i = 0; i < 3000; ++i) text += "x,1 2 3 4 5 6\n";
    const ResultsTable table = ReadResults(text + longLine);
    ASSERT_EQ(table.problems.size(), 1000u);
    EXPECT_EQ(table.moreProblems, 2001u);
    const std::string report = FormatProblems("f.csv", table.problems, table.moreProblems);
    EXPECT_TRUE(report.ends_with("\nand 2951 more problems\n"))
        << report.substr(report.size() - 100);

    const ResultsTable line = ReadResults(longLine);
    ASSERT_EQ(line.problems.size(), 1u);
    EXPECT_EQ(line.problems[0].text,
              "the number \"" + std::string(37, 'y') + "...\" is not a whole number");
}

}  // namespace
}  // namespace sortaval
