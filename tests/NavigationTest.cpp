// Moving through the draws on the three date screens (screens/Navigation.h): the moves and their
// bounds, the buttons and the clicks on days, and the screens that follow the store.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "AnalysisScreenProbe.h"
#include "HistoryFixtures.h"
#include "screens/Screens.h"
#include "gfx/Gfx.h"
#include "screens/Navigation.h"
#include "screens/CalendarView.h"
#include "history/Calendar.h"

namespace sortaval {
namespace {

using namespace testing;

TEST(Navigation, MovesAndBoundsOfTheThreeDateScreens) {
    struct Case {
        int screen;
        NavigationState start;
        int command;
        int draw;  // selectedDraw after the command
        int row;   // selectedRow after it
    };
    // Screens 5 and 8 on the delivered store (drawLimit 699) or a grown one; screen 7 opened on
    // the delivered store (entryDrawCount 699).
    auto archive = [](int s, int limit = 699) { return NavigationState{s, 0, limit, 0}; };
    // Row and draw move together on screen 7: draw = 490 + row with 699 draws. Row 1 is draw 491,
    // row 208 is the last stored draw 698, and row 209 is draw 699, the place of a draw not yet
    // entered.
    auto recent = [](int row) { return NavigationState{699 - 209 + row, row, 0, 699}; };
    // A step that would pass a bound stops at it: 691 + 8 is 699, which becomes 698 when the limit
    // is 699. The 30x commands go back and the 40x ones ahead by 100, 200, 500 and 1000 in the
    // order of their last digit, so 302 takes 450 to 250 and 403 takes 100 to 600.
    const Case cases[] = {
        {5, archive(698), 1022, 698, 0},
        {5, archive(698), 1026, 698, 0},
        {5, archive(690), 1024, 698, 0},
        {5, archive(691), 1024, 698, 0},
        {5, archive(689), 1024, 697, 0},
        {5, archive(698), 1021, 697, 0},
        {5, archive(300), 1025, 0, 0},
        {8, archive(0), 1021, 0, 0},
        {8, archive(0), 1022, 1, 0},
        {8, archive(7), 1023, 0, 0},
        {8, archive(8), 1023, 0, 0},
        {8, archive(9), 1023, 1, 0},
        {8, archive(0), 1026, 698, 0},
        {5, archive(698), 304, 0, 0},
        {5, archive(0), 404, 698, 0},
        {5, archive(100), 301, 0, 0},
        {5, archive(99), 301, 0, 0},
        {5, archive(101), 301, 1, 0},
        {5, archive(598), 401, 698, 0},
        {5, archive(599), 401, 698, 0},
        {5, archive(597), 401, 697, 0},
        {8, archive(450), 302, 250, 0},
        {8, archive(100), 403, 600, 0},
        {8, archive(600), 303, 100, 0},
        {8, archive(198), 402, 398, 0},
        {8, archive(499), 402, 698, 0},
        // A store that grew: every draw is reachable.
        {5, archive(999, 2000), 404, 1999, 0},
        {5, archive(1000, 2000), 404, 1999, 0},
        {8, archive(1500, 2000), 304, 500, 0},
        {8, archive(1999, 2000), 1022, 1999, 0},
        {7, recent(208), 1022, 699, 209},
        {7, recent(209), 1022, 699, 209},
        {7, recent(201), 1024, 699, 209},
        {7, recent(202), 1024, 699, 209},
        {7, recent(200), 1024, 698, 208},
        {7, recent(9), 1023, 491, 1},
        {7, recent(8), 1023, 491, 1},
        {7, recent(10), 1023, 492, 2},
        {7, recent(1), 1021, 491, 1},
        {7, recent(2), 1021, 491, 1},
        {7, recent(1), 1026, 698, 208},
        {7, recent(209), 1021, 698, 208},
        // Screen 7 offers no "First Entered Draw" and no "Go" menus.
        {7, recent(100), 1025, 590, 100},
        {7, recent(100), 301, 590, 100},
        {7, recent(100), 404, 590, 100},
        // Other screens do not navigate.
        {2, archive(300), 1021, 300, 0},
        {11, archive(300), 1025, 300, 0},
    };
    for (const Case& c : cases) {
        const NavigationState after = Navigate(c.screen, c.start, c.command);
        EXPECT_EQ(after.selectedDraw, c.draw)
            << "screen " << c.screen << " from " << c.start.selectedDraw << " by " << c.command;
        EXPECT_EQ(after.selectedRow, c.row)
            << "screen " << c.screen << " from " << c.start.selectedDraw << " by " << c.command;
        // A move may change only the selection. The two counts that bound it must come back as
        // they went in.
        EXPECT_EQ(after.drawLimit, c.start.drawLimit);
        EXPECT_EQ(after.entryDrawCount, c.start.entryDrawCount);
    }
}

TEST(Navigation, DrawsTheCommandsReach) {
    struct Case {
        int screen;
        NavigationState start;
        int draw;
        int row;  // selectedRow once there, or -1 where the commands do not reach draw
    };
    auto archive = [](int s, int limit = 699) { return NavigationState{s, 0, limit, 0}; };
    // With a count of 1000 the draw is 791 + row, so row 1 is draw 792 and row 209 is draw 1000,
    // one past the last stored index 999.
    auto recent = [](int row, int count = 699) {
        return NavigationState{count - 209 + row, row, 0, count};
    };
    // Draw 490 exists in the store, yet screen 7 cannot reach it with 699 draws, since it would
    // need row 0. Draw 700 fails at the other end, where it would need row 210.
    const Case cases[] = {
        {5, archive(698), 0, 0},         {5, archive(698), 698, 0},
        {5, archive(698), 699, -1},      {5, archive(698), -1, -1},
        {8, archive(0), 698, 0},         {8, archive(0, 2000), 1999, 0},
        {8, archive(0, 2000), 2000, -1}, {7, recent(208), 699, 209},
        {7, recent(208), 700, -1},       {7, recent(208), 491, 1},
        {7, recent(208), 490, -1},       {7, recent(1), 698, 208},
        {7, recent(5, 1000), 1000, 209}, {7, recent(5, 1000), 792, 1},
        {2, archive(300), 301, -1},      {11, archive(300), 301, -1},
    };
    for (const Case& c : cases) {
        const std::optional<NavigationState> to = NavigateTo(c.screen, c.start, c.draw);
        // A row of -1 in the table means that no state may be returned. The assertion also guards
        // the dereference further down.
        ASSERT_EQ(to.has_value(), c.row >= 0) << "screen " << c.screen << " to " << c.draw;
        if (!to) continue;
        // Starting from a copy of the start state makes the comparison cover the untouched fields
        // too, so a changed screen or count also fails.
        NavigationState expected = c.start;
        expected.selectedDraw = c.draw;
        expected.selectedRow = c.row;
        EXPECT_EQ(*to, expected) << "screen " << c.screen << " to " << c.draw;
    }
}

struct Expected {
    int id;
    const char* text;
    plat::Rect rect;
};

TEST(DateScreens, ButtonsInTableOrderAndStartPositions) {
    // The order matters twice: it is the order of the child windows and the order in which Tab
    // visits them. The first text is blank because that button's caption differs by screen and
    // comes from toolText.
    const std::vector<Expected> archiveButtons = {
        {1020, "", {318, 310, 628, 370}},
        {1013, "Exit", {318, 370, 628, 430}},
        {1021, "1 Draw Back", {10, 310, 160, 350}},
        {1023, "8 Draws Back", {10, 350, 160, 390}},
        {1025, "First Entered Draw", {10, 390, 160, 430}},
        {1022, "1 Draw Ahead", {160, 310, 310, 350}},
        {1024, "8 Draws Ahead", {160, 350, 310, 390}},
        {1026, "Last Entered Draw", {160, 390, 310, 430}}};
    std::vector<Expected> entryButtons = archiveButtons;
    // Index 4 is button 1025, which screen 7 lacks. The erase has to come before the next line,
    // which addresses the last button, 1026, and widens it from 150 to 300 pixels to fill the
    // freed place.
    entryButtons.erase(entryButtons.begin() + 4);
    entryButtons.back().rect = {10, 390, 310, 430};
    struct Case {
        int button;
        int screen;
        const char* caption;
        const char* toolText;
        const std::vector<Expected>* buttons;
        int helpItem;
    };
    for (const Case& c :
         {Case{1004, 5, "Frequency Chart - Select Date", "View Chart", &archiveButtons, 1131},
          Case{1006, 7, "Enter New or Change Old Data - Select Date", "Enter/Change Data",
               &entryButtons, 1151},
          Case{1007, 8, "Archives - Trend Graph Select Date", "View Graph", &archiveButtons,
               1161}}) {
        AppHarness h;
        ASSERT_TRUE(h.Press(c.button));
        plat::Window* w = h.Front();
        EXPECT_EQ(State().currentScreen, c.screen);
        EXPECT_EQ(w->Text(), c.caption);
        EXPECT_EQ(w->WindowRect(), (plat::Rect{0, 0, 640, 480}));
        const auto& children = w->Children();
        // The count must match before the loop, which uses the child index to read the expected
        // table.
        ASSERT_EQ(children.size(), c.buttons->size()) << c.screen;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Expected& e = (*c.buttons)[i];
            EXPECT_EQ(children[i]->Id(), e.id) << c.screen << " button " << i;
            EXPECT_EQ(children[i]->Text(), i == 0 ? c.toolText : e.text);
            EXPECT_EQ(children[i]->WindowRect(), e.rect) << e.id;
            EXPECT_FALSE(static_cast<plat::Button*>(children[i].get())->IsDefault());
        }
        ASSERT_TRUE(w->GetMenu());
        EXPECT_TRUE(w->GetMenu()->IsEnabled(c.helpItem));
        // Menu item 301 stands for the "Go" menus here: it must exist on screens 5 and 8 and be
        // absent on screen 7.
        EXPECT_EQ(w->GetMenu()->Find(301) != nullptr, c.screen != 7);
        // Tab walks the buttons in the table's order.
        for (std::size_t i = 0; i < children.size(); ++i) {
            // The first Tab must land on child 0, so no button of a newly opened screen may count
            // as already visited.
            h.Key(plat::Key::Tab);
            EXPECT_EQ(h.desktop.Focus(), children[i].get()) << c.screen << " tab " << i;
        }
    }
}

TEST(DateScreens, ScreensFiveAndEightFollowTheStore) {
    struct Case {
        int draws;
        int chartStart, archiveLast, entryStart;
    };
    for (const Case& c :
         {Case{699, 698, 698, 698}, Case{700, 699, 699, 699}, Case{2000, 1999, 1999, 1999}}) {
        // The delivered store holds 699 draws, so the cases append 0, 1 and 1301 random ones. The
        // first case therefore checks the delivered store itself.
        std::vector<DrawRecord> draws = DeliveredHistory().Draws();
        const std::vector<DrawRecord> more = RandomDraws(c.draws - 699, 5);
        draws.insert(draws.end(), more.begin(), more.end());
        AppHarness h(StoreOf(draws));
        ASSERT_TRUE(h.Press(1004));
        EXPECT_EQ(State().selectedDraw, c.chartStart);
        EXPECT_EQ(State().drawLimit, c.draws);
        // Each date screen is left through its Exit button before the next one is opened.
        ASSERT_TRUE(h.Press(1013));
        ASSERT_TRUE(h.Press(1007));
        // Screen 8 starts at the oldest draw, unlike screen 5, which starts at the latest. That is
        // why 1026 is pressed below before the upper end is checked.
        EXPECT_EQ(State().selectedDraw, 0);
        EXPECT_EQ(State().drawLimit, c.draws);
        ASSERT_TRUE(h.Press(1026));
        EXPECT_EQ(State().selectedDraw, c.archiveLast);
        ASSERT_TRUE(h.Press(1013));
        ASSERT_TRUE(h.Press(1006));
        EXPECT_EQ(State().selectedDraw, c.entryStart);
        // Screen 7 opens on the last stored draw and not on the new-draw row, whatever the size of
        // the store: for 2000 draws, 2000 - 209 + 208 is 1999.
        EXPECT_EQ(State().selectedRow, 208);
        EXPECT_EQ(State().entryDrawCount, c.draws);
    }
}

// Marks of the calendar view's parts on the date screen's own surface.
const plat::Point kViewMarks[] = {{330, 100}, {150, 30}, {40, 100}, {347, 175}};

TEST(DateScreens, EveryNavigationCommandRedrawsTheCalendarAlsoAtABound) {
    struct Case {
        int open;
        int command;
        bool menu;
        int draw;
    };
    // Several cases start on a bound, such as 1022 at draw 698 or 1021 at draw 0. The selection
    // then stays as it was, but the calendar must still be painted again.
    for (const Case& c :
         {Case{1004, 1022, false, 698}, Case{1004, 1026, false, 698}, Case{1004, 404, true, 698},
          Case{1004, 1021, false, 697}, Case{1007, 1021, false, 0}, Case{1007, 301, true, 0},
          Case{1007, 1024, false, 8}, Case{1006, 1026, false, 698}, Case{1006, 1022, false, 699}}) {
        AppHarness h;
        ASSERT_TRUE(h.Press(c.open));
        plat::Window* w = h.Front();
        // Lime is put on one pixel of each part beforehand. A pixel that is still lime after the
        // command belongs to a part that was not redrawn.
        for (plat::Point p : kViewMarks) testing::Scribble(w, p, gfx::color::lime);
        if (c.menu)
            h.Command(c.command);
        else
            ASSERT_TRUE(h.Press(c.command));
        EXPECT_EQ(State().selectedDraw, c.draw) << c.command;
        // Nothing may be left waiting for a paint, so the pixels read next are the finished
        // picture.
        EXPECT_FALSE(w->HasInvalid());
        for (plat::Point p : kViewMarks)
            EXPECT_NE(testing::SurfacePixel(w, p), gfx::color::lime) << c.command << " at " << p.x;
    }
}

// Every pixel of s, row by row (a window's surface has spaced rows).
std::vector<std::uint32_t> Pixels(const plat::Surface& s) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < s.Height(); ++y)
        pixels.insert(pixels.end(), s.Row(y), s.Row(y) + s.Width());
    return pixels;
}

