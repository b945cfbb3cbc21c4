#pragma once
#include "analyses/OverdueAnalysis.h"
#include "history/DrawHistory.h"
#include "platform/gdi/DeviceContext.h"

namespace sortaval {

// The whole 'OVERDUE' Chart picture: frame, axes, labels, the 0..10 rating scale and bars.
void PaintOverdue(plat::DeviceContext& dc, const RecentDraws& recent);
// The same picture of a chart computed before.
void PaintOverdue(plat::DeviceContext& dc, const OverdueChart& chart);

}  // namespace sortaval
