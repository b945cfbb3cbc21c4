// The Frequency Analyzer screen (screens layer, on the shell and the layers below it).
#pragma once
#include "analyses/FrequencyAnalysis.h"
#include "history/DrawHistory.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/user/Accessible.h"

namespace sortaval {

// The whole Frequency Analyzer picture for the period: frame, axes, labels and bars.
void PaintFrequency(plat::DeviceContext& dc, const RecentDraws& recent, int timePeriod);
// The same picture of an analysis made before.
void PaintFrequency(plat::DeviceContext& dc, const FrequencyAnalysis& analysis, int timePeriod);
// What the picture shows, for a screen reader: the count of each number in the period.
plat::AccessiblePart DescribeFrequency(const FrequencyAnalysis& analysis, int timePeriod);

}  // namespace sortaval
