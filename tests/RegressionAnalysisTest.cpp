// The Regression Analyzer: the fits, their texts and lines, the number commands and the paint.
#include "analyses/RegressionAnalysis.h"

#include <vector>

#include "AnalysisScreenProbe.h"
#include "HistoryFixtures.h"
#include "screens/RegressionWindow.h"

namespace sortaval {
namespace {

using testing::AppHarness;
using testing::ShowsText;
namespace color = gfx::color;

TEST(RegressionAnalysis, FixedRoundsHalfAwayFromZeroAndKeepsTheSign) {
    struct Case {
        double v;
        int k;
        const char* text;
    };
    const Case cases[] = {
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {0.3125, 3, "0.313"},
        {2.5, 0, "3"},
        {1.005, 2, "1.00"},
        {0.0, 2, "0.00"},
        {-0.0, 2, "0.00"},
        {-0.004, 2, "-0.00"},
        {100.0, 2, "100.00"},
        {-69.93006993007, 2, "-69.93"},
        {0.64783, 4, "0.6478"},
        {9.99951, 3, "10.000"},
        {2.675, 2, "2.67"},
        {0.0004, 3, "0.000"},
        {0.0005, 3, "0.001"},
        {123456789.125, 2, "123456789.13"},
        {1e10 + 0.5, 0, "10000000001"},
        {1e20, 2, "100000000000000000000.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Fixed(c.v, c.k), c.text) << c.v << " " << c.k;
    // PadLeft only adds spaces: a text already longer than the width comes back whole.
    EXPECT_EQ(PadLeft("-0.00", 7), "  -0.00");
    EXPECT_EQ(PadLeft("100.00", 5), "100.00");
}

// The visible part of a row text: its first count characters.
std::string Visible(const RowText& t) {
    return t.text.substr(0, static_cast<std::size_t>(t.count));
}

// One expected row of the screen, as the visible texts, and the left end of its fitted line. The
// number only labels failures in ExpectRow, so synthetic fits use 0.
struct RowCase {
    int number, period;
    const char* factor;
    const char* correlation;
    const char* square;
    const char* frequency;
    PlotPoint from;
};
// The left end's x is 3 * row + 6 for the first row of the period: 9, 321, 477, 555 and 597 are
// rows 1, 105, 157, 183 and 197, which gives windows of 208, 104, 52, 26 and 12 draws. The
// frequency is hits over that window, so 15.38% is 32 of 208. With no hit at all there is no
// correlation, and dashes stand in its place.
constexpr RowCase kDelivered[] = {
    {1, 1, "   0.01", "  0.0024", "{ 0.001%}", "15.38%", {9, 297}},
    {1, 2, "  -1.11", " -0.0905", "{ 0.819%}", "16.35%", {321, 232}},
    {1, 3, "  -3.20", " -0.1408", "{ 1.982%}", "13.46%", {477, 184}},
    {1, 4, " -17.44", " -0.4093", "{16.754%}", "11.54%", {555, 74}},
    {1, 5, "   0.00", "  --.---", "{--.---%}", " 0.00%", {597, 161}},
    {7, 5, "  31.47", "  0.3930", "{15.448%}", " 8.33%", {597, 262}},
    // A level fit: Sxy is exactly zero, so nothing shows a minus sign.
    {24, 3, "   0.00", "  0.0000", "{ 0.000%}", " 3.85%", {477, 229}},
};

// Looks texts up by their fixed index, 5 for the factor, 2 for the correlation, 3 for its square
// and 7 for the frequency, so reordering RegressionRowTexts breaks this helper.
void ExpectRow(const PeriodFit& fit, const RowCase& c) {
    const auto texts = RegressionRowTexts(fit, c.period);
    EXPECT_EQ(Visible(texts[5]), c.factor) << c.number << "/" << c.period;
    EXPECT_EQ(Visible(texts[2]), c.correlation) << c.number << "/" << c.period;
    EXPECT_EQ(Visible(texts[3]), c.square) << c.number << "/" << c.period;
    EXPECT_EQ(Visible(texts[7]), c.frequency) << c.number << "/" << c.period;
    const RegressionLine line = LineOfFit(fit, c.period);
    EXPECT_EQ(line.from, c.from) << c.number << "/" << c.period;
    // The right end depends on the period alone, whatever the number: period 3 ends at y = 331 -
    // 102 = 229. Only the left end moves with the slope.
    EXPECT_EQ(line.to, (PlotPoint{629, 331 - 34 * c.period})) << c.number << "/" << c.period;
}

TEST(RegressionAnalysis, DeliveredHistoryGivesTheKnownRows) {
    AppHarness h;
    for (const RowCase& c : kDelivered)
        ExpectRow(AnalyzeRegression(Recent(), c.number).fits[c.period], c);
}

TEST(RegressionAnalysis, FactorAndCorrelationAgreeInSignAndALevelFitIsExactlyZero) {
    AppHarness h;
    std::vector<RecentDraws> histories{Recent()};
    // Fixed seeds add four more histories, so the sign rule is tried on many more fits than the
    // delivered draws offer.
    for (unsigned seed : {1u, 2u, 3u, 4u})
        histories.emplace_back(testing::HistoryOf(testing::RandomDraws(300, seed)));
    int level = 0;
    for (const RecentDraws& recent : histories)
        for (int number = 1; number <= 44; ++number) {
            const RegressionAnalysis a = AnalyzeRegression(recent, number);
            for (int p = kPastTwoYears; p <= kPastSixWeeks; ++p) {
                const PeriodFit& fit = a.fits[p];
                const auto texts = RegressionRowTexts(fit, p);
                const bool factorNegative = Visible(texts[5]).find('-') != std::string::npos;
                // The dashes of "--.---" would count as a minus sign, so the signs are compared
                // only where a correlation exists.
                if (fit.hasCorrelation) {
                    EXPECT_EQ(factorNegative, Visible(texts[2]).find('-') != std::string::npos)
                        << number << "/" << p << ":" << Visible(texts[5]) << Visible(texts[2]);
                }
                // Sxy has to come out as exactly zero for a level fit. A tiny negative remainder
                // from rounding would show as "-0.00", because Fixed keeps the sign of what it
                // rounds away.
                if (fit.sxy == 0) {
                    ++level;
                    EXPECT_EQ(Visible(texts[5]), "   0.00") << number << "/" << p;
                    if (fit.hasCorrelation) {
                        EXPECT_EQ(Visible(texts[2]), "  0.0000") << number << "/" << p;
                    }
                }
            }
        }
    // Makes sure the exact-zero branch above was really entered; without a level fit its checks
    // would pass unseen.
    EXPECT_GT(level, 0);
}

TEST(RegressionAnalysis, RowTextsStandAtTheirPlacesWithTheirCounts) {
    AppHarness h;
    const auto texts = RegressionRowTexts(AnalyzeRegression(Recent(), 1).fits[2], 2);
    // The order is that of the indexes, not of the places on screen: "Reg.Factor=" at x = 130
    // comes after the square at x = 370. The last text, 13.64%, equals 6/44.
    const RowText expected[] = {
        {10, "Past Year", 9},  {280, "Cor=", 4},         {310, " -0.0905", 8},
        {370, "{ 0.819%}", 9}, {130, "Reg.Factor=", 11}, {205, "  -1.11", 7},
        {470, "Freq=", 5},     {510, "16.35%", 6},       {570, "{13.64%}", 8},
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].x, expected[i].x) << i;
        EXPECT_EQ(texts[i].count, expected[i].count) << i;
        EXPECT_EQ(Visible(texts[i]), expected[i].text) << i;
    }
}

// Rows 197..208 of the last 12 draws hold the number only where hits says.
PeriodFit SixWeeksFit(std::initializer_list<int> hits) {
    // Flags are indexed by row number itself, so row 208, the newest draw, is element 208.
    DrawnFlags drawn{};
    for (int row : hits) drawn[static_cast<std::size_t>(row)] = 1;
    return FitPeriod(drawn, kPastSixWeeks);
}

TEST(RegressionAnalysis, SyntheticSixWeeksCases) {
    // With x from 1 to 12 the mean is 6.5 and Sxx is 143. Hits at 11 and 12 give Sxy = 4.5 + 5.5 =
    // 10, and Syy = 12 * 1/6 * 5/6 = 5/3. The slope 10/143 is shown times 1000 as 69.93, and the
    // correlation is 10 / sqrt(143 * 5/3) = 0.6478. Since y grows downwards, a rising line starts
    // lower, at 386, and ends at 161.
    const PeriodFit late = SixWeeksFit({207, 208});
    EXPECT_DOUBLE_EQ(late.meanY, 1.0 / 6);
    EXPECT_DOUBLE_EQ(late.sxy, 10);
    EXPECT_DOUBLE_EQ(late.sxx, 143);
    EXPECT_DOUBLE_EQ(late.syy, 5.0 / 3);
    ExpectRow(late, {0, 5, "  69.93", "  0.6478", "{41.958%}", "16.67%", {597, 386}});
    // The mirror image: hits at 1 and 2 give Sxy = -10, so the left end lies 225 above 161 instead
    // of 225 below, at -64, outside the window.
    ExpectRow(SixWeeksFit({197, 198}),
              {0, 5, " -69.93", " -0.6478", "{41.958%}", "16.67%", {597, -64}});

    // Drawn every time: no correlation, no slope, and the "%" of 100.00% is past the count.
    std::initializer_list<int> all = {197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208};
    const PeriodFit always = SixWeeksFit(all);
    EXPECT_FALSE(always.hasCorrelation);
    ExpectRow(always, {0, 5, "   0.00", "  --.---", "{--.---%}", "100.00", {597, 161}});
}

TEST(RegressionAnalysis, NegativeFactorRoundingToZeroKeepsItsSign) {
    PeriodFit fit;
    // Set by hand, since the sign must survive rounding even when no draws stand behind it;
    // compare the exact zero of a level fit, which shows no sign.
    fit.factor = -0.004;
    EXPECT_EQ(Visible(RegressionRowTexts(fit, 1)[5]), "  -0.00");
}

TEST(RegressionAnalysis, ScreenShowsRowsTicksDrawLinesAndFittedLines) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1001));
    EXPECT_EQ(h.Front()->Text(), "Regression Analyzer");
    EXPECT_EQ(State().currentScreen, 2);
    EXPECT_TRUE(ShowsText(ClientOf(h), 10, 3, "Tested Time-Period", color::navy));
    EXPECT_TRUE(ShowsText(ClientOf(h), 500, 3, "Tested Number:", color::navy));
    EXPECT_TRUE(ShowsText(ClientOf(h), 610, 3, " 1", color::yellow));
    EXPECT_TRUE(ShowsText(ClientOf(h), 230, 375, "Frequency and Regression Chart", color::maroon));
    EXPECT_TRUE(ShowsText(ClientOf(h), 7, 375, "<-Two Years Back", color::navy));
    EXPECT_TRUE(ShowsText(ClientOf(h), 569, 375, "Present->", color::navy));
    for (const RowText& t : RegressionRowTexts(AnalyzeRegression(Recent(), 1).fits[1], 1))
        EXPECT_TRUE(ShowsText(ClientOf(h), t.x, 18, Visible(t), color::blue));

    const DrawnFlags drawn = DrawnFlagsOf(Recent(), 1);
    // The tick at y = 370 is there for every sampled draw, but the purple at y = 200 only where
    // the draw held the number. The first, a middle and the last row are sampled.
    for (int i : {1, 100, 208}) {
        EXPECT_EQ(h.ClientPixel(3 * i + 6, 370), color::navy) << i;
        EXPECT_EQ(h.ClientPixel(3 * i + 6, 200) == color::purple, drawn[i] == 1) << i;
    }
    // A draw line for each draw that held the number, from row 365 up to row 95 and no further.
    int lines = 0;
    for (int i = 1; i <= kRingSlots; ++i) {
        const int x = 3 * i + 6;
        if (!drawn[i]) continue;
        ++lines;
        EXPECT_EQ(h.ClientPixel(x, 365), color::purple) << i;
        EXPECT_EQ(h.ClientPixel(x, 95), color::purple) << i;
        EXPECT_NE(h.ClientPixel(x, 366), color::purple) << i;
        EXPECT_NE(h.ClientPixel(x, 94), color::purple) << i;
    }
    // Number 1 is in 32 of the 208 draws, so this fails if the loop skipped nearly everything and
    // checked no line ends.
    EXPECT_GT(lines, 20);
    // Line ends in the colours of their periods; the right ends all at x = 629.
    EXPECT_EQ(h.ClientPixel(9, 297), color::blue);
    // Sampled at 628, one pixel short of the end point 629. The left ends are the points listed
    // for number 1 in kDelivered.
    EXPECT_EQ(h.ClientPixel(628, 297), color::blue);
    EXPECT_EQ(h.ClientPixel(321, 232), color::green);
    EXPECT_EQ(h.ClientPixel(628, 263), color::green);
    EXPECT_EQ(h.ClientPixel(477, 184), color::grey);
    EXPECT_EQ(h.ClientPixel(555, 74), color::red);
    EXPECT_EQ(h.ClientPixel(628, 195), color::red);
    EXPECT_EQ(h.ClientPixel(597, 161), color::magenta);
    EXPECT_EQ(h.ClientPixel(628, 161), color::magenta);
}

