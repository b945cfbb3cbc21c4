// The ticket check: wins and counts against a small history, tickets read from a file with
// their problems placed, and wrong tickets refused.
#include <gtest/gtest.h>

#include <cmath>

#include "HistoryFixtures.h"
#include "history/DeliveredHistory.h"
#include "stats/Distributions.h"
#include "stats/Sentences.h"
#include "stats/TicketCheck.h"

namespace sortaval::stats {
namespace {

// Checks tickets against a six-draw list whose matches can be counted by hand, against the
// delivered history of 699 draws with its statistics, and as the text of a tickets file. The
// expected statistics are worked out again in the test from the counts of possible tickets, not
// copied from the result. Spans of draws are given by first and last index, both included, so 0 to
// 698 is 699 draws.
TEST(TicketCheck, FindsEveryDrawWithThreeOrMoreMatches) {
    // The ticket 1 to 6 matches 3, 2, 6, 3, 4 and 0 numbers of these draws in turn.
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
    // Of the 7059052 sets of six from 44, C(6,3) x C(38,3) = 20 x 8436 = 168720 share exactly
    // three numbers with the ticket.
    EXPECT_NEAR(r.expected[3], 6 * 168720.0 / 7059052, 1e-12);
    EXPECT_NEAR(r.expected[6], 6 / 7059052.0, 1e-15);
    // A span of the draws only.
    const TicketResult part = CheckTicket({1, 2, 3, 4, 5, 6}, draws, 1, 3);
    EXPECT_EQ(part.draws, 3);
    ASSERT_EQ(part.wins.size(), 2u);
    // The index still counts from the start of the draws, not of the span.
    EXPECT_EQ(part.wins[0].index, 2);
}

// The figures of a ticket against a plain binomial law, the reconstructed draws marked, and
// the sentence of the six most drawn numbers of the delivered history.
TEST(TicketCheck, FiguresAreTheBinomialLawsOfARandomTicket) {
    const DrawHistory history = testing::DeliveredHistory();
    const TicketResult r = CheckTicket({3, 7, 15, 23, 32, 40}, history.Draws(), 0, 698);
    EXPECT_EQ(r.figures[3].exactly, 19);
    EXPECT_EQ(r.figures[4].exactly, 5);
    // 19 + 5 is already 24, so no draw matched five or six.
    EXPECT_EQ(r.figures[3].orMore, 24);
    const double all = 7059052;
    // ways[k] is C(6,k) x C(38,6-k), the tickets that match exactly k numbers; the seven add up to
    // all.
    const std::array<double, 7> ways{2760681, 3011652, 1107225, 168720, 10545, 228, 1};
    for (std::size_t k = 3; k <= 6; ++k) {
        // Chance of k or more matches. For k = 3 it is 179494 / 7059052, about 0.0254, and 699
        // times that is the 17.8 of the sentence below.
        double q = 0;
        for (std::size_t j = k; j <= 6; ++j) q += ways[j] / all;
        const MatchFigures& f = r.figures[k];
        EXPECT_NEAR(f.expectedExactly, 699 * ways[k] / all, 1e-9);
        EXPECT_NEAR(f.expectedOrMore, 699 * q, 1e-9);
        EXPECT_NEAR(f.sdOrMore, std::sqrt(699 * q * (1 - q)), 1e-9);
        EXPECT_NEAR(f.sdExactly, std::sqrt(699 * ways[k] / all * (1 - ways[k] / all)), 1e-9);
        // P(X >= c) and the 2.5 % and 97.5 % points, summed term by term.
        std::vector<double> pmf;
        // Worked in logarithms because 699! is far past the range of a double; lgamma(700) is ln
        // 699!. log1p keeps the digits for k = 6, where q is only 1 / 7059052.
        for (int c = 0; c <= 699; ++c)
            pmf.push_back(std::exp(std::lgamma(700.0) - std::lgamma(c + 1.0) -
                                   std::lgamma(700.0 - c) + c * std::log(q) +
                                   (699 - c) * std::log1p(-q)));
        double tail = 0;
        for (int c = f.orMore; c <= 699; ++c) tail += pmf[static_cast<std::size_t>(c)];
        EXPECT_NEAR(f.pOrMore, tail, 1e-9 + tail * 1e-9) << k;
        double below = 0;
        int low = -1, high = -1;
        // Each end is the first count whose running sum reaches its share. For k = 6 a count of 0
        // alone has a chance of about 0.9999, so both ends are 0.
        for (int c = 0; c <= 699 && high < 0; ++c) {
            below += pmf[static_cast<std::size_t>(c)];
            if (low < 0 && below >= 0.025) low = c;
            if (below >= 0.975) high = c;
        }
        EXPECT_EQ(f.usualLow, low) << k;
        EXPECT_EQ(f.usualHigh, high) << k;
    }
    // The nine draws named in the loop below are the ones not reconstructed: 699 - 9 = 690.
    EXPECT_EQ(r.reconstructed, 690);
    ASSERT_EQ(r.wins.size(), 24u);
    for (const TicketWin& w : r.wins)
        EXPECT_EQ(w.reconstructed, w.index != 0 && w.index != 1 && w.index != 2 && w.index != 38 &&
                                       w.index != 39 && w.index != 40 && w.index != 491 &&
                                       w.index != 697 && w.index != 698)
            << w.index;
    EXPECT_EQ(TicketSentence(r),
              "This ticket matched 3 or more numbers in 24 draws; a ticket picked at random does "
              "so in 17.8 (most often 10 to 26). A ticket picked after looking at these draws "
              "does better by design, so this says nothing of the next draw.");
    // Draws of another history are not reconstructed ones.
    const std::vector<DrawRecord> other = testing::RandomDraws(300, 4);
    const TicketResult o = CheckTicket({1, 2, 3, 4, 5, 6}, other, 0, 299);
    EXPECT_EQ(o.reconstructed, 0);
    for (const TicketWin& w : o.wins) EXPECT_FALSE(w.reconstructed);
    EXPECT_EQ(ReconstructedLine(0, 300), "");
    EXPECT_EQ(ReconstructedLine(690, 699),
              "690 of these 699 draws are reconstructed to agree with the figures this program "
              "is known to show, not the game's published results.");
    EXPECT_EQ(ReconstructedDraws(history.Draws(), 0, 698), ReconstructedDrawsIn(history));
    // Draws 38, 39 and 40 are not reconstructed, so only draw 41 counts.
    EXPECT_EQ(ReconstructedDraws(history.Draws(), 38, 41), 1);
    // The counts of many tickets are those of one.
    const std::vector<std::uint64_t> masks = [&] {
        std::vector<std::uint64_t> m;
        for (const DrawRecord& d : history.Draws()) m.push_back(MaskOf(d));
        return m;
    }();
    EXPECT_EQ(CountMatches(MaskOf(DrawRecord{3, 7, 15, 23, 32, 40}), masks), r.matches);
}

TEST(TicketCheck, TicketsFileIsReadWithItsProblemsPlaced) {
    // As an editor may save it: a byte-order mark first, a line end of CR LF.
    const TicketsFile good = ReadTickets(
        "\xEF\xBB\xBF# my tickets\n6 5 4 3 2 1\n7,8,9,10,11,12\r\n\n13; 14;15 16 17 18 # Sunday\n");
    ASSERT_TRUE(good.problems.empty());
    ASSERT_EQ(good.tickets.size(), 3u);
    // The file has 6 5 4 3 2 1; the ticket holds its numbers in ascending order.
    EXPECT_EQ(good.tickets[0], (Ticket{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(good.tickets[2], (Ticket{13, 14, 15, 16, 17, 18}));

    struct Case {
        const char* text;
        int line, column;
        const char* problem;
    };
    // Lines and columns count from 1, and a wrong word is placed where it begins. Too few numbers
    // are placed just past the end, column 10 after nine characters, too many at the seventh
    // number, a repeat at its second place. A byte-order mark takes no column. A quoted word is
    // cut after 12 characters, so 13 control characters give 12 question marks and dots.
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
        // One mistake gives one problem, and the test must stop here without it, since the lines
        // below read problems[0].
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
