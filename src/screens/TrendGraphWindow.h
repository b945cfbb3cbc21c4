// The Trend Graph screen (screens layer, on the shell and the layers below it).
#pragma once
#include <string>

#include "analyses/TrendGraphAnalysis.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/user/Accessible.h"

namespace sortaval {

// The whole trend graph: frame, header, zero line, grid and the trend line of graph;
// firstDateText is the date of the first draw, testedNumber the number followed.
void PaintTrendGraph(plat::DeviceContext& dc, const TrendGraph& graph,
                     const std::string& firstDateText, int testedNumber);
// What the graph shows, for a screen reader: the number followed, the draws and how often it
// was drawn in them (drawn: of the draws the line runs over).
plat::AccessiblePart DescribeTrendGraph(const TrendGraph& graph, const std::string& firstDateText,
                                        int testedNumber, int drawn);

}  // namespace sortaval