TEST(RegressionAnalysis, NumberCommandsWrapAndRepaintOnlyTheChartArea) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1001));
    ASSERT_TRUE(h.Press(1015));
    EXPECT_EQ(State().testedNumber, 44);
    EXPECT_TRUE(ShowsText(ClientOf(h), 610, 3, "44", color::yellow));
    ASSERT_TRUE(h.Press(1016));
    EXPECT_EQ(State().testedNumber, 1);

    // The first and third marks lie inside the repainted area, x 3 to 636 and y 3 to 393; the
    // second and fourth lie just outside its left and bottom edges. Marks that survive show that
    // nothing more was repainted.
    for (plat::Point p : {plat::Point{300, 200}, {2, 200}, {636, 393}, {300, 394}})
        testing::Scribble(h, p, color::black);
    // Commands from 601 on choose a number directly, as 600 plus the number.
    h.Command(607);
    EXPECT_EQ(State().testedNumber, 7);
    EXPECT_EQ(testing::SurfacePixel(h, {300, 200}), color::lightGrey);
    EXPECT_NE(testing::SurfacePixel(h, {636, 393}), color::black);
    EXPECT_EQ(testing::SurfacePixel(h, {2, 200}), color::black);
    EXPECT_EQ(testing::SurfacePixel(h, {300, 394}), color::black);
    EXPECT_TRUE(ShowsText(ClientOf(h), 205, 78, "  31.47", color::magenta));
    EXPECT_TRUE(ShowsText(ClientOf(h), 610, 3, " 7", color::yellow));
    EXPECT_EQ(h.ClientPixel(597, 262), color::magenta);
}

