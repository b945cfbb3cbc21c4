// The Conjunction Analyzer: co-occurrence counts, the click rule and its paint.
#include "analyses/ConjunctionAnalysis.h"
#include "screens/ConjunctionWindow.h"

#include <algorithm>

#include "AnalysisScreenProbe.h"

namespace sortaval {
namespace {

using testing::AppHarness;
using testing::CountColor;
using testing::ShowsText;
namespace color = gfx::color;

// Screen point of a client point of a full-size screen.
plat::Point OnScreen(int x, int y) {
    // A full-size screen's client area starts at (1, 39) of the desktop. Clicks go in as desktop
    // points while the pixel and text probes take client points, so every click passes through
    // here.
    return {1 + x, 39 + y};
}

// Clicks are accepted from x 50 to 621 and y 31 to 392, ends included, and each number owns a band
// 13 pixels wide in that range.
TEST(ConjunctionAnalysis, ClickRuleAndNumberBands) {
    struct Case {
        plat::Point p;
        bool accepted;
    };
    // Two opposite corners of the accepted area, then one point just outside each of its four
    // edges.
    const Case clicks[] = {
        {{50, 31}, true},    {{621, 392}, true}, {{49, 200}, false},
        {{622, 200}, false}, {{300, 30}, false}, {{300, 393}, false},
    };
    for (const Case& c : clicks)
        EXPECT_EQ(IsConjunctionClick(c.p), c.accepted) << c.p.x << "," << c.p.y;
    // Number n owns x from 13 * n + 37 to 13 * n + 49: 1 has 50 to 62, 2 starts at 63, and 44 ends
    // at 621, the last accepted column.
    const std::pair<int, int> numbers[] = {
        {50, 1},   {62, 1},   {63, 2},  {13 * 20 + 37, 20}, {13 * 20 + 49, 20},
        {608, 43}, {609, 44}, {621, 44}};
    for (auto [x, n] : numbers) EXPECT_EQ(ConjunctionNumberAt(x), n) << x;

    // Without a pending click the tested number must stay. With one it becomes the number of that
    // band, and the click itself is kept, not consumed.
    AnalyzerState s;
    s.testedNumber = 9;
    s.conjunctionClickX = kNoConjunctionClick;
    ApplyConjunctionClick(s);
    EXPECT_EQ(s.testedNumber, 9);
    s.conjunctionClickX = 63;
    ApplyConjunctionClick(s);
    EXPECT_EQ(s.testedNumber, 2);
    EXPECT_EQ(s.conjunctionClickX, 63);
}

// Six weeks are the last 12 rows, 197 to 208, so row 197 also tests the far end of the period.
TEST(ConjunctionAnalysis, CountsOnlyDrawsWithTheTestedNumber) {
    RecentDraws recent = testing::RowsWithout1And2();
    recent.Row(197) = DrawRecord{1, 2, 3, 4, 5, 6};
    recent.Row(200) = DrawRecord{1, 2, 10, 20, 30, 40};
    recent.Row(208) = DrawRecord{2, 3, 10, 21, 31, 41};
    const ConjunctionAnalysis a = AnalyzeConjunction(recent, 1, kPastSixWeeks);
    EXPECT_EQ(a.drawn, 2);
    // The tested number is not counted with itself. Row 208 holds 10 and 41 but not 1, so it adds
    // nothing to either: 10 has only row 200.
    EXPECT_EQ(a.counts[1], 0);
    EXPECT_EQ(a.counts[2], 2);
    EXPECT_EQ(a.counts[10], 1);
    EXPECT_EQ(a.counts[41], 0);
    EXPECT_EQ(a.max, 2);
    EXPECT_EQ(a.min, 0);
    // Pixels for one draw: 317 / (2 - 0), rounded down to 158.
    EXPECT_EQ(a.scale, 158);
    EXPECT_EQ(a.labelStep, 1);
    // The same rows seen from number 2, which row 208 also holds: 3 draws, with 1 in rows 197 and
    // 200 and 3 in rows 197 and 208.
    const ConjunctionAnalysis two = AnalyzeConjunction(recent, 2, kPastSixWeeks);
    EXPECT_EQ(two.drawn, 3);
    EXPECT_EQ(two.counts[1], 2);
    EXPECT_EQ(two.counts[3], 2);
}

TEST(ConjunctionAnalysis, AllOtherNumbersEquallyOftenGiveStubsWithoutDividingByZero) {
    // Number 1 in the last 43 draws; each of 2..44 in exactly five of them.
    RecentDraws recent = testing::RowsWithout1And2();
    // The older rows hold no 1, so their numbers must not enter the counts.
    for (int r = 1; r <= 165; ++r) recent.Row(r) = DrawRecord{3, 4, 5, 6, 7, 8};
    for (int j = 0; j < 43; ++j) {
        std::array<int, 6> numbers{1};
        // The 43 draws take 215 successive steps round the 43 numbers 2 to 44, so each comes up
        // exactly five times and never twice in one draw.
        for (int i = 0; i < 5; ++i) numbers[static_cast<std::size_t>(i + 1)] = 2 + (5 * j + i) % 43;
        // The steps wrap past 44, so a draw can come out unordered: j = 8 gives 42, 43, 44, 2, 3.
        std::sort(numbers.begin(), numbers.end());
        for (int k = 0; k < 6; ++k)
            recent.Row(166 + j)[static_cast<std::size_t>(k)] = std::uint8_t(numbers[k]);
    }
    const ConjunctionAnalysis a = AnalyzeConjunction(recent, 1, kPastTwoYears);
    EXPECT_EQ(a.drawn, 43);
    EXPECT_EQ(a.max, 5);
    // The minimum leaves out the tested number, whose own count of 0 would otherwise be the
    // lowest. With max equal to min the scale is 317, as for a difference of one.
    EXPECT_EQ(a.min, 5);
    EXPECT_EQ(a.scale, 317);

    AppHarness h(testing::ImageOfRows(recent));
    ASSERT_TRUE(h.Press(1002));
    // A bar of no height still shows as one pixel at 354, just above the base line at 355.
    for (int n = 2; n <= 44; ++n) {
        EXPECT_EQ(h.ClientPixel(13 * n + 44, 354), color::navy) << n;
        EXPECT_NE(h.ClientPixel(13 * n + 44, 353), color::navy) << n;
    }
    EXPECT_TRUE(ShowsText(ClientOf(h), 8, 348, "  5", color::purple));
    EXPECT_TRUE(ShowsText(ClientOf(h), 558, 5, " 43", color::yellow));
}

TEST(ConjunctionAnalysis, NumberNotDrawnInThePeriodShowsAnEmptyChart) {
    AppHarness h;  // number 1 is in none of the last 12 draws
    ASSERT_TRUE(h.Press(1002));
    EXPECT_EQ(h.Front()->Text(), "Conjunction Analyzer");
    EXPECT_EQ(State().currentScreen, 3);
    ASSERT_TRUE(h.Press(721));
    const ConjunctionAnalysis a = AnalyzeConjunction(Recent(), 1, kPastSixWeeks);
    EXPECT_EQ(a.drawn, 0);
    // The maximum is 1 although nothing was counted, which keeps the scale at 317 / 1 and gives
    // the axis one tick: at 355 - 317 = 38, its label 8 pixels higher at 30.
    EXPECT_EQ(a.max, 1);
    EXPECT_EQ(a.min, 0);
    EXPECT_EQ(a.scale, 317);
    EXPECT_EQ(a.labelStep, 1);

    EXPECT_TRUE(ShowsText(ClientOf(h), 230, 5, "Past 6 Weeks - 12 Draws", color::maroon));
    EXPECT_TRUE(ShowsText(ClientOf(h), 420, 5, "Number:", color::purple));
    EXPECT_TRUE(ShowsText(ClientOf(h), 480, 5, " 1", color::yellow));
    EXPECT_TRUE(ShowsText(ClientOf(h), 510, 5, "Drawn:", color::purple));
    EXPECT_TRUE(ShowsText(ClientOf(h), 558, 5, "  0", color::yellow));
    EXPECT_TRUE(ShowsText(ClientOf(h), 590, 5, "Times", color::purple));
    EXPECT_TRUE(ShowsText(ClientOf(h), 8, 30, "  1", color::purple));
    EXPECT_TRUE(ShowsText(ClientOf(h), 8, 348, "  0", color::purple));
    EXPECT_EQ(h.ClientPixel(36, 38), color::purple);
    EXPECT_EQ(CountColor(ClientOf(h), {33, 40, 39, 340}, color::purple), 0);  // the only tick
    for (int n = 2; n <= 44; ++n) {
        EXPECT_EQ(h.ClientPixel(13 * n + 44, 354), color::navy) << n;
        EXPECT_NE(h.ClientPixel(13 * n + 44, 353), color::navy) << n;
    }
    // Magenta marks the height of a bar's top, so a chart of stubs has none.
    EXPECT_EQ(CountColor(ClientOf(h), {41, 5, 631, 357}, color::magenta), 0);
    EXPECT_EQ(CountColor(ClientOf(h), {57, 340, 60, 357}, color::navy), 0);  // no bar for 1 itself
}

// Ticks of the vertical axis: every scale pixels, for the multiples of labelStep below 340.
void ExpectAxis(AppHarness& h, const ConjunctionAnalysis& a) {
    // The loop runs past the limit of 340 on purpose, so that ticks which must be missing are
    // checked too.
    for (int k = 1; k * a.scale < 360; ++k) {
        const int y = k * a.scale;
        // Labels fall on multiples of the step in the count itself, not in k: with a minimum of 3
        // and a step of 2, k = 1 stands for 4 and is labelled.
        const bool labelled = (a.min + k) % a.labelStep == 0 && y < 340;
        EXPECT_EQ(h.ClientPixel(37, 355 - y) == color::purple, labelled) << k;
        if (labelled) {
            EXPECT_TRUE(
                ShowsText(ClientOf(h), 8, 347 - y, gfx::RightAligned(a.min + k, 3), color::purple))
                << k;
        }
    }
}

TEST(ConjunctionAnalysis, ClicksChooseTheNumberWhichSurvivesPeriodChanges) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1002));
    h.Click(OnScreen(63, 200));
    EXPECT_EQ(State().testedNumber, 2);
    EXPECT_EQ(State().conjunctionClickX, 63);
    // The tested number's label in yellow, the others in maroon; no bar of its own.
    EXPECT_GT(CountColor(ClientOf(h), {13 * 2 + 40, 376, 13 * 2 + 50, 392}, color::yellow), 0);
    // The yellow search for number 3 starts higher than the one for 2, so it also covers the space
    // above the label.
    EXPECT_EQ(CountColor(ClientOf(h), {13 * 3 + 40, 363, 13 * 3 + 50, 392}, color::yellow), 0);
    EXPECT_GT(CountColor(ClientOf(h), {13 * 3 + 40, 376, 13 * 3 + 50, 392}, color::maroon), 0);
    EXPECT_NE(h.ClientPixel(13 * 2 + 44, 354), color::navy);
    const ConjunctionAnalysis a = AnalyzeConjunction(Recent(), 2, kPastTwoYears);
    EXPECT_TRUE(ShowsText(ClientOf(h), 558, 5, gfx::RightAligned(a.drawn, 3), color::yellow));
    ExpectAxis(h, a);
    for (int n : {1, 3, 44}) {
        const int top = 355 - (a.counts[n] - a.min) * a.scale;
        // A count equal to the minimum has only the stub at 354, so there is no top at 355 to look
        // for.
        if (top == 355) continue;
        EXPECT_EQ(h.ClientPixel(13 * n + 44, top), color::navy) << n;
        EXPECT_NE(h.ClientPixel(13 * n + 44, top - 1), color::navy) << n;
        EXPECT_EQ(h.ClientPixel(44, top), color::magenta) << n;
    }

    // Ignored clicks: no repaint, the number stays, the pending click is dropped.
    testing::Scribble(h, {300, 200}, color::black);
    // One point beyond each edge. The black pixel painted above survives only if none of these
    // clicks repaints the chart.
    for (plat::Point p : {plat::Point{49, 200}, {622, 200}, {300, 30}, {300, 393}}) {
        h.Click(OnScreen(p.x, p.y));
        EXPECT_EQ(State().testedNumber, 2) << p.x << "," << p.y;
        EXPECT_EQ(State().conjunctionClickX, kNoConjunctionClick);
    }
    EXPECT_EQ(testing::SurfacePixel(h, {300, 200}), color::black);

    h.Click(OnScreen(13 * 20 + 37, 31));
    EXPECT_EQ(State().testedNumber, 20);
    const ConjunctionAnalysis twenty = AnalyzeConjunction(Recent(), 20, kPastTwoYears);
    EXPECT_EQ(twenty.scale, 35);  // its tenth tick, at 350, stays off
    ExpectAxis(h, twenty);

    h.Click(OnScreen(621, 392));
    EXPECT_EQ(State().testedNumber, 44);
    // The accepted clicks did repaint: the black pixel is background again.
    EXPECT_EQ(testing::SurfacePixel(h, {300, 200}), color::lightGrey);
    h.Click(OnScreen(50, 31));
    EXPECT_EQ(State().testedNumber, 1);
    ASSERT_TRUE(h.Press(719));
    EXPECT_EQ(State().testedNumber, 1);
    EXPECT_EQ(State().timePeriod, 3);
    EXPECT_TRUE(ShowsText(ClientOf(h), 480, 5, " 1", color::yellow));
}

