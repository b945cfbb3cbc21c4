#pragma once
#include <string>

#include "analyses/FrequencyChartAnalysis.h"
#include "platform/gdi/DeviceContext.h"

namespace sortaval {

// The whole frequency chart: frame, axes, labels, the dates counted and the bars of chart;
// toText is the end date with the number of draws counted.
void PaintFrequencyChart(plat::DeviceContext& dc, const FrequencyChart& chart,
                         const std::string& toText);

}  // namespace sortaval
