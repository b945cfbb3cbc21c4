#include "analyses/TrendGraphAnalysis.h"

#include <algorithm>
#include <cassert>

#include "history/Calendar.h"

namespace sortaval {

std::string TrendDateText(int drawIndex) {
    const DrawDate d = DateOfDraw(drawIndex);
    return std::string(WeekdayNames[d.weekday]) + "  " + MonthNames[d.month] + " " + (d.day < 10 ? " " : "") +
           std::to_string(d.day) +
           ", " + std::to_string(d.year);
}

TrendGraph ComputeTrendGraph(const DrawHistory& history, int firstDraw, int drawLimit, int testedNumber) {
    assert(firstDraw >= 0 && firstDraw < drawLimit && drawLimit <= history.DrawCount());
    assert(testedNumber >= 1 && testedNumber <= 44);
    TrendGraph g;
    g.count = drawLimit - firstDraw;
    g.last = g.count > kTrendDraws ? firstDraw + kTrendDraws - 1 : drawLimit - 1;
    if (g.count > kTrendDraws)
        g.countText = "600  Draws";
    else if (g.count == 1)
        g.countText = "1 Draw";
    else
        g.countText = std::to_string(g.count) + "  Draws";
    g.lastDateText = TrendDateText(g.last);

    g.points.reserve(static_cast<std::size_t>(g.last - firstDraw) + 2);
    g.points.push_back({7, 220});
    double level = 220.0;
    int x = 7;
    for (int i = firstDraw; i <= g.last; ++i) {
        const DrawRecord& d = history.Archive(i);
        const bool drawn = std::find(d.begin(), d.end(), testedNumber) != d.end();
        level += drawn ? -6.33 : 1.0;
        ++x;
        g.points.push_back({x, static_cast<int>(level)});
    }
    return g;
}

}  // namespace sortaval