TEST(ConjunctionAnalysis, OneJointDrawSaysTime) {
    // In the last 12 draws of the delivered history some number was drawn exactly once.
    AppHarness h;
    int once = 0;
    // Stops at the first number drawn once; the check below fails if the history has none.
    for (int n = 1; n <= 44 && !once; ++n)
        if (AnalyzeConjunction(Recent(), n, kPastSixWeeks).drawn == 1) once = n;
    ASSERT_NE(once, 0);
    ASSERT_TRUE(h.Press(1002));
    ASSERT_TRUE(h.Press(721));
    h.Click(OnScreen(13 * once + 40, 300));
    ASSERT_EQ(State().testedNumber, once);
    EXPECT_TRUE(ShowsText(ClientOf(h), 590, 5, "Time", color::purple));
    // "Time" is also the start of "Times", so finding it proves little. The strip where the "s"
    // would follow must be empty of purple.
    const int s = 590 + testing::TextWidth("Time");
    EXPECT_EQ(CountColor(ClientOf(h), {s, 5, s + testing::TextWidth("s"), 21}, color::purple), 0);
}

TEST(ConjunctionAnalysis, ReopeningForgetsTheClick) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1002));
    h.Click(OnScreen(300, 200));
    const int chosen = State().testedNumber;
    ASSERT_TRUE(h.Press(1013));
    // The click at 300 lies in the band of 20. Had it survived the reopening, it could turn this 5
    // back into 20, which is why the chosen number must differ from 5.
    State().testedNumber = 5;
    ASSERT_TRUE(h.Press(1002));
    EXPECT_EQ(State().conjunctionClickX, kNoConjunctionClick);
    EXPECT_EQ(State().testedNumber, 5);
    EXPECT_NE(chosen, 5);
}

}  // namespace
}  // namespace sortaval
