#pragma once
#include "app/AnalyzerState.h"
#include "history/DrawHistory.h"
#include "platform/gdi/DeviceContext.h"

namespace sortaval {

// The whole Conjunction Analyzer picture. A pending click first decides state.testedNumber.
void PaintConjunction(plat::DeviceContext& dc, const RecentDraws& recent, AnalyzerState& state);

}  // namespace sortaval