TEST(DateScreens, InertWhileATool) {
    for (int open : {1004, 1006, 1007}) {
        AppHarness h;
        ASSERT_TRUE(h.Press(open));
        plat::Window* date = h.Front();
        // Two steps back take screens 5 and 7 from draw 698 to 696, so a reset to the opening draw
        // would be noticed later. Screen 8 opens at draw 0 and stays there.
        ASSERT_TRUE(h.Press(1021));
        ASSERT_TRUE(h.Press(1021));
        ASSERT_TRUE(h.Press(1020));
        plat::Window* tool = h.Front();
        ASSERT_NE(tool, date);
        const AnalyzerState before = State();
        // Both pictures are kept because the tool may cover the date screen: a stray drawing could
        // change the date window's own surface without showing in the framebuffer.
        const auto dateSurface = Pixels(date->BackingSurface());
        const auto screen = Pixels(h.desktop.Framebuffer());
        for (int id = 1020; id <= 1026; ++id) {
            // The notification goes straight to the date window, since a press would go to the
            // tool in front. The range includes 1020, so the covered screen must not open a second
            // tool either.
            date->HandleChildNotify(id);
            h.desktop.ProcessPending();
        }
        for (int command : {301, 302, 303, 304, 401, 402, 403, 404}) {
            h.desktop.PostCommand(date, command);
            h.desktop.ProcessPending();
        }
        // A calendar repaint that reaches the tool in front draws nothing there.
        h.desktop.SendCommand(h.Main(), cmRedrawCalendar);
        h.desktop.ProcessPending();
        EXPECT_EQ(h.Front(), tool);
        EXPECT_EQ(State().currentScreen, before.currentScreen);
        EXPECT_EQ(State().selectedDraw, before.selectedDraw);
        EXPECT_EQ(State().selectedRow, before.selectedRow);
        EXPECT_EQ(State().dateText, before.dateText);
        EXPECT_EQ(State().dateCountText, before.dateCountText);
        // Comparing inside EXPECT_TRUE keeps a failure short, as the two pixel lists are not
        // printed.
        EXPECT_TRUE(Pixels(date->BackingSurface()) == dateSurface) << open;
        EXPECT_TRUE(Pixels(h.desktop.Framebuffer()) == screen) << open;
        // Back on the date screen, it shows the draw it had and navigates again.
        ASSERT_TRUE(h.Press(1017));
        EXPECT_EQ(h.Front(), date);
        EXPECT_EQ(State().selectedDraw, before.selectedDraw);
        EXPECT_EQ(State().dateText, before.dateText);
        ASSERT_TRUE(h.Press(1021));
        // Screen 8 was already at draw 0, so a further step back leaves it there. The other two
        // screens go down by one.
        EXPECT_EQ(State().selectedDraw, before.selectedDraw - (open == 1007 ? 0 : 1));
    }
}

