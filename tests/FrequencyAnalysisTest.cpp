// The Frequency Analyzer: counts, extremes, scale and step per period, and its paint.
#include "analyses/FrequencyAnalysis.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>

#include "AnalysisScreenProbe.h"
#include "screens/FrequencyWindow.h"

namespace sortaval {
namespace {

using testing::AppHarness;
using testing::CountColor;
using testing::ShowsText;
namespace color = gfx::color;

// Checks the frequency analysis on its own and then as the screen paints it. The first tests feed
// AnalyzeFrequency the delivered or hand-made rows and compare counts, extremes, scale and step;
// the later ones open the screen through AppHarness, run the same analysis and turn its numbers
// into pixel positions. Row 355 is the shared baseline: a count c stands (c - min) * scale rows
// above it. The screen must be opened by a press before its pixels are read.
struct PeriodCase {
    int period, max, min, scale, step;
};
// In each row (max - min) * scale lands between 320 and 330, so the tallest bar has nearly the
// same height in every period: 20 * 16 = 320 for period 1, 4 * 82 = 328 for period 5.
constexpr PeriodCase kDelivered[] = {
    {1, 37, 17, 16, 2}, {2, 26, 8, 18, 1}, {3, 13, 2, 30, 1}, {4, 8, 0, 41, 1}, {5, 4, 0, 82, 1},
};

TEST(FrequencyAnalysis, DeliveredHistoryGivesTheKnownExtremesScalesAndSteps) {
    AppHarness h;
    for (const PeriodCase& c : kDelivered) {
        const FrequencyAnalysis a = AnalyzeFrequency(Recent(), c.period);
        EXPECT_EQ(a.max, c.max) << c.period;
        EXPECT_EQ(a.min, c.min) << c.period;
        EXPECT_EQ(a.scale, c.scale) << c.period;
        EXPECT_EQ(a.step, c.step) << c.period;
        // Six numbers per draw, so 208 draws must add up to 1248 and 12 draws to 72. The sum
        // starts at slot 0, which stands for no number, so a count put there by mistake would have
        // to be missing elsewhere.
        EXPECT_EQ(std::accumulate(a.count.begin(), a.count.end(), 0),
                  6 * PeriodTables::length[static_cast<std::size_t>(c.period)])
            << c.period;
    }
}

TEST(FrequencyAnalysis, CountsTheDrawsOfThePeriodOnly) {
    // With 1 and 2 absent from the other rows, their counts come from the three rows set here.
    // Rows 197 and 208 are both ends of the 12-draw period, so an error of one at either end
    // changes count[1].
    RecentDraws recent = testing::RowsWithout1And2();
    recent.Row(196) = DrawRecord{1, 2, 3, 4, 5, 6};  // just before the last 12 draws
    recent.Row(197) = DrawRecord{1, 10, 20, 30, 40, 44};
    recent.Row(208) = DrawRecord{1, 11, 21, 31, 41, 44};
    const FrequencyAnalysis recentWeeks = AnalyzeFrequency(recent, kPastSixWeeks);
    EXPECT_EQ(recentWeeks.count[1], 2);
    EXPECT_EQ(recentWeeks.count[2], 0);
    EXPECT_EQ(recentWeeks.min, 0);
    // The longer period takes in row 196 as well: 1 rises from 2 to 3, and 2 from 0 to 1.
    const FrequencyAnalysis months = AnalyzeFrequency(recent, kPastThreeMonths);
    EXPECT_EQ(months.count[1], 3);
    EXPECT_EQ(months.count[2], 1);
}

// The extremes look at every number: 1 or 44 alone drawn most often sets the chart's top.
TEST(FrequencyAnalysis, NumberOneOrFortyFourCanBeTheMostDrawn) {
    for (const std::uint8_t most : {std::uint8_t{1}, std::uint8_t{44}}) {
        RecentDraws recent = testing::RowsWithout1And2();
        for (int r = 197; r <= kRingSlots; ++r) {
            // The other five numbers alternate between two neighbours, so each comes in 6 of the
            // 12 rows and cannot tie with the 12 of the number under test. The records stay
            // ascending, with 1 in front or 44 at the end.
            const auto o = static_cast<std::uint8_t>(r % 2);
            const std::uint8_t a = 10 + o, b = 20 + o, c = 30 + o, d = 35 + o, e = 38 + o;
            recent.Row(r) =
                most == 1 ? DrawRecord{most, a, b, c, d, e} : DrawRecord{a, b, c, d, e, most};
        }
        const FrequencyAnalysis a = AnalyzeFrequency(recent, kPastSixWeeks);
        EXPECT_EQ(a.count[most], 12) << int(most);
        EXPECT_EQ(a.max, 12) << int(most);
        EXPECT_EQ(a.min, 0) << int(most);
    }
}

// The bar of number n, from the axis up to its top row and not above it, and no wider.
void ExpectBarTop(AppHarness& h, int n, int top) {
    EXPECT_TRUE(testing::ShowsBar(ClientOf(h), 13 * n + 44, top, 355, color::purple))
        << "bar " << n;
}

TEST(FrequencyAnalysis, PastTwoYearsPaintsBarsGuidesMarksAndLabels) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1000));
    EXPECT_EQ(h.Front()->Text(), "Frequency Analyzer");
    EXPECT_EQ(State().currentScreen, 1);
    EXPECT_EQ(State().timePeriod, 1);
    const FrequencyAnalysis a = AnalyzeFrequency(Recent(), 1);

    EXPECT_EQ(h.ClientPixel(1, 200), color::red);
    EXPECT_EQ(h.ClientPixel(40, 200), color::green);
    EXPECT_EQ(h.ClientPixel(300, 357), color::green);
    EXPECT_TRUE(ShowsText(ClientOf(h), 450, 5, "Past 2 Years - 208 Draws", color::maroon));
    EXPECT_TRUE(ShowsText(ClientOf(h), 8, 350, " 17", color::navy));
    // The labels are split over two lines; substr(1) takes the units digit, which is the part at
    // row 376. One-digit and two-digit numbers are both covered, as are the first and last bars.
    for (int n : {1, 9, 10, 44}) {
        const std::string label = gfx::RightAligned(n, 2);
        EXPECT_TRUE(ShowsText(ClientOf(h), 13 * n + 40, 376, label.substr(1), color::yellow)) << n;
    }

    // Marks every 16 pixels up to 320; long and labelled for the even values 18 .. 36.
    for (int k = 1; k <= 20; ++k) {
        // Mark k stands for the count 17 + k. With step 2 the odd k give the even values, so k = 1
        // is the labelled 18 at row 339 and k = 20 the short mark for 37 at row 35.
        const int y = 355 - 16 * k;
        const bool labelled = k % 2 == 1;
        EXPECT_EQ(h.ClientPixel(35, y) == color::purple, labelled) << k;
        EXPECT_EQ(h.ClientPixel(37, y), color::purple) << k;
        EXPECT_EQ(h.ClientPixel(39, y), color::green) << k;
        if (labelled)
            EXPECT_TRUE(
                ShowsText(ClientOf(h), 8, 347 - 16 * k, gfx::RightAligned(17 + k, 3), color::navy))
                << k;
        else
            EXPECT_EQ(CountColor(ClientOf(h), {8, 347 - 16 * k, 34, 363 - 16 * k}, color::navy), 0)
                << k;
    }
    // A 21st mark would fall on row 355 - 336 = 19. The area ends above row 35, where mark 20
    // belongs, and before the axis column 39.
    EXPECT_EQ(CountColor(ClientOf(h), {33, 0, 39, 30}, color::purple), 0);  // no mark at 336

    for (int n = 1; n <= 44; ++n) {
        // The most drawn number has (37 - 17) * 16 = 320, which puts its top and its guide line on
        // row 35.
        const int h16 = (a.count[n] - a.min) * a.scale;
        if (h16 == 0) {
            ExpectBarTop(h, n, 354);  // a stub of one pen dot
        } else {
            ExpectBarTop(h, n, 355 - h16);
            EXPECT_EQ(h.ClientPixel(41, 355 - h16), color::magenta) << n;
        }
    }
    // The numbers drawn min times have no guide line, which would lie on row 356.
    EXPECT_EQ(CountColor(ClientOf(h), {41, 356, 631, 357}, color::magenta), 0);
    // Keeps the check above from passing for want of a case: at least one number must have the
    // least count. Slot 0 is skipped because it is no number.
    EXPECT_GT(std::count(a.count.begin() + 1, a.count.end(), a.min), 0);
}

