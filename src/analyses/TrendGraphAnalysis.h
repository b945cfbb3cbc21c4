// The trend of a number over up to 600 draws from a first draw (analyses layer, on the history:
// plain values in, results out).
#pragma once
#include <string>
#include <vector>

#include "history/DrawHistory.h"
#include "analyses/PlotPoint.h"

namespace sortaval {

// The trend of a number over up to 600 draws from a first draw: the header texts and the
// points of the line, one pixel to the right per draw, 6.33 up when the number was drawn and
// one down when it was not.
struct TrendGraph {
    int count = 0;                  // draws from the first to the end of the reachable history
    int last = 0;                   // index of the last draw shown
    std::string countText;          // "600  Draws", "17  Draws", "1 Draw"
    std::string lastDateText;       // "Wednesday  February 19, 1997"
    std::vector<PlotPoint> points;  // from (7, 220), one more per draw shown
};

constexpr int kTrendDraws = 600;

TrendGraph ComputeTrendGraph(const DrawHistory& history, int firstDraw, int drawLimit,
                             int testedNumber);
// The same into graph, whose texts and points keep their storage: a paint computes it without
// allocating.
void ComputeTrendGraph(const DrawHistory& history, int firstDraw, int drawLimit, int testedNumber,
                       TrendGraph& graph);

// The date of a draw as the graph's header writes it: two spaces after the weekday.
std::string TrendDateText(int drawIndex);
void AssignTrendDateText(std::string& text, int drawIndex);

}  // namespace sortaval
