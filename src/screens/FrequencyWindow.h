#pragma once
#include "history/DrawHistory.h"
#include "platform/gdi/DeviceContext.h"

namespace sortaval {

// The whole Frequency Analyzer picture for the period: frame, axes, labels and bars.
void PaintFrequency(plat::DeviceContext& dc, const RecentDraws& recent, int timePeriod);

}  // namespace sortaval