TEST(FrequencyAnalysis, PeriodButtonRepaintsOnlyTheChartForItsPeriod) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1000));
    // The three black spots tell repainted ground from ground left alone: one inside the chart,
    // one left of it and one below the buttons. The first lies between bars 19 and 20 and between
    // the guide rows 273 and 191, so a repaint turns it grey.
    testing::Scribble(h, {300, 200}, color::black);
    testing::Scribble(h, {2, 200}, color::black);
    testing::Scribble(h, {300, 436}, color::black);  // below the buttons
    ASSERT_TRUE(h.Press(721));
    EXPECT_EQ(State().timePeriod, 5);
    EXPECT_EQ(testing::SurfacePixel(h, {300, 200}), color::lightGrey);
    EXPECT_EQ(testing::SurfacePixel(h, {2, 200}), color::black);
    EXPECT_EQ(testing::SurfacePixel(h, {300, 436}), color::black);

    EXPECT_TRUE(ShowsText(ClientOf(h), 450, 5, "Past 6 Weeks - 12 Draws", color::maroon));
    // Scale 82: four marks, all labelled 1 .. 4.
    for (int k = 1; k <= 4; ++k) {
        // The marks fall on rows 273, 191, 109 and 27. As min is 0 and step 1, mark k is the count
        // k itself and each one is long.
        EXPECT_EQ(h.ClientPixel(35, 355 - 82 * k), color::purple) << k;
        EXPECT_TRUE(ShowsText(ClientOf(h), 8, 347 - 82 * k, gfx::RightAligned(k, 3), color::navy))
            << k;
    }
    EXPECT_TRUE(ShowsText(ClientOf(h), 8, 350, "  0", color::navy));
    const FrequencyAnalysis a = AnalyzeFrequency(Recent(), 5);
    for (int n = 1; n <= 44; ++n) ExpectBarTop(h, n, a.count[n] == 0 ? 354 : 355 - a.count[n] * 82);
}