// Number UP and Number DOWN show, from the views the screen worked out while it waited for
// input, what it shows when the number is chosen from the menu: through the wrap at 44 and
// back, and both ways from one number.
TEST(RegressionAnalysis, SteppedNumbersShowWhatChoosingThemShows) {
    // Takes just the area that a change of number repaints, the same bounds as in the test above.
    auto chart = [](AppHarness& h) {
        std::vector<plat::Color> pixels;
        for (int y = 3; y < 394; ++y)
            for (int x = 3; x < 637; ++x) pixels.push_back(h.ClientPixel(x, y));
        return pixels;
    };
    const int up = 1016, down = 1015;
    // Starting from 1 the numbers run 2, 3, 2, 1, 44, 43, 44, 1, 44, so the wrap is crossed in
    // both directions and the direction turns several times.
    const std::vector<int> steps = {up, up, down, down, down, down, up, up, down};
    // Each prefix of the steps is replayed from a new start, so the first failing count names the
    // step that went wrong.
    for (std::size_t count = 1; count <= steps.size(); ++count) {
        std::vector<plat::Color> stepped;
        int number = 0;
        {
            // This block ends the first harness before the second is built. The number and pixels
            // are carried out of it, because State() describes the new harness afterwards.
            AppHarness h;
            ASSERT_TRUE(h.Press(1001));
            for (std::size_t k = 0; k < count; ++k) ASSERT_TRUE(h.Press(steps[k]));
            number = State().testedNumber;
            stepped = chart(h);
        }
        AppHarness chosen;
        ASSERT_TRUE(chosen.Press(1001));
        chosen.Command(600 + number);
        ASSERT_EQ(State().testedNumber, number);
        EXPECT_TRUE(stepped == chart(chosen)) << count << " steps, at " << number;
    }
}

