// The date screens' calendar (screens/CalendarView.h): the edge draws' dates and months, the day
// each pixel of the grid selects, the numbers it shows, and its pictures on two histories.
#include <gtest/gtest.h>

#include "HistoryFixtures.h"
#include "ScreenProbe.h"
#include "gfx/Gfx.h"
#include "screens/CalendarView.h"

namespace sortaval {
namespace {

using namespace testing;
namespace color = gfx::color;

// Filler for the tests that look at dates and the grid alone; none of them checks these numbers in
// the result.
const DrawRecord kSomeNumbers{1, 2, 3, 4, 5, 6};

// The indices sit where the date rules change: the first draws, the switch from weekly to twice
// weekly at 39, a leap day, the end of February 2100 and the highest index, 32766.
TEST(CalendarView, DatesTextsAndMonthsOfTheEdgeDraws) {
    struct Case {
        int index;
        const char* dateText;
        const char* dateCountText;
        int firstColumn;
        int monthLength;
    };
    // Adjacent literals join into one string. The spaces fill the date up to 29 characters before
    // the count, so a 25-character date takes four and "Wednesday June  8, 2304", with 23, takes
    // six. The count is the index plus one, and index 0 alone gives the singular "Draw".
    const Case cases[] = {
        {0, "Saturday January 27, 1990",
         "Saturday January 27, 1990"
         "    "
         " (1 Draw)",
         2, 31},
        {1, "Saturday February  3, 1990",
         "Saturday February  3, 1990"
         "   "
         " (2 Draws)",
         5, 28},
        {38, "Saturday October 20, 1990",
         "Saturday October 20, 1990"
         "    "
         " (39 Draws)",
         2, 31},
        {39, "Saturday October 27, 1990",
         "Saturday October 27, 1990"
         "    "
         " (40 Draws)",
         2, 31},
        {40, "Wednesday October 31, 1990",
         "Wednesday October 31, 1990"
         "   "
         " (41 Draws)",
         2, 31},
        {41, "Saturday November  3, 1990",
         "Saturday November  3, 1990"
         "   "
         " (42 Draws)",
         5, 30},
        {179, "Saturday February 29, 1992",
         "Saturday February 29, 1992"
         "   "
         " (180 Draws)",
         7, 29},
        {698, "Wednesday February 19, 1997",
         "Wednesday February 19, 1997"
         "  "
         " (699 Draws)",
         7, 28},
        {699, "Saturday February 22, 1997",
         "Saturday February 22, 1997"
         "   "
         " (700 Draws)",
         7, 28},
        {1013, "Saturday February 26, 2000",
         "Saturday February 26, 2000"
         "   "
         " (1014 Draws)",
         3, 29},
        {1014, "Wednesday March  1, 2000",
         "Wednesday March  1, 2000"
         "     "
         " (1015 Draws)",
         4, 31},
        // After February 2100, a common year: the date and the grid agree.
        {11449, "Saturday February 27, 2100",
         "Saturday February 27, 2100"
         "   "
         " (11450 Draws)",
         2, 28},
        {11450, "Wednesday March  3, 2100",
         "Wednesday March  3, 2100"
         "     "
         " (11451 Draws)",
         2, 31},
        {32766, "Wednesday June  8, 2304",
         "Wednesday June  8, 2304"
         "      "
         " (32767 Draws)",
         4, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const CalendarView v = ComputeCalendarView(c.index, kSomeNumbers);
        EXPECT_EQ(v.dateText, c.dateText);
        EXPECT_EQ(v.dateCountText, c.dateCountText);
        // Columns count from 1 for Sunday: January 1990 began on a Monday and gives 2, February
        // 1992 on a Saturday and gives 7.
        EXPECT_EQ(v.firstColumn, c.firstColumn);
        EXPECT_EQ(v.monthLength, c.monthLength);
        // The date line: the date with as many spaces before as after, at least 50 characters.
        const std::size_t pad = (v.dateLine.size() - v.dateText.size()) / 2;
        // Equal padding on both sides keeps the line's length odd or even as the date's is, so one
        // fixed length is impossible. A 25-character date gets 13 spaces a side and makes 51; a
        // 26-character date gets 12 and makes 50.
        EXPECT_GE(v.dateLine.size(), 50u);
        EXPECT_LE(v.dateLine.size(), 51u);
        EXPECT_EQ(v.dateLine, std::string(pad, ' ') + c.dateText + std::string(pad, ' '));
        // Exactly one cell holds the day, and every day of the month has its cell.
        int framed = 0, days = 0;
        // Rows and columns are counted from 1, and a cell holding 0 is blank. As a day is at least
        // 1, a blank cell can't be taken for the draw's day.
        for (int r = 1; r <= 6; ++r)
            for (int col = 1; col <= 7; ++col) {
                framed += v.cellDay[r][col] == v.date.day;
                days += v.cellDay[r][col] != 0;
            }
        EXPECT_EQ(framed, 1);
        EXPECT_EQ(days, c.monthLength);
    }
    EXPECT_EQ(ComputeCalendarView(41, kSomeNumbers).monthCaption,
              std::string(8, ' ') + "November  1990" + std::string(8, ' '));
}

// A click anywhere in a day's cell, to its last pixel, selects that day: the cells of the
// grid tile the ruled area with no pixel between two of them and none in two, and nothing
// outside the ruling is a day.
TEST(CalendarView, EveryPixelOfTheRulingIsInOneDaysCell) {
    // The grid gets made-up values instead of a real month: 10 * r + c is different for each cell,
    // from 11 to 67, so the value returned names the cell that was hit. It also fills the cells
    // that a real month would leave blank.
    CalendarView view;
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 7; ++c) view.cellDay[r][c] = 10 * r + c;
    // From 20 to 300 is seven columns of 40 pixels, and from 86 to 302 six rows of 36.
    const plat::Rect ruled{20, 86, 300, 302};
    // The scan goes two pixels past each side, so a cell that reaches outside the ruling is
    // noticed too.
    for (int y = ruled.top - 2; y < ruled.bottom + 2; ++y) {
        for (int x = ruled.left - 2; x < ruled.right + 2; ++x) {
            int cells = 0, day = 0;
            for (int r = 1; r <= 6; ++r)
                for (int c = 1; c <= 7; ++c)
                    if (CalendarCellArea(r, c).Contains({x, y})) {
                        // Counting goes on after the first match: a gap between cells gives 0 and
                        // an overlap gives 2, and both fail below.
                        ++cells;
                        day = 10 * r + c;
                    }
            const bool inside = ruled.Contains({x, y});
            ASSERT_EQ(cells, inside ? 1 : 0) << "(" << x << ", " << y << ")";
            // Outside the ruling no cell matches, day is still 0, and the lookup must return 0 as
            // well.
            ASSERT_EQ(CalendarDayAt(view, {x, y}), day) << "(" << x << ", " << y << ")";
        }
    }
}

TEST(CalendarView, March1997UsesAllSixRows) {
    // Draw 701 falls on the first of a 31-day month that begins in column 7. Row 1 then holds a
    // single day, and the 30th and 31st spill over into row 6.
    const CalendarView v = ComputeCalendarView(701, kSomeNumbers);
    ASSERT_EQ(v.dateText, "Saturday March  1, 1997");
    // Row 0 and column 0 are fillers, so that the table takes the same indices as cellDay.
    const int expected[7][8] = {{},
                                {0, 0, 0, 0, 0, 0, 0, 1},
                                {0, 2, 3, 4, 5, 6, 7, 8},
                                {0, 9, 10, 11, 12, 13, 14, 15},
                                {0, 16, 17, 18, 19, 20, 21, 22},
                                {0, 23, 24, 25, 26, 27, 28, 29},
                                {0, 30, 31, 0, 0, 0, 0, 0}};
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 7; ++c) EXPECT_EQ(v.cellDay[r][c], expected[r][c]) << r << ", " << c;
}

TEST(CalendarView, NumbersComeFromTheEntryRowOnlyOnTheEntryScreens) {
    const DrawHistory history = DeliveredHistory();
    const RecentDraws recent(history);
    AnalyzerState s;
    // The two selections point at different data on purpose: draw 698 has numbers, while row 209
    // is the row for a new draw and holds zeros. The result therefore shows which of the two a
    // screen reads.
    s.selectedDraw = 698;
    s.selectedRow = 209;
    for (int screen : {5, 8, 11, 12}) {
        s.currentScreen = screen;
        EXPECT_EQ(SelectedNumbers(s, history, recent), (DrawRecord{10, 11, 18, 22, 28, 36}))
            << screen;
    }
    for (int screen : {7, 13}) {
        s.currentScreen = screen;
        EXPECT_EQ(SelectedNumbers(s, history, recent), (DrawRecord{})) << screen;
    }
}

// One shot of a date screen, with the state line printed after it.
struct DateShot {
    plat::Surface shot;
    std::string state;
};

// Cells whose whole frame has colour c (probed at the middle of each side).
std::vector<std::pair<int, int>> CellsFramedIn(const ClientPixels& pixel, plat::Color c) {
    // Cells are returned as (row, column), both from 1, in reading order. Four pixels a cell can't
    // show that a frame is unbroken, so the caller also counts the red pixels.
    std::vector<std::pair<int, int>> cells;
    for (int r = 1; r <= 6; ++r)
        for (int col = 1; col <= 7; ++col) {
            const plat::Rect f = CalendarCellFrame(r, col);
            // The frame's right and bottom are themselves drawn pixels, so they are probed as they
            // are, without subtracting one.
            const int midX = (f.left + f.right) / 2, midY = (f.top + f.bottom) / 2;
            if (pixel(midX, f.top) == c && pixel(midX, f.bottom) == c && pixel(f.left, midY) == c &&
                pixel(f.right, midY) == c)
                cells.push_back({r, col});
        }
    return cells;
}

// What a date screen must show for the draw in its state line, on top of its fixed frames.
void ExpectCalendarOf(const DateShot& s, const DrawRecord& numbers) {
    const ClientPixels pixel = ClientOf(s.shot);
    // The expected view is built from the index that the program reports, so this function can't
    // tell whether that is the right draw. The callers check the selected draw or row themselves.
    const int index = StateNumber(s.state, "selectedDraw");
    SCOPED_TRACE("draw " + std::to_string(index));
    const CalendarView v = ComputeCalendarView(index, numbers);
    EXPECT_EQ(StateText(s.state, "dateText"), v.dateText);
    EXPECT_EQ(StateText(s.state, "dateCountText"), v.dateCountText);

    // Window border and the two panels.
    EXPECT_EQ(pixel(0, 200), color::red);
    EXPECT_EQ(pixel(636, 200), color::red);
    EXPECT_EQ(pixel(5, 200), color::magenta);
    EXPECT_EQ(pixel(313, 200), color::magenta);
    EXPECT_EQ(pixel(632, 200), color::magenta);

    // Exactly one red frame, on the draw's day, and its 324 pixels are all the red there is.
    const int cell = v.date.day + v.firstColumn - 2;
    const auto red = CellsFramedIn(pixel, color::red);
    // This must stop the function, because red[0] is read next and doesn't exist if no frame was
    // found.
    ASSERT_EQ(red.size(), 1u);
    // The cell number counts from 0 at the top left: firstColumn - 1 cells precede the 1st, and
    // day - 1 more precede the day. For February 19, 1997, with first column 7, that is 19 + 7 - 2
    // = 24, so row 24 / 7 + 1 = 4 and column 24 % 7 + 1 = 4, a Wednesday.
    EXPECT_EQ(red[0], std::make_pair(cell / 7 + 1, cell % 7 + 1));
    // The other 41 of the 42 cells are framed in grey, blank ones included.
    EXPECT_EQ(CellsFramedIn(pixel, color::lightGrey).size(), 41u);
    int redPixels = 0;
    // The count is confined to the grid, since the window border is red too.
    for (int y = 86; y < 302; ++y)
        for (int x = 21; x < 300; ++x) redPixels += pixel(x, y) == color::red;
    EXPECT_EQ(redPixels, 324);

    // Day texts in their cells; blank cells leave the blue ruling between them whole.
    const int space = plat::Font::System().Advance(' ');
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 7; ++c) {
            const int day = v.cellDay[r][c];
            if (day) {
                EXPECT_TRUE(ShowsText(pixel, 40 * c - 12 + space, 36 * r + 60,
                                      gfx::RightAligned(day, 2), color::black));
            }
            // Column 7 has no neighbour on its right, so there is no ruling between cells to
            // check.
            if (c < 7) {
                // The strip lies around the border of two columns: for c = 1 it spans x 59 to 61
                // about the border at 60. It begins and ends two pixels inside the row, clear of
                // the horizontal rulings.
                EXPECT_TRUE(AllPixels(pixel, 40 * c + 19, 36 * r + 52, 40 * c + 21, 36 * r + 84,
                                      color::blue));
            }
        }
    // The caption is padded with spaces, so the visible text starts one space width further right
    // for each of them. The date line below is found in the same way.
    EXPECT_TRUE(ShowsText(
        pixel, 82 + (v.monthCaption.find_first_not_of(' ')) * space, 24,
        std::string(MonthNames[v.date.month]) + "  " + std::to_string(v.date.year), color::black));
    EXPECT_TRUE(ShowsText(pixel, 320 + v.dateLine.find_first_not_of(' ') * space, 96, v.dateText,
                          color::yellow));

