// The trend graph (analyses/TrendGraphAnalysis.h, screens/TrendGraphWindow.h): its header and
// line, levels of made-up draws, pictures on two histories, and what its commands repaint.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "HistoryFixtures.h"
#include "ScreenProbe.h"
#include "analyses/TrendGraphAnalysis.h"
#include "gfx/Gfx.h"
#include "history/Calendar.h"
#include "screens/TrendGraphWindow.h"
#include "shell/AnalyzerState.h"

namespace sortaval {
namespace {

using namespace testing;
namespace color = gfx::color;
using Points = std::vector<PlotPoint>;

// Checks the trend graph first as computed data and then as pixels. ComputeTrendGraph turns a
// history, a first draw, a draw limit and a number into header texts and a list of points, and the
// data tests pin these down with worked levels. The rendering tests drive a headless session by
// script and compare its screenshots with graphs computed for the same draws, so they lean on the
// data tests. The last two tests use the live window: one marks pixels to see what a command
// repaints, the other corrects a draw and repaints.
TEST(TrendGraph, HeaderAndLineOfTheDeliveredHistory) {
    const DrawHistory history = DeliveredHistory();
    struct Case {
        int first, number;
        int count, last;
        const char* countText;
        const char* lastDate;
    };
    // The graph covers at most 600 draws. count is what remains of the history, 699 - first, while
    // the header text stops at 600: from draw 98 there are 601 draws left, and the last one shown
    // is 98 + 599 = 697. From draw 99 on, the graph reaches the latest draw.
    const Case cases[] = {
        {0, 1, 699, 599, "600  Draws", "Saturday  March  9, 1996"},
        {98, 1, 601, 697, "600  Draws", "Saturday  February 15, 1997"},
        {99, 1, 600, 698, "600  Draws", "Wednesday  February 19, 1997"},
        {100, 1, 599, 698, "599  Draws", "Wednesday  February 19, 1997"},
        {689, 10, 10, 698, "10  Draws", "Wednesday  February 19, 1997"},
        {697, 10, 2, 698, "2  Draws", "Wednesday  February 19, 1997"},
        {698, 10, 1, 698, "1 Draw", "Wednesday  February 19, 1997"},
    };
    for (const Case& c : cases) {
        const TrendGraph g = ComputeTrendGraph(history, c.first, 699, c.number);
        EXPECT_EQ(g.count, c.count) << c.first;
        EXPECT_EQ(g.last, c.last) << c.first;
        EXPECT_EQ(g.countText, c.countText) << c.first;
        EXPECT_EQ(g.lastDateText, c.lastDate) << c.first;
        // One point for each draw shown, plus the starting point.
        ASSERT_EQ(g.points.size(), static_cast<std::size_t>(c.last - c.first + 2)) << c.first;
        EXPECT_EQ(g.points.front(), (PlotPoint{7, 220}));
        EXPECT_EQ(g.points.back().x, 8 + c.last - c.first);
    }
    EXPECT_EQ(ComputeTrendGraph(history, 0, 699, 1).points.back().x, 607);
    EXPECT_EQ(ComputeTrendGraph(history, 689, 699, 10).points, (Points{{7, 220},
                                                                       {8, 221},
                                                                       {9, 222},
                                                                       {10, 223},
                                                                       {11, 216},
                                                                       {12, 217},
                                                                       {13, 218},
                                                                       {14, 219},
                                                                       {15, 220},
                                                                       {16, 221},
                                                                       {17, 215}}));
    // The latest draw alone: one segment, up when the number was drawn (10) and down when not.
    EXPECT_EQ(ComputeTrendGraph(history, 698, 699, 10).points, (Points{{7, 220}, {8, 213}}));
    EXPECT_EQ(ComputeTrendGraph(history, 698, 699, 1).points, (Points{{7, 220}, {8, 221}}));
    EXPECT_EQ(TrendDateText(698), "Wednesday  February 19, 1997");
}

TEST(TrendGraph, LevelsOfMadeUpDraws) {
    // Number 1 in draw 0 only of the first three; then in every draw from 3 on.
    std::vector<DrawRecord> draws = RandomDraws(300, 9);
    // Every random draw is overwritten here, so RandomDraws supplies just the count.
    for (std::size_t i = 0; i < draws.size(); ++i)
        draws[i] = i == 1 || i == 2 ? DrawRecord{2, 3, 4, 5, 6, 7} : DrawRecord{1, 2, 3, 4, 5, 6};
    const DrawHistory history = HistoryOf(draws);
    const TrendGraph g = ComputeTrendGraph(history, 0, 300, 1);
    // Draw 0 lifts the line to 213.67, and the misses in draws 1 and 2 lower it to 214.67 and
    // 215.67.
    EXPECT_EQ(Points(g.points.begin(), g.points.begin() + 4),
              (Points{{7, 220}, {8, 213}, {9, 214}, {10, 215}}));
    EXPECT_EQ(g.countText, "300  Draws");
    // From draw 3 on the level falls 6.33 a draw, to 222 - 6.33 (k + 1) after draw 2 + k; a
    // negative level truncates toward zero (-5.88 is drawn at -5, not -6).
    for (int k = 1; k <= 60; ++k)
        ASSERT_EQ(g.points[3 + k].y, static_cast<int>(222.0 - 6.33 * (k + 1))) << k;
    // 222 - 6.33 x 35 = 0.45 is the last level that is not negative; one draw on it is 222 -
    // 227.88 = -5.88.
    EXPECT_EQ(g.points[3 + 34].y, 0);
    EXPECT_EQ(g.points[3 + 35].y, -5);
    EXPECT_EQ(g.points[3 + 36].y, -12);
}

// The trend line's pixels: every point where one segment ends and the next begins is red.
void ExpectGraph(const plat::Surface& shot, const TrendGraph& g, const std::string& firstDate,
                 int number) {
    const ClientPixels pixel = ClientOf(shot);
    EXPECT_EQ(pixel(0, 200), color::red);
    EXPECT_EQ(pixel(636, 200), color::red);
    EXPECT_TRUE(ShowsText(pixel, 500, 5, "Tested Number:", color::navy));
    EXPECT_TRUE(ShowsText(pixel, 94, 5, "From:", color::navy));
    EXPECT_TRUE(ShowsText(pixel, 111, 20, "To:", color::navy));
    EXPECT_TRUE(ShowsText(pixel, 10, 5, g.countText, color::purple));
    EXPECT_TRUE(ShowsText(pixel, 140, 5, firstDate, color::purple));
    EXPECT_TRUE(ShowsText(pixel, 140, 20, g.lastDateText, color::purple));
    EXPECT_TRUE(ShowsText(pixel, 610, 5, gfx::RightAligned(number, 2), color::blue));
    EXPECT_TRUE(ShowsText(pixel, 624, 212, "0", color::blue));
    for (int k = 1; k <= 9; ++k) {
        // Scale marks lie 18 pixels apart around the zero row, y = 220, and a label is placed 8
        // pixels above its line: for k = 9 the lines are at 58 and 382, the labels at 50 and 374.
        EXPECT_TRUE(ShowsText(pixel, 613, 212 - 18 * k, "+ " + std::to_string(k), color::blue));
        EXPECT_TRUE(ShowsText(pixel, 616, 212 + 18 * k, "- " + std::to_string(k), color::blue));
        // Dotted yellow grid lines from x = 8 to 608: a dot on every even column (where the
        // trend line does not cover it), none on the odd ones, nothing past the ends.
        for (int y : {220 - 18 * k, 220 + 18 * k}) {
            int dots = 0;
            for (int x = 7; x <= 610; ++x) {
                const bool dot = x >= 8 && x <= 608 && x % 2 == 0;
                if (dot) {
                    ASSERT_TRUE(pixel(x, y) == color::yellow || pixel(x, y) == color::red)
                        << x << ", " << y;
                    dots += pixel(x, y) == color::yellow;
                } else {
                    ASSERT_NE(pixel(x, y), color::yellow) << x << ", " << y;
                }
            }
            // There are 301 even columns from 8 to 608, so this lets the trend line hide up to 100
            // of the dots.
            EXPECT_GT(dots, 200) << y;
        }
    }
    EXPECT_EQ(pixel(609, 220), color::blue);
    int red = 0;
    for (std::size_t i = 0; i + 1 < g.points.size(); ++i) {
        const PlotPoint p = g.points[i];
        // A level can leave the chart's rows 3 to 393, even below zero, and then has no pixel to
        // look at.
        if (p.y >= 3 && p.y < 394) {
            EXPECT_EQ(pixel(p.x, p.y), color::red) << i;
            ++red;
        }
    }
    // Without this, a graph wholly outside the chart would pass unchecked.
    EXPECT_GT(red, 0);
    // Nothing red right of the line's last point but the window border.
    const int end = g.points.back().x + 2;
    // After 600 draws the last x is 607 and only column 609 is left to check; after one draw it is
    // columns 10 to 609.
    for (int y = 3; y < 394; ++y)
        for (int x = end; x < 610; ++x) ASSERT_NE(pixel(x, y), color::red) << x << ", " << y;
}

TEST(TrendGraphRendering, DeliveredHistoryFromTheFirstAndTheLatestDraw) {
    const DrawHistory history = DeliveredHistory();
    HeadlessSession session(DeliveredImage());
    // The script carries state from shot to shot: the number 10 chosen for the second shot stays
    // for the later ones, though the graph is closed and opened again. Before the last shot the
    // selected draw goes from 698 back 1000, stopping at draw 0, then 100 forward and two back, to
    // 98.
    const auto out = session.Run(
        "button \"Archives and Trend Analyses\"\nbutton \"View Graph\"\nshot " +
        session.File("first.png") +
        "\nstate\nmenu \"Number to Test\" \"   8    9  10  11  12  13  14\" \"10\"\nshot " +
        session.File("ten.png") +
        "\nbutton \"Exit\"\nbutton \"Last Entered Draw\"\nbutton \"View Graph\"\nshot " +
        session.File("latest.png") +
        "\nstate\nbutton \"Exit\"\nmenu \"Go Back\" \"  1000 Draws\"\n"
        "menu \"Go Forward\" \"100 Draws\"\nbutton \"1 Draw Back\"\nbutton \"1 Draw Back\"\nbutton "
        "\"View Graph\"\nshot " +
        session.File("ninety-eight.png") + "\nstate\n");
    ASSERT_TRUE(out);
    const auto lines = Lines(*out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(StateNumber(lines[0], "currentScreen"), 12);
    EXPECT_EQ(StateText(lines[0], "dateText"), "Saturday January 27, 1990");
    const auto first = session.Shot("first.png");
    const auto ten = session.Shot("ten.png");
    const auto latest = session.Shot("latest.png");
    const auto ninetyEight = session.Shot("ninety-eight.png");
    // A missing picture must stop the test here, since the shots are dereferenced below.
    ASSERT_TRUE(first && ten && latest && ninetyEight);
    ExpectGraph(*first, ComputeTrendGraph(history, 0, 699, 1), "Saturday January 27, 1990", 1);
    ExpectGraph(*ten, ComputeTrendGraph(history, 0, 699, 10), "Saturday January 27, 1990", 10);
    EXPECT_EQ(StateNumber(lines[1], "selectedDraw"), 698);
    ExpectGraph(*latest, ComputeTrendGraph(history, 698, 699, 10), "Wednesday February 19, 1997",
                10);
    EXPECT_TRUE(ShowsText(ClientOf(*latest), 10, 5, "1 Draw", color::purple));
    // The graph's last date has two spaces after the weekday; the first date, taken from the
    // state, has one.
    EXPECT_TRUE(
        ShowsText(ClientOf(*latest), 140, 20, "Wednesday  February 19, 1997", color::purple));
    EXPECT_EQ(StateNumber(lines[2], "selectedDraw"), 98);
    ExpectGraph(*ninetyEight, ComputeTrendGraph(history, 98, 699, 10),
                StateText(lines[2], "dateText"), 10);
}

TEST(TrendGraphRendering, GeneratedHistoryReachesItsLastDraw) {
    const std::vector<DrawRecord> draws = RandomDraws(1200, 31);
    const DrawHistory history = HistoryOf(draws);
    HeadlessSession session(StoreOf(draws));
    const auto out = session.Run(
        "button \"Archives and Trend Analyses\"\nbutton \"Last Entered Draw\"\n"
        "menu \"Go Back\" \"200 Draws\"\nbutton \"View Graph\"\nbutton \"Number UP\"\nshot " +
        session.File("g.png") + "\nstate\n");
    ASSERT_TRUE(out);
    const auto lines = Lines(*out);
    ASSERT_EQ(lines.size(), 1u);
    // The last draw is 1199, and 200 back is 999; the graph then covers 1200 - 999 = 201 draws.
    EXPECT_EQ(StateNumber(lines[0], "selectedDraw"), 999);
    EXPECT_EQ(StateNumber(lines[0], "testedNumber"), 2);
    const auto shot = session.Shot("g.png");
    ASSERT_TRUE(shot);
    const TrendGraph g = ComputeTrendGraph(history, 999, 1200, 2);
    EXPECT_EQ(g.countText, "201  Draws");
    EXPECT_EQ(g.lastDateText, TrendDateText(1199));
    ExpectGraph(*shot, g, StateText(lines[0], "dateText"), 2);
}

TEST(TrendGraphScreen, NumberCommandsRepaintOnlyTheChartArea) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1007));
    plat::Window* date = h.Front();
    ASSERT_TRUE(h.Press(1020));
    plat::Window* graph = h.Front();
    ASSERT_NE(graph, date);
    ASSERT_EQ(graph->Children().size(), 3u);
    EXPECT_EQ(graph->Children()[0]->WindowRect(), (plat::Rect{7, 395, 215, 435}));
    EXPECT_EQ(graph->Children()[2]->WindowRect(), (plat::Rect{423, 395, 632, 435}));
    const plat::Rect client = graph->ClientRectInSurface();
    // Puts a lime pixel straight into the window's surface, from client coordinates. A repaint of
    // that spot wipes it, so a mark still there shows that nothing was drawn over it.
    auto mark = [&](plat::Point p) {
        graph->BackingSurface().SetPixel(client.left + p.x, client.top + p.y, color::lime);
    };
    auto marked = [&](plat::Point p) {
        return graph->BackingSurface().GetPixel(client.left + p.x, client.top + p.y) == color::lime;
    };
    // (320, 394) lies between the chart area and the buttons; a pressed button's own repaint
    // joins its rectangle to the chart's, which covers that row too.
    const plat::Point outside[] = {{2, 200}, {320, 2}, {637, 200}, {300, 437}};
    const plat::Point belowChart{320, 394};
    // Two corners of the chart area, which runs from (3, 3) to (636, 393), and a point within; the
    // first three outside points lie one pixel beyond an edge.
    const plat::Point inside[] = {{3, 3}, {320, 200}, {636, 393}};
    struct Step {
        bool isButton;
        int id;
        int number;
    };
    // The number starts at 1, so the first button wraps down to 44 and the second up to 1 again.
    // The other two commands are 600 plus the number: 617 is 17, 644 is 44.
    for (const Step& s :
         {Step{true, 1015, 44}, Step{true, 1016, 1}, Step{false, 617, 17}, Step{false, 644, 44}}) {
        // The marks are set again for each step, since the step before wiped those inside.
        for (plat::Point p : outside) mark(p);
        for (plat::Point p : inside) mark(p);
        mark(belowChart);
        if (s.isButton)
            ASSERT_TRUE(h.Press(s.id));
        else
            h.Command(s.id);
        EXPECT_EQ(State().testedNumber, s.number);
        for (plat::Point p : outside)
            EXPECT_TRUE(marked(p)) << s.id << " at " << p.x << ", " << p.y;
        for (plat::Point p : inside)
            EXPECT_FALSE(marked(p)) << s.id << " at " << p.x << ", " << p.y;
        if (!s.isButton) {
            EXPECT_TRUE(marked(belowChart)) << s.id;
        }
        EXPECT_TRUE(ShowsText(ClientOf(h), 610, 5, gfx::RightAligned(s.number, 2), color::blue));
    }
    ASSERT_TRUE(h.Press(1017));
    EXPECT_EQ(State().currentScreen, 8);
    EXPECT_EQ(h.Front(), date);
    for (int item : {1161, 301, 304, 401, 404})
        EXPECT_TRUE(date->GetMenu()->IsEnabled(item)) << item;
    EXPECT_EQ(State().selectedDraw, 0);
}