// The screen keeps its view between paints: it must follow the tested number and every change
// of the table, and give what computing on the spot gives.
TEST(RegressionAnalysis, KeptViewFollowsTheNumberAndTheTable) {
    RecentDraws recent(testing::DeliveredHistory());
    RegressionView view;
    // Computes everything anew from the table as it stands and compares it with the kept view. The
    // right ends of the lines are left out, as they depend on the period alone.
    auto fresh = [&](int number) {
        const RegressionAnalysis a = AnalyzeRegression(recent, number);
        if (view.testedNumber != number || view.analysis.drawn != a.drawn) return false;
        for (int p = kPastTwoYears; p <= kPastSixWeeks; ++p) {
            const std::array<RowText, 9> texts = RegressionRowTexts(a.fits[p], p);
            for (std::size_t k = 0; k < texts.size(); ++k)
                if (view.texts[p][k].text != texts[k].text) return false;
            if (view.lines[p].from != LineOfFit(a.fits[p], p).from) return false;
        }
        return true;
    };
    // The repeated 7 tries an update with nothing changed, and the return to 1 shows that results
    // of an earlier number don't linger.
    for (int number : {1, 7, 7, 44, 1}) {
        UpdateRegressionView(view, recent, number);
        EXPECT_TRUE(fresh(number)) << number;
    }
    // The number stays 1 while rows change in place, so a view that watched only the number would
    // keep old texts. Number 1 goes from no hit in these twelve draws to twelve.
    for (int r = 197; r <= 208; ++r) recent.Row(r)[0] = 1;
    UpdateRegressionView(view, recent, 1);
    EXPECT_TRUE(fresh(1)) << "rows changed";
    recent.Rebuild(testing::DeliveredHistory());
    UpdateRegressionView(view, recent, 1);
    EXPECT_TRUE(fresh(1)) << "rebuilt";
}

