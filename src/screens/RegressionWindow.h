// The Regression Analyzer screen (screens layer, on the shell and the layers below it).
#pragma once
#include <array>
#include <cstdint>

#include "analyses/RegressionAnalysis.h"
#include "history/DrawHistory.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/user/Accessible.h"

namespace sortaval {

// What the Regression Analyzer shows for one tested number: the analysis, the texts of the five
// rows and their fitted lines. The screen keeps it and computes it again only when the table of
// the latest draws or the tested number has changed.
struct RegressionView {
    std::uint64_t revision = 0;  // of the table it was computed from; 0 before the first time
    int testedNumber = 0;
    RegressionAnalysis analysis;
    std::array<std::array<RowText, 9>, 6> texts;  // [1..5]
    std::array<RegressionLine, 6> lines;          // [1..5]
};

// Brings view up to date for recent and testedNumber.
void UpdateRegressionView(RegressionView& view, const RecentDraws& recent, int testedNumber);

// The whole Regression Analyzer picture of view: texts, ticks, draw lines and the five rows with
// their fitted lines.
void PaintRegression(plat::DeviceContext& dc, const RegressionView& view);
// The picture for the tested number, computed on the spot.
void PaintRegression(plat::DeviceContext& dc, const RecentDraws& recent, int testedNumber);
// What the picture shows, for a screen reader: the tested number, how often it was drawn, and
// each period's row of figures as the screen writes it.
plat::AccessiblePart DescribeRegression(const RegressionView& view);

}  // namespace sortaval
