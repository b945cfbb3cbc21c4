// The skipping habit table: the histogram of skips counted from the archive, and the screen
// that shows it.
#include <map>
#include <numeric>
#include <vector>

#include "AppHarness.h"
#include "ScreenProbe.h"
#include "analyses/SkippingAnalysis.h"
#include "gfx/Gfx.h"

namespace sortaval {
namespace {

using testing::AllPixels;
using testing::AppHarness;
using testing::ClientPixels;
using testing::ShowsText;

// Colours are written 0xBBGGRR: the low byte is red and the high byte blue, so 0x00FFFF is yellow
// and 0xFF0000 blue.
constexpr plat::Color kGrey = 0xC0C0C0;
constexpr plat::Color kPurple = 0x7F007F;
constexpr plat::Color kYellow = 0x00FFFF;
constexpr plat::Color kBlue = 0xFF0000;
constexpr plat::Color kRed = 0x0000FF;

// count draws in which 7 is drawn exactly at the indices of `at`.
std::vector<DrawRecord> ArchiveWithSevenAt(int count, const std::vector<int>& at) {
    // All draws start as 1 to 6, and the chosen ones are replaced by a draw with 7 in place of 6.
    // An index must lie in 0 to count - 1, since operator[] checks nothing; a repeated index does
    // no harm.
    std::vector<DrawRecord> draws(static_cast<std::size_t>(count), DrawRecord{1, 2, 3, 4, 5, 6});
    for (int i : at) draws[static_cast<std::size_t>(i)] = DrawRecord{1, 2, 3, 4, 5, 7};
    return draws;
}

// Cells that are not listed stay 0, so an equality check also proves that nothing else was
// counted. The keys are cells from 0 to 99, with longer skips already folded into 99.
SkipHistogram Expected(const std::map<int, int>& entries) {
    SkipHistogram h{};
    for (auto [skip, count] : entries) h[static_cast<std::size_t>(skip)] = count;
    return h;
}

// A counted skip adds 1 to one cell, so the sum is the number of skips whatever their lengths.
int Sum(const SkipHistogram& h) {
    return std::accumulate(h.begin(), h.end(), 0);
}

TEST(SkipCounting, SkipsOfAMadeArchive) {
    struct Case {
        const char* what;
        int count;
        std::vector<int> at;
        int period;
        std::map<int, int> expected;
    };
    // A skip belongs to the period in which it ends, and is counted at full length even if it
    // began earlier. In the case of 300 draws, period 1 covers indices 92 to 299: the draw at 50
    // is outside, those at 100 and 150 each end a skip of 49, the one at 260 ends a skip of 109
    // that goes to cell 99, and the 39 draws after it are the running skip.
    const Case cases[] = {
        {"the running skip counts whatever the period", 60, {5, 20, 29}, 5, {{30, 1}}},
        {"drawn in the latest draw: no running skip", 60, {10, 59}, 5, {{48, 1}}},
        {"two draws in a row give a skip of 0", 42, {40, 41}, 5, {{40, 1}, {0, 1}}},
        {"a skip of 98 has a cell of its own", 100, {0, 99}, 1, {{0, 1}, {98, 1}}},
        {"skips of 99 and more share the last cell", 301, {0, 100, 300}, 1, {{99, 2}}},
        {"exactly 99 goes to the last cell", 120, {0, 100}, 1, {{0, 1}, {99, 1}, {19, 1}}},
        {"never drawn: the whole archive is one running skip", 40, {}, 3, {{40, 1}}},
        {"never drawn in a long archive", 250, {}, 2, {{99, 1}}},
        {"skips ending before the period are left out",
         300,
         {50, 100, 150, 260},
         1,
         {{49, 2}, {99, 1}, {39, 1}}},
        {"whole archive: a draw at index 0 ends no counted skip", 10, {0, 5}, 6, {{4, 2}}},
        {"the same draws over a period longer than the archive", 10, {0, 5}, 1, {{0, 1}, {4, 2}}},
        {"whole archive: a draw at index 1 ends a skip of 1",
         10,
         {1, 5},
         6,
         {{1, 1}, {3, 1}, {4, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountSkips(ArchiveWithSevenAt(c.count, c.at), 7, c.period), Expected(c.expected))
            << c.what;

    // Each period takes exactly its last a draws: the draw a draws back is outside.
    const int lengths[] = {208, 104, 52, 26, 12};
    // With 300 draws, period 5 covers indices 288 to 299. 7 is drawn at 287, just outside, and at
    // 288, just inside: the second ends a skip of 0 and leaves a running skip of 11. One draw more
    // in the period would add the skip ending at 287 to cell 99; one fewer would lose the skip of
    // 0.
    for (int p = 1; p <= 5; ++p) {
        const int a = lengths[p - 1];
        // The second argument is the index of the latest draw, not the number of draws: 299 for an
        // archive of 300.
        EXPECT_EQ(SkipPeriodLength(p, 299), a);
        EXPECT_EQ(CountSkips(ArchiveWithSevenAt(300, {299 - a, 300 - a}), 7, p),
                  Expected({{0, 1}, {std::min(a - 1, 99), 1}}))
            << "period " << p;
    }
    // Period 6 is as long as the latest index, so it reaches back to index 1 and leaves out the
    // draw at index 0.
    EXPECT_EQ(SkipPeriodLength(6, 698), 698);
}

TEST(SkipCounting, DeliveredArchive) {
    std::string error;
    auto delivered = HistoryStore::Load(testing::DeliveredImage(), error);
    ASSERT_TRUE(delivered) << error;
    const std::vector<DrawRecord>& all = delivered->Draws();
    ASSERT_EQ(all.size(), 699u);
    // Counts the draws from index `from` to the end that contain n; a draw adds at most 1.
    auto occurrences = [&all](int n, int from) {
        int k = 0;
        for (int i = from; i < static_cast<int>(all.size()); ++i)
            k += std::find(all[i].begin(), all[i].end(), n) != all[i].end();
        return k;
    };
    // The numbers of the latest draw (index 698) have no running skip: exactly the skips that
    // end in the period are counted.
    EXPECT_EQ(all[698], (DrawRecord{10, 11, 18, 22, 28, 36}));
    // The period starts at 698 - length + 1, which is 687 for period 5 (12 draws) and 1 for period
    // 6. One skip ends at each drawing of n from there on, so the two counts must agree.
    for (int n : {10, 11, 18, 22, 28, 36})
        for (int p = 1; p <= 6; ++p)
            EXPECT_EQ(Sum(CountSkips(all, n, p)),
                      occurrences(n, 698 - SkipPeriodLength(p, 698) + 1))
                << n << " period " << p;
    // The numbers of the first draw: over the whole archive their first counted skip ends at
    // their second draw; none of them is in the latest draw, so a running skip is added.
    EXPECT_EQ(all[0], (DrawRecord{8, 19, 35, 39, 42, 43}));
    for (int n : {8, 19, 35, 39, 42, 43}) {
        const SkipHistogram h = CountSkips(all, n, 6);
        // The - 1 takes away the draw at index 0, which ends no counted skip, and the + 1 is the
        // running skip. They are written out although they cancel, as they stand for different
        // draws.
        EXPECT_EQ(Sum(h), occurrences(n, 0) - 1 + 1) << n;
        // The search has no end check: it relies on each of these numbers being drawn again later
        // in the archive. A second drawing at index 4 would mean a skip of 3, hence second - 1
        // below.
        int second = 1;
        while (std::find(all[second].begin(), all[second].end(), n) == all[second].end()) ++second;
        EXPECT_GE(h[std::min(second - 1, 99)], 1) << n;
        // Counted over a period that reaches index 0, the first draw would add a skip of 0.
        EXPECT_EQ(CountSkips(std::span(all).first(200), n, 1)[0],
                  CountSkips(std::span(all).first(200), n, 6)[0] + 1)
            << n;
    }
}

// Every cell: a count in purple, right-aligned in three characters, or blank; the tested
// number, the period caption and, for the whole archive, the count of draws.
void ExpectTable(const ClientPixels& pixel, const SkipHistogram& h, int number, int period,
                 int drawCount) {
    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    const int textHeight = plat::Font::System().Height();
    for (int r = 0; r <= 9; ++r)
        for (int c = 0; c <= 9; ++c) {
            // The row gives the tens of the skip and the column its units: a skip of 48 is in row
            // 4, column 8, with its text at x = 467, y = 190.
            const int count = h[static_cast<std::size_t>(10 * r + c)];
            const int x = 40 * c + 147, y = 30 * r + 70;
            if (count > 0)
                ASSERT_TRUE(ShowsText(pixel, x, y, gfx::RightAligned(count, 3), kPurple))
                    << "cell " << 10 * r + c;
            else
                ASSERT_TRUE(AllPixels(pixel, x, y, x + 25, y + textHeight, kGrey))
                    << "cell " << 10 * r + c;
        }
    EXPECT_TRUE(ShowsText(pixel, 610, 7, gfx::RightAligned(number, 2) + "  ", kYellow));
    EXPECT_TRUE(ShowsText(pixel, 240, 7, SkipPeriodCaption(period), kBlue));
    // The count of draws belongs to the whole-archive caption only. For the other periods its
    // place must be plain background, which also catches a count left behind by a change of
    // period.
    if (period == kSinceFirstDraw)
        EXPECT_TRUE(ShowsText(pixel, 200, 7, std::to_string(drawCount), kYellow));
    else
        EXPECT_TRUE(AllPixels(pixel, 200, 7, 240, 7 + textHeight, kGrey));
}

TEST(SkippingScreen, GridHeadingsAndButtons) {
    AppHarness h;
    // Set to something other than 1 beforehand, so that the check below shows that opening the
    // screen resets the period.
    State().timePeriod = 4;
    ASSERT_TRUE(h.Press(1008));
    EXPECT_EQ(State().currentScreen, kSkippingScreen);
    EXPECT_EQ(State().timePeriod, 1);
    auto pixel = ClientOf(h);
    for (int i = 0; i <= 9; ++i) {
        EXPECT_TRUE(ShowsText(pixel, 40 * i + 156, 40, std::to_string(i), 0x000000));
        // Lines for i = 0 would lie at x = 138 and y = 62, inside the red border, so there are no
        // blue ones to look for.
        if (i == 0) continue;
        EXPECT_TRUE(ShowsText(pixel, 111, 30 * i + 70, std::to_string(10 * i), 0x000000));
        // Width 2 lines: two pixels, the line's own and the one before.
        EXPECT_TRUE(AllPixels(pixel, 142, 30 * i + 62, 146, 30 * i + 64, kBlue)) << i;
        EXPECT_TRUE(AllPixels(pixel, 40 * i + 138, 200, 40 * i + 140, 205, kBlue)) << i;
    }
    // The red border, width 5, drawn over the grid lines where they meet it.
    for (int y : {30, 34, 60, 64, 361, 365}) EXPECT_EQ(pixel(300, y), kRed) << y;
    // Each value is the first or last pixel of a line five pixels wide: 96 to 100, 136 to 140 and
    // 537 to 541 here, and 30 to 34, 60 to 64 and 361 to 365 for the horizontal ones.
    for (int x : {96, 100, 136, 140, 537, 541}) EXPECT_EQ(pixel(x, 250), kRed) << x;
    EXPECT_EQ(pixel(179, 62), kRed);
    EXPECT_EQ(pixel(138, 93), kRed);
    // One pixel outside the border is still background, so the line is no wider than five.
    EXPECT_EQ(pixel(300, 29), kGrey);
    EXPECT_EQ(pixel(95, 250), kGrey);
    for (int x : {0, 2, 635}) EXPECT_EQ(pixel(x, 200), kRed) << x;
    EXPECT_TRUE(ShowsText(pixel, 500, 7, "Tested Number:", 0x7F0000));
    const plat::Menu* menu = h.Front()->GetMenu();
    ASSERT_NE(menu, nullptr);
    for (int command : {101, 106, 117, 601, 644}) EXPECT_TRUE(menu->IsEnabled(command)) << command;

    struct ButtonCase {
        int id;
        const char* text;
        plat::Rect rect;
    };
    // Listed in the order of the window's children, which the loop compares by index. The buttons
    // meet edge to edge, at x = 215 and 423.
    const ButtonCase buttons[] = {{1015, "Number DN", {7, 395, 215, 435}},
                                  {1016, "Number UP", {215, 395, 423, 435}},
                                  {1013, "Exit", {423, 395, 632, 435}}};
    const auto& children = h.Front()->Children();
    ASSERT_EQ(children.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(children[i]->Id(), buttons[i].id);
        EXPECT_EQ(children[i]->Text(), buttons[i].text);
        EXPECT_EQ(children[i]->WindowRect(), buttons[i].rect);
        EXPECT_FALSE(children[i]->HasStyle(plat::kDefaultButton));
    }
}

TEST(SkippingScreen, CellsFollowTheNumberAndThePeriodAtOnce) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1008));
    auto pixel = ClientOf(h);
    plat::Window* screen = h.Front();
    // A grid-line pixel marked black: the table is redrawn by itself, without a paint of the
    // screen, which would restore the line.
    const plat::Point o = screen->ClientRectInSurface().TopLeft();
    screen->BackingSurface().SetPixel(o.x + 144, o.y + 93, 0x000000);

    struct Step {
        bool isButton;
        int key;
        int number, period;
    };
    // Commands 601 to 644 choose the number and 101 to 106 the period; either leaves the other as
    // it was. The buttons move the number by one and keep the period, so 1016 takes 17 to 18 while
    // period 5 stays.
    const Step steps[] = {
        {false, 617, 17, 1}, {false, 106, 17, 6}, {false, 105, 17, 5}, {true, 1016, 18, 5},
        {false, 106, 18, 6}, {true, 1015, 17, 6}, {false, 644, 44, 6}, {false, 101, 44, 1},
    };
    // The screen opens with number 1 and period 1, so this is the table on display before the
    // first step.
    SkipHistogram previous = CountSkips(History().Draws(), 1, 1);
    ASSERT_NO_FATAL_FAILURE(ExpectTable(pixel, previous, 1, 1, 699));
    int dropped = 0;
    for (const Step& s : steps) {
        if (s.isButton)
            ASSERT_TRUE(h.Press(s.key));
        else
            h.Command(s.key);
        ASSERT_EQ(State().testedNumber, s.number);
        ASSERT_EQ(State().timePeriod, s.period);
        const SkipHistogram now = CountSkips(History().Draws(), s.number, s.period);
        SCOPED_TRACE(s.key);
        ASSERT_NO_FATAL_FAILURE(ExpectTable(pixel, now, s.number, s.period, 699));
        // Counts the cells that go from a number to blank. Only these show that old digits are
        // erased and not merely drawn over.
        for (int e = 0; e < kSkipEntries; ++e) dropped += previous[e] > 0 && now[e] == 0;
        previous = now;
        EXPECT_EQ(pixel(144, 93), 0x000000u);
    }
    // Guards the test itself: without enough such cells, a table that never erased anything could
    // pass.
    EXPECT_GT(dropped, 5) << "no cell dropped to 0 on the way";
}

TEST(SkippingScreen, DrawAddedBySavingIsCounted) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1008));
    std::string error;
    auto saved = History().WithNewDraw(DrawRecord{1, 2, 3, 4, 5, 6}, error);
    ASSERT_TRUE(saved) << error;
    // Puts the longer history in place of the running one while the screen is open; the commands
    // below must then count from it.
    InstallHistory(std::move(*saved), Data().storePath);
    ASSERT_EQ(State().drawCount, 700);
    // 10 was in draw 698 and is not in the new draw 699: its skip of 1 now runs.
    h.Command(610);
    h.Command(106);
    const SkipHistogram counted = CountSkips(History().Draws(), 10, 6);
    // The whole-archive period starts at index 1 for 699 and for 700 draws alike, so the new draw
    // can only add the running skip. A shorter period would also move its start by one and might
    // drop a skip.
    SkipHistogram before = CountSkips(std::span(History().Draws()).first(699), 10, 6);
    ++before[1];
    ASSERT_EQ(counted, before);
    ASSERT_NO_FATAL_FAILURE(ExpectTable(ClientOf(h), counted, 10, 6, 700));
}

