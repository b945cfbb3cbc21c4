// The trend of a number over up to 600 draws from a first draw (analyses layer, on the history:
// plain values in, results out).
#include "analyses/TrendGraphAnalysis.h"

#include <algorithm>
#include <cassert>
#include <charconv>

#include "history/Calendar.h"

namespace sortaval {

std::string TrendDateText(int drawIndex) {
    std::string text;
    AssignTrendDateText(text, drawIndex);
    return text;
}

// Assigning and appending in place lets a caller's string reuse its capacity, which the repeated
// paints rely on.
void AssignTrendDateText(std::string& text, int drawIndex) {
    const DrawDate d = DateOfDraw(drawIndex);
    char digits[16];
    text.assign(WeekdayNames[d.weekday]);
    // A one-digit day gets a second space, so the day fills two columns either way.
    text.append("  ").append(MonthNames[d.month]).append(d.day < 10 ? "  " : " ");
    // to_chars writes no terminator, so the end it returns bounds the appended text. Sixteen
    // characters hold any 32-bit int, so its error code is not looked at.
    text.append(digits, std::to_chars(digits, digits + sizeof digits, d.day).ptr);
    text.append(", ");
    text.append(digits, std::to_chars(digits, digits + sizeof digits, d.year).ptr);
}

TrendGraph ComputeTrendGraph(const DrawHistory& history, int firstDraw, int drawLimit,
                             int testedNumber) {
    TrendGraph g;
    ComputeTrendGraph(history, firstDraw, drawLimit, testedNumber, g);
    return g;
}

void ComputeTrendGraph(const DrawHistory& history, int firstDraw, int drawLimit, int testedNumber,
                       TrendGraph& g) {
    // drawLimit is exclusive, and the range must hold at least one draw.
    assert(firstDraw >= 0 && firstDraw < drawLimit && drawLimit <= history.DrawCount());
    assert(testedNumber >= 1 && testedNumber <= 44);
    g.count = drawLimit - firstDraw;
    // With firstDraw 100, a limit of 1000 stops at 699, while a limit of 130 stops at 129. The
    // count itself is not cut to 600.
    g.last = g.count > kTrendDraws ? firstDraw + kTrendDraws - 1 : drawLimit - 1;
    if (g.count > kTrendDraws) {
        g.countText.assign("600  Draws");
    } else if (g.count == 1) {
        g.countText.assign("1 Draw");
    } else {
        char digits[16];
        g.countText.assign(digits, std::to_chars(digits, digits + sizeof digits, g.count).ptr);
        g.countText.append("  Draws");
    }
    AssignTrendDateText(g.lastDateText, g.last);

    g.points.clear();
    // One place for the starting point and one for each of up to 600 draws, so filling the vector
    // does not reallocate.
    g.points.reserve(static_cast<std::size_t>(kTrendDraws) + 1);
    g.points.push_back({7, 220});
    // The level keeps its fraction and only the plotted copy is truncated, so errors do not add
    // up: two hits in a row go 220, 213.67, 207.34 and plot as 220, 213, 207.
    double level = 220.0;
    int x = 7;
    for (int i = firstDraw; i <= g.last; ++i) {
        const DrawRecord& d = history.Archive(i);
        const bool drawn = std::find(d.begin(), d.end(), testedNumber) != d.end();
        level += drawn ? -6.33 : 1.0;
        ++x;
        g.points.push_back({x, static_cast<int>(level)});
    }
}

}  // namespace sortaval