// The screen keeps its graph between paints: another history (one draw of the graph corrected
// to hold the tested number, or not) is shown as soon as the screen paints again.
TEST(TrendGraphScreen, AnotherHistoryIsShownAtTheNextPaint) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1007));
    ASSERT_TRUE(h.Press(1020));
    const AnalyzerState& s = State();
    // Paints a graph on a bare surface, with no window, as the expected picture. s is a reference,
    // so the date and number are those of the moment of the call.
    auto render = [&s](const TrendGraph& graph) {
        plat::Surface surface(640, 440);
        plat::DeviceContext dc(surface, {}, surface.Bounds());
        PaintTrendGraph(dc, graph, s.dateText, s.testedNumber);
        return surface;
    };
    const plat::Surface before =
        render(ComputeTrendGraph(History(), s.selectedDraw, s.drawLimit, s.testedNumber));
    const int index =
        ComputeTrendGraph(History(), s.selectedDraw, s.drawLimit, s.testedNumber).last;
    const DrawRecord& shown = History().Archive(index);
    // Whether the draw holds the number is turned round, so that the line's last segment changes
    // direction.
    const bool held = std::find(shown.begin(), shown.end(), s.testedNumber) != shown.end();
    DrawRecord record{};
    int k = 0;
    if (!held) record[k++] = static_cast<std::uint8_t>(s.testedNumber);
    // Fills up with the smallest numbers other than the tested one. If 1 was held, the record
    // becomes 2 to 7; if 10 was not, it is 10, 1, 2, 3, 4, 5, which the sort puts in order.
    for (int n = 1; k < 6; ++n)
        if (n != s.testedNumber) record[k++] = static_cast<std::uint8_t>(n);
    std::sort(record.begin(), record.end());
    ASSERT_TRUE(testing::InstallCorrection(index, record));
    // Only a repaint follows, no new number and no reopened screen, so a graph kept from before
    // the correction would still show here.
    h.Repaint();

    const plat::Surface after =
        render(ComputeTrendGraph(History(), s.selectedDraw, s.drawLimit, s.testedNumber));
    int changed = 0;
    EXPECT_TRUE(testing::ClientShows(h, after, {3, 3, 637, 394}, &before, &changed));
    // The two pictures must differ somewhere, or the old graph would pass for the new one.
    EXPECT_GT(changed, 0);
}

}  // namespace
}  // namespace sortaval
