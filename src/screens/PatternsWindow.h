// The Patterns screen (screens layer, on the shell and the layers below it).
#pragma once
#include "shell/AnalyzerState.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/user/Accessible.h"

namespace sortaval {

// Turns a pending click (patternClickY) into testedNumber and clears it.
void TakePatternClick(AnalyzerState& state);
// The fixed parts of the patterns screen: frame, the ticks of the 208 draw columns and the
// captions.
void PaintPatternsFixed(plat::DeviceContext& dc);
// The indicated number and every mark of the latest 208 draws, the indicated number's
// yellow and all others purple; a pending click is turned into the indicated number first.
// Every mark is drawn afresh, so nothing needs erasing.
void DrawPatternMarks(plat::DeviceContext& dc, AnalyzerState& state, const RecentDraws& recent);
// What the marks show, for a screen reader: the indicated number and the draws that hold it.
plat::AccessiblePart DescribePatterns(const AnalyzerState& state, const RecentDraws& recent);

}  // namespace sortaval