// A paint clipped to any part of the chart shows there what the whole paint shows and
// writes nothing outside the clip, whether or not the clip holds all the rows of the draw
// lines (which are then painted as copies of their first row).
TEST(RegressionAnalysis, AClippedPaintShowsWhatTheWholeShowsWithinTheClipAlone) {
    const RecentDraws recent(testing::DeliveredHistory());
    // A colour to recognise pixels that no paint has written.
    constexpr plat::Color kUntouched = 0x123456;
    // An origin away from zero brings out any mix-up of client and surface coordinates; the clip
    // is given in client coordinates and moved by the same offset.
    const plat::Point origin{3, 40};
    auto paint = [&](plat::Rect clip) {
        plat::Surface surface = plat::Surface::Spaced(646, 520, kUntouched);
        plat::DeviceContext dc(surface, origin, clip.Offset(origin));
        PaintRegression(dc, recent, 7);
        return surface;
    };
    const plat::Surface whole = paint({0, 0, 640, 480});
    // Draw lines fill rows 95 to 365, and the bottom of a rectangle is exclusive, so {0, 95, 640,
    // 366} holds them exactly. Its neighbours lose the first or last row or add one on each side.
    // Others are a single column, bands above and below the lines, and a rectangle of no width,
    // where nothing may be written.
    const plat::Rect clips[] = {{3, 3, 637, 394},   {0, 95, 640, 366},  {0, 96, 640, 366},
                                {0, 95, 640, 365},  {0, 94, 640, 367},  {100, 0, 101, 480},
                                {0, 0, 640, 95},    {0, 366, 640, 480}, {5, 120, 300, 200},
                                {300, 95, 300, 366}};
    for (const plat::Rect& clip : clips) {
        const plat::Surface part = paint(clip);
        const plat::Rect shown = clip.Offset(origin);
        // Counts wrong pixels over the whole surface, both inside and outside the clip, so a bad
        // clip gives one failure instead of thousands.
        int wrong = 0;
        for (int y = 0; y < part.Height(); ++y)
            for (int x = 0; x < part.Width(); ++x)
                wrong += part.GetPixel(x, y) !=
                         (shown.Contains({x, y}) ? whole.GetPixel(x, y) : kUntouched);
        EXPECT_EQ(wrong, 0) << clip.left << "," << clip.top << "-" << clip.right << ","
                            << clip.bottom;
    }
}

