// The random numbers screen: the set in ascending order, each number in its box in block
// digits, and a new set for each press of "Generate New Random Numbers".
#include <algorithm>
#include <set>
#include <sstream>

#include "AppHarness.h"
#include "ScreenProbe.h"
#include "analyses/RandomAnalysis.h"

namespace sortaval {
namespace {

using testing::AppHarness;
using testing::ClientPixels;
using testing::Hex;

constexpr plat::Color kGrey = 0xC0C0C0;
// Box and digit colours by position in the sorted set.
constexpr plat::Color kBoxColour[6] = {0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF00FF, 0x0000FF, 0xFF0000};
constexpr plat::Color kDigitColour[6] = {0xFF0000, 0x007FFF, 0xFF00FF,
                                         0x00FFFF, 0x00FF00, 0x0000FF};

// The digits as they must look, rows top to bottom.
constexpr const char* kPictures[10] = {
    "### #.# #.# #.# #.# #.# ###", ".#. .#. .#. .#. .#. .#. .#.", "### #.# ..# .#. #.. #.. ###",
    "### #.# ..# .## ..# #.# ###", "#.. #.# #.# ### ..# ..# ..#", "### #.. #.. ### ..# #.# ###",
    "### #.# #.. #.. ### #.# ###", "### ..# ..# .#. .#. #.. #..", "### #.# ### .#. ### #.# ###",
    "### #.# ### ..# ..# #.# ###",
};

// Box j shows number n: its border in the box colour, each filled cell of the digits a block
// of 10 x 20 pixels in the digit colour and every other cell light grey. A number below 10
// leaves the left-hand (tens) place empty.
::testing::AssertionResult BoxShows(const ClientPixels& pixel, int j, int n) {
    const int y0 = j % 2 == 0 ? 0 : 198;
    auto failure = [&](const char* what, int x, int y) {
        return ::testing::AssertionFailure() << "box " << j << " (" << n << "): " << what << " at ("
                                             << x << ", " << y << ") is " << Hex(pixel(x, y));
    };
    for (auto [x, y] :
         {std::pair{100 * j + 8, y0 + 95}, {100 * j + 69, y0 + 10}, {100 * j + 69, y0 + 179}})
        if (pixel(x, y) != kBoxColour[j]) return failure("border", x, y);
    for (auto [x, y] :
         {std::pair{100 * j + 11, y0 + 13}, {100 * j + 70, y0 + 100}, {100 * j + 126, y0 + 176}})
        if (pixel(x, y) != kGrey) return failure("inside", x, y);
    const int digits[2] = {n >= 10 ? n / 10 : -1, n % 10};
    const int bases[2] = {100 * j + 37, 100 * j + 80};
    for (int place = 0; place < 2; ++place)
        for (int k = 0; k < 7; ++k)
            for (int c = 0; c < 3; ++c) {
                const bool filled =
                    digits[place] >= 0 && kPictures[digits[place]][4 * k + c] == '#';
                const plat::Color expected = filled ? kDigitColour[j] : kGrey;
                const int x0 = bases[place] + 10 * c;
                for (auto [x, y] : {std::pair{x0 - 3, y0 + 19 * k + 29},
                                    {x0 + 6, y0 + 19 * k + 46},
                                    {x0 + 1, y0 + 19 * k + 37}})
                    if (pixel(x, y) != expected)
                        return failure(filled ? "filled cell" : "empty cell", x, y);
                // The block's last row, which the block of the row below overlaps.
                const bool below =
                    k < 6 && digits[place] >= 0 && kPictures[digits[place]][4 * (k + 1) + c] == '#';
                if (pixel(x0, y0 + 19 * k + 47) != (filled || below ? kDigitColour[j] : kGrey))
                    return failure("last row of a cell", x0, y0 + 19 * k + 47);
            }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsSet(const ClientPixels& pixel, const RandomSet& set) {
    for (int j = 0; j < 6; ++j)
        if (auto r = BoxShows(pixel, j, set[j]); !r) return r;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsAscendingSetOfSix(const RandomSet& set) {
    const std::set<int> numbers(set.begin(), set.end());
    if (numbers.size() != 6 || *numbers.begin() < 1 || *numbers.rbegin() > 44 ||
        !std::is_sorted(set.begin(), set.end()))
        return ::testing::AssertionFailure()
               << "set " << +set[0] << " " << +set[1] << " " << +set[2] << " " << +set[3] << " "
               << +set[4] << " " << +set[5];
    return ::testing::AssertionSuccess();
}

TEST(RandomScreen, StartUpSetIsShownAscending) {
    AppHarness h;
    RandomSet drawn = State().randomSet;
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 6u);
    State().testedNumber = 30;
    State().timePeriod = 4;
    ASSERT_TRUE(h.Press(1009));
    EXPECT_EQ(State().currentScreen, kRandomScreen);
    EXPECT_EQ(h.Front()->Text(), "Random Numbers Generator");
    EXPECT_EQ(State().testedNumber, 30);
    EXPECT_EQ(State().timePeriod, 4);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(State().randomSet, drawn);
    EXPECT_TRUE(ShowsSet(ClientOf(h), drawn));
    for (int x : {0, 1, 2, 635, 637}) EXPECT_EQ(h.ClientPixel(x, 200), 0xFF00FFu) << x;
    ASSERT_NE(h.Front()->GetMenu(), nullptr);
    EXPECT_TRUE(h.Front()->GetMenu()->IsEnabled(118));

    struct ButtonCase {
        int id;
        const char* text;
        plat::Rect rect;
    };
    const ButtonCase buttons[] = {{1019, "Generate New Random Numbers", {7, 386, 417, 436}},
                                  {1013, "Exit", {417, 386, 632, 436}}};
    const auto& children = h.Front()->Children();
    ASSERT_EQ(children.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(children[i]->Id(), buttons[i].id);
        EXPECT_EQ(children[i]->Text(), buttons[i].text);
        EXPECT_EQ(children[i]->WindowRect(), buttons[i].rect);
        EXPECT_FALSE(children[i]->HasStyle(plat::kDefaultButton));
    }
}

TEST(RandomScreen, SingleDigitsStandInTheRightHandPlace) {
    AppHarness h;
    State().randomSet = {44, 3, 22, 9, 37, 10};
    ASSERT_TRUE(h.Press(1009));
    const RandomSet sorted{3, 9, 10, 22, 37, 44};
    EXPECT_EQ(State().randomSet, sorted);
    // 3 in the upper row, 9 in the lower row, both with the tens place empty.
    EXPECT_TRUE(ShowsSet(ClientOf(h), sorted));
}

TEST(RandomScreen, EachPressGivesANewSetAndRepaintsOnlyTheBoxes) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1009));
    plat::Window* screen = h.Front();
    const plat::Point o = screen->ClientRectInSurface().TopLeft();
    auto mark = [&](int x, int y) {
        screen->BackingSurface().SetPixel(o.x + x, o.y + y, 0x000000);
    };
    // The marks are looked at where the screen paints, in its own surface: the screen shows
    // only what was damaged.
    auto painted = [&](int x, int y) {
        return screen->BackingSurface().GetPixel(o.x + x, o.y + y);
    };
    std::set<RandomSet> seen;
    for (int press = 0; press < 12; ++press) {
        mark(150, 190);  // between the rows of boxes: the paint does not erase it
        mark(1, 200);    // the frame, outside the repainted area
        mark(20, 20);    // inside box 0, cleared by its box
        ASSERT_TRUE(h.Press(1019));
        const RandomSet& set = State().randomSet;
        ASSERT_TRUE(IsAscendingSetOfSix(set)) << "press " << press;
        ASSERT_TRUE(ShowsSet(ClientOf(h), set)) << "press " << press;
        EXPECT_EQ(painted(150, 190), 0x000000u);
        EXPECT_EQ(painted(1, 200), 0x000000u);
        EXPECT_EQ(painted(20, 20), kGrey);
        EXPECT_EQ(h.ClientPixel(20, 20), kGrey);
        seen.insert(set);
    }
    EXPECT_GT(seen.size(), 10u);
}

