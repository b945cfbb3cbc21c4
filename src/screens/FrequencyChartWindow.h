// The Frequency Chart screen (screens layer, on the shell and the layers below it).
#pragma once
#include <string>

#include "analyses/FrequencyChartAnalysis.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/user/Accessible.h"

namespace sortaval {

// The whole frequency chart: frame, axes, labels, the dates counted and the bars of chart;
// toText is the end date with the number of draws counted.
void PaintFrequencyChart(plat::DeviceContext& dc, const FrequencyChart& chart,
                         const std::string& toText);
// What the chart shows, for a screen reader: the dates counted and each number's count.
plat::AccessiblePart DescribeFrequencyChart(const FrequencyChart& chart, const std::string& toText);

}  // namespace sortaval
