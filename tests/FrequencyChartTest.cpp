// The frequency chart (analyses/FrequencyChartAnalysis.h, screens/FrequencyChartWindow.h): the
// counts, scale and bars, its pictures on two histories, and the screen's exit and repaint.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "HistoryFixtures.h"
#include "ScreenProbe.h"
#include "analyses/FrequencyChartAnalysis.h"
#include "gfx/Gfx.h"
#include "screens/FrequencyChartWindow.h"
#include "shell/AnalyzerState.h"

namespace sortaval {
namespace {

using namespace testing;
namespace color = gfx::color;

// Keeps the order of the ticks, so a comparison with a list checks their order as well as their
// values.
std::vector<int> LabelledValues(const FrequencyChart& c) {
    std::vector<int> values;
    for (const ChartTick& t : c.ticks)
        if (t.labelled) values.push_back(t.value);
    return values;
}

TEST(FrequencyChart, CountsScaleAndAxisOfTheDeliveredHistory) {
    const DrawHistory history = DeliveredHistory();
    const FrequencyChart first = ComputeFrequencyChart(history, 0);
    EXPECT_EQ(first.minC, 0);
    EXPECT_EQ(first.maxC, 1);
    // The scale is 331 pixels divided by the range of the counts. Here the range is 1, so a single
    // count fills the whole height.
    EXPECT_DOUBLE_EQ(first.scale, 331);
    EXPECT_EQ(first.labelStep, 1);
    // There is no tick for the least count, 0; the label at the axis shows it.
    ASSERT_EQ(first.ticks.size(), 1u);
    EXPECT_EQ(first.ticks[0].height, 331);  // label at y = 16, long mark at y = 24
    EXPECT_EQ(first.ticks[0].value, 1);
    EXPECT_TRUE(first.ticks[0].labelled);
    for (int n = 1; n <= 44; ++n) {
        // The six numbers of the first draw. Every other number is at the least count and has no
        // height.
        const bool drawn = n == 8 || n == 19 || n == 35 || n == 39 || n == 42 || n == 43;
        EXPECT_EQ(first.count[n], drawn ? 1 : 0) << n;
        EXPECT_EQ(first.BarHeight(n), drawn ? 331 : 0) << n;
    }

    const FrequencyChart latest = ComputeFrequencyChart(history, 698);
    EXPECT_EQ(latest.minC, 79);
    EXPECT_EQ(latest.maxC, 110);
    // The range is 110 - 79 = 31, which makes about 10.68 pixels per count. The scale keeps its
    // fraction and is not cut to whole pixels.
    EXPECT_DOUBLE_EQ(latest.scale, 331.0 / 31);
    // Neighbouring counts lie under 11 pixels apart, too close for a label on each; every second
    // one leaves about 21 pixels.
    EXPECT_EQ(latest.labelStep, 2);
    std::vector<int> even;
    for (int v = 80; v <= 110; v += 2) even.push_back(v);
    EXPECT_EQ(LabelledValues(latest), even);
    int total = 0;
    for (int n = 1; n <= 44; ++n) total += latest.count[n];
    // Six numbers per draw, so no draw was lost or counted twice.
    EXPECT_EQ(total, 6 * 699);
}

TEST(FrequencyChart, EveryBarEndsOnTheMarkOfItsCount) {
    // Marks accumulated by repeated addition of the scale fall one pixel short of the bars of
    // some counts (the most drawn number's, among them, for 208 of the delivered draws).
    const DrawHistory history = DeliveredHistory();
    const DrawHistory big = HistoryOf(RandomDraws(30000, 3));
    // Holds each bar against the tick of the same value. A failed assertion leaves this lambda
    // alone, so the loops below go on to the next draw.
    auto check = [](const FrequencyChart& c, int draw) {
        for (int n = 1; n <= 44; ++n) {
            // Numbers at the least count have no tick to compare with, and the ticks end below a
            // height of 335, so higher bars have none either.
            if (c.count[n] == c.minC || c.BarHeight(n) >= 335) continue;
            const auto mark = std::find_if(c.ticks.begin(), c.ticks.end(), [&](const ChartTick& t) {
                return t.value == c.count[n];
            });
            ASSERT_NE(mark, c.ticks.end()) << draw << " number " << n;
            ASSERT_EQ(mark->height, c.BarHeight(n)) << draw << " number " << n;
        }
        // The ticks must rise by exactly one count, labelled or not, with no gap and no repeat.
        for (std::size_t i = 1; i < c.ticks.size(); ++i)
            ASSERT_EQ(c.ticks[i].value, c.ticks[i - 1].value + 1);
    };
    for (int draw = 0; draw < 699; ++draw) check(ComputeFrequencyChart(history, draw), draw);
    for (int draw : {999, 5000, 29999}) check(ComputeFrequencyChart(big, draw), draw);

    // A range of more than 3310 counts gets the least scale, 0.1: ten counts to a pixel and a
    // label every 161 counts.
    std::vector<DrawRecord> skewed = RandomDraws(30000, 4);
    // After this every draw holds the number 1, while numbers from 7 up remain only in the draws
    // left as they were. That spreads the counts far enough apart to reach the least scale.
    for (DrawRecord& d : skewed)
        if (d[0] != 1) d = DrawRecord{1, 2, 3, 4, 5, 6};
    const FrequencyChart crowded = ComputeFrequencyChart(HistoryOf(skewed), 29999);
    EXPECT_DOUBLE_EQ(crowded.scale, 0.1);
    // At 0.1 pixel per count, 161 counts take 16.1 pixels, while 160 would take exactly 16.
    EXPECT_EQ(crowded.labelStep, 161);
    // The marks stop just under 335 although the highest bar goes on: a range above 3310 counts is
    // more than 331 pixels even at this scale.
    EXPECT_EQ(crowded.ticks.back().height, 334);
    check(crowded, 29999);
}

TEST(FrequencyChart, EqualCountsGiveAFlatChart) {
    // Draw j holds 6j .. 6j + 5 modulo 44: every 22 draws each number comes three times.
    std::vector<DrawRecord> draws(220);
    for (int j = 0; j < 220; ++j) {
        std::array<std::uint8_t, 6> d;
        // The + 1 moves 0 .. 43 to the numbers 1 .. 44. Where the run wraps round, it is out of
        // order: draw 7 gives 43, 44, 1, 2, 3, 4, which is why it is sorted next.
        for (int k = 0; k < 6; ++k) d[k] = static_cast<std::uint8_t>((6 * j + k) % 44 + 1);
        std::sort(d.begin(), d.end());
        draws[j] = d;
    }
    const DrawHistory history = HistoryOf(draws);
    for (int last : {21, 219}) {
        const FrequencyChart c = ComputeFrequencyChart(history, last);
        // Index 21 means 22 draws and 132 numbers, three of each; index 219 gives 1320 numbers and
        // 30 of each. Both divide without remainder, so all counts are equal.
        const int each = 6 * (last + 1) / 44;
        EXPECT_EQ(c.minC, each);
        EXPECT_EQ(c.maxC, each);
        // The range is zero here and cannot be divided by; the scale is then the same as for a
        // range of 1.
        EXPECT_DOUBLE_EQ(c.scale, 331);
        for (int n = 1; n <= 44; ++n) EXPECT_EQ(c.BarHeight(n), 0);
        ASSERT_EQ(c.ticks.size(), 1u);
        // The single tick stands one above the common count, a value that no bar reaches.
        EXPECT_EQ(c.ticks[0].value, each + 1);
    }
}

TEST(FrequencyChart, CountingAgreesWithAPlainCountAtAnyDraw) {
    std::string error;
    auto history = DrawHistory::FromDraws(RandomDraws(30000, 17), error);
    ASSERT_TRUE(history) << error;
    auto plain = [](const DrawHistory& h, int last) {
        // Slots are indexed by the number itself, so slot 0 stays zero. The arrays are compared
        // whole, which requires the same of CountsThrough.
        std::array<int, 45> count{};
        for (int i = 0; i <= last; ++i)
            for (auto x : h.Archive(i)) ++count[x];
        return count;
    };
    // Around the stride of the running counts, and the ends of the history.
    for (int last : {0, 1, 510, 511, 512, 513, 1023, 1024, 4095, 29999})
        EXPECT_EQ(history->CountsThrough(last), plain(*history, last)) << last;
    // A corrected or grown history counts its own draws, not those of the one it came from.
    auto corrected = history->WithCorrection(29990, DrawRecord{1, 2, 3, 4, 5, 6}, error);
    ASSERT_TRUE(corrected) << error;
    // The corrected draw, 29990, lies within the range counted, so running counts carried over
    // unchanged from the old history would give a different result.
    EXPECT_EQ(corrected->CountsThrough(29999), plain(*corrected, 29999));
    auto grown = corrected->WithNewDraw(DrawRecord{39, 40, 41, 42, 43, 44}, error);
    ASSERT_TRUE(grown) << error;
    // Index 30000 is the added draw itself. This history was grown from the corrected one, so its
    // counts must include both changes.
    EXPECT_EQ(grown->CountsThrough(30000), plain(*grown, 30000));
}

// The bar of number n, from row 354 up to top.
::testing::AssertionResult BarEndsAt(const ClientPixels& pixel, int n, int top) {
    // Bar n starts from x = 13 * n + 40, so neighbouring bars are 13 pixels apart. The bar number
    // is added to the message because the callers loop over all 44.
    return ShowsBar(pixel, 13 * n + 40, top, 354, color::purple) << " (bar " << n << ")";
}

// Compares a screenshot with the chart computed for the same draw: frame and axes first, then the
// texts, the marks and finally the bars with their guides. The caller passes the lower date line,
// since the chart data does not hold it.
void ExpectChart(const plat::Surface& shot, const FrequencyChart& c, const std::string& toText) {
    const ClientPixels pixel = ClientOf(shot);
    EXPECT_EQ(pixel(0, 200), color::red);
    EXPECT_EQ(pixel(637 - 1, 200), color::red);
    EXPECT_EQ(pixel(200, 357), color::green);
    EXPECT_EQ(pixel(40, 200), color::green);
    EXPECT_TRUE(ShowsText(pixel, 50, 5, "Number of Times Numbers Drawn", color::navy));
    EXPECT_TRUE(ShowsText(pixel, 51, 395, "Saturday January 27, 1990", color::blue));
    EXPECT_TRUE(ShowsText(pixel, 51, 415, toText, color::blue));
    EXPECT_TRUE(ShowsText(pixel, 3, 355, gfx::RightAligned(c.minC, 4), color::purple));
    for (const ChartTick& t : c.ticks) {
        // Heights are measured upwards from y = 355: a height of 331 puts the mark at y = 24.
        const int y = 355 - t.height;
        EXPECT_EQ(pixel(38, y), color::purple) << t.value;
        // A labelled mark is longer and reaches left to x = 35; at a short one the background
        // shows there.
        EXPECT_EQ(pixel(35, y), t.labelled ? color::purple : color::lightGrey) << t.value;
        if (t.labelled && t.height >= 8) {  // lower labels run under the baseline label
            EXPECT_TRUE(ShowsText(pixel, 3, y - 8, gfx::RightAligned(t.value, 4), color::purple));
        }
    }
    for (int n = 1; n <= 44; ++n) {
        const int top = 355 - c.BarHeight(n);
        // A bar of no height would end at 355, below its own lowest row, and is drawn as a stub
        // one pixel high on row 354.
        EXPECT_TRUE(BarEndsAt(pixel, n, top == 355 ? 354 : top));
        // A guide runs from the axis to the top of every bar above the least count.
        const int x = 13 * n + 40;
        if (c.count[n] != c.minC) {
            // One magenta pixel out of two neighbours is enough, so a dotted guide passes
            // whichever of the two its dot falls on.
            EXPECT_TRUE(pixel(x - 1, top) == color::magenta || pixel(x - 2, top) == color::magenta)
                << n;
        }
    }
}

TEST(FrequencyChartRendering, DeliveredHistoryAtTheFirstAndTheLatestDraw) {
    const DrawHistory history = DeliveredHistory();
    HeadlessSession session(DeliveredImage());
    // The script views the chart for the latest draw, leaves it, picks the first draw and views
    // the chart again. Its three state commands give the three lines read below: on the chart,
    // back on the date screen, and on the second chart.
    const auto out = session.Run("button \"Frequency Chart\"\nbutton \"View Chart\"\nshot " +
                                 session.File("latest.png") +
                                 "\nstate\nbutton \"Exit\"\nstate\nbutton \"First Entered "
                                 "Draw\"\nbutton \"View Chart\"\nshot " +
                                 session.File("first.png") + "\nstate\n");
    ASSERT_TRUE(out);
    const auto lines = Lines(*out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(StateNumber(lines[0], "currentScreen"), 11);
    EXPECT_EQ(StateNumber(lines[1], "currentScreen"), 5);
    // Leaving the chart must keep the selected draw; 698 is the last of the 699 draws.
    EXPECT_EQ(StateNumber(lines[1], "selectedDraw"), 698);
    const auto latest = session.Shot("latest.png");
    const auto first = session.Shot("first.png");
    ASSERT_TRUE(latest && first);
    EXPECT_EQ(StateText(lines[0], "dateCountText"), "Wednesday February 19, 1997   (699 Draws)");
    ExpectChart(*latest, ComputeFrequencyChart(history, 698), StateText(lines[0], "dateCountText"));
    ExpectChart(*first, ComputeFrequencyChart(history, 0), StateText(lines[2], "dateCountText"));

    // The first draw alone: "1" at (3, 16) with its long mark at y = 24, six bars up to it, and
    // no guide below it.
    const ClientPixels pixel = ClientOf(*first);
    EXPECT_TRUE(ShowsText(pixel, 3, 16, "   1", color::purple));
    // The right and lower bounds are exclusive, so this is row 24 from x = 35 to 38, the full
    // length of a long mark.
    EXPECT_TRUE(AllPixels(pixel, 35, 24, 39, 25, color::purple));
    EXPECT_TRUE(ShowsText(pixel, 3, 355, "   0", color::purple));
    EXPECT_TRUE(ShowsText(pixel, 51, 415, "Saturday January 27, 1990     (1 Draw)", color::blue));
    int magenta = 0, magentaOff24 = 0;
    // Searches the area right of the axis and down to the baseline. With one draw all bars are
    // equally high, so every guide has to lie on row 24.
    for (int y = 0; y < 357; ++y)
        for (int x = 41; x < 630; ++x)
            if (pixel(x, y) == color::magenta) {
                ++magenta;
                magentaOff24 += y != 24;
            }
    // Without this, a chart with no guides at all would pass the next check.
    EXPECT_GT(magenta, 0);
    EXPECT_EQ(magentaOff24, 0);
}

TEST(FrequencyChartRendering, GeneratedHistoryOfThirtyThousandDraws) {
    // The same draws feed the computed history and the session's store, so the expected and the
    // painted charts have one source.
    const std::vector<DrawRecord> draws = RandomDraws(30000, 23);
    const DrawHistory history = HistoryOf(draws);
    HeadlessSession session(StoreOf(draws));
    const auto out = session.Run(
        "button \"Frequency Chart\"\nbutton \"View Chart\"\nshot " + session.File("c.png") +
        "\nstate\nbutton \"Exit\"\nmenu \"Go Back\" \"1000 Draws\"\nbutton \"View Chart\"\nshot " +
        session.File("d.png") + "\nstate\n");
    ASSERT_TRUE(out);
    const auto lines = Lines(*out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(StateNumber(lines[0], "selectedDraw"), 29999);
    // Going back 1000 from the latest index, 29999, gives 28999. The selection made before Exit is
    // the starting point.
    EXPECT_EQ(StateNumber(lines[1], "selectedDraw"), 28999);
    const auto latest = session.Shot("c.png");
    const auto earlier = session.Shot("d.png");
    ASSERT_TRUE(latest && earlier);
    ExpectChart(*latest, ComputeFrequencyChart(history, 29999),
                StateText(lines[0], "dateCountText"));
    ExpectChart(*earlier, ComputeFrequencyChart(history, 28999),
                StateText(lines[1], "dateCountText"));
}

TEST(FrequencyChartScreen, ExitGivesTheDateScreenBackAsItWas) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1004));
    // Kept so that the end of the test can tell whether the same window is in front again and not
    // a new one.
    plat::Window* date = h.Front();
    ASSERT_TRUE(h.Press(1023));
    // Taken while draw 690 is selected, not the latest one, so a return that fell back to the
    // latest draw would show.
    const std::string text = State().dateText;
    ASSERT_TRUE(h.Press(1020));
    EXPECT_EQ(h.Front()->Text(), "Frequency Chart");
    EXPECT_EQ(h.Front()->Children().size(), 1u);
    EXPECT_EQ(h.Front()->Children()[0]->WindowRect(), (plat::Rect{383, 396, 633, 436}));
    // While the chart is up, the date window behind it has these menu items switched off. Exit has
    // to enable them again, and the second loop also covers the items between them.
    for (int item : {1131, 301, 304, 401, 404})
        EXPECT_FALSE(date->GetMenu()->IsEnabled(item)) << item;
    ASSERT_TRUE(h.Press(1017));
    EXPECT_EQ(State().currentScreen, 5);
    EXPECT_EQ(h.Front(), date);
    for (int item : {1131, 301, 302, 303, 304, 401, 402, 403, 404})
        EXPECT_TRUE(date->GetMenu()->IsEnabled(item)) << item;
    EXPECT_EQ(State().selectedDraw, 690);
    EXPECT_EQ(State().dateText, text);
    // The uncovered date screen shows draw 690 again: Wednesday January 22, 1997.
    EXPECT_EQ(text, "Wednesday January 22, 1997");
    EXPECT_EQ(h.ClientPixel(40 * 4, 36 * 4 + 55), color::red);
}

// The screen keeps its chart between paints: another history (one counted draw corrected) is
// shown as soon as the screen paints again.
TEST(FrequencyChartScreen, AnotherHistoryIsShownAtTheNextPaint) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1004));
    ASSERT_TRUE(h.Press(1023));
    ASSERT_TRUE(h.Press(1020));
    // A reference, so each call of render reads the selected draw and the date line as they are at
    // that moment.
    const AnalyzerState& s = State();
    auto render = [&s] {
        plat::Surface surface(640, 440);
        plat::DeviceContext dc(surface, {}, surface.Bounds());
        // The chart is computed anew for every call, so the expected picture cannot come from the
        // chart that the screen keeps.
        PaintFrequencyChart(dc, ComputeFrequencyChart(History(), s.selectedDraw), s.dateCountText);
        return surface;
    };
    const plat::Surface before = render();
    // Ten draws before the selected one, so the corrected draw is counted in the chart while the
    // selection and its date line stay as they are.
    const int index = s.selectedDraw - 10;
    // Six numbers the draw did not hold: their counts go up, those of the draw's own go down.
    ASSERT_TRUE(testing::InstallCorrection(index, testing::NumbersNotIn(History().Archive(index))));
    h.Repaint();

    int changed = 0;
    EXPECT_TRUE(testing::ClientShows(h, render(), {3, 3, 637, 390}, &before, &changed));
    // The picture from before the correction is passed in as well. Some pixels must have changed,
    // or a screen that still shows its old chart would match too.
    EXPECT_GT(changed, 0);
}

}  // namespace
}  // namespace sortaval
