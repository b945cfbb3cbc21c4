// The draws' calendar (history/Calendar.h): the date of every draw index against the true
// calendar, month lengths by the Gregorian leap rule, and the weekday each month begins on.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "history/Calendar.h"

namespace sortaval {
namespace {

using namespace std::chrono;

year_month_day Civil(const DrawDate& date) {
    return year{date.year} / month{static_cast<unsigned>(date.month)} /
           day{static_cast<unsigned>(date.day)};
}

TEST(CalendarTest, DateOfDrawFollowsTheTrueCalendarForEveryIndex) {
    // Weekly on Saturdays from January 27, 1990 (index 0) to index 38; from Saturday
    // October 27, 1990 (index 39) on, each Saturday and the Wednesday after it.
    const sys_days weekly = sys_days{1990y / January / 27};
    const sys_days twiceWeekly = sys_days{1990y / October / 27};
    for (int i = 0; i < 32767; ++i) {
        // Index 38 is 266 days after January 27, October 20. From 39 on, two draws make a week:
        // index 40 gives 0 weeks and 4 days, October 31; index 41 gives 1 week, November 3.
        const sys_days expected =
            i <= 38 ? weekly + days{7 * i}
                    : twiceWeekly + weeks{(i - 39) / 2} + days{(i - 39) % 2 == 1 ? 4 : 0};
        const DrawDate date = DateOfDraw(i);
        const year_month_day ymd = Civil(date);
        // This has to come before the conversion to sys_days, which would turn February 30 into a
        // day in March that could compare equal.
        ASSERT_TRUE(ymd.ok()) << i;
        ASSERT_EQ(sys_days{ymd}, expected) << "index " << i;
        // c_encoding counts from Sunday as 0, so Saturday is 6 and Wednesday is 3.
        ASSERT_EQ(static_cast<unsigned>(date.weekday), weekday{expected}.c_encoding()) << i;
        ASSERT_TRUE(date.weekday == 6 || date.weekday == 3) << i;
    }
    EXPECT_EQ(Civil(DateOfDraw(32766)), 2304y / June / 8);
}

TEST(CalendarTest, DateOfDrawOfKnownDraws) {
    struct Case {
        int index;
        const char* weekday;
        year_month_day date;
    };
    const Case cases[] = {
        {0, "Saturday", 1990y / January / 27},     {1, "Saturday", 1990y / February / 3},
        {38, "Saturday", 1990y / October / 20},    {39, "Saturday", 1990y / October / 27},
        {40, "Wednesday", 1990y / October / 31},   {41, "Saturday", 1990y / November / 3},
        {179, "Saturday", 1992y / February / 29},  {491, "Saturday", 1995y / February / 25},
        {623, "Saturday", 1996y / June / 1},       {624, "Wednesday", 1996y / June / 5},
        {698, "Wednesday", 1997y / February / 19}, {699, "Saturday", 1997y / February / 22},
        {1013, "Saturday", 2000y / February / 26}, {1014, "Wednesday", 2000y / March / 1},
    };
    for (const Case& c : cases) {
        const DrawDate date = DateOfDraw(c.index);
        EXPECT_EQ(Civil(date), c.date) << c.index;
        EXPECT_STREQ(WeekdayNames[date.weekday], c.weekday) << c.index;
    }
    EXPECT_STREQ(MonthNames[DateOfDraw(41).month], "November");
    EXPECT_STREQ(MonthNames[1], "January");
    EXPECT_STREQ(MonthNames[12], "December");
}

TEST(CalendarTest, DatesAfterFebruary2100SkipTheCommonCenturyLeapDay) {
    // Every fourth year a leap year would put a draw on February 29, 2100.
    for (int i = 11000; i < 12000; ++i) {
        const DrawDate date = DateOfDraw(i);
        ASSERT_FALSE(date.year == 2100 && date.month == 2 && date.day == 29) << i;
    }
    // These draws are four days apart: a 28-day February puts the second on March 3, a leap day
    // would put it on March 2.
    EXPECT_EQ(Civil(DateOfDraw(11449)), 2100y / February / 27);
    EXPECT_EQ(Civil(DateOfDraw(11450)), 2100y / March / 3);
    EXPECT_STREQ(WeekdayNames[DateOfDraw(11450).weekday], "Wednesday");
}

// Column of the first of a month by the weekday formula with Jan/Feb as months 13/14.
int FormulaColumn(int month, int year) {
    int y = year, m = month;
    // Counted as months of the year before, January and February leave the leap day at the end of
    // the counted year.
    if (m < 3) {
        y -= 1;
        m += 12;
    }
    const int c = y > 2000 ? 1 : 0;
    // January 1990 is month 13 of 1989: 28 + 2486 = 2514, remainder 1 by 7, so column 2, Monday.
    // The last term takes back the leap days that 1.25 * y counts for 2100, 2200 and 2300. It
    // would take one back for 2400 as well, which is a leap year, so the comparison below must end
    // before then.
    const long d = static_cast<long>(std::trunc(2.59 * (m - 2))) +
                   static_cast<long>(std::trunc(1.25 * y)) -
                   c * static_cast<long>(std::trunc(0.01 * (y - 2000)));
    return static_cast<int>(d % 7) + 1;
}

TEST(CalendarTest, FirstWeekdayColumnMatchesTheCalendar) {
    // Column 1 is Sunday, hence the 1 added to chrono's encoding.
    for (int y = 1800; y <= 2500; ++y)
        for (unsigned m = 1; m <= 12; ++m)
            ASSERT_EQ(static_cast<unsigned>(FirstWeekdayColumn(static_cast<int>(m), y)),
                      weekday{sys_days{year{y} / month{m} / 1}}.c_encoding() + 1)
                << y << "-" << m;
    // Over the years of the draw calendar the formula with its century term is right too.
    for (int y = 1990; y <= 2304; ++y)
        for (int m = 1; m <= 12; ++m)
            ASSERT_EQ(FirstWeekdayColumn(m, y), FormulaColumn(m, y)) << y << "-" << m;

    const std::tuple<int, int, int> cases[] = {
        {1, 1990, 2}, {2, 1997, 7}, {2, 1992, 7}, {3, 1997, 7}, {10, 1990, 2}, {3, 2000, 4},
    };
    for (const auto& [m, y, column] : cases)
        EXPECT_EQ(FirstWeekdayColumn(m, y), column) << y << "-" << m;
}

TEST(CalendarTest, MonthLengthUsesTheGregorianLeapRule) {
    // 2000 and 2400 divide by 400 and keep their leap day; 2100 does not.
    const std::tuple<int, int, int> cases[] = {
        {2, 1990, 28}, {2, 1992, 29}, {2, 1997, 28}, {2, 2000, 29},  {2, 2100, 28},
        {2, 2400, 29}, {1, 1990, 31}, {4, 1990, 30}, {12, 2100, 31}, {9, 1996, 30},
    };
    for (const auto& [m, y, length] : cases) EXPECT_EQ(MonthLength(m, y), length) << y << "-" << m;
    for (int y = 1800; y <= 2500; ++y)
        for (unsigned m = 1; m <= 12; ++m)
            ASSERT_EQ(static_cast<unsigned>(MonthLength(static_cast<int>(m), y)),
                      static_cast<unsigned>(year_month_day_last{year{y} / month{m} / last}.day()))
                << y << "-" << m;
}

}  // namespace
}  // namespace sortaval