TEST(RegressionAnalysis, LevelFitShowsZeroWithoutASign) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1001));
    // Chooses number 24, whose third period is the level fit of kDelivered.
    h.Command(624);
    const int y = RegressionRowY(3);
    EXPECT_TRUE(ShowsText(ClientOf(h), 205, y, "   0.00", color::grey));
    EXPECT_TRUE(ShowsText(ClientOf(h), 310, y, "  0.0000", color::grey));
    EXPECT_TRUE(ShowsText(ClientOf(h), 370, y, "{ 0.000%}", color::grey));
}

TEST(RegressionAnalysis, DrawnInEveryRecentDrawShowsOneHundredWithoutItsPercentSign) {
    // Rows start without number 1, so writing it into the first place of the last twelve makes
    // those its only hits.
    RecentDraws recent = testing::RowsWithout1And2();
    for (int r = 197; r <= 208; ++r) recent.Row(r)[0] = 1;
    AppHarness h(testing::ImageOfRows(recent));
    ASSERT_TRUE(h.Press(1001));
    EXPECT_TRUE(ShowsText(ClientOf(h), 510, 78, "100.00", color::magenta));
    const int end = 510 + testing::TextWidth("100.00");
    // From the end of "100.00" to x = 570, where the next text begins, no pixel of the row's
    // colour may appear; a percent sign would stand there.
    EXPECT_EQ(testing::CountColor(ClientOf(h), {end, 78, 570, 94}, color::magenta), 0);
    EXPECT_TRUE(ShowsText(ClientOf(h), 310, 78, "  --.---", color::magenta));
    EXPECT_TRUE(ShowsText(ClientOf(h), 370, 78, "{--.---%}", color::magenta));
}

TEST(RegressionAnalysis, RisingFitOfTheLastTwoDrawsIsDrawnFromBelow) {
    RecentDraws recent = testing::RowsWithout1And2();
    recent.Row(207)[0] = 1;
    recent.Row(208)[0] = 1;
    AppHarness h(testing::ImageOfRows(recent));
    ASSERT_TRUE(h.Press(1001));
    // Same hits as the synthetic late fit, so the left end is expected at its computed point (597,
    // 386).
    EXPECT_EQ(h.ClientPixel(597, 386), color::magenta);
    EXPECT_EQ(h.ClientPixel(628, 161), color::magenta);
    EXPECT_TRUE(ShowsText(ClientOf(h), 205, 78, "  69.93", color::magenta));
}

TEST(RegressionAnalysis, FallingFitRunsFromAboveTheWindowOverTheEarlierRows) {
    RecentDraws recent = testing::RowsWithout1And2();
    recent.Row(197)[0] = 1;
    recent.Row(198)[0] = 1;
    AppHarness h(testing::ImageOfRows(recent));
    ASSERT_TRUE(h.Press(1001));
    EXPECT_TRUE(ShowsText(ClientOf(h), 205, 78, " -69.93", color::magenta));
    EXPECT_EQ(h.ClientPixel(628, 161), color::magenta);
    // Drawn after all five rows, the line lies on top of their "{13.64%}" texts.
    EXPECT_GT(testing::CountColor(ClientOf(h), {600, 18, 625, 78}, color::magenta), 20);
}

}  // namespace
}  // namespace sortaval
