// The patterns screen: the row a click chooses, the header, and the marks of the latest 208
// draws in the indicated number's colour.
#include <algorithm>
#include <random>
#include <vector>

#include "AppHarness.h"
#include "ScreenProbe.h"
#include "analyses/PatternsAnalysis.h"
#include "screens/PatternsWindow.h"
#include "screens/Screens.h"

namespace sortaval {
namespace {

using testing::AppHarness;
using testing::ClientPixels;
using testing::Hex;
using testing::ShowsText;

constexpr plat::Color kYellow = 0x00FFFF;
constexpr plat::Color kPurple = 0x7F007F;
constexpr plat::Color kGrey = 0xC0C0C0;

// The client pixel of the front window in its own backing surface, as drawn so far.
plat::Color Drawn(AppHarness& h, int x, int y) {
    plat::Window* w = h.Front();
    plat::Point o = w->ClientRectInSurface().TopLeft();
    return w->BackingSurface().GetPixel(o.x + x, o.y + y);
}

void OpenPatterns(AppHarness& h, int testedNumber) {
    State().testedNumber = testedNumber;
    ASSERT_TRUE(h.Press(1005));
    ASSERT_EQ(State().currentScreen, kPatternsScreen);
}

// The mark of number n in draw column r: x = 3r + 5, y = 7n + 30 .. 7n + 35; a probe a
// pixel away from it on each side must be background.
::testing::AssertionResult MarkIs(const ClientPixels& pixel, int r, int n, plat::Color c) {
    const int x = 3 * r + 5;
    for (int y = 7 * n + 30; y <= 7 * n + 35; ++y)
        if (pixel(x, y) != c)
            return ::testing::AssertionFailure()
                   << "row " << r << " number " << n << " at y " << y << ": " << Hex(pixel(x, y))
                   << ", expected " << Hex(c);
    for (auto [px, py] : {std::pair{x + 1, 7 * n + 32}, {x + 2, 7 * n + 32}, {x, 7 * n + 36}})
        if (pixel(px, py) != kGrey)
            return ::testing::AssertionFailure()
                   << "row " << r << " number " << n << ": next to the mark at (" << px << ", "
                   << py << ") " << Hex(pixel(px, py));
    return ::testing::AssertionSuccess();
}

// Every mark of the picture for the given draws (the latest 208 of them in rows 1..208).
void ExpectPicture(const ClientPixels& pixel, const std::vector<DrawRecord>& draws, int indicated) {
    const int drawCount = static_cast<int>(draws.size());
    int yellow = 0;
    for (int r = 1; r <= kRingSlots; ++r) {
        const DrawRecord& draw = draws[static_cast<std::size_t>(IndexOfRow(drawCount, r))];
        for (int n = 1; n <= 44; ++n) {
            const bool drawn = std::find(draw.begin(), draw.end(), n) != draw.end();
            const plat::Color c = !drawn ? kGrey : n == indicated ? kYellow : kPurple;
            yellow += c == kYellow;
            ASSERT_TRUE(MarkIs(pixel, r, n, c));
        }
    }
    EXPECT_GT(yellow, 0) << "the indicated number " << indicated << " is in none of the draws";
}

TEST(PatternsScreen, ClickChoosesTheRowAnywhereAcrossThePicture) {
    struct Case {
        int x, y;
        int chosen;  // 0: the indicated number stays
    };
    const Case cases[] = {
        {320, 37, 0},   {320, 38, 1},   {5, 44, 1},    {630, 45, 2},  {100, 338, 43},
        {100, 339, 44}, {320, 345, 44}, {320, 346, 0}, {320, 370, 0}, {320, 10, 0},
    };
    constexpr int kBefore = 20;
    for (const Case& c : cases) {
        AppHarness h;
        OpenPatterns(h, kBefore);
        h.Click({1 + c.x, 39 + c.y});
        const int expected = c.chosen ? c.chosen : kBefore;
        EXPECT_EQ(State().testedNumber, expected) << "y = " << c.y;
        EXPECT_EQ(State().patternClickY, -1) << "y = " << c.y;
        EXPECT_TRUE(ShowsText(ClientOf(h), 604, 5, IndicatedNumberText(expected), kYellow))
            << "y = " << c.y;
        // A later repaint of the whole screen, as after a help box has covered it, keeps it.
        h.Front()->InvalidateAll(plat::Erase::Yes);
        h.desktop.ProcessPending();
        EXPECT_EQ(State().testedNumber, expected) << "y = " << c.y;
        ASSERT_NO_FATAL_FAILURE(ExpectPicture(ClientOf(h), History().Draws(), expected))
            << "y = " << c.y;
    }
}

TEST(PatternsScreen, HeaderWritesThreeCharacters) {
    AppHarness h;
    OpenPatterns(h, 7);
    auto pixel = ClientOf(h);
    EXPECT_EQ(IndicatedNumberText(7), " 7 ");
    EXPECT_EQ(IndicatedNumberText(12), "12 ");
    EXPECT_TRUE(ShowsText(pixel, 604, 5, " 7 ", kYellow));
    h.Click({1 + 300, 39 + 7 * 12 + 31});
    EXPECT_TRUE(ShowsText(pixel, 604, 5, "12 ", kYellow));
    // The shorter number covers the longer one completely.
    h.Click({1 + 300, 39 + 7 * 7 + 37});
    EXPECT_TRUE(ShowsText(pixel, 604, 5, " 7 ", kYellow));
}

TEST(PatternsScreen, FixedPartsOfThePicture) {
    AppHarness h;
    OpenPatterns(h, 1);
    auto pixel = ClientOf(h);
    EXPECT_EQ(h.Front()->Text(), "Patterns");
    EXPECT_EQ(State().timePeriod, 1);
    EXPECT_TRUE(ShowsText(pixel, 480, 5, "Indicated Number:", 0x00007F));
    EXPECT_TRUE(ShowsText(pixel, 7, 370, "<-Two Years Back", 0x7F0000));
    EXPECT_TRUE(ShowsText(pixel, 569, 370, "Present->", 0x7F0000));
    EXPECT_TRUE(ShowsText(pixel, 270, 370, "Two Year Draws", 0xFF0000));
    // One maroon tick under each draw column, y 357..362.
    for (int c = 1; c <= kRingSlots; ++c) {
        EXPECT_TRUE(testing::AllPixels(pixel, 3 * c + 5, 357, 3 * c + 6, 363, 0x00007F))
            << "tick " << c;
        EXPECT_EQ(pixel(3 * c + 5, 363), kGrey) << "tick " << c;
        EXPECT_EQ(pixel(3 * c + 6, 360), kGrey) << "tick " << c;
    }
    // The violet frame, three pixels wide, centred on x = 1 and x = 636.
    for (int x : {0, 1, 2, 635, 636, 637}) EXPECT_EQ(pixel(x, 200), 0xFF007Fu) << x;
    EXPECT_EQ(pixel(3, 200), kGrey);
    const plat::Menu* menu = h.Front()->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsEnabled(114));
}

TEST(PatternsScreen, EdgeColumnsHoldTheOldestAndTheLatestDraw) {
    // 22 is in both the oldest (row 1) and the latest (row 208) of the delivered 208 draws.
    AppHarness h;
    OpenPatterns(h, 22);
    auto pixel = ClientOf(h);
    for (int n : {12, 16, 29, 32, 39}) EXPECT_EQ(pixel(8, 7 * n + 32), kPurple) << n;
    for (int n : {10, 11, 18, 28, 36}) EXPECT_EQ(pixel(629, 7 * n + 32), kPurple) << n;
    EXPECT_EQ(pixel(8, 7 * 22 + 32), kYellow);
    EXPECT_EQ(pixel(629, 7 * 22 + 32), kYellow);
    EXPECT_EQ(pixel(8, 7 * 10 + 32), kGrey);
    EXPECT_EQ(pixel(629, 7 * 12 + 32), kGrey);
}

TEST(PatternsScreen, RedrawDrawsAtOnceAndRecoloursWithoutErasing) {
    AppHarness h;
    OpenPatterns(h, 10);
    plat::Window* screen = h.Front();
    // A pixel between two columns that no drawing of the screen covers.
    const plat::Point o = screen->ClientRectInSurface().TopLeft();
    screen->BackingSurface().SetPixel(o.x + 3 * 100 + 6, o.y + 200, 0x000000);
    State().patternClickY = 7 * 5 + 33;
    RedrawPattern(static_cast<AnalyzerWindow&>(*screen));
    // Drawn through the window's own context, with no paint cycle in between.
    EXPECT_FALSE(screen->HasInvalid());
    EXPECT_EQ(State().testedNumber, 5);
    EXPECT_EQ(State().patternClickY, -1);
    const RecentDraws& recent = Recent();
    int recoloured = 0;
    for (int r = 1; r <= kRingSlots; ++r) {
        if (recent.Contains(r, 10)) {
            EXPECT_EQ(Drawn(h, 3 * r + 5, 7 * 10 + 30), kPurple) << r;
        }
        if (recent.Contains(r, 5)) {
            EXPECT_EQ(Drawn(h, 3 * r + 5, 7 * 5 + 35), kYellow) << r;
        }
        recoloured += recent.Contains(r, 10) + recent.Contains(r, 5);
    }
    EXPECT_GT(recoloured, 20);
    EXPECT_EQ(Drawn(h, 3 * 100 + 6, 200), 0x000000u);
}

// Rendered by the sortaval-headless program: the picture of the delivered history, and of a
// history the test makes, with the indicated number chosen by a click.
// What a screen reader hears of the picture: the draws that hold the indicated number, the
// same draws the marks stand for.
TEST(PatternsScreen, DescriptionNamesTheDrawsHoldingTheIndicatedNumber) {
    AppHarness h;
    State().testedNumber = 17;
    const RecentDraws& recent = Recent();
    std::string rows;
    int count = 0;
    for (int r = 1; r <= kRingSlots; ++r)
        if (recent.Contains(r, 17)) rows += (count++ > 0 ? ", " : "") + std::to_string(r);
    ASSERT_GT(count, 0);
    const std::string text = DescribePatterns(State(), recent).description;
    EXPECT_NE(text.find("drawn in " + std::to_string(count) + " of"), std::string::npos) << text;
    EXPECT_NE(text.find(": draws " + rows + "."), std::string::npos) << text;
}

TEST(PatternsRendering, MarksOfTheHeadlessProgram) {
    std::mt19937 random(1995);
    std::vector<DrawRecord> made;
    for (int i = 0; i < 437; ++i) {
        std::vector<std::uint8_t> numbers(44);
        for (int n = 0; n < 44; ++n) numbers[n] = static_cast<std::uint8_t>(n + 1);
        std::shuffle(numbers.begin(), numbers.end(), random);
        DrawRecord draw;
        std::copy_n(numbers.begin(), 6, draw.begin());
        std::sort(draw.begin(), draw.end());
        made.push_back(draw);
    }
    std::string error;
    auto madeHistory = DrawHistory::FromDraws(made, error);
    ASSERT_TRUE(madeHistory) << error;
    const auto madeImage = testing::CopyOfImage();
    ASSERT_TRUE(HistoryStore::Save(madeImage, *madeHistory, error)) << error;
    auto delivered = HistoryStore::Load(testing::DeliveredImage(), error);
    ASSERT_TRUE(delivered) << error;

    struct Case {
        const char* what;
        std::filesystem::path image;
        std::vector<DrawRecord> draws;
        int number;
    };
    for (const Case& c : {Case{"delivered", testing::DeliveredImage(), delivered->Draws(), 33},
                          Case{"made", madeImage, made, 41}}) {
        testing::HeadlessSession session(c.image);
        const std::string script = "button \"Patterns\"\nclick 500 " +
                                   std::to_string(39 + 7 * c.number + 34) + "\nshot " +
                                   session.File("patterns.png") + "\nstate\n";
        auto out = session.Run(script);
        ASSERT_TRUE(out) << c.what;
        EXPECT_NE(out->find("\"testedNumber\":" + std::to_string(c.number) + ","),
                  std::string::npos)
            << *out;
        auto shot = session.Shot("patterns.png");
        ASSERT_TRUE(shot) << c.what;
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(ExpectPicture(testing::ClientOf(*shot), c.draws, c.number));
        EXPECT_TRUE(
            ShowsText(testing::ClientOf(*shot), 604, 5, IndicatedNumberText(c.number), kYellow));
    }
}

}  // namespace
}  // namespace sortaval
