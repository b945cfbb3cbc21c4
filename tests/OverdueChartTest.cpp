// The 'OVERDUE' chart: scores over the five stretches, the scale, bar heights and the paint.
#include "analyses/OverdueAnalysis.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <string>

#include "AnalysisScreenProbe.h"
#include "screens/OverdueWindow.h"

namespace sortaval {
namespace {

using testing::AppHarness;
using testing::CountColor;
using testing::ShowsText;
namespace color = gfx::color;

// Sum of the 44 scores. A stretch gives out weight * 6 / 44 per number, weight * 6 in all, and
// takes weight / divisor back for each of the six numbers in its rows. The first three stretches
// have as many rows as their divisor and cancel out. The fourth has 14 rows over 13 and loses
// 1.846 net, the fifth 12 rows over 6 and loses 30, together -31.846.
const double kScoreSum = -4 * (6 * 14.0 / 13 - 6) - 5 * (6 * 12.0 / 6 - 6);

// Each row takes the first six of a shuffled 1 to 44, so its numbers are distinct, and they are
// then sorted ascending. Rows count from 1.
RecentDraws RandomRows(unsigned seed) {
    std::mt19937 random(seed);
    RecentDraws recent;
    std::array<int, 44> numbers;
    std::iota(numbers.begin(), numbers.end(), 1);
    for (int r = 1; r <= kRingSlots; ++r) {
        std::shuffle(numbers.begin(), numbers.end(), random);
        std::array<int, 6> six;
        std::copy_n(numbers.begin(), 6, six.begin());
        std::sort(six.begin(), six.end());
        for (int k = 0; k < 6; ++k)
            recent.Row(r)[static_cast<std::size_t>(k)] = std::uint8_t(six[k]);
    }
    return recent;
}

// Scores are indexed by the number itself, so entry 0 belongs to no number and is skipped.
double Sum(const OverdueScores& s) {
    return std::accumulate(s.begin() + 1, s.end(), 0.0);
}

// Holds for any draws: the chart's scores are shifted so that the lowest is 0, and bars grow in
// steps of 4 pixels, which makes 328 the tallest height within the limit of 331.
void ExpectChartShape(const OverdueChart& c) {
    double low = c.score[1];
    for (int n = 1; n <= 44; ++n) {
        low = std::min(low, c.score[n]);
        EXPECT_EQ(c.barHeight[n] % 4, 0) << n;
        EXPECT_GE(c.barHeight[n], 0) << n;
        EXPECT_LE(c.barHeight[n], 331) << n;
    }
    EXPECT_DOUBLE_EQ(low, 0);
}

TEST(OverdueChart, ScoresAddUpToTheSameSumForAnyDraws) {
    AppHarness h;
    EXPECT_NEAR(kScoreSum, -31.846, 1e-3);
    EXPECT_NEAR(Sum(ComputeOverdueScores(Recent())), kScoreSum, 1e-9);
    ExpectChartShape(AnalyzeOverdue(Recent()));
    // A row takes away the same total whichever six numbers it holds, so the seeds must not change
    // the sum.
    for (unsigned seed : {1u, 2u, 3u}) {
        const RecentDraws recent = RandomRows(seed);
        EXPECT_NEAR(Sum(ComputeOverdueScores(recent)), kScoreSum, 1e-9) << seed;
        ExpectChartShape(AnalyzeOverdue(recent));
    }
}

TEST(OverdueChart, EachDrawWeighsByItsStretchWeightOverItsDivisor) {
    struct Case {
        int row;
        double loss;
    };
    // Stretches 1..5 start at rows 1, 105, 157, 183, 197; divisors 104, 52, 26, 13, 6.
    const Case cases[] = {{104, 1.0 / 104}, {105, 2.0 / 52}, {182, 3.0 / 26}, {183, 4.0 / 13},
                          {196, 4.0 / 13},  {197, 5.0 / 6},  {208, 5.0 / 6}};
    for (const Case& c : cases) {
        // Number 1 is put into a single row and number 2 into none, so the difference of their
        // scores is exactly what that one draw costs. The cases sit on both sides of stretch
        // borders: row 182 costs 3/26, row 183 already 4/13.
        RecentDraws recent = testing::RowsWithout1And2();
        recent.Row(c.row)[0] = 1;
        const OverdueScores s = ComputeOverdueScores(recent);
        EXPECT_NEAR(s[2] - s[1], c.loss, 1e-12) << c.row;
        EXPECT_NEAR(s[2], (1 + 2 + 3 + 4 + 5) * 6.0 / 44, 1e-12);
    }
}

TEST(OverdueChart, ScaleAndBarsFromScores) {
    OverdueScores scores{};
    // The scores run from -0.75 to 10. Shifted by the lowest they run from 0 to 10.75, which is
    // the high expected below.
    for (int n = 1; n <= 44; ++n) scores[n] = -1.0 + n * 0.25;  // range 10.75
    const OverdueChart c = ChartOfScores(scores);
    EXPECT_EQ(c.scale, 30);
    EXPECT_DOUBLE_EQ(c.high, 10.75);
    EXPECT_EQ(c.barHeight[1], 0);
    // A bar is the shifted score times scale / 4, here 30 / 4 = 7.5, cut to a whole number before
    // it is multiplied by 4.
    EXPECT_EQ(c.barHeight[2], 4);     // 0.25 * 7.5 = 1.875 -> 1 * 4
    EXPECT_EQ(c.barHeight[44], 320);  // 10.75 * 7.5 = 80.6 -> 80 * 4

    OverdueScores equal{};
    // With all scores equal, each one is 0 after the shift, so no bar may rise even though the
    // scores themselves are negative.
    equal.fill(-0.7238);
    const OverdueChart flat = ChartOfScores(equal);
    for (int n = 1; n <= 44; ++n) EXPECT_EQ(flat.barHeight[n], 0) << n;
}

TEST(OverdueChart, ScreenShowsRatingScaleAndBars) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1003));
    EXPECT_EQ(h.Front()->Text(), "'OVERDUE' Chart");
    EXPECT_EQ(State().currentScreen, 4);
    // The ratings 0 to 10 stand 33 pixels apart going up from the base line at y 355, so the tick
    // of 10 is at y 25.
    for (int i = 0; i <= 10; ++i)
        EXPECT_TRUE(ShowsText(ClientOf(h), 18, 347 - 33 * i, gfx::RightAligned(i, 2), color::navy))
            << i;
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(h.ClientPixel(36, 355 - 33 * i), color::blue) << i;
        EXPECT_EQ(h.ClientPixel(38, 355 - 33 * i), color::blue) << i;
    }
    EXPECT_EQ(CountColor(ClientOf(h), {33, 352, 39, 360}, color::blue), 0);  // no tick at 0
    EXPECT_GT(CountColor(ClientOf(h), {13 * 7 + 40, 376, 13 * 7 + 50, 392}, color::yellow), 0);

    const OverdueChart c = AnalyzeOverdue(Recent());
    int stubs = 0;
    for (int n = 1; n <= 44; ++n) {
        // The column of number n, from x 57 for 1 to x 616 for 44.
        const int x = 13 * n + 44;
        // A bar of height 0 is still painted as a single maroon row at y 354, so the number keeps
        // a visible mark.
        if (c.barHeight[n] == 0) {
            ++stubs;
            EXPECT_EQ(h.ClientPixel(x, 354), color::maroon) << n;
            EXPECT_NE(h.ClientPixel(x, 353), color::maroon) << n;
            continue;
        }
        const int top = 355 - c.barHeight[n];
        EXPECT_EQ(h.ClientPixel(x, top), color::maroon) << n;
        EXPECT_NE(h.ClientPixel(x, top - 1), color::maroon) << n;
        // Magenta must show one row above the bar's top. It is probed at x 45, left of the column
        // of number 1, where no bar covers it.
        EXPECT_EQ(h.ClientPixel(45, top - 1), color::magenta) << n;
    }
    EXPECT_GE(stubs, 1);  // the hottest number
    // The stubs get no such magenta, so there is none around the base line.
    EXPECT_EQ(CountColor(ClientOf(h), {41, 353, 631, 357}, color::magenta), 0);
}

