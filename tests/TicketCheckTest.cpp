// The ticket check: wins and counts against a small history, tickets read from a file with
// their problems placed, and wrong tickets refused.
#include <gtest/gtest.h>

#include "stats/Distributions.h"
#include "stats/TicketCheck.h"

namespace sortaval::stats {
namespace {

TEST(TicketCheck, FindsEveryDrawWithThreeOrMoreMatches) {
    const std::vector<DrawRecord> draws{{1, 2, 3, 10, 20, 30}, {1, 2, 7, 8, 9, 11},
                                        {1, 2, 3, 4, 5, 6},    {4, 5, 6, 40, 41, 42},
                                        {1, 2, 3, 4, 40, 44},  {12, 13, 14, 15, 16, 17}};
    const TicketResult r = CheckTicket({1, 2, 3, 4, 5, 6}, draws, 0, 5);
    EXPECT_EQ(r.draws, 6);
    EXPECT_EQ(r.matches[3], 2);
    EXPECT_EQ(r.matches[4], 1);
    EXPECT_EQ(r.matches[6], 1);
    EXPECT_EQ(r.matches[2], 1);
    EXPECT_EQ(r.matches[0], 1);
    ASSERT_EQ(r.wins.size(), 4u);
    EXPECT_EQ(r.wins[0].index, 0);
    EXPECT_EQ(r.wins[0].matched, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(r.wins[2].index, 3);
    EXPECT_EQ(r.wins[3].numbers, (DrawRecord{1, 2, 3, 4, 40, 44}));
    EXPECT_NEAR(r.expected[3], 6 * 168720.0 / 7059052, 1e-12);
    EXPECT_NEAR(r.expected[6], 6 / 7059052.0, 1e-15);
    // A span of the draws only.
    const TicketResult part = CheckTicket({1, 2, 3, 4, 5, 6}, draws, 1, 3);
    EXPECT_EQ(part.draws, 3);
    ASSERT_EQ(part.wins.size(), 2u);
    EXPECT_EQ(part.wins[0].index, 2);
}

TEST(TicketCheck, TicketsFileIsReadWithItsProblemsPlaced) {
    // As an editor may save it: a byte-order mark first, a line end of CR LF.
    const TicketsFile good = ReadTickets(
        "\xEF\xBB\xBF# my tickets\n6 5 4 3 2 1\n7,8,9,10,11,12\r\n\n13; 14;15 16 17 18 # Sunday\n");
    ASSERT_TRUE(good.problems.empty());
    ASSERT_EQ(good.tickets.size(), 3u);
    EXPECT_EQ(good.tickets[0], (Ticket{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(good.tickets[2], (Ticket{13, 14, 15, 16, 17, 18}));

    struct Case {
        const char* text;
        int line, column;
        const char* problem;
    };
    for (const Case& c : {
             Case{"1 2 3 4 5 6\n1 2 3 4 5 6\n1 2 3 4 5 45\n", 3, 11, "45 is not a number of 1..44"},
             Case{"1 2 3 4 5 0\n", 1, 11, "0 is not a number of 1..44"},
             Case{"1 2 3 4 5\n", 1, 10, "a ticket is six numbers; this one has 5"},
             Case{"1 2 3 4 5 6 7\n", 1, 13, "a ticket is six numbers; this one has 7"},
             Case{"1, 2, 2, 4, 5, 6\n", 1, 7, "2 is in the ticket twice"},
             Case{"1 2 three 4 5 6\n", 1, 5, "\"three\" is not a number of 1..44"},
             Case{"\xEF\xBB\xBF"
                  "1 2 3 4 5 x\n",
                  1, 11, "\"x\" is not a number of 1..44"},
             // A binary file's line is quoted in part, without its control characters.
             Case{"1 2 3 4 5 \x01\x02\x03\x04\x05\x06\x07\x08\x0E\x0F\x10\x11\x12\n", 1, 11,
                  "\"????????????...\" is not a number of 1..44"},
             Case{"1 2 3 4 5 abcdefghijkl\n", 1, 11, "\"abcdefghijkl\" is not a number of 1..44"},
             Case{"# nothing\n\n", 0, 0, "the file holds no ticket"},
         }) {
        const TicketsFile f = ReadTickets(c.text);
        ASSERT_EQ(f.problems.size(), 1u) << c.text;
        EXPECT_EQ(f.problems[0].line, c.line) << c.text;
        EXPECT_EQ(f.problems[0].column, c.column) << c.text;
        EXPECT_EQ(f.problems[0].text, c.problem) << c.text;
    }
    // Every line with a problem is named.
    EXPECT_EQ(ReadTickets("1 2 3 4 5 99\n1 2 3\n").problems.size(), 2u);
}

}  // namespace
}  // namespace sortaval::stats