    // The six numbers in their magenta boxes.
    for (int k = 1; k <= 6; ++k) {
        const plat::Rect b = NumberBoxFrame(k);
        EXPECT_EQ(pixel(b.left, 176), color::magenta) << k;
        EXPECT_EQ(pixel(b.right, 176), color::magenta) << k;
        EXPECT_EQ(pixel(b.left + 10, b.top), color::magenta) << k;
        // Boxes count from 1 and are 48 pixels apart, while the record counts from 0, hence k - 1.
        EXPECT_TRUE(ShowsText(pixel, 48 * k + 294 + space, 168,
                              gfx::RightAligned(numbers[k - 1], 2), color::blue));
    }
}

// The script writes its pictures under these names and RunShots reads them back by the same names,
// so both must come from here.
std::string ShotName(std::size_t i) {
    std::string name = "s";
    name += std::to_string(i);
    name += ".png";
    return name;
}

// A step may hold several commands separated by line breaks, and the picture and state are taken
// once, after its last command. All steps run in one script, so each goes on from the screen where
// the one before it ended. A step must print nothing itself, because output line i is taken as the
// state of step i.
std::vector<DateShot> RunShots(HeadlessSession& session, const std::vector<std::string>& steps) {
    std::string script;
    for (std::size_t i = 0; i < steps.size(); ++i)
        script += steps[i] + "\nshot " + session.File(ShotName(i)) + "\nstate\n";
    const auto out = session.Run(script);
    std::vector<DateShot> shots;
    // A failed run gives an empty list, and a missing picture a shorter one. Callers must
    // therefore assert the size before they index the result.
    if (!out) return shots;
    const auto lines = Lines(*out);
    // GoogleTest's ASSERT macros can't be used in a function that returns a value, so the loop
    // below also guards against too few lines.
    EXPECT_EQ(lines.size(), steps.size());
    for (std::size_t i = 0; i < steps.size() && i < lines.size(); ++i) {
        auto shot = session.Shot(ShotName(i));
        EXPECT_TRUE(shot);
        if (shot) shots.push_back({std::move(*shot), lines[i]});
    }
    return shots;
}

