// What the screens tell a screen reader of the charts they paint.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/user/Accessible.h"

namespace sortaval {

// The part of a screen that its chart fills: (3, 3)-(637, 394) of the client area, above the
// buttons.
plat::AccessiblePart ChartPart(std::string name, std::string description);

// "1: 30, 2: 25, ..., 44: 31": the value of each number 1..44 but skip.
std::string NumberValues(const std::array<int, 45>& values, int skip = 0);

// A period 1..5 in words, as a chart's name says it: "past 2 years" .. "past 6 weeks".
std::string_view PeriodWords(int timePeriod);

// text without the blanks before and after it.
std::string Trimmed(std::string_view text);

}  // namespace sortaval
