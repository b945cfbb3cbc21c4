// The Skipping Habit Table screen (screens layer, on the shell and the layers below it).
#pragma once
#include "analyses/SkippingAnalysis.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/user/Accessible.h"

namespace sortaval {

// The fixed grid of the skipping table: frame, headings, grid lines, border, "Tested Number:".
void PaintSkippingGrid(plat::DeviceContext& dc);
// The tested number, the counts of the histogram (empty cells blank) and the period's caption;
// for the whole archive also its count of draws, lastDrawIndex + 1.
void DrawSkippingTable(plat::DeviceContext& dc, const SkipHistogram& histogram, int testedNumber,
                       int timePeriod, int lastDrawIndex);
// What the table shows, for a screen reader: the tested number, the period and each skip
// length with its count (the empty cells left out).
plat::AccessiblePart DescribeSkipping(const SkipHistogram& histogram, int testedNumber,
                                      int timePeriod, int lastDrawIndex);

}  // namespace sortaval