// What a date screen shows and holds: its navigation state, the two texts and every pixel of
// the screen (as a hash, so that many moments keep little).
struct DateSeen {
    int currentScreen, selectedDraw, selectedRow;
    std::string dateText, dateCountText;
    std::uint64_t pixels;
    bool invalid;
    friend bool operator==(const DateSeen&, const DateSeen&) = default;
};
DateSeen DateSeenNow(const AppHarness& h) {
    // Each pixel is mixed in by xor and then multiplication, so its position counts as well as its
    // colour. The unsigned product wraps on overflow, which is well defined.
    std::uint64_t hash = 1469598103934665603ULL;
    const plat::Surface& f = h.desktop.Framebuffer();
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x) hash = (hash ^ f.Row(y)[x]) * 1099511628211ULL;
    const AnalyzerState& s = State();
    // The values must follow the order of the fields in DateSeen, because the braces fill them by
    // position. The last one asks the front window, whichever that is at the time.
    return {s.currentScreen, s.selectedDraw, s.selectedRow,          s.dateText,
            s.dateCountText, hash,           h.Front()->HasInvalid()};
}

// A click on a day of the calendar shown selects that day's draw exactly as the navigation
// buttons do when pressed until they reach it (same state and pixels); a click on any other
// cell (no draw that day, a blank cell, a draw the buttons do not reach) changes nothing.
TEST(DateScreens, AClickOnADayIsTheButtonPressesThatReachIt) {
    struct Case {
        const char* name;
        int open;
        std::vector<int> first;  // commands that lead to the month under test
    };
    // Screen 7 opens on row 208. Twenty-five steps of eight lead to row 8, and the twenty-sixth
    // would reach row 0 but stops at row 1.
    const std::vector<int> toRowOne(26, idEightDrawsBack);
    // Fourteen steps of eight go back 112 rows, from row 208 to row 96.
    const std::vector<int> toRowHundred(14, idEightDrawsBack);
    const Case cases[] = {
        {"5: February 1997, the latest draw", 1004, {}},
        {"8: January 1990, the first draw", 1007, {}},
        {"8: a month in 1991", 1007, {cmGoForward100}},
        {"7: February 1997 and the new-draw row", 1006, {}},
        {"7: the month of row 1", 1006, toRowOne},
        {"7: a month of rows in the middle", 1006, toRowHundred},
    };
    // Pressed as the buttons' notifications, which leave the focus where it is.
    auto command = [](AppHarness& h, int id) {
        // Menu commands have ids below those of the navigation buttons. They are posted to the
        // window, while button ids arrive as a child's notification.
        if (id < idOneDrawBack)
            h.desktop.PostCommand(h.Front(), id);
        else
            h.Front()->HandleChildNotify(id);
        h.desktop.ProcessPending();
    };
    for (const Case& c : cases) {
        // The draws of the month that the buttons reach, by day, from one draw to the next.
        std::map<int, DateSeen> byButtons;
        DrawDate month;
        {
            // This harness only records what the buttons produce. Its block ends before the
            // clicking harness is created, so the two programs do not run side by side.
            AppHarness h;
            ASSERT_TRUE(h.Press(c.open));
            for (int id : c.first) command(h, id);
            month = DateOfDraw(State().selectedDraw);
            auto note = [&] {
                const DrawDate d = DateOfDraw(State().selectedDraw);
                // Draws of neighbouring months are passed over. A day that is met again on the way
                // back keeps its first record, since emplace does not overwrite.
                if (d.month == month.month && d.year == month.year)
                    byButtons.emplace(d.day, DateSeenNow(h));
            };
            note();
            // Ten steps back and twenty ahead cover up to ten draws on either side of the starting
            // one. At a bound the surplus steps have no effect, and repeated sightings are
            // ignored.
            for (int i = 0; i < 10; ++i) {
                command(h, idOneDrawBack);
                note();
            }
            for (int i = 0; i < 20; ++i) {
                command(h, idOneDrawAhead);
                note();
            }
        }
        // Without this check an empty map would let the final count pass as 0 = 0, with no day
        // tested.
        ASSERT_FALSE(byButtons.empty()) << c.name;
        AppHarness h;
        ASSERT_TRUE(h.Press(c.open));
        for (int id : c.first) command(h, id);
        const int first = FirstWeekdayColumn(month.month, month.year);
        int clicked = 0;
        for (int r = 1; r <= 6; ++r)
            for (int col = 1; col <= 7; ++col) {
                // Row 1 at the month's first column gives day 1. With first = 2, row 2 and column
                // 3 give 14 + 3 - 2 - 6 = 9. Blank cells give numbers below 1 or past the month's
                // end, which are not in the map.
                const int day = 7 * r + col - first - 6;
                // Taken anew for each cell, because a click on an earlier day may have moved the
                // selection.
                const DateSeen before = DateSeenNow(h);
                // Anywhere in the cell: its corners inside the ruling, and its middle.
                const plat::Rect area = CalendarCellArea(r, col);
                for (plat::Point p : {plat::Point{area.left + 2, area.top + 2},
                                      plat::Point{area.right - 2, area.bottom - 2}, Centre(area)}) {
                    // Adding 1 and 39 turns calendar coordinates into the ones Click expects.
                    h.Click({p.x + 1, p.y + 39});
                    const auto it = byButtons.find(day);
                    if (it != byButtons.end()) {
                        ASSERT_EQ(DateSeenNow(h), it->second) << c.name << ": day " << day;
                        ++clicked;
                    } else {
                        ASSERT_EQ(DateSeenNow(h), before)
                            << c.name << ": cell " << r << ", " << col;
                    }
                }
            }
        // Three points are clicked per cell, so the count also proves that each recorded day was
        // found in the grid exactly once.
        EXPECT_EQ(clicked, 3 * static_cast<int>(byButtons.size())) << c.name;
    }
    // Clicks outside the weeks, on the month band, the weekday headings and beside the grid,
    // do nothing.
    AppHarness h;
    ASSERT_TRUE(h.Press(1006));
    const DateSeen before = DateSeenNow(h);
    std::vector<plat::Point> outside{{150, 30}, {280, 70}, {10, 200}, {305, 200}};
    // Just below the last week and just right of the Saturdays, where no cell is.
    for (int c = 1; c <= 7; ++c) outside.push_back({40 * c, 305});
    for (int r = 1; r <= 6; ++r) outside.push_back({320, 36 * r + 68});
    for (plat::Point p : outside) h.Click({p.x + 1, p.y + 39});
    // One comparison after all 17 clicks is enough here, because each of them must leave the
    // screen as it was.
    EXPECT_EQ(DateSeenNow(h), before);
}

