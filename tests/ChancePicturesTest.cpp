// The pictures of chance and backtest: 640 x 480 in the screens' frame, the counts as bars
// against the band of fair counts, and a line of its own colour for every rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ChancePictures.h"
#include "HistoryFixtures.h"
#include "gfx/Gfx.h"

namespace sortaval::datatool {
namespace {

namespace color = gfx::color;

int CountOf(const plat::Surface& s, plat::Color c, plat::Rect r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += s.GetPixel(x, y) == c ? 1 : 0;
    return n;
}

// The top of number n's bar: the first row from the top with its colour.
int BarTop(const plat::Surface& s, int n) {
    const int x = 13 * n + 48;
    for (int y = 30; y < 230; ++y)
        if (s.GetPixel(x, y) == color::maroon || s.GetPixel(x, y) == color::red) return y;
    return -1;
}

TEST(ChancePictures, CountsStandAgainstTheBandOfFairCounts) {
    const stats::ChanceResult r = stats::TestChance(testing::DeliveredHistory().Draws(), 20, 1);
    const plat::Surface s = ChancePicture(r);
    ASSERT_EQ(s.Width(), 640);
    ASSERT_EQ(s.Height(), 480);
    EXPECT_EQ(s.GetPixel(1, 240), color::red);  // the frame
    EXPECT_EQ(s.GetPixel(320, 460), color::lightGrey);
    const stats::ChanceTest& f = r.tests.front();
    // Higher counts stand higher; the most drawn number (3, 110 draws) the highest of all.
    for (int n = 1; n <= 44; ++n) {
        ASSERT_GT(BarTop(s, n), 0) << n;
        EXPECT_LE(BarTop(s, f.mostDrawn), BarTop(s, n)) << n;
        EXPECT_GE(BarTop(s, f.leastDrawn), BarTop(s, n)) << n;
    }
    // Every count lies in the band here: no bar is red, the band is painted behind them.
    EXPECT_EQ(CountOf(s, color::red, {10, 30, 630, 230}), 0);
    EXPECT_GT(CountOf(s, color::white, {60, 30, 632, 230}), 10000);
    EXPECT_GT(CountOf(s, color::green, {60, 30, 632, 230}), 400);  // the expected count
    // The gap histogram: 21 bars and the geometric law over them.
    EXPECT_GT(CountOf(s, color::maroon, {60, 262, 632, 431}), 21 * 17 * 10);
    EXPECT_GT(CountOf(s, color::green, {60, 262, 632, 431}), 500);
}

// A count outside the band is marked, not only red: a star stands above its bar.
TEST(ChancePictures, ACountOutsideTheBandIsMarked) {
    std::vector<DrawRecord> draws = testing::RandomDraws(699, 11);
    for (DrawRecord& d : draws)
        if (std::find(d.begin(), d.end(), 7) == d.end()) {
            d[d[0] == 8 ? 1 : 0] = 7;
            std::sort(d.begin(), d.end());
            if (std::adjacent_find(d.begin(), d.end()) != d.end()) d = {1, 2, 3, 4, 5, 7};
        }
    const plat::Surface s = ChancePicture(stats::TestChance(draws, 20, 1));
    // Runs of red down the middle of bar 7: the star, a gap, the bar.
    int runs = 0;
    bool red = false;
    for (int y = 5; y < 201; ++y) {  // below the frame
        const bool here = CountOf(s, color::red, {13 * 7 + 46, y, 13 * 7 + 51, y + 1}) > 0;
        runs += here && !red ? 1 : 0;
        red = here;
    }
    EXPECT_EQ(runs, 2);
}

TEST(ChancePictures, EveryRuleHasItsLine) {
    const std::vector<DrawRecord> draws = testing::DeliveredHistory().Draws();
    std::vector<stats::Rule> rules;
    for (int r = 0; r < stats::kRuleCount; ++r) rules.push_back(static_cast<stats::Rule>(r));
    const plat::Surface s =
        BacktestPicture(stats::Backtest(draws, stats::kFirstTestedDraw, rules, 1));
    ASSERT_EQ(s.Width(), 640);
    ASSERT_EQ(s.Height(), 480);
    const plat::Color colours[] = {color::maroon, color::red,    color::blue,
                                   color::purple, color::orange, color::grey};
    // Each line runs across the chart, dashed in its own pattern (later lines cover parts of
    // earlier ones), and is named beside its end: told apart without its colour.
    std::set<std::vector<bool>> patterns;
    for (const plat::Color c : colours) {
        int columns = 0;
        std::vector<bool> drawn;
        for (int x = 61; x < 561; ++x) {
            drawn.push_back(CountOf(s, c, {x, 30, x + 1, 402}) > 0);
            columns += drawn.back() ? 1 : 0;
        }
        EXPECT_GT(columns, 120) << std::hex << c;
        EXPECT_GT(CountOf(s, c, {566, 30, 640, 402}), 20) << std::hex << c;  // its name
        patterns.insert(drawn);
    }
    EXPECT_EQ(patterns.size(), 6u);
    // Only the fair expectation is drawn in green, level across the chart.
    EXPECT_GT(CountOf(s, color::green, {60, 30, 632, 402}), 400);
}

}  // namespace
}  // namespace sortaval::datatool