// Rendered by the sortaval-headless program.
TEST(SkippingRendering, TablesOfTheHeadlessProgram) {
    testing::HeadlessSession session(testing::DeliveredImage());
    // The commands run in order on one screen: the first shot shows the period the screen opens
    // with, and number 17 stays chosen for the other two.
    const std::string script =
        "button \"Skipping Habit Table\"\n"
        "menu \"Number to Test\" \" 15  16  17  18  19  20  21\" \"17\"\n"
        "shot " +
        session.File("p1.png") +
        "\n"
        "menu \"Time Period\" \"Since January 27, 1990\"\n"
        "shot " +
        session.File("p6.png") +
        "\n"
        "menu \"Time Period\" \"Past 6 Weeks\"\n"
        "shot " +
        session.File("p5.png") + "\n";
    ASSERT_TRUE(session.Run(script));
    std::string error;
    auto history = HistoryStore::Load(testing::DeliveredImage(), error);
    ASSERT_TRUE(history) << error;
    // The pairs follow the order of the shots in the script. The expected counts are made here
    // from the same delivered image that the session was given.
    for (auto [file, period] : {std::pair{"p1.png", 1}, {"p6.png", 6}, {"p5.png", 5}}) {
        auto shot = session.Shot(file);
        ASSERT_TRUE(shot) << file;
        const SkipHistogram h = CountSkips(history->Draws(), 17, period);
        SCOPED_TRACE(file);
        ASSERT_NO_FATAL_FAILURE(ExpectTable(testing::ClientOf(*shot), h, 17, period, 699));
    }
}

}  // namespace
}  // namespace sortaval