// The screen keeps its analysis between paints: another history (the latest draw corrected)
// and another period are shown as soon as the screen paints again.
TEST(FrequencyAnalysis, AnotherHistoryOrPeriodIsShownAtTheNextPaint) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1000));
    // Paints into a surface of its own, with the history and period current at the moment of the
    // call, so it gives the expected picture after either one changes.
    auto render = [] {
        plat::Surface surface(640, 440);
        plat::DeviceContext dc(surface, {}, surface.Bounds());
        PaintFrequency(dc, Recent(), State().timePeriod);
        return surface;
    };
    auto shown = [&h, &render] {
        h.Repaint();
        // The compared area leaves out the frame and the rows from 390 down, which PaintFrequency
        // alone need not match.
        return testing::ClientShows(h, render(), {3, 3, 637, 390});
    };
    const plat::Surface before = render();
    const int index = History().DrawCount() - 1;
    ASSERT_TRUE(testing::InstallCorrection(index, testing::NumbersNotIn(History().Archive(index))));
    // The correction must alter the picture; otherwise a screen still showing its old analysis
    // would pass the next check.
    EXPECT_FALSE(testing::SamePixels(before, render()));
    EXPECT_TRUE(shown()) << "another history";
    // The period is set directly, without a button press, and the history stays as corrected, so
    // this step tests the change of period alone.
    State().timePeriod = kPastSixWeeks;
    EXPECT_TRUE(shown()) << "another period";
}

}  // namespace
}  // namespace sortaval