TEST(OverdueChart, ChartIgnoresTestedNumberAndPeriod) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1003));
    EXPECT_EQ(State().timePeriod, 1);
    std::vector<plat::Color> first;
    for (int y = 0; y < 395; ++y)
        for (int x = 0; x < 638; ++x) first.push_back(h.ClientPixel(x, y));
    State().testedNumber = 30;
    State().timePeriod = 6;
    // Forces a full repaint; without it the old pixels would be compared with themselves and the
    // test would pass whatever the paint does.
    h.Front()->InvalidateAll(plat::Erase::Yes);
    h.desktop.ProcessPending();
    std::size_t i = 0, differing = 0;
    // Must visit the pixels in the same order as the loop that filled first, since i just counts
    // on.
    for (int y = 0; y < 395; ++y)
        for (int x = 0; x < 638; ++x) differing += h.ClientPixel(x, y) != first[i++];
    EXPECT_EQ(differing, 0u);
}

// The screen keeps its chart between paints: another history (the latest draw corrected) is
// shown as soon as the screen paints again.
TEST(OverdueChart, AnotherHistoryIsShownAtTheNextPaint) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1003));
    // Paints whatever Recent() holds at the moment of the call, so the same lambda gives the
    // expected picture before and after the correction.
    auto render = [] {
        plat::Surface surface(640, 440);
        plat::DeviceContext dc(surface, {}, surface.Bounds());
        PaintOverdue(dc, Recent());
        return surface;
    };
    const plat::Surface before = render();
    const int index = History().DrawCount() - 1;
    ASSERT_TRUE(testing::InstallCorrection(index, testing::NumbersNotIn(History().Archive(index))));
    h.Repaint();

    int changed = 0;
    EXPECT_TRUE(testing::ClientShows(h, render(), {3, 3, 637, 390}, &before, &changed));
    // Without this, a correction that left the chart looking the same would let a screen that
    // still shows the old one pass.
    EXPECT_GT(changed, 0);
}

}  // namespace
}  // namespace sortaval
