#pragma once
#include <string>

#include "analyses/TrendGraphAnalysis.h"
#include "platform/gdi/DeviceContext.h"

namespace sortaval {

// The whole trend graph: frame, header, zero line, grid and the trend line of graph;
// firstDateText is the date of the first draw, testedNumber the number followed.
void PaintTrendGraph(plat::DeviceContext& dc, const TrendGraph& graph,
                     const std::string& firstDateText, int testedNumber);

}  // namespace sortaval
