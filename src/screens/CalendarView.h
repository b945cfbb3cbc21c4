// The calendar view of the date screens: the date line, the month grid and the six numbers (screens
// layer, on the shell and the layers below it).
#pragma once
#include <array>
#include <string>

#include "shell/AnalyzerWindow.h"
#include "history/Calendar.h"
#include "history/DrawHistory.h"
#include "platform/gdi/DeviceContext.h"

namespace sortaval {

// What the calendar view of a date screen shows for one draw: the date line, the month grid
// with the draw's day framed, and the six numbers; with the two texts the tool screens show.
struct CalendarView {
    DrawDate date;
    std::string dayText;        // the day in two characters, " 3" or "27"
    std::string dateText;       // "Saturday November  3, 1990"
    std::string dateLine;       // dateText centred in at least 50 characters
    std::string dateCountText;  // dateText in 29 characters, then " (count Draws)"
    std::string monthCaption;   // "November  1990" centred in at least 30 characters
    int firstColumn = 1;        // column of the first of the month, 1 Sunday .. 7 Saturday
    int monthLength = 31;
    std::array<std::array<int, 8>, 7> cellDay{};  // [row 1..6][column 1..7]: the day, 0 blank
    std::array<int, 6> numbers{};
};

CalendarView ComputeCalendarView(int selectedDraw, const DrawRecord& numbers);
// The same into view, whose texts keep their storage: a paint computes it without allocating.
void ComputeCalendarView(int selectedDraw, const DrawRecord& numbers, CalendarView& view);

// The numbers the date screen shows: the entry row on the entry screens, else the archive's.
const DrawRecord& SelectedNumbers(const AnalyzerState& state, const DrawHistory& history,
                                  const RecentDraws& recent);

// Cell (row, column) of the month grid: its frame and where its text starts.
constexpr plat::Rect CalendarCellFrame(int row, int column) {
    return {40 * column - 15, 36 * row + 55, 40 * column + 14, 36 * row + 80};
}
// Cell (row 1..6, column 1..7) of the month grid as the ruling encloses it: the area a click
// on its day falls in.
constexpr plat::Rect CalendarCellArea(int row, int column) {
    return {40 * column - 20, 36 * row + 50, 40 * column + 20, 36 * row + 86};
}
// The day (1..31) that view's grid shows at client point p, or 0 where p is on a blank cell or
// outside the weeks.
int CalendarDayAt(const CalendarView& view, plat::Point p);
// Box k (1..6) of the six numbers.
constexpr plat::Rect NumberBoxFrame(int k) {
    return {48 * k + 288, 158, 48 * k + 323, 194};
}

// What the calendar shows, for a screen reader: the draw's date, its place among the draws
// (and on the entry screens its row of the latest draws), and its six numbers.
plat::AccessiblePart DescribeCalendar(const CalendarView& view, const AnalyzerState& state,
                                      bool entry);

// The date line, month caption, grid and numbers of view.
void DrawCalendarView(plat::DeviceContext& dc, const CalendarView& view);
// The fixed part of a date screen: frames, captions, the instruction of the screen in front
// and the calendar ruling.
void PaintDateScreenFrame(plat::DeviceContext& dc, int currentScreen);
// The paint of the three date screens: the fixed part, then the calendar view.
void PaintDateScreen(plat::DeviceContext& dc, AnalyzerWindow& window);

}  // namespace sortaval