TEST(CalendarViewRendering, ChartDateScreenMovesBetweenMonthsOnTheDeliveredHistory) {
    const DrawHistory history = DeliveredHistory();
    HeadlessSession session(DeliveredImage());
    const auto shots = RunShots(
        session, {"button \"Frequency Chart\"", "button \"1 Draw Ahead\"",
                  "button \"8 Draws Back\"\nbutton \"8 Draws Back\"\nbutton \"8 Draws Back\"",
                  "menu \"Go Back\" \"500 Draws\"", "button \"First Entered Draw\""});
    ASSERT_EQ(shots.size(), 5u);
    // The history ends at draw 698, so one draw ahead stays there. Three times 8 back gives 674,
    // 500 back gives 174, and the last button goes to 0.
    const int expected[] = {698, 698, 674, 174, 0};
    for (std::size_t i = 0; i < shots.size(); ++i) {
        ASSERT_EQ(StateNumber(shots[i].state, "selectedDraw"), expected[i]);
        ExpectCalendarOf(shots[i], history.Archive(expected[i]));
    }
    EXPECT_TRUE(ShowsText(ClientOf(shots[0].shot), 330, 276,
                          "Select End-Date for the Chart using Calendar", color::navy));
    EXPECT_TRUE(ShowsText(ClientOf(shots[0].shot), 345, 60,
                          "Virginia 'Lotto 6/44' Numbers Drawn on:", color::navy));
}

