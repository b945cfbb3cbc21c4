// The calendar of the draws: the weekday and date of each draw index (history layer, the model: it
// stands on no other layer).
#include "history/Calendar.h"

#include <algorithm>
#include <cassert>
#include <climits>

namespace sortaval {

// Converts between draw indices and dates by way of a day count from January 1, 1970.
// DaysFromCivil turns a date into a day number and CivilFromDays turns it back, with the weekday
// added; DateOfDraw and DrawIndexOfDate build on them in opposite directions. Both rest on the
// same switch from one draw a week to two after index 38, so a change to that schedule has to be
// made in both.
const char* const WeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
const char* const MonthNames[13] = {"",        "January",  "February", "March",  "April",
                                    "May",     "June",     "July",     "August", "September",
                                    "October", "November", "December"};

namespace {

// Days since Thursday January 1, 1970 of a Gregorian date; eras of 400 years starting in March.
long DaysFromCivil(long year, int month, int day) {
    // January and February count towards the year before, which puts the leap day at the end of
    // the shifted year.
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

DrawDate CivilFromDays(long days) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365; the last term keeps day 146096, the leap day
    // that ends an era, in year 399 instead of 400.
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 is March
    DrawDate date;
    date.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    date.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2));
    const long weekday = (days - 719468 + 4) % 7;  // 1970-01-01 was a Thursday
    // The remainder of a negative day number can be negative; adding 7 brings it back into 0..6.
    date.weekday = static_cast<int>(weekday >= 0 ? weekday : weekday + 7);
    return date;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int kLastWeeklyDraw = 38;

constexpr long kFirstDrawDay = 7305 + 26;          // 1990-01-27, days since 1970-01-01
constexpr long kFirstTwiceWeeklyDay = 7305 + 299;  // 1990-10-27, draw 39

}  // namespace

// The month is tested first because MonthLength asserts 1..12 and indexes its table with it.
bool IsCalendarDate(int year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= MonthLength(month, year);
}

int WeekdayOf(int year, int month, int day) {
    return CivilFromDays(DaysFromCivil(year, month, day)).weekday;
}

// The date is not checked here: February 30, 1991 would be taken as March 2.
int DrawIndexOfDate(int year, int month, int day) {
    const long days = DaysFromCivil(year, month, day);
    if (days < kFirstDrawDay) return -1;
    if (days < kFirstTwiceWeeklyDay)
        return (days - kFirstDrawDay) % 7 == 0 ? static_cast<int>((days - kFirstDrawDay) / 7) : -1;
    const long since = days - kFirstTwiceWeeklyDay;
    const long week = since / 7;
    const long dayOfWeek = since % 7;  // 0 Saturday, 4 the Wednesday after it
    if (dayOfWeek != 0 && dayOfWeek != 4) return -1;
    // Wednesday October 31, 1990 lies 4 days after the switch, in week 0, so its index is 39 + 0 +
    // 1 = 40.
    const long index = kLastWeeklyDraw + 1 + 2 * week + (dayOfWeek == 4 ? 1 : 0);
    return static_cast<int>(std::min<long>(index, INT_MAX));
}

DrawDate DateOfDraw(int index) {
    assert(index >= 0);
    long days;
    if (index <= kLastWeeklyDraw) {
        days = DaysFromCivil(1990, 1, 27) + 7L * index;
    } else {
        // From index 39 (Saturday October 27, 1990) on: Saturday, then the Wednesday after it.
        const long j = index - (kLastWeeklyDraw + 1);
        // Index 41 has j = 2: one whole week and no Wednesday offset, which gives Saturday
        // November 3.
        days = DaysFromCivil(1990, 10, 27) + 7 * (j / 2) + (j % 2 == 1 ? 4 : 0);
    }
    return CivilFromDays(days);
}

int FirstWeekdayColumn(int month, int year) {
    assert(month >= 1 && month <= 12);
    return CivilFromDays(DaysFromCivil(year, month, 1)).weekday + 1;
}

int MonthLength(int month, int year) {
    assert(month >= 1 && month <= 12);
    static constexpr int kLengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kLengths[month];
}

}  // namespace sortaval