// While a tool screen is open above a date screen (dragged aside, with the date screen
// active), a click on the date screen's days changes nothing.
TEST(DateScreens, DaysAreInertWhileATool) {
    for (int open : {1004, 1006, 1007}) {
        AppHarness h;
        ASSERT_TRUE(h.Press(open));
        ASSERT_TRUE(h.Press(1020));
        // The tool is dragged by the top of its window, 310 pixels right and 300 down, to uncover
        // the screen beneath.
        h.Input({plat::InputEvent::Type::MouseDown, {320, 8}});
        h.Input({plat::InputEvent::Type::MouseMove, {320 + 310, 8 + 300}});
        h.Input({plat::InputEvent::Type::MouseUp, {320 + 310, 8 + 300}});
        // Taken after the drag, so that only the clicks can account for a difference.
        const DateSeen before = DateSeenNow(h);
        for (int r = 1; r <= 6; ++r)
            for (int col = 1; col <= 7; ++col) {
                const plat::Point p = Centre(CalendarCellArea(r, col));
                h.Click({p.x + 1, p.y + 39});
            }
        const DateSeen after = DateSeenNow(h);
        // Only the selection and the screen number are compared. The pixels are left out of this
        // check.
        EXPECT_EQ(after.selectedDraw, before.selectedDraw) << open;
        EXPECT_EQ(after.selectedRow, before.selectedRow) << open;
        EXPECT_EQ(after.currentScreen, before.currentScreen) << open;
    }
}

}  // namespace
}  // namespace sortaval