TEST(CalendarViewRendering, DateScreensOnAGeneratedHistory) {
    const std::vector<DrawRecord> draws = RandomDraws(1500, 11);
    HeadlessSession session(StoreOf(draws));
    const auto shots =
        RunShots(session, {"button \"Archives and Trend Analyses\"", "button \"Last Entered Draw\"",
                           "button \"Exit\"\nbutton \"Enter New or Change Old Data\"",
                           "button \"8 Draws Ahead\""});
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(StateNumber(shots[0].state, "selectedDraw"), 0);
    ExpectCalendarOf(shots[0], draws[0]);
    EXPECT_TRUE(ShowsText(ClientOf(shots[0].shot), 324, 276,
                          "Select Start-Date for the Graph using Calendar", color::navy));
    // Screen 8 reaches the store's last draw, in 2004.
    EXPECT_EQ(StateNumber(shots[1].state, "selectedDraw"), 1499);
    EXPECT_EQ(StateNumber(shots[1].state, "drawLimit"), 1500);
    ExpectCalendarOf(shots[1], draws[1499]);
    // Screen 7: the latest draw from its row, then the new-draw row with zeros.
    EXPECT_EQ(StateNumber(shots[2].state, "selectedRow"), 208);
    ExpectCalendarOf(shots[2], draws[1499]);
    EXPECT_TRUE(ShowsText(ClientOf(shots[2].shot), 350, 276,
                          "Please use Calendar to Select the Date", color::navy));
    // Eight ahead from row 208 stops at 209, the row for a new draw, which stands for index 1500,
    // one past the last stored draw. That index still has a date, so the calendar is checked in
    // full with zeros as its numbers.
    EXPECT_EQ(StateNumber(shots[3].state, "selectedRow"), 209);
    EXPECT_EQ(StateNumber(shots[3].state, "selectedDraw"), 1500);
    ExpectCalendarOf(shots[3], DrawRecord{});
}

}  // namespace
}  // namespace sortaval
