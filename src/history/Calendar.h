// The calendar of the draws: the weekday and date of each draw index (history layer, the model: it
// stands on no other layer).
#pragma once
#include <string>

namespace sortaval {

struct DrawDate {
    int weekday = 0;  // 0 Sunday .. 6 Saturday
    int day = 1;
    int month = 1;
    int year = 1990;
};

extern const char* const WeekdayNames[7];
extern const char* const MonthNames[13];  // 1..12

// Weekday and date of draw index (0 is Saturday January 27, 1990): Saturdays for indices
// 0..38, then Saturdays and Wednesdays. True Gregorian calendar for every index.
DrawDate DateOfDraw(int index);
// Column 1 (Sunday) .. 7 (Saturday) of the first day of month in year.
int FirstWeekdayColumn(int month, int year);
int MonthLength(int month, int year);

// Whether year-month-day is a date of the Gregorian calendar.
bool IsCalendarDate(int year, int month, int day);
// Weekday 0 (Sunday) .. 6 (Saturday) of a Gregorian date.
int WeekdayOf(int year, int month, int day);
// The index of the draw held on a date, or -1 when no draw was held that day: before the
// first draw, a Wednesday while draws were weekly, or any day but Saturday and Wednesday.
int DrawIndexOfDate(int year, int month, int day);

}  // namespace sortaval
