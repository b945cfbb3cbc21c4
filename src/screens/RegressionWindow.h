#pragma once
#include "history/DrawHistory.h"
#include "platform/gdi/DeviceContext.h"

namespace sortaval {

// The whole Regression Analyzer picture for the tested number: texts, ticks, draw lines and
// the five rows with their fitted lines.
void PaintRegression(plat::DeviceContext& dc, const RecentDraws& recent, int testedNumber);

}  // namespace sortaval