std::vector<RandomSet> ReportedSets(const std::string& out) {
    std::vector<RandomSet> sets;
    const std::string key = "\"randomSet\":[";
    for (auto at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
        std::istringstream in(out.substr(at + key.size()));
        RandomSet set{};
        for (auto& n : set) {
            int value = 0;
            char comma;
            in >> value >> comma;
            n = static_cast<std::uint8_t>(value);
        }
        sets.push_back(set);
    }
    return sets;
}

// Rendered by the sortaval-headless program: the set it reports is the one its screen shows,
// and a seed gives the same sets on every run.
TEST(RandomRendering, HeadlessProgramShowsTheSetItReports) {
    testing::HeadlessSession session(testing::DeliveredImage());
    const std::string script = "button \"Random Generator\"\nstate\nshot " +
                               session.File("first.png") +
                               "\nbutton \"Generate New Random Numbers\"\nstate\nshot " +
                               session.File("second.png") + "\n";
    auto out = session.Run(script, 2024);
    ASSERT_TRUE(out);
    const std::vector<RandomSet> sets = ReportedSets(*out);
    ASSERT_EQ(sets.size(), 2u) << *out;
    const char* shots[2] = {"first.png", "second.png"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(IsAscendingSetOfSix(sets[i]));
        auto shot = session.Shot(shots[i]);
        ASSERT_TRUE(shot) << shots[i];
        EXPECT_TRUE(ShowsSet(testing::ClientOf(*shot), sets[i])) << shots[i];
    }
    EXPECT_NE(sets[0], sets[1]);
    auto again = session.Run(script, 2024);
    ASSERT_TRUE(again);
    EXPECT_EQ(ReportedSets(*again), sets);
}

}  // namespace
}  // namespace sortaval
