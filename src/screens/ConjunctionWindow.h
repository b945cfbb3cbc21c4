// The Conjunction Analyzer screen (screens layer, on the shell and the layers below it).
#pragma once
#include "shell/AnalyzerState.h"
#include "history/DrawHistory.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Geometry.h"
#include "platform/user/Accessible.h"

namespace sortaval {

// conjunctionClickX when no click is pending.
constexpr int kNoConjunctionClick = 1000;

// Whether a left click at this client point chooses a number (the band of the labels and bars).
constexpr bool IsConjunctionClick(plat::Point p) {
    return p.x >= 50 && p.x <= 621 && p.y >= 31 && p.y <= 392;
}
// The number whose label and bar column holds x (x from 13n + 37 to 13n + 49 gives n).
int ConjunctionNumberAt(int clickX);
// A pending click (conjunctionClickX below 622) decides testedNumber; the click stays recorded.
void ApplyConjunctionClick(AnalyzerState& state);

// The whole Conjunction Analyzer picture. A pending click first decides state.testedNumber.
void PaintConjunction(plat::DeviceContext& dc, const RecentDraws& recent, AnalyzerState& state);
// What the picture shows, for a screen reader: the tested number, how often it was drawn in
// the period, and how often each other number was drawn with it.
plat::AccessiblePart DescribeConjunction(const RecentDraws& recent, const AnalyzerState& state);

}  // namespace sortaval
