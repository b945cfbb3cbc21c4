// The 'OVERDUE' Chart screen (screens layer, on the shell and the layers below it).
#pragma once
#include "analyses/OverdueAnalysis.h"
#include "history/DrawHistory.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/user/Accessible.h"

namespace sortaval {

// The whole 'OVERDUE' Chart picture: frame, axes, labels, the 0..10 rating scale and bars.
void PaintOverdue(plat::DeviceContext& dc, const RecentDraws& recent);
// The same picture of a chart computed before.
void PaintOverdue(plat::DeviceContext& dc, const OverdueChart& chart);
// What the picture shows, for a screen reader: each number's bar on the 0..10 scale.
plat::AccessiblePart DescribeOverdue(const OverdueChart& chart);

}  // namespace sortaval
